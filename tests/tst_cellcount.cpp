// SPDX-License-Identifier: MIT
#include "cellcount.h"

#include <QTest>
#include <cmath>
#include <limits>

// Checks how listing::readCellCount() turns typed text into a double: it reads the longest decimal
// number at the start and gives 0 where none starts. Each data function fills a table of texts and
// expected counts, and the test of the same name runs once per row. One table holds short texts
// with blanks, signs, points and foreign digits; the other holds hundreds of digits, whose values
// overflow or underflow a double.
class TestCellCount : public QObject
{
    Q_OBJECT

private slots:
    void readsCount_data();
    void readsCount();
    void digitsBeyondDoubleRange_data();
    void digitsBeyondDoubleRange();
};

void TestCellCount::readsCount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("count");

    // The cases a user meets in a two-character box.
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("digit") << "7" << 7.0;
    QTest::newRow("leading zero") << "07" << 7.0;
    QTest::newRow("blank before") << " 7" << 7.0;
    QTest::newRow("blank after") << "7 " << 7.0;
    QTest::newRow("plus sign") << "+7" << 7.0;
    QTest::newRow("trailing point") << "7." << 7.0;
    QTest::newRow("letter after") << "7x" << 7.0;
    QTest::newRow("letter before") << "x7" << 0.0;
    QTest::newRow("minus one") << "-1" << -1.0;
    QTest::newRow("leading point") << ".5" << 0.5;
    QTest::newRow("largest") << "99" << 99.0;
    QTest::newRow("zero") << "0" << 0.0;
    QTest::newRow("double zero") << "00" << 0.0;

    // Blanks, tabs and line feeds vanish wherever they stand; other white space does not.
    QTest::newRow("blank between digits") << "1 2" << 12.0;
    // The blank is dropped before the sign is judged, so "- 3" reads as "-3" and not as a lone
    // minus.
    QTest::newRow("blank after sign") << "- 3" << -3.0;
    QTest::newRow("tab before") << "\t7" << 7.0;
    QTest::newRow("line feed before") << "\n7" << 7.0;
    QTest::newRow("only blanks") << "  " << 0.0;
    QTest::newRow("carriage return before") << "\r7" << 0.0;
    QTest::newRow("no-break space before") << QStringLiteral("\u00A07") << 0.0;

    // Signs and points that start no number.
    QTest::newRow("lone plus") << "+" << 0.0;
    QTest::newRow("lone minus") << "-" << 0.0;
    QTest::newRow("lone point") << "." << 0.0;
    QTest::newRow("two points") << ".." << 0.0;
    QTest::newRow("sign then point") << "-." << 0.0;
    QTest::newRow("two signs") << "+-" << 0.0;
    QTest::newRow("sign after digit") << "5-" << 5.0;
    QTest::newRow("second point ends the number") << "1.2.3" << 1.2;
    QTest::newRow("comma is no decimal point") << "7,5" << 7.0;
    QTest::newRow("no exponent") << "1e5" << 1.0;

    // "&" would start a radix prefix; a count is decimal, so it starts no number.
    QTest::newRow("ampersand digit") << "&7" << 0.0;
    QTest::newRow("ampersand hex prefix") << "&H" << 0.0;
    QTest::newRow("ampersand octal prefix") << "&O" << 0.0;
    QTest::newRow("digit ampersand") << "7&" << 7.0;

    // Only ASCII digits are digits.
    QTest::newRow("arabic-indic seven") << QStringLiteral("\u0667") << 0.0;
    QTest::newRow("full-width seven") << QStringLiteral("\uFF17") << 0.0;
    QTest::newRow("digit then full-width digit") << QStringLiteral("1\uFF17") << 1.0;
    QTest::newRow("cyrillic letter") << QStringLiteral("\u04317") << 0.0;
}

void TestCellCount::readsCount()
{
    QFETCH(QString, text);
    QFETCH(double, count);
    // QCOMPARE allows doubles a tiny relative error, which suits 1.2. Against an expected 0 that
    // margin shrinks to nothing, so the result must be zero exactly.
    QCOMPARE(listing::readCellCount(text), count);
}

void TestCellCount::digitsBeyondDoubleRange_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("count");

    const double infinity = std::numeric_limits<double>::infinity();
    // 400 nines come to about 1e400, far above the largest double of about 1.8e308.
    QTest::newRow("too large") << QString(400, u'9') << infinity;
    QTest::newRow("too large, negative") << u'-' + QString(400, u'9') << -infinity;
    // The 1 stands in the 401st decimal place, and 1e-401 lies below the smallest positive double,
    // so the value becomes 0.
    QTest::newRow("too small") << QStringLiteral("0.") + QString(400, u'0') + u'1' << 0.0;
    // As long as the overflowing text, yet worth 5: the value has to decide, not the number of
    // digits.
    QTest::newRow("many leading zeros") << QString(400, u'0') + u'5' << 5.0;
}

void TestCellCount::digitsBeyondDoubleRange()
{
    QFETCH(QString, text);
    QFETCH(double, count);
    QCOMPARE(listing::readCellCount(text), count);
}

QTEST_GUILESS_MAIN(TestCellCount)
#include "tst_cellcount.moc"
