// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

// The processes a test starts on a desktop session of its own, kept until the session ends. The
// destructor ends each of them, the last started first, so that programs go before the display
// or compositor they run on.
class ChildProcesses
{
public:
    ChildProcesses() = default;
    ~ChildProcesses();
    ChildProcesses(const ChildProcesses &) = delete;
    ChildProcesses &operator=(const ChildProcesses &) = delete;

    // Starts a program in the environment given; extraEnvironment holds NAME=value pairs to set
    // for it alone.
    QProcess *launch(const QProcessEnvironment &environment, const QString &program,
        const QStringList &arguments, const QStringList &extraEnvironment);
    // Waits until a service that launch() started prints its first line, by which the services
    // of a session say that they are ready, and where: empty on success, with the line (without
    // its end) in `line`, else what went wrong, as when no line has come within `wait`.
    static QString readFirstLine(QProcess *service, QByteArray &line,
        std::chrono::milliseconds wait = std::chrono::seconds {10});
    // Asks a process to end, and kills it if it does not.
    static void stop(QProcess *process);

    // Runs a tool to its end: its standard output, or nothing if it failed or hung.
    static std::optional<QByteArray> run(const QProcessEnvironment &environment,
        const QString &program, const QStringList &arguments, const QByteArray &input = {});

private:
    std::vector<std::unique_ptr<QProcess>> processes;
};
