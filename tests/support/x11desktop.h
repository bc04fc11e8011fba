// SPDX-License-Identifier: MIT
#pragma once

#include "desktop.h"
#include "xsession.h"

#include <QSize>

// An X11 desktop: an Xvfb of the test's own, IceWM on it unless it is to be bare, real input
// through XTEST (xdotool), the clipboard through xclip, screenshots through ImageMagick.
class X11Desktop final : public Desktop
{
public:
    using Manager = XSession::WindowManager;
    explicit X11Desktop(QSize screen = {1024, 768}, Manager manager = Manager::IceWm)
        : screenSize(screen)
        , manager(manager)
    { }

    QString start() override;
    QProcess *launch(const QString &program, const QStringList &arguments = {},
        const QStringList &extraEnvironment = {}) override;
    std::optional<QByteArray> run(
        const QString &program, const QStringList &arguments) const override;

    QString waitForWindow(qint64 processId) const override;
    bool activate(const QString &window) override;
    bool click(const QString &window, QPoint point) const override;
    bool type(const QString &text) const override;
    bool keys(const QStringList &keys) const override;
    bool close(const QString &window) const override;
    bool shows(const QString &window) const override;

    QProcess *startClipboardOwner() override;
    std::optional<QString> clipboard() const override;

    std::optional<QRect> clientRect(const QString &window) const override;
    std::optional<QImage> grab(const QString &window) const override;

private:
    QSize screenSize;
    Manager manager;
    XSession session;
};
