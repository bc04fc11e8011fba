// SPDX-License-Identifier: MIT
#include "retrylog.h"

#include <QCoreApplication>
#include <QFile>
#include <QtGlobal>

void RetryLog::note(const QString &what)
{
    const QString line = QCoreApplication::applicationName() + QStringLiteral(": ") + what;
    qWarning("retried: %s", qPrintable(line));
    const QString path = qEnvironmentVariable("CHESS_RETRY_LOG");
    if (path.isEmpty())
        return;
    // Tests side by side append to the one file: a single write of a whole line each.
    QFile log(path);
    if (!log.open(QIODevice::Append | QIODevice::Text) || log.write((line + u'\n').toUtf8()) < 0)
        qWarning("the retry could not be written to %s", qPrintable(path));
}
