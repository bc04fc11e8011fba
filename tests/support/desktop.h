// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>

// A desktop session of a test's own and what a person does on it: start a program, find its
// window, click into it, type, press keys, use the clipboard, look at the screen. One of these
// for each display system (X11, Wayland), so that the real-display test holds each case once.
//
// A window is named by the session's own handle for it (an X window id, a compositor's
// container id). Points are the window's client area, in logical pixels; keys are written as
// xdotool names them ("Return", "ctrl+shift+End").
class Desktop
{
public:
    Desktop() = default;
    virtual ~Desktop() = default;
    Desktop(const Desktop &) = delete;
    Desktop &operator=(const Desktop &) = delete;
    Desktop(Desktop &&) = delete;
    Desktop &operator=(Desktop &&) = delete;

    // Empty on success, else what went wrong.
    virtual QString start() = 0;

    // Device pixels to a logical pixel on the session's screen.
    virtual int scale() const { return 1; }

    // Starts a program on the session and keeps it until stop() or the end of the session;
    // extraEnvironment holds NAME=value pairs to set for it alone.
    virtual QProcess *launch(const QString &program, const QStringList &arguments = {},
        const QStringList &extraEnvironment = {})
        = 0;
    static void stop(QProcess *process);

    // Runs a tool on the session to its end; its standard output, or nothing if it failed.
    virtual std::optional<QByteArray> run(
        const QString &program, const QStringList &arguments) const = 0;

    // The window that the process shows, once it is on screen where it stays (framed) and its
    // caption is the program's; empty when none came.
    virtual QString waitForWindow(qint64 processId) const = 0;
    // Gives the window the keyboard, and returns once it takes keys.
    virtual bool activate(const QString &window) = 0;
    virtual bool click(const QString &window, QPoint point) const = 0;
    virtual bool type(const QString &text) const = 0;
    virtual bool keys(const QStringList &keys) const = 0;
    // Closes the window as the desktop's own close key does.
    virtual bool close(const QString &window) const = 0;
    // Whether the window is still on screen.
    virtual bool shows(const QString &window) const = 0;
    // Closes the program's window, waits for the window to go (the program heard the close),
    // then for the program to end: empty when it ended cleanly, else why not, in its own last
    // words (a sanitizer's report). A program that has not ended `endMs` after its window went
    // hangs: the wait ends when the program does.
    static constexpr int kEndMs = 30'000;
    QString closeCleanly(QProcess *program, const QString &window, int endMs = kEndMs) const;

    // Starts the session's clipboard tool, which takes the clipboard with the text written to
    // its standard input and holds it, in the foreground, until another client takes it.
    virtual QProcess *startClipboardOwner() = 0;
    virtual std::optional<QString> clipboard() const = 0;

    // The window's client area on the screen, in logical pixels, and as shown, in device
    // pixels.
    virtual std::optional<QRect> clientRect(const QString &window) const = 0;
    virtual std::optional<QImage> grab(const QString &window) const = 0;
};
