// SPDX-License-Identifier: MIT
#include "expectedwindow.h"
#include "picturefiles.h"
#include "qtdesign.h"

#include <QImage>
#include <QTest>
#include <algorithm>

namespace {

// The pictures as the program carries them, by their names in resources/pictures.txt.
QImage diagramAtScale(int scale)
{
    const auto &renditions = picture_files::kDiagramRenditions;
    const auto *found = std::find_if(renditions.begin(), renditions.end(),
        [scale](const auto &rendition) { return rendition.scale == scale; });
    return found == renditions.end() ? QImage() : QImage(qtdesign::resourcePath(found->file));
}

// The diagram's board: 27-pixel squares, 14 pixels in from the sides and 17 from the top.
QRect square(char file, int rank)
{
    return {14 + (file - 'a') * 27, 17 + (8 - rank) * 27, 27, 27};
}

int countPixels(const QImage &image, QRect area, bool (*test)(QRgb))
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += test(image.pixel(x, y)) ? 1 : 0;
    return count;
}

bool isInk(QRgb pixel)
{
    return qGray(pixel) < 60;
}

bool isWhite(QRgb pixel)
{
    return qRed(pixel) > 245 && qGreen(pixel) > 245 && qBlue(pixel) > 245;
}

} // namespace

class TestPictures : public QObject
{
    Q_OBJECT

private slots:
    void diagramFormat_data();
    void diagramFormat();
    void diagramPosition_data();
    void diagramPosition();
    void icon();
};

void TestPictures::diagramFormat_data()
{
    QTest::addColumn<int>("scale");
    for (const picture_files::DiagramRendition &rendition : picture_files::kDiagramRenditions)
        QTest::addRow("%dx", rendition.scale) << rendition.scale;
}

void TestPictures::diagramFormat()
{
    QFETCH(int, scale);
    const QImage diagram = diagramAtScale(scale);
    QCOMPARE(diagram.size(), expectedWindow().diagram.size() * scale);
    // 96 dots per inch for each step of the scale.
    QCOMPARE(qRound(diagram.dotsPerMeterX() * 0.0254), 96 * scale);
    QCOMPARE(qRound(diagram.dotsPerMeterY() * 0.0254), 96 * scale);
}

void TestPictures::diagramPosition_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<bool>("inkExpected");
    QTest::addColumn<bool>("whiteExpected");

    // A black piece is mostly ink; a white piece is white inside a dark outline.
    QTest::newRow("black king on c8") << square('c', 8) << true << false;
    QTest::newRow("white pawn on c7") << square('c', 7) << true << true;
    QTest::newRow("white king on d6") << square('d', 6) << true << true;
    QTest::newRow("d8 is empty") << square('d', 8) << false << false;
    QTest::newRow("c6 is empty") << square('c', 6) << false << false;
    QTest::newRow("e4 is empty") << square('e', 4) << false << false;
    QTest::newRow("a1 is empty") << square('a', 1) << false << false;
}

void TestPictures::diagramPosition()
{
    QFETCH(QRect, area);
    QFETCH(bool, inkExpected);
    QFETCH(bool, whiteExpected);

    const QImage diagram = diagramAtScale(1);
    // A piece covers a good part of its square; an empty square holds only its own colour,
    // save for the board's edge line where a square touches it.
    const QRect inner = area.adjusted(2, 2, -2, -2);
    QCOMPARE(countPixels(diagram, inner, isInk) > 40, inkExpected);
    QCOMPARE(countPixels(diagram, inner, isWhite) > 40, whiteExpected);
    if (!inkExpected)
        QCOMPARE(countPixels(diagram, inner, isInk), 0);
}

void TestPictures::icon()
{
    const QImage icon(qtdesign::resourcePath(picture_files::kIcon));
    QCOMPARE(icon.size(), QSize(32, 32));
    QCOMPARE(icon.format(), QImage::Format_Indexed8);
    QVERIFY(icon.colorCount() <= 256);
    // Transparent around the burger, opaque in its middle.
    QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(icon.pixel(16, 16)), 255);
}

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
