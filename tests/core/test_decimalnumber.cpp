// SPDX-License-Identifier: MIT
// The conversion from decimal digits to the nearest double, on the cases where a conversion
// that is merely close goes wrong: ties, the last bit, the ends of the range.
#include "decimalnumber.h"

#include <cstdint>
#include <doctest.h>
#include <limits>
#include <string>
#include <string_view>

namespace {

// 2^-1075: exactly halfway between 0 and the smallest subnormal double, 752 digits from 10^-324.
constexpr std::string_view kHalfOfSmallestSubnormal
    = "24703282292062327208828439643411068618252990130716238221279284125033775363510437"
      "59326499181808179961898982823477228588654633283551779698981993873980053909390631"
      "50356595155702263922908583924491051844359318028499365361525003193704576782492193"
      "65623669863658480757001585769269903706311928279558551332927834338409351978015531"
      "24659726357957462276646527282722005637400648549997709659947045402082816622623785"
      "73934507363390079677619305775067401763246736009689513405355374585166611342237666"
      "78604162159680461914467291840300530057530849048765391711386591646239524912623653"
      "88187963623937328042389101867234849766823508986338858792562830275599565752445550"
      "72551893136908362547791869486679949683240497058210285131854513962138377228261454"
      "37693412532098591327667236328125";

// 2^1024 - 2^970: exactly halfway between the largest double and 2^1024.
constexpr std::string_view kHalfwayPastLargest
    = "17976931348623158079372897140530341507993413271003782693617377898044496829276475"
      "09466490179775872070963302864166928879109465555478519404026306574886715058206819"
      "08902000708383676273854845817711531764475730270069855571366959622842914819860834"
      "936475292719074168444365510704342711559699508093042880177904174497792";

// Turns the power of ten of the first digit into that of the last, which is what nearestDouble
// takes. For the 752 digits of 2^-1075, -324 becomes -324 - 751 = -1075. There must be at least
// one digit.
std::int64_t exponentAfterFirstDigit(std::string_view digits, std::int64_t decimalExponent)
{
    return decimalExponent - static_cast<std::int64_t>(digits.size() - 1);
}

// The digits, read as a whole number, times ten to the exponent must convert to the expected
// double. "00700" with -2 is 700 / 100 = 7.
struct Case
{
    const char *name;
    // Digits only, with no sign or point; the exponent alone places the point. Leading zeros are
    // allowed.
    std::string digits;
    std::int64_t exponent;
    // Hexadecimal literals in the table state the bits exactly, so the expected value does not
    // itself rest on a decimal conversion.
    double expected;
};

} // namespace

TEST_CASE("decimal digits give the nearest double")
{
    const double infinity = std::numeric_limits<double>::infinity();
    // Copied into a std::string so that the rows can append to it with +.
    const std::string half(kHalfOfSmallestSubnormal);
    const std::string pastLargest(kHalfwayPastLargest);
    // Replaces the final 2 with 1, giving the integer just below the tie.
    const std::string oneDigitLess = pastLargest.substr(0, pastLargest.size() - 1) + "1";

    // Adding a digit at the end lowers the exponent by one: half + "1" uses -1076 where half uses
    // -1075, so the value grows only by 10^-1076. In the same way, 900 zeros and a 1 after
    // 9007199254740993 need -901. The tie past the largest double goes to infinity because the
    // largest double has an odd significand.
    const Case cases[] = {
        {"nothing", "", 0, 0.0},
        {"zeros only", "000", 5, 0.0},
        {"whole number", "7", 0, 7.0},
        {"leading and trailing zeros", "00700", -2, 7.0},
        {"one half", "5", -1, 0.5},
        {"one tenth, rounded", "1", -1, 0x1.999999999999ap-4},
        {"2^53 + 1 ties to even, down", "9007199254740993", 0, 0x1p53},
        {"2^53 + 3 ties to even, up", "9007199254740995", 0, 0x1.0000000000002p53},
        {"just above a tie rounds up", "90071992547409930000000000000000000001", -22,
            0x1.0000000000001p53},
        {"just above a tie, 900 digits on", "9007199254740993" + std::string(900, '0') + "1", -901,
            0x1.0000000000001p53},
        {"largest normal below 2^-1022", "22250738585072011", -324, 0x0.fffffffffffffp-1022},
        {"smallest normal", "22250738585072014", -324, 0x1p-1022},
        {"smallest subnormal", "49406564584124654", -340, 0x1p-1074},
        {"half the smallest subnormal ties to zero", half, exponentAfterFirstDigit(half, -324),
            0.0},
        {"just above half the smallest subnormal", half + "1",
            exponentAfterFirstDigit(half, -324) - 1, 0x1p-1074},
        {"far below the smallest", "1", -400, 0.0},
        {"largest double", "17976931348623157", 292, 0x1.fffffffffffffp1023},
        {"just below halfway past the largest", oneDigitLess, 0, 0x1.fffffffffffffp1023},
        {"halfway past the largest ties to infinity", pastLargest, 0, infinity},
        {"far above the largest", "1", 400, infinity},
        {"many digits, huge", std::string(400, '9'), 0, infinity},
        {"many leading zeros", std::string(5000, '0') + "5", 0, 5.0},
    };

    for (const Case &c : cases) {
        CAPTURE(c.name);
        // Exact comparison is intended, as neighbouring doubles may differ only in the last bit.
        // The name captured above tells which row failed, and the remaining rows still run.
        CHECK(listing::nearestDouble(c.digits, c.exponent) == c.expected);
    }
}
