// Speed of the filters of a design: the filter of every variant (zeros, poles, gain and
// second-order sections), then the 1000-point response of one variant on the default grid,
// as the desktop plot asks for them after each design run. Digital designs (the bilinear
// transform included), every kind and approximation, at prototype orders 10, 500 and 1000
// (500 is the highest the order box admits for bandpass and bandstop: it shows 2N).

#include <benchmark/benchmark.h>

#include <string>

#include "core/design_run.h"
#include "core/variant_filter.h"

namespace {

using namespace kalvorin;

struct Requirement {
  engine::FilterKind kind;
  const char* edges[4];
};

// The worked requirements: lowpass and highpass 1000/2000 Hz, bandpass and bandstop 800,
// 1000, 2000, 2500 Hz; 1 dB / 40 dB; Fs = 8000 Hz.
const Requirement kRequirements[] = {
    {engine::FilterKind::Lowpass, {"1000", "2000", "", ""}},
    {engine::FilterKind::Highpass, {"1000", "2000", "", ""}},
    {engine::FilterKind::Bandpass, {"800", "1000", "2000", "2500"}},
    {engine::FilterKind::Bandstop, {"800", "1000", "2000", "2500"}},
};

// The digital 1 dB / 40 dB design of the requirement state.range(0) with the approximation
// state.range(1), at prototype order state.range(2).
struct BenchDesign {
  core::RunInputs in;
  engine::DesignState design;
};
BenchDesign DesignOf(const benchmark::State& state) {
  const Requirement& r = kRequirements[state.range(0)];
  BenchDesign d;
  d.in.Current = core::Choices{r.kind, engine::ApproximationFromIndex(static_cast<int>(state.range(1))),
                               engine::Realization::Digital, engine::ToleranceSystem::Decibels};
  d.in.Texts.First.Text = "1";
  d.in.Texts.Second.Text = "40";
  d.in.Texts.F1 = r.edges[0];
  d.in.Texts.F2 = r.edges[1];
  d.in.Texts.F3 = r.edges[2];
  d.in.Texts.F4 = r.edges[3];
  d.in.Texts.SamplingFrequency = "8000";
  d.in.Separator = '.';
  core::RunDesign(core::RunFromTable, d.in, d.design);
  d.design.Order = static_cast<int>(state.range(2));
  core::RunDesign(core::RunOrderOnly, d.in, d.design);
  return d;
}

// Arguments: the list indexes 0..3 of kind and approximation, the prototype order.
void BM_VariantFiltersAndResponse(benchmark::State& state) {
  const BenchDesign bench = DesignOf(state);
  const core::RunInputs& in = bench.in;
  const engine::DesignState& design = bench.design;
  const std::vector<double> grid = core::DefaultResponseGrid(design, in.Current, 1000);

  int available = 0;
  for (auto _ : state) {
    std::vector<core::VariantFilter> filters = core::FiltersOfVariants(design, in.Current);
    available = 0;
    const core::VariantFilter* shown = nullptr;
    for (const core::VariantFilter& f : filters) {
      if (!f.Available) continue;
      ++available;
      if (!shown) shown = &f;
    }
    if (shown) benchmark::DoNotOptimize(core::ResponseOf(*shown, grid));
    benchmark::DoNotOptimize(filters);
  }
  state.SetLabel("N=" + std::to_string(design.Order) + ", " + std::to_string(available) + " filters");
}

BENCHMARK(BM_VariantFiltersAndResponse)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2, 3}, {10, 500, 1000}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The parts alone, for the same designs: the filters of every variant, and one 1000-point
// response.
void BM_VariantFiltersOnly(benchmark::State& state) {
  const BenchDesign bench = DesignOf(state);
  const core::RunInputs& in = bench.in;
  const engine::DesignState& design = bench.design;
  const std::vector<double> grid = core::DefaultResponseGrid(design, in.Current, 1000);
  const bool responseOnly = state.range(3) != 0;
  const std::vector<core::VariantFilter> filters = core::FiltersOfVariants(design, in.Current);
  const core::VariantFilter* shown = nullptr;
  for (const core::VariantFilter& f : filters) {
    if (f.Available && !shown) shown = &f;
  }
  for (auto _ : state) {
    if (responseOnly) {
      if (shown) benchmark::DoNotOptimize(core::ResponseOf(*shown, grid));
    } else {
      benchmark::DoNotOptimize(core::FiltersOfVariants(design, in.Current));
    }
  }
  state.SetLabel(responseOnly ? "response" : "filters");
}

BENCHMARK(BM_VariantFiltersOnly)
    ->ArgsProduct({{2, 3}, {1, 2}, {10, 1000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
