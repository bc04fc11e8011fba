// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

// Keeps a top-level window's idea of its screen in step with the density it is drawn at, when
// the compositor puts it on a screen that the toolkit announces only afterwards.
void followScreensAnnouncedLate(QWidget &window);
