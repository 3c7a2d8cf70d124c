#include "engine/design.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "engine/characteristic.h"
#include "engine/bands.h"
#include "engine/order.h"
#include "engine_test_support.h"
#include "support/engine_types_io.h"

namespace kalvorin::engine {
namespace {

using enum FilterKind;
using enum Approximation;

// Every double field of the record, for the check that none holds inf or nan.
bool AllFinite(const DesignState& s) {
  for (double v : {s.dA, s.A0, s.MinRippleDA, s.MaxAttenA0, s.F1, s.F2, s.F3, s.F4,
                   s.EdgeLimit1, s.EdgeLimit2, s.EdgeLimit3, s.EdgeLimit4, s.SearchResult1,
                   s.SearchResult2, s.SearchResult3, s.SearchResult4, s.SearchMetric1,
                   s.SearchMetric2, s.SearchMetric3, s.OptimResult1, s.OptimResult2,
                   s.OptimMetric, s.OptimResult3, s.OptimResult4, s.AchievedSelectivity,
                   s.BalancedDA, s.BalancedA0, s.SamplingFrequency}) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

double RelativeError(double actual, double expected) {
  return std::fabs((actual - expected) / expected);
}

// Squared ripple factor of d dB, and the discrimination of a pair of tolerances.
using testing::EpsSquared;
double Discrimination(double dA, double A0) {
  return std::sqrt(EpsSquared(A0) / EpsSquared(dA));
}

// ---- The lowpass example -------------------------------------------------------------

struct LowpassCase {
  const char* name;
  Approximation approximation;
  int order;
  double omegaN, minRipple, maxAtten, balancedDA, balancedA0;
};
void PrintTo(const LowpassCase& c, std::ostream* os) { *os << c.name; }

// Reference values: lowpass F1 = 1000, F2 = 2000, dA = 1 dB, A0 = 40 dB of the design
// tables of this program (orders 8, 5, 5, 4; W = 256, 362, 362, 773.978), every number
// recomputed by a multi-precision evaluation of the same formulas with ΩN of
// Zolotarev-Cauer the exact solution of the degree equation.
const LowpassCase kLowpassCases[] = {
    {"butterworth", Butterworth, 8, 1.9349683614820612, 0.61668302922113787,
     42.296801989908895, 0.83864918188536943, 41.449140899929541},
    {"chebyshev", Chebyshev, 5, 1.8027913655774851, 0.31934395814195221, 45.306046159825742,
     0.66588046229371941, 43.367684412753935},
    {"inverseChebyshev", InverseChebyshev, 5, 1.8027913655774851, 0.31934395814195221,
     45.306046159825742, 0.66588046229371941, 43.367684412753935},
    {"zolotarevCauer", ZolotarevCauer, 4, 1.5154840743221604, 0.071892562006748919,
     51.906348077461790, 0.40134924200672365, 47.634249500281151},
};

class LowpassExampleTest : public ::testing::TestWithParam<LowpassCase> {};

TEST_P(LowpassExampleTest, MinimalOrderAndCommonResults) {
  const LowpassCase& c = GetParam();
  DesignState state;
  DesignFilter(Lowpass, c.approximation, 1000, 2000, 0, 0, 1.0, 40.0, 0.0, state);
  EXPECT_EQ(state.Order, c.order);
  EXPECT_LT(RelativeError(state.AchievedSelectivity, c.omegaN), 1e-12);
  // The Zolotarev-Cauer W carries the ten-digit π of the product form.
  EXPECT_LT(RelativeError(state.MinRippleDA, c.minRipple), 3e-9);
  EXPECT_LT(RelativeError(state.MaxAttenA0, c.maxAtten), 1e-9);
  EXPECT_LT(RelativeError(state.BalancedDA, c.balancedDA), 3e-9);
  EXPECT_LT(RelativeError(state.BalancedA0, c.balancedA0), 1e-9);
  EXPECT_LT(RelativeError(state.EdgeLimit1, 2000 / c.omegaN), 1e-12);
  EXPECT_LT(RelativeError(state.EdgeLimit2, 1000 * c.omegaN), 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Table, LowpassExampleTest, ::testing::ValuesIn(kLowpassCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(DesignFilter, ZolotarevCauerEdgeLimitsMatchTable) {
  DesignState state;
  DesignFilter(Lowpass, ZolotarevCauer, 1000, 2000, 0, 0, 1.0, 40.0, 0.0, state);
  EXPECT_NEAR(state.EdgeLimit1, 1319.71, 0.005);
  EXPECT_NEAR(state.EdgeLimit2, 1515.48, 0.005);
}

TEST(DesignFilter, ButterworthMarksVariantResultsAbsentAndKeepsSearches) {
  DesignState state;
  state.SearchResult2 = SearchFailedAt(3);
  state.OptimResult1 = 1234.0;
  DesignFilter(Lowpass, Butterworth, 1000, 2000, 0, 0, 1.0, 40.0, 0.0, state);
  EXPECT_EQ(state.SearchMetric1, NoResult);
  EXPECT_EQ(state.SearchMetric2, NoResult);
  EXPECT_EQ(state.SearchMetric3, NoResult);
  EXPECT_EQ(state.OptimMetric, NoResult);
  EXPECT_EQ(state.SearchResult1, SearchNotComputed);
  EXPECT_EQ(state.SearchResult2, SearchFailedAt(3));
  EXPECT_EQ(state.OptimResult1, 1234.0);
}

// ---- Orders: minimal, given, below minimal ---------------------------------------------

struct Requirement {
  const char* name;
  FilterKind kind;
  double F1, F2, F3, F4, dA, A0;
};
void PrintTo(const Requirement& c, std::ostream* os) { *os << c.name; }

const Requirement kRequirements[] = {
    {"lowpass", Lowpass, 1000, 2000, 0, 0, 1.0, 40.0},
    {"lowpassNarrowTransition", Lowpass, 1000, 1030, 0, 0, 0.1, 80.0},
    {"lowpassFarApart", Lowpass, 1000, 2000, 0, 0, 0.01, 150.0},
    {"lowpassSmallestRipple", Lowpass, 300, 900, 0, 0, 1e-7, 150.0},
    {"lowpassLargestRipple", Lowpass, 300, 310, 0, 0, 7.0, 8.0},
    {"highpass", Highpass, 500, 800, 0, 0, 0.5, 60.0},
    {"bandpass", Bandpass, 800, 1000, 2000, 2500, 1.0, 40.0},
    {"bandpassAsymmetric", Bandpass, 700, 1000, 2000, 2100, 0.2, 70.0},
    {"bandstop", Bandstop, 800, 1000, 2000, 2500, 1.0, 40.0},
    {"bandstopNarrow", Bandstop, 900, 1000, 1100, 1200, 3.0, 20.0},
};

// Ωs by its definition, not by the engine's formulas: the smallest prototype frequency of
// the requirement's stopband edges, its passband edges mapped to 1.
double RequiredSelectivity(const Requirement& r) {
  const auto bandpass = [&](double f) { return std::fabs(f * f - r.F2 * r.F3) / ((r.F3 - r.F2) * f); };
  const auto bandstop = [&](double f) { return (r.F4 - r.F1) * f / std::fabs(f * f - r.F1 * r.F4); };
  switch (r.kind) {
    case Lowpass:
    case Highpass: return r.F2 / r.F1;
    case Bandpass: return std::min(bandpass(r.F1), bandpass(r.F4));
    case Bandstop: break;
  }
  return std::min(bandstop(r.F2), bandstop(r.F3));
}

class RequirementTest : public ::testing::TestWithParam<Requirement> {
 protected:
  DesignState Design(Approximation approximation, double order) const {
    const Requirement& r = GetParam();
    DesignState state;
    state.Order = -7;  // shows whether the run wrote it
    DesignFilter(r.kind, approximation, r.F1, r.F2, r.F3, r.F4, r.dA, r.A0, order, state);
    return state;
  }
};

TEST_P(RequirementTest, MinimalOrderMeetsBothTolerancesAndOneLessDoesNot) {
  const Requirement& r = GetParam();
  for (Approximation approximation : {Butterworth, Chebyshev, InverseChebyshev, ZolotarevCauer}) {
    SCOPED_TRACE(approximation);
    const DesignState s = Design(approximation, 0.0);
    ASSERT_GE(s.Order, 1);
    ASSERT_TRUE(AllFinite(s));
    const double slack = 1e-9;
    EXPECT_LE(s.MinRippleDA, r.dA * (1 + slack));
    EXPECT_GE(s.MaxAttenA0, r.A0 * (1 - slack));
    EXPECT_LE(s.AchievedSelectivity, RequiredSelectivity(r) * (1 + slack));
    EXPECT_LE(s.BalancedDA, r.dA * (1 + slack));
    EXPECT_GE(s.BalancedA0, r.A0 * (1 - slack));
    // The balanced pair describes one filter: its discrimination is the W of the order.
    const double W = AchievableDiscrimination(s.Order, FamilyOf(approximation),
                                              RequiredSelectivity(r));
    EXPECT_LT(RelativeError(Discrimination(s.BalancedDA, s.BalancedA0), W), 1e-8);
    if (s.Order > 1) {
      const DesignState below = Design(approximation, s.Order - 1);
      EXPECT_EQ(below.Order, -7);
      EXPECT_LT(below.MaxAttenA0, r.A0 * (1 + slack));
      EXPECT_GT(below.MinRippleDA, r.dA * (1 - slack));
      EXPECT_GT(below.AchievedSelectivity, RequiredSelectivity(r) * (1 - slack));
    }
  }
}

TEST_P(RequirementTest, GivenMinimalOrderRepeatsTheResultsAndLeavesOrderAlone) {
  for (Approximation approximation : {Butterworth, Chebyshev, ZolotarevCauer}) {
    SCOPED_TRACE(approximation);
    const DesignState minimal = Design(approximation, 0.0);
    const DesignState given = Design(approximation, minimal.Order);
    EXPECT_EQ(given.Order, -7);
    EXPECT_EQ(given.MinRippleDA, minimal.MinRippleDA);
    EXPECT_EQ(given.MaxAttenA0, minimal.MaxAttenA0);
    EXPECT_EQ(given.AchievedSelectivity, minimal.AchievedSelectivity);
    EXPECT_EQ(given.EdgeLimit1, minimal.EdgeLimit1);
    EXPECT_EQ(given.EdgeLimit2, minimal.EdgeLimit2);
    EXPECT_EQ(given.EdgeLimit3, minimal.EdgeLimit3);
    EXPECT_EQ(given.EdgeLimit4, minimal.EdgeLimit4);
    EXPECT_EQ(given.BalancedDA, minimal.BalancedDA);
    EXPECT_EQ(given.BalancedA0, minimal.BalancedA0);
  }
}

TEST_P(RequirementTest, BothChebyshevKindsShareTheCommonResults) {
  const DesignState direct = Design(Chebyshev, 0.0);
  const DesignState inverse = Design(InverseChebyshev, 0.0);
  EXPECT_EQ(direct.Order, inverse.Order);
  EXPECT_EQ(direct.MinRippleDA, inverse.MinRippleDA);
  EXPECT_EQ(direct.MaxAttenA0, inverse.MaxAttenA0);
  EXPECT_EQ(direct.AchievedSelectivity, inverse.AchievedSelectivity);
  EXPECT_EQ(direct.EdgeLimit1, inverse.EdgeLimit1);
  EXPECT_EQ(direct.EdgeLimit4, inverse.EdgeLimit4);
  EXPECT_EQ(direct.BalancedDA, inverse.BalancedDA);
  EXPECT_EQ(direct.BalancedA0, inverse.BalancedA0);
}

INSTANTIATE_TEST_SUITE_P(Table, RequirementTest, ::testing::ValuesIn(kRequirements),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(DesignFilter, OrderBelowMinimalMovesEverythingBeyondTheRequirement) {
  DesignState state;
  DesignFilter(Lowpass, Chebyshev, 1000, 2000, 0, 0, 1.0, 40.0, 3.0, state);
  EXPECT_EQ(state.Order, 0);
  EXPECT_GT(state.MinRippleDA, 1.0);
  EXPECT_LT(state.MaxAttenA0, 40.0);
  EXPECT_GT(state.AchievedSelectivity, 2.0);
  EXPECT_LT(state.EdgeLimit1, 1000.0);
  EXPECT_GT(state.EdgeLimit2, 2000.0);
}

TEST(DesignFilter, LowpassAndHighpassLeaveTheUpperEdgeLimits) {
  for (FilterKind kind : {Lowpass, Highpass}) {
    DesignState state;
    state.EdgeLimit3 = 11.0;
    state.EdgeLimit4 = 12.0;
    DesignFilter(kind, ZolotarevCauer, 1000, 2000, 0, 0, 1.0, 40.0, 0.0, state);
    EXPECT_EQ(state.EdgeLimit3, 11.0);
    EXPECT_EQ(state.EdgeLimit4, 12.0);
  }
}

TEST(DesignFilter, BandEdgeLimitsComeFromTheBandMapping) {
  // Bandpass and bandstop 800/1000/2000/2500, 1 dB / 40 dB: Ωs = 1.7; the limits are
  // those of the band mapping at the reached ΩN.
  for (FilterKind kind : {Bandpass, Bandstop}) {
    DesignState state;
    DesignFilter(kind, ZolotarevCauer, 800, 1000, 2000, 2500, 1.0, 40.0, 0.0, state);
    DesignState mapped;
    if (kind == Bandpass) {
      MapEdgesBandpass(state.AchievedSelectivity, 800, 1000, 2000, 2500, mapped);
    } else {
      MapEdgesBandstop(state.AchievedSelectivity, 800, 1000, 2000, 2500, mapped);
    }
    EXPECT_EQ(state.EdgeLimit1, mapped.EdgeLimit1);
    EXPECT_EQ(state.EdgeLimit2, mapped.EdgeLimit2);
    EXPECT_EQ(state.EdgeLimit3, mapped.EdgeLimit3);
    EXPECT_EQ(state.EdgeLimit4, mapped.EdgeLimit4);
  }
}

// ---- Faults that broke ------------------------------------------------------------------

TEST(DesignFilter, SmallRippleDecibelsKeepTheirDigits) {
  // 10^(0.1·d) − 1 and 10·log10(y + 1) lost every digit for small values: a ripple of
  // 1e-16 dB came out as 0 and ρ as 1/0. References: multi-precision evaluation.
  DesignState state;
  DesignFilter(Lowpass, Chebyshev, 1000, 2000, 0, 0, 1e-16, 40.0, 5.0, state);
  EXPECT_LT(RelativeError(state.MaxAttenA0, 1.3104399999980229e-11), 1e-12);
  DesignFilter(Lowpass, Chebyshev, 1000, 2000, 0, 0, 1e-16, 40.0, 0.0, state);
  EXPECT_TRUE(AllFinite(state));
  EXPECT_GT(state.BalancedDA, 0.0);
  EXPECT_LE(state.BalancedDA, 1e-16);
  DesignFilter(Lowpass, Chebyshev, 1000, 2000, 0, 0, 1.0, 40.0, 20.0, state);
  EXPECT_LT(RelativeError(state.MinRippleDA, 2.30090649314581850e-18), 1e-12);
}

TEST(DesignFilter, HighOrderBalancedPairStillDescribesOneFilter) {
  // At N = 30 the balanced ripple is far below 1e-3 dB, where 34 bisection steps left
  // the two balanced values up to 170 dB apart from one filter.
  DesignState state;
  DesignFilter(Lowpass, Chebyshev, 1000, 2000, 0, 0, 1.0, 40.0, 30.0, state);
  ASSERT_LT(state.BalancedDA, 1e-9);  // x below 2^-34
  const double W = AchievableDiscrimination(30, ChebyshevFamily, 2.0);
  EXPECT_LT(RelativeError(Discrimination(state.BalancedDA, state.BalancedA0), W), 1e-9);
}

TEST(DesignFilter, OverflowingDiscriminationBecomesTheOverflowMark) {
  // cosh(1000·arccosh 2) and 1/k1 at N = 1000 leave the double range: the results built
  // on W are marked, never inf or nan; ΩN and the edge limits stay meaningful.
  for (Approximation approximation : {Chebyshev, InverseChebyshev, ZolotarevCauer}) {
    DesignState state;
    DesignFilter(Lowpass, approximation, 1000, 2000, 0, 0, 1.0, 40.0, 1000.0, state);
    EXPECT_TRUE(AllFinite(state)) << approximation;
    EXPECT_EQ(state.MinRippleDA, OverflowSentinel);
    EXPECT_EQ(state.MaxAttenA0, OverflowSentinel);
    EXPECT_EQ(state.BalancedDA, OverflowSentinel);
    EXPECT_EQ(state.BalancedA0, OverflowSentinel);
    EXPECT_GE(state.AchievedSelectivity, 1.0);
    EXPECT_LT(state.AchievedSelectivity, 1.01);
  }
}

TEST(DesignFilter, DiscriminationBeyondSquaredDoubleRangeStaysFinite) {
  // W = 2^1000 is a double, W² and the quartic's coefficients are not: the attenuation
  // and the balanced split are formed without overflowing. Reference: multi-precision.
  DesignState state;
  DesignFilter(Lowpass, Butterworth, 1000, 2000, 0, 0, 1.0, 40.0, 1000.0, state);
  EXPECT_TRUE(AllFinite(state));
  EXPECT_LT(RelativeError(state.MaxAttenA0, 6014.7316600358227), 1e-12);
  EXPECT_GE(state.MinRippleDA, 0.0);
  EXPECT_GT(state.BalancedA0, 40.0);
  EXPECT_GT(state.BalancedDA, 0.0);
  EXPECT_LT(state.BalancedDA, 1.0);
}

TEST(DesignFilter, EdgesOneRoundingApartCapTheOrderAndEndAtOnce) {
  // Selectivity 1 + 2^-52: the Butterworth exact order is 2.4e16 and is capped before
  // its conversion to int; the other families stay finite, and every result too.
  const double F1 = 1.9999999999999998;
  ASSERT_EQ(LowHighSelectivity(F1, 2.0), 1.0 + std::ldexp(1.0, -52));
  for (Approximation approximation : {Butterworth, Chebyshev, ZolotarevCauer}) {
    DesignState state;
    DesignFilter(Lowpass, approximation, F1, 2.0, 0, 0, 1.0, 40.0, 0.0, state);
    if (approximation == Butterworth) {
      EXPECT_EQ(state.Order, static_cast<int>(MaxExactOrder) + 1);
    }
    EXPECT_GE(state.Order, 1) << approximation;
    EXPECT_TRUE(AllFinite(state)) << approximation;
  }
}

}  // namespace
}  // namespace kalvorin::engine
