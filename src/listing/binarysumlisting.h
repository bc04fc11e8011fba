// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringView>

namespace listing {

// The input box holds this many characters, which keeps the count at 99 or below.
inline constexpr qsizetype kCountTextMaxLength = 2;

// Shown instead of a listing when the count is below 1.
inline constexpr QStringView kCountPrompt = u"До коя клетка!";

// The answer to the chessboard task for the count typed as countText: for every cell i from 1
// while i <= N the line "позиция i = 1" with i-1 zeros and CR LF, then "Сума в двоичен вид: "
// with N ones and no line end; or kCountPrompt when N < 1. The numerals are built as digit
// strings, so no integer type limits them.
// countText must not be longer than kCountTextMaxLength: the text grows with the square of N.
QString binarySumListing(QStringView countText);

} // namespace listing
