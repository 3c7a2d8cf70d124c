#include "core/variant_filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/design_run.h"
#include "core/messages.h"
#include "engine/prototype.h"
#include "engine/sections.h"
#include "engine/synthesis.h"

namespace {

using namespace kalvorin::core;
using kalvorin::engine::Approximation;
using kalvorin::engine::DesignState;
using kalvorin::engine::FilterKind;
using kalvorin::engine::ListIndex;
using kalvorin::engine::Realization;
using kalvorin::engine::ToleranceSystem;

constexpr FilterKind LP = FilterKind::Lowpass, HP = FilterKind::Highpass, BP = FilterKind::Bandpass,
                     BS = FilterKind::Bandstop;
constexpr Approximation Butterworth = Approximation::Butterworth, Chebyshev = Approximation::Chebyshev,
                        InverseChebyshev = Approximation::InverseChebyshev,
                        ZolotarevCauer = Approximation::ZolotarevCauer;

const char* const KindNames[] = {"lowpass", "highpass", "bandpass", "bandstop"};
const char* const ApproxNames[] = {"butterworth", "chebyshev", "inverseChebyshev", "zolotarevCauer"};

struct Requirement {
  const char* dA;
  const char* A0;
  const char* edges[4];
  const char* fs;  // "0" for analog
};

// A design run of the requirement, then (raise > 0) the order-only run at the minimal
// order plus `raise` prototype orders.
DesignState Design(FilterKind kind, Approximation approx, const Requirement& r, int raise) {
  RunInputs in;
  const bool digital = std::string(r.fs) != "0";
  in.Current = Choices{kind, approx, digital ? Realization::Digital : Realization::Analog, ToleranceSystem::Decibels};
  in.Texts.First.Text = r.dA;
  in.Texts.Second.Text = r.A0;
  in.Texts.F1 = r.edges[0];
  in.Texts.F2 = r.edges[1];
  in.Texts.F3 = r.edges[2] ? r.edges[2] : "";
  in.Texts.F4 = r.edges[3] ? r.edges[3] : "";
  in.Texts.SamplingFrequency = r.fs;
  in.Separator = '.';
  DesignState s;
  const RunOutcome first = RunDesign(RunFromTable, in, s);
  EXPECT_TRUE(first.Designed) << first.Message;
  if (raise > 0) {
    s.Order += raise;
    RunDesign(RunOrderOnly, in, s);
  }
  return s;
}

Choices ChoicesOf(FilterKind kind, Approximation approx, const DesignState& s) {
  return Choices{kind, approx, s.SamplingFrequency != 0.0 ? Realization::Digital : Realization::Analog,
                 ToleranceSystem::Decibels};
}

double Attenuation(const VariantFilter& f, double frequency) {
  return ResponseOf(f, {frequency}).Attenuation_dB.front();
}

double Tolerance(double dB) { return 1e-9 + 1e-9 * std::fabs(dB); }

// What the rounding of an edge itself moves the attenuation there: |dA/d ln f| times a few
// units of double rounding. A transition band of 1e-7 (an elliptic filter twenty orders
// above the minimal one) makes the slope at the edges some 1e9 dB, so the digital edges,
// un-warped to double and warped again, or section coefficients rounded to double, move
// the attenuation by 1e-8 dB there however exact the filter is.
double EdgeAllowance(const VariantFilter& f, double edge, double roundings) {
  const double h = 1e-9;
  const FilterResponse r = ResponseOf(f, {edge * (1.0 - h), edge * (1.0 + h)});
  const double slope = std::fabs(r.Attenuation_dB[1] - r.Attenuation_dB[0]) / (2.0 * h);
  return slope * roundings * 2.220446049250313e-16;
}

// The passband and stopband intervals of a row (un-warped edges), each as [lo, hi]; the
// open ends a decade beyond the outer edges, or at Fs/2.
struct Bands {
  std::vector<std::pair<double, double>> pass, stop;
  std::vector<double> passEdges, stopEdges;
};
Bands BandsOf(FilterKind kind, const std::vector<double>& e, double fs) {
  const double top = fs != 0.0 ? fs / 2.0 * (1.0 - 1e-9) : 10.0 * e.back();
  const double bottom = e.front() / 10.0;
  switch (kind) {
    case LP: return {{{bottom, e[0]}}, {{e[1], top}}, {e[0]}, {e[1]}};
    case HP: return {{{e[1], top}}, {{bottom, e[0]}}, {e[1]}, {e[0]}};
    case BP: return {{{e[1], e[2]}}, {{bottom, e[0]}, {e[3], top}}, {e[1], e[2]}, {e[0], e[3]}};
    case BS: break;
  }
  return {{{bottom, e[0]}, {e[3], top}}, {{e[1], e[2]}}, {e[0], e[3]}, {e[1], e[2]}};
}

std::vector<double> LogGrid(double lo, double hi, int n) {
  std::vector<double> g;
  for (int i = 0; i <= n; ++i) g.push_back(lo * std::pow(hi / lo, static_cast<double>(i) / n));
  g.back() = hi;
  return g;
}

struct DesignCase {
  FilterKind kind;
  Approximation approx;
  bool digital;
  int raise;
};
std::string Name(const DesignCase& c) {
  return std::string(KindNames[ListIndex(c.kind)]) + "_" + ApproxNames[ListIndex(c.approx)] + (c.digital ? "_digital" : "_analog") +
         "_plus" + std::to_string(c.raise);
}

std::vector<DesignCase> AllDesigns() {
  std::vector<DesignCase> cases;
  for (FilterKind kind : {LP, HP, BP, BS})
    for (Approximation approx : {Butterworth, Chebyshev, InverseChebyshev, ZolotarevCauer})
      for (bool digital : {false, true})
        for (int raise : {0, 3, 20}) cases.push_back({kind, approx, digital, raise});
  return cases;
}

class VariantFilterMeetsRow : public ::testing::TestWithParam<DesignCase> {};

// The worked requirements of the README: 1 dB / 40 dB, lowpass and highpass at 1000 and
// 2000, bandpass and bandstop at 800, 1000, 2000, 2500, digital at 8000. The reference is
// each row itself (its ripple, attenuation and edges as the table computes them): the
// filter must reach R at every passband edge and A at the binding stopband edge.
TEST_P(VariantFilterMeetsRow, AtItsEdgesOnADenseGridAndWithStablePoles) {
  const DesignCase& c = GetParam();
  const bool band = kalvorin::engine::HasFourEdges(c.kind);
  const Requirement r{"1", "40",
                      {band ? "800" : "1000", band ? "1000" : "2000", band ? "2000" : nullptr, band ? "2500" : nullptr},
                      c.digital ? "8000" : "0"};
  const DesignState s = Design(c.kind, c.approx, r, c.raise);
  const Choices choices = ChoicesOf(c.kind, c.approx, s);
  RowContext ctx{c.kind, c.approx, ToleranceSystem::Decibels, '.'};
  int built = 0;
  for (const VariantRow& row : ShowVariants(s, ctx)) {
    const VariantFilter f = FilterOfRow(s, choices, row);
    SCOPED_TRACE("variant " + std::to_string(row.Number));
    if (!row.Available) {
      EXPECT_FALSE(f.Available);
      EXPECT_EQ(f.Reason, messages::FilterVariantUnavailable);
      continue;
    }
    if (!f.Available) {
      // Only a transition band below the resolution of the edges may refuse a shown row.
      EXPECT_EQ(f.Reason, messages::FilterDegenerateTransition);
      continue;
    }
    ++built;
    const double R = row.Ripple_dB;
    const double A = row.Attenuation_dB;
    const Bands b = BandsOf(c.kind, row.Edges, s.SamplingFrequency);
    for (double e : b.passEdges)
      EXPECT_NEAR(Attenuation(f, e), R, Tolerance(R) + EdgeAllowance(f, e, 8)) << "passband edge " << e;
    double binding = INFINITY;
    double bindingAllowance = 0.0;
    for (double e : b.stopEdges) {
      const double a = Attenuation(f, e);
      if (a < binding) bindingAllowance = EdgeAllowance(f, e, 8);
      binding = std::min(binding, a);
    }
    EXPECT_NEAR(binding, A, Tolerance(A) + bindingAllowance);

    double passMax = -INFINITY, passMin = INFINITY, stopMin = INFINITY;
    for (const auto& [lo, hi] : b.pass) {
      const FilterResponse resp = ResponseOf(f, LogGrid(lo, hi, 400));
      for (double a : resp.Attenuation_dB) {
        passMax = std::max(passMax, a);
        passMin = std::min(passMin, a);
      }
    }
    for (const auto& [lo, hi] : b.stop) {
      for (double a : ResponseOf(f, LogGrid(lo, hi, 400)).Attenuation_dB) stopMin = std::min(stopMin, a);
    }
    double passAllowance = 0.0;
    for (double e : b.passEdges) passAllowance = std::max(passAllowance, EdgeAllowance(f, e, 8));
    EXPECT_LE(passMax, R + Tolerance(R) + passAllowance);
    EXPECT_GE(stopMin, A - Tolerance(A) - bindingAllowance);
    // The largest passband gain is 0 dB: no gain above it, and the grid comes close to it
    // (the exact peaks are checked on the prototypes).
    EXPECT_GE(passMin, -Tolerance(0.0));
    EXPECT_LE(passMin, 0.01 * R + 1e-12);  // the response carries ~1e-14 dB of rounding

    for (const std::complex<double>& p : f.Poles) {
      if (f.Digital)
        EXPECT_LT(std::abs(p), 1.0);
      else
        EXPECT_LT(p.real(), 0.0);
    }
    // The sections and the zeros and poles give the same response.
    ASSERT_FALSE(f.Sections.empty());
    for (double e : b.passEdges) {
      const double x = 2.0 * std::numbers::pi * e / (f.Digital ? f.SamplingFrequency : 1.0);
      const double sos = -20.0 * static_cast<double>(std::log10(std::abs(
                                     kalvorin::engine::EvaluateSections(f.Sections, f.Digital, x))));
      // Each rounded coefficient moves the roots by a unit of double rounding relative to
      // the section's scale: a few hundred units in all at these orders.
      EXPECT_NEAR(sos, R, Tolerance(R) + EdgeAllowance(f, e, 512));
    }
  }
  EXPECT_GT(built, 0);
}

INSTANTIATE_TEST_SUITE_P(WorkedRequirements, VariantFilterMeetsRow, ::testing::ValuesIn(AllDesigns()),
                         [](const auto& i) { return Name(i.param); });

// Zolotarev-Cauer rows whose A the order formulas (with TenDigitPi) put a hair above
// what the degree equation gives at the row's ripple and edges: the filter keeps the
// row's A at its stopband edge, its ripple within 1e-9 dB plus 1e-9 of R.
// Reference: the degree equation itself (engine::EllipticStopbandAttenuation at the row's
// R and selectivity), which must fall short for the case to be one.
struct EllipticRowCase {
  const char* name;
  Requirement requirement;
  int order;
  int variant;
};
const EllipticRowCase kEllipticRows[] = {
    {"leastRippleOrder9", {"0.5", "40", {"1000", "1300", nullptr, nullptr}, "0"}, 9, 2},
    {"balancedOrder9", {"0.5", "40", {"1000", "1300", nullptr, nullptr}, "0"}, 9, 1},
    {"movedEdgeDigitalOrder7", {"0.5", "40", {"1000", "1300", nullptr, nullptr}, "8000"}, 7, 6},
    {"greatestAttenuationOrder9", {"0.1", "60", {"1000", "1200", nullptr, nullptr}, "0"}, 9, 3},
};

TEST(VariantFilter, EllipticRowsAskingAHairMoreThanTheirOrderKeepTheirAttenuation) {
  for (const EllipticRowCase& c : kEllipticRows) {
    SCOPED_TRACE(c.name);
    DesignState s = Design(LP, ZolotarevCauer, c.requirement, 0);
    s.Order = c.order;
    RunInputs in;
    in.Current = ChoicesOf(LP, ZolotarevCauer, s);
    RunDesign(RunOrderOnly, in, s);
    ASSERT_EQ(s.Order, c.order);
    const VariantRow row = ShowVariants(s, RowContext{LP, ZolotarevCauer, ToleranceSystem::Decibels, '.'})[c.variant - 1];
    ASSERT_TRUE(row.Available);
    kalvorin::engine::PrototypeSpec p;
    p.Approx = ZolotarevCauer;
    p.N = c.order;
    p.Ripple_dB = row.Ripple_dB;
    p.Excess = kalvorin::engine::SelectivityExcess(LP, row.StoredEdges[0], row.StoredEdges[1], 0.0, 0.0);
    ASSERT_LT(static_cast<double>(kalvorin::engine::EllipticStopbandAttenuation(p)), row.Attenuation_dB - 1e-9);
    const VariantFilter f = FilterOfRow(s, in.Current, row);
    ASSERT_TRUE(f.Available) << f.Reason;
    EXPECT_GE(Attenuation(f, row.Edges[1]), row.Attenuation_dB - 1e-12 * row.Attenuation_dB);
    EXPECT_LE(Attenuation(f, row.Edges[0]), row.Ripple_dB + Tolerance(row.Ripple_dB));
    // The statement's ripple and attenuation are those of the filter built.
    EXPECT_GE(f.Attenuation_dB, row.Attenuation_dB - 1e-12 * row.Attenuation_dB);
    EXPECT_LE(f.Ripple_dB, row.Ripple_dB + Tolerance(row.Ripple_dB));
  }
}

TEST(VariantFilter, ExcludedAndMissingVariantsHaveTheirReasons) {
  const Requirement r{"1", "40", {"1000", "2000", nullptr, nullptr}, "0"};
  const DesignState s = Design(LP, Chebyshev, r, 0);
  const Choices choices = ChoicesOf(LP, Chebyshev, s);
  // Chebyshev excludes variant 7 of a lowpass; a lowpass has no variant 9.
  EXPECT_EQ(FilterOfVariant(s, choices, 7).Reason, messages::FilterVariantUnavailable);
  EXPECT_EQ(FilterOfVariant(s, choices, 9).Reason, messages::FilterNoSuchVariant);
  const VariantFilter one = FilterOfVariant(s, choices, 1);
  ASSERT_TRUE(one.Available);
  EXPECT_TRUE(one.Reason.empty());
  EXPECT_EQ(one.Poles.size(), 5u);
  EXPECT_TRUE(one.Zeros.empty());
  ASSERT_TRUE(one.Gain.has_value());
  EXPECT_NEAR(std::log10(*one.Gain), one.Log10Gain, 1e-12);
}

// Order 1000 with edges in Hz: the analog gain is about 10^3800, outside the double range.
TEST(VariantFilter, HugeAnalogGainIsGivenAsItsLogarithmNeverAsInfinity) {
  const Requirement r{"1", "40", {"1000", "2000", nullptr, nullptr}, "0"};
  DesignState s = Design(LP, Butterworth, r, 0);
  s.Order = 1000;
  RunInputs in;
  in.Current = Choices{LP, Butterworth, Realization::Analog, ToleranceSystem::Decibels};
  RunDesign(RunOrderOnly, in, s);
  const VariantFilter f = FilterOfVariant(s, ChoicesOf(LP, Butterworth, s), 4);
  ASSERT_TRUE(f.Available) << f.Reason;
  EXPECT_FALSE(f.Gain.has_value());
  EXPECT_GT(f.Log10Gain, 3000.0);
  ASSERT_EQ(f.Sections.size(), 500u);
  for (const auto& sec : f.Sections)
    for (double v : sec) EXPECT_TRUE(std::isfinite(v));
  const std::vector<VariantRow> rows = ShowVariants(s, RowContext{LP, Butterworth, ToleranceSystem::Decibels, '.'});
  EXPECT_NEAR(Attenuation(f, rows[3].Edges[0]), 1.0, Tolerance(1.0));
  EXPECT_NEAR(Attenuation(f, rows[3].Edges[1]), 40.0, Tolerance(40.0));
}

TEST(VariantFilter, DefaultGridRunsADecadeBeyondTheEdgesOrToHalfTheSamplingFrequency) {
  const Requirement analog{"1", "40", {"800", "1000", "2000", "2500"}, "0"};
  const DesignState a = Design(BP, ZolotarevCauer, analog, 0);
  const std::vector<double> g = DefaultResponseGrid(a, ChoicesOf(BP, ZolotarevCauer, a), 5);
  ASSERT_EQ(g.size(), 5u);
  EXPECT_DOUBLE_EQ(g.front(), 80.0);
  EXPECT_DOUBLE_EQ(g.back(), 25000.0);
  EXPECT_NEAR(g[2], std::sqrt(80.0 * 25000.0), 1e-9);
  const Requirement digital{"1", "40", {"800", "1000", "2000", "2500"}, "8000"};
  const DesignState d = Design(BP, ZolotarevCauer, digital, 0);
  const std::vector<double> h = DefaultResponseGrid(d, ChoicesOf(BP, ZolotarevCauer, d), 3);
  ASSERT_EQ(h.size(), 3u);
  EXPECT_NEAR(h.front(), 80.0, 1e-9);
  EXPECT_DOUBLE_EQ(h.back(), 4000.0);
  EXPECT_TRUE(DefaultResponseGrid(d, ChoicesOf(BP, ZolotarevCauer, d), 0).empty());
  // Every response value on the grid is finite, Fs/2 (a zero of the filter) included.
  const VariantFilter f = FilterOfVariant(d, ChoicesOf(BP, ZolotarevCauer, d), 1);
  const FilterResponse resp = ResponseOf(f, DefaultResponseGrid(d, ChoicesOf(BP, ZolotarevCauer, d), 200));
  for (std::size_t i = 0; i < resp.Frequency.size(); ++i) {
    EXPECT_TRUE(std::isfinite(resp.Attenuation_dB[i]));
    EXPECT_TRUE(std::isfinite(resp.Phase_rad[i]));
    EXPECT_TRUE(std::isfinite(resp.GroupDelay[i]));
  }
}

}  // namespace
