#include "core/requirement_file.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>

#include "core/messages.h"
#include "core/requirement.h"

namespace {

using namespace kalvorin::core;
using kalvorin::engine::Approximation;
using kalvorin::engine::FilterKind;
using kalvorin::engine::Realization;
using kalvorin::engine::ToleranceSystem;

RequirementTexts BandpassTexts(const char* first, const char* second, const char* fs) {
  RequirementTexts t;
  t.First = {first, std::nullopt};
  t.Second = {second, std::nullopt};
  t.F1 = "800";
  t.F2 = "1000";
  t.F3 = "2000";
  t.F4 = "2500,5";
  t.SamplingFrequency = fs;
  return t;
}

void ExpectSameTexts(const RequirementTexts& a, const RequirementTexts& b) {
  EXPECT_EQ(a.First.Text, b.First.Text);
  EXPECT_EQ(a.First.Exact, b.First.Exact);
  EXPECT_EQ(a.Second.Text, b.Second.Text);
  EXPECT_EQ(a.Second.Exact, b.Second.Exact);
  EXPECT_EQ(a.F1, b.F1);
  EXPECT_EQ(a.F2, b.F2);
  EXPECT_EQ(a.F3, b.F3);
  EXPECT_EQ(a.F4, b.F4);
  EXPECT_EQ(a.SamplingFrequency, b.SamplingFrequency);
}

RequirementFileRead WriteAndRead(const SavedRequirement& saved) { return ReadRequirementFile(WriteRequirementFile(saved)); }

TEST(RequirementFile, SavedUnderADecimalCommaTheFileHoldsPointsAndReadsBackToTheSameTexts) {
  const Choices choices{FilterKind::Bandpass, Approximation::ZolotarevCauer, Realization::Digital, ToleranceSystem::Decibels};
  const RequirementTexts texts = BandpassTexts("0,5", "40", "8000");
  const SavedRequirement saved = SaveRequirement(choices, texts, ',', 12);
  const std::string file = WriteRequirementFile(saved);

  const auto json = nlohmann::json::parse(file);
  EXPECT_EQ(json.at("version"), RequirementFileVersion);
  EXPECT_EQ(json.at("kind"), "bandpass");
  EXPECT_EQ(json.at("approx"), "zolotarev-cauer");
  EXPECT_EQ(json.at("system"), "dA,A0");
  EXPECT_EQ(json.at("passband"), "0.5");
  EXPECT_EQ(json.at("edges"), nlohmann::json({"800", "1000", "2000", "2500.5"}));
  EXPECT_EQ(json.at("fs"), "8000");
  EXPECT_EQ(json.at("order"), 12);

  const RequirementFileRead read = ReadRequirementFile(file);
  ASSERT_TRUE(read.Value) << read.Message;
  EXPECT_EQ(read.Value->Current.FilterKind, FilterKind::Bandpass);
  EXPECT_EQ(read.Value->Current.Approximation, Approximation::ZolotarevCauer);
  EXPECT_EQ(read.Value->Current.Realization, Realization::Digital);
  EXPECT_EQ(read.Value->Current.ToleranceSystem, ToleranceSystem::Decibels);
  EXPECT_EQ(read.Value->Order, 12);
  ExpectSameTexts(TextsOf(*read.Value, ','), texts);
  // The same file under a locale with the point.
  EXPECT_EQ(TextsOf(*read.Value, '.').F4, "2500.5");
  EXPECT_EQ(TextsOf(*read.Value, '.').First.Text, "0.5");
}

TEST(RequirementFile, ReexpressedToleranceIsSavedAsItsExactNumberSoTheRequirementDoesNotMove) {
  // An E1 value re-expressed from 1 dB: the cell shows seven decimals, the number behind it has more.
  const double exact = 0.50884713990958752;
  RequirementTexts texts = BandpassTexts("0,5088471", "99,995", "8000");
  texts.First.Exact = exact;
  const RequirementFileRead read = WriteAndRead(SaveRequirement({FilterKind::Bandpass, Approximation::ZolotarevCauer, Realization::Digital, ToleranceSystem::E1E2}, texts, ',', std::nullopt));
  ASSERT_TRUE(read.Value) << read.Message;
  const RequirementTexts back = TextsOf(*read.Value, ',');
  EXPECT_EQ(back.First.Text, "0,5088471");
  ASSERT_TRUE(back.First.Exact);
  EXPECT_EQ(*back.First.Exact, exact);
  EXPECT_FALSE(back.Second.Exact);
  EXPECT_FALSE(read.Value->Order);
}

TEST(RequirementFile, ExactNumberThatNoLongerMatchesItsTextIsNotSaved) {
  RequirementTexts texts = BandpassTexts("0,7", "40", "8000");
  texts.First.Exact = 0.50884713990958752;  // stale: the text was edited since
  const SavedRequirement saved = SaveRequirement({FilterKind::Bandpass, Approximation::ZolotarevCauer, Realization::Digital, ToleranceSystem::E1E2}, texts, ',', std::nullopt);
  EXPECT_FALSE(saved.First.Exact);
  EXPECT_EQ(saved.First.Text, "0.7");
}

TEST(RequirementFile, AnalogLowpassHasTwoEdgesAndNoSamplingFrequency) {
  RequirementTexts texts = BandpassTexts("1", "40", "0");
  texts.F1 = "1000";
  texts.F2 = "2000";
  const SavedRequirement saved = SaveRequirement({FilterKind::Lowpass, Approximation::Chebyshev, Realization::Analog, ToleranceSystem::Decibels}, texts, '.', 5);
  const auto json = nlohmann::json::parse(WriteRequirementFile(saved));
  EXPECT_FALSE(json.contains("fs"));
  EXPECT_EQ(json.at("edges"), nlohmann::json({"1000", "2000"}));
  const RequirementFileRead read = ReadRequirementFile(WriteRequirementFile(saved));
  ASSERT_TRUE(read.Value);
  EXPECT_EQ(read.Value->Current.Realization, Realization::Analog);
  const RequirementTexts back = TextsOf(*read.Value, '.');
  EXPECT_EQ(back.SamplingFrequency, "0");
  EXPECT_EQ(back.F3, "");
}

TEST(RequirementFile, BatchLineWithNumbersAndAVersionReads) {
  const RequirementFileRead read = ReadRequirementFile(
      R"({"version":1,"kind":"Bandstop","approx":"chebyshev","system":"E1,E2","passband":0.5,)"
      R"("stopband":100,"edges":[800,1000,2000.5,2500],"fs":8000,"order":null})");
  ASSERT_TRUE(read.Value) << read.Message;
  EXPECT_EQ(read.Value->Current.FilterKind, FilterKind::Bandstop);
  EXPECT_EQ(read.Value->Current.ToleranceSystem, ToleranceSystem::E1E2);
  const RequirementTexts t = TextsOf(*read.Value, ',');
  EXPECT_EQ(t.First.Text, "0,5");
  EXPECT_EQ(t.First.Exact, 0.5);
  EXPECT_EQ(t.F3, "2000,5");
  EXPECT_EQ(t.SamplingFrequency, "8000");
  EXPECT_FALSE(read.Value->Order);
}

// A minimal order above the box's maximum (the box then shows it) was saved as the order,
// which no reader of a requirement accepts: the file could not be opened again.
TEST(RequirementFile, OrderAboveTheBoxMaximumIsTheMinimalOneAndNotSaved) {
  RequirementTexts texts = BandpassTexts("1", "40", "0");
  texts.F1 = "1000";
  texts.F2 = "1000.001";
  const Choices choices{FilterKind::Lowpass, Approximation::Butterworth, Realization::Analog, ToleranceSystem::Decibels};
  for (const auto& [order, saved] : {std::pair<int, std::optional<int>>{1000, 1000}, {1001, std::nullopt},
                                     {2147483647, std::nullopt}}) {
    const std::string file = WriteRequirementFile(SaveRequirement(choices, texts, '.', order));
    const RequirementFileRead read = ReadRequirementFile(file);
    ASSERT_TRUE(read.Value) << order << ": " << read.Message;
    EXPECT_EQ(read.Value->Order, saved) << order;
  }
}

struct BadFile {
  const char* name;
  std::string content;
  std::string message;
};

std::string Key(std::string_view prefix, const char* key) { return std::string(prefix) + "\"" + key + "\""; }

// The messages are the file reader's own texts (messages.h), one per fault.
const BadFile kBadFiles[] = {
    {"NotJson", "kind: bandpass", std::string(messages::ObjectNotJson) + "1)"},
    // Regression: an empty file was "not JSON at byte 1", a file of blanks at its last byte.
    {"EmptyFileWasNotJson", "", std::string(messages::FileEmpty)},
    {"BlanksOnlyWereNotJson", " \r\n\t\n", std::string(messages::FileEmpty)},
    {"TruncatedJson", R"({"version":1,"kind":)", std::string(messages::ObjectNotJson) + "21)"},
    {"Array", R"([1,2])", std::string(messages::ObjectNotObject)},
    // Regression: a number beyond the double range escaped the reader as an exception.
    {"NumberBeyondTheDoubleRangeEscapedTheReader",
     R"({"version":1,"kind":"lowpass","approx":"chebyshev","system":"dA,A0","passband":1e400,"stopband":40,"edges":[1,2]})",
     std::string(messages::ObjectNumberOutOfRange) + "84)"},
    {"UnknownKey",
     R"({"version":1,"kind":"lowpass","approx":"chebyshev","system":"dA,A0","passband":1,"stopband":40,"edges":[1,2],"colour":1})",
     Key(messages::ObjectUnknownKey, "colour")},
    {"MissingKey", R"({"version":1,"kind":"lowpass","approx":"chebyshev","system":"dA,A0","passband":1,"edges":[1,2]})",
     Key(messages::ObjectMissingKey, "stopband")},
    {"MissingVersion",
     R"({"kind":"lowpass","approx":"chebyshev","system":"dA,A0","passband":1,"stopband":40,"edges":[1,2]})",
     Key(messages::ObjectMissingKey, "version")},
    {"NewerVersion",
     R"({"version":2,"kind":"lowpass","approx":"chebyshev","system":"dA,A0","passband":1,"stopband":40,"edges":[1,2]})",
     std::string(messages::FileNewerVersion) + "2" + std::string(messages::FileNewerVersionMiddle) + "1" +
         std::string(messages::FileNewerVersionSuffix)},
    {"FractionalVersion",
     R"({"version":0.5,"kind":"lowpass","approx":"chebyshev","system":"dA,A0","passband":1,"stopband":40,"edges":[1,2]})",
     Key(messages::ObjectBadValue, "version")},
    {"UnknownKind",
     R"({"version":1,"kind":"allpass","approx":"chebyshev","system":"dA,A0","passband":1,"stopband":40,"edges":[1,2]})",
     "недопустимое значение ключа \"kind\": \"allpass\", допустимы lowpass|highpass|bandpass|bandstop"},
    {"ToleranceNotANumberOrText",
     R"({"version":1,"kind":"lowpass","approx":"chebyshev","system":"dA,A0","passband":[1],"stopband":40,"edges":[1,2]})",
     "недопустимое значение ключа \"passband\": ожидается число или строка"},
    {"TooManyEdgesForLowpass",
     R"({"version":1,"kind":"lowpass","approx":"chebyshev","system":"dA,A0","passband":1,"stopband":40,"edges":[1,2,3,4]})",
     "недопустимое значение ключа \"edges\": у lowpass 2 частоты (F1,F2), задано 4"},
    {"EdgeIsAnObject",
     R"({"version":1,"kind":"bandpass","approx":"chebyshev","system":"dA,A0","passband":1,"stopband":40,"edges":[1,{}]})",
     "недопустимое значение ключа \"edges\": каждая частота — число или строка"},
    {"NegativeOrder",
     R"({"version":1,"kind":"lowpass","approx":"chebyshev","system":"dA,A0","passband":1,"stopband":40,"edges":[1,2],"order":-3})",
     "недопустимое значение ключа \"order\": ожидается целое число от 0 до 1000, а не \"-3\""},
    // Faults the file's reader let through while the batch refused them: the same object
    // now gets the same verdict and message wherever it is read.
    {"DuplicateKeyWasSilentlyLastWins",
     R"({"version":1,"kind":"lowpass","approx":"chebyshev","system":"dA,A0","passband":1,"stopband":40,"passband":2,"edges":[1,2]})",
     "ключ \"passband\" задан дважды"},
    {"OrderAboveTheBoxWasOpenedAtItsMaximum",
     R"({"version":1,"kind":"lowpass","approx":"chebyshev","system":"dA,A0","passband":1,"stopband":40,"edges":[1,2],"order":5000})",
     "недопустимое значение ключа \"order\": ожидается целое число от 0 до 1000, а не \"5000\""},
    {"OrderAtTheIntLimitWasOpenedAtTheBoxMaximum",
     R"({"version":1,"kind":"lowpass","approx":"chebyshev","system":"dA,A0","passband":1,"stopband":40,"edges":[1,2],"order":2147483647})",
     "недопустимое значение ключа \"order\": ожидается целое число от 0 до 1000, а не \"2147483647\""},
    {"NestingDeeperThanTheBatchAllowsWasRead",
     R"({"version":1,"kind":"lowpass","approx":"chebyshev","system":"dA,A0","passband":1,"stopband":40,"edges":[1,2],"x":[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]})",
     "вложенность глубже 16 уровней"},
    {"LongUnknownKeyWasQuotedWhole",
     R"({"version":1,"kind":"lowpass","approx":"chebyshev","system":"dA,A0","passband":1,"stopband":40,"edges":[1,2],")" +
         std::string(100000, 'k') + R"(":1})",
     "неизвестный ключ \"" + std::string(60, 'k') + "…\""},
};

