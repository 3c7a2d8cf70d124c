// Reading one batch line into a requirement: the one reader (its scanner for plain
// objects, or nlohmann's event interface, straight into RequirementInput), beside the
// tree of the same line that nlohmann's ordered parser builds, which the batch built and
// then walked before the reader was one. Lines: a typical digital bandpass, one with the
// filter and response keys, and the first with a key spelled with an escape, which only
// the general parser reads.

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
    R"({"kind":"bandpass","approx":"zolotarev-cauer","system":"dA,A0","passband":1,"stopband":40,)"
    R"("edges":[800,1000,2000,2500],"fs":8000})",
};

void BM_ReadRequirementObject(benchmark::State& state) {
  const std::string& line = kLines[state.range(0)];
  for (auto _ : state) {
    auto read = kalvorin::core::ReadRequirementObject(line);
    benchmark::DoNotOptimize(read);
  }
}
BENCHMARK(BM_ReadRequirementObject)->Arg(0)->Arg(1)->Arg(2);

void BM_OrderedJsonTree(benchmark::State& state) {
  const std::string& line = kLines[state.range(0)];
  for (auto _ : state) {
    auto tree = nlohmann::ordered_json::parse(line);
    benchmark::DoNotOptimize(tree);
  }
}
BENCHMARK(BM_OrderedJsonTree)->Arg(0)->Arg(1)->Arg(2);

}  // namespace
