// SPDX-License-Identifier: MIT
#pragma once

#include "childprocesses.h"

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>
#include <optional>

// What a desktop has running when a screen reader is on: a session bus, the accessibility bus
// that at-spi-bus-launcher starts for it (at-spi2-core, started by the session bus on the first
// request), and the flag a screen reader raises there as it starts, by which toolkits turn their
// accessibility bridge on. A session of the test's own: nothing of it reaches the desktop the
// test was started from, nor that desktop's buses.
class AccessibilityBus
{
public:
    AccessibilityBus() = default;
    AccessibilityBus(const AccessibilityBus &) = delete;
    AccessibilityBus &operator=(const AccessibilityBus &) = delete;

    // Empty on success, else what went wrong.
    QString start();

    // The session bus, as DBUS_SESSION_BUS_ADDRESS names it to the programs that take part.
    QString sessionAddress() const { return sessionBus; }
    // The bus on which assistive technologies and programs meet, as libatspi takes it.
    QString accessibilityAddress() const { return accessibilityBus; }
    // The registry's process (at-spi2-registryd), which a toolkit asks about each key while a
    // screen reader listens; nothing if the accessibility bus does not know it.
    std::optional<qint64> registryProcessId() const;

private:
    QProcessEnvironment environment() const;
    std::optional<QByteArray> send(const QStringList &arguments) const;

    QTemporaryDir folder;
    QString runtimeDir;
    QString sessionBus;
    QString accessibilityBus;
    ChildProcesses children; // last, so that the bus ends before its folder goes
};
