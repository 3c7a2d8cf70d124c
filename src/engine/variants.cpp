#include "engine/variants.h"

#include <cmath>

#include "engine/attenuation.h"
#include "engine/narrowing.h"
#include "engine/order.h"
#include "engine/searches.h"

namespace kalvorin::engine {

namespace {

double Smaller(double a, double b) { return b < a ? b : a; }

// Prototype frequencies of the bandpass stopband edges F1 and F4, and of the bandstop
// stopband edges F2 and F3, for passband edges F2, F3 (bandpass) or F1, F4 (bandstop).
double BandpassOmega1(double F1, double F2, double F3) {
  return (F2 * F3 - F1 * F1) / ((F3 - F2) * F1);
}
double BandpassOmega4(double F2, double F3, double F4) {
  return (F4 * F4 - F2 * F3) / ((F3 - F2) * F4);
}
double BandstopOmega2(double F1, double F2, double F4) {
  return std::fabs(F2 * (F4 - F1) / (F1 * F4 - F2 * F2));
}
double BandstopOmega3(double F1, double F3, double F4) {
  return std::fabs(F3 * (F4 - F1) / (F3 * F3 - F1 * F4));
}

// Steps 1 and 2 of a guarded search: a mark of a failure at an order not above N skips
// the search (the mark stays and the metric is NoResult); otherwise the search runs.
template <class Search>
double GuardedSearch(double field, int N, double& metric, const Search& search) {
  if (field < SearchNotComputed && field >= SearchFailedAt(N)) {
    metric = NoResult;
    return field;
  }
  return search();
}

// Step 3: no solution (0.0) becomes SearchFailedAt(N) with metric NoResult; a found edge
// gets its achieved dB value (a value that is not finite counts as no solution); a mark
// from the skip test passes unchanged.
template <class Achieved>
double Settle(double r, int N, double& metric, const Achieved& achieved) {
  if (r > 0.0) {
    const double value = achieved(r);
    if (std::isfinite(value)) {
      metric = value;
      return r;
    }
    r = 0.0;
  }
  if (r == 0.0 || !std::isfinite(r)) {
    metric = NoResult;
    return SearchFailedAt(N);
  }
  return r;
}

}  // namespace

double AchievedPassRipple(FilterKind kind, Approximation approximation, int N, double F1, double F2,
                          double F3, double F4, double epsS2) {
  double omega = 0.0;
  if (kind == FilterKind::Bandpass) {
    omega = Smaller(std::fabs(BandpassOmega4(F2, F3, F4)), std::fabs(BandpassOmega1(F1, F2, F3)));
  } else if (kind == FilterKind::Bandstop) {
    omega = Smaller(BandstopOmega2(F1, F2, F4), BandstopOmega3(F1, F3, F4));
  } else {
    omega = F2 / F1;
  }
  const long double lnL = LogDiscrimination(approximation, N, omega);
  return static_cast<double>(
      DecibelsOfOnePlusExp(std::log(static_cast<long double>(epsS2)) - 2.0L * lnL));
}

double AchievedStopAttenuation(FilterKind kind, Approximation approximation, int N, int selector, double F1,
                               double F2, double F3, double F4, double epsP2) {
  double omega = 0.0;
  if (kind == FilterKind::Bandpass) {
    omega = selector == 1 ? std::fabs(BandpassOmega1(F1, F2, F3))
                          : std::fabs(BandpassOmega4(F2, F3, F4));
  } else if (kind == FilterKind::Bandstop) {
    omega = selector == 1 ? BandstopOmega3(F1, F3, F4) : BandstopOmega2(F1, F2, F4);
  } else {
    omega = F2 / F1;
  }
  const long double lnL = LogDiscrimination(approximation, N, omega);
  return static_cast<double>(
      DecibelsOfOnePlusExp(2.0L * lnL + std::log(static_cast<long double>(epsP2))));
}

void VariantsLowpass(Approximation approximation, int N, double F1, double F2, double A0, double dA,
                     DesignState& state) {
  constexpr FilterKind kind = FilterKind::Lowpass;
  const double epsP2 = RippleFactorSquared(dA);
  const double epsS2 = RippleFactorSquared(A0);
  double r1 = GuardedSearch(state.SearchResult1, N, state.SearchMetric1, [&] {
    return SearchPassEdgeDown(kind, approximation, N, F1, F2, 0.0, 0.0, epsS2, dA);
  });
  double r2 = GuardedSearch(state.SearchResult2, N, state.SearchMetric2, [&] {
    return SearchStopEdgeUp(kind, approximation, N, F1, F2, 0.0, 0.0, epsP2, A0);
  });
  r1 = Settle(r1, N, state.SearchMetric1, [&](double r) {
    return AchievedPassRipple(kind, approximation, N, r, F2, 0.0, 0.0, epsS2);
  });
  r2 = Settle(r2, N, state.SearchMetric2, [&](double r) {
    return AchievedStopAttenuation(kind, approximation, N, 0, F1, r, 0.0, 0.0, epsP2);
  });
  state.SearchResult1 = r1;
  state.SearchResult2 = r2;
}

void VariantsHighpass(Approximation approximation, int N, double F1, double F2, double A0, double dA,
                      DesignState& state) {
  constexpr FilterKind kind = FilterKind::Highpass;
  const double epsP2 = RippleFactorSquared(dA);
  const double epsS2 = RippleFactorSquared(A0);
  double r1 = GuardedSearch(state.SearchResult1, N, state.SearchMetric2, [&] {
    return SearchStopEdgeDown(kind, approximation, N, F1, F2, 0.0, 0.0, epsP2, A0);
  });
  double r2 = GuardedSearch(state.SearchResult2, N, state.SearchMetric1, [&] {
    return SearchPassEdgeUp(kind, approximation, N, F1, F2, 0.0, 0.0, epsS2, dA);
  });
  r2 = Settle(r2, N, state.SearchMetric1, [&](double r) {
    return AchievedPassRipple(kind, approximation, N, F1, r, 0.0, 0.0, epsS2);
  });
  r1 = Settle(r1, N, state.SearchMetric2, [&](double r) {
    return AchievedStopAttenuation(kind, approximation, N, 0, r, F2, 0.0, 0.0, epsP2);
  });
  state.SearchResult1 = r1;
  state.SearchResult2 = r2;
}

void VariantsBandpass(Approximation approximation, int N, double F1, double F2, double F3, double F4,
                      double A0, double dA, DesignState& state) {
  constexpr FilterKind kind = FilterKind::Bandpass;
  const double epsP2 = RippleFactorSquared(dA);
  const double epsS2 = RippleFactorSquared(A0);
  const double omega1 = BandpassOmega1(F1, F2, F3);
  const double omega4 = BandpassOmega4(F2, F3, F4);
  double r2 = GuardedSearch(state.SearchResult2, N, state.SearchMetric1, [&] {
    return SearchPassEdgeUp(kind, approximation, N, F1, F2, F3, F4, epsS2, dA);
  });
  double r3 = GuardedSearch(state.SearchResult3, N, state.SearchMetric3, [&] {
    return SearchPassEdgeDown(kind, approximation, N, F1, F2, F3, F4, epsS2, dA);
  });
  r2 = Settle(r2, N, state.SearchMetric1, [&](double r) {
    return AchievedPassRipple(kind, approximation, N, F1, r, F3, F4, epsS2);
  });
  r3 = Settle(r3, N, state.SearchMetric3, [&](double r) {
    return AchievedPassRipple(kind, approximation, N, F1, F2, r, F4, epsS2);
  });
  double r1 = NoResult;
  double r4 = NoResult;
  if (omega1 <= omega4) {
    r1 = GuardedSearch(state.SearchResult1, N, state.SearchMetric2, [&] {
      return SearchStopEdgeDown(kind, approximation, N, F1, F2, F3, F4, epsP2, A0);
    });
    r1 = Settle(r1, N, state.SearchMetric2, [&](double r) {
      return AchievedStopAttenuation(kind, approximation, N, 1, r, F2, F3, F4, epsP2);
    });
  } else {
    r4 = GuardedSearch(state.SearchResult4, N, state.SearchMetric2, [&] {
      return SearchStopEdgeUp(kind, approximation, N, F1, F2, F3, F4, epsP2, A0);
    });
    r4 = Settle(r4, N, state.SearchMetric2, [&](double r) {
      return AchievedStopAttenuation(kind, approximation, N, 2, F1, F2, F3, r, epsP2);
    });
  }
  state.SearchResult1 = r1;
  state.SearchResult2 = r2;
  state.SearchResult3 = r3;
  state.SearchResult4 = r4;
  NarrowPassbandSymmetric(kind, approximation, N, F1, F2, F3, F4, epsS2, dA, state);
}

void VariantsBandstop(Approximation approximation, int N, double F1, double F2, double F3, double F4,
                      double A0, double dA, DesignState& state) {
  constexpr FilterKind kind = FilterKind::Bandstop;
  const double epsP2 = RippleFactorSquared(dA);
  const double epsS2 = RippleFactorSquared(A0);
  const double omega2 = BandstopOmega2(F1, F2, F4);
  const double omega3 = BandstopOmega3(F1, F3, F4);
  double r4 = GuardedSearch(state.SearchResult4, N, state.SearchMetric3, [&] {
    return SearchPassEdgeUp(kind, approximation, N, F1, F2, F3, F4, epsS2, dA);
  });
  double r1 = GuardedSearch(state.SearchResult1, N, state.SearchMetric1, [&] {
    return SearchPassEdgeDown(kind, approximation, N, F1, F2, F3, F4, epsS2, dA);
  });
  r1 = Settle(r1, N, state.SearchMetric1, [&](double r) {
    return AchievedPassRipple(kind, approximation, N, r, F2, F3, F4, epsS2);
  });
  r4 = Settle(r4, N, state.SearchMetric3, [&](double r) {
    return AchievedPassRipple(kind, approximation, N, F1, F2, F3, r, epsS2);
  });
  double r2 = NoResult;
  double r3 = NoResult;
  if (omega2 > omega3) {
    r3 = GuardedSearch(state.SearchResult3, N, state.SearchMetric2, [&] {
      return SearchStopEdgeDown(kind, approximation, N, F1, F2, F3, F4, epsP2, A0);
    });
    r3 = Settle(r3, N, state.SearchMetric2, [&](double r) {
      return AchievedStopAttenuation(kind, approximation, N, 1, F1, F2, r, F4, epsP2);
    });
  } else {
    r2 = GuardedSearch(state.SearchResult2, N, state.SearchMetric2, [&] {
      return SearchStopEdgeUp(kind, approximation, N, F1, F2, F3, F4, epsP2, A0);
    });
    r2 = Settle(r2, N, state.SearchMetric2, [&](double r) {
      return AchievedStopAttenuation(kind, approximation, N, 2, F1, r, F3, F4, epsP2);
    });
  }
  state.SearchResult1 = r1;
  state.SearchResult2 = r2;
  state.SearchResult3 = r3;
  state.SearchResult4 = r4;
  NarrowPassbandSymmetric(kind, approximation, N, F1, F2, F3, F4, epsS2, dA, state);
}

void RunVariantSet(FilterKind kind, Approximation approximation, int N, double F1, double F2, double F3,
                   double F4, double A0, double dA, DesignState& state) {
  switch (kind) {
    case FilterKind::Lowpass:
      VariantsLowpass(approximation, N, F1, F2, A0, dA, state);
      break;
    case FilterKind::Highpass:
      VariantsHighpass(approximation, N, F1, F2, A0, dA, state);
      break;
    case FilterKind::Bandpass:
      VariantsBandpass(approximation, N, F1, F2, F3, F4, A0, dA, state);
      break;
    default:
      VariantsBandstop(approximation, N, F1, F2, F3, F4, A0, dA, state);
      break;
  }
}

}  // namespace kalvorin::engine
