/*
 * Checks the conversion of passband and stopband tolerances between four systems, first as bare
 * numbers and then as the text cells of a table row. The number tests take a code from
 * ConversionCode, feed it to ConvertPassbandValue and ConvertStopbandValue, and use ToDecibels as
 * the way back. The row tests go through Switch, which hands two cells to ReexpressRow; a cell is
 * a text plus an optional exact number, and much of the checking is about which of the two gets
 * converted. The tests share only constant tables, so they can run in any order.
 */
#include "core/tolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "core/format_number.h"
#include "core/number_text.h"
#include "support/engine_types_io.h"

namespace {

using namespace kalvorin::core;
using kalvorin::engine::ToleranceSystem;
using enum ToleranceSystem;

// Looped over twice, this gives 16 ordered pairs: the twelve real conversions and four from a
// system to itself.
constexpr ToleranceSystem kAllSystems[] = {Decibels, DpDs, D1D2, E1E2};

// ---- Conversions -------------------------------------------------------------------

struct PairCase {
  const char* name;
  ToleranceSystem system;  // target system
  double dA, A0;   // the pair in dB
  // Expected texts use a decimal comma and at most seven decimal places, so E2 = sqrt(10^4 - 1) =
  // 99.99499987 is written 99,9949999.
  const char* first;
  const char* second;  // FormatNumber texts in the target system
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of PairCase; failures then show the case name instead of raw bytes.
void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }

// 1 dB / 40 dB in each system, and the two worked D1,D2 and E1,E2 requirements.
const PairCase kPairs[] = {
    {"oneFortyDpDs", DpDs,     1.0, 40.0, "0,1087491", "0,01"},
    {"oneFortyD1D2", D1D2,     1.0, 40.0, "0,0575011", "0,010575"},
    {"oneFortyE1E2", E1E2,     1.0, 40.0, "0,5088471", "99,9949999"},
    {"oneFortyDb",   Decibels, 1.0, 40.0, "1",         "40"},
};

class ConversionFromDecibels : public ::testing::TestWithParam<PairCase> {};

TEST_P(ConversionFromDecibels, TextsAndRoundTrip) {
  const PairCase& c = GetParam();
  const int code = ConversionCode(Decibels, c.system);
  const double first = ConvertPassbandValue(code, c.dA);
  // The stopband value needs the passband one as well, because D2 is scaled by 1 + D1: for 1 dB /
  // 40 dB, 0.01 * 1.0575011 gives 0.010575.
  const double second = ConvertStopbandValue(code, c.dA, c.A0);
  EXPECT_EQ(FormatNumber(first, ','), c.first);
  EXPECT_EQ(FormatNumber(second, ','), c.second);
  // The way back starts from the unrounded doubles, not from the seven-place texts, which is why
  // such tight relative bounds can hold.
  const DecibelPair back = ToDecibels(c.system, first, second);
  EXPECT_NEAR(back.dA, c.dA, 1e-14 * c.dA);
  EXPECT_NEAR(back.A0, c.A0, 1e-13 * c.A0);
}

// The generator's result becomes part of the test name, so each case name must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, ConversionFromDecibels, ::testing::ValuesIn(kPairs),
                         [](const auto& i) { return std::string(i.param.name); });

// Every one of the twelve codes agrees with going through dB: X -> dB -> Y equals X -> Y.
TEST(Conversion, EveryCodeAgreesWithTheRouteThroughDecibels) {
  // The pairs run from a nearly lossless passband (1e-7 dB) to a very deep stopband (150 dB),
  // where a badly conditioned formula would lose digits first.
  const double dbPairs[][2] = {{1.0, 40.0}, {1e-7, 3.0}, {7.0, 150.0}, {0.01, 80.0}};
  for (const auto& pair : dbPairs) {
    for (ToleranceSystem from : kAllSystems) {
      const int toFrom = ConversionCode(Decibels, from);
      const double P = ConvertPassbandValue(toFrom, pair[0]);
      // The passband argument is in the source system: decibels here, but P in the direct
      // conversion below, where the source is `from`.
      const double S = ConvertStopbandValue(toFrom, pair[0], pair[1]);
      for (ToleranceSystem to : kAllSystems) {
        const int code = ConversionCode(from, to);
        const int viaDb = ConversionCode(Decibels, to);
        const DecibelPair db = ToDecibels(from, P, S);
        const double expectP = ConvertPassbandValue(viaDb, db.dA);
        const double expectS = ConvertStopbandValue(viaDb, db.dA, db.A0);
        // The bound is relative, since expected values range from about 1e-8 to above 1e7 and one
        // absolute bound could not suit both ends.
        EXPECT_NEAR(ConvertPassbandValue(code, P), expectP, 1e-12 * std::fabs(expectP))
            << "code " << code << " dA " << pair[0];
        EXPECT_NEAR(ConvertStopbandValue(code, P, S), expectS, 1e-12 * std::fabs(expectS))
            << "code " << code << " A0 " << pair[1];
      }
    }
  }
}

