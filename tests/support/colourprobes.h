// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QList>
#include <QMetaType>
#include <QPoint>

// Points of the window's client area and the colour a person must see there.
struct ColourProbe
{
    const char *where;
    QPoint point;
    QColor colour;
    int tolerance; // per channel
};

Q_DECLARE_METATYPE(ColourProbe)

inline QList<ColourProbe> windowColourProbes()
{
    const QColor background(192, 192, 255);
    const QColor label(255, 192, 128);
    const QColor face(128, 255, 128);
    // The diagram is a JPEG: its flat squares come back within a few levels.
    const QColor lightSquare(240, 217, 181);
    const QColor darkSquare(181, 136, 99);
    constexpr int jpeg = 6;
    // Picture1 stands at (304, 72) with a 2-pixel border; the board starts 14 pixels right and
    // 17 pixels down into the diagram, in 27-pixel squares.
    constexpr QPoint board(304 + 2 + 14, 72 + 2 + 17);

    return {
        {"window, right of the button", {450, 50}, background, 0},
        {"window, below the output box", {150, 333}, background, 0},
        {"title, left end", {163, 3}, label, 0},
        {"title, right end", {445, 21}, label, 0},
        {"prompt label, left end", {2, 34}, label, 0},
        {"button face, left", {173, 37}, face, 0},
        {"button face, bottom right", {284, 59}, face, 0},
        {"a8 is light", board + QPoint(4, 4), lightSquare, jpeg},
        {"b8 is dark", board + QPoint(27 + 4, 4), darkSquare, jpeg},
        {"h1 is light", board + QPoint(7 * 27 + 22, 7 * 27 + 22), lightSquare, jpeg},
    };
}

inline bool matches(QRgb actual, const ColourProbe &probe)
{
    return qAbs(qRed(actual) - probe.colour.red()) <= probe.tolerance
        && qAbs(qGreen(actual) - probe.colour.green()) <= probe.tolerance
        && qAbs(qBlue(actual) - probe.colour.blue()) <= probe.tolerance;
}
