/*
 * Counts the bytes that start a character and cuts before the first one past the limit.
 */
#include "core/text_excerpt.h"

namespace kalvorin::core {

namespace {

bool ContinuesSequence(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string TextExcerpt(std::string_view text) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (ContinuesSequence(text[i])) continue;
    // With 61 ASCII characters i is 60 here; exactly 60 never get here.
    if (characters == MaxQuotedCharacters) return std::string(text.substr(0, i)) + "…";
    ++characters;
  }
  return std::string(text);
}

}  // namespace kalvorin::core
