// SPDX-License-Identifier: MIT
#include "binarysumlisting.h"

#include "cellcount.h"

namespace listing {

namespace {

constexpr QStringView kLineHead = u"позиция ";
constexpr QStringView kLineOne = u" = 1";
constexpr QStringView kLineEnd = u"\r\n";
constexpr QStringView kSumHead = u"Сума в двоичен вид: ";

qsizetype decimalDigits(int value)
{
    qsizetype digits = 1;
    for (; value >= 10; value /= 10)
        ++digits;
    return digits;
}

qsizetype listingLength(int cells)
{
    qsizetype length = kSumHead.size() + cells;
    for (int cell = 1; cell <= cells; ++cell)
        length += kLineHead.size() + decimalDigits(cell) + kLineOne.size() + (cell - 1)
            + kLineEnd.size();
    return length;
}

} // namespace

QString binarySumListing(QStringView countText)
{
    Q_ASSERT(countText.size() <= kCountTextMaxLength);

    const double count = readCellCount(countText);
    if (count < 1)
        return kCountPrompt.toString();

    // Cells run while cell <= count, so a fractional count lists its whole part.
    const int cells = static_cast<int>(count);

    // One allocation and one write: the text is built whole, never re-read and re-written
    // piece by piece.
    QString text;
    text.reserve(listingLength(cells));
    for (int cell = 1; cell <= cells; ++cell) {
        text += kLineHead;
        text += QString::number(cell);
        text += kLineOne;
        text.resize(text.size() + (cell - 1), u'0');
        text += kLineEnd;
    }
    text += kSumHead;
    text.resize(text.size() + cells, u'1');
    return text;
}

} // namespace listing
