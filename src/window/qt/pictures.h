// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>
#include <QPixmap>

// The pictures compiled into the program.
QIcon hamburgerIcon();
// The diagram for a screen of the given density: the twice-as-large rendition where it has
// the pixels to show it, so that it is drawn sharp rather than scaled up.
QPixmap chessDiagram(qreal devicePixelRatio);
// The pixel ratio of the rendition that chessDiagram() gives for a screen of that density.
qreal diagramPixelRatio(qreal devicePixelRatio);
