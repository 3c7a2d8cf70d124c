#include "engine/elliptic.h"

#include <cfloat>
#include <cmath>
#include <numbers>

namespace kalvorin::engine {
namespace {

// Bound on the steps of the full-precision mean. From b = 5e-324 the mean agrees to
// long double precision after about 16 steps; the bound only guards against rounding
// that stalls the test.
constexpr int FullPrecisionMeanSteps = 100;

// s⁴ as (s²)²: within a unit of long double rounding of the general power function,
// and a tenth of its cost (which would dominate the degree modulus).
long double FourthPower(long double s) {
  const long double s2 = s * s;
  return s2 * s2;
}

// Each square root of the means is taken of its argument rounded to double; the
// result is kept in long double.
long double SqrtOfDouble(long double x) { return std::sqrt(static_cast<double>(x)); }

// π / (2 AGM(1, b)) with the absolute test, b = sqrt(1 − m) for K(m) and b = sqrt(m)
// for K(1 − m). For b = 0 the mean halves a until it falls below the test, so the loop
// ends; the progress test ends it should rounding ever keep |a − b| above it.
long double CompleteIntegralFromMean(long double b) {
  long double a = 1.0L;
  while (std::fabs(a - b) >= MeanTolerance) {
    const long double aNext = (a + b) * 0.5L;
    const long double bNext = SqrtOfDouble(a * b);
    if (aNext == a && bNext == b) break;
    a = aNext;
    b = bNext;
  }
  return TenDigitPi / (2.0L * a);
}

// AGM(a, b) iterated until both means agree to long double precision: a relative test,
// so tiny arguments keep their digits. The square roots are long double here.
long double FullPrecisionMean(long double a, long double b) {
  for (int step = 0; step < FullPrecisionMeanSteps; ++step) {
    if (std::fabs(a - b) <= 2.0L * LDBL_EPSILON * a) break;
    const long double aNext = (a + b) * 0.5L;
    const long double bNext = std::sqrt(a * b);
    if (aNext == a && bNext == b) break;
    a = aNext;
    b = bNext;
  }
  return (a + b) * 0.5L;
}

// θ2²(q)/θ3²(q) and θ4²(q)/θ3²(q), the modulus and its complement of nome q, from
// logQ = ln q <= −π (so q <= e^−π ≈ 0.043 and every series below has converged to long
// double precision after five terms):
//   θ2(q) = 2 q^(1/4) Σ_{n>=0} q^(n(n+1)),  θ3(q) = 1 + 2 Σ_{n>=1} q^(n²),
//   θ4(q) = 1 + 2 Σ_{n>=1} (−1)^n q^(n²).
ModulusPair ModulusOfNome(long double logQ) {
  constexpr int TermBound = 30;  // q^(n²) <= e^(−π n²): n = 6 is below 1e-49
  long double sum2 = 1.0L;  // Σ q^(n(n+1)), n >= 0
  long double sum3 = 0.0L;  // Σ q^(n²), n >= 1
  long double sum4 = 0.0L;  // Σ (−1)^n q^(n²), n >= 1
  for (int n = 1; n <= TermBound; ++n) {
    const long double nn = static_cast<long double>(n);
    const long double square = std::exp(nn * nn * logQ);
    const long double oblong = std::exp(nn * (nn + 1.0L) * logQ);
    sum3 += square;
    sum4 += (n % 2 == 0) ? square : -square;
    sum2 += oblong;
    if (square <= LDBL_EPSILON * LDBL_EPSILON) break;
  }
  const long double theta3 = 1.0L + 2.0L * sum3;
  const long double theta4 = 1.0L + 2.0L * sum4;
  // θ2² = 4 q^(1/2) (Σ q^(n(n+1)))²
  const long double theta2Squared = 4.0L * std::exp(0.5L * logQ) * sum2 * sum2;
  return {theta2Squared / (theta3 * theta3), (theta4 * theta4) / (theta3 * theta3)};
}

}  // namespace

// K(m) = π / (2 AGM(1, sqrt(1 − m))), the complete elliptic integral of the first kind,
// 0 <= m <= 1. The test |a − b| >= 1e-10 is absolute; the ten-digit π is intended.
long double EllipticK(double m) { return CompleteIntegralFromMean(SqrtOfDouble(1.0L - m)); }

// K(1 − m) = π / (2 AGM(1, sqrt(m))): the same mean and test as EllipticK, started at
// sqrt(m) directly. For m below the double rounding of 1 this is the only form that
// sees m at all.
long double EllipticKComplement(double m) { return CompleteIntegralFromMean(SqrtOfDouble(m)); }

// sn(u | m) by the descending Landen recurrence (the arithmetic-geometric-mean method):
// a₀ = 1, b₀ = sqrt(1 − m), c₀ = sqrt(m); a, b step as the mean, c_{n+1} = (a_n − b_n)/2,
// until c_L <= 1e-10; then φ = 2^L a_L u, and the ascent
// φ_{j−1} = (asin(c_j sin φ_j / a_j) + φ_j) / 2 gives the amplitude am(u | m); sn = sin φ.
// m = 0 skips the recurrence (sn = sin u); m = 1 halves c, 34 steps.
long double JacobiSn(double u, double m) {
  long double a[LandenSteps + 1];
  long double b[LandenSteps + 1];
  long double c[LandenSteps + 1];
  a[0] = 1.0L;
  b[0] = SqrtOfDouble(1.0L - m);
  c[0] = SqrtOfDouble(m);
  int n = 0;
  while (c[n] > MeanTolerance && n < LandenSteps) {
    b[n + 1] = SqrtOfDouble(a[n] * b[n]);
    a[n + 1] = (a[n] + b[n]) * 0.5L;
    c[n + 1] = (a[n] - b[n]) * 0.5L;
    ++n;
  }
  const int L = n;
  long double phi = std::ldexp(1.0L, L) * a[L] * u;  // 2^L, exact
  for (int j = L; j >= 1; --j) {
    const long double sinPhi = std::sin(static_cast<double>(phi));
    phi = (std::asin(static_cast<double>(c[j] * sinPhi / a[j])) + phi) * 0.5L;
  }
  return std::sin(static_cast<double>(phi));
}

// cd²(u | m) = cn²/dn² = (1 − sn²) / (1 − m sn²).
long double JacobiCd2(double u, double m) {
  const long double s = JacobiSn(u, m);
  return (1.0L - s * s) / (1.0L - m * s * s);
}

// k1 = k^N ∏_{i=1}^{⌊N/2⌋} sn⁴((2i − 1) K/N | m), k = sqrt(m): the modulus that solves
// the degree equation N·K(1 − k²)/K(k²) = K(1 − k1²)/K(k1²). For odd N the product runs
// through cd²(2i K/N)² = sn⁴((N − 2i) K/N), the same odd multiples of K/N, and the last
// factor k is applied at the end. The loop is bounded by N/2; every factor is at most 1,
// so once the product has underflowed to 0 it stays 0 and the loop stops.
long double DegreeModulus(double m, int N) {
  // k = 1 is a fixed point of the degree equation (K(1) is infinite): k1 = 1 at every
  // order. The product form would need N/2 evaluations of sn at the saturated value 1.
  if (m >= 1.0) return 1.0L;
  long double P = 1.0L;
  const long double Kq = EllipticK(m);
  if (N % 2 == 0) {
    for (int i = 1; i <= N / 2 && P != 0.0L; ++i) {
      const long double u = (static_cast<long double>(2 * i - 1) * Kq) / N;
      P = FourthPower(JacobiSn(static_cast<double>(u), m)) * (P * m);
    }
  } else {
    for (int i = 1; i <= (N - 1) / 2 && P != 0.0L; ++i) {
      const long double u = (static_cast<long double>(2 * i) * Kq) / N;
      const long double cd2 = JacobiCd2(static_cast<double>(u), m);
      P = cd2 * cd2 * (P * m);
    }
    P = SqrtOfDouble(m) * P;
  }
  return P;
}

// K'(k)/K(k) = AGM(1, k')/AGM(1, k), both means to full precision. k = 0 has no finite
// ratio (K' is infinite there).
long double EllipticPeriodRatio(long double k, long double kc) {
  if (k <= 0.0L) return INFINITY;
  return FullPrecisionMean(1.0L, kc) / FullPrecisionMean(1.0L, k);
}

// Solves N·K'(k)/K(k) = K'(k1)/K(k1) =: τ1 through the nome: K'(k)/K(k) = τ = τ1/N, the
// nome q = e^(−πτ) and k = θ2²(q)/θ3²(q), k' = θ4²(q)/θ3²(q). When τ < 1 the nome is
// close to 1 and the conjugate nome e^(−π/τ) is used instead, which gives k' and k with
// the roles of θ2 and θ4 exchanged. Both series then have q <= e^−π.
ModulusPair SolveDegreeEquation(long double k1, long double k1c, int N) {
  const long double tau = EllipticPeriodRatio(k1, k1c) / static_cast<long double>(N);
  if (tau >= 1.0L) {
    if (std::isinf(tau)) return {0.0L, 1.0L};
    return ModulusOfNome(-std::numbers::pi_v<long double> * tau);
  }
  const ModulusPair conjugate = ModulusOfNome(-std::numbers::pi_v<long double> / tau);
  return {conjugate.kc, conjugate.k};
}

// τ1 = N·K'(k)/K(k); the nome e^(−πτ1) when τ1 >= 1, else the conjugate nome e^(−π/τ1)
// with the roles of k1 and k1' exchanged, so that both series have q <= e^−π.
ModulusPair DegreeModulusByNome(long double k, long double kc, int N) {
  const long double tau1 = EllipticPeriodRatio(k, kc) * static_cast<long double>(N);
  if (std::isinf(tau1)) return {0.0L, 1.0L};
  if (tau1 >= 1.0L) return ModulusOfNome(-std::numbers::pi_v<long double> * tau1);
  const ModulusPair conjugate = ModulusOfNome(-std::numbers::pi_v<long double> / tau1);
  return {conjugate.kc, conjugate.k};
}

}  // namespace kalvorin::engine
