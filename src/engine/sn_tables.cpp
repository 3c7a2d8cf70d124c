#include "engine/sn_tables.h"

#include <cmath>

#include "engine/elliptic.h"

namespace kalvorin::engine {

LandenTable::LandenTable(double m) {
  a[0] = 1.0L;
  long double b = std::sqrt(static_cast<double>(1.0L - m));
  c[0] = std::sqrt(m);
  int n = 0;
  while (c[n] > MeanTolerance && n < LandenSteps) {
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

// The mean sequence as in LandenTable, in double (every square root there is already one
// of a double argument); K by EllipticK's test |a_n - b_n| < 1e-10, which quadratic
// convergence meets at n = L - 1 or L (a few further steps, bounded, should it not).
GaussTable::GaussTable(double m) {
  double a[LandenSteps + 1];
  double b[LandenSteps + 1];
  a[0] = 1.0;
  b[0] = std::sqrt(1.0 - m);
  double c = std::sqrt(m);
  k[0] = 0.0;
  growth[0] = 1.0;
  int n = 0;
  while (c > static_cast<double>(MeanTolerance) && n < LandenSteps) {
    a[n + 1] = (a[n] + b[n]) * 0.5;
    c = (a[n] - b[n]) * 0.5;
    b[n + 1] = std::sqrt(a[n] * b[n]);
    k[n + 1] = c / a[n + 1];
    growth[n + 1] = 1.0 + k[n + 1];
    ++n;
  }
  steps = n;
  aL = a[n];
  constexpr double pi = static_cast<double>(TenDigitPi);
  constexpr double meanTolerance = static_cast<double>(MeanTolerance);
  int nK = 0;
  while (nK < n && !(std::fabs(a[nK] - b[nK]) < meanTolerance)) ++nK;
  double aK = a[nK];
  double bK = b[nK];
  for (int extra = 0; extra < LandenSteps && !(std::fabs(aK - bK) < meanTolerance); ++extra) {
    const double aNext = (aK + bK) * 0.5;
    const double bNext = std::sqrt(aK * bK);
    if (aNext == aK && bNext == bK) break;
    aK = aNext;
    bK = bNext;
  }
  K = pi / (2.0 * aK);
}

double GaussTable::Sn(double u) const {
  double s = std::sin(aL * u);
  for (int j = steps; j >= 1; --j) s = growth[j] * s / (1.0 + k[j] * (s * s));
  return s;
}

}  // namespace kalvorin::engine
