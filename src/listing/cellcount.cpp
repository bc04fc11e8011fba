// SPDX-License-Identifier: MIT
#include "cellcount.h"

#include <charconv>
#include <limits>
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

double readCellCount(QStringView text)
{
    // "&" starts a radix prefix ("&H1F", "&O17") in the notation this reader comes from. Two
    // characters can never hold a prefix and a digit, and a count is always decimal, so "&" is
    // simply not the start of a number here: such texts read as 0, like any other non-number.
    bool negative = false;
    bool seenSign = false;
    bool seenPoint = false;
    bool seenDigit = false;
    bool significantIntegerDigit = false;
    std::string digits; // ASCII only, so that std::from_chars can take it.

    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (isSkipped(c))
            continue;
        if ((c == u'+' || c == u'-') && !seenSign && digits.empty()) {
            seenSign = true;
            negative = c == u'-';
        } else if (isAsciiDigit(c)) {
            seenDigit = true;
            if (!seenPoint && c != u'0')
                significantIntegerDigit = true;
            digits += static_cast<char>(c);
        } else if (c == u'.' && !seenPoint) {
            seenPoint = true;
            digits += '.';
        } else {
            break;
        }
    }

    if (!seenDigit)
        return 0.0;

    double value = 0.0;
    const auto [end, error] = std::from_chars(
        digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed);
    if (error == std::errc::result_out_of_range)
        value = significantIntegerDigit ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -value : value;
}

} // namespace listing