TEST(Conversion, CodesWithoutConversionReturnTheValue) {
  // A code is the source digit followed by the target digit, each 1 to 4. Equal digits mean the
  // same system; 0, 15 and 51 name no valid pair. Both groups must hand the value back bit for
  // bit, hence EXPECT_EQ.
  for (int code : {11, 22, 33, 44, 0, 15, 51}) {
    EXPECT_EQ(ConvertPassbandValue(code, 0.25), 0.25);
    EXPECT_EQ(ConvertStopbandValue(code, 0.25, 0.125), 0.125);
  }
}

// Tolerances close to 0 dB keep their digits (no 1 - 10^(-x) cancellation).
TEST(Conversion, TinyTolerancesKeepTheirDigits) {
  const long double ln10 = std::log(10.0L);
  const double dA = 1e-7;
  // For 1e-7 dB this is about 1.15e-8. Computing it in double as 1 minus a power would leave a
  // relative error near 1e-8, far beyond the 1e-15 allowed below.
  const long double dp = -std::expm1(-0.05L * dA * ln10);
  EXPECT_NEAR(ConvertPassbandValue(12, dA), static_cast<double>(dp), 1e-15 * static_cast<double>(dp));
  const long double e1 = std::sqrt(std::expm1(0.1L * dA * ln10));
  EXPECT_NEAR(ConvertPassbandValue(14, dA), static_cast<double>(e1), 1e-15 * static_cast<double>(e1));
  // Back to dB from the tiny forms.
  EXPECT_NEAR(ConvertPassbandValue(21, static_cast<double>(dp)), dA, 1e-15 * dA);
  EXPECT_NEAR(ConvertPassbandValue(41, static_cast<double>(e1)), dA, 1e-15 * dA);
  // D1 has no long double reference here; it is checked only by going to D1 and back.
  const double d1 = ConvertPassbandValue(13, dA);
  EXPECT_NEAR(ConvertPassbandValue(31, d1), dA, 1e-15 * dA);
  EXPECT_NEAR(ConvertPassbandValue(42, static_cast<double>(e1)), static_cast<double>(dp), 1e-15 * static_cast<double>(dp));
}

TEST(ToDecibels, D1D2UsesTheUnconvertedD1) {
  const DecibelPair db = ToDecibels(D1D2, 0.1, 0.01);
  EXPECT_NEAR(db.A0, -20.0 * std::log10(0.01 / 1.1), 1e-12);
  EXPECT_NEAR(db.A0, 40.83, 0.005);
  EXPECT_NEAR(db.dA, -20.0 * std::log10(0.9 / 1.1), 1e-12);
  EXPECT_NEAR(db.dA, 1.743, 0.0005);
}

TEST(ToDecibels, E1E2AndDpDs) {
  // E values enter squared: 1 + 0.5^2 = 1.25 for the passband and 1 + 100^2 = 10001 for the
  // stopband, so A0 comes out slightly above 40 dB.
  DecibelPair db = ToDecibels(E1E2, 0.5, 100.0);
  EXPECT_NEAR(db.dA, 10.0 * std::log10(1.25), 1e-14);
  EXPECT_NEAR(db.A0, 10.0 * std::log10(10001.0), 1e-12);
  db = ToDecibels(DpDs, 0.1, 0.01);
  EXPECT_NEAR(db.dA, -20.0 * std::log10(0.9), 1e-14);
  EXPECT_NEAR(db.A0, 40.0, 1e-12);
  db = ToDecibels(Decibels, 1.0, 40.0);
  // Decibels in, decibels out must be exact, with no arithmetic on the way.
  EXPECT_EQ(db.dA, 1.0);
  EXPECT_EQ(db.A0, 40.0);
}

