// Band selectivity and edge limits of requirements whose edges nearly coincide, where the
// plain formulas cancel: the results must be those of exact arithmetic to a few units in
// the last place, in every build (the sanitizer build included), not whatever the
// rounding of the cancelling products left.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/bands.h"
#include "engine/design.h"
#include "engine/design_state.h"

namespace kalvorin::engine {
namespace {

struct BandCase {
  const char* name;
  FilterKind kind;
  double F[4];
  double omegaSMinus1;  // Ωs − 1, from exact arithmetic
  double omegaN;        // the selectivity the limits are mapped at
  double limits[4];     // EdgeLimit1..EdgeLimit4 at omegaN, from exact arithmetic
};

void PrintTo(const BandCase& c, std::ostream* os) { *os << c.name; }

// Reference values: `python3 tests/engine/reference/ill_conditioned_bands.py`, which
// evaluates the band formulas in exact rational arithmetic on the doubles below (roots to
// 60 digits), independently of the engine.
const BandCase kCases[] = {
    {"bandstopIssueEdges", FilterKind::Bandstop,
     {216.62756682794344, 216.62756682794347, 216.62756683149192, 216.62756683149195},
     0.000016019223067550014, 1.000008,
     {216.62756682794345, 216.62756682794345, 216.62756683149193, 216.62756683149193}},
    {"bandpassNearlyEqual", FilterKind::Bandpass, {1000, 1000.000001, 1000.000002, 1000.000003},
     1.9999999980000000, 1.5,
     {1000.0000007500000, 1000.0000004000000, 1000.0000026000000, 1000.0000022500000}},
    {"bandstopNearlyEqual", FilterKind::Bandstop, {1000, 1000.000001, 1000.000002, 1000.000003},
     1.9999999940000000, 1.5,
     {1000.0000006000000, 1000.0000005000000, 1000.0000025000000, 1000.0000024000000}},
    {"bandpassNarrowPassband", FilterKind::Bandpass, {999.9, 1000, 1000.0000001, 1000.1},
     1999898.6972358667, 1.2,
     {999.99999999000000, 999.90909050493529, 1000.0909086777085, 1000.0000001100000}},
    {"bandstopNarrowStopband", FilterKind::Bandstop, {999.9, 1000, 1000.0000001, 1000.1},
     19606.843271289554, 1.2,
     {999.99090958674981, 999.91666513888887, 1000.0833318055556, 1000.0090915140776}},
    {"bandpassWarpedNeighbours", FilterKind::Bandpass,
     {0.32491969623290634, 0.32491969623290639, 0.32491969623290645, 0.3249196962329065},
     1.9999999999999997, 1.3,
     {0.32491969623290639, 0.32491969623290636, 0.32491969623290649, 0.32491969623290646}},
    {"bandstopLargeScale", FilterKind::Bandstop, {123456789.012, 123456789.0121, 123456789.0122, 123456789.0123},
     1.9999999999951399, 1.01,
     {123456789.01209900, 123456789.01200148, 123456789.01229851, 123456789.01220099}},
    {"bandpassLimitNearlyCancels", FilterKind::Bandpass, {1000, 1000.0000015, 1000.017, 1000.028},
     0.00017648766691846468, 1.0001113,
     {1000.0000005540416, 1000.0000009459893, 1000.0269560421400, 1000.0170009459746}},
    {"bandstopLimitNearlyCancels", FilterKind::Bandstop, {1000, 1000.0000015, 1000.017, 1000.028},
     0.00010715584199641102, 1.0001113,
     {820.12298774270543, 1000.0000015580048, 1000.0279984419516, 1000.0269575421805}},
    // Ordinary edges for contrast: nothing cancels, the plain formulas are exact enough.
    {"bandpassOrdinary", FilterKind::Bandpass, {800, 1000, 2000, 2500}, 0.7, 1.5154840742,
     {846.68091050093038, 954.04889612549119, 2096.3286138920591, 2362.1649847009304}},
    {"bandstopOrdinary", FilterKind::Bandstop, {800, 1000, 2000, 2500}, 0.7, 1.5154840742,
     {838.53144555682363, 960.49843470281235, 2082.2522221171757, 2385.1222403137280}},
};

// Units in the last place of a double near x.
double Ulps(double x, int n) { return n * (std::nextafter(std::fabs(x), INFINITY) - std::fabs(x)); }

class IllConditionedBands : public ::testing::TestWithParam<BandCase> {};

TEST_P(IllConditionedBands, SelectivityAsInExactArithmetic) {
  const BandCase& c = GetParam();
  const double omegaS = BandSelectivity(c.F[0], c.F[1], c.F[2], c.F[3], c.kind);
  const double expected = 1.0 + c.omegaSMinus1;
  EXPECT_NEAR(omegaS, expected, Ulps(expected, 4));
  // The excess over 1 is what fixes the order (it goes as 1/sqrt(2(Ωs − 1))).
  EXPECT_NEAR((omegaS - 1.0) / c.omegaSMinus1, 1.0, 1e-9);
}

TEST_P(IllConditionedBands, EdgeLimitsAsInExactArithmetic) {
  const BandCase& c = GetParam();
  DesignState state;
  if (c.kind == FilterKind::Bandpass) {
    MapEdgesBandpass(c.omegaN, c.F[0], c.F[1], c.F[2], c.F[3], state);
  } else {
    MapEdgesBandstop(c.omegaN, c.F[0], c.F[1], c.F[2], c.F[3], state);
  }
  const double got[4] = {state.EdgeLimit1, state.EdgeLimit2, state.EdgeLimit3, state.EdgeLimit4};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], c.limits[i], Ulps(c.limits[i], 4)) << "EdgeLimit" << i + 1;
}

INSTANTIATE_TEST_SUITE_P(Table, IllConditionedBands, ::testing::ValuesIn(kCases),
                         [](const auto& i) { return std::string(i.param.name); });

// Regression: this bandstop requirement got prototype order 1525 in one build and 1062 in
// another, neither of them its own. Reference: the same script, whose last line gives the
// tolerances in dB (from E1 = 0.052766932445550495, E2 = 16.416479788679744) and the exact
// order 1136.5766 of arccosh(εs/εp) / arccosh(Ωs); the minimal order is its integer part
// plus one.
TEST(IllConditionedBands, MinimalOrderOfNearlyEqualBandstopEdges) {
  const double dA = 0.012075471383770898;
  const double A0 = 24.321685677517680;
  EXPECT_EQ(MinimalOrderOf(FilterKind::Bandstop, Approximation::InverseChebyshev, 216.62756682794344,
                           216.62756682794347, 216.62756683149192, 216.62756683149195, dA, A0),
            1137);
}

}  // namespace
}  // namespace kalvorin::engine
