#include "core/format_number.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/messages.h"

namespace kalvorin::core {

namespace {

// The step of the rounding branch, held as a double: results keep seven decimals.
constexpr double RoundingStep = 1e-7;

// 2^63: quotients from here on do not fit a 64-bit integer. Such a quotient is already an
// integral double (its spacing is at least 2^11), so rounding it would change nothing;
// the value is shown unrounded instead.
constexpr double IntegerRangeLimit = 9223372036854775808.0;

// The decimal digits of v (> 0) rounded to 15 significant digits, trailing zeros
// dropped, and E such that v = 0.d1d2...dn · 10^E.
struct Decimal {
  std::string Digits;
  int E = 0;
};

Decimal SignificantDigits(double v) {
  // d.dddddddddddddde±x: 1 + 14 = 15 significant digits, correctly rounded.
  char buffer[64];
  const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific, 14);
  const std::string text(buffer, r.ptr);
  const std::size_t ePos = text.find('e');
  Decimal d;
  for (std::size_t i = 0; i < ePos; ++i)
    if (text[i] != '.') d.Digits.push_back(text[i]);
  while (d.Digits.size() > 1 && d.Digits.back() == '0') d.Digits.pop_back();
  d.E = std::atoi(text.c_str() + ePos + 1) + 1;
  return d;
}

// The general format: at most 15 significant digits, fixed notation for
// 1e-4 <= v < 1e15, scientific otherwise. v > 0.
std::string GeneralFormat(double v, char separator) {
  const Decimal d = SignificantDigits(v);
  const int n = static_cast<int>(d.Digits.size());
  std::string out;
  if (d.E >= -3 && d.E <= 15) {
    if (d.E <= 0) {
      out.push_back('0');
      out += separator;
      out.append(static_cast<std::size_t>(-d.E), '0');
      out += d.Digits;
    } else if (n <= d.E) {
      out = d.Digits;
      out.append(static_cast<std::size_t>(d.E - n), '0');
    } else {
      out = d.Digits.substr(0, static_cast<std::size_t>(d.E));
      out += separator;
      out += d.Digits.substr(static_cast<std::size_t>(d.E));
    }
    return out;
  }
  out = d.Digits.substr(0, 1);
  if (n > 1) {
    out += separator;
    out += d.Digits.substr(1);
  }
  out += 'E';
  const int exponent = d.E - 1;
  if (exponent < 0) out += '-';
  out += std::to_string(std::abs(exponent));
  return out;
}

// Seven characters of a tiny value's mantissa: one digit, the separator, five decimals.
constexpr std::size_t TinyMantissaLength = 7;

}  // namespace

std::string FormatNumber(double x, char separator) {
  if (!std::isfinite(x)) return std::string(messages::Unavailable);
  if (x == 0.0) return "0";
  if (x < 0.0) {
    std::string text = FormatNumber(-x, separator);
    text.insert(text.begin(), '-');
    return text;
  }

  if (x > RoundingStep) {
    const double q = x / RoundingStep;
    if (q >= IntegerRangeLimit) return GeneralFormat(x, separator);
    // nearbyint in the default rounding mode: to nearest, ties to even.
    const double rounded = std::nearbyint(q) * RoundingStep;
    return GeneralFormat(rounded, separator);
  }

  // Tiny numbers: always scientific; keep the mantissa short, the exponent whole.
  const std::string general = GeneralFormat(x, separator);
  const std::size_t ePos = general.find('E');
  const std::string mantissa = general.substr(0, ePos);
  const std::string exponent = ePos == std::string::npos ? std::string() : general.substr(ePos);
  return mantissa.substr(0, TinyMantissaLength) + exponent;
}

std::string ShortestNumberText(double value) {
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
}

}  // namespace kalvorin::core
