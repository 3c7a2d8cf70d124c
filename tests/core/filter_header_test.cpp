#include "core/report/filter_header.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/quantized_filter.h"
#include "device_designs.h"

namespace {

using namespace kalvorin::core;
using kalvorin::core::testing::DesignDigital;
using kalvorin::core::testing::DesignedFilter;
using kalvorin::core::testing::DigitalDesign;
using kalvorin::engine::Approximation;
using kalvorin::engine::FilterKind;
using kalvorin::engine::Section;
using LD = long double;

namespace fs = std::filesystem;

// A scratch directory per test, removed at the end.
class ScratchDirectory {
 public:
  explicit ScratchDirectory(const std::string& name)
      : path_(fs::temp_directory_path() / ("kalvorin-header-" + std::to_string(::getpid()) + "-" + name)) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Compiles dir/main.c (which includes dir/filter.h) as strict C99 with every warning an
// error; the compiler's messages on failure.
::testing::AssertionResult Compile(const fs::path& dir) {
  const std::string command = std::string(KALVORIN_C_COMPILER) + " -std=c99 -pedantic -Wall -Wextra -Werror -O1 -o '" +
                              (dir / "prog").string() + "' '" + (dir / "main.c").string() + "' -lm > '" +
                              (dir / "cc.log").string() + "' 2>&1";
  if (std::system(command.c_str()) != 0) return ::testing::AssertionFailure() << ReadFile(dir / "cc.log");
  return ::testing::AssertionSuccess();
}

// Runs dir/prog with the input text and gives every whitespace-separated token it wrote.
std::vector<std::string> RunProgram(const fs::path& dir, const std::string& input) {
  WriteFile(dir / "in.txt", input);
  const std::string command =
      "'" + (dir / "prog").string() + "' < '" + (dir / "in.txt").string() + "' > '" + (dir / "out.txt").string() + "'";
  EXPECT_EQ(std::system(command.c_str()), 0);
  std::istringstream out(ReadFile(dir / "out.txt"));
  std::vector<std::string> tokens;
  for (std::string t; out >> t;) tokens.push_back(t);
  return tokens;
}

// The cascade of sections [b0 b1 b2 1 a1 a2] in long double, from rest.
std::vector<LD> Reference(const std::vector<Section>& sections, const std::vector<double>& input) {
  std::vector<LD> x(input.begin(), input.end());
  for (const Section& s : sections) {
    LD x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (LD& v : x) {
      const LD y = LD(s[0]) * v + LD(s[1]) * x1 + LD(s[2]) * x2 - LD(s[4]) * y1 - LD(s[5]) * y2;
      x2 = x1;
      x1 = v;
      y2 = y1;
      y1 = y;
      v = y;
    }
  }
  return x;
}

LD Peak(const std::vector<LD>& v) {
  LD p = 0;
  for (LD x : v) p = std::max(p, std::fabs(x));
  return p;
}

// The two inputs of every run: an impulse and a seeded uniform noise, as floating samples
// and as 24-bit integers.
struct Input {
  std::string Name;
  std::vector<double> Floating;
  std::vector<std::int32_t> Fixed;
};

std::vector<Input> Inputs() {
  constexpr int Length = 600;
  Input impulse{"impulse", std::vector<double>(Length, 0.0), std::vector<std::int32_t>(Length, 0)};
  impulse.Floating[0] = 1.0;
  impulse.Fixed[0] = 1 << (SignalBits - 2);
  Input noise{"noise", {}, {}};
  std::mt19937 random(20261230);
  std::uniform_real_distribution<double> uniform(-0.5, 0.5);
  for (int n = 0; n < Length; ++n) {
    const double x = uniform(random);
    noise.Floating.push_back(x);
    noise.Fixed.push_back(static_cast<std::int32_t>(std::lround(x * (1 << (SignalBits - 1)))));
  }
  return {impulse, noise};
}

std::string InputText(const Input& in) {
  std::ostringstream s;
  s.precision(17);
  s << in.Floating.size() << '\n';
  for (std::size_t n = 0; n < in.Floating.size(); ++n) s << in.Floating[n] << ' ' << in.Fixed[n] << '\n';
  return s.str();
}

struct HeaderCase {
  const char* Name;
  DigitalDesign Design;
  int Variant;
  int WordLength;  // 0: the variant's shortest
};

const HeaderCase kCases[] = {
    {"workedBandpassShortest", {"bp", FilterKind::Bandpass, Approximation::ZolotarevCauer, "1", "40", {800, 1000, 2000, 2500}, 8000, 0}, 1, 0},
    {"workedBandpass24", {"bp", FilterKind::Bandpass, Approximation::ZolotarevCauer, "1", "40", {800, 1000, 2000, 2500}, 8000, 0}, 3, 24},
    {"lowpassOddOrder", {"lp", FilterKind::Lowpass, Approximation::Chebyshev, "0.5", "45", {1000, 1500, 0, 0}, 8000, 0}, 2, 16},
    {"bandstopRaised", {"bs", FilterKind::Bandstop, Approximation::InverseChebyshev, "1", "40", {500, 900, 1100, 1500}, 8000, 2}, 1, 32},
};

class GeneratedHeader : public ::testing::TestWithParam<HeaderCase> {};

// The C layout compiled as strict C99 and run: its double and float kernels give the
// cascade's output to their rounding, its fixed-point kernel the model's output bit for bit.
TEST_P(GeneratedHeader, CompiledKernelsReproduceTheSectionsAndTheFixedPointModel) {
  const HeaderCase& c = GetParam();
  const DesignedFilter d = DesignDigital(c.Design);
  const VariantFilter& f = d.Filters[c.Variant - 1];
  ASSERT_TRUE(f.Available);
  const QuantizedVariant q = QuantizeVariant(d.State, d.Current, f, c.WordLength, c.WordLength == 0);
  ASSERT_TRUE(q.Available);
  HeaderSubject subject;
  subject.Variant = c.Variant;
  subject.SamplingFrequency = f.SamplingFrequency;
  subject.Sections = q.Scaled;
  subject.Fixed = q.Cascade;
  subject.FixedMeetsRequirement = q.MeetsRequirement;

  ScratchDirectory dir(c.Name);
  WriteFile(dir.Path() / "filter.h", FilterHeader(HeaderLayout::C, subject));
  const std::string p = "kalvorin_v" + std::to_string(c.Variant);
  const std::string K = "KALVORIN_V" + std::to_string(c.Variant) + "_SECTIONS";
  WriteFile(dir.Path() / "main.c",
            "#include <stdio.h>\n#include \"filter.h\"\n"
            "int main(void) {\n"
            "    static double sd[" + K + "][2];\n    static float sf[" + K + "][2];\n"
            "    static int32_t sq[" + K + "][4];\n    long n, i;\n"
            "    if (scanf(\"%ld\", &n) != 1) return 1;\n"
            "    for (i = 0; i < n; ++i) {\n"
            "        double x;\n        long q;\n"
            "        if (scanf(\"%lf %ld\", &x, &q) != 2) return 1;\n"
            "        printf(\"%.17g %.9g %ld\\n\", " + p + "_filter(sd, x), (double)" + p + "_filter_f(sf, (float)x), (long)" + p +
                "_filter_fixed(sq, (int32_t)q));\n"
            "    }\n    return 0;\n}\n");
  ASSERT_TRUE(Compile(dir.Path()));

  for (const Input& in : Inputs()) {
    SCOPED_TRACE(in.Name);
    const std::vector<std::string> out = RunProgram(dir.Path(), InputText(in));
    ASSERT_EQ(out.size(), 3 * in.Floating.size());
    const std::vector<LD> ref = Reference(q.Scaled, in.Floating);
    const std::vector<std::int32_t> model = RunFixedPoint(q.Cascade, in.Fixed);
    const LD peak = Peak(ref);
    // A thousand units of the last place of the output's peak.
    const LD doubleTolerance = 1000.0L * peak * 2.2e-16L, floatTolerance = 1000.0L * peak * 1.2e-7L;
    LD worstDouble = 0, worstFloat = 0;
    for (std::size_t n = 0; n < in.Floating.size(); ++n) {
      worstDouble = std::max(worstDouble, std::fabs(std::stold(out[3 * n]) - ref[n]));
      worstFloat = std::max(worstFloat, std::fabs(std::stold(out[3 * n + 1]) - ref[n]));
      ASSERT_EQ(std::stol(out[3 * n + 2]), model[n]) << "fixed-point sample " << n;
    }
    EXPECT_LE(worstDouble, doubleTolerance);
    EXPECT_LE(worstFloat, floatTolerance);
  }
}

// The CMSIS-DSP layouts, read back by the difference equations the library documents
// (written here in plain C, not the library): direct form I and transposed direct form II
// with the feedback terms added, q15 with its padding zero, the post-shift as 2^postShift.
TEST_P(GeneratedHeader, CmsisLayoutsFollowTheDocumentedDifferenceEquations) {
  const HeaderCase& c = GetParam();
  const DesignedFilter d = DesignDigital(c.Design);
  const VariantFilter& f = d.Filters[c.Variant - 1];
  ASSERT_TRUE(f.Available);
  const QuantizedVariant q = QuantizeVariant(d.State, d.Current, f, 16, false);
  HeaderSubject subject;
  subject.Variant = c.Variant;
  subject.SamplingFrequency = f.SamplingFrequency;
  subject.Sections = q.Scaled;
  const std::string p = "kalvorin_v" + std::to_string(c.Variant);
  const std::string M = "KALVORIN_V" + std::to_string(c.Variant);
  const std::string K = M + "_SECTIONS";

  // One program per layout: coefficients (b0 b1 b2 a1 a2 of stage k) decoded to doubles,
  // then direct form I or transposed direct form II as the library documents them.
  struct Layout {
    HeaderLayout Which;
    const char* Name;
    std::string Decode;  // sets b[5] of stage k
  };
  const std::vector<Layout> layouts = {
      {HeaderLayout::CmsisF32, "f32",
       "for (j = 0; j < 5; ++j) b[j] = " + p + "_cmsis_f32[5 * k + j];\n"},
      {HeaderLayout::CmsisQ15, "q15",
       "if (" + p + "_cmsis_q15[6 * k + 1] != 0) return 2;\n"
       "b[0] = " + p + "_cmsis_q15[6 * k]; b[1] = " + p + "_cmsis_q15[6 * k + 2]; b[2] = " + p + "_cmsis_q15[6 * k + 3];\n"
       "b[3] = " + p + "_cmsis_q15[6 * k + 4]; b[4] = " + p + "_cmsis_q15[6 * k + 5];\n"
       "for (j = 0; j < 5; ++j) b[j] = ldexp(b[j], " + M + "_POST_SHIFT - 15);\n"},
      {HeaderLayout::CmsisQ31, "q31",
       "for (j = 0; j < 5; ++j) b[j] = ldexp((double)" + p + "_cmsis_q31[5 * k + j], " + M + "_POST_SHIFT - 31);\n"},
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.Name);
    ScratchDirectory dir(std::string(c.Name) + "-" + layout.Name);
    WriteFile(dir.Path() / "filter.h", FilterHeader(layout.Which, subject));
    WriteFile(dir.Path() / "main.c",
              "#include <math.h>\n#include <stdio.h>\n#include \"filter.h\"\n"
              "int main(void) {\n"
              "    static double c[" + K + "][5], df1[" + K + "][4], df2[" + K + "][2];\n"
              "    long n, i;\n    int k, j;\n"
              "    if (" + M + "_NUM_STAGES != " + K + ") return 3;\n"
              "    for (k = 0; k < " + K + "; ++k) {\n        double *b = c[k];\n" + layout.Decode + "    }\n"
              "    if (scanf(\"%ld\", &n) != 1) return 1;\n"
              "    for (i = 0; i < n; ++i) {\n"
              "        double x, u, v;\n        long q;\n"
              "        if (scanf(\"%lf %ld\", &x, &q) != 2) return 1;\n"
              "        u = v = x;\n"
              "        for (k = 0; k < " + K + "; ++k) {\n"
              "            const double *b = c[k];\n"
              "            double *s = df1[k], *w = df2[k];\n"
              "            const double y = b[0] * u + b[1] * s[0] + b[2] * s[1] + b[3] * s[2] + b[4] * s[3];\n"
              "            const double t = b[0] * v + w[0];\n"
              "            s[1] = s[0]; s[0] = u; s[3] = s[2]; s[2] = y; u = y;\n"
              "            w[0] = b[1] * v + b[3] * t + w[1];\n"
              "            w[1] = b[2] * v + b[4] * t;\n"
              "            v = t;\n"
              "        }\n"
              "        printf(\"%.17g %.17g\\n\", u, v);\n"
              "    }\n    return 0;\n}\n");
    ASSERT_TRUE(Compile(dir.Path()));
    // What the layout should hold: float-rounded sections for f32, the common-shift
    // quantization for q15 and q31; both equations on it agree with the reference to
    // double rounding.
    std::vector<Section> expected = q.Scaled;
    if (layout.Which == HeaderLayout::CmsisF32) {
      for (Section& s : expected)
        for (double& v : s) v = static_cast<double>(static_cast<float>(v));
    } else {
      expected = CmsisCascade(layout.Which, q.Scaled).Values;
      const int postShift = CmsisPostShift(layout.Which, CmsisCascade(layout.Which, q.Scaled));
      EXPECT_GE(postShift, 0);
    }
    for (const Input& in : Inputs()) {
      SCOPED_TRACE(in.Name);
      const std::vector<std::string> out = RunProgram(dir.Path(), InputText(in));
      ASSERT_EQ(out.size(), 2 * in.Floating.size());
      const std::vector<LD> ref = Reference(expected, in.Floating);
      const std::vector<LD> exact = Reference(q.Scaled, in.Floating);
      const LD tolerance = 1000.0L * Peak(ref) * 2.2e-16L;
      LD worstDf1 = 0, worstDf2 = 0, fromExact = 0;
      for (std::size_t n = 0; n < in.Floating.size(); ++n) {
        worstDf1 = std::max(worstDf1, std::fabs(std::stold(out[2 * n]) - ref[n]));
        worstDf2 = std::max(worstDf2, std::fabs(std::stold(out[2 * n + 1]) - ref[n]));
        fromExact = std::max(fromExact, std::fabs(ref[n] - exact[n]));
      }
      EXPECT_LE(worstDf1, tolerance);
      EXPECT_LE(worstDf2, tolerance);
      // And the layout is the filter: within what 16-bit coefficients allow.
      EXPECT_LE(fromExact, 0.05L * Peak(exact));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Table, GeneratedHeader, ::testing::ValuesIn(kCases),
                         [](const auto& i) { return std::string(i.param.Name); });

// The header names its sections and word length as macros and leaves out the fixed-point
// part when no word length was chosen.
TEST(GeneratedHeaderText, FixedPointPartOnlyWithAWordLength) {
  HeaderSubject s;
  s.Variant = 7;
  s.SamplingFrequency = 8000;
  s.Sections = {{0.5, 1.0, 0.5, 1.0, -0.2, 0.1}};
  const std::string floating = FilterHeader(HeaderLayout::C, s);
  EXPECT_NE(floating.find("#define KALVORIN_V7_SECTIONS 1"), std::string::npos);
  EXPECT_NE(floating.find("{0.5, 1.0, 0.5, -0.2, 0.1}"), std::string::npos);
  EXPECT_NE(floating.find("{0.5f, 1.0f, 0.5f, -0.2f, 0.1f}"), std::string::npos);
  EXPECT_EQ(floating.find("_fixed"), std::string::npos);
  s.Fixed = QuantizeCascade(s.Sections, 8);
  const std::string fixed = FilterHeader(HeaderLayout::C, s);
  EXPECT_NE(fixed.find("#define KALVORIN_V7_WORD_LENGTH 8"), std::string::npos);
  // 8 bits, largest coefficient 1.0 < 2^1: F = 8 − 1 − 1 = 6, 1.0·64 = 64 ≤ 127.
  EXPECT_NE(fixed.find("{32, 64, 32, -13, 6}"), std::string::npos);
  EXPECT_NE(fixed.find("_shift[KALVORIN_V7_SECTIONS] = {6};"), std::string::npos);
}

// A bandpass section's middle numerator coefficient is the gain times 0, a negative zero
// for a negative gain, and the CMSIS layout negates a zero denominator coefficient: each is
// written as the 0 it equals in every floating layout, never with a sign of its own.
TEST(GeneratedHeaderText, NegativeZeroIsWrittenAsZero) {
  HeaderSubject s;
  s.SamplingFrequency = 8000;
  s.Sections = {{0.3, -0.0, -0.3, 1.0, 0.0, 0.4}};
  const std::string c = FilterHeader(HeaderLayout::C, s);
  EXPECT_NE(c.find("{0.3, 0.0, -0.3, 0.0, 0.4}"), std::string::npos) << c;
  EXPECT_NE(c.find("{0.3f, 0.0f, -0.3f, 0.0f, 0.4f}"), std::string::npos) << c;
  const std::string cmsis = FilterHeader(HeaderLayout::CmsisF32, s);
  EXPECT_NE(cmsis.find("0.3f, 0.0f, -0.3f, 0.0f, -0.4f,"), std::string::npos) << cmsis;
  for (const std::string* text : {&c, &cmsis}) {
    EXPECT_EQ(text->find("-0.0"), std::string::npos) << *text;
  }
}

}  // namespace
