// SPDX-License-Identifier: MIT
#include "accessibilitybus.h"

#include "runtimefolder.h"

namespace {

const QString kLauncher = QStringLiteral("org.a11y.Bus");
const QString kLauncherPath = QStringLiteral("/org/a11y/bus");

} // namespace

QProcessEnvironment AccessibilityBus::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Given a display, at-spi-bus-launcher would announce its bus on that display's root window,
    // where every program and screen reader of the desktop the test runs in would take it.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    if (!sessionBus.isEmpty())
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), sessionBus);
    return env;
}

QString AccessibilityBus::start()
{
    // The launcher puts the accessibility bus's socket in the runtime folder.
    if (QString failed = makeRuntimeFolder(folder, runtimeDir); !failed.isEmpty())
        return failed;

    QProcess *daemon = children.launch(environment(), QStringLiteral("dbus-daemon"),
        {QStringLiteral("--session"), QStringLiteral("--nofork"),
            QStringLiteral("--print-address=1"),
            QStringLiteral("--address=unix:path=") + runtimeDir + QStringLiteral("/bus")},
        {});
    QByteArray address;
    if (QString failed = ChildProcesses::readFirstLine(daemon, address); !failed.isEmpty())
        return failed;
    sessionBus = QString::fromUtf8(address);

    // The first request starts the launcher, which answers once its bus is up.
    const auto reply = send({QStringLiteral("--print-reply=literal"), kLauncherPath,
        kLauncher + QStringLiteral(".GetAddress")});
    if (!reply || reply->trimmed().isEmpty())
        return QStringLiteral("at-spi-bus-launcher gave no accessibility bus");
    accessibilityBus = QString::fromUtf8(reply->trimmed());

    // What Orca sets as it starts.
    if (!send({QStringLiteral("--print-reply"), kLauncherPath,
            QStringLiteral("org.freedesktop.DBus.Properties.Set"),
            QStringLiteral("string:org.a11y.Status"), QStringLiteral("string:ScreenReaderEnabled"),
            QStringLiteral("variant:boolean:true")}))
        return QStringLiteral("the screen reader's flag could not be raised");
    return {};
}

std::optional<qint64> AccessibilityBus::registryProcessId() const
{
    // Printed as "   uint32 1234".
    const auto reply = ChildProcesses::run(environment(), QStringLiteral("dbus-send"),
        {QStringLiteral("--bus=") + accessibilityBus, QStringLiteral("--print-reply=literal"),
            QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus.GetConnectionUnixProcessID"),
            QStringLiteral("string:org.a11y.atspi.Registry")});
    if (!reply)
        return std::nullopt;
    bool isNumber = false;
    const qint64 processId = reply->simplified().split(' ').value(1).toLongLong(&isNumber);
    if (!isNumber || processId <= 0)
        return std::nullopt;
    return processId;
}

std::optional<QByteArray> AccessibilityBus::send(const QStringList &arguments) const
{
    return ChildProcesses::run(environment(), QStringLiteral("dbus-send"),
        QStringList {QStringLiteral("--session"), QStringLiteral("--dest=") + kLauncher}
            + arguments);
}
