// SPDX-License-Identifier: MIT
// The window on a screen of twice the density (run with QT_SCALE_FACTOR=2).
#include "expectedwindow.h"
#include "iveltrano.h"

#include <QImage>
#include <QLabel>
#include <QTest>

class TestHiDpi : public QObject
{
    Q_OBJECT

private slots:
    void geometryStaysLogical();
    void pictureIsTheFineRendition();

private:
    const ExpectedWindow facts = expectedWindow();
};

void TestHiDpi::geometryStaysLogical()
{
    IVeltrano window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.devicePixelRatio(), 2.0);
    QCOMPARE(window.size(), facts.clientSize);
    QCOMPARE(window.findChild<QWidget *>(QStringLiteral("Picture1"))->geometry(),
        facts.control(QStringLiteral("Picture1")).place);
    const QPixmap shot = window.grab();
    QCOMPARE(shot.size(), facts.clientSize * 2);
}

void TestHiDpi::pictureIsTheFineRendition()
{
    IVeltrano window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Every device pixel of the picture must be the 488 x 500 rendition's own: the 244 x 250
    // picture scaled up would repeat or blend pixels instead.
    const QImage fine
        = QImage(QStringLiteral(":/chess-diagram@2x.jpg")).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(fine.size(), facts.diagram.size() * 2);
    const QImage shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage shown = shot.copy(QRect(facts.diagram.topLeft() * 2, fine.size()));
    QCOMPARE(shown, fine);

    // And the fine rendition has edges one device pixel sharp: along a rank, somewhere the
    // colour changes between two neighbouring device pixels that an enlarged copy would
    // keep equal (pairs starting at even columns).
    const QImage coarse = QImage(QStringLiteral(":/chess-diagram.jpg"))
                              .scaled(fine.size())
                              .convertToFormat(QImage::Format_RGB32);
    int oddOnlyEdges = 0;
    for (int y = 0; y < fine.height(); ++y) {
        for (int x = 0; x + 1 < fine.width(); x += 2) {
            const bool fineEdge = shown.pixel(x, y) != shown.pixel(x + 1, y);
            const bool coarseEdge = coarse.pixel(x, y) != coarse.pixel(x + 1, y);
            oddOnlyEdges += fineEdge && !coarseEdge ? 1 : 0;
        }
    }
    QVERIFY2(oddOnlyEdges > 1000, qPrintable(QString::number(oddOnlyEdges)));
}

QTEST_MAIN(TestHiDpi)
#include "tst_hidpi.moc"
