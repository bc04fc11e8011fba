// SPDX-License-Identifier: MIT
#include "pictures.h"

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

qreal diagramPixelRatio(qreal devicePixelRatio)
{
    return devicePixelRatio < 1.5 ? 1.0 : 2.0;
}

QPixmap chessDiagram(qreal devicePixelRatio)
{
    if (diagramPixelRatio(devicePixelRatio) == 1.0)
        return QPixmap::fromImage(readImage(picture_files::kDiagram, "jpeg"));
    QPixmap fine = QPixmap::fromImage(readImage(picture_files::kDiagram2x, "jpeg"));
    fine.setDevicePixelRatio(2.0);
    return fine;
}
