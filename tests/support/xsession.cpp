// SPDX-License-Identifier: MIT
#include "xsession.h"

#include <chrono>

namespace {

// Beyond the script's own bounds: 10 s for the server to take clients, 10 s more for the window
// manager to take the screen.
constexpr std::chrono::seconds kStartTimeout {30};

} // namespace

QProcessEnvironment XSession::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), displayName);
    // Real X, whatever platform the test itself was started with.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Tools print window names in UTF-8.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    return env;
}

QString XSession::start(QSize screen, WindowManager manager)
{
    QStringList arguments {QStringLiteral("--print-display"), QStringLiteral("--size"),
        QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height())};
    if (manager == WindowManager::IceWm)
        arguments << QStringLiteral("--window-manager");
    // The script keeps the session while its input is open: a test that dies takes its display
    // with it.
    QProcess *session = launch(QStringLiteral(CHESS_X_SESSION), arguments);
    QByteArray name;
    if (QString failed = ChildProcesses::readFirstLine(session, name, kStartTimeout);
        !failed.isEmpty())
        return failed;
    displayName = QString::fromLatin1(name);
    return {};
}

QProcess *XSession::launch(
    const QString &program, const QStringList &arguments, const QStringList &extraEnvironment)
{
    return children.launch(environment(), program, arguments, extraEnvironment);
}

std::optional<QByteArray> XSession::run(
    const QString &program, const QStringList &arguments, const QByteArray &input) const
{
    return ChildProcesses::run(environment(), program, arguments, input);
}
