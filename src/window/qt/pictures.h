// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>
#include <QPixmap>

// The pictures compiled into the program.
QIcon hamburgerIcon();
// The diagram's rendition for a screen of the given density (diagramdensity.h), carrying the
// pixel ratio it was drawn for; the frame that shows it scales it smoothly to fill itself.
QPixmap chessDiagram(qreal devicePixelRatio);
