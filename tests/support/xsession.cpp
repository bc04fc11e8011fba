// SPDX-License-Identifier: MIT
#include "xsession.h"

#include <QDeadlineTimer>
#include <QThread>

namespace {

constexpr int kStartTimeoutMs = 10'000;
constexpr int kToolTimeoutMs = 10'000;
constexpr int kEndTimeoutMs = 3'000;

} // namespace

XSession::~XSession()
{
    for (auto it = processes.rbegin(); it != processes.rend(); ++it)
        stop(it->get());
}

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
    if (!server->waitForStarted(kStartTimeoutMs))
        return QStringLiteral("Xvfb did not start: ") + server->errorString();

    QByteArray number;
    const QDeadlineTimer deadline(kStartTimeoutMs);
    while (!number.contains('\n') && !deadline.hasExpired()) {
        if (server->state() != QProcess::Running)
            return QStringLiteral("Xvfb ended: ")
                + QString::fromLocal8Bit(server->readAllStandardError());
        server->waitForReadyRead(100);
        number += server->readAllStandardOutput();
    }
    if (!number.contains('\n'))
        return QStringLiteral("Xvfb named no display");
    displayName = u':' + QString::fromLatin1(number.trimmed());
    return {};
}

QString XSession::startWindowManager()
{
    launch(QStringLiteral("icewm"));
    // A window manager announces itself on the root window once it manages the screen.
    const QDeadlineTimer deadline(kStartTimeoutMs);
    while (!deadline.hasExpired()) {
        const auto check = run(QStringLiteral("xprop"),
            {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
        if (check && check->contains("window id"))
            return {};
        QThread::msleep(50);
    }
    return QStringLiteral("the window manager did not take the screen");
}

QProcess *XSession::launch(
    const QString &program, const QStringList &arguments, const QStringList &extraEnvironment)
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = environment();
    for (const QString &pair : extraEnvironment)
        env.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
    process->setProcessEnvironment(env);
    process->setProgram(program);
    process->setArguments(arguments);
    process->start();
    processes.push_back(std::move(process));
    return processes.back().get();
}

void XSession::stop(QProcess *process)
{
    if (process->state() == QProcess::NotRunning)
        return;
    process->terminate();
    if (!process->waitForFinished(kEndTimeoutMs)) {
        process->kill();
        process->waitForFinished(kEndTimeoutMs);
    }
}

std::optional<QByteArray> XSession::run(
    const QString &program, const QStringList &arguments, const QByteArray &input) const
{
    QProcess tool;
    tool.setProcessEnvironment(environment());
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
