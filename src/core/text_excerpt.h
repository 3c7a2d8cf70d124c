#pragma once

// How a message quotes a text the user gave: whole when it is short, otherwise its first
// characters and "…", so that a megabyte typed into a cell or a batch line does not come
// back as a megabyte-long message.

#include <cstddef>
#include <string>
#include <string_view>

namespace kalvorin::core {

// The most characters (UTF-8 sequences, not bytes) of a text a message quotes.
inline constexpr std::size_t MaxQuotedCharacters = 60;

// text itself when it has at most MaxQuotedCharacters characters, else its first
// MaxQuotedCharacters characters followed by "…". A cut never splits a UTF-8 sequence;
// bytes that are not UTF-8 count one character each.
std::string TextExcerpt(std::string_view text);

}  // namespace kalvorin::core
