#include "core/number_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace {

using kalvorin::core::ConversionError;
using kalvorin::core::ConversionErrorText;
using kalvorin::core::OutOfRangeErrorText;
using kalvorin::core::ParseNumber;
using kalvorin::core::TryParseNumber;

struct ParseCase {
  const char* name;
  const char* text;
  char separator;
  std::optional<double> value;  // nothing: a conversion error
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

// What the one text-to-number conversion accepts: sign, digits, one separator, exponent.
const ParseCase kCases[] = {
    {"integer",             "40",        ',', 40.0},
    {"commaDecimal",        "1,5",       ',', 1.5},
    {"pointDecimal",        "1.5",       '.', 1.5},
    {"pointUnderComma",     "1.5",       ',', std::nullopt},
    {"commaUnderPoint",     "1,5",       '.', std::nullopt},  // never 15
    {"groupedThousands",    "1,000.5",   '.', std::nullopt},
    {"twoSeparators",       "1,2,3",     ',', std::nullopt},
    {"leadingSeparator",    ",5",        ',', 0.5},
    {"trailingSeparator",   "5,",        ',', 5.0},
    {"separatorOnly",       ",",         ',', std::nullopt},
    {"exponent",            "1e-7",      ',', 1e-7},
    {"exponentUpper",       "1,5E3",     ',', 1500.0},
    {"exponentPlus",        "2e+2",      '.', 200.0},
    {"exponentNoDigits",    "1e",        '.', std::nullopt},
    {"signs",               "-2,5",      ',', -2.5},
    {"plusSign",            "+3",        ',', 3.0},
    {"leadingBlank",        " 1",        ',', std::nullopt},
    {"trailingBlank",       "1 ",        ',', std::nullopt},
    {"blanksOnly",          "  ",        ',', std::nullopt},
    {"empty",               "",          ',', std::nullopt},
    {"letters",             "abc",       ',', std::nullopt},
    {"infinityWord",        "inf",       '.', std::nullopt},
    {"nanWord",             "nan",       '.', std::nullopt},
    {"hexadecimal",         "0x10",      '.', std::nullopt},
    {"overflow",            "1e400",     '.', std::nullopt},
    {"largestDouble",       "1.7976931348623157e308", '.', 1.7976931348623157e308},
    {"underflowIsZero",     "1e-400",    '.', 0.0},
    {"zeroHugeExponent",    "0e999",     '.', 0.0},
};

class ParseNumberTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseNumberTest, ValueOrError) {
  const ParseCase& c = GetParam();
  const std::optional<double> got = TryParseNumber(c.text, c.separator);
  ASSERT_EQ(got.has_value(), c.value.has_value());
  if (c.value) {
    EXPECT_DOUBLE_EQ(*got, *c.value);
    EXPECT_DOUBLE_EQ(ParseNumber(c.text, c.separator), *c.value);
  } else {
    EXPECT_THROW(ParseNumber(c.text, c.separator), ConversionError);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ParseNumberTest, ::testing::ValuesIn(kCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(ConversionError, NamesTheTextAndTheExpectedSeparator) {
  EXPECT_EQ(ConversionErrorText("1.5", ','),
            "\"1.5\" — не число: ожидается десятичный разделитель \",\"");
  try {
    ParseNumber("1,5", '.');
    FAIL() << "1,5 under '.' must not convert";
  } catch (const ConversionError& e) {
    EXPECT_EQ(std::string(e.what()), ConversionErrorText("1,5", '.'));
  }
}

// Regression: a number of the right form but too large for a double was reported as
// "не число: ожидается десятичный разделитель", which sends the user looking for a
// separator that is already right. Expected texts are the fixed messages of messages.h.
struct FaultCase {
  const char* name;
  std::string text;
  char separator;
  bool outOfRange;  // false: the not-a-number message
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class NumberFaultMessageTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(NumberFaultMessageTest, OutOfRangeIsNotCalledNoNumber) {
  const FaultCase& c = GetParam();
  const std::string expected =
      c.outOfRange ? OutOfRangeErrorText(c.text) : ConversionErrorText(c.text, c.separator);
  try {
    ParseNumber(c.text, c.separator);
    FAIL() << c.text << " must not convert";
  } catch (const ConversionError& e) {
    EXPECT_EQ(std::string(e.what()), expected);
  }
}

const FaultCase kFaultCases[] = {
    {"exponentTooLarge",        "1e400",                     '.', true},
    {"negativeTooLarge",        "-1e400",                    '.', true},
    {"commaSeparatorTooLarge",  "1,5e400",                   ',', true},
    {"fourHundredDigits",       "1" + std::string(399, '0'), '.', true},
    {"fractionDigitsTooLarge",  std::string(310, '9') + ".5", '.', true},
    {"justAboveLargestDouble",  "1.7976931348623159e308",    '.', true},
    {"wrongSeparatorAndLarge",  "1.5e400",                   ',', false},
    {"exponentWithoutDigits",   "1e",                        '.', false},
    {"letters",                 "abc",                       ',', false},
};

INSTANTIATE_TEST_SUITE_P(Table, NumberFaultMessageTest, ::testing::ValuesIn(kFaultCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(ConversionError, OutOfRangeMessageNamesTheText) {
  EXPECT_EQ(OutOfRangeErrorText("1e400"), "\"1e400\" — число вне допустимого диапазона");
}

}  // namespace
