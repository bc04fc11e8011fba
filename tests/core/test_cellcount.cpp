// SPDX-License-Identifier: MIT
#include "cellcount.h"
#include "u16printing.h"

#include <doctest.h>
#include <limits>
#include <string>
#include <string_view>

namespace {

// One row of a test table: a text as typed and the exact number it must read as. The rows go to
// checkAll as a braced list.
struct Case
{
    const char *name;
    // Owns its characters, because many rows build their text by joining pieces, such as 400
    // nines.
    std::u16string text;
    // Compared with ==, so a result one bit off fails. Infinities equal themselves, while 0.0 and
    // -0.0 count as equal, so the sign of a zero is not tested.
    double count;
};

// Uses CHECK and not REQUIRE, so a failing row does not keep later rows from running.
void checkAll(std::initializer_list<Case> cases)
{
    for (const Case &c : cases) {
        INFO(std::string(c.name)); // a bare const char * would be shown as a pointer
        CHECK(listing::readCellCount(c.text) == c.count);
    }
}

// 2^-1075: exactly halfway between 0 and the smallest subnormal double; its 752 digits start at
// the 324th place after the point.
constexpr std::string_view kHalfOfSmallestSubnormal
    = "24703282292062327208828439643411068618252990130716238221279284125033775363510437"
      "59326499181808179961898982823477228588654633283551779698981993873980053909390631"
      "50356595155702263922908583924491051844359318028499365361525003193704576782492193"
      "65623669863658480757001585769269903706311928279558551332927834338409351978015531"
      "24659726357957462276646527282722005637400648549997709659947045402082816622623785"
      "73934507363390079677619305775067401763246736009689513405355374585166611342237666"
      "78604162159680461914467291840300530057530849048765391711386591646239524912623653"
      "88187963623937328042389101867234849766823508986338858792562830275599565752445550"
      "72551893136908362547791869486679949683240497058210285131854513962138377228261454"
      "37693412532098591327667236328125";

// 2^1024 - 2^970: exactly halfway between the largest double and 2^1024.
constexpr std::string_view kHalfwayPastLargest
    = "17976931348623158079372897140530341507993413271003782693617377898044496829276475"
      "09466490179775872070963302864166928879109465555478519404026306574886715058206819"
      "08902000708383676273854845817711531764475730270069855571366959622842914819860834"
      "936475292719074168444365510704342711559699508093042880177904174497792";

// Widens each char to one UTF-16 unit, which is right only for ASCII, as the digit constants above
// are.
std::u16string ascii(std::string_view text)
{
    return {text.begin(), text.end()};
}

// "0.", then zeros zeros, then digits.
std::u16string belowPoint(std::size_t zeros, std::u16string_view digits)
{
    // Two zeros and "5" give 0.005, so the first digit stands at place zeros + 1 after the point.
    return u"0." + std::u16string(zeros, u'0') + std::u16string(digits);
}

} // namespace

// Reading ends at the first character that cannot continue the number: "7x" is 7, but "x7" is 0
// because nothing was read before the x. Fractions and negative numbers come back as they are,
// neither rounded nor raised to zero.
TEST_CASE("the cases a user meets in a two-character box")
{
    checkAll({
        {"empty", u"", 0.0},
        {"digit", u"7", 7.0},
        {"leading zero", u"07", 7.0},
        {"blank before", u" 7", 7.0},
        {"blank after", u"7 ", 7.0},
        {"plus sign", u"+7", 7.0},
        {"trailing point", u"7.", 7.0},
        {"letter after", u"7x", 7.0},
        {"letter before", u"x7", 0.0},
        {"minus one", u"-1", -1.0},
        {"leading point", u".5", 0.5},
        {"largest", u"99", 99.0},
        {"zero", u"0", 0.0},
        {"double zero", u"00", 0.0},
    });
}

// Skipped characters join the digits around them, so "1 2" is 12. A carriage return or no-break
// space ends the reading instead, and before the first digit that leaves 0.
TEST_CASE("blanks, tabs and line feeds vanish wherever they stand; other white space does not")
{
    checkAll({
        {"blank between digits", u"1 2", 12.0},
        {"blank after sign", u"- 3", -3.0},
        {"tab before", u"\t7", 7.0},
        {"line feed before", u"\n7", 7.0},
        {"only blanks", u"  ", 0.0},
        {"carriage return before", u"\r7", 0.0},
        {"no-break space before", u"\u00A07", 0.0},
    });
}

