// SPDX-License-Identifier: MIT
#include "desktop.h"

#include "childprocesses.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QThread>
#include <QtGlobal>

namespace {

// A closed window that stays this long on screen was not closed (and a program that has not
// ended Desktop::kEndMs after its window went hangs). Neither is a guess at how long a program
// takes: the wait ends when it does. A sanitized program has taken 1.3 to 3.8 s to end after its
// window went, most of it the leak check (0.4 to 1.0 s without), on the machine's two cores with
// four such programs and a busy loop beside it.
constexpr int kWindowGoneMs = 30'000;
constexpr int kPollMs = 50;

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

// Each thread of a process that hangs: its name, its state and the kernel function it waits
// in, as /proc tells them.
QString whereThreadsWait(qint64 processId)
{
    QStringList threads;
    const QString task = QStringLiteral("/proc/%1/task").arg(processId);
    for (const QString &thread : QDir(task).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const auto read = [&](const QString &name) {
            QFile file(task + u'/' + thread + u'/' + name);
            return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()).trimmed()
                                                  : QString();
        };
        const QString status = read(QStringLiteral("status"));
        static const QRegularExpression state(
            QStringLiteral("^State:\\s*(.*)$"), QRegularExpression::MultilineOption);
        threads << QStringLiteral("%1 %2 %3 %4")
                       .arg(thread, read(QStringLiteral("comm")), state.match(status).captured(1),
                           read(QStringLiteral("wchan")));
    }
    // And where in the program, where gdb is there to tell.
    QProcess gdb;
    gdb.start(QStringLiteral("gdb"),
        {QStringLiteral("-batch"), QStringLiteral("-p"), QString::number(processId),
            QStringLiteral("-ex"), QStringLiteral("thread apply all bt 16")});
    if (gdb.waitForFinished(60'000))
        threads << QString::fromLocal8Bit(gdb.readAllStandardOutput());
    return threads.join(u'\n');
}

} // namespace

void Desktop::stop(QProcess *process)
{
    ChildProcesses::stop(process);
}

QString Desktop::closeCleanly(QProcess *program, const QString &window, int endMs) const
{
    if (!program || window.isEmpty())
        return QStringLiteral("no program shown to close");
    if (!close(window))
        return QStringLiteral("the window could not be closed");
    // The window goes once the program has heard the close; then it has only to end.
    QElapsedTimer sinceClosed;
    sinceClosed.start();
    const QDeadlineTimer windowDeadline(kWindowGoneMs);
    bool ended = false;
    while (!ended && shows(window) && !windowDeadline.hasExpired())
        ended = program->waitForFinished(kPollMs) || program->state() == QProcess::NotRunning;
    const qint64 windowGoneMs = sinceClosed.elapsed();
    if (!ended && shows(window))
        return QStringLiteral("the window is still on screen %1 ms after it was closed")
            .arg(windowGoneMs);
    if (!ended && !program->waitForFinished(endMs)) {
        // Whole in the log: a failure message is cut at 1 KiB, before the main thread's frames.
        qWarning("The program's threads wait in:\n%s",
            qPrintable(whereThreadsWait(program->processId())));
        return QStringLiteral("the program did not end within %1 ms of its window's going; "
                              "where its threads wait is above")
            .arg(endMs);
    }
    qInfo("The window went %lld ms after it was closed, the program ended %lld ms after it "
          "was closed",
        windowGoneMs, sinceClosed.elapsed());
    if (program->exitStatus() == QProcess::NormalExit && program->exitCode() == 0)
        return {};
    const QByteArray said = program->readAllStandardOutput() + program->readAllStandardError();
    qWarning("The program's last words:\n%s", said.constData());
    return QStringLiteral("ended with %1\n%2").arg(program->exitCode()).arg(digest(said));
}
