// SPDX-License-Identifier: MIT
#include "xsession.h"

#include <QDeadlineTimer>
#include <QThread>

namespace {

constexpr int kStartTimeoutMs = 10'000;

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

QString XSession::start(QSize screen)
{
    // Xvfb picks a free display itself and writes its number to the descriptor given;
    // -noreset keeps it from resetting, and making every next client wait, when one leaves.
    auto *server = launch(QStringLiteral("Xvfb"),
        {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
            QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-screen"),
            QStringLiteral("0"),
            QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height())});
    QByteArray number;
    if (QString failed = ChildProcesses::readFirstLine(server, number); !failed.isEmpty())
        return failed;
    displayName = u':' + QString::fromLatin1(number);
    return {};
}

QString XSession::startWindowManager()
{
    launch(QStringLiteral("icewm"));
    // A window manager announces itself on the root window once it manages the screen, and a
    // moment later (IceWM 3.3.1) the work area its taskbar leaves, by which programs place
    // themselves: a program started between the two is centred on the whole screen. Both are
    // waited for.
    const QDeadlineTimer deadline(kStartTimeoutMs);
    while (!deadline.hasExpired()) {
        const auto check = run(QStringLiteral("xprop"),
            {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK"),
                QStringLiteral("_NET_WORKAREA")});
        if (check && check->contains("window id") && check->contains("_NET_WORKAREA(CARDINAL)"))
            return {};
        QThread::msleep(50);
    }
    return QStringLiteral("the window manager did not take the screen");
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
