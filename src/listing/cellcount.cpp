// SPDX-License-Identifier: MIT
#include "cellcount.h"

#include <algorithm>
#include <fast_float/fast_float.h>
#include <limits>
#include <string>
#include <system_error>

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
    std::string number; // ASCII digits and at most one '.', the sign kept apart

    for (const char16_t c : text) {
        if (isSkipped(c))
            continue;
        if ((c == u'+' || c == u'-') && !seenSign && number.empty()) {
            seenSign = true;
            negative = c == u'-';
        } else if (isAsciiDigit(c)) {
            number += static_cast<char>(c);
        } else if (c == u'.' && !seenPoint) {
            seenPoint = true;
            number += '.';
        } else {
            break;
        }
    }

    // strtod would read the point of the user's locale, and not every standard library we
    // build with has from_chars for double; fast_float is the exact, locale-free conversion
    // behind libstdc++'s.
    double value = 0.0;
    const auto [end, error] = fast_float::from_chars(
        number.data(), number.data() + number.size(), value, fast_float::chars_format::fixed);
    if (error == std::errc::result_out_of_range) {
        // Versions differ here: fast_float 3.9 reports no error and gives infinity or 0, 8.0
        // reports this one. The digits themselves tell which end was passed: with no exponent,
        // only a whole part of 1 or more can overflow.
        const std::size_t wholeDigits = std::min(number.find('.'), number.size());
        const bool overflows = number.find_first_not_of('0') < wholeDigits;
        value = overflows ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (error != std::errc {}) {
        value = 0.0; // no digit at all ("", "."): not a number
    }
    return negative ? -value : value;
}

} // namespace listing
