#include "core/variant_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "core/format_number.h"
#include "core/tolerance.h"
#include "engine/design_state.h"
#include "row_checks.h"
#include "support/engine_types_io.h"

namespace {

using namespace kalvorin::core;
using namespace kalvorin::engine::choices;
using kalvorin::core::testing::CellsAreNumbersOrTheMark;
using kalvorin::engine::DesignState;
using kalvorin::engine::NoResult;
using Cells = std::vector<std::string>;


const Cells kBlank4(4, "*******");
const Cells kBlank6(6, "*******");

// A state as a design run leaves it: every result present and distinct, so that a row
// showing the wrong field is caught.
DesignState BandState(double F1, double F2, double F3, double F4, double ON) {
  DesignState s;
  s.dA = 1.0;
  s.A0 = 40.0;
  s.F1 = F1;
  s.F2 = F2;
  s.F3 = F3;
  s.F4 = F4;
  s.AchievedSelectivity = ON;
  s.BalancedDA = 0.5;
  s.BalancedA0 = 45.0;
  s.MinRippleDA = 0.25;
  s.MaxAttenA0 = 50.0;
  s.EdgeLimit1 = 0.9 * F1;
  s.EdgeLimit2 = 0.95 * F2;
  s.EdgeLimit3 = 1.05 * F3;
  s.EdgeLimit4 = 1.1 * F4;
  s.SearchResult1 = 1.01 * F1;
  s.SearchResult2 = 1.02 * F2;
  s.SearchResult3 = 0.98 * F3;
  s.SearchResult4 = 0.97 * F4;
  s.SearchMetric1 = 0.3;
  s.SearchMetric2 = 42.0;
  s.SearchMetric3 = 0.35;
  s.OptimResult1 = 1.03 * F2;
  s.OptimResult2 = 0.96 * F3;
  s.OptimResult3 = 1.04 * F1;
  s.OptimResult4 = 0.99 * F4;
  s.OptimMetric = 0.4;
  return s;
}

RowContext Ctx(FilterKind kind, Approximation approx = ZolotarevCauer, ToleranceSystem system = Decibels) {
  return RowContext{kind, approx, system, ','};
}

// ---- Worked examples ----------------------------------------------------------------

// Bandpass 1, 2, 3, 5: F4 binds, so the lower stopband edge becomes 2·3/5.
TEST(VariantRows, BandpassWorkedExample) {
  const DesignState s = BandState(1, 2, 3, 5, 1.5);
  const RowContext ctx = Ctx(Bandpass);
  for (const VariantRow& row : {ShowVariant1(s, ctx), ShowVariant2(s, ctx), ShowVariant3(s, ctx)})
    EXPECT_EQ(Cells(row.Cells.begin() + 2, row.Cells.end()), (Cells{"1,2", "2", "3", "5"})) << row.Number;
  EXPECT_NEAR(SymmetricWideningFactor(s, Bandpass), 0.7454745, 5e-8);
  const VariantRow v7 = ShowVariant7(s, ctx);
  EXPECT_EQ(v7.Cells, (Cells{"1", "40", "1,2", "1,4909491", "4,0242824", "5"}));
}

// Bandstop 1, 1.8, 2.2, 4: F2 binds, so the upper stopband edge becomes 1·4/1.8.
TEST(VariantRows, BandstopWorkedExample) {
  const DesignState s = BandState(1, 1.8, 2.2, 4, 5);
  const RowContext ctx = Ctx(Bandstop);
  for (const VariantRow& row : {ShowVariant1(s, ctx), ShowVariant2(s, ctx), ShowVariant3(s, ctx)})
    EXPECT_EQ(Cells(row.Cells.begin() + 2, row.Cells.end()), (Cells{"1", "1,8", "2,2222222", "4"})) << row.Number;
  EXPECT_NEAR(SymmetricWideningFactor(s, Bandstop), 0.8292537, 5e-8);
  EXPECT_EQ(ShowVariant7(s, ctx).Cells, (Cells{"1", "40", "1,2059036", "1,8", "2,2222222", "3,3170147"}));
}

TEST(VariantRows, TolerancePairsInTheShownSystem) {
  DesignState s = BandState(1, 2, 3, 5, 1.5);
  EXPECT_EQ(Cells(ShowVariant4(s, Ctx(Lowpass, ZolotarevCauer, DpDs)).Cells).at(0), "0,1087491");
  EXPECT_EQ(Cells(ShowVariant4(s, Ctx(Lowpass, ZolotarevCauer, DpDs)).Cells).at(1), "0,01");
  const VariantRow v1 = ShowVariant1(s, Ctx(Bandpass, ZolotarevCauer, Decibels));
  EXPECT_EQ(v1.Cells[0], "0,5");
  EXPECT_EQ(v1.Cells[1], "45");
  EXPECT_EQ(ShowVariant2(s, Ctx(Bandpass)).Cells[0], "0,25");
  EXPECT_EQ(ShowVariant2(s, Ctx(Bandpass)).Cells[1], "40");
  EXPECT_EQ(ShowVariant3(s, Ctx(Bandpass)).Cells[1], "50");
  // Variant 6 of a lowpass under E1,E2: E1 from SearchMetric1, E2 from A0.
  s.SearchResult1 = 1.1;
  const VariantRow v6 = ShowVariant6(s, Ctx(Lowpass, ZolotarevCauer, E1E2));
  ASSERT_TRUE(v6.Available);
  EXPECT_DOUBLE_EQ(*v6.FirstExact, ConvertPassbandValue(14, 0.3));
  EXPECT_DOUBLE_EQ(*v6.SecondExact, ConvertStopbandValue(14, 0.3, 40.0));
  EXPECT_EQ(v6.Ripple_dB, 0.3);
  EXPECT_EQ(v6.Attenuation_dB, 40.0);
}

struct EdgeCase {
  const char* name;
  FilterKind kind;
  int variant;
  std::vector<double> edges;
};

void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

// Which fields each row shows as its edges, per filter kind (from BandState(1, 2, 3, 5)).
const EdgeCase kEdges[] = {
    {"lowpassV4WidestPassband",    Lowpass, 4, {0.9, 2}},
    {"lowpassV5NarrowTransition",  Lowpass, 5, {1, 1.9}},
    {"highpassV4WidestPassband",   Highpass, 4, {1, 1.9}},
    {"highpassV5NarrowTransition", Highpass, 5, {0.9, 2}},
    {"lowpassV6",                  Lowpass, 6, {1.01, 2}},
    {"highpassV6",                 Highpass, 6, {1, 2.04}},
    {"lowpassV7",                  Lowpass, 7, {1, 2.04}},
    {"highpassV7",                 Highpass, 7, {1.01, 2}},
    {"bandpassV4NotSymmetrized",   Bandpass, 4, {0.9, 2, 3, 5.5}},
    {"bandstopV4NotSymmetrized",   Bandstop, 4, {1, 1.9, 3.15, 5}},
    {"bandpassV11MovedF1",         Bandpass, 11, {1.01, 2, 3, 6 / 1.01}},
    {"bandstopV11MovedF2",         Bandstop, 11, {1, 2.04, 5 / 2.04, 5}},
    // The symmetrized rows: the passband each row is built on (F4 binds for these
    // bandpass rows, F3 for these bandstop rows, so the other stopband edge is mirrored).
    {"bandpassV5LowerEdgeLimit",   Bandpass, 5,  {1.9 * 3 / 5, 1.9, 3, 5}},
    {"bandpassV6UpperEdgeLimit",   Bandpass, 6,  {2 * 3.15 / 5, 2, 3.15, 5}},
    {"bandpassV8MovedF2",          Bandpass, 8,  {2.04 * 3 / 5, 2.04, 3, 5}},
    {"bandpassV9MovedF3",          Bandpass, 9,  {2 * 2.94 / 5, 2, 2.94, 5}},
    {"bandpassV10Narrowed",        Bandpass, 10, {2.06 * 2.88 / 5, 2.06, 2.88, 5}},
    {"bandstopV5LowerEdgeLimit",   Bandstop, 5,  {0.9, 0.9 * 5 / 3, 3, 5}},
    {"bandstopV6UpperEdgeLimit",   Bandstop, 6,  {1, 5.5 / 3, 3, 5.5}},
    {"bandstopV8MovedF1",          Bandstop, 8,  {1.01, 1.01 * 5 / 3, 3, 5}},
    {"bandstopV9MovedF4",          Bandstop, 9,  {1, 4.85 / 3, 3, 4.85}},
    {"bandstopV10Narrowed",        Bandstop, 10, {1.04, 1.04 * 4.95 / 3, 3, 4.95}},
};

struct PairFieldCase {
  const char* name;
  FilterKind kind;
  int variant;
  double ripple;       // dB the row shows as its first tolerance
  double attenuation;  // dB the row shows as its second tolerance
};

void PrintTo(const PairFieldCase& c, std::ostream* os) { *os << c.name; }

// Which ripple and attenuation each row shows (BandState: dA 1, A0 40, BalancedDA/A0
// 0.5/45, MinRippleDA 0.25, MaxAttenA0 50, SearchMetric1..3 0.3/42/0.35, OptimMetric 0.4).
const PairFieldCase kPairFields[] = {
    {"lowpassV6RippleOfMovedEdge",    Lowpass, 6,  0.3,  40},
    {"highpassV6RippleOfMovedEdge",   Highpass, 6,  0.3,  40},
    {"lowpassV7AttenOfMovedEdge",     Lowpass, 7,  1,    42},
    {"highpassV7AttenOfMovedEdge",    Highpass, 7,  1,    42},
    {"bandpassV4Requirement",         Bandpass, 4,  1,    40},
    {"bandpassV5Requirement",         Bandpass, 5,  1,    40},
    {"bandpassV6Requirement",         Bandpass, 6,  1,    40},
    {"bandstopV7Requirement",         Bandstop, 7,  1,    40},
    {"bandpassV8Metric1",             Bandpass, 8,  0.3,  40},
    {"bandstopV8Metric1",             Bandstop, 8,  0.3,  40},
    {"bandpassV9Metric3",             Bandpass, 9,  0.35, 40},
    {"bandstopV9Metric3",             Bandstop, 9,  0.35, 40},
    {"bandpassV10OptimMetric",        Bandpass, 10, 0.4,  40},
    {"bandstopV10OptimMetric",        Bandstop, 10, 0.4,  40},
    {"bandpassV11Metric2",            Bandpass, 11, 1,    42},
    {"bandstopV11Metric2",            Bandstop, 11, 1,    42},
};

class VariantPairFields : public ::testing::TestWithParam<PairFieldCase> {};

TEST_P(VariantPairFields, FieldsShown) {
  const PairFieldCase& c = GetParam();
  const std::vector<VariantRow> rows = ShowVariants(BandState(1, 2, 3, 5, 1.5), Ctx(c.kind, ZolotarevCauer, DpDs));
  const VariantRow& row = rows.at(static_cast<std::size_t>(c.variant - 1));
  ASSERT_TRUE(row.Available);
  EXPECT_EQ(row.Ripple_dB, c.ripple);
  EXPECT_EQ(row.Attenuation_dB, c.attenuation);
  // Shown in "Dp , Ds": the texts are the pair converted from these dB values.
  EXPECT_EQ(row.Cells[0], FormatNumber(ConvertPassbandValue(12, c.ripple), ','));
  EXPECT_EQ(row.Cells[1], FormatNumber(ConvertStopbandValue(12, c.ripple, c.attenuation), ','));
}

INSTANTIATE_TEST_SUITE_P(Table, VariantPairFields, ::testing::ValuesIn(kPairFields),
                         [](const auto& i) { return std::string(i.param.name); });

class VariantEdges : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(VariantEdges, FieldsShown) {
  const EdgeCase& c = GetParam();
  const DesignState s = BandState(1, 2, 3, 5, 1.5);
  const std::vector<VariantRow> rows = ShowVariants(s, Ctx(c.kind));
  const VariantRow& row = rows.at(static_cast<std::size_t>(c.variant - 1));
  ASSERT_TRUE(row.Available);
  ASSERT_EQ(row.Edges.size(), c.edges.size());
  for (std::size_t i = 0; i < c.edges.size(); ++i) EXPECT_NEAR(row.Edges[i], c.edges[i], 1e-12) << i;
}

INSTANTIATE_TEST_SUITE_P(Table, VariantEdges, ::testing::ValuesIn(kEdges),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(VariantRows, BandpassTieKeepsF1) {
  // c = 2·3 = 6; S1 = (6 - 4)/2 = 1 and S4 = (9 - 6)/3 = 1.
  const DesignState s = BandState(2, 2, 3, 3, 1.5);
  const BandEdges e = SymmetrizeBandpass(s, 2, 3);
  EXPECT_EQ(e.F1, 2.0);
  EXPECT_EQ(e.F4, 3.0);
  // The same tie in a bandpass row: F1 kept, F4 := F2·F3/F1.
  const DesignState t = BandState(2, 2, 3, 3, 1.5);
  EXPECT_EQ(ShowVariant1(t, Ctx(Bandpass)).Cells, (Cells{"0,5", "45", "2", "2", "3", "3"}));
}

TEST(VariantRows, Variant11UsesTheOppositeEdgeWhenTheFirstWasNotMoved) {
  DesignState s = BandState(1, 2, 3, 5, 1.5);
  s.SearchResult1 = NoResult;
  const std::optional<VariantRow> bp = ShowVariant11(s, Ctx(Bandpass));
  ASSERT_TRUE(bp && bp->Available);
  EXPECT_NEAR(bp->Edges[0], 6 / (0.97 * 5), 1e-12);
  EXPECT_NEAR(bp->Edges[3], 0.97 * 5, 1e-12);
  s.SearchResult2 = NoResult;
  const std::optional<VariantRow> bs = ShowVariant11(s, Ctx(Bandstop));
  ASSERT_TRUE(bs && bs->Available);
  EXPECT_NEAR(bs->Edges[1], 5 / (0.98 * 3), 1e-12);
  EXPECT_NEAR(bs->Edges[2], 0.98 * 3, 1e-12);
}

TEST(VariantRows, DigitalEdgesAreUnWarpedForDisplay) {
  DesignState s = BandState(1, 2, 3, 5, 1.5);
  s.SamplingFrequency = 8.0;
  s.F1 = std::tan(std::numbers::pi * 1.0 / 8.0);
  s.F2 = 1.0;  // the pre-warped value of 2 at Fs = 8
  const VariantRow v1 = ShowVariant1(s, Ctx(Lowpass));
  EXPECT_EQ(v1.Cells[2], "1");
  EXPECT_EQ(v1.Cells[3], "2");
  EXPECT_NEAR(v1.Edges[1], 2.0, 1e-14);
}

// Rows asked for without their cell texts (an answer of numbers, a filter built from a
// row) carry no cells and every number the rows with cells carry, bit for bit: on edges
// at the user's scale, on edges far beyond the double range's middle (the rows rescale
// them), on a digital record (the rows un-warp them), with a row blanked.
TEST(VariantRows, RowsWithoutCellsCarryTheSameNumbers) {
  std::vector<DesignState> states;
  states.push_back(BandState(1, 2, 3, 5, 1.5));
  states.push_back(BandState(1e300, 2e300, 3e300, 5e300, 1.5));
  DesignState digital = BandState(1, 2, 3, 5, 1.5);
  digital.SamplingFrequency = 16.0;
  states.push_back(digital);
  DesignState blanked = BandState(1, 2, 3, 5, 1.5);
  blanked.SearchResult2 = NoResult;
  blanked.OptimMetric = NoResult;
  states.push_back(blanked);
  int available = 0;
  for (const DesignState& s : states) {
    for (FilterKind kind : {Lowpass, Highpass, Bandpass, Bandstop}) {
      for (Approximation approx : {Butterworth, Chebyshev, InverseChebyshev, ZolotarevCauer}) {
        for (ToleranceSystem system : {Decibels, DpDs, D1D2, E1E2}) {
          SCOPED_TRACE(::testing::Message() << kind << ' ' << approx << ' ' << system << " F1 " << s.F1);
          RowContext numbersOnly = Ctx(kind, approx, system);
          numbersOnly.WithCells = false;
          const std::vector<VariantRow> full = ShowVariants(s, Ctx(kind, approx, system));
          const std::vector<VariantRow> bare = ShowVariants(s, numbersOnly);
          ASSERT_EQ(bare.size(), full.size());
          for (std::size_t i = 0; i < full.size(); ++i) {
            EXPECT_EQ(full[i].Cells.size(), kind == Lowpass || kind == Highpass ? 4u : 6u);
            EXPECT_TRUE(bare[i].Cells.empty());
            EXPECT_EQ(bare[i].Number, full[i].Number);
            ASSERT_EQ(bare[i].Available, full[i].Available);
            EXPECT_EQ(bare[i].FirstExact, full[i].FirstExact);
            EXPECT_EQ(bare[i].SecondExact, full[i].SecondExact);
            EXPECT_EQ(bare[i].Ripple_dB, full[i].Ripple_dB);
            EXPECT_EQ(bare[i].Attenuation_dB, full[i].Attenuation_dB);
            EXPECT_EQ(bare[i].Edges, full[i].Edges);
            EXPECT_EQ(bare[i].StoredEdges, full[i].StoredEdges);
            if (full[i].Available) ++available;
          }
        }
      }
    }
  }
  EXPECT_GT(available, 500);
}

// ---- "*******" rules ----------------------------------------------------------------

struct BlankCase {
  const char* name;
  FilterKind kind;
  Approximation approx;
  std::vector<int> blank;  // the variants shown as "*******"
};

void PrintTo(const BlankCase& c, std::ostream* os) { *os << c.name; }

// Which rows each approximation excludes (every result of the state present).
const BlankCase kBlanks[] = {
    {"lowpassZolotarev",          Lowpass, ZolotarevCauer,   {}},
    {"lowpassChebyshev",          Lowpass, Chebyshev,        {7}},
    {"highpassInverseChebyshev",  Highpass, InverseChebyshev, {6}},
    {"bandpassZolotarev",         Bandpass, ZolotarevCauer,   {}},
    {"bandpassChebyshev",         Bandpass, Chebyshev,        {11}},
    {"bandstopInverseChebyshev",  Bandstop, InverseChebyshev, {8, 9, 10}},
    {"lowpassInverseChebyshev",   Lowpass, InverseChebyshev, {6}},
    {"highpassChebyshev",         Highpass, Chebyshev,        {7}},
    {"highpassZolotarev",         Highpass, ZolotarevCauer,   {}},
    {"bandpassInverseChebyshev",  Bandpass, InverseChebyshev, {8, 9, 10}},
    {"bandstopChebyshev",         Bandstop, Chebyshev,        {11}},
    {"bandstopZolotarev",         Bandstop, ZolotarevCauer,   {}},
};

class VariantBlanks : public ::testing::TestWithParam<BlankCase> {};

TEST_P(VariantBlanks, ExcludedByTheApproximation) {
  const BlankCase& c = GetParam();
  const std::vector<VariantRow> rows = ShowVariants(BandState(1, 2, 3, 5, 1.5), Ctx(c.kind, c.approx));
  ASSERT_EQ(rows.size(), HasFourEdges(c.kind) ? 11u : 7u);
  for (const VariantRow& row : rows) {
    const bool blank = std::find(c.blank.begin(), c.blank.end(), row.Number) != c.blank.end();
    EXPECT_EQ(row.Available, !blank) << "variant " << row.Number;
    if (blank) {
      EXPECT_EQ(row.Cells, HasFourEdges(c.kind) ? kBlank6 : kBlank4) << "variant " << row.Number;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Table, VariantBlanks, ::testing::ValuesIn(kBlanks),
                         [](const auto& i) { return std::string(i.param.name); });

// Butterworth: the engine marks all four metrics absent.
TEST(VariantRows, ButterworthShowsOnlyTheCommonVariants) {
  DesignState s = BandState(1, 2, 3, 5, 1.5);
  s.SearchMetric1 = s.SearchMetric2 = s.SearchMetric3 = s.OptimMetric = NoResult;
  for (FilterKind kind : {Lowpass, Highpass, Bandpass, Bandstop}) {
    for (const VariantRow& row : ShowVariants(s, Ctx(kind, Butterworth))) {
      const bool expected = HasFourEdges(kind) ? row.Number <= 7 : row.Number <= 5;
      EXPECT_EQ(row.Available, expected) << "kind " << kind << " variant " << row.Number;
    }
  }
}

struct MarkCase {
  const char* name;
  FilterKind kind;
  int variant;
  double DesignState::*field;
  double value;
};

void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.name; }

// Each absent-result condition alone blanks its row.
const MarkCase kMarks[] = {
    {"lpV6Metric",     Lowpass, 6,  &DesignState::SearchMetric1, NoResult},
    {"lpV6Edge",       Lowpass, 6,  &DesignState::SearchResult1, 0.0},
    {"hpV6Edge",       Highpass, 6,  &DesignState::SearchResult2, 0.0},
    {"lpV7Metric",     Lowpass, 7,  &DesignState::SearchMetric2, NoResult},
    {"lpV7Edge",       Lowpass, 7,  &DesignState::SearchResult2, 0.0},
    {"hpV7Edge",       Highpass, 7,  &DesignState::SearchResult1, 0.0},
    {"bpV8Metric",     Bandpass, 8,  &DesignState::SearchMetric1, NoResult},
    {"bpV8Edge",       Bandpass, 8,  &DesignState::SearchResult2, 0.0},
    {"bsV8EdgeF1",     Bandstop, 8,  &DesignState::SearchResult1, 0.0},
    {"bsV8EdgeF2",     Bandstop, 8,  &DesignState::SearchResult2, 0.0},
    {"bpV9Metric",     Bandpass, 9,  &DesignState::SearchMetric3, NoResult},
    {"bpV9Edge",       Bandpass, 9,  &DesignState::SearchResult3, 0.0},
    {"bsV9Edge",       Bandstop, 9,  &DesignState::SearchResult4, 0.0},
    {"bpV10Metric",    Bandpass, 10, &DesignState::OptimMetric,   NoResult},
    {"bpV10Edge1",     Bandpass, 10, &DesignState::OptimResult1,  0.0},
    {"bpV10Edge2",     Bandpass, 10, &DesignState::OptimResult2,  0.0},
    {"bsV10Edge3",     Bandstop, 10, &DesignState::OptimResult3,  0.0},
    {"bsV10Edge4",     Bandstop, 10, &DesignState::OptimResult4,  0.0},
    {"bpV11Metric",    Bandpass, 11, &DesignState::SearchMetric2, NoResult},
    {"bpV11Edge4",     Bandpass, 11, &DesignState::SearchResult4, 0.0},
    {"bpV11Edge1",     Bandpass, 11, &DesignState::SearchResult1, 0.0},
    {"bsV11Edge3",     Bandstop, 11, &DesignState::SearchResult3, 0.0},
    {"bsV11Edge2",     Bandstop, 11, &DesignState::SearchResult2, 0.0},
    {"bsV11Edge4",     Bandstop, 11, &DesignState::SearchResult4, 0.0},
};

class VariantMarks : public ::testing::TestWithParam<MarkCase> {};

TEST_P(VariantMarks, BlankTheRow) {
  const MarkCase& c = GetParam();
  DesignState s = BandState(1, 2, 3, 5, 1.5);
  const auto before = ShowVariants(s, Ctx(c.kind)).at(static_cast<std::size_t>(c.variant - 1));
  ASSERT_TRUE(before.Available);
  s.*c.field = c.value;
  const auto after = ShowVariants(s, Ctx(c.kind)).at(static_cast<std::size_t>(c.variant - 1));
  EXPECT_FALSE(after.Available);
  EXPECT_EQ(after.Cells, HasFourEdges(c.kind) ? kBlank6 : kBlank4);
  EXPECT_FALSE(after.FirstExact.has_value());
}

INSTANTIATE_TEST_SUITE_P(Table, VariantMarks, ::testing::ValuesIn(kMarks),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(VariantRows, LowpassHasNoVariantsEightToEleven) {
  const DesignState s = BandState(1, 2, 3, 5, 1.5);
  EXPECT_FALSE(ShowVariant8(s, Ctx(Lowpass)).has_value());
  EXPECT_FALSE(ShowVariant11(s, Ctx(Highpass)).has_value());
  for (const VariantRow& row : ShowVariants(s, Ctx(Highpass))) EXPECT_EQ(row.Cells.size(), 4u);
}

// ---- Values that cannot be shown ----------------------------------------------------

TEST(VariantRows, NonFiniteValuesAndVanishingRipplesAreNeverShown) {
  DesignState s = BandState(1, 2, 3, 5, 1.5);
  s.MinRippleDA = 1e-310;  // subnormal: a ripple this small defines no filter
  s.BalancedDA = std::nan("");
  s.EdgeLimit4 = INFINITY;
  EXPECT_FALSE(ShowVariant1(s, Ctx(Bandpass)).Available);
  EXPECT_FALSE(ShowVariant2(s, Ctx(Bandpass)).Available);
  EXPECT_FALSE(ShowVariant4(s, Ctx(Bandpass)).Available);
  EXPECT_TRUE(ShowVariant3(s, Ctx(Bandpass)).Available);
  s.MinRippleDA = 0.0;
  EXPECT_FALSE(ShowVariant2(s, Ctx(Bandpass)).Available);
  s.MinRippleDA = 1e-300;  // tiny but normal: shown
  EXPECT_TRUE(ShowVariant2(s, Ctx(Bandpass, ZolotarevCauer, D1D2)).Available);
}

// Results that left the double range at a high order carry the engine's overflow
// sentinel; a row never shows it as a number.
TEST(VariantRows, OverflowSentinelIsNeverShownAsANumber) {
  DesignState s = BandState(1, 2, 3, 5, 1.5);
  s.MaxAttenA0 = kalvorin::engine::OverflowSentinel;
  s.BalancedDA = kalvorin::engine::OverflowSentinel;
  s.EdgeLimit2 = kalvorin::engine::OverflowSentinel;
  EXPECT_FALSE(ShowVariant3(s, Ctx(Lowpass)).Available);
  EXPECT_FALSE(ShowVariant1(s, Ctx(Lowpass)).Available);
  EXPECT_FALSE(ShowVariant5(s, Ctx(Lowpass)).Available);
  EXPECT_TRUE(ShowVariant4(s, Ctx(Lowpass)).Available);
}

// The marks of a search not made (-100) or failed (-100 - N) are not frequencies: a row
// whose edge holds one is unavailable even if its metric looks present.
TEST(VariantRows, EdgeHoldingASearchMarkIsNeverShown) {
  DesignState s = BandState(1, 2, 3, 5, 1.5);
  s.SearchResult2 = kalvorin::engine::SearchNotComputed;
  EXPECT_FALSE(ShowVariant7(s, Ctx(Lowpass)).Available);
  s.SearchResult2 = kalvorin::engine::SearchFailedAt(6);
  EXPECT_FALSE(ShowVariant7(s, Ctx(Lowpass)).Available);
  EXPECT_FALSE(ShowVariant6(s, Ctx(Highpass)).Available);
  // Variant 11 of a bandpass reads the sign of SearchResult1 and uses SearchResult4 then.
  s.SearchResult1 = NoResult;
  EXPECT_TRUE(ShowVariant11(s, Ctx(Bandpass))->Available);
}

// A bandstop whose passband product equals F2² (1, 2, 3, 4): whatever the rows divide by,
// no cell shows "nan" or "inf".
TEST(VariantRows, BandstopWithPassbandProductAtAStopbandEdgeSquared) {
  DesignState s = BandState(1, 2, 3, 4, 1.2);
  s.SearchResult1 = 1.0;  // variant 8: product 1·4 = F2²
  s.OptimResult3 = 1.0;
  s.OptimResult4 = 4.0;
  for (ToleranceSystem system : {Decibels, DpDs, D1D2, E1E2})
    for (const VariantRow& row : ShowVariants(s, Ctx(Bandstop, ZolotarevCauer, system)))
      EXPECT_TRUE(CellsAreNumbersOrTheMark(row)) << system;
}

// ---- The symmetric widening factor --------------------------------------------------

// g(k): the selectivity of the edges with both passband edges widened by k about their
// centre, less ON: the smaller prototype frequency of the two stopband edges (by
// definition, whichever edge that is), zero at the factor.
double WideningResidual(const DesignState& s, FilterKind kind, double k) {
  if (kind == Bandpass) {
    const double a = k * s.F2, b = s.F3 / k;
    const auto omega = [&](double f) { return std::fabs(f * f - a * b) / ((b - a) * f); };
    return std::min(omega(s.F1), omega(s.F4)) - s.AchievedSelectivity;
  }
  const double a = s.F1 / k, b = k * s.F4;
  const auto omega = [&](double f) { return (b - a) * f / std::fabs(f * f - a * b); };
  return std::min(omega(s.F2), omega(s.F3)) - s.AchievedSelectivity;
}

// The closed form holds for pre-warped edges too: at the factor the binding edge sits at
// ON to rounding, including ON close to 1 where a bisection on g stopped early.
TEST(SymmetricWideningFactor, BindingEdgeMeetsTheAchievedSelectivity) {
  const double Fs = 8000.0;
  const double bands[][4] = {{1000, 1500, 2000, 3000}, {500, 1800, 2200, 3900}, {1000, 1900, 2000, 2500}};
  for (const auto& f : bands) {
    for (FilterKind kind : {Bandpass, Bandstop}) {
      for (double ON : {1.0000001, 1.01, 1.3, 2.0}) {
        DesignState s = BandState(PreWarp(f[0], Fs), PreWarp(f[1], Fs), PreWarp(f[2], Fs), PreWarp(f[3], Fs), ON);
        s.SamplingFrequency = Fs;
        const double k = SymmetricWideningFactor(s, kind);
        EXPECT_NEAR(WideningResidual(s, kind, k), 0.0, 1e-11 * ON) << kind << " " << f[0] << " ON " << ON;
      }
    }
  }
}

}  // namespace
