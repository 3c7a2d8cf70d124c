#include "engine/searches.h"

#include <cmath>

#include "engine/design_state.h"

namespace kalvorin::engine {

namespace {

bool IsSentinel(double g) { return g == OverflowSentinel; }

double Smaller(double a, double b) { return b < a ? b : a; }

// Downward search on [lowerEnd, E]: the margin at E is the reference at the upper end of
// the bracket, the first trial point lies just above the fixed lower end. The bisection
// stops on |G| <= tol, or with no solution once the midpoint can no longer be separated
// from an end of the bracket, so it ends after at most about 1100 halvings.
template <class Margin>
double SearchDownward(const Margin& G, double lowerEnd, double E, double tol) {
  double gHi = G(E);
  if (IsSentinel(gHi)) return 0.0;
  double lo = lowerEnd;
  double hi = E;
  double x = lowerEnd + FirstTrialOffsetFor(E);
  double g = G(x);
  if (IsSentinel(g)) return 0.0;
  if (SameSign(g, gHi)) return 0.0;
  while (std::fabs(g) > tol) {
    x = lo + (hi - lo) * 0.5;
    if (x <= lo || x >= hi) return 0.0;
    g = G(x);  // an overflow sentinel here takes part as a large negative margin
    if (SameSign(g, gHi)) {
      hi = x;
      gHi = g;
    } else {
      lo = x;
    }
  }
  return x;
}

// How an upward search finds the far end of its bracket and treats its first midpoint.
struct UpwardForm {
  bool stepping;             // open range: unit steps and doubling continuation
  double farEnd;             // bounded range: the far end (ignored when stepping)
  bool checkFirstMidpoint;   // the first midpoint may end the search (overflow, |G| <= tol)
};

// Upward search from E: the margin at E is the reference at the lower end of the bracket.
template <class Margin>
double SearchUpward(const Margin& G, double E, const UpwardForm& form, double tol) {
  double gE = G(E);
  if (IsSentinel(gE)) return 0.0;
  double lo = E;
  double hi = 0.0;
  double x = 0.0;
  double g = 0.0;
  if (form.stepping) {
    const UpperBracket b = FindUpperBracket(G, E, gE);
    if (!b.found) return 0.0;
    hi = b.x;
  } else {
    if (!(form.farEnd > E)) return 0.0;
    x = form.farEnd;
    g = G(x);
    if (IsSentinel(g)) return 0.0;
    if (SameSign(g, gE)) return 0.0;
    if (!form.checkFirstMidpoint && std::fabs(g) <= tol) return x;
    hi = x;
  }
  const double guard = FirstTrialOffsetFor(E);
  bool first = true;
  for (;;) {
    x = lo + (hi - lo) * 0.5;
    if (x <= lo || x >= hi) return 0.0;
    const bool checked = first && form.checkFirstMidpoint;
    if (!form.stepping && !checked &&
        (x - E < guard || form.farEnd - x < guard)) {
      return 0.0;
    }
    g = G(x);
    if (checked && IsSentinel(g)) return 0.0;
    first = false;
    if (std::fabs(g) <= tol) return x;
    if (SameSign(g, gE)) {
      lo = x;
      gE = g;
    } else {
      hi = x;
    }
  }
}

// Centre sqrt(F1 F4) of a bandstop, where the prototype frequency of a trial stopband edge
// has its pole; a range of the stopband searches must end before it.
double BandstopCentre(double F1, double F4) { return std::sqrt(F1 * F4); }

}  // namespace

// Stopband edge moved down: highpass and bandpass move F1 (edge set x, F2, F3, F4),
// bandstop moves F3 (edge set F1, F2, x, F4). omegaSel is the prototype frequency of x.
double StopEdgeMarginDown(FilterKind kind, Approximation approximation, int N, double F1, double F2,
                          double F3, double F4, double epsP2, double A0, double x) {
  switch (kind) {
    case FilterKind::Highpass:
      return AttenuationMarginInverse(kind, approximation, N, F1, x, F2, F3, F4, A0, epsP2,
                                      F2 / x);
    case FilterKind::Bandpass:
      return AttenuationMarginInverse(kind, approximation, N, F1, x, F2, F3, F4, A0, epsP2,
                                      (F2 * F3 - x * x) / ((F3 - F2) * x));
    default:
      return AttenuationMarginInverse(kind, approximation, N, F3, F1, F2, x, F4, A0, epsP2,
                                      std::fabs(x * (F4 - F1) / (x * x - F1 * F4)));
  }
}

// Stopband edge moved up: lowpass moves F2 (F1, x, F3, F4), bandpass F4 (F1, F2, F3, x),
// bandstop F2 (F1, x, F3, F4).
double StopEdgeMarginUp(FilterKind kind, Approximation approximation, int N, double F1, double F2, double F3,
                        double F4, double epsP2, double A0, double x) {
  switch (kind) {
    case FilterKind::Lowpass:
      return AttenuationMarginInverse(kind, approximation, N, F2, F1, x, F3, F4, A0, epsP2,
                                      x / F1);
    case FilterKind::Bandpass:
      return AttenuationMarginInverse(kind, approximation, N, F4, F1, F2, F3, x, A0, epsP2,
                                      (x * x - F2 * F3) / ((F3 - F2) * x));
    default:
      return AttenuationMarginInverse(kind, approximation, N, F2, F1, x, F3, F4, A0, epsP2,
                                      std::fabs(x * (F4 - F1) / (F1 * F4 - x * x)));
  }
}

// Passband edge moved down: lowpass F1 (x, F2, F3, F4), bandpass F3 (F1, F2, x, F4),
// bandstop F1 (x, F2, F3, F4). omegaSel is the selectivity of the trial edge set (its
// harder stopband edge), and the design meets A0 exactly there: s = L(omegaSel).
double PassEdgeMarginDown(FilterKind kind, Approximation approximation, int N, double F1, double F2,
                          double F3, double F4, double epsS2, double dA, double x) {
  double omegaSel = 0.0;
  double E1 = F1, E2 = F2, E3 = F3, E4 = F4;
  double E = F1;
  switch (kind) {
    case FilterKind::Lowpass:
      omegaSel = F2 / x;
      E1 = x;
      break;
    case FilterKind::Bandpass:
      omegaSel = Smaller((F2 * x - F1 * F1) / ((x - F2) * F1),
                         (F4 * F4 - F2 * x) / ((x - F2) * F4));
      E3 = x;
      E = F3;
      break;
    default:
      omegaSel = Smaller(std::fabs(F2 * (F4 - x) / (F4 * x - F2 * F2)),
                         std::fabs(F3 * (F4 - x) / (F3 * F3 - F4 * x)));
      E1 = x;
      break;
  }
  return PassbandMargin(kind, approximation, N, E, E1, E2, E3, E4, dA, epsS2, omegaSel);
}

// Passband edge moved up: highpass F2 (F1, x, F3, F4), bandpass F2 (F1, x, F3, F4),
// bandstop F4 (F1, F2, F3, x).
double PassEdgeMarginUp(FilterKind kind, Approximation approximation, int N, double F1, double F2, double F3,
                        double F4, double epsS2, double dA, double x) {
  double omegaSel = 0.0;
  double E1 = F1, E2 = F2, E3 = F3, E4 = F4;
  double E = F2;
  switch (kind) {
    case FilterKind::Highpass:
      omegaSel = x / F1;
      E2 = x;
      break;
    case FilterKind::Bandpass:
      omegaSel = Smaller((x * F3 - F1 * F1) / ((F3 - x) * F1),
                         (F4 * F4 - x * F3) / ((F3 - x) * F4));
      E2 = x;
      break;
    default:
      omegaSel = Smaller(std::fabs(F2 * (x - F1) / (F1 * x - F2 * F2)),
                         std::fabs(F3 * (x - F1) / (F3 * F3 - F1 * x)));
      E4 = x;
      E = F4;
      break;
  }
  return PassbandMargin(kind, approximation, N, E, E1, E2, E3, E4, dA, epsS2, omegaSel);
}

// Ranges: highpass and bandpass move F1 over (0, F1]; bandstop moves F3 over [F2, F3],
// starting above the band centre when the centre lies inside (F2, F3) — beyond the
// centre the margin turns back, and a range across it can hide the root.
double SearchStopEdgeDown(FilterKind kind, Approximation approximation, int N, double F1, double F2, double F3,
                          double F4, double epsP2, double A0) {
  const auto G = [&](double x) {
    return StopEdgeMarginDown(kind, approximation, N, F1, F2, F3, F4, epsP2, A0, x);
  };
  if (kind != FilterKind::Bandstop) return SearchDownward(G, 0.0, F1, StopMarginTolerance);
  double lowerEnd = F2;
  const double centre = BandstopCentre(F1, F4);
  if (centre > F2 && centre < F3) lowerEnd = centre * (1.0 + 1e-9);
  if (!(lowerEnd < F3)) return 0.0;
  return SearchDownward(G, lowerEnd, F3, StopMarginTolerance);
}

// Lowpass moves F2 and bandpass F4 upward over an open range; bandstop moves F2 over
// [F2, F3 - FarEndGapFor(F3)], ending below the band centre when the centre lies inside
// (F2, F3).
double SearchStopEdgeUp(FilterKind kind, Approximation approximation, int N, double F1, double F2, double F3,
                        double F4, double epsP2, double A0) {
  const auto G = [&](double x) {
    return StopEdgeMarginUp(kind, approximation, N, F1, F2, F3, F4, epsP2, A0, x);
  };
  if (kind == FilterKind::Lowpass) return SearchUpward(G, F2, {true, 0.0, true}, StopMarginTolerance);
  if (kind == FilterKind::Bandpass) return SearchUpward(G, F4, {true, 0.0, true}, StopMarginTolerance);
  double farEnd = F3 - FarEndGapFor(F3);
  const double centre = BandstopCentre(F1, F4);
  if (centre > F2 && centre < F3) farEnd = Smaller(farEnd, centre * (1.0 - 1e-9));
  return SearchUpward(G, F2, {false, farEnd, false}, StopMarginTolerance);
}

double SearchPassEdgeDown(FilterKind kind, Approximation approximation, int N, double F1, double F2,
                          double F3, double F4, double epsS2, double dA) {
  const auto G = [&](double x) {
    return PassEdgeMarginDown(kind, approximation, N, F1, F2, F3, F4, epsS2, dA, x);
  };
  const double tol = PassMarginTolerance(dA);
  if (kind == FilterKind::Bandpass) return SearchDownward(G, F2, F3, tol);
  return SearchDownward(G, 0.0, F1, tol);
}

double SearchPassEdgeUp(FilterKind kind, Approximation approximation, int N, double F1, double F2, double F3,
                        double F4, double epsS2, double dA) {
  const auto G = [&](double x) {
    return PassEdgeMarginUp(kind, approximation, N, F1, F2, F3, F4, epsS2, dA, x);
  };
  const double tol = PassMarginTolerance(dA);
  if (kind == FilterKind::Highpass) return SearchUpward(G, F2, {true, 0.0, true}, tol);
  if (kind == FilterKind::Bandstop) return SearchUpward(G, F4, {true, 0.0, true}, tol);
  return SearchUpward(G, F2, {false, F3 - FarEndGapFor(F3), true}, tol);
}

}  // namespace kalvorin::engine
