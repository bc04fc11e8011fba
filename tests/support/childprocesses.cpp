// SPDX-License-Identifier: MIT
#include "childprocesses.h"

#include <QDeadlineTimer>
#include <QFileInfo>

namespace {

// A tool that has not ended in this time hangs; the longest one waits for a window.
constexpr int kToolTimeoutMs = 40'000;
constexpr int kEndTimeoutMs = 3'000;
constexpr int kStartTimeoutMs = 10'000;
constexpr int kPollMs = 100;

} // namespace

ChildProcesses::~ChildProcesses()
{
    for (auto it = processes.rbegin(); it != processes.rend(); ++it)
        stop(it->get());
}

QProcess *ChildProcesses::launch(const QProcessEnvironment &environment, const QString &program,
    const QStringList &arguments, const QStringList &extraEnvironment)
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = environment;
    for (const QString &pair : extraEnvironment)
        env.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
    process->setProcessEnvironment(env);
    process->setProgram(program);
    process->setArguments(arguments);
    process->start();
    processes.push_back(std::move(process));
    return processes.back().get();
}

QString ChildProcesses::readFirstLine(
    QProcess *service, QByteArray &line, std::chrono::milliseconds wait)
{
    const QString name = QFileInfo(service->program()).fileName();
    if (!service->waitForStarted(kStartTimeoutMs))
        return name + QStringLiteral(" did not start: ") + service->errorString();
    const QDeadlineTimer deadline(wait);
    while (!service->canReadLine() && !deadline.hasExpired()) {
        if (service->state() != QProcess::Running)
            return name + QStringLiteral(" ended: ")
                + QString::fromLocal8Bit(service->readAllStandardError());
        service->waitForReadyRead(kPollMs);
    }
    if (!service->canReadLine())
        return name + QStringLiteral(" printed no line in time");
    line = service->readLine().trimmed();
    return {};
}

void ChildProcesses::stop(QProcess *process)
{
    if (process->state() == QProcess::NotRunning)
        return;
    process->terminate();
    if (!process->waitForFinished(kEndTimeoutMs)) {
        process->kill();
        process->waitForFinished(kEndTimeoutMs);
    }
}

std::optional<QByteArray> ChildProcesses::run(const QProcessEnvironment &environment,
    const QString &program, const QStringList &arguments, const QByteArray &input)
{
    QProcess tool;
    tool.setProcessEnvironment(environment);
    tool.start(program, arguments);
    if (!tool.waitForStarted(kToolTimeoutMs))
        return std::nullopt;
    if (!input.isEmpty())
        tool.write(input);
    tool.closeWriteChannel();
    if (!tool.waitForFinished(kToolTimeoutMs)) {
        tool.kill();
        tool.waitForFinished(kEndTimeoutMs);
        return std::nullopt;
    }
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return std::nullopt;
    return tool.readAllStandardOutput();
}
