// SPDX-License-Identifier: MIT
#include "expectedwindow.h"

#include "casefile.h"
#include "nameasread.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtGlobal>
#include <algorithm>

namespace {

// Reads the facts out of the file's objects, and keeps the first one that is missing or of the
// wrong kind: a test that found a fact absent would otherwise compare with an empty one.
class FactReader
{
public:
    QString missing;

    QJsonValue at(const QJsonObject &object, const QString &key, QJsonValue::Type type)
    {
        QJsonValue value = object.value(key);
        if (value.type() != type && missing.isEmpty())
            missing = QStringLiteral("no %1 of the right kind").arg(key);
        return value;
    }
    QString text(const QJsonObject &object, const QString &key)
    {
        return at(object, key, QJsonValue::String).toString();
    }
    QString optionalText(const QJsonObject &object, const QString &key)
    {
        return object.contains(key) ? text(object, key) : QString();
    }
    QStringList texts(const QJsonObject &object, const QString &key)
    {
        QStringList list;
        for (const auto &item : at(object, key, QJsonValue::Array).toArray())
            list << item.toString();
        return list;
    }
    QList<int> numbers(const QJsonObject &object, const QString &key, qsizetype count)
    {
        const QJsonArray array = at(object, key, QJsonValue::Array).toArray();
        if (array.size() != count && missing.isEmpty())
            missing = QStringLiteral("%1 is not %2 numbers").arg(key).arg(count);
        QList<int> list;
        for (qsizetype i = 0; i < count; ++i)
            list << array.at(i).toInt();
        return list;
    }
    QPoint point(const QJsonObject &object, const QString &key)
    {
        const QList<int> n = numbers(object, key, 2);
        return {n[0], n[1]};
    }
    QRect rect(const QJsonObject &object, const QString &key)
    {
        const QList<int> n = numbers(object, key, 4);
        return {n[0], n[1], n[2], n[3]};
    }
};

ExpectedControl controlFrom(FactReader &read, const QJsonObject &object)
{
    ExpectedControl control;
    control.name = read.text(object, QStringLiteral("name"));
    control.text = read.optionalText(object, QStringLiteral("text"));
    control.accessibleName = read.optionalText(object, QStringLiteral("accessibleName"));
    control.description = read.optionalText(object, QStringLiteral("description"));
    control.labelledBy = read.optionalText(object, QStringLiteral("labelledBy"));
    if (object.contains(QStringLiteral("value")))
        control.value = read.text(object, QStringLiteral("value"));
    control.place = read.rect(object, QStringLiteral("place"));
    control.clickAt = read.point(object, QStringLiteral("clickAt"));
    const QJsonObject atspi
        = read.at(object, QStringLiteral("atspi"), QJsonValue::Object).toObject();
    control.atspiRole = read.text(atspi, QStringLiteral("role"));
    control.atspiStates = read.texts(atspi, QStringLiteral("states"));
    control.atspiNotStates = read.texts(atspi, QStringLiteral("notStates"));
    return control;
}

DiagramBound boundFrom(FactReader &read, const QJsonObject &object, const QString &key)
{
    const QJsonObject bound = read.at(object, key, QJsonValue::Object).toObject();
    return {read.at(bound, QStringLiteral("share"), QJsonValue::Double).toDouble(),
        read.at(bound, QStringLiteral("meanLevels"), QJsonValue::Double).toDouble()};
}

ColourProbe probeFrom(FactReader &read, const QJsonObject &object)
{
    const QList<int> rgb = read.numbers(object, QStringLiteral("colour"), 3);
    return {read.text(object, QStringLiteral("where")), read.point(object, QStringLiteral("at")),
        qRgb(rgb[0], rgb[1], rgb[2]),
        read.at(object, QStringLiteral("tolerance"), QJsonValue::Double).toInt()};
}

} // namespace

const ExpectedControl &ExpectedWindow::control(const QString &name) const
{
    const auto found = std::find_if(controls.cbegin(), controls.cend(),
        [&name](const ExpectedControl &control) { return control.name == name; });
    if (found == controls.cend())
        qFatal("tests/cases/window.json has no control %s", qPrintable(name));
    return *found;
}

QString ExpectedWindow::statement() const
{
    return control(QStringLiteral("Text1(0)")).value.value_or(QString());
}

ExpectedWindow expectedWindow()
{
    const auto fail = [](const QString &reason) {
        qFatal(CHESS_EXPECTED_WINDOW ": %s", qPrintable(reason));
        return ExpectedWindow {};
    };

    QString why;
    const std::optional<QJsonDocument> document
        = readCaseFile(QStringLiteral(CHESS_EXPECTED_WINDOW), &why);
    if (!document)
        return fail(why);
    if (!document->isObject())
        return fail(QStringLiteral("not an object of facts"));
    const QJsonObject root = document->object();

    FactReader read;
    ExpectedWindow window;
    window.caption = read.text(root, QStringLiteral("caption"));
    window.prompt = read.text(root, QStringLiteral("prompt"));
    const QList<int> size = read.numbers(root, QStringLiteral("clientSize"), 2);
    window.clientSize = {size[0], size[1]};
    window.diagram = read.rect(root, QStringLiteral("diagram"));
    window.fontPointSize
        = read.at(root, QStringLiteral("fontPointSize"), QJsonValue::Double).toInt();
    window.pictureFrameWidth
        = read.at(root, QStringLiteral("pictureFrameWidth"), QJsonValue::Double).toInt();
    const QJsonObject likeness
        = read.at(root, QStringLiteral("diagramLikeness"), QJsonValue::Object).toObject();
    window.diagramLikeness = {
        read.at(likeness, QStringLiteral("levels"), QJsonValue::Double).toInt(),
        boundFrom(read, likeness, QStringLiteral("drawn")),
        boundFrom(read, likeness, QStringLiteral("resampled")),
        boundFrom(read, likeness, QStringLiteral("stretched")),
    };
    for (const auto &scale : read.at(root, QStringLiteral("scales"), QJsonValue::Array).toArray()) {
        const QJsonObject row = scale.toObject();
        window.scales << ExpectedScale {
            read.at(row, QStringLiteral("percent"), QJsonValue::Double).toInt(),
            read.text(row, QStringLiteral("diagram")), row.value(QStringLiteral("odd")).toBool()};
    }
    for (const auto &control :
        read.at(root, QStringLiteral("controls"), QJsonValue::Array).toArray())
        window.controls << controlFrom(read, control.toObject());
    window.focusAtStart = read.text(root, QStringLiteral("focusAtStart"));
    window.tabOrder = read.texts(root, QStringLiteral("tabOrder"));
    for (const auto &probe :
        read.at(root, QStringLiteral("colourProbes"), QJsonValue::Array).toArray())
        window.colourProbes << probeFrom(read, probe.toObject());
    if (!read.missing.isEmpty())
        return fail(read.missing);

    const auto given = [](const QString &text) {
        return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
    };
    for (ExpectedControl &control : window.controls) {
        bool unlabelled = false;
        control.accessibleName = nameAsRead(
            given(control.accessibleName), given(control.text), [&] {
                const auto label = std::find_if(window.controls.cbegin(), window.controls.cend(),
                    [&control](const ExpectedControl &c) { return c.name == control.labelledBy; });
                unlabelled = label == window.controls.cend();
                return unlabelled ? QString() : label->text;
            });
        if (unlabelled)
            return fail(control.name + QStringLiteral(" is named by no control of the file"));
    }
    return window;
}
