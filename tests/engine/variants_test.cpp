#include "engine/variants.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/design_state.h"
#include "engine/searches.h"
#include "characteristic_reference.h"
#include "engine_test_support.h"
#include "support/engine_types_io.h"

namespace kalvorin::engine {
namespace {

using enum FilterKind;
using enum Approximation;

using testing::EpsSquared;
using testing::PassProblem;
using testing::RunVariants;
using testing::StopProblem;

using testing::Fresh;

void ExpectRel(double actual, double expected, double rel) {
  EXPECT_NEAR(actual, expected, rel * std::fabs(expected));
}

// Reference values of the whole section: Chebyshev, 1 dB / 40 dB, prototype order 5.
TEST(VariantsLowpass, WorkedChebyshev) {
  DesignState s = Fresh();
  RunVariants(Lowpass, Chebyshev, 5, {1000, 2000}, 40, 1, s);
  ExpectRel(s.SearchResult1, 955.68, 5e-6);
  ExpectRel(s.SearchMetric1, 0.19274, 5e-5);
  ExpectRel(s.SearchResult2, 2092.74, 5e-6);
  ExpectRel(s.SearchMetric2, 47.563, 1e-5);
}

TEST(VariantsHighpass, WorkedChebyshevMirrorsTheLowpass) {
  DesignState s = Fresh();
  RunVariants(Highpass, Chebyshev, 5, {1000, 2000}, 40, 1, s);
  ExpectRel(s.SearchResult1, 955.68, 5e-6);
  ExpectRel(s.SearchMetric2, 47.563, 1e-5);
  ExpectRel(s.SearchResult2, 2092.74, 5e-6);
  ExpectRel(s.SearchMetric1, 0.19274, 5e-5);
  // Two different searches, each inside its own tolerance: a mirror to about 3e-9 only.
  DesignState lp = Fresh();
  RunVariants(Lowpass, Chebyshev, 5, {1000, 2000}, 40, 1, lp);
  ExpectRel(s.SearchResult1 * lp.SearchResult2, 1000.0 * 2000.0, 1e-8);
  ExpectRel(s.SearchResult2 * lp.SearchResult1, 1000.0 * 2000.0, 1e-8);
}

TEST(VariantsBandpass, WorkedChebyshev) {
  DesignState s = Fresh();
  RunVariants(Bandpass, Chebyshev, 5, {1000, 2000, 3000, 4000}, 40, 1, s);
  // Omega1 = 5 > Omega4 = 2.5: the upper stopband edge is the harder one and is moved.
  EXPECT_EQ(s.SearchResult1, NoResult);
  ExpectRel(s.SearchResult4, 4772.41, 5e-6);
  ExpectRel(s.SearchMetric2, 71.90, 1e-4);
  ExpectRel(s.SearchResult2, 2059.93, 5e-6);
  ExpectRel(s.SearchMetric1, 0.01692, 2e-4);
  ExpectRel(s.SearchResult3, 2872.59, 5e-6);
  ExpectRel(s.SearchMetric3, 0.00479, 2e-3);
  ExpectRel(s.OptimResult1, 2119.57, 5e-6);
  ExpectRel(s.OptimResult2, 2830.77, 5e-6);
  EXPECT_NEAR(s.OptimMetric, 0.000726, 1e-6);
}

TEST(VariantsBandpass, TieOfStopbandEdgesMovesTheLowerOne) {
  // F1·F4 = F2·F3 gives Omega1 = Omega4 = 5 exactly.
  DesignState s = Fresh();
  RunVariants(Bandpass, Chebyshev, 3, {1000, 2000, 3000, 6000}, 40, 1, s);
  EXPECT_EQ(s.SearchResult4, NoResult);
  EXPECT_GT(s.SearchResult1, 0.0);
  EXPECT_LT(s.SearchResult1, 1000.0);
}

TEST(VariantsBandstop, TieOfStopbandEdgesMovesTheLowerOne) {
  // F1·F4 = F2·F3 gives Omega2 = Omega3 = 5 exactly.
  DesignState s = Fresh();
  RunVariants(Bandstop, Chebyshev, 3, {1000, 2000, 3000, 6000}, 40, 1, s);
  EXPECT_EQ(s.SearchResult3, NoResult);
  EXPECT_GT(s.SearchResult2, 2000.0);
  EXPECT_LT(s.SearchResult2, 3000.0);
}

TEST(VariantsBandstop, HarderUpperStopbandEdgeIsMovedDown) {
  DesignState s = Fresh();
  // Omega2 = 1000·1800/|1.75e6 - 1e6| = 2.4 > Omega3 = 2000·1800/|4e6 - 1.75e6| = 1.6.
  RunVariants(Bandstop, ZolotarevCauer, 5, {700, 1000, 2000, 2500}, 40, 1, s);
  EXPECT_EQ(s.SearchResult2, NoResult);
  EXPECT_GT(s.SearchResult3, 1000.0);
  EXPECT_LT(s.SearchResult3, 2000.0);
  EXPECT_GT(s.SearchMetric2, 40.0);
  EXPECT_GT(s.SearchResult1, 0.0);
  EXPECT_LT(s.SearchResult1, 700.0);
  EXPECT_GT(s.SearchResult4, 2500.0);
}

TEST(VariantsLowpass, LeavesTheBandFieldsAlone) {
  DesignState s = Fresh();
  s.SearchResult3 = 11.0;
  s.SearchResult4 = 12.0;
  s.SearchMetric3 = 13.0;
  s.OptimResult1 = 14.0;
  s.OptimResult2 = 15.0;
  s.OptimResult3 = 16.0;
  s.OptimResult4 = 17.0;
  s.OptimMetric = 18.0;
  RunVariants(Lowpass, InverseChebyshev, 5, {1000, 2000}, 40, 1, s);
  RunVariants(Highpass, ZolotarevCauer, 4, {1000, 2000}, 40, 1, s);
  EXPECT_EQ(s.SearchResult3, 11.0);
  EXPECT_EQ(s.SearchResult4, 12.0);
  EXPECT_EQ(s.SearchMetric3, 13.0);
  EXPECT_EQ(s.OptimResult1, 14.0);
  EXPECT_EQ(s.OptimResult2, 15.0);
  EXPECT_EQ(s.OptimResult3, 16.0);
  EXPECT_EQ(s.OptimResult4, 17.0);
  EXPECT_EQ(s.OptimMetric, 18.0);
}

// The marks of a failed search, across order-only runs of one requirement.
TEST(GuardedSearch, FailureMarkSkipsTheSameAndHigherOrders) {
  DesignState s = Fresh();
  s.SearchResult1 = SearchFailedAt(6);
  s.SearchMetric1 = 3.0;
  RunVariants(Lowpass, Chebyshev, 6, {1000, 2000}, 40, 1, s);
  EXPECT_EQ(s.SearchResult1, -106.0);
  EXPECT_EQ(s.SearchMetric1, NoResult);
  EXPECT_GT(s.SearchResult2, 2000.0);  // the other edge is searched as usual
  RunVariants(Lowpass, Chebyshev, 7, {1000, 2000}, 40, 1, s);
  EXPECT_EQ(s.SearchResult1, -106.0);
  EXPECT_EQ(s.SearchMetric1, NoResult);
  RunVariants(Lowpass, Chebyshev, 5, {1000, 2000}, 40, 1, s);
  ExpectRel(s.SearchResult1, 955.68, 5e-6);
  ExpectRel(s.SearchMetric1, 0.19274, 5e-5);
}

// The same with a failure the searches find themselves: 1 dB / 40 dB at 1000/2000 Hz has
// both part-of-band variants up to order 7, none from order 8 on (the required edges lie
// so deep inside the transition of such a steep design that no moved edge brings their
// attenuation to the tolerance).
TEST(GuardedSearch, FailureFoundAtOrderEightIsRetriedOnlyBelowIt) {
  DesignState s = Fresh();
  RunVariants(Lowpass, Chebyshev, 8, {1000, 2000}, 40, 1, s);
  EXPECT_EQ(s.SearchResult1, -108.0);
  EXPECT_EQ(s.SearchResult2, -108.0);
  RunVariants(Lowpass, Chebyshev, 9, {1000, 2000}, 40, 1, s);
  EXPECT_EQ(s.SearchResult1, -108.0);
  EXPECT_EQ(s.SearchMetric1, NoResult);
  RunVariants(Lowpass, Chebyshev, 7, {1000, 2000}, 40, 1, s);
  EXPECT_GT(s.SearchResult1, 0.0);
  EXPECT_LT(s.SearchResult1, 1000.0);
  EXPECT_GT(s.SearchResult2, 2000.0);
  EXPECT_GT(s.SearchMetric2, 100.0);
}

TEST(GuardedSearch, ResetValueIsNotAMark) {
  DesignState s = Fresh();
  ASSERT_EQ(s.SearchResult2, SearchNotComputed);
  RunVariants(Lowpass, Chebyshev, 5, {1000, 2000}, 40, 1, s);
  EXPECT_GT(s.SearchResult2, 0.0);
}

TEST(GuardedSearch, FailureWritesTheMarkOfItsOrder) {
  DesignState s = Fresh();
  // Order 3 is below the minimal order 5: neither edge can move.
  RunVariants(Lowpass, Chebyshev, 3, {1000, 2000}, 40, 1, s);
  EXPECT_EQ(s.SearchResult1, SearchFailedAt(3));
  EXPECT_EQ(s.SearchResult2, SearchFailedAt(3));
  EXPECT_EQ(s.SearchMetric1, NoResult);
  EXPECT_EQ(s.SearchMetric2, NoResult);
  // A lower order searches again (and fails again, with its own mark).
  RunVariants(Lowpass, Chebyshev, 2, {1000, 2000}, 40, 1, s);
  EXPECT_EQ(s.SearchResult1, SearchFailedAt(2));
  // A higher one does not: the mark of order 2 stays.
  RunVariants(Lowpass, Chebyshev, 5, {1000, 2000}, 40, 1, s);
  EXPECT_EQ(s.SearchResult1, SearchFailedAt(2));
  EXPECT_EQ(s.SearchMetric1, NoResult);
}

TEST(GuardedSearch, StopbandEdgeNotChosenIsSearchedWhenItBecomesTheHarderOne) {
  DesignState s = Fresh();
  s.SearchResult1 = NoResult;  // left by a run in which F4 was the harder edge
  RunVariants(Bandpass, Chebyshev, 3, {1000, 2000, 3000, 6000}, 40, 1, s);
  EXPECT_GT(s.SearchResult1, 0.0);
}

// A variant meets the requirement at its binding edge: the achieved value of a moved
// passband edge is the ripple of a design that has exactly A0 at the harder stopband
// edge, and the required passband edge still has exactly dA.
TEST(AchievedValues, DescribeTheMovedDesign) {
  const double epsS2 = EpsSquared(40.0);
  const double epsP2 = EpsSquared(1.0);
  DesignState s = Fresh();
  RunVariants(Lowpass, ZolotarevCauer, 4, {1000, 2000}, 40, 1, s);
  ASSERT_GT(s.SearchResult1, 0.0);
  EXPECT_LT(s.SearchMetric1, 1.0);
  EXPECT_NEAR(s.SearchMetric1,
              AchievedPassRipple(PassProblem(Lowpass, ZolotarevCauer, 4, {}, epsS2, 0.0), {s.SearchResult1, 2000, 0, 0}),
              1e-15);
  EXPECT_GT(s.SearchMetric2, 40.0);
  EXPECT_NEAR(s.SearchMetric2, AchievedStopAttenuation(StopProblem(Lowpass, ZolotarevCauer, 4, {}, epsP2, 0.0), {1000, s.SearchResult2, 0, 0}, s.SearchResult2),
              1e-12);
  // At the required edges the achieved values are the order's own one-sided improvements:
  // above dA when the order is too low, below it when it has slack.
  EXPECT_LT(AchievedPassRipple(PassProblem(Lowpass, Chebyshev, 5, {}, epsS2, 0.0), {1000, 2000, 0, 0}), 1.0);
  EXPECT_GT(AchievedPassRipple(PassProblem(Lowpass, Chebyshev, 4, {}, epsS2, 0.0), {1000, 2000, 0, 0}), 1.0);
  EXPECT_GT(AchievedStopAttenuation(StopProblem(Bandpass, Chebyshev, 5, {}, epsP2, 0.0), {1000, 2000, 3000, 4000}, 4000),
            40.0);
}

TEST(AchievedValues, FiniteAtOrdersWhereTheDiscriminationOverflows) {
  const double epsS2 = EpsSquared(40.0);
  const double epsP2 = EpsSquared(1.0);
  const double ripple = AchievedPassRipple(PassProblem(Lowpass, Chebyshev, 1000, {}, epsS2, 0.0), {1000, 2000, 0, 0});
  EXPECT_GE(ripple, 0.0);
  EXPECT_LT(ripple, 1e-200);
  const double attenuation =
      AchievedStopAttenuation(StopProblem(Lowpass, ZolotarevCauer, 1000, {}, epsP2, 0.0), {1000, 2000, 0, 0}, 2000);
  EXPECT_TRUE(std::isfinite(attenuation));
  EXPECT_GT(attenuation, 1e4);
}

// The unit steps of the open upward ranges must not make a variant depend on the unit in
// which the edges are given.
TEST(VariantsUnits, SameVariantsInHzKiloHertzAndMegaHertz) {
  for (double base : {1000.0, 100000.0}) {
    DesignState hz = Fresh();
    DesignState khz = Fresh();
    DesignState mhz = Fresh();
    RunVariants(Lowpass, Chebyshev, 5, {base, 2.0 * base}, 40, 1, hz);
    RunVariants(Lowpass, Chebyshev, 5, {base * 1e-3, 2.0 * base * 1e-3}, 40, 1, khz);
    RunVariants(Lowpass, Chebyshev, 5, {base * 1e-6, 2.0 * base * 1e-6}, 40, 1, mhz);
    for (const DesignState* s : {&khz, &mhz}) {
      const double scale = s == &khz ? 1e3 : 1e6;
      ASSERT_GT(s->SearchResult1, 0.0) << base;
      ASSERT_GT(s->SearchResult2, 0.0) << base;
      ExpectRel(s->SearchResult1 * scale, hz.SearchResult1, 1e-6);
      ExpectRel(s->SearchResult2 * scale, hz.SearchResult2, 1e-6);
      EXPECT_NEAR(s->SearchMetric1, hz.SearchMetric1, 1e-6);
      EXPECT_NEAR(s->SearchMetric2, hz.SearchMetric2, 1e-6);
    }
    DesignState bhz = Fresh();
    DesignState bmhz = Fresh();
    RunVariants(Bandstop, InverseChebyshev, 7, {0.8 * base, base, 2.0 * base, 2.5 * base}, 40, 1, bhz);
    RunVariants(Bandstop, InverseChebyshev, 7, {0.8e-6 * base, 1e-6 * base, 2e-6 * base, 2.5e-6 * base}, 40, 1, bmhz);
    ASSERT_GT(bhz.SearchResult4, 0.0) << base;
    ExpectRel(bmhz.SearchResult4 * 1e6, bhz.SearchResult4, 1e-6);
    EXPECT_NEAR(bmhz.SearchMetric3, bhz.SearchMetric3, 1e-6);
  }
}

}  // namespace
}  // namespace kalvorin::engine

