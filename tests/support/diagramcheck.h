// SPDX-License-Identifier: MIT
#pragma once

#include "expectedwindow.h"

#include <QImage>
#include <QRect>
#include <QString>

// How the diagram a face shows differs from the stored rendition that the case expects at a
// scale, scaled smoothly to the frame by Qt's own filter. Faces scale with their toolkit's filter
// and round the frame's edges their own way, so the best of a pixel's shift either way and a
// pixel more or less each way is taken.
struct DiagramDifference
{
    double shareWithinTolerance = 0; // of the frame's pixels
    double meanLevels = 0; // the mean difference per channel, in levels of 255
    QRect comparedAt; // in the screenshot
};

// The rendition's file, by its role in resources/pictures.txt; empty if the list has no such role.
QString diagramFile(const QString &role);
// The frame's inside at that scale, in device pixels of the window's client area: the design's
// pixels at 96 dpi scaled and rounded to the nearest, halves up, less the edge rounded so.
QRect diagramInsideAt(const ExpectedWindow &facts, qreal scale);
// Compares what the screenshot of the client area shows inside the frame with the rendition.
DiagramDifference diagramDifference(
    const QImage &shot, QRect inside, const QImage &rendition, int tolerance);
QString describe(const DiagramDifference &difference);
// The rendition one step sparser than that role's, or empty for the sparsest: a face that
// stretched it up instead would differ more.
QString sparserRole(const QString &role);

inline bool meets(const DiagramDifference &difference, const DiagramBound &bound)
{
    return difference.shareWithinTolerance >= bound.share
        && difference.meanLevels <= bound.meanLevels;
}
