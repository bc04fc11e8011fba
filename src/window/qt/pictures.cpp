// SPDX-License-Identifier: MIT
#include "pictures.h"

#include "diagramdensity.h"
#include "qtdesign.h"

#include <QImageReader>

namespace {

// Naming the format sends the reader straight to its decoder. Left to guess, Qt loads every
// image-format plugin to ask each whether it knows the data, which costs start-up time.
QImage readImage(std::u16string_view fileName, const char *format)
{
    QImageReader reader(qtdesign::resourcePath(fileName), format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace

QIcon hamburgerIcon()
{
    return QIcon(QPixmap::fromImage(readImage(picture_files::kIcon, "png")));
}

QPixmap chessDiagram(qreal devicePixelRatio)
{
    const picture_files::DiagramRendition &rendition
        = diagram_density::renditionFor(diagram_density::dpiOf(devicePixelRatio));
    QPixmap diagram = QPixmap::fromImage(readImage(rendition.file, "jpeg"));
    diagram.setDevicePixelRatio(rendition.scale);
    return diagram;
}
