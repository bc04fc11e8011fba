// SPDX-License-Identifier: MIT
#include "hamburgericon.h"

#include <QBuffer>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>

namespace hamburger {

namespace {

// Paints one hamburger through shared layer routines and renders it three ways: a hard-edged
// indexed image, a smoothed image of a given size, and SVG bytes. The shapes use coordinates on a
// 32-unit grid, so the entry points only prepare a device, with a scale where the size varies, and
// hand their painter to paint(). The indexed route draws on an ARGB canvas first and then has
// toIndexed() turn the finished pixels into palette indices.
constexpr int kGrid = 32;

const QColor kOutline {92, 50, 18};
const QColor kBun {224, 150, 62};
const QColor kBunShine {246, 196, 120};
const QColor kSesame {252, 244, 212};
const QColor kLettuce {84, 178, 48};
const QColor kLettuceDark {40, 116, 30};
const QColor kCheese {252, 206, 44};
const QColor kPatty {112, 58, 30};
const QColor kPattyDark {72, 36, 18};

void drawTopBun(QPainter &painter)
{
    // The control points lie at y 2, but the curve peaks at y 5: (14 + 3*2 + 3*2 + 14) / 8 at its
    // middle. The shine at y 6 therefore falls inside the dome.
    QPainterPath dome;
    dome.moveTo(2, 14);
    dome.cubicTo(2, 2, 29, 2, 29, 14);
    dome.closeSubpath();
    painter.setPen(kOutline);
    painter.setBrush(kBun);
    painter.drawPath(dome);

    painter.setPen(Qt::NoPen);
    painter.setBrush(kBunShine);
    painter.drawEllipse(QRect(7, 6, 8, 3));

    painter.setPen(kSesame);
    for (const QPoint seed : {QPoint(10, 10), QPoint(15, 7), QPoint(19, 10), QPoint(23, 8),
             QPoint(13, 12), QPoint(25, 12), QPoint(7, 12)})
        painter.drawLine(seed, seed + QPoint(1, 0));
}

void drawLettuce(QPainter &painter)
{
    // The leaf spans x 1 to 30. The frills start at 1, 5 and so on to 29, each two wide, so the
    // last ends flush with it.
    painter.fillRect(QRect(1, 15, 30, 2), kLettuce);
    // A frilled edge hangs below the leaf.
    for (int x = 1; x < 30; x += 4)
        painter.fillRect(QRect(x, 17, 2, 1), kLettuce);
    painter.setPen(kLettuceDark);
    painter.drawLine(2, 15, 29, 15);
}

void drawCheese(QPainter &painter)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(kCheese);
    painter.drawRect(QRect(3, 18, 26, 2));
    // Melted corners hang over the patty.
    painter.drawPolygon(QPolygon({QPoint(6, 20), QPoint(10, 20), QPoint(8, 22)}));
    painter.drawPolygon(QPolygon({QPoint(20, 20), QPoint(25, 20), QPoint(23, 23)}));
}

void drawPatty(QPainter &painter)
{
    painter.setPen(kPattyDark);
    painter.setBrush(kPatty);
    painter.drawRoundedRect(QRect(2, 20, 27, 4), 2, 2);
    painter.setPen(kPattyDark);
    for (int x = 5; x < 28; x += 5)
        painter.drawPoint(x, 22);
}

void drawBottomBun(QPainter &painter)
{
    painter.setPen(kOutline);
    painter.setBrush(kBun);
    painter.drawRoundedRect(QRect(2, 24, 27, 5), 3, 3);
}

// One colour a pixel, alpha either full or none, so the 256-colour table holds it exactly.
QImage toIndexed(const QImage &argb)
{
    constexpr int kColours = 256;
    QImage indexed(argb.size(), QImage::Format_Indexed8);
    QList<QRgb> table(kColours, qRgb(0, 0, 0));
    table[0] = qRgba(0, 0, 0, 0);
    indexed.setColorTable(table);

    // Colours get indices in order of first appearance, row by row from the top, starting at 1
    // because 0 is the transparent entry.
    QHash<QRgb, uchar> indexOf;
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb pixel = argb.pixel(x, y);
            uchar index = 0;
            // Alpha 127 becomes fully transparent, 128 fully opaque.
            if (qAlpha(pixel) >= 128) {
                const QRgb opaque = qRgb(qRed(pixel), qGreen(pixel), qBlue(pixel));
                auto found = indexOf.constFind(opaque);
                if (found == indexOf.constEnd()) {
                    const auto next = static_cast<uchar>(indexOf.size() + 1);
                    // With index 0 taken, an image may hold at most 255 distinct opaque colours.
                    Q_ASSERT(indexOf.size() + 1 < kColours);
                    indexed.setColor(next, opaque);
                    found = indexOf.insert(opaque, next);
                }
                index = *found;
            }
            indexed.setPixel(x, y, index);
        }
    }
    return indexed;
}

void paint(QPainter &painter)
{
    // Painted from the bottom up: the cheese corners reach down to y 23, over a patty that starts
    // at y 20.
    drawBottomBun(painter);
    drawPatty(painter);
    drawCheese(painter);
    drawLettuce(painter);
    drawTopBun(painter);
}

} // namespace

QImage indexedIcon()
{
    QImage canvas(kGrid, kGrid, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    {
        // The inner scope ends this painter before the canvas is read.
        QPainter painter(&canvas);
        // Hard pixel edges: an icon this small reads better without blur, and the result keeps
        // to a handful of colours.
        painter.setRenderHint(QPainter::Antialiasing, false);
        paint(painter);
    }
    return toIndexed(canvas);
}

QImage icon(int size)
{
    QImage canvas(size, size, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    // The cast keeps the fraction: size 48 scales by 1.5, where integer division would give 1.
    painter.scale(static_cast<qreal>(size) / kGrid, static_cast<qreal>(size) / kGrid);
    paint(painter);
    painter.end();
    return canvas.convertToFormat(QImage::Format_ARGB32);
}

QByteArray svg()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(kGrid, kGrid));
    generator.setViewBox(QRect(0, 0, kGrid, kGrid));
    generator.setTitle(QStringLiteral("Hamburger"));
    QPainter painter(&generator);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    // The generator writes the document out when painting ends, so this must come before the
    // buffer is read.
    painter.end();
    return buffer.data();
}

} // namespace hamburger
