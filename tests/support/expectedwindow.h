// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QMetaType>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

// What a person sees and a screen reader gets in the window, written out by hand once for every
// face's tests (tests/cases/window.json; the browser's tests read it too). Places and points are
// in the window's client area, in pixels at 96 dots per inch; texts carry "\n" line ends, as the
// boxes and the clipboard give them back.
struct ExpectedControl
{
    QString name; // as the design names it, "Label1(0)"
    QString text; // a label's text or a button's caption; empty for the others
    QString accessibleName; // the name a screen reader gets
    QString description;
    QString labelledBy; // the label that names it, by its design name
    std::optional<QString> value; // what a box holds when the window opens
    QRect place;
    QPoint clickAt; // where a person finds it
    QString atspiRole;
    QStringList atspiStates; // set on it
    QStringList atspiNotStates; // clear on it
};

// A point of the window and the colour a person must see there.
struct ColourProbe
{
    QString where;
    QPoint point;
    QRgb colour;
    int tolerance; // per channel
};

Q_DECLARE_METATYPE(ColourProbe)

// A screen density the window is shown at, and the diagram's rendition, by its role in
// resources/pictures.txt, that fills the frame there.
struct ExpectedScale
{
    int percent;
    QString diagramRole;
    bool odd; // one no desktop offers: every face must still cope with it

    qreal factor() const { return percent / 100.0; }
    int dpi() const { return percent * 96 / 100; }
};

// How near the diagram on screen must come to the rendition scaled smoothly to its frame: the
// share of the frame's pixels within `levels` in every channel, at least, and the mean
// difference per channel, at most. `levels` is rendering noise: two toolkits' smooth filters and
// JPEG decoders differ by that much.
struct DiagramBound
{
    double share;
    double meanLevels;
};

struct DiagramLikeness
{
    int levels;
    // Drawn from whole device pixels. Wine's HALFTONE stretch keeps 96 % of the pixels within
    // the levels at 125 %, where a sparser rendition stretched up is told apart by its mean.
    DiagramBound drawn;
    // Drawn from a fraction of a device pixel (the page's frame at 125 % starts at 382.5), which
    // resamples every pixel once more.
    DiagramBound resampled;
    // Drawn at one scale and stretched to another by the compositor, then softened again by the
    // screenshot's copy: a bound that a frame drawn partly empty or misplaced fails.
    DiagramBound stretched;
};

struct ExpectedWindow
{
    QString caption;
    QString prompt;
    QSize clientSize;
    QRect diagram; // inside Picture1's border
    int fontPointSize; // of every text
    int pictureFrameWidth; // Picture1's sunken border
    DiagramLikeness diagramLikeness;
    QList<ExpectedScale> scales; // the usual ones first
    QList<ExpectedControl> controls; // in the order a screen reader's review walks them
    QString focusAtStart;
    QStringList tabOrder;
    QList<ColourProbe> colourProbes;

    // The control of that design name; a test that asks for another fails with its name.
    const ExpectedControl &control(const QString &name) const;
    // What the output box shows when the window opens: the task statement.
    QString statement() const;
};

// The file's facts. A test can't run without them: a file that can't be read, or lacks a fact,
// ends the test with why.
ExpectedWindow expectedWindow();

inline bool matches(QRgb actual, const ColourProbe &probe)
{
    return qAbs(qRed(actual) - qRed(probe.colour)) <= probe.tolerance
        && qAbs(qGreen(actual) - qGreen(probe.colour)) <= probe.tolerance
        && qAbs(qBlue(actual) - qBlue(probe.colour)) <= probe.tolerance;
}
