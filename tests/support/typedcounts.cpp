// SPDX-License-Identifier: MIT
#include "typedcounts.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

QList<TypedCount> typedCounts(QString *whyEmpty)
{
    const auto fail = [whyEmpty](const QString &why) {
        if (whyEmpty)
            *whyEmpty = why;
        return QList<TypedCount> {};
    };

    QFile file(QStringLiteral(CHESS_TYPED_COUNTS));
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.fileName() + QStringLiteral(": ") + file.errorString());
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (!document.isArray())
        return fail(file.fileName() + QStringLiteral(": ") + error.errorString());

    const QJsonArray rows = document.array();
    QList<TypedCount> cases;
    for (qsizetype row = 0; row < rows.size(); ++row) {
        const QJsonObject object = rows.at(row).toObject();
        const QJsonValue name = object.value(QStringLiteral("name"));
        const QJsonValue typed = object.value(QStringLiteral("typed"));
        const QJsonValue expected = object.value(QStringLiteral("expected"));
        if (!name.isString() || !typed.isString() || !expected.isString())
            return fail(QStringLiteral("a case without name, typed and expected texts"));
        cases.append({name.toString(), typed.toString(), expected.toString()});
    }
    return cases;
}
