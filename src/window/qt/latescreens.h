// SPDX-License-Identifier: MIT
#pragma once

class QWindow;

// Keeps a window's idea of its screen in step with the density it is drawn at, when the
// compositor puts it on a screen that the toolkit announces only afterwards.
void followScreensAnnouncedLate(QWindow &window);
