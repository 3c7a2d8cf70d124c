// The one reader of a requirement object: a batch line, a saved file (the same object
// with its version) and the command line's option texts get the same verdict and the
// same message, and a value of every type lands in the requirement as the batch read it.

#include "core/requirement_object.h"

#include <gtest/gtest.h>

#include <string>

#include "core/messages.h"
#include "core/requirement_file.h"

namespace {

using namespace kalvorin::core;
using kalvorin::engine::Approximation;
using kalvorin::engine::FilterKind;
using kalvorin::engine::ToleranceSystem;

const std::string kLowpass =
    R"("kind":"lowpass","approx":"chebyshev","system":"dA,A0","passband":1,"stopband":40,"edges":[1000,2000])";

// The object as a batch line and as a saved file (the version first, as the writer puts it).
std::string Line(const std::string& extra) { return "{" + kLowpass + extra + "}"; }
std::string File(const std::string& extra) { return R"({"version":1,)" + kLowpass + extra + "}"; }

struct ValueCase {
  const char* name;
  const char* key;    // also the option whose text is `text`
  std::string json;   // the key's value in the object
  std::string text;   // the same value as an option's text
  std::string message;  // empty: accepted
};

// Reference: the rules of the batch line, which the file and the options now share.
const ValueCase kValues[] = {
    {"orderInRange", "order", "12", "12", ""},
    {"orderAboveTheBox", "order", "5000", "5000",
     "недопустимое значение ключа \"order\": ожидается целое число от 0 до 1000, а не \"5000\""},
    {"orderAtTheIntLimit", "order", "2147483647", "2147483647",
     "недопустимое значение ключа \"order\": ожидается целое число от 0 до 1000, а не \"2147483647\""},
    {"orderHexText", "order", "\"0x3E8\"", "0x3E8",
     "недопустимое значение ключа \"order\": ожидается целое число от 0 до 1000, а не \"0x3E8\""},
    {"variantTwelve", "variant", "12", "12",
     "недопустимое значение ключа \"variant\": ожидается целое число от 1 до 11, а не \"12\""},
    {"filterUnknown", "filter", "\"ba\"", "ba", "недопустимое значение ключа \"filter\": \"ba\", допустимы zpk|sos"},
    {"responseZero", "response", "0", "0",
     "недопустимое значение ключа \"response\": ожидается целое число от 1 до 1000000, а не \"0\""},
    {"ladderText", "ladder", "\"x\"", "x",
     "недопустимое значение ключа \"ladder\": ожидается целое число от 0 до 1000, а не \"x\""},
    {"wordLengthBelowFour", "wordlength", "3", "3",
     "недопустимое значение ключа \"wordlength\": ожидается целое число от 4 до 32 или min, а не \"3\""},
    {"kindLongIsQuotedByItsExcerpt", "kind", "\"" + std::string(100, 'q') + "\"", std::string(100, 'q'),
     "недопустимое значение ключа \"kind\": \"" + std::string(60, 'q') +
         "…\", допустимы lowpass|highpass|bandpass|bandstop"},
};

class RequirementObjectValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(RequirementObjectValue, SameVerdictInTheLineTheFileAndTheOption) {
  const ValueCase& c = GetParam();
  // The kind is read from the object's own key here; the other keys are added.
  const std::string kindless = R"("approx":"chebyshev","system":"dA,A0","passband":1,"stopband":40,"edges":[1,2])";
  const bool kind = std::string(c.key) == "kind";
  const std::string member = "\"" + std::string(c.key) + "\":" + c.json;
  const std::string line = kind ? "{" + member + "," + kindless + "}" : Line("," + member);
  const std::string file = kind ? R"({"version":1,)" + member + "," + kindless + "}" : File("," + member);