TEST(Captions, FollowTheSystemWithFiveLeadingSpacesInTheDialog) {
  EXPECT_EQ(CaptionsFor(Decibels).TableFirst, "dA, дБ");
  EXPECT_EQ(CaptionsFor(Decibels).TableSecond, "A0, дБ");
  // The decibel caption carries no leading spaces even in the dialog; the padding belongs to the
  // other systems.
  EXPECT_EQ(CaptionsFor(Decibels).DialogFirst, "dA, дБ");
  EXPECT_EQ(CaptionsFor(DpDs).TableFirst, "Dp");
  EXPECT_EQ(CaptionsFor(DpDs).DialogSecond, "     Ds");
  EXPECT_EQ(CaptionsFor(D1D2).TableSecond, "D2");
  EXPECT_EQ(CaptionsFor(D1D2).DialogFirst, "     D1");
  EXPECT_EQ(CaptionsFor(E1E2).TableFirst, "E1");
  EXPECT_EQ(CaptionsFor(E1E2).DialogSecond, "     E2");
}

// ---- Re-expression of one row ------------------------------------------------------

struct Row {
  ToleranceCell pass;
  ToleranceCell stop;
};

// The row is taken by value and ReexpressRow changes that copy, so callers must assign the result
// to keep the new texts and exact numbers for the next switch.
Row Switch(RowKind kind, Row row, ToleranceSystem from, ToleranceSystem to) {
  ReexpressRow(kind, ConversionCode(from, to), row.pass, row.stop, ',');
  return row;
}

// Switching a requirement through the four systems and back changes nothing: each switch
// converts the exact number behind the cell, not its rounded text.
TEST(ReexpressRow, RoundTripThroughAllSystemsGivesBackTheTexts) {
  // No exact numbers yet, so the first switch has to read the texts; later switches use the
  // numbers it attached.
  Row row{{"1", std::nullopt}, {"40", std::nullopt}};
  row = Switch(RowKind::Requirement, row, Decibels, DpDs);
  EXPECT_EQ(row.pass.Text, "0,1087491");
  EXPECT_EQ(row.stop.Text, "0,01");
  row = Switch(RowKind::Requirement, row, DpDs, D1D2);
  EXPECT_EQ(row.pass.Text, "0,0575011");
  EXPECT_EQ(row.stop.Text, "0,010575");
  row = Switch(RowKind::Requirement, row, D1D2, E1E2);
  EXPECT_EQ(row.pass.Text, "0,5088471");  // as the direct dB -> E1,E2 conversion
  EXPECT_EQ(row.stop.Text, "99,9949999");
  row = Switch(RowKind::Requirement, row, E1E2, Decibels);
  EXPECT_EQ(row.pass.Text, "1");
  EXPECT_EQ(row.stop.Text, "40");
  // ASSERT stops the test here if either number is absent, before the dereferences below.
  ASSERT_TRUE(row.pass.Exact && row.stop.Exact);
  EXPECT_NEAR(*row.pass.Exact, 1.0, 1e-14);
  EXPECT_NEAR(*row.stop.Exact, 40.0, 1e-12);
}

// Cells whose rounded texts were typed (no exact number behind them) are converted from
// their texts, and the seven-place rounding then accumulates as the texts say.
TEST(ReexpressRow, TypedTextsAreConvertedAsTheyStand) {
  Row row{{"0,1087491", std::nullopt}, {"0,01", std::nullopt}};
  row = Switch(RowKind::Requirement, row, DpDs, D1D2);
  EXPECT_EQ(row.pass.Text, "0,0575011");
  EXPECT_EQ(row.stop.Text, "0,010575");
  // Dropping the exact numbers makes the cells look typed. D2 is then 0.010575 instead of
  // 0.010575011, so E2 becomes 99,9951039 rather than 99,9949999.
  row.pass.Exact.reset();
  row.stop.Exact.reset();
  row = Switch(RowKind::Requirement, row, D1D2, E1E2);
  EXPECT_EQ(row.pass.Text, "0,508847");
  EXPECT_EQ(row.stop.Text, "99,9951039");
  row.pass.Exact.reset();
  row.stop.Exact.reset();
  row = Switch(RowKind::Requirement, row, E1E2, Decibels);
  EXPECT_EQ(row.pass.Text, "0,9999995");
  EXPECT_EQ(row.stop.Text, "40,000009");
}

