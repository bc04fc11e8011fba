// SPDX-License-Identifier: MIT
#include "cellcount.h"
#include "u16printing.h"

#include <doctest.h>
#include <limits>
#include <string>
#include <string_view>

namespace {

struct Case
{
    const char *name;
    std::u16string text;
    double count;
};

void checkAll(std::initializer_list<Case> cases)
{
    for (const Case &c : cases) {
        CAPTURE(c.name);
        CHECK(listing::readCellCount(c.text) == c.count);
    }
}

} // namespace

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
    checkAll({
        {"too large", std::u16string(400, u'9'), infinity},
        {"too large, negative", u"-" + std::u16string(400, u'9'), -infinity},
        {"too small", u"0." + std::u16string(400, u'0') + u"1", 0.0},
        {"many leading zeros", std::u16string(400, u'0') + u"5", 5.0},
        {"many digits after the point", u"7." + std::u16string(2000, u'9'), 8.0},
    });
}
