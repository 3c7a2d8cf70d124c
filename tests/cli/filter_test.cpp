// --variant, --filter, --response and --format scipy, and the batch keys of the same
// names: the filter of a variant in every output form, and the faults of the options.

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/messages.h"
#include "run_cli.h"

namespace kalvorin::cli::test {
namespace {

using nlohmann::json;

const std::vector<std::string> kBandpassDigital = {"--kind",  "bandpass", "--approx", "zolotarev-cauer",
                                                   "--passband", "1",  "--stopband", "40",
                                                   "--edges", "800,1000,2000,2500", "--fs", "8000"};
const std::vector<std::string> kLowpassChebyshev = {"--kind", "lowpass", "--approx", "chebyshev", "--passband", "1",
                                                    "--stopband", "40", "--edges", "1000,2000"};

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// −20·log10 |H(e^(jθ))| of a digital cascade as the JSON gives it.
double SosAttenuation(const json& sos, double f, double fs) {
  const std::complex<double> zInv = std::polar(1.0, -2.0 * std::numbers::pi * f / fs);
  std::complex<double> h = 1.0;
  for (const json& s : sos) {
    const std::complex<double> num = s[0].get<double>() + zInv * (s[1].get<double>() + zInv * s[2].get<double>());
    const std::complex<double> den = s[3].get<double>() + zInv * (s[4].get<double>() + zInv * s[5].get<double>());
    h *= num / den;
  }
  return -20.0 * std::log10(std::abs(h));
}

// The reference is the row itself: the JSON gives the variant's ripple, attenuation and
// edges next to its filter, and the sections must meet them.
TEST(CliFilter, SectionsOfTheWorkedBandpassMeetTheirRowInJson) {
  const CliRun run = RunCli(With(kBandpassDigital, {"--variant", "1", "--filter", "sos", "--format", "json"}));
  ASSERT_EQ(run.ExitStatus, 0) << run.Err;
  const json design = json::parse(run.Out);
  const json& v1 = design["variants"][0];
  ASSERT_TRUE(v1.contains("filter"));
  for (std::size_t i = 1; i < design["variants"].size(); ++i) EXPECT_FALSE(design["variants"][i].contains("filter"));
  const json& f = v1["filter"];
  EXPECT_EQ(f["domain"], "z");
  EXPECT_EQ(f["fs"].get<double>(), 8000.0);
  EXPECT_EQ(f["zeros"].size(), 8u);
  ASSERT_EQ(f["poles"].size(), 8u);
  for (const json& p : f["poles"]) EXPECT_LT(std::hypot(p[0].get<double>(), p[1].get<double>()), 1.0);
  ASSERT_EQ(f["sos"].size(), 4u);
  for (const json& s : f["sos"]) {
    ASSERT_EQ(s.size(), 6u);
    EXPECT_EQ(s[3].get<double>(), 1.0);
  }
  const double R = v1["ripple_dB"].get<double>();
  const double A = v1["attenuation_dB"].get<double>();
  const json& e = v1["edges"];
  EXPECT_NEAR(SosAttenuation(f["sos"], e[1].get<double>(), 8000.0), R, 1e-8);
  EXPECT_NEAR(SosAttenuation(f["sos"], e[2].get<double>(), 8000.0), R, 1e-8);
  EXPECT_NEAR(std::min(SosAttenuation(f["sos"], e[0].get<double>(), 8000.0),
                       SosAttenuation(f["sos"], e[3].get<double>(), 8000.0)),
              A, 1e-7);
  EXPECT_TRUE(f["gain"].is_number());
  EXPECT_NEAR(std::log10(f["gain"].get<double>()), f["log10Gain"].get<double>(), 1e-12);
}

TEST(CliFilter, EveryVariantWithoutVariantOptionAndUnavailableOnesAreNullWithTheirReason) {
  const CliRun run = RunCli(With(kLowpassChebyshev, {"--filter", "zpk", "--format", "json"}));
  ASSERT_EQ(run.ExitStatus, 0) << run.Err;
  const json design = json::parse(run.Out);
  ASSERT_EQ(design["variants"].size(), 7u);
  for (const json& v : design["variants"]) {
    ASSERT_TRUE(v.contains("filter")) << v["number"];
    if (v["available"].get<bool>()) {
      EXPECT_TRUE(v["filter"].is_object());
      EXPECT_EQ(v["filter"]["domain"], "s");
      EXPECT_TRUE(v["filter"]["fs"].is_null());
      EXPECT_EQ(v["filter"]["poles"].size(), 5u);
      EXPECT_FALSE(v.contains("filterReason"));
    } else {
      EXPECT_TRUE(v["filter"].is_null());
      EXPECT_EQ(v["filterReason"], std::string(core::messages::FilterVariantUnavailable));
    }
  }
}

TEST(CliFilter, TablePrintsTheSectionsAfterTheTableCsvPrintsThemAlone) {
  const CliRun table = RunCli(With(kBandpassDigital, {"--variant", "1", "--filter", "sos"}));
  ASSERT_EQ(table.ExitStatus, 0) << table.Err;
  const std::vector<std::string> lines = Lines(table.Out);
  // N line, captions, requirement, 11 variants, an empty line, the caption, 4 sections.
  ASSERT_EQ(lines.size(), 14u + 1u + 1u + 4u);
  EXPECT_EQ(lines[14], "");
  EXPECT_NE(lines[15].find(std::string(core::messages::CaptionSection)), std::string::npos);
  for (int i = 0; i < 4; ++i) {
    std::istringstream row(lines[16 + static_cast<std::size_t>(i)]);
    int variant = 0, section = 0;
    double c[6];
    row >> variant >> section >> c[0] >> c[1] >> c[2] >> c[3] >> c[4] >> c[5];
    ASSERT_TRUE(row) << lines[16 + static_cast<std::size_t>(i)];
    EXPECT_EQ(variant, 1);
    EXPECT_EQ(section, i + 1);
    EXPECT_EQ(c[3], 1.0);
  }
  const CliRun csv = RunCli(With(kBandpassDigital, {"--variant", "1", "--filter", "sos", "--format", "csv"}));
  ASSERT_EQ(csv.ExitStatus, 0) << csv.Err;
  // In CSV the sections come alone, after their one caption record (numbers only below it).
  EXPECT_EQ(csv.Out.rfind("Вариант,Звено,b0,b1,b2,a0,a1,a2\r\n1,1,", 0), 0u) << csv.Out;
  EXPECT_EQ(std::count(csv.Out.begin(), csv.Out.end(), '\n'), 1 + 4) << csv.Out;
  // Regression: the variant rows came first, so that no CSV reader took the file as numbers.
  EXPECT_EQ(csv.Out.find(std::string(core::messages::CaptionRequirement)), std::string::npos) << csv.Out;
  // A further block asked for follows the sections after an empty record, as before.
  const CliRun impulse =
      RunCli(With(kBandpassDigital, {"--variant", "1", "--filter", "sos", "--impulse", "3", "--format", "csv"}));
  ASSERT_EQ(impulse.ExitStatus, 0) << impulse.Err;
  EXPECT_EQ(impulse.Out.rfind(csv.Out + "\r\nВариант,n,t,h\r\n1,0,0,", 0), 0u) << impulse.Out;
  EXPECT_EQ(std::count(impulse.Out.begin(), impulse.Out.end(), '\n'), 1 + 4 + 1 + 1 + 3) << impulse.Out;
}

TEST(CliFilter, ResponseGivesThePointsOfTheDefaultGrid) {
  const CliRun run = RunCli(With(kBandpassDigital, {"--variant", "2", "--response", "7", "--format", "json"}));
  ASSERT_EQ(run.ExitStatus, 0) << run.Err;
  const json v2 = json::parse(run.Out)["variants"][1];
  EXPECT_FALSE(v2.contains("filter"));
  const json& r = v2["response"];
  ASSERT_EQ(r["frequency"].size(), 7u);
  EXPECT_DOUBLE_EQ(r["frequency"][0].get<double>(), 80.0);
  EXPECT_DOUBLE_EQ(r["frequency"][6].get<double>(), 4000.0);
  for (const char* key : {"attenuation_dB", "phase_rad", "groupDelay"}) {
    ASSERT_EQ(r[key].size(), 7u) << key;
    for (const json& x : r[key]) EXPECT_TRUE(x.is_number()) << key;
  }
}

TEST(CliFilter, ScipyStatementNamesTheFunctionItsConventionAndTheDomain) {
  const CliRun digital = RunCli(With(kBandpassDigital, {"--variant", "1", "--format", "scipy"}));
  ASSERT_EQ(digital.ExitStatus, 0) << digital.Err;
  EXPECT_EQ(digital.Out.rfind("sos = scipy.signal.ellip(4, 0.78976722", 0), 0u) << digital.Out;
  EXPECT_NE(digital.Out.find("btype='bandpass', output='sos', fs=8000)\n"), std::string::npos) << digital.Out;
  EXPECT_EQ(Lines(digital.Out).size(), 1u);
  const CliRun analog = RunCli(With(kLowpassChebyshev, {"--variant", "3", "--format", "scipy"}));
  ASSERT_EQ(analog.ExitStatus, 0) << analog.Err;
  // Variant 3 keeps dA = 1 dB at the passband edge 1000 Hz: Wn = 2π·1000 rad/s; an analog
  // filter as zeros, poles and gain, which scipy gives for every order.
  EXPECT_EQ(analog.Out,
            "z, p, k = scipy.signal.cheby1(5, 1, 6283.185307179586, btype='lowpass', analog=True, output='zpk')\n");
  // The digital reference edges that are the requirement's own are written as typed.
  EXPECT_NE(digital.Out.find(", [1000, 2000], btype="), std::string::npos) << digital.Out;
}

struct FaultCase {
  const char* name;
  std::vector<std::string> extra;
  int status;
  const char* errPart;
};

TEST(CliFilter, FaultsOfTheFilterOptions) {
  // Expected texts: the usage rules of the options and the reasons of core's messages.
  const FaultCase cases[] = {
      {"variantZero", {"--variant", "0", "--filter", "sos"}, 2, "недопустимое значение ключа \"variant\": ожидается целое число от 1 до 11, а не \"0\""},
      {"variantTwelve", {"--variant", "12", "--filter", "sos"}, 2, "а не \"12\""},
      {"variantText", {"--variant", "one", "--filter", "sos"}, 2, "а не \"one\""},
      {"variantAlone", {"--variant", "1"}, 2, "ключ \"variant\" выбирает вариант"},
      {"unknownFilter", {"--filter", "ba"}, 2, "\"filter\": \"ba\", допустимы zpk|sos"},
      {"noPoints", {"--response", "0"}, 2, "недопустимое значение ключа \"response\": ожидается целое число от 1 до 1000000, а не \"0\""},
      {"unknownFormat", {"--format", "matlab"}, 2, "table|json|csv|scipy"},
      {"excludedVariant", {"--variant", "7", "--filter", "sos"}, 1, "variant 7: "},
      {"missingVariant", {"--variant", "9", "--filter", "zpk"}, 1, "variant 9: "},
  };
  for (const FaultCase& c : cases) {
    const CliRun run = RunCli(With(kLowpassChebyshev, c.extra));
    EXPECT_EQ(run.ExitStatus, c.status) << c.name;
    EXPECT_NE(run.Err.find(c.errPart), std::string::npos) << c.name << ": " << run.Err;
    EXPECT_TRUE(run.Out.empty()) << c.name;
  }
  const CliRun excluded = RunCli(With(kLowpassChebyshev, {"--variant", "7", "--filter", "sos"}));
  EXPECT_NE(excluded.Err.find(std::string(core::messages::FilterVariantUnavailable)), std::string::npos);
  const CliRun missing = RunCli(With(kLowpassChebyshev, {"--variant", "9", "--filter", "sos"}));
  EXPECT_NE(missing.Err.find(std::string(core::messages::FilterNoSuchVariant)), std::string::npos);
  const CliRun batchOption = RunCli({"--batch", "--filter", "sos"});
  EXPECT_EQ(batchOption.ExitStatus, 2);
}

TEST(CliFilter, BatchKeysAddTheFilterAndAnswerTheirFaultsPerLine) {
  const std::string base =
      R"({"kind":"lowpass","approx":"chebyshev","system":"dA,A0","passband":1,"stopband":40,"edges":[1000,2000])";
  const std::string input = base + R"(,"variant":1,"filter":"zpk","response":3})" + "\n" +  //
                            base + R"(,"variant":7,"filter":"sos"})" + "\n" +               //
                            base + R"(,"variant":13,"filter":"sos"})" + "\n" +              //
                            base + R"(,"filter":"iir"})" + "\n" +                           //
                            base + R"(,"variant":9,"filter":"sos"})" + "\n" +               //
                            base + R"(,"variant":2})" + "\n";
  const CliRun run = RunCli({"--batch"}, input);
  EXPECT_EQ(run.ExitStatus, 0) << run.Err;
  const std::vector<std::string> lines = Lines(run.Out);
  ASSERT_EQ(lines.size(), 6u);
  const json first = json::parse(lines[0]);
  const json& v1 = first["variants"][0];
  EXPECT_EQ(v1["filter"]["poles"].size(), 5u);
  EXPECT_EQ(v1["response"]["frequency"].size(), 3u);
  EXPECT_FALSE(first["variants"][1].contains("filter"));
  const json second = json::parse(lines[1]);
  EXPECT_TRUE(second["variants"][6]["filter"].is_null());
  EXPECT_EQ(second["variants"][6]["filterReason"], std::string(core::messages::FilterVariantUnavailable));
  EXPECT_EQ(json::parse(lines[2])["line"], 3);
  EXPECT_NE(json::parse(lines[2])["error"].get<std::string>().find("недопустимое значение ключа \"variant\""), std::string::npos);
  EXPECT_NE(json::parse(lines[3])["error"].get<std::string>().find("недопустимое значение ключа \"filter\""), std::string::npos);
  EXPECT_NE(json::parse(lines[4])["error"].get<std::string>().find(std::string(core::messages::FilterNoSuchVariant)),
            std::string::npos);
  EXPECT_NE(json::parse(lines[5])["error"].get<std::string>().find("ключ \"variant\" выбирает вариант"), std::string::npos);
}

}  // namespace
}  // namespace kalvorin::cli::test
