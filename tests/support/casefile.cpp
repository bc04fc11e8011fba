// SPDX-License-Identifier: MIT
#include "casefile.h"

#include <QFile>
#include <QJsonParseError>

std::optional<QJsonDocument> readCaseFile(const QString &path, QString *why)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *why = file.errorString();
        return std::nullopt;
    }
    QJsonParseError error {};
    QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (document.isNull()) {
        *why = error.errorString();
        return std::nullopt;
    }
    return document;
}
