// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>

// The position of the task's diagram as a chess book prints it: black king c8, white pawn c7,
// white king d6, with file letters above and below the board and rank numbers at both sides.
// scale 1 gives the picture at 96 dpi, as large as the design's diagram; scale N the same
// drawing at N times the pixels and N times 96 dpi, for screens of that density.
QImage drawChessDiagram(int scale = 1);
