// Speed of the part-of-band variant sets: every edge search and the symmetric narrowing
// of one design run, for each filter kind and approximation, at the minimal order and at
// high prototype orders.

#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/attenuation.h"
#include "engine/design_state.h"
#include "engine/variants.h"

namespace {

using namespace kalvorin::engine;

struct Requirement {
  int kind;
  double F1, F2, F3, F4;
  double selectivity;  // prototype stopband edge of the harder stopband edge
};

// The worked requirements: lowpass and highpass 1000/2000 Hz, bandpass 1000..4000 Hz,
// bandstop 800, 1000, 2000, 2500 Hz; 1 dB / 40 dB.
constexpr Requirement kRequirements[] = {
    {Lowpass, 1000, 2000, 0, 0, 2.0},
    {Highpass, 1000, 2000, 0, 0, 2.0},
    {Bandpass, 1000, 2000, 3000, 4000, 2.5},
    {Bandstop, 800, 1000, 2000, 2500, 1.7},
};
constexpr double kDA = 1.0;
constexpr double kA0 = 40.0;

// The first order whose discrimination at the selectivity reaches eps_s/eps_p.
int MinimalOrder(int approximation, double selectivity) {
  const double lnRatio =
      0.5 * std::log(std::expm1(0.1 * kA0 * std::log(10.0)) / std::expm1(0.1 * kDA * std::log(10.0)));
  int N = 1;
  while (N < 1000 && LogDiscrimination(approximation, N, selectivity) < lnRatio) ++N;
  return N;
}

// One order-only run after a new requirement: the cached results are reset each time, so
// every search runs.
void RunOnce(const Requirement& r, int approximation, int N) {
  DesignState s;
  s.OptimResult1 = s.OptimResult2 = s.OptimResult3 = s.OptimResult4 = SearchNotComputed;
  RunVariantSet(r.kind, approximation, N, r.F1, r.F2, r.F3, r.F4, kA0, kDA, s);
  benchmark::DoNotOptimize(s);
}

// Arguments: kind 1..4, approximation 2..4, order (0 for the minimal order).
void BM_VariantSet(benchmark::State& state) {
  const Requirement& r = kRequirements[state.range(0) - 1];
  const int approximation = static_cast<int>(state.range(1));
  const int N = state.range(2) == 0 ? MinimalOrder(approximation, r.selectivity)
                                    : static_cast<int>(state.range(2));
  state.SetLabel("N=" + std::to_string(N));
  for (auto _ : state) RunOnce(r, approximation, N);
}

BENCHMARK(BM_VariantSet)
    ->ArgsProduct({{1, 2, 3, 4}, {Chebyshev, InverseChebyshev, ZolotarevCauer}, {0}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VariantSet)
    ->ArgsProduct({{1, 2, 3, 4}, {ZolotarevCauer, Chebyshev}, {50, 200, 500, 1000}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
