#include "engine/searches.h"

#include <algorithm>
#include <cmath>

#include "engine/margins.h"
#include "engine/order.h"

namespace kalvorin::engine {

namespace {

bool IsSentinel(double g) { return g == OverflowSentinel; }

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
  double x = lowerEnd + FirstTrialOffset;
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
  bool first = true;
  for (;;) {
    x = lo + (hi - lo) * 0.5;
    if (x <= lo || x >= hi) return 0.0;
    const bool checked = first && form.checkFirstMidpoint;
    if (!form.stepping && !checked &&
        (x - E < FirstTrialOffset || form.farEnd - x < FirstTrialOffset)) {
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

SearchProblem MakeSearchProblem(FilterKind kind, Approximation approximation, int N, const BandEdges& edges,
                                double dA, double A0, EllipticForm form) {
  return {kind, approximation, N, edges, dA, A0, RippleFactorSquared(dA), RippleFactorSquared(A0), form};
}

int MovedEdge(EdgeSearch search, FilterKind kind) {
  switch (search) {
    case EdgeSearch::StopDown: return kind == FilterKind::Bandstop ? 3 : 1;
    case EdgeSearch::StopUp: return kind == FilterKind::Bandpass ? 4 : 2;
    case EdgeSearch::PassDown: return kind == FilterKind::Bandpass ? 3 : 1;
    case EdgeSearch::PassUp: break;
  }
  return kind == FilterKind::Bandstop ? 4 : 2;
}

BandEdges WithEdge(BandEdges edges, int k, double x) {
  double* fields[] = {&edges.F1, &edges.F2, &edges.F3, &edges.F4};
  *fields[k - 1] = x;
  return edges;
}

double EdgeOf(const BandEdges& edges, int k) {
  const double fields[] = {edges.F1, edges.F2, edges.F3, edges.F4};
  return fields[k - 1];
}

double SearchMargin(EdgeSearch search, const SearchProblem& p, double x) {
  const int k = MovedEdge(search, p.FilterKind);
  const double required = EdgeOf(p.Edges, k);
  TrialDesign d{p.FilterKind, p.Approximation, p.N, WithEdge(p.Edges, k, x), 0.0, p.Form};
  if (search == EdgeSearch::StopDown || search == EdgeSearch::StopUp) {
    d.OmegaSel = PrototypeFrequency(p.FilterKind, x, d.Edges);
    return AttenuationMarginInverse(d, required, p.A0, p.EpsP2);
  }
  d.OmegaSel = HarderStopEdgeOf(p.FilterKind, d.Edges).Omega;
  return PassbandMargin(d, required, p.dA, p.EpsS2);
}

namespace {

// Stopband edge moved down. Highpass and bandpass move F1 over (0, F1]; bandstop moves
// F3 over [F2, F3], starting above the band centre when the centre lies inside (F2, F3)
// — beyond the centre the margin turns back, and a range across it can hide the root.
template <class Margin>
double SearchStopEdgeDown(const Margin& G, const SearchProblem& p) {
  const BandEdges& e = p.Edges;
  if (p.FilterKind != FilterKind::Bandstop) return SearchDownward(G, 0.0, e.F1, StopMarginTolerance);
  double lowerEnd = e.F2;
  const double centre = BandstopCentre(e.F1, e.F4);
  if (centre > e.F2 && centre < e.F3) lowerEnd = centre * (1.0 + 1e-9);
  if (!(lowerEnd < e.F3)) return 0.0;
  return SearchDownward(G, lowerEnd, e.F3, StopMarginTolerance);
}

// Stopband edge moved up. Lowpass moves F2 and bandpass F4 upward over an open range;
// bandstop moves F2 over [F2, F3 - 1e-8], ending below the band centre when the centre
// lies inside (F2, F3).
template <class Margin>
double SearchStopEdgeUp(const Margin& G, const SearchProblem& p) {
  const BandEdges& e = p.Edges;
  if (p.FilterKind == FilterKind::Lowpass) return SearchUpward(G, e.F2, {true, 0.0, true}, StopMarginTolerance);
  if (p.FilterKind == FilterKind::Bandpass) return SearchUpward(G, e.F4, {true, 0.0, true}, StopMarginTolerance);
  double farEnd = e.F3 - FarEndGap;
  const double centre = BandstopCentre(e.F1, e.F4);
  if (centre > e.F2 && centre < e.F3) farEnd = std::min(farEnd, centre * (1.0 - 1e-9));
  return SearchUpward(G, e.F2, {false, farEnd, false}, StopMarginTolerance);
}

// Passband edge moved down: bandpass F3 over [F2, F3], lowpass and bandstop F1 over (0, F1].
template <class Margin>
double SearchPassEdgeDown(const Margin& G, const SearchProblem& p) {
  const double tol = PassMarginTolerance(p.dA);
  if (p.FilterKind == FilterKind::Bandpass) return SearchDownward(G, p.Edges.F2, p.Edges.F3, tol);
  return SearchDownward(G, 0.0, p.Edges.F1, tol);
}

// Passband edge moved up: highpass F2 and bandstop F4 over an open range, bandpass F2 over
// [F2, F3 - 1e-8].
template <class Margin>
double SearchPassEdgeUp(const Margin& G, const SearchProblem& p) {
  const double tol = PassMarginTolerance(p.dA);
  if (p.FilterKind == FilterKind::Highpass) return SearchUpward(G, p.Edges.F2, {true, 0.0, true}, tol);
  if (p.FilterKind == FilterKind::Bandstop) return SearchUpward(G, p.Edges.F4, {true, 0.0, true}, tol);
  return SearchUpward(G, p.Edges.F2, {false, p.Edges.F3 - FarEndGap, true}, tol);
}

}  // namespace

double RunSearch(EdgeSearch search, const SearchProblem& p) {
  const auto G = [&](double x) { return SearchMargin(search, p, x); };
  switch (search) {
    case EdgeSearch::StopDown: return SearchStopEdgeDown(G, p);
    case EdgeSearch::StopUp: return SearchStopEdgeUp(G, p);
    case EdgeSearch::PassDown: return SearchPassEdgeDown(G, p);
    case EdgeSearch::PassUp: break;
  }
  return SearchPassEdgeUp(G, p);
}

}  // namespace kalvorin::engine
