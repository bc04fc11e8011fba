// SPDX-License-Identifier: MIT
#pragma once

#include <QJsonDocument>
#include <QString>
#include <optional>

// A file of tests/cases/ read as JSON; nothing, and why, when it can't be read or parsed.
std::optional<QJsonDocument> readCaseFile(const QString &path, QString *why);
