// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>

// The program's icon: a 32 x 32 hamburger (bun, lettuce, cheese, patty, bun) drawn as pixel art,
// as an 8-bit indexed image whose colour 0 is transparent.
QImage drawHamburgerIcon();