// A cell edited since it was written is read from its text even if an exact number is
// still attached.
TEST(ReexpressRow, EditedCellIsReadFromItsText) {
  // The text says 2 dB while the attached number says 1. Converting the stale number would give
  // 0,1087491 instead of the Dp of 2 dB, about 0,2056718.
  Row row{{"2", 1.0}, {"40", 40.0}};
  row = Switch(RowKind::Requirement, row, Decibels, DpDs);
  EXPECT_EQ(row.pass.Text, FormatNumber(ConvertPassbandValue(12, 2.0), ','));
}

struct RuleCase {
  const char* name;
  // The kind decides what a failed conversion leaves. Dp = 1 means infinite attenuation: a variant
  // gets asterisks in both cells, while a requirement keeps its typed "1" and still converts the
  // other cell to 40.
  RowKind kind;
  ToleranceSystem from, to;
  // A single zero in a D1,D2 variant blanks both cells, even when the target is the same system,
  // but two zeros stay as they are. One empty cell leaves the whole row untouched.
  const char* pass;
  const char* stop;
  const char* passAfter;
  const char* stopAfter;
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

// The skip, zero and "*******" rules of one row.
const RuleCase kRules[] = {
//   name                       kind                  from      to        pass         stop       pass after    stop after
    {"variantD1ZeroFromD1D2",   RowKind::Variant,     D1D2,     Decibels, "0",         "0,005",   "*******",    "*******"},
    {"variantD2ZeroFromD1D2",   RowKind::Variant,     D1D2,     DpDs,     "0,1",       "0",       "*******",    "*******"},
    {"variantSameSystemD1Zero", RowKind::Variant,     D1D2,     D1D2,     "0",         "0,005",   "*******",    "*******"},
    {"variantD1ZeroFromD1D2ToE1E2", RowKind::Variant, D1D2,     E1E2,     "0",         "0,005",   "*******",    "*******"},
    {"variantDpZeroKept",       RowKind::Variant,     DpDs,     Decibels, "0",         "0,01",    "0",          "40"},
    {"requirementD1ZeroKept",   RowKind::Requirement, D1D2,     DpDs,     "0",         "0,01",    "0",          "0,01"},
    {"bothZeroUntouched",       RowKind::Variant,     D1D2,     Decibels, "0",         "0",       "0",          "0"},
    {"unavailableUntouched",    RowKind::Variant,     Decibels, DpDs,     "*******",   "*******", "*******",    "*******"},
    {"emptyUntouched",          RowKind::Requirement, Decibels, DpDs,     "",          "40",      "",           "40"},
    {"emptyVariantUntouched",   RowKind::Variant,     Decibels, DpDs,     "1",         "",        "1",          ""},
    {"sameSystemRewritten",     RowKind::Requirement, Decibels, Decibels, "1,50",      "40,0",    "1,5",        "40"},
    {"variantNotFinite",        RowKind::Variant,     DpDs,     Decibels, "1",         "0,01",    "*******",    "*******"},
    {"requirementKeepsTyped",   RowKind::Requirement, DpDs,     Decibels, "1",         "0,01",    "1",          "40"},
};

class ReexpressRule : public ::testing::TestWithParam<RuleCase> {};

TEST_P(ReexpressRule, Cells) {
  const RuleCase& c = GetParam();
  // Cells start without exact numbers, so the rules are applied to what the texts say.
  const Row row = Switch(c.kind, Row{{c.pass, std::nullopt}, {c.stop, std::nullopt}}, c.from, c.to);
  EXPECT_EQ(row.pass.Text, c.passAfter);
  EXPECT_EQ(row.stop.Text, c.stopAfter);
}

INSTANTIATE_TEST_SUITE_P(Table, ReexpressRule, ::testing::ValuesIn(kRules),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(ReexpressRow, TextThatIsNotANumberThrowsAndLeavesTheRow) {
  ToleranceCell pass{"1", std::nullopt};
  // With a comma as separator, "4.0" is not a number. The pass cell would convert on its own, yet
  // it must stay "1": a failure in either cell may not leave the row half converted.
  ToleranceCell stop{"4.0", std::nullopt};
  EXPECT_THROW(ReexpressRow(RowKind::Requirement, 12, pass, stop, ','), ConversionError);
  EXPECT_EQ(pass.Text, "1");
  EXPECT_EQ(stop.Text, "4.0");
}

}  // namespace
