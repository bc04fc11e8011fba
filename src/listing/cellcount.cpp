// SPDX-License-Identifier: MIT
#include "cellcount.h"

#include "decimalnumber.h"

#include <cstdint>
#include <string>

namespace listing {

namespace {

bool isSkipped(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n';
}

bool isAsciiDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

double readCellCount(std::u16string_view text)
{
    // "&" starts a radix prefix ("&H1F", "&O17") in the notation this reader comes from. Two
    // characters can never hold a prefix and a digit, and a count is always decimal, so "&" is
    // simply not the start of a number here: such texts read as 0, like any other non-number.
    bool negative = false;
    bool seenSign = false;
    bool seenPoint = false;
    std::string digits;
    std::int64_t fractionDigits = 0;

    for (const char16_t c : text) {
        if (isSkipped(c))
            continue;
        if ((c == u'+' || c == u'-') && !seenSign && !seenPoint && digits.empty()) {
            seenSign = true;
            negative = c == u'-';
        } else if (isAsciiDigit(c)) {
            digits += static_cast<char>(c);
            if (seenPoint)
                ++fractionDigits;
        } else if (c == u'.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }

    // The library's own conversions either depend on the locale (strtod) or are missing from
    // some of the standard libraries we build with (from_chars for double): convert ourselves.
    const double value = nearestDouble(digits, -fractionDigits);
    return negative ? -value : value;
}

} // namespace listing
