#include "engine/attenuation.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "engine/design_state.h"
#include "engine/elliptic.h"
#include "engine/hyperbolic.h"

namespace kalvorin::engine {

namespace {

constexpr long double kLn2 = 0.693147180559945309417232121458176568L;

// Steps of the descending Landen recurrence kept for the ascent back to sn, the bound
// that JacobiSn uses (quadratic convergence needs about 6 for 0 < m < 1, m = 1 needs 34).
constexpr int kLandenSteps = 64;
constexpr long double kLandenTolerance = 1e-10L;

// A product of many factors kept as mantissa · 2^exponent, so that it neither overflows
// nor underflows the extended range however many factors it has; ln of it at the end.
struct ScaledProduct {
  long double mantissa = 1.0L;
  long long exponent = 0;
  void Multiply(long double factor) {
    mantissa *= factor;
    if (std::isfinite(mantissa) && mantissa != 0.0L &&
        (std::fabs(mantissa) > 1e300L || std::fabs(mantissa) < 1e-300L)) {
      int e = 0;
      mantissa = std::frexp(mantissa, &e);
      exponent += e;
    }
  }
  // The mantissa lies inside the double range here (or is 0, infinite or not a number).
  long double Log() const {
    return std::log(std::fabs(static_cast<double>(mantissa))) +
           static_cast<long double>(exponent) * kLn2;
  }
};

// The forms of the elliptic evaluations that this thread uses (ReferenceEllipticForms).
thread_local bool referenceEllipticForms = false;

// The fast form is used where its double arithmetic can neither overflow nor underflow:
// a factor k (X - s)/(1 - X m s) then lies between about 1e-180 and 1e120 and the scaled
// product below keeps its mantissa between 2^-200 and 2^200. Outside (a selectivity above
// 1e50, a frequency mapped beyond 1e50, m = 1) the reference form is used.
constexpr double kFastFormSmallestM = 1e-100;
constexpr long double kFastFormLargestX = 1e100L;
// With every difference at least 1e-3 of its terms the two forms differ by a few units of
// 1e-13 in ln r at most, about 1e-12 dB: 1e5 below the stop tolerance and 1e8 below the
// passband tolerance relative to dA. (At 1e-4 a run on a seeded grid of 90 000 designs
// already showed two dB values differing by 4e-10; at 1e-3 none differed at all.)
constexpr double kFastFormLeastGap = 1e-3;

// The double counterpart of ScaledProduct, renormalised whenever the mantissa leaves
// [2^-200, 2^200] (a frexp only then, so the loop stays a multiplication).
struct ScaledProductDouble {
  double mantissa = 1.0;
  long long exponent = 0;
  void Multiply(double factor) {
    mantissa *= factor;
    const double size = std::fabs(mantissa);
    if ((size > 0x1p200 || size < 0x1p-200) && std::isfinite(mantissa) && mantissa != 0.0) {
      int e = 0;
      mantissa = std::frexp(mantissa, &e);
      exponent += e;
    }
  }
  double Log() const {
    return std::log(std::fabs(mantissa)) + static_cast<double>(exponent) * std::numbers::ln2;
  }
};

// The logarithms of the two products that the elliptic rational function of order N and
// selectivity 1/k (k² = m) is made of, from one sn value per factor:
//   lnP2 = ln of the squared product over i of k (X - s_i) / (1 - X m s_i),
//   lnK1 = ln k1 of the degree equation (the logarithm of DegreeModulus(m, N)),
// with X = Omega_x² and s_i = sn² at the odd multiples (2i - 1) K/N for even N, the even
// multiples 2i K/N for odd N. The degree modulus uses sn⁴ of the same arguments for even N
// and cd² = (1 - sn²)/(1 - m sn²) of them for odd N, so one sn serves both products.
// lnM is ln m, passed separately so that m below the double range still has a logarithm.
// The loop runs floor(N/2) times. Reference form: LandenTable and EllipticK, extended
// precision products.
void ZolotarevLogsReference(double m, long double lnM, int N, long double X, bool withProduct,
                            long double& lnP2, long double& lnK1) {
  const LandenTable landen(m);
  const long double Kq = EllipticK(m);
  const long double k = std::exp(0.5 * static_cast<double>(lnM));
  const long double mL = static_cast<long double>(m);
  const int half = N / 2;
  const bool even = N % 2 == 0;
  ScaledProduct characteristic;
  ScaledProduct degree;
  for (int i = 1; i <= half; ++i) {
    const long double multiple = even ? static_cast<long double>(2 * i - 1)
                                      : static_cast<long double>(2 * i);
    const double u = static_cast<double>(multiple * Kq / static_cast<long double>(N));
    const long double sn = landen.Sn(u);
    const long double s = sn * sn;
    if (withProduct) characteristic.Multiply(k * (X - s) / (1.0L - X * mL * s));
    if (even) {
      degree.Multiply(s * s);
    } else {
      const long double cd2 = (1.0L - s) / (1.0L - mL * s);
      degree.Multiply(cd2 * cd2);
    }
  }
  if (withProduct) lnP2 = 2.0L * characteristic.Log();
  lnK1 = static_cast<long double>(half) * lnM + degree.Log();
  if (!even) lnK1 += 0.5L * lnM;
}

// The same sums in the fast form: GaussTable and double products. Each factor carries a
// few roundings of double instead of extended precision, so ln r and ln k1 differ from the
// reference form by a few units of 1e-16 per factor, divided by the relative size of the
// differences X - s, 1 - X m s and 1 - s that the factor is formed from. Where such a
// difference is below kFastFormLeastGap of its terms (s close to X or to 1: selectivities
// and transition bands within about 1e-3 of 1, and the largest arguments at high orders)
// both forms have lost digits there and differ beyond rounding, so the function returns
// false and the caller takes the reference form.
bool ZolotarevLogsFast(double m, double lnM, int N, double X, bool withProduct, double& lnP2,
                       double& lnK1) {
  const GaussTable gauss(m);
  const double k = std::sqrt(m);
  const int half = N / 2;
  const bool even = N % 2 == 0;
  const double step = gauss.K / static_cast<double>(N);
  ScaledProductDouble characteristic;
  ScaledProductDouble degree;
  // From the largest argument down: s grows with i, so the factor that most often fails
  // the gap test comes first and an evaluation that needs the reference form is handed
  // over before the work of the other factors.
  for (int i = half; i >= 1; --i) {
    const double multiple = even ? static_cast<double>(2 * i - 1) : static_cast<double>(2 * i);
    const double sn = gauss.Sn(multiple * step);
    const double s = sn * sn;
    if (withProduct) {
      const double zeroGap = X - s;
      const double poleGap = 1.0 - X * m * s;
      if (!(std::fabs(zeroGap) >= kFastFormLeastGap * (X + s)) ||
          !(std::fabs(poleGap) >= kFastFormLeastGap * (2.0 - poleGap))) {
        return false;
      }
      characteristic.Multiply(k * zeroGap / poleGap);
    }
    if (even) {
      degree.Multiply(s * s);
    } else {
      if (!(1.0 - s >= kFastFormLeastGap)) return false;
      const double cd2 = (1.0 - s) / (1.0 - m * s);
      degree.Multiply(cd2 * cd2);
    }
  }
  if (withProduct) lnP2 = 2.0 * characteristic.Log();
  lnK1 = static_cast<double>(half) * lnM + degree.Log();
  if (!even) lnK1 += 0.5 * lnM;
  return true;
}

// Which form an evaluation may take. The margins only steer the searches: a search's path
// depends on the signs of G and on |G| against its tolerance (1e-7 dB, or 1e-4 dA), and
// the fast form moves G by at most 4.34 dB times the change of ln r, about 1e-12 dB where
// it is used at all (kFastFormLeastGap). A sign or a stop can change only for a G that
// close to zero or to the tolerance, so the bisection steps, and with them the moved
// edges, stay the same (on the seeded grid of the tests every edge is the same double).
// The dB values shown for the variants are a handful of evaluations per design run and
// always take the reference form, so the same edge gives the same dB value to the last
// digit.
enum class Use { Margin, ShownValue };

void ZolotarevLogs(double m, long double lnM, int N, long double X, bool withProduct, Use use,
                   long double& lnP2, long double& lnK1) {
  lnP2 = 0.0L;
  lnK1 = 0.0L;
  if (N <= 0) return;
  // Outside 0 <= m <= 1 (a selectivity below 1), with a frequency that is not a number or
  // beyond the order limit every sum would be nan or take too long: report nan at once.
  if (!(m >= 0.0 && m <= 1.0) || std::isnan(X) || N > ZolotarevOrderLimit) {
    lnP2 = lnK1 = std::numeric_limits<long double>::quiet_NaN();
    return;
  }
  if (use == Use::ShownValue || referenceEllipticForms || !(m >= kFastFormSmallestM && m < 1.0) ||
      !(std::fabs(X) <= kFastFormLargestX)) {
    ZolotarevLogsReference(m, lnM, N, X, withProduct, lnP2, lnK1);
    return;
  }
  double p2 = 0.0;
  double k1 = 0.0;
  if (!ZolotarevLogsFast(m, static_cast<double>(lnM), N, static_cast<double>(X), withProduct,
                         p2, k1)) {
    ZolotarevLogsReference(m, lnM, N, X, withProduct, lnP2, lnK1);
    return;
  }
  lnP2 = p2;
  lnK1 = k1;
}

}  // namespace

LandenTable::LandenTable(double m) {
  a[0] = 1.0L;
  long double b = std::sqrt(static_cast<double>(1.0L - m));
  c[0] = std::sqrt(m);
  int n = 0;
  while (c[n] > kLandenTolerance && n < kLandenSteps) {
    const long double bNext = std::sqrt(static_cast<double>(a[n] * b));
    a[n + 1] = (a[n] + b) * 0.5L;
    c[n + 1] = (a[n] - b) * 0.5L;
    b = bNext;
    ++n;
  }
  steps = n;
  scale = std::ldexp(a[n], n);  // 2^L a_L, exact like the power of two it stands for
}

// The mean sequence as in LandenTable, in double (every square root there is already one
// of a double argument); K by EllipticK's test |a_n - b_n| < 1e-10, which quadratic
// convergence meets at n = L - 1 or L (a few further steps, bounded, should it not).
GaussTable::GaussTable(double m) {
  double a[kLandenSteps + 1];
  double b[kLandenSteps + 1];
  a[0] = 1.0;
  b[0] = std::sqrt(1.0 - m);
  double c = std::sqrt(m);
  k[0] = 0.0;
  growth[0] = 1.0;
  int n = 0;
  while (c > static_cast<double>(kLandenTolerance) && n < kLandenSteps) {
    a[n + 1] = (a[n] + b[n]) * 0.5;
    c = (a[n] - b[n]) * 0.5;
    b[n + 1] = std::sqrt(a[n] * b[n]);
    k[n + 1] = c / a[n + 1];
    growth[n + 1] = 1.0 + k[n + 1];
    ++n;
  }
  steps = n;
  aL = a[n];
  constexpr double kTenDigitPi = 3.141592654;  // the pi of EllipticK
  constexpr double kMeanTolerance = 1e-10;
  int nK = 0;
  while (nK < n && !(std::fabs(a[nK] - b[nK]) < kMeanTolerance)) ++nK;
  double aK = a[nK];
  double bK = b[nK];
  for (int extra = 0; extra < kLandenSteps && !(std::fabs(aK - bK) < kMeanTolerance); ++extra) {
    const double aNext = (aK + bK) * 0.5;
    const double bNext = std::sqrt(aK * bK);
    if (aNext == aK && bNext == bK) break;
    aK = aNext;
    bK = bNext;
  }
  K = kTenDigitPi / (2.0 * aK);
}

double GaussTable::Sn(double u) const {
  double s = std::sin(aL * u);
  for (int j = steps; j >= 1; --j) s = growth[j] * s / (1.0 + k[j] * (s * s));
  return s;
}

ReferenceEllipticForms::ReferenceEllipticForms() : previous_(referenceEllipticForms) {
  referenceEllipticForms = true;
}

ReferenceEllipticForms::~ReferenceEllipticForms() { referenceEllipticForms = previous_; }

long double LandenTable::Sn(double u) const {
  long double phi = scale * u;
  for (int j = steps; j >= 1; --j) {
    const long double sinPhi = std::sin(static_cast<double>(phi));
    phi = (std::asin(static_cast<double>(c[j] * sinPhi / a[j])) + phi) * 0.5L;
  }
  return std::sin(static_cast<double>(phi));
}

// Both in double arithmetic: the margins need their results to about 1e-13 relative, and
// the extended-precision transcendental functions would cost several times more in the
// inner loops of the searches.
long double LogCosh(long double y) {
  double yd = static_cast<double>(y);
  if (yd < 0.0) yd = -yd;
  return yd - std::numbers::ln2 + std::log1p(std::exp(-2.0 * yd));
}

long double DecibelsOfOnePlusExp(long double z) {
  const double zd = static_cast<double>(z);
  constexpr double dbPerNeper = 10.0 / std::numbers::ln10;
  if (zd > 0.0) return dbPerNeper * (zd + std::log1p(std::exp(-zd)));
  return dbPerNeper * std::log1p(std::exp(zd));
}

double PrototypeFrequency(FilterKind kind, double f, double E1, double E2, double E3, double E4) {
  switch (kind) {
    case FilterKind::Lowpass:
      return f / E1;
    case FilterKind::Highpass:
      return E2 / f;
    case FilterKind::Bandpass:
      return std::fabs((f * f - E2 * E3) / ((E3 - E2) * f));
    default:
      return (E4 - E1) * f / std::fabs(f * f - E1 * E4);
  }
}

double CharacteristicSquared(FilterKind kind, Approximation approximation, int N, int mode, double f,
                             double E1, double E2, double E3, double E4, double omegaSel) {
  const double omegaX = PrototypeFrequency(kind, f, E1, E2, E3, E4);
  double r = 0.0;
  if (IsChebyshevFamily(approximation)) {
    if (mode == InverseForm) {
      const double top = Cosh(N * Arccosh(omegaSel));
      const double bottom = Cosh(N * Arccosh(omegaSel / omegaX));
      r = (top * top) / (bottom * bottom);
    } else {
      const double c = Cosh(N * Arccosh(omegaX));
      r = c * c;
    }
  } else {
    if (N > ZolotarevOrderLimit) return OverflowSentinel;
    const double k = 1.0 / omegaSel;
    const double m = k * k;
    const long double X = static_cast<long double>(omegaX) * omegaX;
    const long double Kq = EllipticK(m);
    const bool even = N % 2 == 0;
    long double P = 1.0L;
    for (int i = 1; i <= N / 2; ++i) {
      const long double multiple = even ? static_cast<long double>(2 * i - 1)
                                        : static_cast<long double>(2 * i);
      const double u = static_cast<double>(multiple * Kq / static_cast<long double>(N));
      const long double sn = JacobiSn(u, m);
      const long double s = sn * sn;
      P = P * k * (X - s) / (1.0L - X * m * s);
    }
    const long double k1 = DegreeModulus(m, N);
    const long double rL = even ? P * P / k1 : (X * k / k1) * P * P;
    r = static_cast<double>(rL);
  }
  if (!(r < CharacteristicOverflow)) return OverflowSentinel;  // also catches nan
  return r;
}

long double LogCharacteristicSquared(FilterKind kind, Approximation approximation, int N, int mode, double f,
                                     double E1, double E2, double E3, double E4,
                                     double omegaSel) {
  const double omegaX = PrototypeFrequency(kind, f, E1, E2, E3, E4);
  const long double n = static_cast<long double>(N);
  if (IsChebyshevFamily(approximation)) {
    if (mode == InverseForm) {
      return 2.0L * LogCosh(n * Arccosh(omegaSel)) -
             2.0L * LogCosh(n * Arccosh(omegaSel / omegaX));
    }
    return 2.0L * LogCosh(n * Arccosh(omegaX));
  }
  const double k = 1.0 / omegaSel;
  const long double lnK = std::log(k);
  const long double X = static_cast<long double>(omegaX) * omegaX;
  long double lnP2 = 0.0L;
  long double lnK1 = 0.0L;
  ZolotarevLogs(k * k, 2.0L * lnK, N, X, true, Use::Margin, lnP2, lnK1);
  if (N % 2 == 0) return lnP2 - lnK1;
  return 2.0 * std::log(omegaX) + lnK - lnK1 + lnP2;
}

double AttenuationMarginInverse(FilterKind kind, Approximation approximation, int N, double f, double E1,
                                double E2, double E3, double E4, double Aref, double e2,
                                double omegaSel) {
  const long double lnR =
      LogCharacteristicSquared(kind, approximation, N, InverseForm, f, E1, E2, E3, E4, omegaSel);
  if (std::isnan(lnR) || lnR == HUGE_VALL) return OverflowSentinel;
  const long double z = std::log(e2) + lnR;
  const double margin = static_cast<double>(DecibelsOfOnePlusExp(z) - Aref);
  return std::isfinite(margin) ? margin : OverflowSentinel;
}

double AttenuationMarginDirectLog(FilterKind kind, Approximation approximation, int N, double f, double E1,
                                  double E2, double E3, double E4, double Aref, double e2,
                                  double omegaSel, long double lnS) {
  const long double lnR =
      LogCharacteristicSquared(kind, approximation, N, DirectForm, f, E1, E2, E3, E4, omegaSel);
  if (std::isnan(lnR) || lnR == HUGE_VALL || !std::isfinite(lnS)) return OverflowSentinel;
  const long double z = std::log(e2) + lnR - 2.0L * lnS;
  const double margin = static_cast<double>(DecibelsOfOnePlusExp(z) - Aref);
  return std::isfinite(margin) ? margin : OverflowSentinel;
}

double AttenuationMarginDirect(FilterKind kind, Approximation approximation, int N, double f, double E1,
                               double E2, double E3, double E4, double Aref, double e2,
                               double omegaSel, double s) {
  return AttenuationMarginDirectLog(kind, approximation, N, f, E1, E2, E3, E4, Aref, e2,
                                    omegaSel, std::log(static_cast<long double>(s)));
}

double PassbandMargin(FilterKind kind, Approximation approximation, int N, double f, double E1, double E2,
                      double E3, double E4, double Aref, double e2, double omegaSel) {
  long double lnRatio = 0.0L;  // ln(r / L²)
  if (IsChebyshevFamily(approximation)) {
    const double omegaX = PrototypeFrequency(kind, f, E1, E2, E3, E4);
    const long double n = static_cast<long double>(N);
    lnRatio = 2.0L * LogCosh(n * Arccosh(omegaX)) - 2.0L * LogCosh(n * Arccosh(omegaSel));
  } else if (approximation == Approximation::ZolotarevCauer) {
    // The characteristic of selectivity omegaSel and the discrimination at omegaSel share
    // the degree modulus k1 = 1/L: r = P²/k1 (even N) or X k P²/k1 (odd N), so
    // r/L² = P² k1, or X k P² k1.
    const double omegaX = PrototypeFrequency(kind, f, E1, E2, E3, E4);
    const double k = 1.0 / omegaSel;
    const long double lnK = std::log(k);
    const long double X = static_cast<long double>(omegaX) * omegaX;
    long double lnP2 = 0.0L;
    long double lnK1 = 0.0L;
    ZolotarevLogs(k * k, 2.0L * lnK, N, X, true, Use::Margin, lnP2, lnK1);
    lnRatio = lnP2 + lnK1;
    if (N % 2 != 0) lnRatio += 2.0 * std::log(omegaX) + lnK;
  } else {
    return AttenuationMarginDirectLog(kind, approximation, N, f, E1, E2, E3, E4, Aref, e2,
                                      omegaSel, LogDiscrimination(approximation, N, omegaSel));
  }
  if (std::isnan(lnRatio) || lnRatio == HUGE_VALL) return OverflowSentinel;
  const double margin = static_cast<double>(DecibelsOfOnePlusExp(std::log(e2) + lnRatio) - Aref);
  return std::isfinite(margin) ? margin : OverflowSentinel;
}

long double LogDegreeModulus(double m, int N) {
  long double lnP2 = 0.0L;
  long double lnK1 = 0.0L;
  ZolotarevLogs(m, std::log(static_cast<long double>(m)), N, 0.0L, false, Use::ShownValue, lnP2,
                lnK1);
  return lnK1;
}

long double LogDiscrimination(Approximation approximation, int N, double omega) {
  const long double n = static_cast<long double>(N);
  if (approximation == Approximation::Butterworth) return n * std::log(static_cast<long double>(omega));
  if (IsChebyshevFamily(approximation)) return LogCosh(n * Arccosh(omega));
  const double m = 1.0 / (omega * omega);
  long double lnP2 = 0.0L;
  long double lnK1 = 0.0L;
  ZolotarevLogs(m, -2.0L * std::log(static_cast<long double>(omega)), N, 0.0L, false,
                Use::ShownValue, lnP2, lnK1);
  return -lnK1;
}

}  // namespace kalvorin::engine
