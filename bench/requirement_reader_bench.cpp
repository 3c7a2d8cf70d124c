// Reading one batch line into a requirement: the one reader (its scanner for plain
// objects, or nlohmann's event interface, straight into RequirementInput), beside the
// tree of the same line that nlohmann's ordered parser builds, which the batch built and
// then walked before the reader was one. Lines: a typical digital bandpass, one with the
// filter and response keys, the first with a key spelled with an escape, which only the
// general parser reads, and a bandpass of fractional numbers as a script writes it, plain
// and with that escape. The batch reads with the texts of fractional numbers made on
// demand.

#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "core/requirement_object.h"

namespace {

const std::string kLines[] = {
    R"({"kind":"bandpass","approx":"zolotarev-cauer","system":"dA,A0","passband":1,"stopband":40,)"
    R"("edges":[800,1000,2000,2500],"fs":8000})",
    R"({"kind":"lowpass","approx":"chebyshev","system":"Dp,Ds","passband":"0.1","stopband":"0.01",)"
    R"("edges":["1000.5","2000"],"order":"12","variant":3,"filter":"sos","response":1000})",
    R"({"\u006bind":"bandpass","approx":"zolotarev-cauer","system":"dA,A0","passband":1,"stopband":40,)"
    R"("edges":[800,1000,2000,2500],"fs":8000})",
    R"({"kind": "bandpass", "approx": "chebyshev", "system": "dA,A0", "passband": 0.4896563079259635, )"
    R"("stopband": 72.37168684686164, "edges": [659.1242463309591, 812.3935010447913, 1673.7540803418756, )"
    R"(2013.6480651278524]})",
    R"({"\u006bind": "bandpass", "approx": "chebyshev", "system": "dA,A0", "passband": 0.4896563079259635, )"
    R"("stopband": 72.37168684686164, "edges": [659.1242463309591, 812.3935010447913, 1673.7540803418756, )"
    R"(2013.6480651278524]})",
};

void BM_ReadRequirementObject(benchmark::State& state) {
  const std::string& line = kLines[state.range(0)];
  for (auto _ : state) {
    auto read = kalvorin::core::ReadRequirementObject(line);
    benchmark::DoNotOptimize(read);
  }
}
BENCHMARK(BM_ReadRequirementObject)->DenseRange(0, 4);

// As the batch reads: the texts of fractional numbers left to be made on demand.
void BM_ReadRequirementObjectTextsOnDemand(benchmark::State& state) {
  const std::string& line = kLines[state.range(0)];
  for (auto _ : state) {
    auto read = kalvorin::core::ReadRequirementObject(line, kalvorin::core::ObjectSource::BatchLine,
                                                      kalvorin::core::NumberTexts::OnDemand);
    benchmark::DoNotOptimize(read);
  }
}
BENCHMARK(BM_ReadRequirementObjectTextsOnDemand)->DenseRange(0, 4);

// A line near the length limit that names tens of thousands of unknown keys: refused for
// the first of them, once every name has been checked against those before it.
void BM_ReadManyUnknownKeys(benchmark::State& state) {
  std::string line = "{";
  for (int i = 0; i < state.range(0); ++i) line += "\"k" + std::to_string(i) + "\":0,";
  line += kLines[0].substr(1);
  for (auto _ : state) {
    auto read = kalvorin::core::ReadRequirementObject(line);
    benchmark::DoNotOptimize(read);
  }
}
BENCHMARK(BM_ReadManyUnknownKeys)->Arg(1000)->Arg(60000)->Unit(benchmark::kMillisecond);

void BM_OrderedJsonTree(benchmark::State& state) {
  const std::string& line = kLines[state.range(0)];
  for (auto _ : state) {
    auto tree = nlohmann::ordered_json::parse(line);
    benchmark::DoNotOptimize(tree);
  }
}
BENCHMARK(BM_OrderedJsonTree)->DenseRange(0, 4);

}  // namespace
