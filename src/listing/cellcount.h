// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace listing {

// Reads a number the way a user who types a count expects: blanks, tabs and line feeds are
// ignored wherever they stand, then the longest leading run of an optional sign, ASCII digits and
// one decimal point is taken, whatever the locale. A text that does not begin with a number,
// the empty one included, reads as 0. The value is the double nearest to the decimal number
// written; digits too many for a double read as +/-infinity (or 0 for a fraction too small to
// represent).
double readCellCount(std::u16string_view text);

} // namespace listing
