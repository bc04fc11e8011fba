// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QImage>

// The program's icon, a hamburger (bun, lettuce, cheese, patty, bun), drawn on a 32 x 32 grid.
namespace hamburger {

// The program's own icon: 32 x 32 pixel art with hard edges, 8-bit indexed, colour 0 transparent.
QImage indexedIcon();

// The same design smoothed at any size, for the desktop's icon theme.
QImage icon(int size);

// The same design as scalable SVG.
QByteArray svg();

} // namespace hamburger
