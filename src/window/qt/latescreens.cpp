// SPDX-License-Identifier: MIT
#include "latescreens.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <algorithm>

// A fault of Qt's Wayland plugin, seen with Qt 6.4.2 (Debian 12); no report of it is known, nor
// the release that mends it, so it is done on every version. The plugin takes a window's
// density from the output its surface has just entered, but tells the window which screen that
// is only if the screen has been announced. A screen plugged in and given the window at once (a
// laptop's lid closed at a dock) is announced a moment later: the window is told of no screen
// and falls back to the primary one, so its widgets paint at that screen's density into a buffer
// of the new one's, or not at all, until it is moved again. Such a window is put, by hand, on a
// screen of the density its buffer has, preferably the one just announced; the toolkit then
// paints it anew and knows where it is for later moves. Where the window and its screen agree,
// as they always do on X11 and on a Qt without the fault, nothing is done.
namespace {

void putOnScreenOfItsDensity(QWindow &window, QScreen *announced)
{
    const QScreen *current = window.screen();
    const qreal drawnAt = window.devicePixelRatio();
    if (!current || qFuzzyCompare(drawnAt, current->devicePixelRatio()))
        return;
    const auto ofThatDensity = [drawnAt](const QScreen *screen) {
        return qFuzzyCompare(drawnAt, screen->devicePixelRatio());
    };
    if (announced && ofThatDensity(announced)) {
        window.setScreen(announced);
        return;
    }
    const QList<QScreen *> screens = QGuiApplication::screens();
    const auto found = std::find_if(screens.begin(), screens.end(), ofThatDensity);
    if (found != screens.end())
        window.setScreen(*found);
}

} // namespace

void followScreensAnnouncedLate(QWindow &window)
{
    // Queued, so that the screen is not changed from inside Qt's own handling of a change. Qt's
    // fall-back to the primary screen may come after the announcement: it is put right in turn.
    QObject::connect(
        qApp, &QGuiApplication::screenAdded, &window,
        [&window](QScreen *added) { putOnScreenOfItsDensity(window, added); },
        Qt::QueuedConnection);
    QObject::connect(
        &window, &QWindow::screenChanged, &window,
        [&window] { putOnScreenOfItsDensity(window, nullptr); }, Qt::QueuedConnection);
}
