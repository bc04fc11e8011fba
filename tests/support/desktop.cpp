// SPDX-License-Identifier: MIT
#include "desktop.h"

#include "childprocesses.h"

#include <QRegularExpression>
#include <QStringList>
#include <QtGlobal>

namespace {

constexpr int kEndMs = 5'000;

// A test's failure message is cut at 1 KiB, and CI keeps only the log's tail: the lines that
// say what went wrong, with each report's first frames, before the rest of the program's words.
QString digest(const QByteArray &said)
{
    constexpr int kFramesKept = 6;
    static const QRegularExpression address(QStringLiteral("0x[0-9a-f]+ (in )?"));
    QStringList kept;
    int framesLeft = 0;
    for (const QByteArray &line : said.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        const bool frame = trimmed.startsWith('#');
        if (frame && framesLeft > 0) {
            --framesLeft;
            // The address says nothing across runs; the function and library do.
            kept << QString::fromLocal8Bit(trimmed).remove(address);
        } else if (!frame
            && (trimmed.contains("ERROR:") || trimmed.contains("SUMMARY:")
                || trimmed.contains("leak of") || trimmed.contains("runtime error"))) {
            framesLeft = kFramesKept;
            kept << QString::fromLocal8Bit(trimmed);
        }
    }
    return kept.isEmpty() ? QString::fromLocal8Bit(said.right(800)) : kept.join(u'\n');
}

} // namespace

void Desktop::stop(QProcess *process)
{
    ChildProcesses::stop(process);
}

QString Desktop::closeCleanly(QProcess *program, const QString &window) const
{
    if (!program || window.isEmpty())
        return QStringLiteral("no program shown to close");
    if (!close(window))
        return QStringLiteral("the window did not close");
    if (!program->waitForFinished(kEndMs))
        return QStringLiteral("the program did not end");
    if (program->exitStatus() == QProcess::NormalExit && program->exitCode() == 0)
        return {};
    const QByteArray said = program->readAllStandardOutput() + program->readAllStandardError();
    qWarning("The program's last words:\n%s", said.constData());
    return QStringLiteral("ended with %1\n%2").arg(program->exitCode()).arg(digest(said));
}

QString Desktop::closeCleanly(
    const Started &started, const std::function<Started()> & /*startAgain*/) const
{
    return closeCleanly(started.first, started.second);
}
