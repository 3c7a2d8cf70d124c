// Speed of the design engine: one DesignFilter call for the lowpass 1000/2000,
// 1 dB / 40 dB requirement at its minimal order, per approximation, as a new-requirement
// run makes it (cached search results reset first, so every variant search runs), and
// the degree modulus of the Zolotarev-Cauer approximation at three orders.

#include <benchmark/benchmark.h>

#include "engine/design.h"
#include "engine/elliptic.h"

namespace {

using kalvorin::engine::Approximation;
using kalvorin::engine::DesignState;

// Argument: the approximation's list index 0..3.
void BM_DesignFilterMinimalOrder(benchmark::State& bench) {
  const Approximation approximation = kalvorin::engine::ApproximationFromIndex(static_cast<int>(bench.range(0)));
  DesignState state;
  for (auto _ : bench) {
    state = DesignState{};
    state.OptimResult1 = state.OptimResult2 = kalvorin::engine::SearchNotComputed;
    state.OptimResult3 = state.OptimResult4 = kalvorin::engine::SearchNotComputed;
    kalvorin::engine::DesignFilter(kalvorin::engine::FilterKind::Lowpass, approximation, 1000.0, 2000.0,
                                   0.0, 0.0, 1.0, 40.0, 0.0, state);
    benchmark::DoNotOptimize(state);
    benchmark::ClobberMemory();
  }
  bench.SetLabel(approximation == Approximation::Butterworth        ? "Butterworth"
                 : approximation == Approximation::Chebyshev        ? "Chebyshev"
                 : approximation == Approximation::InverseChebyshev ? "inverse Chebyshev"
                                                                    : "Zolotarev-Cauer");
}
BENCHMARK(BM_DesignFilterMinimalOrder)->DenseRange(0, 3);

void BM_DegreeModulus(benchmark::State& bench) {
  const int N = static_cast<int>(bench.range(0));
  double m = 0.25;  // selectivity 2
  for (auto _ : bench) {
    benchmark::DoNotOptimize(m);
    benchmark::DoNotOptimize(kalvorin::engine::DegreeModulus(m, N));
  }
}
BENCHMARK(BM_DegreeModulus)->Arg(5)->Arg(50)->Arg(500);

}  // namespace
