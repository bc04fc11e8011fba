// SPDX-License-Identifier: MIT
#include "sequences.h"

#include "casefile.h"
#include "expectedwindow.h"
#include "typedcounts.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <optional>

namespace {

std::optional<SequenceStep> stepFrom(const QJsonObject &object)
{
    using Kind = SequenceStep::Kind;
    if (const QJsonValue control = object.value(QStringLiteral("click")); control.isString())
        return SequenceStep {Kind::Click, control.toString(), {}, {}};
    if (const QJsonValue text = object.value(QStringLiteral("type")); text.isString())
        return SequenceStep {Kind::Type, {}, text.toString(), {}};
    if (const QJsonValue keys = object.value(QStringLiteral("keys")); keys.isArray()) {
        QStringList names;
        for (const auto &key : keys.toArray()) {
            if (!key.isString())
                return std::nullopt;
            names << key.toString();
        }
        return SequenceStep {Kind::Keys, {}, {}, names};
    }
    if (const QJsonValue text = object.value(QStringLiteral("clipboard")); text.isString()) {
        const int times = object.value(QStringLiteral("times")).toInt(1);
        return SequenceStep {Kind::Clipboard, {}, text.toString().repeated(times), {}};
    }
    return std::nullopt;
}

// A box's text as written, as the window opened with it, or as a typed count lists.
std::optional<QString> heldText(const ExpectedWindow &facts, const QList<TypedCount> &counts,
    const QString &control, const QJsonValue &held)
{
    if (held.isString())
        return held.toString();
    const QJsonObject object = held.toObject();
    if (object.value(QStringLiteral("as at start")).toBool())
        return facts.control(control).value;
    if (const QJsonValue typed = object.value(QStringLiteral("listing for")); typed.isString()) {
        QString shown = shownAfterTyping(counts, typed.toString());
        return shown.isEmpty() ? std::nullopt : std::optional(shown);
    }
    return std::nullopt;
}

} // namespace

QList<Sequence> sequences(QString *whyEmpty)
{
    const auto fail = [whyEmpty](const QString &why) {
        if (whyEmpty)
            *whyEmpty = QStringLiteral(CHESS_SEQUENCES ": ") + why;
        return QList<Sequence> {};
    };

    QString why;
    const std::optional<QJsonDocument> document
        = readCaseFile(QStringLiteral(CHESS_SEQUENCES), &why);
    if (!document)
        return fail(why);
    if (!document->isArray())
        return fail(QStringLiteral("not a list of sequences"));

    const ExpectedWindow facts = expectedWindow();
    const QList<TypedCount> counts = typedCounts(&why);
    if (counts.isEmpty())
        return fail(why);
    QList<Sequence> table;
    for (const auto &row : document->array()) {
        const QJsonObject object = row.toObject();
        Sequence sequence {object.value(QStringLiteral("name")).toString(), {}, {}};
        if (sequence.name.isEmpty())
            return fail(QStringLiteral("a sequence without a name"));
        for (const auto &step : object.value(QStringLiteral("steps")).toArray()) {
            const std::optional<SequenceStep> read = stepFrom(step.toObject());
            if (!read)
                return fail(sequence.name + QStringLiteral(": a step of no known kind"));
            sequence.steps << *read;
        }
        const QJsonObject holds = object.value(QStringLiteral("holds")).toObject();
        for (auto held = holds.begin(); held != holds.end(); ++held) {
            const std::optional<QString> text = heldText(facts, counts, held.key(), held.value());
            if (!text)
                return fail(sequence.name + QStringLiteral(": no text for ") + held.key());
            sequence.holds.append({held.key(), *text});
        }
        if (sequence.holds.isEmpty())
            return fail(sequence.name + QStringLiteral(": holds nothing to compare"));
        table << sequence;
    }
    return table;
}

void addSequenceRows()
{
    QTest::addColumn<Sequence>("sequence");

    QString why;
    const QList<Sequence> table = sequences(&why);
    QVERIFY2(!table.isEmpty(), qPrintable(why));
    for (const Sequence &sequence : table)
        QTest::newRow(qPrintable(sequence.name)) << sequence;
}
