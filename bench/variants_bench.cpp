// Speed of a whole design run with its part-of-band variants: one DesignFilter call for
// each filter kind and approximation at the minimal order, and at high prototype orders,
// on a state whose cached search results are reset (as after a new requirement), so every
// edge search and the symmetric narrowing run.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/design.h"
#include "engine/design_state.h"

namespace {

using namespace kalvorin::engine;

struct Requirement {
  FilterKind kind;
  double F1, F2, F3, F4;
};

// The worked requirements: lowpass and highpass 1000/2000 Hz, bandpass 1000..4000 Hz,
// bandstop 800, 1000, 2000, 2500 Hz; 1 dB / 40 dB.
constexpr Requirement kRequirements[] = {
    {FilterKind::Lowpass, 1000, 2000, 0, 0},
    {FilterKind::Highpass, 1000, 2000, 0, 0},
    {FilterKind::Bandpass, 1000, 2000, 3000, 4000},
    {FilterKind::Bandstop, 800, 1000, 2000, 2500},
};
constexpr double kDA = 1.0;
constexpr double kA0 = 40.0;

DesignState Reset() {
  DesignState s;
  s.OptimResult1 = s.OptimResult2 = s.OptimResult3 = s.OptimResult4 = SearchNotComputed;
  return s;
}

// Arguments: the list indexes 0..3 of kind and approximation, the prototype order (0: the
// minimal order).
void BM_DesignRun(benchmark::State& state) {
  const Requirement& r = kRequirements[state.range(0)];
  const Approximation approximation = ApproximationFromIndex(static_cast<int>(state.range(1)));
  const double order = static_cast<double>(state.range(2));
  DesignState probe = Reset();
  DesignFilter(r.kind, approximation, r.F1, r.F2, r.F3, r.F4, kDA, kA0, 0.0, probe);
  state.SetLabel("N=" + std::to_string(order == 0.0 ? probe.Order : static_cast<int>(order)));
  for (auto _ : state) {
    DesignState s = Reset();
    DesignFilter(r.kind, approximation, r.F1, r.F2, r.F3, r.F4, kDA, kA0, order, s);
    benchmark::DoNotOptimize(s);
  }
}

BENCHMARK(BM_DesignRun)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2, 3}, {0}})
    ->Unit(benchmark::kMicrosecond);
// Zolotarev-Cauer is the costly approximation at high orders (its characteristic has N/2
// factors), bandstop the costly kind; Chebyshev for comparison.
BENCHMARK(BM_DesignRun)
    ->ArgsProduct({{0, 1, 2, 3},
                   {ListIndex(Approximation::ZolotarevCauer), ListIndex(Approximation::Chebyshev)},
                   {50, 200, 500, 1000}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