#include <random>
#include <vector>

#include "engine/design.h"
#include "engine/narrowing.h"

namespace kalvorin::engine {
namespace {

// The driver runs the variant set of the kind after its own results.
TEST(DesignFilterVariants, LowpassAtTheMinimalOrder) {
  DesignState s = Fresh();
  DesignFilter(Lowpass, Chebyshev, 1000, 2000, 0, 0, 1, 40, 0.0, s);
  ASSERT_EQ(s.Order, 5);
  ExpectRel(s.SearchResult1, 955.68, 5e-6);
  ExpectRel(s.SearchResult2, 2092.74, 5e-6);
  ExpectRel(s.SearchMetric2, 47.563, 1e-5);
}

// The bandpass examples are at prototype order 5, one above the minimal order 4.
TEST(DesignFilterVariants, BandpassAtOrderFive) {
  DesignState s = Fresh();
  DesignFilter(Bandpass, Chebyshev, 1000, 2000, 3000, 4000, 1, 40, 5.0, s);
  EXPECT_EQ(s.SearchResult1, NoResult);
  ExpectRel(s.SearchResult2, 2059.93, 5e-6);
  ExpectRel(s.SearchResult3, 2872.59, 5e-6);
  ExpectRel(s.SearchResult4, 4772.41, 5e-6);
  ExpectRel(s.OptimResult1, 2119.57, 5e-6);
  ExpectRel(s.OptimResult2, 2830.77, 5e-6);
  EXPECT_NEAR(s.OptimMetric, 0.000726, 1e-6);
  DesignState minimal = Fresh();
  DesignFilter(Bandpass, Chebyshev, 1000, 2000, 3000, 4000, 1, 40, 0.0, minimal);
  EXPECT_EQ(minimal.Order, 4);
}

TEST(DesignFilterVariants, ButterworthRunsNoSearch) {
  DesignState s = Fresh();
  DesignFilter(Bandstop, Butterworth, 800, 1000, 2000, 2500, 1, 40, 0.0, s);
  EXPECT_EQ(s.SearchResult1, SearchNotComputed);
  EXPECT_EQ(s.SearchResult2, SearchNotComputed);
  EXPECT_EQ(s.OptimResult3, SearchNotComputed);
  EXPECT_EQ(s.SearchMetric1, NoResult);
  EXPECT_EQ(s.OptimMetric, NoResult);
}

// A failure mark of the very order of the run skips the search as one of a lower order
// does: every guarded field of a bandpass, each marked as failed at N = 5, stays marked
// at 5 with its metric absent (the same requirement finds all of them unmarked).
TEST(GuardedSearch, FailureMarkAtTheSameOrderSkipsTheSearch) {
  struct Guarded {
    const char* name;
    double DesignState::*field;
    double DesignState::*metric;
  };
  const Guarded guarded[] = {
      {"SearchResult2", &DesignState::SearchResult2, &DesignState::SearchMetric1},
      {"SearchResult3", &DesignState::SearchResult3, &DesignState::SearchMetric3},
      {"SearchResult4", &DesignState::SearchResult4, &DesignState::SearchMetric2},
      {"OptimResult1", &DesignState::OptimResult1, &DesignState::OptimMetric},
      {"OptimResult2", &DesignState::OptimResult2, &DesignState::OptimMetric},
  };
  DesignState unmarked = Fresh();
  RunVariants(Bandpass, Chebyshev, 5, {1000, 2000, 3000, 4000}, 40, 1, unmarked);
  for (const Guarded& g : guarded) {
    ASSERT_GT(unmarked.*g.field, 0.0) << g.name;
    DesignState s = Fresh();
    s.*g.field = SearchFailedAt(5);
    RunVariants(Bandpass, Chebyshev, 5, {1000, 2000, 3000, 4000}, 40, 1, s);
    EXPECT_EQ(s.*g.field, SearchFailedAt(5)) << g.name;
    EXPECT_EQ(s.*g.metric, NoResult) << g.name;
  }
}

TEST(DesignFilterVariants, OrderOnlyRunsReuseFailureMarks) {
  DesignState s = Fresh();
  // Order 3 is below the minimal 5 (an order typed into the order box).
  DesignFilter(Lowpass, ZolotarevCauer, 1000, 1300, 0, 0, 1, 40, 3.0, s);
  EXPECT_EQ(s.SearchResult2, SearchFailedAt(3));
  DesignFilter(Lowpass, ZolotarevCauer, 1000, 1300, 0, 0, 1, 40, 6.0, s);
  EXPECT_EQ(s.SearchResult2, SearchFailedAt(3));
  EXPECT_EQ(s.SearchMetric2, NoResult);
  // A new requirement resets the cache; then the same order finds the edge.
  s.SearchResult1 = s.SearchResult2 = s.SearchResult3 = s.SearchResult4 = SearchNotComputed;
  DesignFilter(Lowpass, ZolotarevCauer, 1000, 1300, 0, 0, 1, 40, 6.0, s);
  EXPECT_GT(s.SearchResult2, 1300.0);
}

// Orders at which the characteristic at the first trial points passes 1e299: the
// passband variants and the narrowing must still be found.
TEST(DesignFilterVariants, BandpassVariantsAtOrdersWhereTheCharacteristicOverflows) {
  for (int N = 13; N <= 18; ++N) {
    // At the first trial point of the upper passband edge, F2 + 1e-9, the prototype
    // frequency of F3 is about 1.7e12: its characteristic passes the double range.
    const double x = 2000.0 + FirstTrialOffset;
    ASSERT_EQ(CharacteristicSquared(Bandpass, Chebyshev, N, CharacteristicForm::Direct, 3000.0, 1000, 2000, x,
                                    4000, 3e12),
              OverflowSentinel);
    DesignState s = Fresh();
    DesignFilter(Bandpass, Chebyshev, 1000, 2000, 3000, 4000, 0.1, 150, N, s);
    EXPECT_GT(s.SearchResult2, 2000.0) << N;
    EXPECT_LT(s.SearchResult3, 3000.0) << N;
    EXPECT_GT(s.SearchResult3, 2000.0) << N;
    EXPECT_GT(s.OptimResult1, 2000.0) << N;
    EXPECT_GE(s.OptimMetric, 0.0) << N;
  }
  for (int N : {22, 30}) {
    DesignState s = Fresh();
    DesignFilter(Lowpass, Chebyshev, 1000, 1100, 0, 0, 0.1, 60, N, s);
    EXPECT_GT(s.SearchResult1, 900.0) << N;
    EXPECT_LT(s.SearchResult1, 1000.0) << N;
  }
}

// A selectivity that rounds to 1 (or edges that are not positive, which the checks let
// through) gives the capped minimal order of 10^9: the elliptic forms, N/2 sn values per
// evaluation, would run for minutes. The run must end at once with absent variants.
TEST(DesignFilterVariants, ZolotarevAtTheCappedOrderEndsWithAbsentVariants) {
  DesignState s = Fresh();
  DesignFilter(Bandpass, ZolotarevCauer, -1, 0, 1, 2, 1, 40, 0.0, s);
  ASSERT_GT(s.Order, ZolotarevOrderLimit);
  EXPECT_EQ(s.SearchResult2, SearchFailedAt(s.Order));
  EXPECT_EQ(s.SearchResult3, SearchFailedAt(s.Order));
  EXPECT_EQ(s.OptimMetric, NoResult);
  DesignState lp = Fresh();
  RunVariants(Lowpass, ZolotarevCauer, 1000000001, {1000, 2000}, 40, 1, lp);
  EXPECT_EQ(lp.SearchResult1, SearchFailedAt(1000000001));
  EXPECT_EQ(lp.SearchResult2, SearchFailedAt(1000000001));
  EXPECT_EQ(CharacteristicSquared(Lowpass, ZolotarevCauer, ZolotarevOrderLimit + 1, CharacteristicForm::Inverse,
                                  1.0, 1, 0, 0, 0, 2.0),
            OverflowSentinel);
}

// Requirements at the edges of what the checks let through: a zero or negative first edge,
// edges one rounding apart, A0 not above dA (possible through the other tolerance
// systems), extreme scales, an edge next to the Nyquist frequency, and odd order arguments.
TEST(DesignFilterVariants, ExtremeRequirementsGiveFiniteFields) {
  struct Extreme {
    FilterKind kind;
    double F1, F2, F3, F4, dA, A0, order;
  };
  const double nearNyquist = std::tan(3.141592653589793 * 0.4999999);
  const Extreme cases[] = {
      {Lowpass, 0.0, 2000, 0, 0, 1, 40, 0},
      {Highpass, -5, 2000, 0, 0, 1, 40, 0},
      {Bandpass, -1, 0, 1, 2, 1, 40, 0},
      {Bandstop, 0, 1, 2, 3, 1, 40, 0},
      {Lowpass, 1000, 1000 * (1 + 1e-15), 0, 0, 1, 40, 0},
      {Bandpass, 1000, 1000 * (1 + 1e-15), 1000 * (1 + 3e-15), 1000 * (1 + 4e-15), 1, 40, 0},
      {Lowpass, 1000, 2000, 0, 0, 40, 1, 0},
      {Bandstop, 1000, 2000, 3000, 4000, 7, 3.0001, 0},
      {Lowpass, 1e-300, 1e-299, 0, 0, 1, 40, 0},
      {Lowpass, 1e300, 1e301, 0, 0, 1, 40, 0},
      {Bandstop, 1e-300, 1, 2, 1e300, 1e-7, 150, 0},
      {Lowpass, 1.0, nearNyquist, 0, 0, 1e-7, 150, 0},
      {Bandstop, 0.0592884, 0.154512, 0.471703, 1.27154, 0.00288255, 122.497, 1000},
      {Lowpass, 1000, 2000, 0, 0, 1, 40, 0.5},
      {Highpass, 1000, 2000, 0, 0, 1, 40, -3},
  };
  for (const Extreme& c : cases) {
    for (Approximation approximation : {Chebyshev, InverseChebyshev, ZolotarevCauer}) {
      DesignState s = Fresh();
      DesignFilter(c.kind, approximation, c.F1, c.F2, c.F3, c.F4, c.dA, c.A0, c.order, s);
      for (double v : {s.SearchResult1, s.SearchResult2, s.SearchResult3, s.SearchResult4,
                       s.SearchMetric1, s.SearchMetric2, s.SearchMetric3, s.OptimResult1,
                       s.OptimResult2, s.OptimResult3, s.OptimResult4, s.OptimMetric}) {
        EXPECT_TRUE(std::isfinite(v)) << "kind " << c.kind << " F1 " << c.F1 << " approximation "
                                      << approximation;
      }
    }
  }
}

// Where each moved edge must lie, and the margin whose root it is.
struct MovedEdge {
  const char* field;
  double value;
  double lo;
  double hi;
  double margin;
  double tolerance;
};

std::vector<MovedEdge> MovedEdges(FilterKind kind, Approximation approximation, int N, double F1, double F2,
                                  double F3, double F4, double dA, double A0,
                                  const DesignState& s) {
  const double epsP2 = EpsSquared(dA);
  const double epsS2 = EpsSquared(A0);
  const double pass = PassMarginTolerance(dA);
  const double stop = StopMarginTolerance;
  const auto sd = [&](double x) {
    return SearchMargin(EdgeSearch::StopDown, StopProblem(kind, approximation, N, {F1, F2, F3, F4}, epsP2, A0), x);
  };
  const auto su = [&](double x) {
    return SearchMargin(EdgeSearch::StopUp, StopProblem(kind, approximation, N, {F1, F2, F3, F4}, epsP2, A0), x);
  };
  const auto pd = [&](double x) {
    return SearchMargin(EdgeSearch::PassDown, PassProblem(kind, approximation, N, {F1, F2, F3, F4}, epsS2, dA), x);
  };
  const auto pu = [&](double x) {
    return SearchMargin(EdgeSearch::PassUp, PassProblem(kind, approximation, N, {F1, F2, F3, F4}, epsS2, dA), x);
  };
  std::vector<MovedEdge> edges;
  const auto add = [&](const char* name, double v, double lo, double hi, auto margin,
                       double tol) {
    if (v > 0.0) edges.push_back({name, v, lo, hi, margin(v), tol});
  };
  const double big = 1e6 * (F4 > F2 ? F4 : F2) * 2.0;
  switch (kind) {
    case Lowpass:
      add("SearchResult1", s.SearchResult1, 0.0, F1, pd, pass);
      add("SearchResult2", s.SearchResult2, F2, big, su, stop);
      break;
    case Highpass:
      add("SearchResult1", s.SearchResult1, 0.0, F1, sd, stop);
      add("SearchResult2", s.SearchResult2, F2, big, pu, pass);
      break;
    case Bandpass:
      add("SearchResult1", s.SearchResult1, 0.0, F1, sd, stop);
      add("SearchResult2", s.SearchResult2, F2, F3, pu, pass);
      add("SearchResult3", s.SearchResult3, F2, F3, pd, pass);
      add("SearchResult4", s.SearchResult4, F4, big, su, stop);
      break;
    default:
      add("SearchResult1", s.SearchResult1, 0.0, F1, pd, pass);
      add("SearchResult2", s.SearchResult2, F2, F3, su, stop);
      add("SearchResult3", s.SearchResult3, F2, F3, sd, stop);
      add("SearchResult4", s.SearchResult4, F4, big, pu, pass);
      break;
  }
  return edges;
}

bool IsSearchMark(double v, int N) {
  return v == SearchNotComputed || v == NoResult || (v < SearchNotComputed && v >= SearchFailedAt(N));
}

// One requirement of the seeded grid and the orders it is run at: the minimal order
// first (a new-requirement run), then order-only runs at the orders that follow.
struct GridRequirement {
  int trial;
  FilterKind kind;
  Approximation approximation;
  double F[4];
  double dA;
  double A0;
  int extraOrder;  // minimal + 1 + extraOrder is the second order
  int highOrder;   // 0 or a third order (1000, or between 200 and 500)
};

// A seeded grid of requirements: every kind and approximation, analog and pre-warped
// digital edges, tolerances across the accepted ranges (1e-7..7 dB, 3..150 dB), orders
// from the minimal one up to 1000.
std::vector<GridRequirement> SeededGrid() {
  std::mt19937_64 rng(20261230);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const auto logUniform = [&](double lo, double hi) {
    return std::exp(std::log(lo) + unit(rng) * (std::log(hi) - std::log(lo)));
  };
  std::vector<GridRequirement> grid;
  for (int trial = 0; trial < 240; ++trial) {
    GridRequirement g{};
    g.trial = trial;
    g.kind = FilterKindFromIndex(trial % 4);
    g.approximation = ApproximationFromIndex((trial / 4) % 4);
    const bool digital = (trial / 16) % 2 == 1;
    g.dA = logUniform(1e-7, 7.0);
    g.A0 = logUniform(3.0, 150.0);
    if (g.A0 <= g.dA) g.A0 = g.dA + 3.0;
    // Ascending edges over a few decades, spread between close and wide.
    g.F[0] = logUniform(1e-3, 1e5);
    for (int i = 1; i < 4; ++i) g.F[i] = g.F[i - 1] * (1.0 + logUniform(1e-4, 3.0));
    if (digital) {
      const double Fs =
          2.0 * (!HasFourEdges(g.kind) ? g.F[1] : g.F[3]) * (1.0 + logUniform(1e-3, 5.0));
      for (double& f : g.F) f = std::tan(3.141592653589793 * f / Fs);
    }
    g.extraOrder = static_cast<int>(unit(rng) * 20);
    if (trial % 10 == 0) g.highOrder = 1000;
    if (trial % 10 == 5) g.highOrder = 200 + static_cast<int>(unit(rng) * 300);
    grid.push_back(g);
  }
  return grid;
}

// Runs the requirement at its orders on one state, calling check(N, state) after each run.
template <class Check>
void RunAtItsOrders(const GridRequirement& g, const Check& check, EllipticForm form = EllipticForm::Fast) {
  DesignState s = Fresh();
  DesignFilterInForm(form, g.kind, g.approximation, g.F[0], g.F[1], g.F[2], g.F[3], g.dA, g.A0, 0.0, s);
  const int minimal = s.Order;
  std::vector<int> orders = {minimal, minimal + 1 + g.extraOrder};
  if (g.highOrder > 0) orders.push_back(g.highOrder);
  for (int N : orders) {
    if (N != minimal) {
      DesignFilterInForm(form, g.kind, g.approximation, g.F[0], g.F[1], g.F[2], g.F[3], g.dA, g.A0, N, s);
    }
    check(N, s);
  }
}

// Every run of the seeded grid returns, every field is a finite number, and every moved
// edge lies in its range and is a root of its margin: the variant keeps the requirement
// exactly at its binding edge.
TEST(DesignFilterVariants, RobustOverSeededGrid) {
  int runs = 0;
  int found = 0;
  for (const GridRequirement& g : SeededGrid()) {
    const int trial = g.trial;
    const FilterKind kind = g.kind;
    const Approximation approximation = g.approximation;
    const double* F = g.F;
    const double dA = g.dA;
    const double A0 = g.A0;
    RunAtItsOrders(g, [&](int N, const DesignState& s) {
      ++runs;
      const double fields[] = {s.MinRippleDA,   s.MaxAttenA0,    s.EdgeLimit1,    s.EdgeLimit2,
                               s.EdgeLimit3,    s.EdgeLimit4,    s.SearchResult1, s.SearchResult2,
                               s.SearchResult3, s.SearchResult4, s.SearchMetric1, s.SearchMetric2,
                               s.SearchMetric3, s.OptimResult1,  s.OptimResult2,  s.OptimMetric,
                               s.OptimResult3,  s.OptimResult4,  s.AchievedSelectivity,
                               s.BalancedDA,    s.BalancedA0};
      for (double v : fields) ASSERT_TRUE(std::isfinite(v)) << "trial " << trial << " N " << N;
      if (approximation == Butterworth) return;
      for (double v : {s.SearchResult1, s.SearchResult2, s.SearchResult3, s.SearchResult4}) {
        EXPECT_TRUE(v > 0.0 || IsSearchMark(v, N)) << v << " trial " << trial;
      }
      for (double v : {s.SearchMetric1, s.SearchMetric2, s.SearchMetric3, s.OptimMetric}) {
        EXPECT_TRUE(v >= 0.0 || v == NoResult) << v << " trial " << trial;
      }
      for (const MovedEdge& e :
           MovedEdges(kind, approximation, N, F[0], F[1], F[2], F[3], dA, A0, s)) {
        ++found;
        EXPECT_GE(e.value, e.lo) << e.field << " trial " << trial << " N " << N;
        EXPECT_LE(e.value, e.hi) << e.field << " trial " << trial << " N " << N;
        EXPECT_LE(std::fabs(e.margin), e.tolerance) << e.field << " trial " << trial << " N " << N;
      }
      const bool band = kind == Bandpass || kind == Bandstop;
      const double narrowed = kind == Bandpass ? s.OptimResult1 : s.OptimResult4;
      if (band && narrowed > 0.0) {
        ++found;
        const double m = kind == Bandpass ? F[1] / narrowed : F[3] / narrowed;
        EXPECT_GT(m, 0.0);
        EXPECT_LE(m, 1.0);
        EXPECT_LE(std::fabs(NarrowingMargin(PassProblem(kind, approximation, N, {F[0], F[1], F[2], F[3]}, EpsSquared(A0), dA), m)),
                  PassMarginTolerance(dA))
            << "narrowing trial " << trial << " N " << N;
      }
    });
  }
  EXPECT_GT(runs, 480);
  EXPECT_GT(found, 400);
}

// The fast evaluation of the elliptic forms against the reference one (the sn values of
// JacobiSn, extended precision), over the seeded grid run as the program runs it: the
// same variants are found and absent, every mark is the same, and every moved edge and dB
// value agrees to 1e-12 relative (the fast form is built to give the same bisection steps,
// so they are in fact equal).
TEST(DesignFilterVariants, FastEllipticFormsGiveTheSameVariantsOverSeededGrid) {
  int compared = 0;
  int foundInBoth = 0;
  for (const GridRequirement& g : SeededGrid()) {
    if (g.approximation != ZolotarevCauer) continue;
    std::vector<DesignState> fast;
    RunAtItsOrders(g, [&](int, const DesignState& s) { fast.push_back(s); });
    std::vector<DesignState> reference;
    RunAtItsOrders(g, [&](int, const DesignState& s) { reference.push_back(s); }, EllipticForm::Reference);
    ASSERT_EQ(fast.size(), reference.size());
    for (std::size_t run = 0; run < fast.size(); ++run) {
      const DesignState& a = fast[run];
      const DesignState& b = reference[run];
      ASSERT_EQ(a.Order, b.Order);
      const std::pair<const char*, double DesignState::*> fields[] = {
          {"SearchResult1", &DesignState::SearchResult1},
          {"SearchResult2", &DesignState::SearchResult2},
          {"SearchResult3", &DesignState::SearchResult3},
          {"SearchResult4", &DesignState::SearchResult4},
          {"SearchMetric1", &DesignState::SearchMetric1},
          {"SearchMetric2", &DesignState::SearchMetric2},
          {"SearchMetric3", &DesignState::SearchMetric3},
          {"OptimResult1", &DesignState::OptimResult1},
          {"OptimResult2", &DesignState::OptimResult2},
          {"OptimResult3", &DesignState::OptimResult3},
          {"OptimResult4", &DesignState::OptimResult4},
          {"OptimMetric", &DesignState::OptimMetric},
          {"MinRippleDA", &DesignState::MinRippleDA},
          {"MaxAttenA0", &DesignState::MaxAttenA0},
          {"BalancedDA", &DesignState::BalancedDA},
          {"BalancedA0", &DesignState::BalancedA0},
      };
      for (const auto& [name, field] : fields) {
        const double x = a.*field;
        const double y = b.*field;
        ++compared;
        // Marks (and a found/absent difference) must be equal exactly.
        if (x <= 0.0 || y <= 0.0) {
          EXPECT_EQ(x, y) << name << " trial " << g.trial << " N " << a.Order;
          continue;
        }
        ++foundInBoth;
        EXPECT_NEAR(x, y, 1e-12 * y) << name << " trial " << g.trial << " N " << a.Order;
      }
    }
  }
  EXPECT_GT(compared, 1500);
  EXPECT_GT(foundInBoth, 800);
}

// Requirements whose edges lie within about 1e-7 of each other, at high orders: the
// elliptic factors there are differences of nearly equal terms, and a fast form in plain
// double arithmetic lost variants that the reference form finds (a stopband edge moved by
// 1e-10 relative, a passband edge by 3e-10). The fast form must hand these evaluations to
// the reference form.
TEST(DesignFilterVariants, FastEllipticFormsKeepVariantsOfNearlyEqualEdges) {
  struct Case {
    FilterKind kind;
    double F[4];
    double dA;
    double A0;
    int N;
  };
  const Case cases[] = {
      {Lowpass, {0.28570648819531269, 0.2857065236332138, 0, 0}, 0.0073746749039151098,
       119.37418869966045, 67},
      {Highpass, {244.18118842068935, 244.18121950945664, 0, 0}, 0.4049172551805264,
       53.857801658888093, 32},
      {Highpass, {0.0039648536454319743, 0.0039648573884115135, 0, 0}, 3.1401815447138751e-06,
       98.454087567631234, 65},
      {Bandpass,
       {1232.9653246956736, 1237.0160145471166, 2089.8928835267056, 2089.8931866508269},
       3.1999641767319668e-06, 53.486564664319822, 49},
  };
  for (const Case& c : cases) {
    DesignState fast = Fresh();
    DesignFilter(c.kind, ZolotarevCauer, c.F[0], c.F[1], c.F[2], c.F[3], c.dA, c.A0, c.N, fast);
    DesignState reference = Fresh();
    DesignFilterInForm(EllipticForm::Reference, c.kind, ZolotarevCauer, c.F[0], c.F[1], c.F[2], c.F[3], c.dA, c.A0,
                       c.N, reference);
    EXPECT_EQ(fast.SearchResult1, reference.SearchResult1) << "kind " << c.kind;
    EXPECT_EQ(fast.SearchResult2, reference.SearchResult2) << "kind " << c.kind;
    EXPECT_EQ(fast.SearchResult3, reference.SearchResult3) << "kind " << c.kind;
    EXPECT_EQ(fast.SearchResult4, reference.SearchResult4) << "kind " << c.kind;
    EXPECT_EQ(fast.SearchMetric1, reference.SearchMetric1) << "kind " << c.kind;
    EXPECT_EQ(fast.SearchMetric2, reference.SearchMetric2) << "kind " << c.kind;
  }
}

}  // namespace
}  // namespace kalvorin::engine
