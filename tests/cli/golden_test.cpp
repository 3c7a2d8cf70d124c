// One golden JSON design per filter kind, and the numbers in it checked independently.
//
// How the golden files were made and verified: each was written once by the binary
// with the arguments of its entry in kGoldenCases,
//   kalvorin-cli <args> --format json | python3 -m json.tool --no-ensure-ascii > tests/cli/golden/<file>
// (indented only to be readable; rerun it after a deliberate change of the numbers).
// Their key numbers are then checked below against values that do not come from the
// program: the hand-worked results of these requirements (minimal orders of the lowpass
// 1000/2000 Hz, 1/40 dB: Butterworth 8, Chebyshev 5, Zolotarev-Cauer 4; its Chebyshev
// balanced pair 0.6659/43.368 dB; the edge limits of the Zolotarev-Cauer designs at
// prototype order 4, ΩN = 1.5154840742, for the lowpass and for the 800/1000/2000/2500 Hz
// bandpass and bandstop), and the textbook order formulas evaluated with the standard
// library's own elliptic integrals. Every text cell is also checked to be FormatNumber
// of the number beside it, so the texts and the numbers of the golden files vouch for
// each other. The golden comparison then pins everything else: numbers to 1e-12
// relative, texts exactly.

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/format_number.h"
#include "json_compare.h"
#include "run_cli.h"

