#pragma once

// Text to number, the one conversion every requirement cell, edit and option value
// goes through. The decimal separator is a parameter: the desktop passes the one of
// the user's locale, the command line '.'.
//
// Accepted: an optional sign, digits with at most one decimal separator (at least one
// digit in all), and an optional exponent (e or E, optional sign, digits). Nothing else:
// blanks, a second separator, the other separator (',' when '.' is expected and the
// other way round) and group separators are a conversion error, so that "1,5" is never
// read as 15. A number too large for a double is a conversion error too; one too small
// reads as 0.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kalvorin::core {

// A text that is not a number. Message() is the Russian message to show, naming the text
// and the expected decimal separator. It is the one to use: the text may hold a NUL
// (a batch line's "1\u0000"), where what(), a C string, would end.
class ConversionError : public std::runtime_error {
 public:
  ConversionError(std::string_view text, char separator);
  const std::string& Message() const { return message_; }

 private:
  explicit ConversionError(std::string message);
  std::string message_;
};

// The message of a ConversionError for this text and separator; a long text is quoted
// by its excerpt (text_excerpt.h).
std::string ConversionErrorText(std::string_view text, char separator);

// The number of text, or nothing when the text is not a number.
std::optional<double> TryParseNumber(std::string_view text, char separator);

// The number of text; throws ConversionError when it is not a number.
double ParseNumber(std::string_view text, char separator);

}  // namespace kalvorin::core
