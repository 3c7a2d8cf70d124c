#pragma once

// Elliptic-function primitives of the Zolotarev-Cauer approximation. Every function
// takes the parameter m = k² (k the modulus), never k. Iterates are kept in long double;
// none of them allocates.

namespace kalvorin::engine {

// The π of the complete integral is the ten-digit decimal 3.141592654, not π to full
// precision: K(0) = 1.570796327, and the ten-digit value shows in the tenth digit of
// every K. Intended: the shown results have always been computed with it, and the
// tables of sn values (sn_tables.h) use the same K.
inline constexpr long double TenDigitPi = 3.141592654L;

// Absolute stopping test of the means and of the Landen recurrence. The iterates of
// K(m) and sn(u | m) are at most 1, so an absolute test ends both loops; for m = 1 the
// mean halves a until it falls below the test (34 halvings).
inline constexpr long double MeanTolerance = 1e-10L;

// Steps of the descending Landen recurrence kept for the ascent back to sn. The
// recurrence converges quadratically: no 0 < m < 1 needs more than about a dozen,
// m = 1 needs 34 (c halves each step); the bound also ends the loop for any argument
// the recurrence cannot bring below the test.
inline constexpr int LandenSteps = 64;

// K(m), the complete elliptic integral of the first kind.
long double EllipticK(double m);

// K(1 − m), the complementary integral, from the same mean started at sqrt(m), so that a
// tiny m keeps its digits (1 − (1 − m) would round them away).
long double EllipticKComplement(double m);

// sn(u | m), the Jacobi elliptic sine.
long double JacobiSn(double u, double m);

// cd²(u | m) = cn² / dn².
long double JacobiCd2(double u, double m);

// k1 of the degree equation N·K'(k)/K(k) = K'(k1)/K(k1) of the elliptic rational
// function of order N and selectivity 1/k, k² = m.
long double DegreeModulus(double m, int N);

// K'(k)/K(k) = K(1 − k²)/K(k²), to full long double precision, from k and its
// complement k' = sqrt(1 − k²) given separately (so that neither loses digits when the
// other is close to 1).
long double EllipticPeriodRatio(long double k, long double kc);

// The modulus k, and its complement k', that solve N·K'(k)/K(k) = K'(k1)/K(k1) for a
// given k1 (with k1' = sqrt(1 − k1²)), through the nome of the solution. Accurate to
// a few units of long double rounding for every order N >= 1.
struct ModulusPair {
  long double k;
  long double kc;
};
ModulusPair SolveDegreeEquation(long double k1, long double k1c, int N);

// The forward direction of the same equation: k1 (with k1') of the elliptic rational
// function of order N whose selectivity modulus is k (with k' given separately), from
// K'(k1)/K(k1) = N·K'(k)/K(k) through the nome q1 = q^N. Full long double precision
// (the π of the nome is the true π), so that a filter built on k meets its stopband
// attenuation 10·log10(1 + εp²/k1²) to the last digits; k1 = 0 where it leaves the long
// double range.
ModulusPair DegreeModulusByNome(long double k, long double kc, int N);

}  // namespace kalvorin::engine
