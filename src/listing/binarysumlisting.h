// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace listing {

// A count is read from this many characters at most, which keeps it at 99 or below; the input
// box holds no more.
inline constexpr std::size_t kCountTextMaxLength = 2;

// The largest count that many characters write: all nines.
inline constexpr int kMostCells = [] {
    int most = 0;
    for (std::size_t digit = 0; digit < kCountTextMaxLength; ++digit)
        most = most * 10 + 9;
    return most;
}();

// Shown instead of a listing when the count is below 1.
inline constexpr std::u16string_view kCountPrompt = u"До коя клетка!";

// The answer to the chessboard task for the count typed as countText: for every cell i from 1
// while i <= N the line "позиция i = 1" with i-1 zeros and CR LF, then "Сума в двоичен вид: "
// with N ones and no line end; or kCountPrompt when N < 1. The numerals are built as digit
// strings, so no integer type limits them. Only the first kCountTextMaxLength UTF-16 units of
// countText are read, whatever its length and however it reached the program: the listing grows
// with the square of N.
std::u16string binarySumListing(std::u16string_view countText);

// How many cells a count lists: cells run while cell <= count, so a fractional count lists its
// whole part, and one below 1 none. Defined for every double, the infinities and NaN included,
// whatever text it was read from: a count beyond kMostCells lists kMostCells.
int cellsListed(double count);

// The part of a listing that a screen reader speaks once it is shown: its last line, the sum
// in binary, or the whole prompt. A view into listing.
std::u16string_view spokenLine(std::u16string_view listing);

} // namespace listing
