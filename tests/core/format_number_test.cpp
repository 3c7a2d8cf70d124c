#include "core/format_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace {

using kalvorin::core::FormatNumber;

struct FormatCase {
  const char* name;
  double x;
  const char* text;
};

// The worked table of the number-formatting rule (comma as separator), then its edges.
constexpr FormatCase kCases[] = {
    {"zero",              0.0,                   "0"},
    {"three",             3.0,                   "3"},
    {"half",              0.5,                   "0,5"},
    {"roundsSevenPlaces", 40.123456789,          "40,1234568"},
    {"thousands",         1234.5,                "1234,5"},
    {"fixedSmall",        0.00012,               "0,00012"},
    {"scientificSmall",   0.00005,               "5E-5"},
    {"roundedToStep",     0.000000123,           "1E-7"},
    {"exactlyStep",       0.0000001,             "1E-7"},
    {"tinyCutMantissa",   1.23456789e-8,         "1,23456E-8"},
    {"tinyTwoDigitExp",   2.5e-12,               "2,5E-12"},
    {"tinyPi",            3.14159265358979e-10,  "3,14159E-10"},
    {"fewDecimals",       0.0000123456,          "1,23E-5"},
    {"tinyShortMantissa", 1e-8,                  "1E-8"},
    {"tinyOneAndHalf",    1.5e-10,               "1,5E-10"},
    {"justAboveStep",     1.0000001e-7,          "1E-7"},
    {"tieToEvenDown",     0.00000025,            "2E-7"},
    {"tieToEvenUp",       0.00000035,            "4E-7"},
    {"fifteenDigits",     123456.789012345678,   "123456,7890123"},
    {"belowRoundLimit",   900000000000.25,       "900000000000,25"},
    {"aboveRoundLimit",   1.5e12,                "1500000000000"},
    {"largeGeneral",      1234567890123456.0,    "1,23456789012346E15"},
    {"hugeGeneral",       1e300,                 "1E300"},
    {"negative",          -0.5,                  "-0,5"},
    {"notFinite",         NAN,                   "*******"},
    {"infinite",          INFINITY,              "*******"},
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class FormatNumberTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatNumberTest, Text) {
  EXPECT_EQ(FormatNumber(GetParam().x, ','), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Table, FormatNumberTest, ::testing::ValuesIn(kCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(FormatNumber, SeparatorIsAParameter) {
  EXPECT_EQ(FormatNumber(0.5, '.'), "0.5");
  EXPECT_EQ(FormatNumber(1.23456789e-8, '.'), "1.23456E-8");
}

}  // namespace
