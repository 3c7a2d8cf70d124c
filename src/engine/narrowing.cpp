#include "engine/narrowing.h"

#include <cmath>

#include "engine/attenuation.h"
#include "engine/searches.h"

namespace kalvorin::engine {

namespace {

// The two moved passband edges at factor m: a the one moved by division, b by product.
struct NarrowedEdges {
  double a;
  double b;
};

NarrowedEdges EdgesAt(FilterKind kind, double F1, double F2, double F3, double F4, double m) {
  if (kind == FilterKind::Bandpass) return {F2 / m, F3 * m};
  return {F4 / m, F1 * m};
}

// A mark of a failed search at an order not above N: the search is not repeated.
bool FailedAtOrBelow(double field, int N) {
  return field < SearchNotComputed && field >= SearchFailedAt(N);
}

}  // namespace

double NarrowingMargin(FilterKind kind, Approximation approximation, int N, double F1, double F2, double F3,
                       double F4, double epsS2, double dA, double m) {
  const NarrowedEdges e = EdgesAt(kind, F1, F2, F3, F4, m);
  const double ab = e.a * e.b;
  double omegaSel = 0.0;
  double R = 0.0;
  if (kind == FilterKind::Bandpass) {
    const double s1 = std::fabs((ab - F1 * F1) / ((e.b - e.a) * F1));
    const double s4 = std::fabs((F4 * F4 - ab) / ((e.b - e.a) * F4));
    if (s1 > s4) {
      omegaSel = s4;
      R = F3;
    } else {
      omegaSel = s1;
      R = F2;
    }
    return PassbandMargin(kind, approximation, N, R, F1, e.a, e.b, F4, dA, epsS2, omegaSel);
  }
  const double s2 = std::fabs(F2 * (e.a - e.b) / (ab - F2 * F2));
  const double s3 = std::fabs(F3 * (e.a - e.b) / (F3 * F3 - ab));
  if (s2 > s3) {
    omegaSel = s3;
    R = F1;
  } else {
    omegaSel = s2;
    R = F4;
  }
  return PassbandMargin(kind, approximation, N, R, e.b, F2, F3, e.a, dA, epsS2, omegaSel);
}

// The bisection over m stops on |G| <= the passband tolerance, or with no solution once
// the midpoint equals an end of its bracket, so it ends after at most about 1100 halvings.
// The overflow sentinel is not tested: it takes part in the sign tests as a large
// negative margin.
void NarrowPassbandSymmetric(FilterKind kind, Approximation approximation, int N, double F1, double F2,
                             double F3, double F4, double epsS2, double dA,
                             DesignState& state) {
  double& P = kind == FilterKind::Bandpass ? state.OptimResult1 : state.OptimResult3;
  double& Q = kind == FilterKind::Bandpass ? state.OptimResult2 : state.OptimResult4;
  if (FailedAtOrBelow(P, N) || FailedAtOrBelow(Q, N)) {
    state.OptimMetric = NoResult;
    return;
  }
  const auto noSolution = [&] {
    state.OptimMetric = NoResult;
    P = SearchFailedAt(N);
    Q = SearchFailedAt(N);
  };
  const auto G = [&](double m) {
    return NarrowingMargin(kind, approximation, N, F1, F2, F3, F4, epsS2, dA, m);
  };
  const double tol = PassMarginTolerance(dA);
  double gHi = G(1.0);
  double lo = kind == FilterKind::Bandpass ? std::sqrt(F2 / F3) : 0.0;
  double hi = 1.0;
  double m = lo + FirstTrialOffset;
  double g = G(m);
  // No sign change over the range; here a zero margin at either end counts as none.
  const bool opposite = (g < 0.0 && gHi > 0.0) || (g > 0.0 && gHi < 0.0);
  if (!opposite) {
    noSolution();
    return;
  }
  while (std::fabs(g) > tol) {
    m = lo + (hi - lo) * 0.5;
    if (m <= lo || m >= hi) {
      noSolution();
      return;
    }
    g = G(m);
    if (SameSign(g, gHi)) {
      hi = m;
      gHi = g;
    } else {
      lo = m;
    }
  }
  const NarrowedEdges e = EdgesAt(kind, F1, F2, F3, F4, m);
  const double ab = e.a * e.b;
  double omegaSel = 0.0;
  if (kind == FilterKind::Bandpass) {
    const double s1 = (ab - F1 * F1) / ((e.b - e.a) * F1);
    const double s4 = (F4 * F4 - ab) / ((e.b - e.a) * F4);
    omegaSel = s4 < s1 ? s4 : s1;
  } else {
    const double s2 = std::fabs(F2 * (e.a - e.b) / (ab - F2 * F2));
    const double s3 = std::fabs(F3 * (e.a - e.b) / (F3 * F3 - ab));
    omegaSel = s3 < s2 ? s3 : s2;
  }
  const long double lnL = LogDiscrimination(approximation, N, omegaSel);
  const double metric = static_cast<double>(
      DecibelsOfOnePlusExp(std::log(static_cast<long double>(epsS2)) - 2.0L * lnL));
  if (!std::isfinite(metric)) {
    noSolution();
    return;
  }
  state.OptimMetric = metric;
  if (kind == FilterKind::Bandpass) {
    P = e.a;
    Q = e.b;
  } else {
    P = e.b;
    Q = e.a;
  }
}

}  // namespace kalvorin::engine
