// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string_view>

namespace listing {

// The double nearest to digits × 10^exponent, halfway cases to the even one; +infinity above
// the largest double and 0 below the smallest. digits holds ASCII '0' to '9' only, any number
// of them, leading zeros allowed.
//
// Exact whatever the platform's library and locale: the conversion is done in integers.
double nearestDouble(std::string_view digits, std::int64_t exponent);

} // namespace listing
