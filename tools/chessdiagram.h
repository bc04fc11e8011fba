// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>

// The position of the task's diagram as a chess book prints it: black king c8, white pawn c7,
// white king d6, with file letters above and below the board and rank numbers at both sides.
QImage drawChessDiagram();
