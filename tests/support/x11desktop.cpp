// SPDX-License-Identifier: MIT
#include "x11desktop.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QThread>

namespace {

// A program that has shown nothing in this time shows nothing: far longer than even 32-bit Wine
// under emulation takes on a busy machine.
constexpr std::chrono::seconds kWindowWait {30};

} // namespace

QString X11Desktop::start()
{
    QString error = session.start(screenSize);
    if (!error.isEmpty() || manager == Manager::None)
        return error;
    return session.startWindowManager();
}

QProcess *X11Desktop::launch(
    const QString &program, const QStringList &arguments, const QStringList &extraEnvironment)
{
    return session.launch(program, arguments, extraEnvironment);
}

std::optional<QByteArray> X11Desktop::run(
    const QString &program, const QStringList &arguments) const
{
    return session.run(program, arguments);
}

QString X11Desktop::waitForWindow(qint64 processId) const
{
    // Waits for the window to be mapped, not for a guessed time. xdotool gives up with an X
    // error when a window it is reading goes away meanwhile, as those of a program that is still
    // closing do: then it looks again.
    const QDeadlineTimer deadline {kWindowWait};
    while (!deadline.hasExpired()) {
        const auto left = (deadline.remainingTime() + 999) / 1000;
        const auto found = session.run(QStringLiteral("timeout"),
            {QString::number(left), QStringLiteral("xdotool"), QStringLiteral("search"),
                QStringLiteral("--sync"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                QString::number(processId), QStringLiteral("--name"),
                QStringLiteral("example\\.org")});
        if (found && !found->isEmpty())
            return QString::fromLatin1(found->split('\n').value(0));
        QThread::msleep(100);
    }
    return {};
}

bool X11Desktop::activate(const QString &window)
{
    return session
        .run(QStringLiteral("xdotool"),
            {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window})
        .has_value();
}

bool X11Desktop::click(const QString &window, QPoint point) const
{
    // No --sync: it waits for the pointer to move, forever when it is there already.
    return session
        .run(QStringLiteral("xdotool"),
            {QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                QString::number(point.x()), QString::number(point.y()), QStringLiteral("click"),
                QStringLiteral("1")})
        .has_value();
}

bool X11Desktop::type(const QString &text) const
{
    return session
        .run(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--"), text})
        .has_value();
}

bool X11Desktop::keys(const QStringList &keys) const
{
    return session.run(QStringLiteral("xdotool"), QStringList {QStringLiteral("key")} + keys)
        .has_value();
}

bool X11Desktop::close(const QString & /*window*/) const
{
    // IceWM closes the active window on Alt+F4, as most desktops do.
    return keys({QStringLiteral("alt+F4")});
}

bool X11Desktop::shows(const QString &window) const
{
    // xwininfo fails on a window that is gone; a window withdrawn is unmapped.
    const auto info = session.run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window});
    return info && info->contains("Map State: IsViewable");
}

QProcess *X11Desktop::startClipboardOwner()
{
    return session.launch(QStringLiteral("xclip"),
        {QStringLiteral("-quiet"), QStringLiteral("-i"), QStringLiteral("-selection"),
            QStringLiteral("clipboard")});
}

std::optional<QString> X11Desktop::clipboard() const
{
    const auto text = session.run(QStringLiteral("xclip"),
        {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
            QStringLiteral("-t"), QStringLiteral("UTF8_STRING")});
    if (!text)
        return std::nullopt;
    return QString::fromUtf8(*text);
}

std::optional<QRect> X11Desktop::clientRect(const QString &window) const
{
    const auto info = session.run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window});
    if (!info)
        return std::nullopt;
    const QString text = QString::fromLatin1(*info);
    const auto field = [&text](const QString &name) {
        const QRegularExpression line(
            QRegularExpression::escape(name) + QStringLiteral(":\\s*(-?\\d+)"));
        const QRegularExpressionMatch match = line.match(text);
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    };
    return QRect(field(QStringLiteral("Absolute upper-left X")),
        field(QStringLiteral("Absolute upper-left Y")), field(QStringLiteral("Width")),
        field(QStringLiteral("Height")));
}

std::optional<QImage> X11Desktop::grab(const QString &window) const
{
    const auto png = session.run(
        QStringLiteral("import"), {QStringLiteral("-window"), window, QStringLiteral("png:-")});
    if (!png)
        return std::nullopt;
    return QImage::fromData(*png, "PNG");
}
