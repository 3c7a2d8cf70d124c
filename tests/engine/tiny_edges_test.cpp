// Requirements whose edges are tiny numbers (an analog design in a large unit, or a
// digital one whose pre-warped edges are tiny because the sampling frequency is huge)
// describe the same filters as their edges scaled up. The design, the part-of-band
// variants included, must be the same up to that scale.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <string>

#include "engine/design.h"
#include "engine/design_state.h"

namespace kalvorin::engine {
namespace {

struct ScaleCase {
  const char* name;
  FilterKind kind;
  Approximation approximation;
  double F[4];  // ordinary edges, scaled by the test
  double scale;
};

void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

DesignState Designed(const ScaleCase& c, double scale) {
  DesignState s;
  DesignFilter(c.kind, c.approximation, c.F[0] * scale, c.F[1] * scale, c.F[2] * scale, c.F[3] * scale, 1.0, 40.0,
               0.0, s);
  return s;
}

// Regression: the searches started 1e-9 above a lower range end, ended the bounded
// ranges 1e-8 below F3 and kept their midpoints 1e-9 from the ends, whatever the edges;
// for edges of about 1e-9 and below those offsets are the edges themselves, and the
// part-of-band variants vanished (a Zolotarev-Cauer lowpass lost its widest passband at
// edges scaled by 1e-12). The reference of each case is the same requirement at its
// ordinary edges: the design does not depend on the unit of the frequencies. Scale 1e-12
// unless the name says otherwise.
const ScaleCase kCases[] = {
    {"lowpassCauer", FilterKind::Lowpass, Approximation::ZolotarevCauer, {1000, 2000, 0, 0}, 1e-12},
    {"lowpassChebyshevAt1em15", FilterKind::Lowpass, Approximation::Chebyshev, {1000, 2000, 0, 0}, 1e-15},
    {"highpassCauer", FilterKind::Highpass, Approximation::ZolotarevCauer, {1000, 2000, 0, 0}, 1e-12},
    {"highpassInverse", FilterKind::Highpass, Approximation::InverseChebyshev, {1000, 2000, 0, 0}, 1e-12},
    {"bandpassCauer", FilterKind::Bandpass, Approximation::ZolotarevCauer, {800, 1000, 2000, 2500}, 1e-12},
    {"bandpassChebyshev", FilterKind::Bandpass, Approximation::Chebyshev, {800, 1000, 2000, 2500}, 1e-12},
    {"bandstopCauer", FilterKind::Bandstop, Approximation::ZolotarevCauer, {800, 1000, 2000, 2500}, 1e-12},
    {"bandstopInverse", FilterKind::Bandstop, Approximation::InverseChebyshev, {800, 1000, 2000, 2500}, 1e-12},
};

class TinyEdges : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(TinyEdges, DesignAsAtOrdinaryEdges) {
  const ScaleCase& c = GetParam();
  const DesignState ordinary = Designed(c, 1.0);
  const DesignState tiny = Designed(c, c.scale);
  EXPECT_EQ(tiny.Order, ordinary.Order);
  const double moved[][2] = {{ordinary.SearchResult1, tiny.SearchResult1},
                             {ordinary.SearchResult2, tiny.SearchResult2},
                             {ordinary.SearchResult3, tiny.SearchResult3},
                             {ordinary.SearchResult4, tiny.SearchResult4},
                             {ordinary.OptimResult1, tiny.OptimResult1},
                             {ordinary.OptimResult2, tiny.OptimResult2},
                             {ordinary.OptimResult3, tiny.OptimResult3},
                             {ordinary.OptimResult4, tiny.OptimResult4}};
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i < 4 ? "SearchResult" + std::to_string(i + 1) : "OptimResult" + std::to_string(i - 3));
    const double expected = moved[i][0];
    const double got = moved[i][1];
    if (expected > 0.0) {
      // Found at the ordinary edges: found at the tiny ones, at the scaled position (to the
      // accuracy the 1e-7 dB margin tolerance leaves the position).
      EXPECT_NEAR(got / c.scale, expected, 1e-5 * expected);
    } else {
      // A mark (not searched, no solution, not moved) stays the same mark.
      EXPECT_EQ(got, expected);
    }
  }
  const double metrics[][2] = {{ordinary.SearchMetric1, tiny.SearchMetric1},
                               {ordinary.SearchMetric2, tiny.SearchMetric2},
                               {ordinary.SearchMetric3, tiny.SearchMetric3},
                               {ordinary.OptimMetric, tiny.OptimMetric}};
  for (const auto& m : metrics) {
    if (m[0] == NoResult) {
      EXPECT_EQ(m[1], NoResult);
    } else {
      EXPECT_NEAR(m[1], m[0], 1e-5);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Table, TinyEdges, ::testing::ValuesIn(kCases),
                         [](const auto& i) { return std::string(i.param.name); });

// The widest passband of the Zolotarev-Cauer lowpass 1 dB / 40 dB, 1000 / 2000 Hz, at a
// sampling frequency of 3e12 Hz, where the pre-warped edges are about 1e-9: the passband
// edge moves down to 761.3312006 Hz with 0.006359 dB of ripple, as in the analog design
// (the values the program shows for 1000 / 2000 analog).
TEST(TinyEdges, DigitalDesignAtAHugeSamplingFrequencyKeepsItsWidestPassband) {
  const double fs = 3e12;
  const auto warp = [&](double F) { return std::tan(std::numbers::pi * F / fs); };
  DesignState s;
  DesignFilter(FilterKind::Lowpass, Approximation::ZolotarevCauer, warp(1000), warp(2000), 0, 0, 1.0, 40.0, 0.0, s);
  ASSERT_EQ(s.Order, 4);
  ASSERT_GT(s.SearchResult1, 0.0);
  EXPECT_NEAR(std::atan(s.SearchResult1) * fs / std::numbers::pi, 761.3312006, 1e-6);
  EXPECT_NEAR(s.SearchMetric1, 0.006359, 1e-6);
}

}  // namespace
}  // namespace kalvorin::engine
