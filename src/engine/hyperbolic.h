#pragma once

// The inverse hyperbolic cosine and the hyperbolic cosine in the forms the order and
// attenuation formulas are written in. Header-only: the attenuation code and the order
// formulas share them.

#include <cmath>

namespace kalvorin::engine {

// Above this argument arccosh is ln(2x): sqrt((x − 1)(x + 1)) equals x to double
// precision there, and the square would be the first thing to overflow.
inline constexpr double ArccoshLargeArgument = 1e10;

// arccosh x, clamped: 0 for every x <= 1, ln 2 + ln x for x > 1e10, otherwise
// ln(x + sqrt((x − 1)(x + 1))). The clamp is intended: the Chebyshev characteristics
// rely on it to return their worst-case level inside the equiripple band.
inline double Arccosh(double x) {
  if (x <= 1.0) return 0.0;
  if (x > ArccoshLargeArgument) return std::log(2.0) + std::log(x);
  return std::log(x + std::sqrt((x - 1.0) * (x + 1.0)));
}

// cosh x = (e^x + e^(−x)) / 2; infinite once e^x leaves the double range (|x| > ~709.78).
inline double Cosh(double x) { return (std::exp(x) + std::exp(-x)) / 2.0; }

}  // namespace kalvorin::engine
