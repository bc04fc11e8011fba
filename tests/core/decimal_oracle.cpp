// SPDX-License-Identifier: MIT
// The decimal conversion against the C++ library's own exact one, on this build's standard
// library only (not every library we build with has it for double): random digits at every
// magnitude, the shortest and the 17-digit forms of random doubles with their last digit moved,
// and the exact midpoints between neighbouring doubles, where rounding ties.
#include "decimalnumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <doctest.h>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// The library's reading of "digits e exponent", the reference.
double libraryReading(const std::string &digits, std::int64_t exponent)
{
    const std::string text = digits + "e" + std::to_string(exponent);
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    REQUIRE(end == text.data() + text.size());
    if (error == std::errc::result_out_of_range) {
        // Out of range means past the largest double, or so small that it rounds to zero.
        const auto significant
            = static_cast<std::int64_t>(digits.size() - digits.find_first_not_of('0'));
        return significant + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return value;
}

// "1.2345e-7" as the digits "12345" and the exponent -11.
std::pair<std::string, std::int64_t> splitScientific(const char *text)
{
    std::string digits;
    const char *at = text;
    for (; *at != 'e'; ++at) {
        if (*at >= '0' && *at <= '9')
            digits += *at;
    }
    const std::int64_t exponent = std::strtoll(at + 1, nullptr, 10);
    return {digits, exponent - static_cast<std::int64_t>(digits.size() - 1)};
}

void checkAgainstLibrary(const std::string &digits, std::int64_t exponent)
{
    const double expected = libraryReading(digits, exponent);
    const double actual = listing::nearestDouble(digits, exponent);
    if (actual != expected) {
        CAPTURE(digits);
        CAPTURE(exponent);
        CHECK(actual == expected);
    }
}

} // namespace

TEST_CASE("random digits at every magnitude")
{
    std::mt19937_64 random(20261213);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> length(1, 40);
    std::uniform_int_distribution<std::int64_t> exponent(-380, 330);
    for (int run = 0; run < 50'000; ++run) {
        std::string digits(static_cast<std::size_t>(length(random)), '0');
        std::generate(
            digits.begin(), digits.end(), [&] { return static_cast<char>('0' + digit(random)); });
        checkAgainstLibrary(digits, exponent(random));
    }
}

TEST_CASE("random doubles written out, and their last digit moved")
{
    std::mt19937_64 random(1213);
    for (int run = 0; run < 20'000; ++run) {
        double value = 0.0;
        const std::uint64_t bits = random() & 0x7FEF'FFFF'FFFF'FFFFULL;
        std::memcpy(&value, &bits, sizeof value);
        for (const int precision : {-1, 16}) {
            char text[64] {};
            const auto written = precision < 0
                ? std::to_chars(text, text + sizeof text - 1, value, std::chars_format::scientific)
                : std::to_chars(
                    text, text + sizeof text - 1, value, std::chars_format::scientific, precision);
            *written.ptr = '\0';
            auto [digits, exponent] = splitScientific(text);
            checkAgainstLibrary(digits, exponent);
            char &last = digits.back();
            last = last == '9' ? '8' : static_cast<char>(last + 1);
            checkAgainstLibrary(digits, exponent);
        }
    }
}

TEST_CASE("exact midpoints between neighbouring doubles tie to the even one")
{
    static_assert(std::numeric_limits<long double>::digits >= 64,
        "the midpoints are exact in an x87 long double");
    std::mt19937_64 random(64);
    for (int run = 0; run < 1'000; ++run) {
        double value = 0.0;
        const std::uint64_t bits = random() & 0x7FEF'FFFF'FFFF'FFFFULL;
        std::memcpy(&value, &bits, sizeof value);
        const long double midpoint = (static_cast<long double>(value)
                                         + static_cast<long double>(std::nextafter(
                                             value, std::numeric_limits<double>::infinity())))
            / 2;
        // Every binary fraction has a finite decimal expansion; 1100 digits hold any of these.
        std::vector<char> text(1200);
        std::snprintf(text.data(), text.size(), "%.1100Le", midpoint);
        const auto [digits, exponent] = splitScientific(text.data());
        checkAgainstLibrary(digits, exponent);
        checkAgainstLibrary(digits + "1", exponent - 1);
    }
}
