#include "engine/narrowing.h"

#include <cmath>

#include "engine/margins.h"

namespace kalvorin::engine {

namespace {

// The trial edge set at factor m: bandpass F1, F2/m, F3·m, F4; bandstop F1·m, F2, F3, F4/m.
BandEdges NarrowedEdges(FilterKind kind, const BandEdges& e, double m) {
  if (kind == FilterKind::Bandpass) return {e.F1, e.F2 / m, e.F3 * m, e.F4};
  return {e.F1 * m, e.F2, e.F3, e.F4 / m};
}

// The required passband edge at which the narrowed design is measured: the one whose
// side the harder stopband edge lies on for a bandpass (F2 for F1, F3 for F4), the
// opposite one for a bandstop (F4 for F2, F1 for F3). Both map to the same prototype
// frequency, as the narrowing keeps the band centre.
double MeasuredEdge(FilterKind kind, StopEdge harder, const BandEdges& e) {
  if (kind == FilterKind::Bandpass) return harder == StopEdge::Lower ? e.F2 : e.F3;
  return harder == StopEdge::Lower ? e.F4 : e.F1;
}

// NarrowingMargin with lnEpsS2 = ln EpsS2 taken once for the whole bisection.
double NarrowingMarginLn(const SearchProblem& p, double m, double lnEpsS2) {
  TrialDesign d{p.FilterKind, p.Approximation, p.N, NarrowedEdges(p.FilterKind, p.Edges, m), 0.0, p.Form};
  const HarderStopEdge harder = HarderStopEdgeOf(p.FilterKind, d.Edges);
  d.OmegaSel = harder.Omega;
  return PassbandMarginLn(d, MeasuredEdge(p.FilterKind, harder.Edge, p.Edges), p.dA, lnEpsS2);
}

}  // namespace

double NarrowingMargin(const SearchProblem& p, double m) { return NarrowingMarginLn(p, m, std::log(p.EpsS2)); }

// The bisection over m stops on |G| <= the passband tolerance, or with no solution once
// the midpoint equals an end of its bracket, so it ends after at most about 1100 halvings.
// The overflow sentinel is not tested: it takes part in the sign tests as a large
// negative margin.
void NarrowPassbandSymmetric(const SearchProblem& p, DesignState& state) {
  const bool bandpass = p.FilterKind == FilterKind::Bandpass;
  double& P = bandpass ? state.OptimResult1 : state.OptimResult3;
  double& Q = bandpass ? state.OptimResult2 : state.OptimResult4;
  if (FailedAtOrBelow(P, p.N) || FailedAtOrBelow(Q, p.N)) {
    state.OptimMetric = NoResult;
    return;
  }
  const auto noSolution = [&] {
    state.OptimMetric = NoResult;
    P = SearchFailedAt(p.N);
    Q = SearchFailedAt(p.N);
  };
  const double lnEpsS2 = std::log(p.EpsS2);
  const auto G = [&](double m) { return NarrowingMarginLn(p, m, lnEpsS2); };
  const double tol = PassMarginTolerance(p.dA);
  double gHi = G(1.0);
  double lo = bandpass ? std::sqrt(p.Edges.F2 / p.Edges.F3) : 0.0;
  double hi = 1.0;
  double m = lo + FirstTrialOffset;
  double g = G(m);
  // No sign change over the range; here a zero margin at either end counts as none.
  const bool opposite = (g < 0.0 && gHi > 0.0) || (g > 0.0 && gHi < 0.0);
  if (!opposite) {
    noSolution();
    return;
  }
  // The halvings read the margin through BracketedMargin (searches.h): the same steps,
  // far fewer evaluations. Below the root the margin has the sign opposite to G(1).
  BracketedMargin<decltype(G)> H(G, tol, gHi > 0.0 ? -1.0 : 1.0);
  H.Record(hi, gHi);
  H.Record(m, g);
  while (std::fabs(g) > tol) {
    m = lo + (hi - lo) * 0.5;
    if (m <= lo || m >= hi) {
      noSolution();
      return;
    }
    g = H(m);
    if (SameSign(g, gHi)) {
      hi = m;
      gHi = g;
    } else {
      lo = m;
    }
  }
  const BandEdges narrowed = NarrowedEdges(p.FilterKind, p.Edges, m);
  const double omegaSel = HarderStopEdgeOf(p.FilterKind, narrowed).Omega;
  const long double lnL = LogDiscrimination(p.Approximation, p.N, omegaSel);
  const double metric = static_cast<double>(
      DecibelsOfOnePlusExp(std::log(static_cast<long double>(p.EpsS2)) - 2.0L * lnL));
  if (!std::isfinite(metric)) {
    noSolution();
    return;
  }
  state.OptimMetric = metric;
  // Bandpass: the new F2 and F3; bandstop: the new F1 and F4.
  P = bandpass ? narrowed.F2 : narrowed.F1;
  Q = bandpass ? narrowed.F3 : narrowed.F4;
}

}  // namespace kalvorin::engine
