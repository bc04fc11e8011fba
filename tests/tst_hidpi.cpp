// SPDX-License-Identifier: MIT
// The window on a screen of another density: run once for each of the cases' scales, with
// QT_SCALE_FACTOR at it and CHESS_TEST_PERCENT naming the row.
#include "diagramcheck.h"
#include "expectedwindow.h"
#include "iveltrano.h"

#include <QImage>
#include <QLabel>
#include <QTest>

class TestHiDpi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void geometryStaysLogical();
    void diagramFillsItsFrame();

private:
    QImage shownWindow();

    const ExpectedWindow facts = expectedWindow();
    ExpectedScale scale {};
};

void TestHiDpi::initTestCase()
{
    const int percent = qEnvironmentVariableIntValue("CHESS_TEST_PERCENT");
    const auto row = std::find_if(facts.scales.cbegin(), facts.scales.cend(),
        [percent](const ExpectedScale &each) { return each.percent == percent; });
    QVERIFY2(row != facts.scales.cend(), "CHESS_TEST_PERCENT names no scale of the cases");
    scale = *row;
}

QImage TestHiDpi::shownWindow()
{
    IVeltrano window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return {};
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void TestHiDpi::geometryStaysLogical()
{
    IVeltrano window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Qt keeps the factor in single precision: 1.1 comes back as 1.09999.
    QVERIFY2(qAbs(window.devicePixelRatio() - scale.factor()) < 1e-4,
        qPrintable(QString::number(window.devicePixelRatio())));
    QCOMPARE(window.size(), facts.clientSize);
    QCOMPARE(window.findChild<QWidget *>(QStringLiteral("Picture1"))->geometry(),
        facts.control(QStringLiteral("Picture1")).place);
    QCOMPARE(window.grab().size(), (QSizeF(facts.clientSize) * scale.factor()).toSize());
}

void TestHiDpi::diagramFillsItsFrame()
{
    const QImage shot = shownWindow();
    QVERIFY(!shot.isNull());
    const QImage rendition(diagramFile(scale.diagramRole));
    QVERIFY2(!rendition.isNull(), qPrintable(scale.diagramRole));
    const QRect inside = diagramInsideAt(facts, scale.factor());

    // A rendition drawn at the frame's very size is shown pixel for pixel.
    if (rendition.size() == inside.size()) {
        QCOMPARE(shot.copy(inside), rendition.convertToFormat(QImage::Format_RGB32));
        return;
    }
    // Else it is scaled smoothly to fill the frame, as Qt's smooth filter scales it.
    const DiagramLikeness &likeness = facts.diagramLikeness;
    const DiagramDifference shown = diagramDifference(shot, inside, rendition, likeness.levels);
    qInfo().noquote() << scale.percent << "%:" << describe(shown);
    QVERIFY2(meets(shown, likeness.drawn), qPrintable(describe(shown)));

    // And not the sparser rendition stretched up, which blurs every edge.
    if (const QString sparser = sparserRole(scale.diagramRole); !sparser.isEmpty()) {
        const DiagramDifference stretched
            = diagramDifference(shot, inside, QImage(diagramFile(sparser)), likeness.levels);
        QVERIFY2(stretched.meanLevels > shown.meanLevels,
            qPrintable(describe(stretched) + QStringLiteral(" for the sparser one")));
    }
}

QTEST_MAIN(TestHiDpi)
#include "tst_hidpi.moc"
