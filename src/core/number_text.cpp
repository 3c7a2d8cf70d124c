#include "core/number_text.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>
#include <utility>

#include "core/messages.h"
#include "core/text_excerpt.h"

namespace kalvorin::core {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The text in the form std::from_chars reads ('.' as separator), or nothing when the
// text is not of the accepted shape: [sign] digits [sep digits] [e [sign] digits], with
// at least one mantissa digit. decimalExponent receives an estimate of the decimal
// exponent of the value (position of the first significant digit plus the exponent
// part), which tells an overflow from an underflow when from_chars reports a value out
// of range.
std::optional<std::string> Canonical(std::string_view text, char separator, long& decimalExponent,
                                     bool& allZero) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') out.push_back('-');
    ++i;
  }
  long intDigits = 0;  // significant digits before the separator
  long leadingFractionZeros = 0;
  bool seenSignificant = false;
  int mantissaDigits = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    out.push_back(text[i]);
    ++mantissaDigits;
    if (text[i] != '0') seenSignificant = true;
    if (seenSignificant) ++intDigits;
  }
  if (i < text.size() && text[i] == separator) {
    out.push_back('.');
    ++i;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
      out.push_back(text[i]);
      ++mantissaDigits;
      if (text[i] != '0') seenSignificant = true;
      if (!seenSignificant) ++leadingFractionZeros;
    }
  }
  if (mantissaDigits == 0) return std::nullopt;
  long exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    out.push_back('e');
    ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      negative = text[i] == '-';
      out.push_back(text[i]);
      ++i;
    }
    int exponentDigits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
      out.push_back(text[i]);
      ++exponentDigits;
      // Saturate: the estimate only has to tell far above from far below.
      if (exponent < 100000) exponent = exponent * 10 + (text[i] - '0');
    }
    if (exponentDigits == 0) return std::nullopt;
    if (negative) exponent = -exponent;
  }
  if (i != text.size()) return std::nullopt;
  allZero = !seenSignificant;
  decimalExponent = (intDigits > 0 ? intDigits : -leadingFractionZeros) + exponent;
  return out;
}

}  // namespace

std::string ConversionErrorText(std::string_view text, char separator) {
  std::string message;
  message += messages::ConversionPrefix;
  message += TextExcerpt(text);
  message += messages::ConversionMiddle;
  message += separator;
  message += messages::ConversionSuffix;
  return message;
}

std::string OutOfRangeErrorText(std::string_view text) {
  std::string message;
  message += messages::ConversionPrefix;
  message += TextExcerpt(text);
  message += messages::OutOfRangeSuffix;
  return message;
}

std::string NumberFaultText(const NumberReading& reading, std::string_view text, char separator) {
  if (reading.Fault == NumberTextFault::OutOfRange) return OutOfRangeErrorText(text);
  return ConversionErrorText(text, separator);
}

ConversionError::ConversionError(std::string_view text, char separator)
    : ConversionError(NumberFaultText(ReadNumber(text, separator), text, separator)) {}

ConversionError::ConversionError(std::string message)
    : std::runtime_error(message), message_(std::move(message)) {}

NumberReading ReadNumber(std::string_view text, char separator) {
  NumberReading reading;
  long decimalExponent = 0;
  bool allZero = false;
  const std::optional<std::string> canonical = Canonical(text, separator, decimalExponent, allZero);
  if (!canonical) return reading;
  const bool negative = !canonical->empty() && canonical->front() == '-';
  if (allZero) {
    reading.Value = negative ? -0.0 : 0.0;
    return reading;
  }
  double value = 0.0;
  const char* first = canonical->data();
  const char* last = first + canonical->size();
  const std::from_chars_result r = std::from_chars(first, last, value, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    // Too small for a double reads as zero; too large is a number we cannot hold.
    if (decimalExponent < 0) {
      reading.Value = negative ? -0.0 : 0.0;
    } else {
      reading.Fault = NumberTextFault::OutOfRange;
    }
    return reading;
  }
  if (r.ec != std::errc() || r.ptr != last || !std::isfinite(value)) return reading;
  reading.Value = value;
  return reading;
}

std::optional<double> TryParseNumber(std::string_view text, char separator) {
  return ReadNumber(text, separator).Value;
}

double ParseNumber(std::string_view text, char separator) {
  const NumberReading reading = ReadNumber(text, separator);
  if (!reading.Value) throw ConversionError(text, separator);
  return *reading.Value;
}

}  // namespace kalvorin::core
