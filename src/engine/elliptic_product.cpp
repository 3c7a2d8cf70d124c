#include "engine/elliptic_product.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "engine/elliptic.h"
#include "engine/sn_tables.h"

namespace kalvorin::engine {

namespace {

// A product of many factors kept as mantissa · 2^exponent, so that it neither overflows
// nor underflows however many factors it has; ln of it at the end. The mantissa is
// renormalised (one frexp) only when it leaves [Small, Large], so the loop stays a
// multiplication; inside that range it stays within the double range, so its logarithm
// is taken in double.
template <class Real>
struct ScaledProduct {
  Real mantissa = 1;
  long long exponent = 0;
  Real large;
  Real small;
  void Multiply(Real factor) {
    mantissa *= factor;
    const Real size = std::fabs(mantissa);
    if ((size > large || size < small) && std::isfinite(mantissa) && mantissa != 0) {
      int e = 0;
      mantissa = std::frexp(mantissa, &e);
      exponent += e;
    }
  }
  Real Log() const {
    return std::log(std::fabs(static_cast<double>(mantissa))) +
           static_cast<Real>(exponent) * std::numbers::ln2_v<Real>;
  }
};

// The reference arithmetic: extended precision, factors in the order i = 1 .. N/2, the
// argument (2i - 1) K/N or 2i K/N formed in extended precision and rounded to double as
// JacobiSn takes it. Every factor is trusted.
struct ReferenceArithmetic {
  using Real = long double;
  static constexpr bool Descending = false;
  LandenTable landen;
  long double Kq;
  long double k;
  long double m;
  ReferenceArithmetic(double mIn, long double lnM)
      : landen(mIn), Kq(EllipticK(mIn)), k(std::exp(0.5 * static_cast<double>(lnM))), m(mIn) {}
  ScaledProduct<Real> Product() const { return {1.0L, 0, 1e300L, 1e-300L}; }
  Real SnSquared(int multiple, int N) const {
    const double u =
        static_cast<double>(static_cast<long double>(multiple) * Kq / static_cast<long double>(N));
    const long double sn = landen.Sn(u);
    return sn * sn;
  }
  static bool Trusted(Real, Real, Real, Real) { return true; }
  static bool TrustedComplement(Real) { return true; }
};

// The fast form is used where its double arithmetic can neither overflow nor underflow:
// a factor k (X - s)/(1 - X m s) then lies between about 1e-180 and 1e120 and the scaled
// product keeps its mantissa between 2^-200 and 2^200. Outside (a selectivity above
// 1e50, a frequency mapped beyond 1e50, m = 1) the reference form is used.
constexpr double FastFormSmallestM = 1e-100;
constexpr long double FastFormLargestX = 1e100L;
// Each factor of the fast form carries a few roundings of double instead of extended
// precision, so ln r and ln k1 differ from the reference form by a few units of 1e-16 per
// factor, divided by the relative size of the differences X - s, 1 - X m s and 1 - s
// that the factor is formed from. Where such a difference is below FastFormLeastGap of
// its terms (s close to X or to 1: selectivities and transition bands within about 1e-3
// of 1, and the largest arguments at high orders) both forms have lost digits there and
// differ beyond rounding, so the evaluation is handed to the reference form. With every
// difference at least 1e-3 of its terms the two forms differ by a few units of 1e-13 in
// ln r at most, about 1e-12 dB: 1e5 below the stop tolerance and 1e8 below the passband
// tolerance relative to dA. (At 1e-4 a run on a seeded grid of 90 000 designs already
// showed two dB values differing by 4e-10; at 1e-3 none differed at all.)
constexpr double FastFormLeastGap = 1e-3;

// The fast arithmetic: double, GaussTable, factors from the largest argument down (s
// grows with i, so the factor that most often fails the gap test comes first and an
// evaluation that needs the reference form is handed over before the work of the others).
struct FastArithmetic {
  using Real = double;
  static constexpr bool Descending = true;
  GaussTable gauss;
  double step;
  double k;
  double m;
  FastArithmetic(double mIn, int N) : gauss(mIn), step(gauss.K / static_cast<double>(N)), k(std::sqrt(mIn)), m(mIn) {}
  ScaledProduct<Real> Product() const { return {1.0, 0, 0x1p200, 0x1p-200}; }
  Real SnSquared(int multiple, int) const {
    const double sn = gauss.Sn(static_cast<double>(multiple) * step);
    return sn * sn;
  }
  static bool Trusted(Real zeroGap, Real poleGap, Real X, Real s) {
    return std::fabs(zeroGap) >= FastFormLeastGap * (X + s) &&
           std::fabs(poleGap) >= FastFormLeastGap * (2.0 - poleGap);
  }
  static bool TrustedComplement(Real s) { return 1.0 - s >= FastFormLeastGap; }
};

// The two sums in one arithmetic; false when a factor is not trusted (the caller then
// takes the reference form).
template <class Arithmetic>
bool SumLogs(const Arithmetic& a, typename Arithmetic::Real lnM, int N, typename Arithmetic::Real X,
             bool withProduct, EllipticProductLogs& out) {
  using Real = typename Arithmetic::Real;
  const int half = N / 2;
  const bool even = N % 2 == 0;
  ScaledProduct<Real> characteristic = a.Product();
  ScaledProduct<Real> degree = a.Product();
  for (int j = 0; j < half; ++j) {
    const int i = Arithmetic::Descending ? half - j : j + 1;
    const Real s = a.SnSquared(even ? 2 * i - 1 : 2 * i, N);
    if (withProduct) {
      const Real zeroGap = X - s;
      const Real poleGap = Real(1) - X * a.m * s;
      if (!Arithmetic::Trusted(zeroGap, poleGap, X, s)) return false;
      characteristic.Multiply(a.k * zeroGap / poleGap);
    }
    if (even) {
      degree.Multiply(s * s);
    } else {
      if (!Arithmetic::TrustedComplement(s)) return false;
      const Real cd2 = (Real(1) - s) / (Real(1) - a.m * s);
      degree.Multiply(cd2 * cd2);
    }
  }
  if (withProduct) out.LnP2 = Real(2) * characteristic.Log();
  Real lnK1 = static_cast<Real>(half) * lnM + degree.Log();
  if (!even) lnK1 += Real(0.5) * lnM;
  out.LnK1 = lnK1;
  return true;
}

}  // namespace

EllipticProductLogs ZolotarevProductLogs(double m, long double lnM, int N, long double X,
                                         bool withProduct, EllipticForm form) {
  EllipticProductLogs logs;
  if (N <= 0) return logs;
  // Outside 0 <= m <= 1 (a selectivity below 1), with a frequency that is not a number or
  // beyond the order limit every sum would be nan or take too long: report nan at once.
  if (!(m >= 0.0 && m <= 1.0) || std::isnan(X) || N > ZolotarevOrderLimit) {
    logs.LnP2 = logs.LnK1 = std::numeric_limits<long double>::quiet_NaN();
    return logs;
  }
  const bool fastApplies = form == EllipticForm::Fast && m >= FastFormSmallestM && m < 1.0 &&
                           std::fabs(X) <= FastFormLargestX;
  if (fastApplies && SumLogs(FastArithmetic(m, N), static_cast<double>(lnM), N, static_cast<double>(X),
                             withProduct, logs)) {
    return logs;
  }
  logs = EllipticProductLogs{};
  SumLogs(ReferenceArithmetic(m, lnM), lnM, N, X, withProduct, logs);
  return logs;
}

long double LogDegreeModulus(double m, int N) {
  return ZolotarevProductLogs(m, std::log(static_cast<long double>(m)), N, 0.0L, false, EllipticForm::Reference)
      .LnK1;
}

}  // namespace kalvorin::engine
