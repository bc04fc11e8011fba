// SPDX-License-Identifier: MIT
#pragma once

#include "childprocesses.h"

#include <QByteArray>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

// A virtual X display of a test's own, optionally with a window manager, as
// tests/support/x-session.sh starts it, and every process the test starts on it, ended with the
// session.
class XSession
{
public:
    enum class WindowManager { IceWm, None };

    XSession() = default;
    XSession(const XSession &) = delete;
    XSession &operator=(const XSession &) = delete;

    // Empty on success, else what went wrong.
    QString start(QSize screen = {1024, 768}, WindowManager manager = WindowManager::None);

    QString display() const { return displayName; }

    // Starts a program on the display and keeps it until Desktop::stop() or the end of the
    // session; extraEnvironment holds NAME=value pairs to set for it alone.
    QProcess *launch(const QString &program, const QStringList &arguments = {},
        const QStringList &extraEnvironment = {});

    // Runs a tool on the display to its end; its standard output, or nothing if it failed.
    std::optional<QByteArray> run(
        const QString &program, const QStringList &arguments, const QByteArray &input = {}) const;

private:
    QProcessEnvironment environment() const;

    QString displayName;
    ChildProcesses children; // last, so that they end before anything else of the session
};
