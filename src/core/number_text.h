#pragma once

// Text to number, the one conversion every requirement cell, edit and option value
// goes through. The decimal separator is a parameter: the desktop passes the one of
// the user's locale, the command line '.'.
//
// Accepted: an optional sign, digits with at most one decimal separator (at least one
// digit in all), and an optional exponent (e or E, optional sign, digits). Nothing else:
// blanks, a second separator, the other separator (',' when '.' is expected and the
// other way round) and group separators are a conversion error, so that "1,5" is never
// read as 15. A number too large for a double (1e400, a 400-digit number) is a conversion
// error too, with a message of its own: it has the right form, only not a double's
// range. One too small reads as 0.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kalvorin::core {

// A text that is not a number, or a number out of a double's range. Message() is the
// Russian message to show: ConversionErrorText or OutOfRangeErrorText of the text. It is
// the one to use: the text may hold a NUL (a batch line's "1\u0000"), where what(), a C
// string, would end.
class ConversionError : public std::runtime_error {
 public:
  // The message for this text and separator, whichever of the two it is.
  ConversionError(std::string_view text, char separator);
  const std::string& Message() const { return message_; }

 private:
  explicit ConversionError(std::string message);
  std::string message_;
};

// The message for a text that is not a number: names the text (a long text by its
// excerpt, text_excerpt.h) and the expected decimal separator.
std::string ConversionErrorText(std::string_view text, char separator);

// The message for a number whose magnitude is too large for a double: names the text
// (by its excerpt).
std::string OutOfRangeErrorText(std::string_view text);

// Why a text gave no number.
enum class NumberTextFault {
  NotANumber,  // not of the accepted form
  OutOfRange,  // of the accepted form, but too large for a double
};

// The number of text, or why there is none.
struct NumberReading {
  std::optional<double> Value;
  NumberTextFault Fault = NumberTextFault::NotANumber;  // meaningful when Value is empty
};
NumberReading ReadNumber(std::string_view text, char separator);

// The message for a text that gave no number (reading.Value empty).
std::string NumberFaultText(const NumberReading& reading, std::string_view text, char separator);

// The number of text, or nothing when the text is not a number.
std::optional<double> TryParseNumber(std::string_view text, char separator);

// The number of text; throws ConversionError when it is not a number.
double ParseNumber(std::string_view text, char separator);

}  // namespace kalvorin::core
