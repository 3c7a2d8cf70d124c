// A cell that comes as a JSON number (a batch line, a saved file) is checked as that
// number; a typed cell (the desktop, a command-line option) by reading its text. The two
// paths must give the same verdict, the same message and the same requirement, bit for
// bit, for every number: that holds because a number's text is its shortest round-trip
// form, which reads back as the number itself. And the reader's own scanner for plain
// objects must read every line as the general JSON parser reads it.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "core/design_run.h"
#include "core/format_number.h"
#include "core/messages.h"
#include "core/number_text.h"
#include "core/report/design.h"
#include "core/requirement.h"
#include "core/requirement_object.h"

namespace {

using namespace kalvorin::core;

std::uint64_t Bits(double x) {
  std::uint64_t b = 0;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

double FromBits(std::uint64_t b) {
  double x = 0.0;
  std::memcpy(&x, &b, sizeof x);
  return x;
}

// splitmix64: a fixed sequence of well-mixed words.
std::uint64_t NextWord(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// The text of x, read as a typed cell.
std::uint64_t ReadBackBits(double x) { return Bits(ParseNumber(ShortestNumberText(x), '.')); }

TEST(NumberText, ShortestTextReadsBackAsTheSameDouble) {
  const double awkward[] = {
      std::numeric_limits<double>::denorm_min(),  // 5e-324
      1e-320,
      std::nextafter(std::numeric_limits<double>::min(), 0.0),  // the largest subnormal
      std::numeric_limits<double>::min(),
      1e308,
      std::numeric_limits<double>::max(),
      0.1,
      1.0 / 3.0,
      0.30000000000000004,
      9007199254740992.0,  // 2^53
      9007199254740994.0,  // the next double
      9223372036854775808.0,   // 2^63
      18446744073709551616.0,  // 2^64
      1.2345678901234568e29,
      1000.0000000000001,
      std::nextafter(1e-7, 0.0),
      std::nextafter(150.0, 200.0),
  };
  for (const double x : awkward) {
    EXPECT_EQ(ReadBackBits(x), Bits(x)) << ShortestNumberText(x);
    EXPECT_EQ(ReadBackBits(-x), Bits(-x)) << ShortestNumberText(-x);
  }
  // A zero's text has no sign: both zeros read back as +0.
  EXPECT_EQ(ReadBackBits(-0.0), Bits(0.0));
  EXPECT_EQ(ReadBackBits(0.0), Bits(0.0));

  // Any finite double: words taken as their bits (every exponent alike, subnormals
  // included), and words spread evenly over the significands of a few binades.
  std::uint64_t state = 20261230;
  int checked = 0;
  int differing = 0;
  for (int i = 0; i < 200000; ++i) {
    const std::uint64_t word = NextWord(state);
    const double x = i % 2 == 0 ? FromBits(word) : std::ldexp(1.0 + static_cast<double>(word >> 12) * 0x1p-52, i % 64 - 32);
    if (!std::isfinite(x) || x == 0.0) continue;
    ++checked;
    if (ReadBackBits(x) != Bits(x)) {
      if (++differing <= 5) ADD_FAILURE() << std::hexfloat << x << " reads back from " << ShortestNumberText(x);
    }
  }
  EXPECT_GT(checked, 190000);
  EXPECT_EQ(differing, 0);
}

// The requirement's cells as the desktop checks them: their texts, no number behind any.
RunInputs TextsOnly(const RequirementInput& r) {
  RunInputs in = RunInputsOf(r);
  in.Numbers = {};
  in.Texts.First = {r.Passband, std::nullopt};
  in.Texts.Second = {r.Stopband, std::nullopt};
  in.Texts.F1 = EdgeText(r, 0);
  in.Texts.F2 = EdgeText(r, 1);
  in.Texts.F3 = EdgeText(r, 2);
  in.Texts.F4 = EdgeText(r, 3);
  in.Texts.SamplingFrequency = r.SamplingFrequency.value_or("0");
  return in;
}

CheckResult Check(const RunInputs& in) { return CheckRequirement(in.Texts, in.Current, in.Separator, in.Numbers); }

std::string Describe(const CheckResult& c) {
  if (!c.Accepted) return "refused: " + c.Message;
  std::ostringstream s;
  const Requirement& v = c.Value;
  s << std::hex << "accepted " << Bits(v.First) << ' ' << Bits(v.Second) << ' ' << Bits(v.F1) << ' ' << Bits(v.F2)
    << ' ' << Bits(v.F3) << ' ' << Bits(v.F4) << ' ' << Bits(v.SamplingFrequency);
  return s.str();
}

// JSON numbers for a cell: on the edges of the double range, zeros of both signs, more
// digits than a double holds, integers beyond 2^53 and beyond 64 bits, numbers one ulp
// from a range limit or from another edge.
const char* const kNumbers[] = {
    "1e-320", "4.9406564584124654e-324", "2.2250738585072011e-308", "2.2250738585072014e-308", "1e-400",
    "1e308", "1.7976931348623157e308", "-1e308",
    "-0", "-0.0", "0", "0.0", "0e5",
    "1", "1.0", "7", "7.000000000000001", "1e-7", "9.999999999999999e-8", "3", "150", "150.00000000000003",
    "40", "1E3", "1e+3", "10e-1", "0.5", "-40",
    "0.1000000000000000055511151231257827021181583404541015625",
    "3.14159265358979323846264338327950288419716939937510582097494459",
    "9007199254740993", "9007199254740995", "9223372036854775807", "9223372036854775808",
    "18446744073709551615", "18446744073709551616", "-9223372036854775808", "-9223372036854775809",
    "123456789012345678901234567890",
    "499", "500", "999.99999999999999999", "1000.0000000000001", "2000", "2500", "3999.9999999999995", "4000",
    "8000", "7999.999999999999",
};

struct Base {
  const char* name;
  const char* head;  // the keys before the cells
  int edges;
  bool digital;
};

const Base kBases[] = {
    {"lowpassDigital", R"("kind":"lowpass","approx":"chebyshev","system":"dA,A0")", 2, true},
    {"bandstopAnalog", R"("kind":"bandstop","approx":"zolotarev-cauer","system":"dA,A0")", 4, false},
    {"bandpassDpDs", R"("kind":"bandpass","approx":"butterworth","system":"Dp,Ds")", 4, true},
};

// The line of base with cell `cell` (0 passband, 1 stopband, 2.. the edges, then fs) set to
// value, the others ordinary.
std::string LineWith(const Base& b, int cell, const std::string& value) {
  const bool dpds = std::string(b.head).find("Dp,Ds") != std::string::npos;
  std::vector<std::string> cells = {dpds ? "0.05" : "1", dpds ? "0.01" : "40"};
  const char* edges4[] = {"500", "1000", "2000", "2500"};
  const char* edges2[] = {"1000", "2000"};
  for (int i = 0; i < b.edges; ++i) cells.push_back(b.edges == 4 ? edges4[i] : edges2[i]);
  if (b.digital) cells.push_back("8000");
  cells[static_cast<std::size_t>(cell)] = value;
  std::string line = "{" + std::string(b.head) + ",\"passband\":" + cells[0] + ",\"stopband\":" + cells[1] + ",\"edges\":[";
  for (int i = 0; i < b.edges; ++i) line += (i ? "," : "") + cells[static_cast<std::size_t>(2 + i)];
  line += "]";
  if (b.digital) line += ",\"fs\":" + cells.back();
  return line + "}";
}

TEST(RequirementNumbers, NumberAndTextPathsAgree) {
  int accepted = 0;
  int refused = 0;
  for (const Base& b : kBases) {
    const int cells = 2 + b.edges + (b.digital ? 1 : 0);
    for (int cell = 0; cell < cells; ++cell) {
      for (const char* number : kNumbers) {
        const std::string line = LineWith(b, cell, number);
        SCOPED_TRACE(line);
        const RequirementReading read = ReadRequirementObject(line);
        ASSERT_TRUE(read.Value) << read.Message;
        const RunInputs numbers = RunInputsOf(*read.Value);
        // Every cell came as a number, and reaches the checker as one, not as a text.
        const std::optional<double> given[] = {numbers.Numbers.First, numbers.Numbers.Second, numbers.Numbers.F1,
                                               numbers.Numbers.F2,    numbers.Numbers.F3,     numbers.Numbers.F4};
        for (int i = 0; i < 2 + b.edges; ++i) EXPECT_TRUE(given[i].has_value()) << "cell " << i;
        EXPECT_EQ(numbers.Numbers.SamplingFrequency.has_value(), b.digital);
        EXPECT_TRUE(numbers.Texts.First.Text.empty() && numbers.Texts.F1.empty() && numbers.Texts.F2.empty());

        const CheckResult byNumber = Check(numbers);
        const CheckResult byText = Check(TextsOnly(*read.Value));
        EXPECT_EQ(Describe(byNumber), Describe(byText));
        // Read with the numbers' texts left to be made on demand: the same texts when
        // asked for, and the same verdict.
        const RequirementReading lazy = ReadRequirementObject(line, ObjectSource::BatchLine, NumberTexts::OnDemand);
        ASSERT_TRUE(lazy.Value) << lazy.Message;
        const RequirementInput& r = *read.Value;
        const RequirementInput& l = *lazy.Value;
        EXPECT_EQ(CellText(l.Passband, l.PassbandNumber), r.Passband);
        EXPECT_EQ(CellText(l.Stopband, l.StopbandNumber), r.Stopband);
        for (int i = 0; i < b.edges; ++i) EXPECT_EQ(EdgeText(l, i), EdgeText(r, i));
        EXPECT_EQ(l.SamplingFrequency.has_value(), b.digital);
        if (b.digital) {
          EXPECT_EQ(CellText(*l.SamplingFrequency, l.SamplingFrequencyNumber), *r.SamplingFrequency);
        }
        EXPECT_EQ(Describe(Check(RunInputsOf(l))), Describe(byText));
        // The same value typed as a JSON string goes the text path, with the same verdict.
        const RequirementReading typed = ReadRequirementObject(LineWith(b, cell, "\"" + std::string(number) + "\""));
        ASSERT_TRUE(typed.Value) << typed.Message;
        const CheckResult byString = Check(RunInputsOf(*typed.Value));
        EXPECT_EQ(byString.Accepted, byText.Accepted);
        if (!byString.Accepted) {
          EXPECT_EQ(byString.Message, byText.Message);
        }
        ++(byNumber.Accepted ? accepted : refused);
      }
    }
  }
  // The table reaches both verdicts often: the comparison is not of refusals alone.
  EXPECT_GT(accepted, 100);
  EXPECT_GT(refused, 100);
}

// Everything the reader made of a line, for comparing two readings.
std::string Describe(const RequirementReading& read) {
  if (!read.Value) return "refused: " + read.Message;
  const RequirementInput& r = *read.Value;
  std::ostringstream s;
  auto number = [&](const std::optional<double>& x) {
    if (x) {
      s << std::hex << Bits(*x) << std::dec << ' ';
    } else {
      s << "- ";
    }
  };
  s << static_cast<int>(r.FilterKind) << ' ' << static_cast<int>(r.Approximation) << ' '
    << static_cast<int>(r.ToleranceSystem) << " [" << r.Passband << "] [" << r.Stopband << "] ";
  number(r.PassbandNumber);
  number(r.StopbandNumber);
  for (const std::string& e : r.Edges) s << '[' << e << "] ";
  for (const auto& e : r.EdgeNumbers) number(e);
  s << '[' << r.SamplingFrequency.value_or("none") << "] ";
  number(r.SamplingFrequencyNumber);
  s << r.Order.value_or(-1) << ' ' << r.Filter.Variant.value_or(-1) << ' ' << static_cast<int>(r.Filter.Form) << ' '
    << r.Filter.ResponsePoints.value_or(-1) << ' ' << r.Ladder.value_or(-1) << ' ' << r.AllApproximations << ' '
    << r.Version.value_or(-1) << ' ' << static_cast<int>(r.FieldsOrFull()) << ' ' << r.Filter.WordLength.value_or(-1)
    << ' ' << r.Filter.ImpulseSamples.value_or(-1) << ' ' << r.Filter.StepSamples.value_or(-1);
  return s.str();
}

// The same line with the name "kind" spelled with an escape, which only the general
// parser reads.
std::string WithEscapedKind(const std::string& line) {
  std::string escaped = line;
  const std::size_t at = escaped.find("\"kind\"");
  if (at != std::string::npos) escaped.replace(at, 6, "\"\\u006bind\"");
  return escaped;
}

TEST(RequirementObjectScanner, PlainLinesReadAsTheGeneralParserReadsThem) {
  const std::string cells = R"("approx":"chebyshev","system":"dA,A0","passband":1,"stopband":40,"edges":[1000,2000])";
  const std::string lines[] = {
      "{\"kind\":\"lowpass\"," + cells + "}",
      "  {\t\"kind\" : \"lowpass\" ,\r\n" + cells + " }  ",
      "{\"kind\":\"bandpass\",\"approx\":\"zolotarev-cauer\",\"system\":\"E1,E2\",\"passband\":0.5,"
      "\"stopband\":\"100\",\"edges\":[800,1e3,\"2000.5\",18446744073709551615],\"fs\":8000,\"order\":\"012\","
      "\"variant\":3,\"filter\":\"zpk\",\"response\":\"20\"}",
      "{\"kind\":\"lowpass\",\"approx\":\"chebyshev\",\"system\":\"dA,A0\",\"passband\":-0.0,\"stopband\":1e-400,"
      "\"edges\":[-9223372036854775809,1.7976931348623157e308],\"fs\":2.2250738585072011e-308}",
      "{\"kind\":\"lowpass\"," + cells + ",\"order\":12.0,\"fs\":null,\"variant\":null}",
      "{\"kind\":\"lowpass\"," + cells + ",\"order\":1e1,\"ladder\":null,\"fields\":\"numbers\"}",
      "{\"kind\":\"lowpass\"," + cells + ",\"order\":-9223372036854775808}",
      "{\"kind\":\"lowpass\"," + cells + ",\"order\":true}",
      "{\"kind\":\"lowpass\",\"approx\":\"chebyshev\",\"system\":\"dA,A0\",\"passband\":1,\"stopband\":40,\"edges\":[]}",
      "{\"kind\":\"lowpass\",\"approx\":\"chebyshev\",\"system\":\"dA,A0\",\"passband\":1,\"stopband\":40,"
      "\"edges\":[null,true,1]}",
      "{\"kind\":\"lowpass\"," + cells + ",\"note\":\"a \x7f text\",\"other\":[1,\"x\",false]}",
      "{\"kind\":\"lowpass\"," + cells + ",\"kind\":\"highpass\"}",
      "{\"kind\":\"lowpass\"," + cells + ",\"x\":1,\"x\":2}",
      "{\"kind\":\"lowpass\"}",
      "{\"kind\":\"lowpass\"," + cells + ",\"response\":1000,\"variant\":1,\"filter\":\"sos\"}",
  };
  for (const std::string& line : lines) {
    const std::string general = WithEscapedKind(line);
    ASSERT_NE(general, line);
    EXPECT_EQ(Describe(ReadRequirementObject(line)), Describe(ReadRequirementObject(general))) << line;
  }
}

// A line near the length limit may name a hundred thousand keys: the first unknown one is
// named, and a name given twice is found however far back it was first given.
TEST(RequirementObjectScanner, ManyUnknownKeysAndOneNamedTwice) {
  std::string keys;
  for (int i = 0; i < 60000; ++i) keys += "\"k" + std::to_string(i) + "\":0,";
  const std::string cells = R"("kind":"lowpass","approx":"chebyshev","system":"dA,A0","passband":1,"stopband":40,"edges":[1,2])";
  ASSERT_LT(keys.size() + cells.size() + 16, MaxObjectBytes);
  const std::string unknown = "{" + keys + cells + "}";
  const std::string twice = "{" + keys + R"("k0":1,)" + cells + "}";
  for (const std::string& line : {unknown, twice, WithEscapedKind(unknown), WithEscapedKind(twice)}) {
    const RequirementReading read = ReadRequirementObject(line);
    ASSERT_FALSE(read.Value);
    const bool named = line.find(R"("k0":1)") != std::string::npos;
    EXPECT_EQ(read.Message, named ? std::string(messages::ObjectDuplicateKey) + "\"k0\"" +
                                        std::string(messages::ObjectDuplicateKeySuffix)
                                  : std::string(messages::ObjectUnknownKey) + "\"k0\"");
  }
}

TEST(RequirementObjectScanner, WhatJsonDoesNotAllowIsRefused) {
  const std::string head = R"({"kind":"lowpass","approx":"chebyshev","system":"dA,A0","stopband":40,"edges":[1000,2000],)";
  struct Case {
    std::string text;
    std::string_view messageStart;
  };
  const Case cases[] = {
      {head + R"("passband":01})", messages::ObjectNotJson},
      {head + R"("passband":1.})", messages::ObjectNotJson},
      {head + R"("passband":.5})", messages::ObjectNotJson},
      {head + R"("passband":+1})", messages::ObjectNotJson},
      {head + R"("passband":-})", messages::ObjectNotJson},
      {head + R"("passband":1e})", messages::ObjectNotJson},
      {head + R"("passband":1e+})", messages::ObjectNotJson},
      {head + R"("passband":0x10})", messages::ObjectNotJson},
      {head + R"("passband":tru})", messages::ObjectNotJson},
      {head + R"("passband":nul})", messages::ObjectNotJson},
      {head + R"("passband":1,})", messages::ObjectNotJson},
      {head + R"("passband" 1})", messages::ObjectNotJson},
      {head + R"('passband':1})", messages::ObjectNotJson},
      {head + R"("passband":1}x)", messages::ObjectNotJson},
      {head + R"("passband":1}{})", messages::ObjectNotJson},
      {head + "\"passband\":\"1\t\"}", messages::ObjectNotJson},
      {head + "\"passband\":\"\xff\"}", messages::ObjectNotJson},
      {head + R"("passband":[1,]})", messages::ObjectNotJson},
      {head + R"("passband":1)", messages::ObjectNotJson},
      {head + R"("passband":1e400})", messages::ObjectNumberOutOfRange},
      {head + R"("passband":-1e400})", messages::ObjectNumberOutOfRange},
  };
  for (const Case& c : cases) {
    const RequirementReading read = ReadRequirementObject(c.text);
    EXPECT_FALSE(read.Value) << c.text;
    EXPECT_EQ(read.Message.substr(0, c.messageStart.size()), c.messageStart) << c.text;
  }
}

}  // namespace
