#include "engine/edge_scale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/band_geometry.h"
#include "engine/bandstop_offer.h"
#include "engine/design.h"
#include "support/engine_types_io.h"

namespace kalvorin::engine {
namespace {

using enum FilterKind;
using enum Approximation;

// A requirement of the table below: kind, approximation, edges at unit scale (ascending),
// tolerances and the order (0 for the minimal one).
struct ScaleCase {
  const char* name;
  FilterKind kind;
  Approximation approximation;
  BandEdges edges;
  double dA, A0, order;
};

// Requirements whose results at unit scale are all present (the searches of every variant
// find their edge): the worked examples of the README, further ones of every kind, a digital
// (pre-warped) edge set, a high order and a narrow transition band.
const ScaleCase kCases[] = {
    {"lowpassZolotarev", Lowpass, ZolotarevCauer, {1000, 2000, 0, 0}, 1, 40, 0},
    {"lowpassChebyshevOrder6", Lowpass, Chebyshev, {1000, 2000, 0, 0}, 1, 40, 6},
    {"highpassInverse", Highpass, InverseChebyshev, {1000, 2000, 0, 0}, 0.5, 60, 0},
    {"highpassZolotarevNarrow", Highpass, ZolotarevCauer, {1000, 1010, 0, 0}, 0.1, 80, 0},
    {"bandpassChebyshev", Bandpass, Chebyshev, {800, 1000, 2000, 2500}, 1, 40, 0},
    {"bandpassZolotarevDigital", Bandpass, ZolotarevCauer, {0.3249197, 0.4142136, 1.0, 1.4966058}, 1, 40, 0},
    {"bandpassInverseOrder40", Bandpass, InverseChebyshev, {800, 1000, 2000, 2500}, 0.2, 70, 40},
    {"bandstopChebyshev", Bandstop, Chebyshev, {800, 1000, 2000, 2500}, 1, 40, 0},
    {"bandstopZolotarev", Bandstop, ZolotarevCauer, {700, 1000, 2000, 2500}, 0.5, 60, 0},
    {"bandstopInverseButterworthFree", Bandstop, InverseChebyshev, {80, 100, 120, 170}, 1, 40, 0},
    {"bandpassButterworth", Bandpass, Butterworth, {800, 1000, 2000, 2500}, 1, 40, 0},
};

// Powers of two across the whole normal range of the edges above (a few thousand units
// times 2^k stays normal for -1000 <= k <= 1000).
const int kExponents[] = {-1000, -500, -160, -77, -1, 1, 3, 64, 153, 500, 1000};

DesignState Designed(const ScaleCase& c, int k) {
  DesignState s;
  const BandEdges& e = c.edges;
  DesignFilter(c.kind, c.approximation, std::ldexp(e.F1, k), std::ldexp(e.F2, k), std::ldexp(e.F3, k),
               std::ldexp(e.F4, k), c.dA, c.A0, c.order, s);
  return s;
}

class EdgeScaleTest : public ::testing::TestWithParam<ScaleCase> {};

// Every frequency result at edges·2^k is the unit-scale result times 2^k, bit for bit, and
// every other result is the same number; a mark stays the same mark.
TEST_P(EdgeScaleTest, ResultsAtEdgesTimesAPowerOfTwoAreTheUnitResultsTimesIt) {
  const ScaleCase& c = GetParam();
  const DesignState unit = Designed(c, 0);
  if (c.order == 0.0) {
    ASSERT_GT(unit.Order, 0);
  }
  for (int k : kExponents) {
    const DesignState s = Designed(c, k);
    SCOPED_TRACE("k = " + std::to_string(k));
    EXPECT_EQ(s.Order, unit.Order);
    for (auto [name, field] : {std::pair{"MinRippleDA", &DesignState::MinRippleDA},
                               {"MaxAttenA0", &DesignState::MaxAttenA0},
                               {"AchievedSelectivity", &DesignState::AchievedSelectivity},
                               {"BalancedDA", &DesignState::BalancedDA},
                               {"BalancedA0", &DesignState::BalancedA0},
                               {"SearchMetric1", &DesignState::SearchMetric1},
                               {"SearchMetric2", &DesignState::SearchMetric2},
                               {"SearchMetric3", &DesignState::SearchMetric3},
                               {"OptimMetric", &DesignState::OptimMetric}})
      EXPECT_EQ(s.*field, unit.*field) << name;
    for (auto [name, field] : {std::pair{"EdgeLimit1", &DesignState::EdgeLimit1},
                               {"EdgeLimit2", &DesignState::EdgeLimit2},
                               {"EdgeLimit3", &DesignState::EdgeLimit3},
                               {"EdgeLimit4", &DesignState::EdgeLimit4}})
      EXPECT_EQ(s.*field, ScaledLimit(unit.*field, k)) << name;
    for (auto [name, field] : {std::pair{"SearchResult1", &DesignState::SearchResult1},
                               {"SearchResult2", &DesignState::SearchResult2},
                               {"SearchResult3", &DesignState::SearchResult3},
                               {"SearchResult4", &DesignState::SearchResult4},
                               {"OptimResult1", &DesignState::OptimResult1},
                               {"OptimResult2", &DesignState::OptimResult2},
                               {"OptimResult3", &DesignState::OptimResult3},
                               {"OptimResult4", &DesignState::OptimResult4}})
      EXPECT_EQ(s.*field, ScaledFrequency(unit.*field, k)) << name;
    EXPECT_EQ(MinimalOrderOf(c.kind, c.approximation, std::ldexp(c.edges.F1, k), std::ldexp(c.edges.F2, k),
                             std::ldexp(c.edges.F3, k), std::ldexp(c.edges.F4, k), c.dA, c.A0),
              MinimalOrderOf(c.kind, c.approximation, c.edges.F1, c.edges.F2, c.edges.F3, c.edges.F4, c.dA, c.A0));
  }
}

// The unit-scale design itself has its moved edges (Butterworth: no searches at all), so
// the comparison above compares numbers, not only marks.
TEST_P(EdgeScaleTest, UnitScaleDesignHasItsMovedEdges) {
  const ScaleCase& c = GetParam();
  const DesignState unit = Designed(c, 0);
  EXPECT_GT(unit.EdgeLimit1, 0.0);
  if (c.approximation == Butterworth) {
    EXPECT_EQ(unit.SearchMetric1, NoResult);
  } else {
    EXPECT_GT(std::max(unit.SearchResult1, unit.SearchResult2), 0.0);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, EdgeScaleTest, ::testing::ValuesIn(kCases),
                         [](const auto& i) { return std::string(i.param.name); });

// The band kinds at the scales where their products leave the double range: the order
// and the results are those of the same edges at unit scale (the band products F2·F3 of
// 1e154-sized edges overflow, those of 1e-160-sized edges underflow to subnormals).
TEST(EdgeScale, BandKindsNearTheEndsOfTheDoubleRangeKeepTheirOrder) {
  struct Row {
    FilterKind kind;
    double scale;
  };
  for (const Row r : {Row{Bandpass, 1e151}, Row{Bandstop, 1e151}, Row{Bandpass, 1e-160}, Row{Bandstop, 1e-160},
                      Row{Bandstop, 1e-300}, Row{Bandpass, 1e300}}) {
    DesignState unit, scaled;
    DesignFilter(r.kind, Chebyshev, 8, 10, 20, 25, 1, 40, 0, unit);
    DesignFilter(r.kind, Chebyshev, 8 * r.scale, 10 * r.scale, 20 * r.scale, 25 * r.scale, 1, 40, 0, scaled);
    EXPECT_EQ(scaled.Order, unit.Order) << r.kind << " at " << r.scale;
    EXPECT_NEAR(scaled.EdgeLimit1 / r.scale, unit.EdgeLimit1, 1e-12 * unit.EdgeLimit1) << r.kind << " at " << r.scale;
    // The moved passband edges: the searches end within their margin tolerance, which
    // at another (not binary) scale of the edges is another double.
    const double unitMoved = r.kind == Bandpass ? unit.SearchResult3 : unit.SearchResult1;
    const double scaledMoved = r.kind == Bandpass ? scaled.SearchResult3 : scaled.SearchResult1;
    ASSERT_GT(unitMoved, 0.0);
    EXPECT_NEAR(scaledMoved / r.scale, unitMoved, 1e-7 * unitMoved) << r.kind << " at " << r.scale;
  }
}

TEST(EdgeScale, BandstopOptimumMovesWithTheEdges) {
  // An asymmetric bandstop whose optimum moves F1 inward and lowers the order.
  const BandstopOfferEdges unit = BandstopOfferEdgesFor(Butterworth, 100, 200, 500, 600, 3, 90);
  ASSERT_LT(unit.PrototypeOrder, MinimalOrderOf(Bandstop, Butterworth, 100, 200, 500, 600, 3, 90));
  for (int k : kExponents) {
    const BandstopOfferEdges s = BandstopOfferEdgesFor(Butterworth, std::ldexp(100.0, k), std::ldexp(200.0, k),
                                                   std::ldexp(500.0, k), std::ldexp(600.0, k), 3, 90);
    EXPECT_EQ(s.PrototypeOrder, unit.PrototypeOrder) << k;
    EXPECT_EQ(s.F1, std::ldexp(unit.F1, k)) << k;
    EXPECT_EQ(s.F4, std::ldexp(unit.F4, k)) << k;
    EXPECT_EQ(s.Selectivity, unit.Selectivity) << k;
  }
}

// e moves one for one with the power of two, also for negative sums of the exponents.
TEST(EdgeScale, ExponentMovesWithThePowerOfTwo) {
  for (FilterKind kind : {Lowpass, Highpass, Bandpass, Bandstop}) {
    const int e0 = EdgeScaleExponent(kind, 3.0, 5.0, 7.0, 11.0);
    for (int k : kExponents)
      EXPECT_EQ(EdgeScaleExponent(kind, std::ldexp(3.0, k), std::ldexp(5.0, k), std::ldexp(7.0, k),
                                  std::ldexp(11.0, k)),
                e0 + k)
          << kind << " " << k;
  }
  EXPECT_EQ(EdgeScaleExponent(Lowpass, 1000, 2000, 0, 0), 0);
  EXPECT_EQ(EdgeScaleExponent(Bandpass, 800, 1000, 2000, 2500), 0);
  EXPECT_EQ(EdgeScaleExponent(Lowpass, 0.0, 2000, 0, 0), 0);
}

}  // namespace
}  // namespace kalvorin::engine
