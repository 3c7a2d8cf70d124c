#pragma once

// Differences of nearly equal terms in the band formulas, without their cancellation.
//
// The prototype frequencies of a band requirement are quotients such as
// (F4² − F2F3) / ((F3 − F2) F4). For nearly equal edges the two products in the
// numerator agree in most of their digits, and their plain difference keeps little more
// than the rounding errors of the products: the selectivity, and with it the minimal
// order, then depends on how those products happened to be rounded. The forms below
// keep the plain expression wherever it loses at most ten bits (relative error below
// about 2^-42), so ordinary requirements give the same doubles as the plain formulas,
// and switch to an evaluation accurate to a few units in the last place where it would
// lose more. They use fused multiply-add only where its result is exact or singly
// rounded, and nothing that depends on the compiler's choice of contraction.

#include <cmath>

namespace kalvorin::engine {

// The plain difference is kept while it is at least this fraction of the larger term.
inline constexpr double CancellationLimit = 1.0 / 1024.0;

// a·b − c·d. Where the two products nearly cancel, by Kahan's algorithm: w = c·d, its
// rounding error w − c·d recovered exactly by fma(−c, d, w), and fma(a, b, −w) + that
// error, within 1.5 units in the last place of the true difference.
inline double DifferenceOfProducts(double a, double b, double c, double d) {
  const double ab = a * b;
  const double cd = c * d;
  const double plain = ab - cd;
  if (std::fabs(plain) >= CancellationLimit * std::fmax(std::fabs(ab), std::fabs(cd))) return plain;
  const double error = std::fma(-c, d, cd);
  return std::fma(a, b, -cd) + error;
}

// a/w − b. Where the two terms nearly cancel, as (a − b·w)/w with the numerator singly
// rounded (fma), within two units in the last place.
inline double DifferenceOfQuotient(double a, double w, double b) {
  const double q = a / w;
  const double plain = q - b;
  if (std::fabs(plain) >= CancellationLimit * std::fmax(std::fabs(q), std::fabs(b))) return plain;
  return std::fma(-b, w, a) / w;
}

// s − h for s = sqrt(h² + p), p > 0, h ≥ 0: the smaller of the two frequencies s ∓ h
// whose product is p. Where h dominates, s − h cancels; p / (s + h) is the same number
// without the cancellation.
inline double SmallerRoot(double s, double h, double p) {
  const double plain = s - h;
  if (plain >= CancellationLimit * s) return plain;
  return p / (s + h);
}

}  // namespace kalvorin::engine
