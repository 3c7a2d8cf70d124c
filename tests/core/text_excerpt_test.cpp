// How a message quotes a text: whole up to 60 characters, else 60 characters and "…",
// never cutting a UTF-8 sequence.

#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "core/text_excerpt.h"

namespace kalvorin::core {
namespace {

struct ExcerptCase {
  const char* name;
  std::string text;
  std::string excerpt;
};

void PrintTo(const ExcerptCase& c, std::ostream* os) { *os << c.name; }

class TextExcerptTest : public ::testing::TestWithParam<ExcerptCase> {};

TEST_P(TextExcerptTest, QuotesAtMostSixtyCharacters) { EXPECT_EQ(TextExcerpt(GetParam().text), GetParam().excerpt); }

std::string Repeat(const std::string& piece, int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += piece;
  return text;
}

// Reference values: counted by hand; "д" is two bytes of UTF-8, "€" three.
const ExcerptCase kCases[] = {
    {"empty", "", ""},
    {"short", "1,5", "1,5"},
    {"exactlySixty", std::string(60, 'a'), std::string(60, 'a')},
    {"sixtyOne", std::string(61, 'a'), std::string(60, 'a') + "…"},
    {"megabyte", std::string(1 << 20, '7'), std::string(60, '7') + "…"},
    {"cyrillicCountedByCharacters", Repeat("д", 60), Repeat("д", 60)},
    {"cyrillicCutBetweenSequences", Repeat("д", 61), Repeat("д", 60) + "…"},
    {"threeByteSequenceKeptWhole", std::string(59, 'a') + "€€", std::string(59, 'a') + "€…"},
    {"nulIsACharacter", std::string("1\0", 2), std::string("1\0", 2)},
    {"strayContinuationBytesStayWithTheirCharacter", std::string(60, 'a') + "\x80\x80" + "b",
     std::string(60, 'a') + "\x80\x80" + "…"},
};

INSTANTIATE_TEST_SUITE_P(Table, TextExcerptTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kalvorin::core
