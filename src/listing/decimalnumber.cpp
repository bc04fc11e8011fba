// SPDX-License-Identifier: MIT
#include "decimalnumber.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace listing {

namespace {

// No double lies within 10^-324 of zero after rounding, and none reaches 10^309.
constexpr std::int64_t kSmallestDecimalExponent = -324;
constexpr std::int64_t kLargestDecimalExponent = 308;

// The exact decimal expansion of a point halfway between two doubles has at most 767
// significant digits. Digits after the 800th can therefore only tell whether the number lies
// above such a point, never on it, and one sticky flag keeps that.
constexpr std::size_t kSignificantDigits = 800;

// The quotient's bits: 53 of a double's significand and one to round with.
constexpr int kQuotientBits = 54;

// Smallest subnormal double: 2^-1074.
constexpr int kSubnormalExponent
    = std::numeric_limits<double>::min_exponent - std::numeric_limits<double>::digits;

// An unsigned integer of any size, least significant 32 bits first; just what dividing one
// decimal number by a power of ten needs.
class BigUnsigned
{
public:
    explicit BigUnsigned(std::uint32_t value)
        : limbs {value}
    { }

    void multiplyAdd(std::uint32_t factor, std::uint32_t addend)
    {
        std::uint64_t carry = addend;
        for (auto &limb : limbs) {
            const std::uint64_t product = std::uint64_t {limb} * factor + carry;
            limb = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0)
            limbs.push_back(static_cast<std::uint32_t>(carry));
    }

    void multiplyByPowerOfTen(std::int64_t exponent)
    {
        constexpr std::uint32_t kTenToNine = 1'000'000'000;
        for (; exponent >= 9; exponent -= 9)
            multiplyAdd(kTenToNine, 0);
        for (; exponent > 0; --exponent)
            multiplyAdd(10, 0);
    }

    void shiftLeft(std::int64_t bits)
    {
        const auto whole = static_cast<std::size_t>(bits / 32);
        const auto part = static_cast<unsigned>(bits % 32);
        if (part != 0) {
            std::uint32_t carry = 0;
            for (auto &limb : limbs) {
                const std::uint32_t next = limb >> (32 - part);
                limb = (limb << part) | carry;
                carry = next;
            }
            if (carry != 0)
                limbs.push_back(carry);
        }
        limbs.insert(limbs.begin(), whole, 0);
    }

    // Requires *this >= other.
    void subtract(const BigUnsigned &other)
    {
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < limbs.size(); ++i) {
            std::int64_t difference = std::int64_t {limbs[i]} - borrow;
            if (i < other.limbs.size())
                difference -= other.limbs[i];
            borrow = difference < 0 ? 1 : 0;
            limbs[i] = static_cast<std::uint32_t>(difference + (borrow << 32));
        }
        assert(borrow == 0);
        trim();
    }

    [[nodiscard]] std::int64_t bitLength() const
    {
        const auto top = limbs.back();
        const auto topBits = top == 0 ? 0 : 32 - std::countl_zero(top);
        return static_cast<std::int64_t>(limbs.size() - 1) * 32 + topBits;
    }

    [[nodiscard]] bool isZero() const { return limbs.size() == 1 && limbs.front() == 0; }

    friend bool operator>=(const BigUnsigned &left, const BigUnsigned &right)
    {
        if (left.limbs.size() != right.limbs.size())
            return left.limbs.size() > right.limbs.size();
        return !std::lexicographical_compare(
            left.limbs.rbegin(), left.limbs.rend(), right.limbs.rbegin(), right.limbs.rend());
    }

private:
    void trim()
    {
        while (limbs.size() > 1 && limbs.back() == 0)
            limbs.pop_back();
    }

    std::vector<std::uint32_t> limbs;
};

BigUnsigned fromDigits(std::string_view digits)
{
    BigUnsigned value(0);
    for (const char digit : digits)
        value.multiplyAdd(10, static_cast<std::uint32_t>(digit - '0'));
    return value;
}

} // namespace

double nearestDouble(std::string_view digits, std::int64_t exponent)
{
    // Only the significant digits count: strip the zeros at both ends.
    const auto first = digits.find_first_not_of('0');
    if (first == std::string_view::npos)
        return 0.0;
    const auto last = digits.find_last_not_of('0');
    exponent += static_cast<std::int64_t>(digits.size() - 1 - last);
    digits = digits.substr(first, last + 1 - first);

    // The number lies in [10^magnitude, 10^(magnitude + 1)).
    const auto magnitude = static_cast<std::int64_t>(digits.size()) - 1 + exponent;
    if (magnitude > kLargestDecimalExponent)
        return std::numeric_limits<double>::infinity();
    if (magnitude < kSmallestDecimalExponent - 1)
        return 0.0;

    // After the zeros were stripped, any digit cut here is non-zero: the number lies above
    // what is kept.
    bool sticky = false;
    if (digits.size() > kSignificantDigits) {
        exponent += static_cast<std::int64_t>(digits.size() - kSignificantDigits);
        digits = digits.substr(0, kSignificantDigits);
        sticky = true;
    }

    // The number is numerator / denominator, both whole.
    BigUnsigned numerator = fromDigits(digits);
    BigUnsigned denominator(1);
    if (exponent >= 0)
        numerator.multiplyByPowerOfTen(exponent);
    else
        denominator.multiplyByPowerOfTen(-exponent);

    // Scale one of them by a power of two so that 1 <= numerator / denominator < 2; the number
    // then lies in [2^binaryExponent, 2^(binaryExponent + 1)).
    std::int64_t binaryExponent = numerator.bitLength() - denominator.bitLength();
    if (binaryExponent >= 0)
        denominator.shiftLeft(binaryExponent);
    else
        numerator.shiftLeft(-binaryExponent);
    if (!(numerator >= denominator)) {
        numerator.shiftLeft(1);
        --binaryExponent;
    }

    // Long division, one bit of the quotient at a time; the first bit is always 1.
    std::uint64_t quotient = 0;
    for (int bit = 0; bit < kQuotientBits; ++bit) {
        quotient <<= 1;
        if (numerator >= denominator) {
            numerator.subtract(denominator);
            quotient |= 1;
        }
        numerator.shiftLeft(1);
    }
    sticky = sticky || !numerator.isZero();

    // A normal double keeps 53 bits; a subnormal one only those down to 2^-1074.
    const std::int64_t kept = std::min<std::int64_t>(
        std::numeric_limits<double>::digits, binaryExponent - kSubnormalExponent + 1);
    const std::int64_t dropped = kQuotientBits - kept;
    if (dropped > kQuotientBits)
        return 0.0;
    std::uint64_t significand = dropped == kQuotientBits ? 0 : quotient >> dropped;
    const bool roundBit = ((quotient >> (dropped - 1)) & 1U) != 0;
    sticky = sticky || (quotient & ((std::uint64_t {1} << (dropped - 1)) - 1)) != 0;
    if (roundBit && (sticky || (significand & 1U) != 0))
        ++significand;

    // Exact: a whole number of at most 54 bits times a power of two; beyond the largest
    // double ldexp gives infinity.
    return std::ldexp(
        static_cast<double>(significand), static_cast<int>(binaryExponent - kept + 1));
}

} // namespace listing
