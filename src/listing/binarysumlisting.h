// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace listing {

// The input box holds this many characters, which keeps the count at 99 or below.
inline constexpr std::size_t kCountTextMaxLength = 2;

// Shown instead of a listing when the count is below 1.
inline constexpr std::u16string_view kCountPrompt = u"До коя клетка!";

// The answer to the chessboard task for the count typed as countText: for every cell i from 1
// while i <= N the line "позиция i = 1" with i-1 zeros and CR LF, then "Сума в двоичен вид: "
// with N ones and no line end; or kCountPrompt when N < 1. The numerals are built as digit
// strings, so no integer type limits them.
// countText must not be longer than kCountTextMaxLength: the text grows with the square of N.
std::u16string binarySumListing(std::u16string_view countText);

// The part of a listing that a screen reader speaks once it is shown: its last line, the sum
// in binary, or the whole prompt. A view into listing.
std::u16string_view spokenLine(std::u16string_view listing);

} // namespace listing