class RequirementFileRejects : public ::testing::TestWithParam<BadFile> {};

TEST_P(RequirementFileRejects, WithItsMessage) {
  const RequirementFileRead read = ReadRequirementFile(GetParam().content);
  EXPECT_FALSE(read.Value);
  EXPECT_EQ(read.Message, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Table, RequirementFileRejects, ::testing::ValuesIn(kBadFiles),
                         [](const auto& i) { return std::string(i.param.name); });

// A text written with the other decimal separator. The file's format is the point's, so a
// cell text is a number in the file exactly when it is one in the table's form under any
// separator. Reference: the checker itself, run once on the file's text with the point and
// once on the table's text with the table's separator; the two verdicts must agree, in
// both directions (a file read into the table, a table saved into a file).
struct SeparatorCase {
  const char* name;
  const char* text;  // the upper passband edge F4 of a bandpass requirement
  char separator;    // the table's
};

const SeparatorCase kSeparatorCases[] = {
    // text           separator
    {"pointUnderComma", "2500.5", ','},
    {"commaUnderComma", "2500,5", ','},
    {"bothUnderComma", "2,500.5", ','},
    {"bothReversedUnderComma", "2.500,5", ','},
    {"pointUnderPoint", "2500.5", '.'},
    {"commaUnderPoint", "2500,5", '.'},
    {"twoCommasUnderComma", "2500,5,", ','},
};

class RequirementFileSeparator : public ::testing::TestWithParam<SeparatorCase> {
 protected:
  static constexpr Choices kChoices{FilterKind::Bandpass, Approximation::Chebyshev, Realization::Analog,
                                    ToleranceSystem::Decibels};
  static RequirementTexts Texts(const std::string& f4, char separator) {
    RequirementTexts t;
    t.First = {separator == ',' ? "0,5" : "0.5", std::nullopt};
    t.Second = {"40", std::nullopt};
    t.F1 = "800";
    t.F2 = "1000";
    t.F3 = "2000";
    t.F4 = f4;
    return t;
  }
  static bool Accepted(const RequirementTexts& t, char separator) {
    return CheckRequirement(t, kChoices, separator).Accepted;
  }
};

TEST_P(RequirementFileSeparator, AFileTextIsANumberExactlyWhenTheTableShowsOne) {
  const SeparatorCase& c = GetParam();
  SavedRequirement saved = SaveRequirement(kChoices, Texts("2500", c.separator), c.separator, std::nullopt);
  saved.Edges[3] = c.text;  // as a hand or another program wrote it
  const RequirementFileRead read = WriteAndRead(saved);
  ASSERT_TRUE(read.Value) << read.Message;
  const RequirementTexts shown = TextsOf(*read.Value, c.separator);
  EXPECT_EQ(Accepted(shown, c.separator), Accepted(Texts(c.text, '.'), '.')) << "shown as " << shown.F4;
}

TEST_P(RequirementFileSeparator, ATableTextIsANumberInTheFileExactlyWhenItIsOneInTheTable) {
  const SeparatorCase& c = GetParam();
  const SavedRequirement saved = SaveRequirement(kChoices, Texts(c.text, c.separator), c.separator, std::nullopt);
  const RequirementFileRead read = WriteAndRead(saved);
  ASSERT_TRUE(read.Value) << read.Message;
  EXPECT_EQ(Accepted(Texts(read.Value->Edges[3], '.'), '.'), Accepted(Texts(c.text, c.separator), c.separator))
      << "saved as " << read.Value->Edges[3];
  // And it reads back into the table as it was typed.
  EXPECT_EQ(TextsOf(*read.Value, c.separator).F4, c.text);
}

INSTANTIATE_TEST_SUITE_P(Table, RequirementFileSeparator, ::testing::ValuesIn(kSeparatorCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(RequirementFile, MessageNamesTheFile) {
  EXPECT_EQ(FileMessage("/tmp/a.kalvorin.json", messages::FileUnreadable),
            "Файл «/tmp/a.kalvorin.json»:\nне удалось прочитать файл");
}

}  // namespace
