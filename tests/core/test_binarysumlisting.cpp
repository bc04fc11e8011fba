// SPDX-License-Identifier: MIT
#include "binarysumlisting.h"
#include "u16printing.h"

#include <cmath>
#include <doctest.h>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The whole answer expected for a count below one. It holds no line break, so spokenLine must hand
// it back unchanged.
constexpr std::u16string_view kPrompt = u"До коя клетка!";

// Shared by the rows that spell seven in different ways and by the spoken line test. CR LF stands
// between lines and not after the last. The sum is 1 + 2 + 4 + ... + 64 = 127, seven ones in
// binary.
constexpr std::u16string_view kSeven = u"позиция 1 = 1\r\n"
                                       u"позиция 2 = 10\r\n"
                                       u"позиция 3 = 100\r\n"
                                       u"позиция 4 = 1000\r\n"
                                       u"позиция 5 = 10000\r\n"
                                       u"позиция 6 = 100000\r\n"
                                       u"позиция 7 = 1000000\r\n"
                                       u"Сума в двоичен вид: 1111111";

// The rule the listing follows, stated independently of the code under test: cell i holds
// 2^(i-1) grains, a 1 and i-1 zeros in binary; N cells hold 2^N - 1, N ones.
std::u16string cellLine(int cell)
{
    std::u16string number;
    // Peels off the last decimal digit and puts it in front: 65 gives "5", then "65". A cell of 0
    // would leave the number empty.
    for (int rest = cell; rest > 0; rest /= 10)
        number.insert(number.begin(), static_cast<char16_t>(u'0' + rest % 10));
    // The cell must be at least 1, because cell - 1 becomes an unsigned length. Cell 4 gives a 1
    // and three zeros.
    return u"позиция " + number + u" = 1"
        + std::u16string(static_cast<std::size_t>(cell - 1), u'0');
}

// Returns one piece more than there are CR LF pairs, so a text ending in CR LF would yield an
// empty last piece and fail the line count below.
std::vector<std::u16string> splitAtCrLf(std::u16string_view text)
{
    std::vector<std::u16string> lines;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(u"\r\n", start);
        // On the last piece end is npos, and substr cuts the oversized length down to what is
        // left.
        lines.emplace_back(text.substr(start, end - start));
        if (end == std::u16string_view::npos)
            return lines;
        start = end + 2;
    }
}

} // namespace

// The expected texts are literals, so these rows do not depend on cellLine.
TEST_CASE("small counts, written out")
{
    struct Case
    {
        std::u16string_view text;
        std::u16string_view listing;
    };
    const Case cases[] = {
        {u"1", u"позиция 1 = 1\r\nСума в двоичен вид: 1"},
        {u"2", u"позиция 1 = 1\r\nпозиция 2 = 10\r\nСума в двоичен вид: 11"},
        {u"3", u"позиция 1 = 1\r\nпозиция 2 = 10\r\nпозиция 3 = 100\r\nСума в двоичен вид: 111"},
        {u"2.", u"позиция 1 = 1\r\nпозиция 2 = 10\r\nСума в двоичен вид: 11"},
        {u"07", kSeven},
        {u"+7", kSeven},
        {u"7.", kSeven},
        {u"7x", kSeven},
        {u" 7", kSeven},
        {u"7 ", kSeven},
    };
    for (const Case &c : cases) {
        CAPTURE(std::string(c.text.begin(), c.text.end()));
        CHECK(listing::binarySumListing(c.text) == c.listing);
    }
}

// The fractions matter here: rounding .9 up to 1 would produce a cell line in place of the prompt.
TEST_CASE("counts below one give the prompt")
{
    for (const std::u16string_view text :
        {u"", u"  ", u"0", u"-5", u"-1", u".5", u".9", u"x7", u"&7", u".", u"-."}) {
        CAPTURE(std::string(text.begin(), text.end()));
        CHECK(listing::binarySumListing(text) == kPrompt);
    }
}

