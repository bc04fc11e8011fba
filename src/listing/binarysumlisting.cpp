// SPDX-License-Identifier: MIT
#include "binarysumlisting.h"

#include "cellcount.h"

namespace listing {

namespace {

constexpr std::u16string_view kLineHead = u"позиция ";
constexpr std::u16string_view kLineOne = u" = 1";
constexpr std::u16string_view kLineEnd = u"\r\n";
constexpr std::u16string_view kSumHead = u"Сума в двоичен вид: ";

std::size_t decimalDigits(int value)
{
    std::size_t digits = 1;
    for (; value >= 10; value /= 10)
        ++digits;
    return digits;
}

void appendDecimal(std::u16string &text, int value)
{
    const std::size_t start = text.size();
    text.resize(start + decimalDigits(value));
    for (std::size_t at = text.size(); at-- > start; value /= 10)
        text[at] = static_cast<char16_t>(u'0' + value % 10);
}

std::size_t listingLength(int cells)
{
    std::size_t length = kSumHead.size() + static_cast<std::size_t>(cells);
    for (int cell = 1; cell <= cells; ++cell)
        length += kLineHead.size() + decimalDigits(cell) + kLineOne.size()
            + static_cast<std::size_t>(cell - 1) + kLineEnd.size();
    return length;
}

} // namespace

int cellsListed(double count)
{
    if (!(count >= 1)) // NaN too
        return 0;
    return count >= kMostCells ? kMostCells : static_cast<int>(count);
}

std::u16string binarySumListing(std::u16string_view countText)
{
    const int cells = cellsListed(readCellCount(countText.substr(0, kCountTextMaxLength)));
    if (cells == 0)
        return std::u16string(kCountPrompt);

    // One allocation and one write: the text is built whole, never re-read and re-written
    // piece by piece.
    std::u16string text;
    text.reserve(listingLength(cells));
    for (int cell = 1; cell <= cells; ++cell) {
        text += kLineHead;
        appendDecimal(text, cell);
        text += kLineOne;
        text.append(static_cast<std::size_t>(cell - 1), u'0');
        text += kLineEnd;
    }
    text += kSumHead;
    text.append(static_cast<std::size_t>(cells), u'1');
    return text;
}

std::u16string_view spokenLine(std::u16string_view listing)
{
    // Any line end the listing was handed back with, CR LF or the LF a text box turns it into.
    const std::size_t lastEnd = listing.rfind(u'\n');
    return lastEnd == std::u16string_view::npos ? listing : listing.substr(lastEnd + 1);
}

} // namespace listing
