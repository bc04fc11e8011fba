// SPDX-License-Identifier: MIT
#include "latescreens.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

// Qt 6.4 on Wayland takes a window's scale from the output its surface has just entered, but
// tells the window of the move only if that output's screen has been announced. A screen plugged
// in and given the window at once (a laptop's lid closed at a dock) is announced a moment later,
// so the window keeps its old screen: nothing is painted anew, and the compositor shows the old
// frame scaled, blurred or coarse, until the window is moved again, when the same mix-up can
// keep it unpainted once more. Once the screen is announced, the window is put on it by hand;
// the toolkit then paints it anew, at the new density, and knows it for later moves.
void followScreensAnnouncedLate(QWidget &window)
{
    QObject::connect(
        qApp, &QGuiApplication::screenAdded, &window,
        [&window](QScreen *added) {
            QWindow *handle = window.windowHandle();
            if (!handle || !handle->screen() || handle->screen() == added)
                return;
            const qreal drawnAt = handle->devicePixelRatio();
            if (!qFuzzyCompare(drawnAt, handle->screen()->devicePixelRatio())
                && qFuzzyCompare(drawnAt, added->devicePixelRatio()))
                handle->setScreen(added);
        },
        Qt::QueuedConnection);
}
