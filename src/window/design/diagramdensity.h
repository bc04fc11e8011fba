// SPDX-License-Identifier: MIT
#pragma once

#include "picturefiles.h"
#include "twips.h"

#include <algorithm>
#include <cmath>

// Which drawing of the diagram a screen shows, and how, for every face: the smallest rendition
// at least as dense as the screen, scaled down smoothly (never by dropping or repeating pixels)
// until it exactly fills Picture1's frame. A screen denser than the densest rendition gets that
// one scaled up smoothly, and one sparser than the standard the standard one scaled down. So no
// screen up to the densest rendition's sees a picture stretched up, and every screen sees the
// whole diagram in the whole frame.
//
// Every length of the window, the frame's included, is the design's twips at the screen's
// density rounded to the nearest device pixel, halves up (twips::toPixels); the frame's
// inside is its rectangle less its edge on each side, each rounded so.
namespace diagram_density {

using picture_files::DiagramRendition;
using picture_files::kDiagramRenditions;

consteval bool sparsestFirst()
{
    int previous = 0;
    for (const DiagramRendition &rendition : kDiagramRenditions) {
        if (rendition.scale <= previous)
            return false;
        previous = rendition.scale;
    }
    return kDiagramRenditions.front().scale == 1;
}
static_assert(sparsestFirst(), "the diagram's renditions start at scale 1, sparsest first");

// The rendition for a screen of `dpi` dots per inch; a density unknown to the rule (0, or one
// below the standard) is served like the standard.
constexpr const DiagramRendition &renditionFor(int dpi)
{
    const auto *found = std::find_if(kDiagramRenditions.begin(), kDiagramRenditions.end(),
        [dpi](const DiagramRendition &rendition) {
            return rendition.scale * twips::kStandardDpi >= dpi;
        });
    return found == kDiagramRenditions.end() ? kDiagramRenditions.back() : *found;
}

// A toolkit's scale factor (1.5 for 150 %) as dots per inch, the unit the rule takes, rounded
// to the nearest. A factor is never negative.
inline int dpiOf(double pixelRatio)
{
    return static_cast<int>(std::lround(pixelRatio * twips::kStandardDpi));
}

} // namespace diagram_density