// A sign or point with no digit to follow gives 0. Once digits have been read, a character that
// does not fit ends the number and keeps what came before: "1.2.3" is 1.2 and "1e5" is 1.
TEST_CASE("signs and points that start no number")
{
    checkAll({
        {"lone plus", u"+", 0.0},
        {"lone minus", u"-", 0.0},
        {"lone point", u".", 0.0},
        {"two points", u"..", 0.0},
        {"sign then point", u"-.", 0.0},
        {"point then sign", u".-5", 0.0},
        {"two signs", u"+-", 0.0},
        {"sign after digit", u"5-", 5.0},
        {"second point ends the number", u"1.2.3", 1.2},
        {"comma is no decimal point", u"7,5", 7.0},
        {"no exponent", u"1e5", 1.0},
        {"negative fraction", u"-.5", -0.5},
    });
}

TEST_CASE("an ampersand would start a radix prefix; a count is decimal, so it starts nothing")
{
    checkAll({
        {"ampersand digit", u"&7", 0.0},
        {"ampersand hex prefix", u"&H", 0.0},
        {"ampersand octal prefix", u"&O", 0.0},
        {"digit ampersand", u"7&", 7.0},
    });
}

TEST_CASE("only ASCII digits are digits")
{
    checkAll({
        {"arabic-indic seven", u"\u0667", 0.0},
        {"full-width seven", u"\uFF17", 0.0},
        {"digit then full-width digit", u"1\uFF17", 1.0},
        {"cyrillic letter", u"\u04317", 0.0},
        {"lone surrogate", std::u16string(1, char16_t {0xD800}) + u"7", 0.0},
        {"nul ends the number",
            std::u16string(u"4\0"
                           u"2",
                3),
            4.0},
    });
}

TEST_CASE("digits beyond the range of a double")
{
    const double infinity = std::numeric_limits<double>::infinity();
    // 400 nines are close to 10^400, far past the largest double at about 1.8 x 10^308, and
    // 10^-401 is far below half the smallest subnormal. Length alone decides nothing: 5000 leading
    // zeros leave 5 as it is, and 7 followed by 2000 nines is nearer to 8 than to any other
    // double.
    checkAll({
        {"too large", std::u16string(400, u'9'), infinity},
        {"too large, negative", u"-" + std::u16string(400, u'9'), -infinity},
        {"too small", u"0." + std::u16string(400, u'0') + u"1", 0.0},
        {"many leading zeros", std::u16string(5000, u'0') + u"5", 5.0},
        {"many digits after the point", u"7." + std::u16string(2000, u'9'), 8.0},
    });
}

// Where a conversion that is merely close goes wrong: ties, the last bit, the ends of the range.
TEST_CASE("the count is the double nearest to the number written, ties to even")
{
    const std::u16string half = ascii(kHalfOfSmallestSubnormal);
    const std::u16string pastLargest = ascii(kHalfwayPastLargest);
    // The last digit is a 2, so putting 1 there makes the integer exactly one smaller. That is
    // enough to leave the tie and round down to the largest double.
    const std::u16string oneLessThanPastLargest
        = pastLargest.substr(0, pastLargest.size() - 1) + u"1";
    const double infinity = std::numeric_limits<double>::infinity();

    // From 2^53 on, doubles are 2 apart, so 9007199254740993 lies midway between ...992 and ...994
    // and goes to ...992, whose significand is even. The next tie, ...995, goes up to ...996 for
    // the same reason. A single nonzero digit 900 places after the point must still break the tie,
    // so digits cannot be dropped unseen. At the bottom, half the smallest subnormal ties between
    // 0 and 2^-1074, and 0 is the even one.
    checkAll({
        {"one tenth", u".1", 0x1.999999999999ap-4},
        {"2^53 + 1 ties to even, down", u"9007199254740993", 0x1p53},
        {"2^53 + 3 ties to even, up", u"9007199254740995", 0x1.0000000000002p53},
        {"just above a tie rounds up", u"9007199254740993.0000000000000000000001",
            0x1.0000000000001p53},
        {"just above a tie, 900 digits on", u"9007199254740993." + std::u16string(900, u'0') + u"1",
            0x1.0000000000001p53},
        {"largest below the normal range", belowPoint(307, u"22250738585072011"),
            0x0.fffffffffffffp-1022},
        {"smallest normal", belowPoint(307, u"22250738585072014"), 0x1p-1022},
        {"smallest subnormal", belowPoint(323, u"49406564584124654"), 0x1p-1074},
        {"half the smallest subnormal ties to zero", belowPoint(323, half), 0.0},
        {"just above half the smallest subnormal", belowPoint(323, half + u"1"), 0x1p-1074},
        {"largest double", u"17976931348623157" + std::u16string(292, u'0'),
            0x1.fffffffffffffp1023},
        {"just below halfway past the largest", oneLessThanPastLargest, 0x1.fffffffffffffp1023},
        {"halfway past the largest ties to infinity", pastLargest, infinity},
        {"halfway past the largest, negative", u"-" + pastLargest, -infinity},
        {"blanks inside a tie", u" 90071992547 40993", 0x1p53},
    });
}
