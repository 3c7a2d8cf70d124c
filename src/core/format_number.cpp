#include "core/format_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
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

// The general format: at most 15 significant digits, fixed notation for
// 1e-4 <= v < 1e15, scientific otherwise. v > 0. Written into out (at least
// FormatBufferSize bytes); returns the end of the text. Every cell of the table passes
// here, so the text is built in place, without a string per step.
constexpr std::size_t FormatBufferSize = 48;

// The text of 0.d1d2...dn · 10^E (n <= 15, no trailing zero unless n == 1) by the
// general format's layout.
char* Compose(const char* digits, int n, int E, char separator, char* out);

char* GeneralFormat(double v, char separator, char* out) {
  // d.dddddddddddddde±x: 1 + 14 = 15 significant digits, correctly rounded.
  char text[40];
  const char* const end = std::to_chars(text, text + sizeof text, v, std::chars_format::scientific, 14).ptr;
  // The digits without the point, trailing zeros dropped, and E such that
  // v = 0.d1d2...dn · 10^E.
  char digits[16];
  int n = 0;
  const char* p = text;
  for (; p != end && *p != 'e'; ++p)
    if (*p != '.') digits[n++] = *p;
  while (n > 1 && digits[n - 1] == '0') --n;
  int exponent10 = 0;
  bool negativeExponent = false;
  if (p != end) ++p;  // 'e'
  if (p != end && (*p == '-' || *p == '+')) negativeExponent = *p++ == '-';
  for (; p != end; ++p) exponent10 = exponent10 * 10 + (*p - '0');
  const int E = (negativeExponent ? -exponent10 : exponent10) + 1;
  return Compose(digits, n, E, separator, out);
}

char* Compose(const char* digits, int n, int E, char separator, char* out) {
  char* o = out;
  auto copy = [&o, digits](int from, int to) {
    for (int i = from; i < to; ++i) *o++ = digits[i];
  };
  if (E >= -3 && E <= 15) {
    if (E <= 0) {
      *o++ = '0';
      *o++ = separator;
      for (int i = 0; i < -E; ++i) *o++ = '0';
      copy(0, n);
    } else if (n <= E) {
      copy(0, n);
      for (int i = n; i < E; ++i) *o++ = '0';
    } else {
      copy(0, E);
      *o++ = separator;
      copy(E, n);
    }
    return o;
  }
  *o++ = digits[0];
  if (n > 1) {
    *o++ = separator;
    copy(1, n);
  }
  *o++ = 'E';
  const int exponent = E - 1;
  if (exponent < 0) *o++ = '-';
  return std::to_chars(o, out + FormatBufferSize, std::abs(exponent)).ptr;
}

// Seven characters of a tiny value's mantissa: one digit, the separator, five decimals.
constexpr std::size_t TinyMantissaLength = 7;

// Below 10^15 steps the rounded value steps · 10^-7 has at most 15 significant digits,
// and the double steps * RoundingStep lies within 2.3e-16 of it (relative: the error of
// the step's double and of the product), inside half a unit of its fifteenth digit
// (at least 5e-16 relative). So the general format of that double is the general format
// of steps · 10^-7, which is written from the integer's digits directly.
constexpr double ExactStepsLimit = 1e15;

char* StepsFormat(std::int64_t steps, char separator, char* out) {
  char digits[24];
  const int k = static_cast<int>(std::to_chars(digits, digits + sizeof digits, steps).ptr - digits);
  int n = k;
  while (n > 1 && digits[n - 1] == '0') --n;
  return Compose(digits, n, k - 7, separator, out);
}

// FormatNumber of x > 0, written into out; returns the end.
char* FormatPositive(double x, char separator, char* out) {
  if (x > RoundingStep) {
    const double q = x / RoundingStep;
    if (q >= IntegerRangeLimit) return GeneralFormat(x, separator, out);
    // nearbyint in the default rounding mode: to nearest, ties to even.
    const double steps = std::nearbyint(q);
    if (steps < ExactStepsLimit) return StepsFormat(static_cast<std::int64_t>(steps), separator, out);
    return GeneralFormat(steps * RoundingStep, separator, out);
  }

  // Tiny numbers: always scientific; keep the mantissa short, the exponent whole.
  char* const end = GeneralFormat(x, separator, out);
  char* const ePos = std::find(out, end, 'E');
  if (static_cast<std::size_t>(ePos - out) <= TinyMantissaLength) return end;
  return std::copy(ePos, end, out + TinyMantissaLength);
}

}  // namespace

std::string FormatNumber(double x, char separator) {
  if (!std::isfinite(x)) return std::string(messages::Unavailable);
  if (x == 0.0) return "0";
  char buffer[FormatBufferSize + 1];
  char* begin = buffer + 1;
  if (x < 0.0) {
    buffer[0] = '-';
    begin = buffer;
    x = -x;
  }
  char* const end = FormatPositive(x, separator, buffer + 1);
  return std::string(begin, end);
}

char* ShortestDigits(double value, char* buffer) {
  // A negative zero (a coefficient that underflowed from below, a product with -0) is the
  // zero it equals; its sign would only read as a value of its own.
  if (value == 0.0) value = 0.0;
  return std::to_chars(buffer, buffer + ShortestBufferSize, value).ptr;
}

std::string ShortestNumberText(double value) {
  char buffer[ShortestBufferSize];
  return std::string(buffer, ShortestDigits(value, buffer));
}

}  // namespace kalvorin::core
