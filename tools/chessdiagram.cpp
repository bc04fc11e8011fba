// SPDX-License-Identifier: MIT
#include "chessdiagram.h"

#include "iveltranodesign.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <array>

namespace {

// The picture fills Picture1's frame, in pixels at 96 dpi.
constexpr twips::Size kImagePixels = twips::toPixels(iveltrano_design::kDiagramSize);
constexpr QSize kImageSize {kImagePixels.width, kImagePixels.height};
constexpr int kSquare = 27;
constexpr int kBoard = 8 * kSquare;
constexpr QPoint kBoardTopLeft {
    (kImageSize.width() - kBoard) / 2, (kImageSize.height() - kBoard) / 2};
constexpr int kDotsPerMeterAt96Dpi = 3780;

const QColor kPaper {255, 255, 255};
const QColor kLightSquare {240, 217, 181};
const QColor kDarkSquare {181, 136, 99};
const QColor kInk {24, 24, 24};

enum class Side { White, Black };

struct Piece
{
    char16_t outline; // the hollow glyph, drawn as the outline
    char16_t solid; // the filled glyph of the same piece, drawn as its body
    Side side;
    char file; // 'a'..'h'
    int rank; // 1..8
};

constexpr std::array kPosition {
    Piece {u'\u2654', u'\u265A', Side::Black, 'c', 8},
    Piece {u'\u2659', u'\u265F', Side::White, 'c', 7},
    Piece {u'\u2654', u'\u265A', Side::White, 'd', 6},
};

QRect squareRect(int fileIndex, int rankIndex)
{
    // Rank 8 stands at the top, as White sees the board.
    return {kBoardTopLeft.x() + fileIndex * kSquare, kBoardTopLeft.y() + (7 - rankIndex) * kSquare,
        kSquare, kSquare};
}

void drawSquares(QPainter &painter)
{
    for (int file = 0; file < 8; ++file) {
        for (int rank = 0; rank < 8; ++rank) {
            // a1 is a dark square.
            const bool dark = (file + rank) % 2 == 0;
            painter.fillRect(squareRect(file, rank), dark ? kDarkSquare : kLightSquare);
        }
    }
    painter.setPen(QPen(kInk, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(kBoardTopLeft, QSizeF(kBoard, kBoard)).adjusted(-0.5, -0.5, 0.5, 0.5));
}

void drawCoordinates(QPainter &painter)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(kInk);

    const int margin = kBoardTopLeft.x();
    const int band = kBoardTopLeft.y();
    for (int index = 0; index < 8; ++index) {
        const QString letter(QChar(u'a' + index));
        const QRect column = squareRect(index, 0);
        painter.drawText(QRect(column.left(), 0, kSquare, band), Qt::AlignCenter, letter);
        painter.drawText(QRect(column.left(), kBoardTopLeft.y() + kBoard, kSquare, band),
            Qt::AlignCenter, letter);

        const QString number = QString::number(index + 1);
        const QRect row = squareRect(0, index);
        painter.drawText(QRect(0, row.top(), margin, kSquare), Qt::AlignCenter, number);
        painter.drawText(
            QRect(kBoardTopLeft.x() + kBoard, row.top(), margin, kSquare), Qt::AlignCenter, number);
    }
}

QPainterPath glyphPath(char16_t glyph, const QFont &font)
{
    QPainterPath path;
    path.addText(0, 0, font, QString(QChar(glyph)));
    return path;
}

void drawPiece(QPainter &painter, const Piece &piece)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(25);
    const QPainterPath solid = glyphPath(piece.solid, font);
    const QPainterPath outline = glyphPath(piece.outline, font);

    // Both glyphs share one placement, centred by the solid body, so the outline sits on it.
    const QRectF square = squareRect(piece.file - 'a', piece.rank - 1);
    const QPointF offset = square.center() - solid.boundingRect().center();

    painter.save();
    painter.translate(offset);
    painter.setPen(Qt::NoPen);
    if (piece.side == Side::White) {
        painter.setBrush(Qt::white);
        painter.drawPath(solid);
        painter.setBrush(kInk);
        painter.drawPath(outline);
    } else {
        // The solid glyph leaves its inner lines open; a white body under a dark outline
        // glyph would read as a white piece, so the black piece is the solid glyph alone.
        painter.setBrush(kInk);
        painter.drawPath(solid);
    }
    painter.restore();
}

} // namespace

QImage drawChessDiagram(int scale)
{
    QImage image(kImageSize * scale, QImage::Format_RGB32);
    image.setDotsPerMeterX(kDotsPerMeterAt96Dpi * scale);
    image.setDotsPerMeterY(kDotsPerMeterAt96Dpi * scale);
    image.fill(kPaper);

    QPainter painter(&image);
    // Everything is drawn in the 96-dpi picture's coordinates; a finer rendition draws the same
    // shapes and glyphs with more pixels, never an enlarged copy.
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    drawSquares(painter);
    drawCoordinates(painter);
    for (const Piece &piece : kPosition)
        drawPiece(painter, piece);
    return image;
}
