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

bool IsChebyshevFamily(int approximation) {
  return approximation == Chebyshev || approximation == InverseChebyshev;
}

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

// The logarithms of the two products that the elliptic rational function of order N and
// selectivity 1/k (k² = m) is made of, from one sn value per factor:
//   lnP2 = ln of the squared product over i of k (X - s_i) / (1 - X m s_i),
//   lnK1 = ln k1 of the degree equation (the logarithm of DegreeModulus(m, N)),
// with X = Omega_x² and s_i = sn² at the odd multiples (2i - 1) K/N for even N, the even
// multiples 2i K/N for odd N. The degree modulus uses sn⁴ of the same arguments for even N
// and cd² = (1 - sn²)/(1 - m sn²) of them for odd N, so one sn serves both products.
// lnM is ln m, passed separately so that m below the double range still has a logarithm.
// The loop runs floor(N/2) times.
void ZolotarevLogs(double m, long double lnM, int N, long double X, bool withProduct,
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

double PrototypeFrequency(int kind, double f, double E1, double E2, double E3, double E4) {
  switch (kind) {
    case Lowpass:
      return f / E1;
    case Highpass:
      return E2 / f;
    case Bandpass:
      return std::fabs((f * f - E2 * E3) / ((E3 - E2) * f));
    default:
      return (E4 - E1) * f / std::fabs(f * f - E1 * E4);
  }
}

double CharacteristicSquared(int kind, int approximation, int N, int mode, double f,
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

long double LogCharacteristicSquared(int kind, int approximation, int N, int mode, double f,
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
  ZolotarevLogs(k * k, 2.0L * lnK, N, X, true, lnP2, lnK1);
  if (N % 2 == 0) return lnP2 - lnK1;
  return 2.0 * std::log(omegaX) + lnK - lnK1 + lnP2;
}

double AttenuationMarginInverse(int kind, int approximation, int N, double f, double E1,
                                double E2, double E3, double E4, double Aref, double e2,
                                double omegaSel) {
  const long double lnR =
      LogCharacteristicSquared(kind, approximation, N, InverseForm, f, E1, E2, E3, E4, omegaSel);
  if (std::isnan(lnR) || lnR == HUGE_VALL) return OverflowSentinel;
  const long double z = std::log(e2) + lnR;
  const double margin = static_cast<double>(DecibelsOfOnePlusExp(z) - Aref);
  return std::isfinite(margin) ? margin : OverflowSentinel;
}

double AttenuationMarginDirectLog(int kind, int approximation, int N, double f, double E1,
                                  double E2, double E3, double E4, double Aref, double e2,
                                  double omegaSel, long double lnS) {
  const long double lnR =
      LogCharacteristicSquared(kind, approximation, N, DirectForm, f, E1, E2, E3, E4, omegaSel);
  if (std::isnan(lnR) || lnR == HUGE_VALL || !std::isfinite(lnS)) return OverflowSentinel;
  const long double z = std::log(e2) + lnR - 2.0L * lnS;
  const double margin = static_cast<double>(DecibelsOfOnePlusExp(z) - Aref);
  return std::isfinite(margin) ? margin : OverflowSentinel;
}

double AttenuationMarginDirect(int kind, int approximation, int N, double f, double E1,
                               double E2, double E3, double E4, double Aref, double e2,
                               double omegaSel, double s) {
  return AttenuationMarginDirectLog(kind, approximation, N, f, E1, E2, E3, E4, Aref, e2,
                                    omegaSel, std::log(static_cast<long double>(s)));
}

double PassbandMargin(int kind, int approximation, int N, double f, double E1, double E2,
                      double E3, double E4, double Aref, double e2, double omegaSel) {
  long double lnRatio = 0.0L;  // ln(r / L²)
  if (IsChebyshevFamily(approximation)) {
    const double omegaX = PrototypeFrequency(kind, f, E1, E2, E3, E4);
    const long double n = static_cast<long double>(N);
    lnRatio = 2.0L * LogCosh(n * Arccosh(omegaX)) - 2.0L * LogCosh(n * Arccosh(omegaSel));
  } else if (approximation == ZolotarevCauer) {
    // The characteristic of selectivity omegaSel and the discrimination at omegaSel share
    // the degree modulus k1 = 1/L: r = P²/k1 (even N) or X k P²/k1 (odd N), so
    // r/L² = P² k1, or X k P² k1.
    const double omegaX = PrototypeFrequency(kind, f, E1, E2, E3, E4);
    const double k = 1.0 / omegaSel;
    const long double lnK = std::log(k);
    const long double X = static_cast<long double>(omegaX) * omegaX;
    long double lnP2 = 0.0L;
    long double lnK1 = 0.0L;
    ZolotarevLogs(k * k, 2.0L * lnK, N, X, true, lnP2, lnK1);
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
  ZolotarevLogs(m, std::log(static_cast<long double>(m)), N, 0.0L, false, lnP2, lnK1);
  return lnK1;
}

long double LogDiscrimination(int approximation, int N, double omega) {
  const long double n = static_cast<long double>(N);
  if (approximation == Butterworth) return n * std::log(static_cast<long double>(omega));
  if (IsChebyshevFamily(approximation)) return LogCosh(n * Arccosh(omega));
  const double m = 1.0 / (omega * omega);
  long double lnP2 = 0.0L;
  long double lnK1 = 0.0L;
  ZolotarevLogs(m, -2.0L * std::log(static_cast<long double>(omega)), N, 0.0L, false, lnP2,
                lnK1);
  return -lnK1;
}

}  // namespace kalvorin::engine
