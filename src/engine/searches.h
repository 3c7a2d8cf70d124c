#pragma once

// One-dimensional root searches that move one band edge of a requirement as far as the
// slack of the order allows. Each search drives a margin G(x) in dB to zero: G is the
// attenuation at the required edge E of the design whose moved edge is x, minus the
// required attenuation there. The search range is bounded by the edge on the other side,
// or open upward (then unit steps, continued by doubling steps, find a bracket), and a
// bisection then shrinks the bracket until |G| is within the tolerance.
//
// Arguments: kind, approximation (never Butterworth), N the prototype order,
// F1..F4 the required edges (0.0 for F3 and F4 of lowpass and highpass), epsP2 = eps_p²,
// epsS2 = eps_s² (10^(0.1 dB) - 1), A0 and dA in dB. Every search returns the moved edge
// (> 0) or exactly 0.0 when there is no solution.

#include <cmath>

#include "engine/attenuation.h"

namespace kalvorin::engine {

// Tolerance on |G| of the stopband searches, dB.
inline constexpr double StopMarginTolerance = 1e-7;
// Offset of the first trial point from a fixed lower range end, and the closest a
// bisection midpoint of a bounded upward range may come to either end.
inline constexpr double FirstTrialOffset = 1e-9;
// Distance of a bounded upward range's far end below F3.
inline constexpr double FarEndGap = 1e-8;
// Below this edge the two offsets above would be a noticeable part of the edge itself
// (for edges near 1e-9, a first trial point of 1e-9 is the edge): there they shrink with
// the edge, staying the fraction of it they are at this edge. At and above it they are
// the constants themselves.
inline constexpr double TinyEdge = 1e-3;

// FirstTrialOffset for a range whose required edge is E.
inline double FirstTrialOffsetFor(double E) {
  return E >= TinyEdge ? FirstTrialOffset : FirstTrialOffset / TinyEdge * E;
}
// FarEndGap below an upper range end F3.
inline double FarEndGapFor(double F3) { return F3 >= TinyEdge ? FarEndGap : FarEndGap / TinyEdge * F3; }
// Unit steps (in the unit of the edges) that an open upward range takes before the
// doubling continuation; kept so that brackets found within them do not depend on it.
inline constexpr int UnitStepLimit = 1500;
// The doubling continuation gives up once the trial edge exceeds this multiple of E.
inline constexpr double ContinuationLimit = 1e6;

// Tolerance on |G| of the passband searches and the narrowing, dB: 1e-7, or less when dA
// is so small that 1e-7 dB would be a noticeable part of it.
inline double PassMarginTolerance(double dA) {
  const double relative = 1e-4 * dA;
  return relative < 1e-7 ? relative : 1e-7;
}

// Two margins lie on the same side of zero (a zero counts as a sign change).
inline bool SameSign(double a, double b) { return (a > 0.0 && b > 0.0) || (a < 0.0 && b < 0.0); }

// Margins of the four searches at trial edge x (see the .cpp for the edge sets).
double StopEdgeMarginDown(FilterKind kind, Approximation approximation, int N, double F1, double F2,
                          double F3, double F4, double epsP2, double A0, double x);
double StopEdgeMarginUp(FilterKind kind, Approximation approximation, int N, double F1, double F2, double F3,
                        double F4, double epsP2, double A0, double x);
double PassEdgeMarginDown(FilterKind kind, Approximation approximation, int N, double F1, double F2,
                          double F3, double F4, double epsS2, double dA, double x);
double PassEdgeMarginUp(FilterKind kind, Approximation approximation, int N, double F1, double F2, double F3,
                        double F4, double epsS2, double dA, double x);

// Stopband edge below a passband (highpass F1, bandpass F1, bandstop F3), moved down.
double SearchStopEdgeDown(FilterKind kind, Approximation approximation, int N, double F1, double F2, double F3,
                          double F4, double epsP2, double A0);
// Stopband edge above a passband (lowpass F2, bandpass F4, bandstop F2), moved up.
double SearchStopEdgeUp(FilterKind kind, Approximation approximation, int N, double F1, double F2, double F3,
                        double F4, double epsP2, double A0);
// Passband edge above its passband (lowpass F1, bandpass F3, bandstop F1), moved down.
double SearchPassEdgeDown(FilterKind kind, Approximation approximation, int N, double F1, double F2,
                          double F3, double F4, double epsS2, double dA);
// Passband edge below its passband (highpass F2, bandpass F2, bandstop F4), moved up.
double SearchPassEdgeUp(FilterKind kind, Approximation approximation, int N, double F1, double F2, double F3,
                        double F4, double epsS2, double dA);

// Result of the outward search for a bracket above E on an open range.
struct UpperBracket {
  bool found = false;  // a trial edge with the sign opposite to G(E) was reached
  double x = 0.0;      // that trial edge (the far end of the bracket [E, x])
  double g = 0.0;      // G(x)
  int unitSteps = 0;   // unit steps taken after the first trial point E + 1
};

namespace detail {

// After the unit steps end on the sign of gE at x: steps of 2, 4, 8, ... until the sign
// changes, an evaluation is not finite (the overflow sentinel) or x exceeds
// ContinuationLimit·E; about log2(ContinuationLimit·E) evaluations at most.
template <class Margin>
UpperBracket ContinueByDoubling(const Margin& G, double E, double gE, double x) {
  UpperBracket b;
  b.unitSteps = UnitStepLimit;
  const double limit = ContinuationLimit * E;
  double step = 1.0;
  for (;;) {
    step *= 2.0;
    x = x + step;
    if (!(x <= limit) || !std::isfinite(x)) return b;
    const double g = G(x);
    if (g == OverflowSentinel) return b;
    if (!SameSign(g, gE)) {
      b.found = true;
      b.x = x;
      b.g = g;
      return b;
    }
  }
}

}  // namespace detail

// From E + 1 upward in unit steps, at most UnitStepLimit of them, evaluating every unit
// step; if they end on the sign of gE = G(E), the doubling continuation follows. Ends
// after at most UnitStepLimit + 1 evaluations plus the continuation.
template <class Margin>
UpperBracket FindUpperBracketByUnitSteps(const Margin& G, double E, double gE) {
  UpperBracket b;
  double x = E + 1.0;
  double g = G(x);
  if (g == OverflowSentinel) return b;
  int k = 0;
  while (SameSign(g, gE) && k < UnitStepLimit) {
    x = x + 1.0;
    g = G(x);
    ++k;
  }
  if (SameSign(g, gE)) return detail::ContinueByDoubling(G, E, gE, x);
  b.found = true;
  b.x = x;
  b.g = g;
  b.unitSteps = k;
  return b;
}

// The same bracket with a few dozen evaluations instead of one per unit step, wherever the
// margin changes sign at most once over the unit steps (it moves monotonically towards
// its root): the step index grows by doubling up to the first sign change, then the
// first unit step with the changed sign is found by halving. The trial edges are formed
// by the same repeated additions of 1 as in the plain stepping, so the bracket ends on
// the same double.
template <class Margin>
UpperBracket FindUpperBracket(const Margin& G, double E, double gE) {
  UpperBracket b;
  double xs[UnitStepLimit + 1];  // xs[k]: the trial edge after k unit steps
  xs[0] = E + 1.0;
  int filled = 0;
  const auto at = [&](int k) {
    for (; filled < k; ++filled) xs[filled + 1] = xs[filled] + 1.0;
    return xs[k];
  };
  double g = G(xs[0]);
  if (g == OverflowSentinel) return b;
  int lo = 0;  // last step index known to keep the sign of gE
  int hi = 0;  // first step index known to have changed it (0: none yet)
  double gHi = g;
  if (SameSign(g, gE)) {
    for (int k = 1;; k *= 2) {
      if (k > UnitStepLimit) k = UnitStepLimit;
      const double gk = G(at(k));
      if (!SameSign(gk, gE)) {
        hi = k;
        gHi = gk;
        break;
      }
      lo = k;
      if (k == UnitStepLimit) return detail::ContinueByDoubling(G, E, gE, at(UnitStepLimit));
    }
    while (hi - lo > 1) {
      const int mid = lo + (hi - lo) / 2;
      const double gm = G(at(mid));
      if (SameSign(gm, gE)) {
        lo = mid;
      } else {
        hi = mid;
        gHi = gm;
      }
    }
  }
  b.found = true;
  b.x = at(hi);
  b.g = gHi;
  b.unitSteps = hi;
  return b;
}

}  // namespace kalvorin::engine
