#include "engine/bands.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/engine_types_io.h"

namespace kalvorin::engine {
namespace {

using enum FilterKind;
using enum Approximation;

// ΩN of the Zolotarev-Cauer lowpass 1 dB / 40 dB at N = 4 (1.51548407432 exactly, see
// order_test.cpp), cut to ten decimals; the limits below are pinned to 0.005.
constexpr double kOmegaN = 1.5154840742;

// Prototype frequencies of f, passband edge at 1.
double BandpassPrototype(double f, double F2, double F3) {
  return std::fabs(f * f - F2 * F3) / ((F3 - F2) * f);
}
double BandstopPrototype(double f, double F1, double F4) {
  return (F4 - F1) * f / std::fabs(f * f - F1 * F4);
}

TEST(LowHighSelectivity, IsTheEdgeRatio) { EXPECT_EQ(LowHighSelectivity(1000.0, 2000.0), 2.0); }

TEST(BandSelectivity, TakesTheHarderStopbandEdge) {
  // Reference: the prototype frequencies by hand. 800/1000/2000/2500: both stopband edges
  // map to 1.7 (bandpass: (2·10⁶ − 6.4·10⁵)/(1000·800), (6.25·10⁶ − 2·10⁶)/(1000·2500))
  // — a tie; with F1 = 700 it maps to (2·10⁶ − 4.9·10⁵)/(1000·700) = 2.157.
  EXPECT_NEAR(BandSelectivity(800, 1000, 2000, 2500, Bandpass), 1.7, 1e-12);
  EXPECT_NEAR(BandSelectivity(700, 1000, 2000, 2500, Bandpass), 1.7, 1e-12);
  EXPECT_NEAR(BandpassPrototype(700, 1000, 2000), 2.157142857, 1e-9);
  EXPECT_NEAR(BandSelectivity(800, 1000, 2000, 2500, Bandstop), 1.7, 1e-12);
  // The bandstop result is the smaller of the prototype frequencies of F2 and F3.
  EXPECT_NEAR(BandSelectivity(800, 1100, 2000, 2500, Bandstop),
              std::fmin(BandstopPrototype(1100, 800, 2500), BandstopPrototype(2000, 800, 2500)),
              1e-12);
}

TEST(MapEdgesLowHigh, LimitsMatchTableAndLeaveUpperLimitsAlone) {
  DesignState state;
  state.EdgeLimit3 = 7.0;
  state.EdgeLimit4 = 8.0;
  MapEdgesLowHigh(kOmegaN, 1000.0, 2000.0, state);
  EXPECT_NEAR(state.EdgeLimit1, 1319.71, 0.005);
  EXPECT_NEAR(state.EdgeLimit2, 1515.48, 0.005);
  EXPECT_EQ(state.EdgeLimit3, 7.0);
  EXPECT_EQ(state.EdgeLimit4, 8.0);
  // ΩN equal to the required selectivity leaves the edges where they are.
  MapEdgesLowHigh(2.0, 1000.0, 2000.0, state);
  EXPECT_DOUBLE_EQ(state.EdgeLimit1, 1000.0);
  EXPECT_DOUBLE_EQ(state.EdgeLimit2, 2000.0);
}

TEST(MapEdgesBandpass, LimitsMatchTable) {
  // Reference: each limit the root of "prototype frequency = ΩN" for the moved edge (or
  // the stopband edge restricting it), found numerically by scripts/reference-values.py;
  // 742.11 and 2695.02 are the candidates of the edge that does not restrict the move.
  DesignState state;
  MapEdgesBandpass(kOmegaN, 800, 1000, 2000, 2500, state);
  EXPECT_NEAR(state.EdgeLimit1, 846.68, 0.005);
  EXPECT_NEAR(state.EdgeLimit2, 954.05, 0.005);
  EXPECT_NEAR(state.EdgeLimit3, 2096.33, 0.005);
  EXPECT_NEAR(state.EdgeLimit4, 2362.16, 0.005);
}

TEST(MapEdgesBandpass, StopbandLimitsMapToTheReachedSelectivity) {
  DesignState state;
  MapEdgesBandpass(kOmegaN, 800, 1000, 2000, 2500, state);
  EXPECT_NEAR(BandpassPrototype(state.EdgeLimit1, 1000, 2000), kOmegaN, 1e-12);
  EXPECT_NEAR(BandpassPrototype(state.EdgeLimit4, 1000, 2000), kOmegaN, 1e-12);
}

TEST(MapEdgesBandstop, LimitsMatchTable) {
  // Reference: the roots of "prototype frequency = ΩN" found by
  // scripts/reference-values.py. Y1 593.69 lies below F1 and Y4 3368.77 above F4, so the
  // other candidates are taken.
  DesignState state;
  MapEdgesBandstop(kOmegaN, 800, 1000, 2000, 2500, state);
  EXPECT_NEAR(state.EdgeLimit1, 838.53, 0.005);
  EXPECT_NEAR(state.EdgeLimit2, 960.50, 0.005);
  EXPECT_NEAR(state.EdgeLimit3, 2082.25, 0.005);
  EXPECT_NEAR(state.EdgeLimit4, 2385.12, 0.005);
  EXPECT_NEAR(BandstopPrototype(state.EdgeLimit2, 800, 2500), kOmegaN, 1e-12);
  EXPECT_NEAR(BandstopPrototype(state.EdgeLimit3, 800, 2500), kOmegaN, 1e-12);
}

TEST(MapEdgesBandstop, UpperPassbandLimitNeverLandsAboveF4) {
  // The rule for the upper passband edge lacked the clause "Y4 if Y3 lies above F4":
  // with F3 the edge that restricts nothing, Y3 lies above F4 and used to be taken
  // whenever it was the larger. That happens at an order below the minimal one (ΩN far
  // above the required 1.32): edges 540/960/2380/2840 at ΩN = 11.4.
  const double F1 = 540, F2 = 960, F3 = 2380, F4 = 2840, omegaN = 11.4;
  DesignState state;
  MapEdgesBandstop(omegaN, F1, F2, F3, F4, state);
  EXPECT_LE(state.EdgeLimit4, F4);
  // The limit is where the restricting stopband edge, F2, reaches ΩN.
  EXPECT_NEAR(BandstopPrototype(F2, F1, state.EdgeLimit4), omegaN, 1e-9 * omegaN);
}

TEST(MapEdges, OrderBelowMinimalMovesLimitsOutward) {
  // ΩN above the required selectivity: the limits lie beyond the required edges.
  DesignState state;
  MapEdgesLowHigh(2.5, 1000.0, 2000.0, state);
  EXPECT_LT(state.EdgeLimit1, 1000.0);
  EXPECT_GT(state.EdgeLimit2, 2000.0);
}

}  // namespace
}  // namespace kalvorin::engine
