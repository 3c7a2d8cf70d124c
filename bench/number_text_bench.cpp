// The shortest round-trip text of a double, the digits every answer's numbers are written
// with: this project's writer against the standard library's std::to_chars, over the
// values of a response (an attenuation, a phase, a group delay and a frequency: 16 and 17
// significant digits) and over short decimals such as edges and tolerances.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/shortest_decimal.h"

namespace {

std::vector<double> ResponseLikeValues() {
  std::mt19937_64 random(1000);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<double> values;
  for (int i = 0; i < 4096; ++i) {
    values.push_back(200.0 * unit(random));                      // attenuation, dB
    values.push_back(6.283185307179586 * (unit(random) - 0.5));  // phase, rad
    values.push_back(1e-3 * unit(random));                       // group delay, s
    values.push_back(20.0 * std::pow(10.0, 3.0 * unit(random)));  // frequency, Hz
  }
  return values;
}

std::vector<double> ShortDecimals() {
  std::mt19937_64 random(7);
  std::vector<double> values;
  for (int i = 0; i < 16384; ++i) values.push_back(static_cast<double>(random() % 100000) / 100.0);
  return values;
}

template <typename Write>
void Run(benchmark::State& state, const std::vector<double>& values, Write write) {
  char buffer[32];
  for (auto _ : state) {
    for (double v : values) {
      char* end = write(v, buffer);
      benchmark::DoNotOptimize(end);
      benchmark::ClobberMemory();
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}

char* Library(double v, char* out) { return std::to_chars(out, out + 32, v).ptr; }

void BM_ShortestText_Response(benchmark::State& state) { Run(state, ResponseLikeValues(), kalvorin::core::WriteShortest); }
void BM_ToChars_Response(benchmark::State& state) { Run(state, ResponseLikeValues(), Library); }
void BM_ShortestText_ShortDecimals(benchmark::State& state) { Run(state, ShortDecimals(), kalvorin::core::WriteShortest); }
void BM_ToChars_ShortDecimals(benchmark::State& state) { Run(state, ShortDecimals(), Library); }

BENCHMARK(BM_ShortestText_Response);
BENCHMARK(BM_ToChars_Response);
BENCHMARK(BM_ShortestText_ShortDecimals);
BENCHMARK(BM_ToChars_ShortDecimals);

}  // namespace
