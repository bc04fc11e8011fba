// SPDX-License-Identifier: MIT
#include "typedcounts.h"

#include "casefile.h"

#include <QJsonArray>
#include <QJsonObject>

QList<TypedCount> typedCounts(QString *whyEmpty)
{
    const auto fail = [whyEmpty](const QString &why) {
        if (whyEmpty)
            *whyEmpty = why;
        return QList<TypedCount> {};
    };

    const QString path = QStringLiteral(CHESS_TYPED_COUNTS);
    QString why;
    const std::optional<QJsonDocument> document = readCaseFile(path, &why);
    if (!document)
        return fail(path + QStringLiteral(": ") + why);
    if (!document->isArray())
        return fail(path + QStringLiteral(": not a list of cases"));

    const QJsonArray rows = document->array();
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