TEST_CASE("large counts follow the rule to the last line")
{
    struct Case
    {
        std::u16string_view text;
        int cells;
        // In UTF-16 units, line ends included. Cell 65 adds a line of 80 units, and the sum grows
        // by a single 1.
        std::size_t length;
    };
    // 3,115 characters for a real board and 6,545 for the largest count the box can hold.
    const Case cases[] = {{u"64", 64, 3115}, {u"65", 65, 3115 + 80 + 1}, {u"99", 99, 6545}};
    for (const Case &c : cases) {
        CAPTURE(c.cells);
        const std::u16string text = listing::binarySumListing(c.text);
        CHECK(text.size() == c.length);

        // Every line but the last ends in CR LF, and no line break of another kind hides inside.
        const std::vector<std::u16string> lines = splitAtCrLf(text);
        // Stops the test here on a wrong count, since the loop below indexes lines by cell number.
        REQUIRE(lines.size() == static_cast<std::size_t>(c.cells) + 1);
        for (const std::u16string &line : lines)
            CHECK(line.find_first_of(u"\r\n") == std::u16string::npos);
        for (int cell = 1; cell <= c.cells; ++cell)
            CHECK(lines[static_cast<std::size_t>(cell - 1)] == cellLine(cell));
        // With 65 cells the sum is 2^65 - 1, which no longer fits in 64 bits.
        CHECK(lines.back()
            == u"Сума в двоичен вид: " + std::u16string(static_cast<std::size_t>(c.cells), u'1'));
    }
}

// The expected text is whatever follows the last line break, be it CR LF or a bare LF.
TEST_CASE("a screen reader is given the sum's line, or the prompt whole")
{
    struct Case
    {
        std::u16string_view shown;
        std::u16string_view spoken;
    };
    const Case cases[] = {
        {kSeven, u"Сума в двоичен вид: 1111111"},
        // As a text box hands the listing back, with its line ends turned into LF.
        {u"позиция 1 = 1\nпозиция 2 = 10\nСума в двоичен вид: 11", u"Сума в двоичен вид: 11"},
        {u"позиция 1 = 1\r\nСума в двоичен вид: 1", u"Сума в двоичен вид: 1"},
        {kPrompt, kPrompt},
    };
    for (const Case &c : cases)
        CHECK(listing::spokenLine(c.shown) == c.spoken);
}

// Text reaches the program by more routes than typing into a box that holds two characters:
// another program, a script or an accessibility client may set any text at all.
TEST_CASE("only the first two characters are read as a count, however long the text")
{
    // A megabyte of UTF-16 after each head; made one at a time, as WebAssembly's memory is small.
    const std::size_t megabyte = std::size_t {1} << 19;
    struct Case
    {
        const char *name;
        std::u16string_view head;
        std::u16string_view sameAs;
    };
    const Case cases[] = {
        {"digits", u"", u"99"},
        {"a leading zero", u"0", u"09"},
        {"a sign", u"-", u"-9"},
        {"a blank", u" 5", u" 5"},
        {"a point", u".", u".9"},
    };
    for (const Case &c : cases) {
        CAPTURE(c.name);
        std::u16string text(c.head);
        text.append(megabyte, u'9');
        CHECK(listing::binarySumListing(text) == listing::binarySumListing(c.sameAs));
    }
    CHECK(listing::binarySumListing(u"300") == listing::binarySumListing(u"30"));
    CHECK(listing::binarySumListing(u"9999999999") == listing::binarySumListing(u"99"));
    CHECK(splitAtCrLf(listing::binarySumListing(std::u16string(megabyte, u'9'))).size() == 100);
}

// Every count the reader can return, its extremes among them, gives a number of cells; none is
// undefined behaviour to convert.
TEST_CASE("cells listed for every count")
{
    constexpr double infinity = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char *name;
        double count;
        int cells;
    };
    const Case cases[] = {
        {"infinity", infinity, 99},
        {"minus infinity", -infinity, 0},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), 0},
        {"largest double", std::numeric_limits<double>::max(), 99},
        {"lowest double", std::numeric_limits<double>::lowest(), 0},
        {"beyond int", 0x1p31, 99},
        {"smallest subnormal", std::numeric_limits<double>::denorm_min(), 0},
        {"minus zero", -0.0, 0},
        {"just below one", std::nextafter(1.0, 0.0), 0},
        {"one", 1.0, 1},
        {"a fraction", 7.9, 7},
        {"just below the most", std::nextafter(99.0, 0.0), 98},
        {"the most", 99.0, 99},
        {"past the most", 99.5, 99},
        {"one hundred", 100.0, 99},
    };
    for (const Case &c : cases) {
        CAPTURE(c.name);
        CHECK(listing::cellsListed(c.count) == c.cells);
    }
}
