// SPDX-License-Identifier: MIT
#include "desktop.h"

#include "childprocesses.h"

#include <QtGlobal>

namespace {

constexpr int kEndMs = 5'000;
constexpr int kAttempts = 3;

// LeakSanitizer failing in itself, as opposed to reporting a leak.
bool leakCheckNeverRan(const QByteArray &said)
{
    return said.contains("LeakSanitizer has encountered a fatal error")
        && !said.contains("LeakSanitizer: detected memory leaks");
}

} // namespace

void Desktop::stop(QProcess *process)
{
    ChildProcesses::stop(process);
}

QString Desktop::closeCleanly(Started started, const std::function<Started()> &startAgain) const
{
    for (int attempt = 1;; ++attempt) {
        auto [program, window] = started;
        if (!program || window.isEmpty())
            return QStringLiteral("the program did not start again");
        if (!close(window))
            return QStringLiteral("the window did not close");
        if (!program->waitForFinished(kEndMs))
            return QStringLiteral("the program did not end");
        if (program->exitStatus() == QProcess::NormalExit && program->exitCode() == 0)
            return {};
        const QByteArray said = program->readAllStandardOutput() + program->readAllStandardError();
        if (attempt == kAttempts || !leakCheckNeverRan(said)) {
            return QStringLiteral("ended with %1 (%2)\n%3")
                .arg(program->exitCode())
                .arg(program->errorString(), QString::fromLocal8Bit(said.right(4000)));
        }
        qWarning("LeakSanitizer failed in itself at the program's exit; it runs once more");
        started = startAgain();
    }
}
