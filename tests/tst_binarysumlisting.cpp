// SPDX-License-Identifier: MIT
#include "binarysumlisting.h"

#include <QTest>

namespace {

const QString kPrompt = QStringLiteral("До коя клетка!");

// The rule the listing follows, stated independently of the code under test: cell i holds
// 2^(i-1) grains, a 1 and i-1 zeros in binary; N cells hold 2^N - 1, N ones.
QString cellLine(int cell)
{
    // Needs cell >= 1, since the zero count is cell - 1: cell 1 adds an empty run and gives
    // "позиция 1 = 1", and cell 3 adds "00" and gives "позиция 3 = 100".
    return QStringLiteral("позиция %1 = 1").arg(cell) + QString(cell - 1, u'0');
}

} // namespace

// Small counts are compared with full texts written out by hand. Large ones are checked line by
// line against cellLine(), because 2^98 fits no built-in integer type and the digits have to be
// built as characters.
class TestBinarySumListing : public QObject
{
    Q_OBJECT

private slots:
    void smallCountsVerbatim_data();
    void smallCountsVerbatim();
    void promptBelowOne_data();
    void promptBelowOne();
    void sameListingAsSeven_data();
    void sameListingAsSeven();
    void largeCountsByRule_data();
    void largeCountsByRule();
};

void TestBinarySumListing::smallCountsVerbatim_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("listing");

    QTest::newRow("1") << "1" << QStringLiteral("позиция 1 = 1\r\nСума в двоичен вид: 1");
    QTest::newRow("2") << "2"
                       << QStringLiteral("позиция 1 = 1\r\nпозиция 2 = 10\r\n"
                                         "Сума в двоичен вид: 11");
    QTest::newRow("3") << "3"
                       << QStringLiteral("позиция 1 = 1\r\nпозиция 2 = 10\r\n"
                                         "позиция 3 = 100\r\nСума в двоичен вид: 111");
    QTest::newRow("fraction lists its whole part")
        << "2." << QStringLiteral("позиция 1 = 1\r\nпозиция 2 = 10\r\nСума в двоичен вид: 11");
}

void TestBinarySumListing::smallCountsVerbatim()
{
    QFETCH(QString, text);
    QFETCH(QString, listing);
    // The fetched variable is also called listing, but a name before :: is looked up among
    // namespaces and types, so the call still reaches the namespace.
    QCOMPARE(listing::binarySumListing(text), listing);
}

void TestBinarySumListing::promptBelowOne_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << "";
    QTest::newRow("blanks") << "  ";
    QTest::newRow("zero") << "0";
    QTest::newRow("negative") << "-5";
    QTest::newRow("minus one") << "-1";
    // The whole part decides: .5 and .9 both have whole part 0, so neither is rounded up to a
    // listing of one cell.
    QTest::newRow("fraction below one") << ".5";
    QTest::newRow("almost one") << ".9";
    QTest::newRow("letter first") << "x7";
    QTest::newRow("ampersand") << "&7";
    QTest::newRow("lone point") << ".";
}

void TestBinarySumListing::promptBelowOne()
{
    QFETCH(QString, text);
    QCOMPARE(listing::binarySumListing(text), kPrompt);
}

void TestBinarySumListing::sameListingAsSeven_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("leading zero") << "07";
    QTest::newRow("plus sign") << "+7";
    QTest::newRow("trailing point") << "7.";
    QTest::newRow("letter after") << "7x";
    QTest::newRow("blank before") << " 7";
    QTest::newRow("blank after") << "7 ";
}

void TestBinarySumListing::sameListingAsSeven()
{
    QFETCH(QString, text);
    const QString seven = QStringLiteral("позиция 1 = 1\r\n"
                                         "позиция 2 = 10\r\n"
                                         "позиция 3 = 100\r\n"
                                         "позиция 4 = 1000\r\n"
                                         "позиция 5 = 10000\r\n"
                                         "позиция 6 = 100000\r\n"
                                         "позиция 7 = 1000000\r\n"
                                         "Сума в двоичен вид: 1111111");
    QCOMPARE(listing::binarySumListing(text), seven);
}

void TestBinarySumListing::largeCountsByRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cells");
    QTest::addColumn<qsizetype>("length");

    // Cell i takes 13 characters of fixed text and CR LF, the digits of i, and i binary digits.
    // For 64 cells that is 832 + 119 + 2080 = 3031; the last line adds its 20-character label and
    // 64 ones, which makes 3115.
    QTest::newRow("a real board") << "64" << 64 << qsizetype(3115);
    QTest::newRow("beyond the board") << "65" << 65 << qsizetype(3115 + 80 + 1);
    QTest::newRow("largest count") << "99" << 99 << qsizetype(6545);
}

void TestBinarySumListing::largeCountsByRule()
{
    QFETCH(QString, text);
    QFETCH(int, cells);
    QFETCH(qsizetype, length);

    const QString listing = listing::binarySumListing(text);
    QCOMPARE(listing.size(), length);

    // Every line but the last ends in CR LF, and no line break of another kind hides inside.
    const QStringList lines = listing.split(QStringLiteral("\r\n"));
    // One piece more than there are cells, for the sum. A CR LF after the sum would add an empty
    // piece and fail here. The check also keeps at() below within range, as QCOMPARE leaves the
    // function on failure.
    QCOMPARE(lines.size(), cells + 1);
    for (const QString &line : lines) {
        QVERIFY(!line.contains(u'\r'));
        QVERIFY(!line.contains(u'\n'));
    }

    // Cells count from 1 and list entries from 0, hence cell - 1.
    for (int cell = 1; cell <= cells; ++cell)
        QCOMPARE(lines.at(cell - 1), cellLine(cell));
    QCOMPARE(lines.last(), QStringLiteral("Сума в двоичен вид: ") + QString(cells, u'1'));
}

QTEST_GUILESS_MAIN(TestBinarySumListing)
#include "tst_binarysumlisting.moc"
