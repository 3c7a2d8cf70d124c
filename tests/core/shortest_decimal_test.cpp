/*
 * Checks the decimal text and the digits that the writer gives for a double against fixed expected
 * values and against the standard library. The table and the digit test compare with literals. The
 * sweeps build doubles from bit patterns, random numbers and neighbours, and pass each nonzero
 * finite one to a shared helper, which requires the text of std::to_chars and an exact read-back
 * by strtod.
 */
#include "core/shortest_decimal.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

namespace {

using kalvorin::core::ShortDecimal;
using kalvorin::core::ShortestDecimalOf;
using kalvorin::core::WriteShortest;

// 32 characters are enough: the longest shortest form has 24, as in -2.2250738585072014e-308, and
// the fixed form is used only when it is no longer than the scientific one.
std::string Written(double v) {
  char buffer[32];
  return std::string(buffer, WriteShortest(v, buffer));
}

std::string LibraryText(double v) {
  char buffer[32];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
}

// The name becomes the end of the test's name, so it must be unique in the table and hold only
// letters and digits.
struct TextCase {
  const char* name;
  double v;
  const char* text;
};

// Reference: the shortest decimal that reads back as v (IEEE 754 binary64 neighbours), in
// the fixed or scientific form of std::to_chars, whichever is shorter, fixed on a tie.
constexpr TextCase kCases[] = {
    {"zero",                 0.0,                      "0"},
    {"negativeZero",         -0.0,                     "-0"},
    {"one",                  1.0,                      "1"},
    {"tenth",                0.1,                      "0.1"},
    {"third",                1.0 / 3.0,                "0.3333333333333333"},
    {"sumOfTenths",          0.1 + 0.2,                "0.30000000000000004"},
    {"negative",             -2.5,                     "-2.5"},
    {"thousandthFixed",      0.001,                    "0.001"},
    {"tenThousandthShorter", 0.0001,                   "1e-04"},
    {"hundredThousandSci",   1e5,                      "1e+05"},
    {"wholeFixed",           123456.0,                 "123456"},
    {"twoTo53",              0x1p53,                   "9007199254740992"},
    {"wholeBeyond2To53",     0x1.0000000000002p54,     "18014398509481992"},
    {"twoTo56Exact",         0x1p56,                   "72057594037927936"},
    {"wholeFixedOverSci",    1.2345678901234568e20,    "123456789012345683968"},
    {"tenTo21",              1e21,                     "1e+21"},
    {"tenTo23Rounded",       1e23,                     "1e+23"},
    {"threeDigitExponent",   1.5e300,                  "1.5e+300"},
    {"largest",              1.7976931348623157e308,   "1.7976931348623157e+308"},
    {"smallestNormal",       0x1p-1022,                "2.2250738585072014e-308"},
    {"largestSubnormal",     0x0.fffffffffffffp-1022,  "2.225073858507201e-308"},
    {"smallestSubnormal",    0x0.0000000000001p-1022,  "5e-324"},
    {"lowerNeighbourCloser", 0x1p-1021,                "4.450147717014403e-308"},
    {"fourPointThreeFive",   4.35,                     "4.35"},
};

class ShortestTextTest : public ::testing::TestWithParam<TextCase> {};

// 0.001 takes five characters either way (0.001, 1e-03), so the tie goes to fixed; 0.0001 takes
// six against five for 1e-04. Comparing text also tells -0 from 0, which == on doubles would not.
TEST_P(ShortestTextTest, WritesTheShortestTextInTheShorterForm) {
  const TextCase& c = GetParam();
  EXPECT_EQ(Written(c.v), c.text);
}

INSTANTIATE_TEST_SUITE_P(Table, ShortestTextTest, ::testing::ValuesIn(kCases),
                         [](const auto& i) { return std::string(i.param.name); });

// Agreement with the library and the read-back, over doubles that stress each part: every
// binary exponent with the significands at its ends (where the lower neighbour is nearer,
// and the subnormals), and random bit patterns of every magnitude.
void ExpectAgrees(double v) {
  // A failed ASSERT leaves only this helper, so the caller's loop goes on to its next value. NaN
  // must be kept out by the caller, since it never equals its own read-back.
  const std::string text = Written(v);
  ASSERT_EQ(text, LibraryText(v)) << std::hexfloat << v;
  ASSERT_EQ(std::strtod(text.c_str(), nullptr), v) << text;
}

TEST(ShortestDecimal, AgreesWithLibraryAtEveryExponentsEdges) {
  // Stopping below 0x7ff leaves out infinities and NaNs; exponent 0 gives the subnormals.
  for (std::uint64_t exponent = 0; exponent < 0x7ff; ++exponent) {
    for (std::uint64_t fraction : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{2}, std::uint64_t{1} << 51,
                                   (std::uint64_t{1} << 52) - 2, (std::uint64_t{1} << 52) - 1}) {
      for (std::uint64_t sign : {std::uint64_t{0}, std::uint64_t{1}}) {
        const auto v = std::bit_cast<double>((sign << 63) | (exponent << 52) | fraction);
        if (v == 0.0) continue;
        ExpectAgrees(v);
      }
    }
  }
}

TEST(ShortestDecimal, AgreesWithLibraryOverRandomDoubles) {
  std::mt19937_64 random(20261230);
  for (int i = 0; i < 2000000; ++i) {
    const auto v = std::bit_cast<double>(random());
    // An exponent field of all ones turns up in about one pattern of 2048, so some 977 of the two
    // million are skipped here.
    if (!std::isfinite(v) || v == 0.0) continue;
    ExpectAgrees(v);
  }
}

// Short decimals and whole numbers, where several candidates lie in the interval and the
// choice between them (and the exact whole number of the fixed form) matters.
TEST(ShortestDecimal, AgreesWithLibraryOnShortDecimalsAndWholeNumbers) {
  std::mt19937_64 random(7);
  for (int i = 0; i < 200000; ++i) {
    // The shift of 0 to 63 bits spreads the numbers over all lengths instead of nearly always
    // giving 19 or 20 digits.
    const double whole = static_cast<double>(random() >> (random() % 64));
    // Up to five digits times a power from -30 to 29. The cast to int comes before the
    // subtraction, which would wrap around in unsigned arithmetic.
    const double decimal = static_cast<double>(random() % 100000) * std::pow(10.0, static_cast<int>(random() % 60) - 30);
    // The neighbours one step away usually need 16 or 17 digits where the decimal needs few. If
    // the decimal is 0, its upper neighbour is still tested, as 5e-324.
    for (double v : {whole, decimal, std::nextafter(decimal, 0.0), std::nextafter(decimal, 1e300)}) {
      if (v == 0.0) continue;
      ExpectAgrees(v);
    }
  }
}

TEST(ShortestDecimal, SignificandCarriesNoTrailingZeros) {
  struct Case {
    double v;
    std::uint64_t significand;
    int exponent;
  };
  // The value is significand times ten to the exponent: 1.25 is 125 and -2, and 1000 must come out
  // as 1 and 3, not 1000 and 0.
  for (const Case& c : {Case{1000.0, 1, 3}, Case{0.1, 1, -1}, Case{1.25, 125, -2}, Case{5e-324, 5, -324},
                        Case{1.7976931348623157e308, 17976931348623157, 292}}) {
    const ShortDecimal d = ShortestDecimalOf(c.v);
    EXPECT_EQ(d.Significand, c.significand) << c.v;
    EXPECT_EQ(d.Exponent, c.exponent) << c.v;
  }
}

}  // namespace
