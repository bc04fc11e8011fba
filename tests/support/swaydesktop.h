// SPDX-License-Identifier: MIT
#pragma once

#include "childprocesses.h"
#include "desktop.h"

#include <QJsonObject>
#include <QTemporaryDir>

// A Wayland desktop: sway on a headless output of the test's own, at the scale asked for, with
// a keyboard and a mouse (our wlinput, on the virtual keyboard and pointer protocols), the
// clipboard through wl-clipboard and screenshots through grim. The output is 1024 by 768
// logical pixels at any scale, as the X11 desktop's screen.
//
// sway refuses to run as root: as root it runs as user 1000 of a user namespace of its own,
// which still owns the files of the session's private runtime folder.
class SwayDesktop final : public Desktop
{
public:
    SwayDesktop(QString inputProgram, int scale);
    SwayDesktop(const SwayDesktop &) = delete;
    SwayDesktop &operator=(const SwayDesktop &) = delete;
    SwayDesktop(SwayDesktop &&) = delete;
    SwayDesktop &operator=(SwayDesktop &&) = delete;

    QString start() override;
    int scale() const override { return windowScale; }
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

    // The compositor's record of the window: its title ("name"), "app_id", "shell", "type"
    // (a floating container or a tiled one), geometry, as `swaymsg -t get_tree` gives it.
    std::optional<QJsonObject> windowRecord(const QString &window) const;
    // Asks the compositor to give the window another size, as a person dragging its border.
    bool resize(const QString &window, QSize size) const;
    // Moves the window to a screen of the scale given, as a person moving it to another
    // monitor: the session's own, or a second screen of 1024 by 768 logical pixels right of it.
    // scale() is then the window's new screen's.
    bool moveToScreenOfScale(const QString &window, int scale);
    // Gives the session's own screen another scale while it runs, a fraction too (1.5), as a
    // person picks one in the display settings; 1024 by 768 logical pixels still. scale() stays
    // the whole one the session started at.
    bool setOutputScale(double scale) const;

private:
    QProcessEnvironment environment() const;
    std::optional<QJsonObject> tree() const;
    std::optional<QByteArray> swaymsg(const QStringList &arguments) const;
    bool inputCommand(const QString &command) const;
    QString startInputDevices();

    QString inputProgram;
    int outputScale;
    int windowScale;
    bool secondScreen = false;
    QTemporaryDir folder;
    QString runtimeDir;
    QString waylandDisplay;
    QProcess *input = nullptr;
    ChildProcesses children; // last, so that they end before the session's folder goes
};
