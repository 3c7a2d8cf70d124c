// Results free of the edges' scale: the same requirement with its edges (and sampling
// frequency) times 2^k gives rows, filters and responses that are the unit-scale ones
// times 2^k, bit for bit, and nowhere a number that is not finite.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <string>
#include <vector>

#include "core/design_run.h"
#include "core/messages.h"
#include "core/variant_filter.h"

namespace {

using namespace kalvorin::core;
using kalvorin::engine::Approximation;
using kalvorin::engine::DesignState;
using kalvorin::engine::FilterKind;
using kalvorin::engine::HasFourEdges;
using kalvorin::engine::Realization;
using kalvorin::engine::ToleranceSystem;

struct ScaleCase {
  const char* name;
  FilterKind kind;
  Approximation approx;
  double dA, A0;
  std::vector<double> edges;
  double fs;  // 0: analog
  int raise;  // prototype orders above the minimal one
};

// Requirements of every kind, analog and digital, at their minimal order and above it.
const ScaleCase kCases[] = {
    {"lowpassZolotarev", FilterKind::Lowpass, Approximation::ZolotarevCauer, 1, 40, {1000, 2000}, 0, 0},
    {"lowpassButterworthDigital", FilterKind::Lowpass, Approximation::Butterworth, 1, 40, {1000, 2000}, 8000, 0},
    {"highpassInverseRaised", FilterKind::Highpass, Approximation::InverseChebyshev, 0.5, 60, {300, 1000}, 0, 7},
    {"bandpassChebyshev", FilterKind::Bandpass, Approximation::Chebyshev, 1, 40, {800, 1000, 2000, 2500}, 0, 0},
    {"bandpassZolotarevDigital", FilterKind::Bandpass, Approximation::ZolotarevCauer, 1, 40,
     {800, 1000, 2000, 2500}, 8000, 0},
    {"bandstopInverse", FilterKind::Bandstop, Approximation::InverseChebyshev, 1, 40, {800, 1000, 2000, 2500}, 0, 0},
    {"bandstopZolotarevRaised", FilterKind::Bandstop, Approximation::ZolotarevCauer, 0.5, 60,
     {700, 1000, 2000, 2500}, 0, 3},
};

// Across the normal range: edges of a few thousand units times 2^k, and their ω = 2π·f and
// ω^N products on the axis the filter is synthesized on, for -500 <= k <= 500.
const int kExponents[] = {-500, -163, -1, 1, 10, 163, 500};

std::string Text(double x) {
  char b[40];
  std::snprintf(b, sizeof b, "%.17g", x);
  return b;
}

DesignState Design(const ScaleCase& c, int k, Choices& choices) {
  RunInputs in;
  choices = Choices{c.kind, c.approx, c.fs != 0.0 ? Realization::Digital : Realization::Analog,
                    ToleranceSystem::Decibels};
  in.Current = choices;
  in.Texts.First.Text = Text(c.dA);
  in.Texts.Second.Text = Text(c.A0);
  std::string* cells[] = {&in.Texts.F1, &in.Texts.F2, &in.Texts.F3, &in.Texts.F4};
  for (std::size_t i = 0; i < c.edges.size(); ++i) *cells[i] = Text(std::ldexp(c.edges[i], k));
  in.Texts.SamplingFrequency = c.fs != 0.0 ? Text(std::ldexp(c.fs, k)) : "0";
  in.Separator = '.';
  DesignState s;
  const RunOutcome out = RunDesign(RunFromTable, in, s);
  EXPECT_TRUE(out.Designed) << out.Message;
  if (c.raise > 0) {
    s.Order += c.raise;
    RunDesign(RunOrderOnly, in, s);
  }
  return s;
}

std::complex<double> Scaled(std::complex<double> z, int k) { return {std::ldexp(z.real(), k), std::ldexp(z.imag(), k)}; }

class EdgeScaleRows : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(EdgeScaleRows, RowsFiltersAndResponsesAtEdgesTimesAPowerOfTwo) {
  const ScaleCase& c = GetParam();
  Choices choices;
  const DesignState unitState = Design(c, 0, choices);
  const std::vector<VariantFilter> unit = FiltersOfVariants(unitState, choices);
  const std::vector<double> unitGrid = DefaultResponseGrid(unitState, choices, 9);
  int available = 0;
  for (const VariantFilter& f : unit) available += f.Available;
  ASSERT_GE(available, 3) << "the unit-scale design has filters to compare";
  const bool analog = c.fs == 0.0;
  for (int k : kExponents) {
    SCOPED_TRACE("k = " + std::to_string(k));
    const DesignState s = Design(c, k, choices);
    EXPECT_EQ(s.Order, unitState.Order);
    const std::vector<double> grid = DefaultResponseGrid(s, choices, 9);
    ASSERT_EQ(grid.size(), unitGrid.size());
    for (std::size_t i = 0; i < grid.size(); ++i) EXPECT_EQ(grid[i], std::ldexp(unitGrid[i], k));
    const std::vector<VariantFilter> filters = FiltersOfVariants(s, choices);
    ASSERT_EQ(filters.size(), unit.size());
    for (std::size_t v = 0; v < filters.size(); ++v) {
      const VariantFilter& f = filters[v];
      const VariantFilter& u = unit[v];
      SCOPED_TRACE("variant " + std::to_string(u.Variant));
      ASSERT_EQ(f.Available, u.Available) << f.Reason;
      EXPECT_EQ(f.Reason, u.Reason);
      if (!u.Available) continue;
      ASSERT_EQ(f.StoredEdges.size(), u.StoredEdges.size());
      for (std::size_t i = 0; i < f.StoredEdges.size(); ++i)
        EXPECT_EQ(f.StoredEdges[i], analog ? std::ldexp(u.StoredEdges[i], k) : u.StoredEdges[i]);
      EXPECT_EQ(f.Ripple_dB, u.Ripple_dB);
      EXPECT_EQ(f.Attenuation_dB, u.Attenuation_dB);
      ASSERT_EQ(f.Poles.size(), u.Poles.size());
      ASSERT_EQ(f.Zeros.size(), u.Zeros.size());
      for (std::size_t i = 0; i < f.Poles.size(); ++i) EXPECT_EQ(f.Poles[i], analog ? Scaled(u.Poles[i], k) : u.Poles[i]);
      for (std::size_t i = 0; i < f.Zeros.size(); ++i) EXPECT_EQ(f.Zeros[i], analog ? Scaled(u.Zeros[i], k) : u.Zeros[i]);
      const FilterResponse r = ResponseOf(f, grid);
      const FilterResponse ru = ResponseOf(u, unitGrid);
      for (std::size_t i = 0; i < grid.size(); ++i) {
        EXPECT_EQ(r.Attenuation_dB[i], ru.Attenuation_dB[i]) << grid[i];
        EXPECT_EQ(r.Phase_rad[i], ru.Phase_rad[i]) << grid[i];
        EXPECT_EQ(r.GroupDelay[i], std::ldexp(ru.GroupDelay[i], -k)) << grid[i];
        EXPECT_TRUE(std::isfinite(r.Attenuation_dB[i]) && std::isfinite(r.Phase_rad[i]) &&
                    std::isfinite(r.GroupDelay[i]));
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Table, EdgeScaleRows, ::testing::ValuesIn(kCases),
                         [](const auto& i) { return std::string(i.param.name); });

// Edges where the old arithmetic left the double range: each variant either has a filter
// whose response is finite at every point of its grid, or no filter with a reason.
TEST(EdgeScaleExtremes, EveryResponseIsFiniteOrTheVariantHasNoFilterWithItsReason) {
  struct Extreme {
    FilterKind kind;
    Approximation approx;
    std::vector<double> edges;
    double fs;
  };
  const Extreme cases[] = {
      {FilterKind::Lowpass, Approximation::Butterworth, {1e50, 2e50}, 0},
      {FilterKind::Lowpass, Approximation::Chebyshev, {1e100, 2e100}, 0},
      {FilterKind::Lowpass, Approximation::ZolotarevCauer, {1e100, 2e100}, 0},
      {FilterKind::Lowpass, Approximation::Butterworth, {5e307, 1e308}, 0},
      {FilterKind::Highpass, Approximation::InverseChebyshev, {1, 2}, 2.5e11},
      {FilterKind::Bandpass, Approximation::Chebyshev, {8e153, 1e154, 2e154, 2.5e154}, 0},
      {FilterKind::Bandstop, Approximation::Chebyshev, {800, 1000, 2000, 2500}, 1e200},
      {FilterKind::Bandstop, Approximation::ZolotarevCauer, {8e-160, 1e-159, 2e-159, 2.5e-159}, 0},
  };
  for (const Extreme& c : cases) {
    Choices choices;
    const ScaleCase sc{"", c.kind, c.approx, 1, 40, c.edges, c.fs, 0};
    const DesignState s = Design(sc, 0, choices);
    const std::vector<double> grid = DefaultResponseGrid(s, choices, 50);
    EXPECT_EQ(grid.size(), 50u) << c.edges[0];
    for (const VariantFilter& f : FiltersOfVariants(s, choices)) {
      if (!f.Available) {
        EXPECT_FALSE(f.Reason.empty()) << c.edges[0];
        continue;
      }
      for (std::complex<double> p : f.Poles) EXPECT_TRUE(std::isfinite(p.real()) && std::isfinite(p.imag()));
      const FilterResponse r = ResponseOf(f, grid);
      for (std::size_t i = 0; i < grid.size(); ++i)
        EXPECT_TRUE(std::isfinite(r.Attenuation_dB[i]) && std::isfinite(r.Phase_rad[i]) &&
                    std::isfinite(r.GroupDelay[i]))
            << "variant " << f.Variant << " of edges " << c.edges[0] << " at " << grid[i];
    }
  }
}

// A digital bandstop whose edges lie 3e-11 of Fs above 0: its poles sit 1e-13 inside the
// unit circle, and products of 16 distances to them underflowed, which put −inf (null in
// JSON) at the passband edges and moved the stopband attenuation by 0.1 dB. The row is
// the reference: R at the passband edges, A at the stopband edges (variant 10 at order 24,
// reference values of the rows made with TenDigitPi).
TEST(EdgeScaleExtremes, DigitalEdgesFarBelowHalfTheSamplingFrequencyKeepTheirResponse) {
  Choices choices;
  const ScaleCase c{"", FilterKind::Bandstop, Approximation::Chebyshev, 0.034, 149.5,
                    {5962.764778516746, 6140.180152307728, 6369.805942406025, 7343.096976565297},
                    209950599735885.25, 0};
  const DesignState s = Design(c, 0, choices);
  for (const VariantFilter& f : FiltersOfVariants(s, choices)) {
    if (!f.Available) continue;
    SCOPED_TRACE("variant " + std::to_string(f.Variant));
    const std::vector<double>& e = f.StoredEdges;
    std::vector<double> edges;
    for (double w : e) edges.push_back(UnWarp(w, s.SamplingFrequency));
    const FilterResponse r = ResponseOf(f, edges);
    // The poles' long double digits (1e-19 of distances of 1e-13) hold the passband edges
    // to about 1e-6 dB of R, below it here; before, they read −inf or 0.1 dB off.
    EXPECT_NEAR(r.Attenuation_dB[0], f.Ripple_dB, 1e-5);
    EXPECT_NEAR(r.Attenuation_dB[3], f.Ripple_dB, 1e-5);
    EXPECT_LE(std::max(r.Attenuation_dB[0], r.Attenuation_dB[3]), f.Ripple_dB + 1e-6);
    EXPECT_GE(std::min(r.Attenuation_dB[1], r.Attenuation_dB[2]), f.Attenuation_dB - 1e-6);
    for (double a : ResponseOf(f, DefaultResponseGrid(s, choices, 200)).Attenuation_dB) {
      EXPECT_TRUE(std::isfinite(a));
      EXPECT_GE(a, -1e-6);
    }
  }
}

// A transition band a few units of rounding wide (order 48, digital, the edges of variant
// 4 printed equal): the edges cannot define the filter, which misses its row by decibels
// there, so it is not handed over.
TEST(EdgeScaleExtremes, TransitionAFewUlpsWideHasNoFilter) {
  Choices choices;
  ScaleCase c{"", FilterKind::Lowpass, Approximation::ZolotarevCauer, 1, 40, {1000, 2000}, 8000, 0};
  DesignState s = Design(c, 0, choices);
  RunInputs in;
  in.Current = choices;
  s.Order = 48;
  // The order-only run designs the stored requirement at order 48.
  RunDesign(RunOrderOnly, in, s);
  ASSERT_EQ(s.Order, 48);
  const VariantFilter f = FilterOfVariant(s, choices, 4);
  EXPECT_FALSE(f.Available);
  EXPECT_EQ(f.Reason, messages::FilterMissesRow);
}

}  // namespace
