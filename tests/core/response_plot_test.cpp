#include "core/response_plot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>

#include "core/design_run.h"
#include "core/variant_rows.h"
#include "core/run_inputs.h"
#include "core/variant_filter.h"
#include "engine/response.h"

#include <algorithm>

namespace {

using namespace kalvorin::core;
using kalvorin::engine::FilterKind;
constexpr FilterKind LP = FilterKind::Lowpass;
constexpr FilterKind HP = FilterKind::Highpass;
constexpr FilterKind BP = FilterKind::Bandpass;
constexpr FilterKind BS = FilterKind::Bandstop;

// The worked digital bandpass requirement: 1 / 40 dB, 800 / 1000 / 2000 / 2500 Hz, Fs 8000,
// as the table's texts.
RunInputs WorkedBandpassInputs() {
  return kalvorin::core::testing::Inputs(BP, kalvorin::engine::Approximation::ZolotarevCauer,
                                         kalvorin::engine::Realization::Digital,
                                         kalvorin::engine::ToleranceSystem::Decibels, "1", "40", "800", "1000",
                                         "2000", "2500", "8000");
}

// The same requirement as the plot reads it.
PlotRequirement WorkedBandpass() { return {BP, 1.0, 40.0, {800, 1000, 2000, 2500}, 8000}; }

struct Rect {
  MaskBand band;
  double f0, f1, v0, v1;
};

void ExpectMask(const std::vector<MaskRegion>& mask, const std::vector<Rect>& expected) {
  ASSERT_EQ(mask.size(), expected.size());
  for (std::size_t i = 0; i < mask.size(); ++i) {
    SCOPED_TRACE("region " + std::to_string(i));
    const Rect& e = expected[i];
    EXPECT_EQ(mask[i].Band, e.band);
    EXPECT_EQ(mask[i].F, (std::vector<double>{e.f0, e.f1, e.f1, e.f0, e.f0}));
    EXPECT_EQ(mask[i].Value, (std::vector<double>{e.v0, e.v0, e.v1, e.v1, e.v0}));
  }
}

TEST(ResponsePlot, StoredRequirementIsUnwarpedBackToTheTypedEdges) {
  const RunInputs in = WorkedBandpassInputs();
  kalvorin::engine::DesignState state;
  ASSERT_TRUE(RunDesign(RunFromTable, in, state).Designed);
  const PlotRequirement r = PlotRequirementOf(state, BP);
  EXPECT_EQ(r.dA, 1.0);
  EXPECT_EQ(r.A0, 40.0);
  EXPECT_EQ(r.SamplingFrequency, 8000.0);
  const double typed[] = {800, 1000, 2000, 2500};
  ASSERT_EQ(r.Edges.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(r.Edges[i], typed[i], 1e-9 * typed[i]);
}

TEST(ResponsePlot, DigitalAxisEndsAtHalfTheSamplingFrequency) {
  const PlotRequirement r = WorkedBandpass();
  const Range log = FrequencyRange(r, FrequencyScale::Logarithmic, PlotView::Attenuation);
  EXPECT_EQ(log.Min, 80.0);
  EXPECT_EQ(log.Max, 4000.0);
  const Range linear = FrequencyRange(r, FrequencyScale::Linear, PlotView::Attenuation);
  EXPECT_EQ(linear.Min, 0.0);
  EXPECT_EQ(linear.Max, 4000.0);
  EXPECT_EQ(FrequencyRange(r, FrequencyScale::Logarithmic, PlotView::GroupDelay).Max, 4000.0);
}

TEST(ResponsePlot, AnalogAxisReachesADecadePastTheEdges) {
  const PlotRequirement r{LP, 1.0, 40.0, {1000, 2000}, 0.0};
  const Range log = FrequencyRange(r, FrequencyScale::Logarithmic, PlotView::Attenuation);
  EXPECT_EQ(log.Min, 100.0);
  EXPECT_EQ(log.Max, 20000.0);
  EXPECT_EQ(FrequencyRange(r, FrequencyScale::Linear, PlotView::Attenuation).Max, 4000.0);
}

TEST(ResponsePlot, MaskOfEachKindForbidsWhatTheRequirementForbids) {
  // The bands of each kind, by the edges' roles (F1 < F2 < F3 < F4); ranges of the view given.
  const Range f{100, 10000};
  const Range v{-2, 100};
  ExpectMask(ToleranceMask({LP, 1, 40, {1000, 2000}, 0}, f, v),
             {{MaskBand::Passband, 100, 1000, 1, 100}, {MaskBand::Stopband, 2000, 10000, -2, 40}});
  ExpectMask(ToleranceMask({HP, 1, 40, {1000, 2000}, 0}, f, v),
             {{MaskBand::Stopband, 100, 1000, -2, 40}, {MaskBand::Passband, 2000, 10000, 1, 100}});
  ExpectMask(ToleranceMask({BP, 0.5, 60, {800, 1000, 2000, 2500}, 0}, f, v),
             {{MaskBand::Stopband, 100, 800, -2, 60},
              {MaskBand::Passband, 1000, 2000, 0.5, 100},
              {MaskBand::Stopband, 2500, 10000, -2, 60}});
  ExpectMask(ToleranceMask({BS, 0.5, 60, {800, 1000, 2000, 2500}, 0}, f, v),
             {{MaskBand::Passband, 100, 800, 0.5, 100},
              {MaskBand::Stopband, 1000, 2000, -2, 60},
              {MaskBand::Passband, 2500, 10000, 0.5, 100}});
}

TEST(ResponsePlot, MaskIsCutToTheView) {
  // The passband detail of the worked bandpass: the stopbands are cut to F1/1.1 .. F4·1.1
  // and fill the view's height, since A0 lies above it.
  const PlotRequirement r = WorkedBandpass();
  const Range f = FrequencyRange(r, FrequencyScale::Logarithmic, PlotView::PassbandDetail);
  EXPECT_DOUBLE_EQ(f.Min, 800 / 1.1);
  EXPECT_DOUBLE_EQ(f.Max, 2500 * 1.1);
  const Range v = AttenuationRange(r, PlotView::PassbandDetail);
  EXPECT_LT(v.Min, 0.0);
  EXPECT_GT(v.Max, r.dA);
  EXPECT_LT(v.Max, 2 * r.dA);
  ExpectMask(ToleranceMask(r, f, v), {{MaskBand::Stopband, f.Min, 800, v.Min, v.Max},
                                      {MaskBand::Passband, 1000, 2000, 1, v.Max},
                                      {MaskBand::Stopband, 2500, f.Max, v.Min, v.Max}});
  // A band wholly outside the range is left out.
  EXPECT_EQ(ToleranceMask(r, {1100, 1900}, v).size(), 1u);
}

TEST(ResponsePlot, AttenuationViewShowsRoomAboveA0) {
  const Range v = AttenuationRange(WorkedBandpass(), PlotView::Attenuation);
  EXPECT_EQ(v.Max, 60.0);
  EXPECT_LT(v.Min, 0.0);
  EXPECT_EQ(AttenuationRange({BP, 1, 150, {1, 2, 3, 4}, 0}, PlotView::Attenuation).Max, 230.0);
}

TEST(ResponsePlot, GridPassesThroughTheEdgesAndEndsAtTheRange) {
  const std::vector<double> edges = {800, 1000, 2000, 2500, 5000};
  for (FrequencyScale scale : {FrequencyScale::Logarithmic, FrequencyScale::Linear}) {
    const Range range = scale == FrequencyScale::Logarithmic ? Range{80, 4000} : Range{0, 4000};
    const std::vector<double> grid = FrequencyGrid(range, scale, 1000, edges);
    EXPECT_EQ(grid.size(), 1004u);  // 5000 lies outside
    EXPECT_EQ(grid.front(), range.Min);
    EXPECT_EQ(grid.back(), range.Max);
    EXPECT_TRUE(std::is_sorted(grid.begin(), grid.end()));
    EXPECT_TRUE(std::adjacent_find(grid.begin(), grid.end()) == grid.end());
    for (double e : {800.0, 1000.0, 2000.0, 2500.0}) EXPECT_NE(std::find(grid.begin(), grid.end(), e), grid.end());
  }
  // Logarithmic spacing: equal ratios.
  const std::vector<double> log = FrequencyGrid({10, 1000}, FrequencyScale::Logarithmic, 3, {});
  ASSERT_EQ(log.size(), 3u);
  EXPECT_NEAR(log[1], 100.0, 1e-12);
}

TEST(ResponsePlot, GroupDelayRangeFollowsThePassbandNotThePeaksAtTheEdges) {
  const PlotRequirement r = WorkedBandpass();
  const std::vector<double> f = {500, 900, 1000, 1500, 2000, 2200, 3000};
  const std::vector<double> d = {1e-3, 5e-2, 2e-3, 1e-3, 3e-3, 9e-2, NAN};
  const Range g = GroupDelayRange(r, f, d);
  EXPECT_EQ(g.Min, 0.0);
  EXPECT_DOUBLE_EQ(g.Max, 1.2 * 3e-3);
  EXPECT_EQ(GroupDelayRange(r, {}, {}).Max, 1.0);
}

TEST(ResponsePlot, TickStepIsOneTwoOrFiveTimesAPowerOfTen) {
  // Steps a reader can count on: the first of 1, 2, 5 x 10^k not below span/count.
  EXPECT_EQ(TickStep({-1.5, 60}, 6), 20.0);
  EXPECT_EQ(TickStep({0, 4000}, 8), 500.0);
  EXPECT_DOUBLE_EQ(TickStep({-0.1, 1.3}, 7), 0.2);
  EXPECT_DOUBLE_EQ(TickStep({0, 0.0036}, 6), 0.001);
  EXPECT_EQ(TickStep({1, 1}, 6), 1.0);
}

TEST(ResponsePlot, ValuesTheViewCannotHoldAreClamped) {
  EXPECT_EQ(ClampForPlot(INFINITY, 500), 500);
  EXPECT_EQ(ClampForPlot(-INFINITY, 500), -500);
  EXPECT_EQ(ClampForPlot(NAN, 500), 500);
  EXPECT_EQ(ClampForPlot(12.5, 500), 12.5);
}

}  // namespace

namespace {

using kalvorin::engine::DesignState;

// The worked digital bandpass designed as the table's Enter does, at its minimal order.
DesignState DesignedWorkedBandpass(Choices& choices) {
  const RunInputs in = WorkedBandpassInputs();
  choices = in.Current;
  DesignState state;
  EXPECT_TRUE(RunDesign(RunFromTable, in, state).Designed);
  return state;
}

double ValueAt(const PlotSeries& s, double f) {
  const auto at = std::find(s.F.begin(), s.F.end(), f);
  EXPECT_NE(at, s.F.end()) << "no point at " << f;
  return at == s.F.end() ? NAN : s.Value[static_cast<std::size_t>(at - s.F.begin())];
}

TEST(ResponsePicture, EveryVariantCurvePassesThroughItsRowAtItsEdges) {
  Choices choices;
  const DesignState state = DesignedWorkedBandpass(choices);
  const std::vector<VariantRow> rows =
      ShowVariants(state, RowContext{choices.FilterKind, choices.Approximation, choices.ToleranceSystem, '.'});
  std::vector<int> all;
  for (const VariantRow& r : rows) all.push_back(r.Number);
  const ResponsePicture p =
      BuildResponsePicture(state, choices, all, PlotView::Attenuation, FrequencyScale::Logarithmic);
  EXPECT_FALSE(p.Empty);
  EXPECT_EQ(p.X.Max, 4000.0);
  ASSERT_EQ(p.Series.size() + p.Notes.size(), rows.size());
  for (const PlotSeries& s : p.Series) {
    SCOPED_TRACE(s.Name);
    const VariantRow& row = rows[static_cast<std::size_t>(s.Variant - 1)];
    ASSERT_TRUE(row.Available);
    ASSERT_EQ(row.Edges.size(), 4u);
    EXPECT_EQ(s.Name, "Вариант " + std::to_string(s.Variant));
    // Bandpass: the passband edges F2, F3 at the row's ripple; the stopband edges at least
    // at its attenuation, the binding one exactly.
    EXPECT_NEAR(ValueAt(s, row.Edges[1]), row.Ripple_dB, 1e-6);
    EXPECT_NEAR(ValueAt(s, row.Edges[2]), row.Ripple_dB, 1e-6);
    const double a1 = ValueAt(s, row.Edges[0]);
    const double a4 = ValueAt(s, row.Edges[3]);
    EXPECT_GE(std::min(a1, a4), row.Attenuation_dB - 1e-6);
    EXPECT_NEAR(std::min(a1, a4), row.Attenuation_dB, 1e-6);
    // The marks sit on the curve at the row's edges.
    EXPECT_EQ(s.MarkF, row.Edges);
    for (std::size_t i = 0; i < s.MarkF.size(); ++i) EXPECT_EQ(s.MarkValue[i], ValueAt(s, s.MarkF[i]));
    // And the variant meets the requirement (to the 1e-6 dB the curves are drawn to):
    // within dA over the passband, at least A0 over the stopbands.
    for (std::size_t i = 0; i < s.F.size(); ++i) {
      if (s.F[i] >= 1000 && s.F[i] <= 2000) {
        EXPECT_LE(s.Value[i], 1.0 + 1e-6) << s.F[i];
      }
      if (s.F[i] <= 800 || s.F[i] >= 2500) {
        EXPECT_GE(s.Value[i], 40.0 - 1e-6) << s.F[i];
      }
    }
  }
}

// The picture draws the filter it is handed and makes none of its own from the row: the
// row of variant 1 handed with the filter of variant 3 (two filters of one design that
// differ) is drawn on variant 1's grid and edges with variant 3's values, in the views of
// attenuation, delay and roots; a filter that is not available gives its own reason.
TEST(ResponsePicture, DrawsTheFilterItIsHandedNotOneMadeFromTheRow) {
  Choices choices;
  const DesignState state = DesignedWorkedBandpass(choices);
  const std::vector<VariantRow> rows =
      ShowVariants(state, RowContext{choices.FilterKind, choices.Approximation, choices.ToleranceSystem, '.'});
  const VariantRow& row = rows[0];
  const VariantFilter own = FilterOfRow(state, choices, rows[0]);
  const VariantFilter other = FilterOfRow(state, choices, rows[2]);
  ASSERT_TRUE(own.Available && other.Available);
  const PlotRequirement requirement = PlotRequirementOf(state, choices.FilterKind);

  const ResponsePicture a =
      BuildResponsePicture(requirement, {{&row, &other}}, PlotView::Attenuation, FrequencyScale::Logarithmic);
  ASSERT_EQ(a.Series.size(), 1u);
  const PlotSeries& s = a.Series[0];
  EXPECT_EQ(s.Variant, 1);
  EXPECT_EQ(s.MarkF, row.Edges);
  EXPECT_EQ(s.MarkValue, ResponseOf(other, row.Edges).Attenuation_dB);
  EXPECT_EQ(s.Value, ResponseOf(other, s.F).Attenuation_dB);
  EXPECT_NE(s.Value, ResponseOf(own, s.F).Attenuation_dB);

  const ResponsePicture d =
      BuildResponsePicture(requirement, {{&row, &other}}, PlotView::GroupDelay, FrequencyScale::Linear);
  ASSERT_EQ(d.Series.size(), 1u);
  EXPECT_EQ(d.Series[0].Value, ResponseOf(other, d.Series[0].F).GroupDelay);

  const ResponsePicture z =
      BuildResponsePicture(requirement, {{&row, &other}}, PlotView::PoleZero, FrequencyScale::Linear);
  ASSERT_EQ(z.Series.size(), 1u);
  int poles = 0;
  for (const PlotRoot& r : z.Series[0].Poles) poles += r.Multiplicity;
  EXPECT_EQ(static_cast<std::size_t>(poles), other.Poles.size());
  ASSERT_FALSE(z.Series[0].Poles.empty());
  EXPECT_TRUE(std::any_of(other.Poles.begin(), other.Poles.end(), [&](const std::complex<double>& p) {
    return p.real() == z.Series[0].Poles[0].Re && p.imag() == z.Series[0].Poles[0].Im;
  }));

  VariantFilter missing;
  missing.Variant = 1;
  missing.Reason = "no filter here";
  const ResponsePicture n =
      BuildResponsePicture(requirement, {{&row, &missing}}, PlotView::Attenuation, FrequencyScale::Logarithmic);
  EXPECT_TRUE(n.Series.empty());
  EXPECT_EQ(n.Notes, std::vector<std::string>{"Вариант 1: no filter here"});
}

// A curve of a large filter, which the plot evaluates in slices on several threads (on a
// machine with more than one), against the engine's response of the same filter taken
// one frequency at a time: the same values at the same frequencies, in order. Designs at
// prototype orders 200 to 531, raised from the minimal order as the order box does.
struct LargeCurveCase {
  const char* name;
  FilterKind kind;
  kalvorin::engine::Approximation approx;
  bool digital;
  int prototypeOrder;
  int variant;  // one whose row is available at that order
};

class LargeCurve : public ::testing::TestWithParam<LargeCurveCase> {};

TEST_P(LargeCurve, IsTheEngineResponseAtEveryPointInOrder) {
  using kalvorin::engine::Approximation;
  const LargeCurveCase& c = GetParam();
  const bool band = kalvorin::engine::HasFourEdges(c.kind);
  const char* fs = c.digital ? "8000" : "0";
  const RunInputs in = kalvorin::core::testing::Inputs(
      c.kind, c.approx, c.digital ? kalvorin::engine::Realization::Digital : kalvorin::engine::Realization::Analog,
      kalvorin::engine::ToleranceSystem::Decibels, "1", "40", band ? "800" : (c.kind == LP ? "1000" : "500"),
      band ? "1000" : (c.kind == LP ? "1500" : "1000"), band ? "2000" : "", band ? "2500" : "", fs);
  DesignState state;
  ASSERT_TRUE(RunDesign(RunFromTable, in, state).Designed);
  state.Order = c.prototypeOrder;
  ASSERT_TRUE(RunDesign(RunOrderOnly, in, state).Designed);
  ASSERT_EQ(state.Order, c.prototypeOrder);

  const ResponsePicture p = BuildResponsePicture(state, in.Current, {c.variant}, PlotView::Attenuation, FrequencyScale::Logarithmic);
  ASSERT_EQ(p.Series.size(), 1u) << (p.Notes.empty() ? std::string() : p.Notes[0]);
  const PlotSeries& s = p.Series[0];
  ASSERT_GE(s.F.size(), static_cast<std::size_t>(PlotPoints));
  const VariantFilter filter = FilterOfVariant(state, in.Current, c.variant);
  ASSERT_TRUE(filter.Available) << filter.Reason;
  ASSERT_EQ(s.Value.size(), s.F.size());
  int differing = 0;
  for (std::size_t i = 0; i < s.F.size(); ++i) {
    if (i > 0) {
      EXPECT_LT(s.F[i - 1], s.F[i]);
    }
    const double reference = kalvorin::engine::EvaluateResponse(filter.Exact, s.F[i]).Attenuation_dB;
    if (s.Value[i] != reference) ++differing;
  }
  EXPECT_EQ(differing, 0) << "of " << s.F.size() << " points";
}

const LargeCurveCase kLargeCurves[] = {
    {"lowpassInverseDigital531", LP, kalvorin::engine::Approximation::InverseChebyshev, true, 531, 3},
    {"lowpassChebyshevAnalog531", LP, kalvorin::engine::Approximation::Chebyshev, false, 531, 5},
    {"highpassInverseAnalog250", HP, kalvorin::engine::Approximation::InverseChebyshev, false, 250, 1},
    {"bandpassChebyshevDigital300", BP, kalvorin::engine::Approximation::Chebyshev, true, 300, 1},
    {"bandstopButterworthAnalog200", BS, kalvorin::engine::Approximation::Butterworth, false, 200, 1},
};
INSTANTIATE_TEST_SUITE_P(Table, LargeCurve, ::testing::ValuesIn(kLargeCurves),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(ResponsePicture, GroupDelayViewHasNoMaskAndAPositiveScale) {
  Choices choices;
  const DesignState state = DesignedWorkedBandpass(choices);
  const ResponsePicture p = BuildResponsePicture(state, choices, {1, 3}, PlotView::GroupDelay, FrequencyScale::Linear);
  EXPECT_TRUE(p.Mask.empty());
  ASSERT_EQ(p.Series.size(), 2u);
  EXPECT_TRUE(p.Series[0].MarkF.empty());
  // The scale starts at 0, or below it where the delay of the stopbands is negative, and
  // holds the whole delay.
  EXPECT_LE(p.Y.Min, 0.0);
  for (const PlotSeries& s : p.Series)
    for (double d : s.Value) {
      EXPECT_GE(d, p.Y.Min);
      EXPECT_LE(d, p.Y.Max);
    }
  EXPECT_GT(p.Y.Max, 0.0);
  EXPECT_LT(p.Y.Max, 1.0);  // seconds: a few milliseconds for this filter
  EXPECT_EQ(p.X.Min, 0.0);
  EXPECT_EQ(p.YTitle, "τгр, с");  // digital: seconds
}

TEST(ResponsePicture, RangeOfLessThanADecadeIsDrawnOnALinearAxis) {
  Choices choices;
  const DesignState state = DesignedWorkedBandpass(choices);
  // The passband detail spans 727..2750 Hz: a logarithmic axis would label only 1000.
  const ResponsePicture detail =
      BuildResponsePicture(state, choices, {1}, PlotView::PassbandDetail, FrequencyScale::Logarithmic);
  EXPECT_EQ(detail.Scale, FrequencyScale::Linear);
  ASSERT_EQ(detail.Series.size(), 1u);
  const std::vector<double>& f = detail.Series[0].F;
  EXPECT_NEAR(f[2] - f[1], f[3] - f[2], 1e-9 * f[3]);
  EXPECT_EQ(BuildResponsePicture(state, choices, {1}, PlotView::Attenuation, FrequencyScale::Logarithmic).Scale,
            FrequencyScale::Logarithmic);
}

TEST(ResponsePicture, VariantWithoutFilterGetsANoteInsteadOfACurve) {
  // Butterworth has no part-of-band variants: rows 4.. show "*******".
  RunInputs in;
  in.Current = Choices{LP, kalvorin::engine::Approximation::Butterworth, kalvorin::engine::Realization::Analog,
                       kalvorin::engine::ToleranceSystem::Decibels};
  in.Separator = '.';
  in.Texts.First.Text = "1";
  in.Texts.Second.Text = "40";
  in.Texts.F1 = "1000";
  in.Texts.F2 = "2000";
  in.Texts.SamplingFrequency = "0";
  DesignState state;
  ASSERT_TRUE(RunDesign(RunFromTable, in, state).Designed);
  const std::vector<VariantRow> rows = ShowVariants(state, RowContext{LP, kalvorin::engine::Approximation::Butterworth,
                                                                         kalvorin::engine::ToleranceSystem::Decibels, '.'});
  int missing = 0;
  for (const VariantRow& r : rows)
    if (!r.Available) missing = r.Number;
  ASSERT_NE(missing, 0);
  const ResponsePicture p =
      BuildResponsePicture(state, in.Current, {1, missing}, PlotView::Attenuation, FrequencyScale::Logarithmic);
  ASSERT_EQ(p.Series.size(), 1u);
  ASSERT_EQ(p.Notes.size(), 1u);
  EXPECT_EQ(p.Notes[0].rfind("Вариант " + std::to_string(missing) + ": ", 0), 0u);
  EXPECT_EQ(p.X.Max, 20000.0);
}

}  // namespace