  const RequirementReading fromLine = ReadRequirementObject(line);
  const RequirementFileRead fromFile = ReadRequirementFile(file);
  RequirementInput option;
  const auto fromOption = ReadRequirementKey(c.key, c.text, option);
  if (c.message.empty()) {
    EXPECT_TRUE(fromLine.Value) << fromLine.Message;
    EXPECT_TRUE(fromFile.Value) << fromFile.Message;
    EXPECT_FALSE(fromOption) << *fromOption;
  } else {
    EXPECT_FALSE(fromLine.Value);
    EXPECT_EQ(fromLine.Message, c.message);
    EXPECT_FALSE(fromFile.Value);
    EXPECT_EQ(fromFile.Message, c.message);
    ASSERT_TRUE(fromOption);
    EXPECT_EQ(*fromOption, c.message);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, RequirementObjectValue, ::testing::ValuesIn(kValues),
                         [](const auto& i) { return std::string(i.param.name); });

struct TextCase {
  const char* name;
  std::string extra;    // added to the lowpass object
  std::string message;
};

// Reference: the refusals of the whole text, in the order the reader applies them.
const TextCase kTexts[] = {
    {"duplicateKey", R"(,"stopband":50)", "ключ \"stopband\" задан дважды"},
    {"unknownKey", R"(,"colour":"red")", "неизвестный ключ \"colour\""},
    {"nestedDeeperThan16", R"(,"x":[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]])", "вложенность глубже 16 уровней"},
    {"nested16IsOnlyAnUnknownKey", R"(,"x":[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]])", "неизвестный ключ \"x\""},
    {"variantAlone", R"(,"variant":1)", std::string(messages::ObjectVariantAlone)},
    {"ladderWithOrder", R"(,"ladder":2,"order":6)", std::string(messages::ObjectLadderWithOrder)},
    {"ladderWithFilter", R"(,"ladder":2,"filter":"sos")", std::string(messages::ObjectLadderWithFilter)},
    {"wordLengthWithoutSections", R"(,"filter":"zpk","wordlength":12)", std::string(messages::ObjectWordLengthAlone)},
};

class RequirementObjectText : public ::testing::TestWithParam<TextCase> {};

TEST_P(RequirementObjectText, SameVerdictInTheLineAndTheFile) {
  const RequirementReading fromLine = ReadRequirementObject(Line(GetParam().extra));
  const RequirementFileRead fromFile = ReadRequirementFile(File(GetParam().extra));
  EXPECT_FALSE(fromLine.Value);
  EXPECT_EQ(fromLine.Message, GetParam().message);
  EXPECT_FALSE(fromFile.Value);
  EXPECT_EQ(fromFile.Message, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Table, RequirementObjectText, ::testing::ValuesIn(kTexts),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(RequirementObject, TextsAndNumbersLandInTheirCells) {
  const RequirementReading read = ReadRequirementObject(
      R"({"kind":"Bandpass","approx":"zolotarev-cauer","system":"E1,E2","passband":0.5,"stopband":"100",)"
      R"("edges":[800,1e3,"2000.5",18446744073709551615],"fs":8000,"order":"012","variant":3,"filter":"zpk",)"
      R"("response":"20","version":1})");
  ASSERT_TRUE(read.Value) << read.Message;
  const RequirementInput& r = *read.Value;
  EXPECT_EQ(r.FilterKind, FilterKind::Bandpass);
  EXPECT_EQ(r.Approximation, Approximation::ZolotarevCauer);
  EXPECT_EQ(r.ToleranceSystem, ToleranceSystem::E1E2);
  EXPECT_EQ(r.Passband, "0.5");
  EXPECT_EQ(r.PassbandNumber, 0.5);
  EXPECT_EQ(r.Stopband, "100");
  EXPECT_FALSE(r.StopbandNumber);
  EXPECT_EQ(r.Edges, (std::vector<std::string>{"800", "1000", "2000.5", "18446744073709551615"}));
  EXPECT_EQ(r.SamplingFrequency, "8000");
  EXPECT_EQ(r.Order, 12);
  EXPECT_EQ(r.Filter.Variant, 3);
  EXPECT_EQ(r.Filter.Form, FilterForm::Zpk);
  EXPECT_EQ(r.Filter.ResponsePoints, 20);
  EXPECT_EQ(r.Version, 1);
}

TEST(RequirementObject, FileNeedsItsVersionTheLineDoesNot) {
  EXPECT_TRUE(ReadRequirementObject(Line("")).Value);
  const RequirementReading file = ReadRequirementObject(Line(""), ObjectSource::File);
  EXPECT_FALSE(file.Value);
  EXPECT_EQ(file.Message, "нет ключа \"version\"");
}

// An empty file says it is empty; a blank batch line keeps the batch's answer of old.
TEST(RequirementObject, BlankTextIsAnEmptyFileButABatchLineThatIsNotJson) {
  for (const char* blank : {"", " ", "\r\n", " \t\n\n"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(blank)));
    const RequirementReading file = ReadRequirementObject(blank, ObjectSource::File);
    EXPECT_FALSE(file.Value);
    EXPECT_EQ(file.Message, std::string(messages::FileEmpty));
    const RequirementReading line = ReadRequirementObject(blank);
    EXPECT_FALSE(line.Value);
    EXPECT_EQ(line.Message.rfind(std::string(messages::ObjectNotJson), 0), 0u) << line.Message;
  }
  // Blanks around an object are still only blanks around it.
  EXPECT_TRUE(ReadRequirementObject("\n " + File("") + "\r\n", ObjectSource::File).Value);
}

TEST(RequirementObject, TextLongerThanTheLimitIsNotParsed) {
  const std::string longLine = Line(R"(,"x":")" + std::string(MaxObjectBytes, ' ') + "\"");
  const RequirementReading read = ReadRequirementObject(longLine);
  EXPECT_FALSE(read.Value);
  EXPECT_EQ(read.Message, std::string(messages::ObjectTooLong));
}

}  // namespace