namespace kalvorin::cli::test {
namespace {

using nlohmann::json;

json DesignJson(const std::vector<std::string>& args) {
  std::vector<std::string> all = args;
  all.insert(all.end(), {"--format", "json"});
  const CliRun run = RunCli(all);
  EXPECT_EQ(run.ExitStatus, 0) << run.Err;
  EXPECT_EQ(run.Err, "");
  return json::parse(run.Out);
}

json ReadGolden(const std::string& file) {
  std::ifstream in(std::string(KALVORIN_CLI_GOLDEN_DIR) + "/" + file);
  EXPECT_TRUE(in) << "missing golden file " << file;
  std::stringstream content;
  content << in.rdbuf();
  return json::parse(content.str());
}

struct GoldenCase {
  const char* name;
  std::vector<std::string> args;
  const char* file;
};

void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

const GoldenCase kGoldenCases[] = {
    {"lowpassZolotarevCauer",
     {"--kind", "lowpass", "--approx", "zolotarev-cauer", "--passband", "1", "--stopband", "40", "--edges",
      "1000,2000"},
     "lowpass-zolotarev-cauer.json"},
    {"highpassChebyshev",
     {"--kind", "highpass", "--approx", "chebyshev", "--passband", "1", "--stopband", "40", "--edges", "1000,2000"},
     "highpass-chebyshev.json"},
    {"bandpassZolotarevCauer",
     {"--kind", "bandpass", "--approx", "zolotarev-cauer", "--passband", "1", "--stopband", "40", "--edges",
      "800,1000,2000,2500"},
     "bandpass-zolotarev-cauer.json"},
    {"bandstopZolotarevCauer",
     {"--kind", "bandstop", "--approx", "zolotarev-cauer", "--passband", "1", "--stopband", "40", "--edges",
      "800,1000,2000,2500"},
     "bandstop-zolotarev-cauer.json"},
};

class GoldenTest : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenTest, MatchesTheVerifiedDesign) {
  const json actual = DesignJson(GetParam().args);
  const json expected = ReadGolden(GetParam().file);
  const auto differences = JsonDifferences(expected, actual, 1e-12);
  EXPECT_TRUE(differences.empty()) << [&] {
    std::string all;
    for (const auto& d : differences) all += d + "\n";
    return all;
  }();
}

// Under "dA,A0" a row's tolerance cells are its dB numbers and its edge cells its edges,
// each through FormatNumber; an unavailable row has no numbers and only the mark.
TEST_P(GoldenTest, EveryCellIsTheTextOfItsNumber) {
  const json design = ReadGolden(GetParam().file);
  for (const json& variant : design.at("variants")) {
    SCOPED_TRACE("variant " + variant.at("number").dump());
    const auto& cells = variant.at("cells");
    if (!variant.at("available").get<bool>()) {
      EXPECT_TRUE(variant.at("ripple_dB").is_null());
      EXPECT_TRUE(variant.at("edges").is_null());
      for (const json& cell : cells) EXPECT_EQ(cell, "*******");
      continue;
    }
    EXPECT_EQ(cells[0], core::FormatNumber(variant.at("ripple_dB").get<double>(), '.'));
    EXPECT_EQ(cells[1], core::FormatNumber(variant.at("attenuation_dB").get<double>(), '.'));
    const auto& edges = variant.at("edges");
    ASSERT_EQ(edges.size() + 2, cells.size());
    for (std::size_t i = 0; i < edges.size(); ++i) {
      EXPECT_EQ(cells[i + 2], core::FormatNumber(edges[i].get<double>(), '.'));
    }
    EXPECT_FALSE(variant.at("description").get<std::string>().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Table, GoldenTest, ::testing::ValuesIn(kGoldenCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Independent references ---

// Ripple factors ε = sqrt(10^(A/10) − 1) of 1 dB and 40 dB.
const double kEpsP = std::sqrt(std::pow(10.0, 0.1) - 1.0);
const double kEpsS = std::sqrt(std::pow(10.0, 4.0) - 1.0);

// The exact (real) orders the three families need for selectivity Ωs.
double ButterworthOrder(double omegaS) { return std::log(kEpsS / kEpsP) / std::log(omegaS); }
double ChebyshevOrder(double omegaS) { return std::acosh(kEpsS / kEpsP) / std::acosh(omegaS); }
// Degree equation of the elliptic rational function: N = K(k)·K'(k1) / (K'(k)·K(k1)) with
// k = 1/Ωs, k1 = εp/εs; std::comp_ellint_1 takes the modulus.
double ZolotarevCauerOrder(double omegaS) {
  const double k = 1.0 / omegaS;
  const double k1 = kEpsP / kEpsS;
  auto K = [](double m) { return std::comp_ellint_1(m); };
  auto Kprime = [](double m) { return std::comp_ellint_1(std::sqrt(1.0 - m * m)); };
  return K(k) * Kprime(k1) / (Kprime(k) * K(k1));
}
int MinimalOrder(double exact) { return static_cast<int>(exact) + 1; }

TEST(GoldenReferences, OrdersFollowTheTextbookFormulas) {
  // Selectivity 2 for the lowpass and highpass 1000/2000 Hz, 1.7 for both band kinds.
  EXPECT_EQ(MinimalOrder(ButterworthOrder(2.0)), 8);
  EXPECT_EQ(MinimalOrder(ChebyshevOrder(2.0)), 5);
  EXPECT_EQ(MinimalOrder(ZolotarevCauerOrder(2.0)), 4);
  EXPECT_NEAR(ZolotarevCauerOrder(2.0), 3.32, 0.005);
  EXPECT_EQ(MinimalOrder(ZolotarevCauerOrder(1.7)), 4);

  const json lowpass = ReadGolden("lowpass-zolotarev-cauer.json");
  EXPECT_EQ(lowpass.at("minimalOrder"), 4);
  EXPECT_EQ(lowpass.at("prototypeOrder"), 4);
  EXPECT_EQ(ReadGolden("highpass-chebyshev.json").at("order"), 5);
  for (const char* file : {"bandpass-zolotarev-cauer.json", "bandstop-zolotarev-cauer.json"}) {
    const json band = ReadGolden(file);
    EXPECT_EQ(band.at("minimalOrder"), 8) << file;  // shown as 2N
    EXPECT_EQ(band.at("prototypeOrder"), 4) << file;
    EXPECT_EQ(band.at("variants").size(), 11u) << file;
  }
  EXPECT_EQ(lowpass.at("variants").size(), 7u);
}

TEST(GoldenReferences, LowpassEdgeLimitsAreTheWorkedValues) {
  const json design = ReadGolden("lowpass-zolotarev-cauer.json");
  const json& state = design.at("state");
  EXPECT_NEAR(state.at("EdgeLimit1").get<double>(), 1319.71, 0.01);
  EXPECT_NEAR(state.at("EdgeLimit2").get<double>(), 1515.48, 0.01);
  // Widest passband and narrowest transition band of a lowpass are these limits.
  const json& v4 = design.at("variants")[3].at("edges");
  const json& v5 = design.at("variants")[4].at("edges");
  EXPECT_DOUBLE_EQ(v4[0].get<double>(), state.at("EdgeLimit1").get<double>());
  EXPECT_DOUBLE_EQ(v4[1].get<double>(), 2000.0);
  EXPECT_DOUBLE_EQ(v5[0].get<double>(), 1000.0);
  EXPECT_DOUBLE_EQ(v5[1].get<double>(), state.at("EdgeLimit2").get<double>());
}

TEST(GoldenReferences, HighpassChebyshevLimitsFollowTheClosedForm) {
  const json design = ReadGolden("highpass-chebyshev.json");
  const json& state = design.at("state");
  EXPECT_NEAR(state.at("BalancedDA").get<double>(), 0.6659, 5e-5);
  EXPECT_NEAR(state.at("BalancedA0").get<double>(), 43.368, 5e-4);
  // Selectivity a Chebyshev filter of order 5 reaches with 1/40 dB: cosh(arccosh(εs/εp)/5).
  const double omegaN = std::cosh(std::acosh(kEpsS / kEpsP) / 5.0);
  EXPECT_NEAR(omegaN, 1.8028, 5e-5);
  // A highpass keeps its stopband edge 1000 and may lower its passband edge to 1000·ΩN
  // (variant 4), or keep 2000 and raise its stopband edge to 2000/ΩN (variant 5).
  const json& v4 = design.at("variants")[3].at("edges");
  const json& v5 = design.at("variants")[4].at("edges");
  EXPECT_DOUBLE_EQ(v4[0].get<double>(), 1000.0);
  EXPECT_NEAR(v4[1].get<double>(), 1000.0 * omegaN, 1e-9 * 1000.0 * omegaN);
  EXPECT_NEAR(v5[0].get<double>(), 2000.0 / omegaN, 1e-9 * 2000.0 / omegaN);
  EXPECT_DOUBLE_EQ(v5[1].get<double>(), 2000.0);
  // Chebyshev has no narrowed-stopband variant.
  EXPECT_FALSE(design.at("variants")[6].at("available").get<bool>());
}

TEST(GoldenReferences, BandEdgeLimitsAreTheWorkedValues) {
  const json bandpass = ReadGolden("bandpass-zolotarev-cauer.json").at("state");
  EXPECT_NEAR(bandpass.at("EdgeLimit1").get<double>(), 846.68, 0.01);
  EXPECT_NEAR(bandpass.at("EdgeLimit2").get<double>(), 954.05, 0.01);
  EXPECT_NEAR(bandpass.at("EdgeLimit3").get<double>(), 2096.33, 0.01);
  EXPECT_NEAR(bandpass.at("EdgeLimit4").get<double>(), 2362.16, 0.01);
  const json bandstop = ReadGolden("bandstop-zolotarev-cauer.json").at("state");
  EXPECT_NEAR(bandstop.at("EdgeLimit1").get<double>(), 838.53, 0.01);
  EXPECT_NEAR(bandstop.at("EdgeLimit2").get<double>(), 960.50, 0.01);
  EXPECT_NEAR(bandstop.at("EdgeLimit3").get<double>(), 2082.25, 0.01);
  EXPECT_NEAR(bandstop.at("EdgeLimit4").get<double>(), 2385.12, 0.01);
}

struct LowpassOrderCase {
  const char* approx;
  int order;
  std::vector<int> unavailable;  // variants shown as "*******"
};

// Minimal orders of the worked lowpass requirement, and which variants each
// approximation excludes (Butterworth has no searched variants at all).
TEST(GoldenReferences, LowpassOrderAndExcludedVariantsPerApproximation) {
  const LowpassOrderCase cases[] = {
      {"butterworth", 8, {6, 7}},
      {"chebyshev", 5, {7}},
      {"inverse-chebyshev", 5, {6}},
      {"zolotarev-cauer", 4, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.approx);
    const json design = DesignJson(
        {"--kind", "lowpass", "--approx", c.approx, "--passband", "1", "--stopband", "40", "--edges", "1000,2000"});
    EXPECT_EQ(design.at("minimalOrder"), c.order);
    EXPECT_EQ(design.at("order"), c.order);
    for (const json& variant : design.at("variants")) {
      const int number = variant.at("number").get<int>();
      const bool excluded = std::find(c.unavailable.begin(), c.unavailable.end(), number) != c.unavailable.end();
      EXPECT_EQ(variant.at("available").get<bool>(), !excluded) << "variant " << number;
    }
    if (std::string(c.approx) == "butterworth") {
      for (const char* metric : {"SearchMetric1", "SearchMetric2", "SearchMetric3", "OptimMetric"}) {
        EXPECT_EQ(design.at("state").at(metric).get<double>(), -1.0) << metric;
      }
    }
  }
}

}  // namespace
}  // namespace kalvorin::cli::test
