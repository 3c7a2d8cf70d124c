#pragma once

// One-dimensional root searches that move one band edge of a requirement as far as the
// slack of the order allows. Each search drives a margin G(x) in dB to zero: G is the
// attenuation at the required edge E of the design whose moved edge is x, minus the
// required attenuation there. The search range is bounded by the edge on the other side,
// or open upward (then unit steps, continued by doubling steps, find a bracket), and a
// bisection then shrinks the bracket until |G| is within the tolerance.
//
// Arguments: kind 1..4, approximation 2..4 (never Butterworth), N the prototype order,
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
double StopEdgeMarginDown(int kind, int approximation, int N, double F1, double F2,
                          double F3, double F4, double epsP2, double A0, double x);
double StopEdgeMarginUp(int kind, int approximation, int N, double F1, double F2, double F3,
                        double F4, double epsP2, double A0, double x);
double PassEdgeMarginDown(int kind, int approximation, int N, double F1, double F2,
                          double F3, double F4, double epsS2, double dA, double x);
double PassEdgeMarginUp(int kind, int approximation, int N, double F1, double F2, double F3,
                        double F4, double epsS2, double dA, double x);

// Stopband edge below a passband (highpass F1, bandpass F1, bandstop F3), moved down.
double SearchStopEdgeDown(int kind, int approximation, int N, double F1, double F2, double F3,
                          double F4, double epsP2, double A0);
// Stopband edge above a passband (lowpass F2, bandpass F4, bandstop F2), moved up.
double SearchStopEdgeUp(int kind, int approximation, int N, double F1, double F2, double F3,
                        double F4, double epsP2, double A0);
// Passband edge above its passband (lowpass F1, bandpass F3, bandstop F1), moved down.
double SearchPassEdgeDown(int kind, int approximation, int N, double F1, double F2,
                          double F3, double F4, double epsS2, double dA);
// Passband edge below its passband (highpass F2, bandpass F2, bandstop F4), moved up.
double SearchPassEdgeUp(int kind, int approximation, int N, double F1, double F2, double F3,
                        double F4, double epsS2, double dA);

// Result of the outward search for a bracket above E on an open range.
struct UpperBracket {
  bool found = false;  // a trial edge with the sign opposite to G(E) was reached
  double x = 0.0;      // that trial edge (the far end of the bracket [E, x])
  double g = 0.0;      // G(x)
  int unitSteps = 0;   // unit steps taken after the first trial point E + 1
};

// From E + 1 upward in unit steps, at most UnitStepLimit of them; if they end on the sign
// of gE = G(E), steps of 2, 4, 8, ... follow until the sign changes, an evaluation is not
// finite (the overflow sentinel) or x exceeds ContinuationLimit·E. The unit steps end
// after UnitStepLimit evaluations and the doubling steps after about
// log2(ContinuationLimit·E) more, so the search ends.
template <class Margin>
UpperBracket FindUpperBracket(const Margin& G, double E, double gE) {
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
  b.unitSteps = k;
  if (SameSign(g, gE)) {
    const double limit = ContinuationLimit * E;
    double step = 1.0;
    for (;;) {
      step *= 2.0;
      x = x + step;
      if (!(x <= limit) || !std::isfinite(x)) return b;
      g = G(x);
      if (g == OverflowSentinel) return b;
      if (!SameSign(g, gE)) break;
    }
  }
  b.found = true;
  b.x = x;
  b.g = g;
  return b;
}

}  // namespace kalvorin::engine
