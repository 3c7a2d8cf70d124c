#include "engine/searches.h"

#include <algorithm>
#include <cmath>

#include "engine/margins.h"
#include "engine/order.h"

namespace kalvorin::engine {

namespace {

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

namespace {

// The margin G(x) of one search on one problem, with what does not depend on x (the moved
// edge, its required position, the rest of the trial design) worked out once.
class SearchMarginOf {
 public:
  SearchMarginOf(EdgeSearch search, const SearchProblem& p)
      : stop_(search == EdgeSearch::StopDown || search == EdgeSearch::StopUp),
        moved_(MovedField(MovedEdge(search, p.FilterKind))),
        required_(p.Edges.*moved_),
        lnE2_(std::log(stop_ ? p.EpsP2 : p.EpsS2)),
        p_(p),
        trial_{p.FilterKind, p.Approximation, p.N, p.Edges, 0.0, p.Form} {}

  double operator()(double x) const {
    TrialDesign d = trial_;
    d.Edges.*moved_ = x;
    if (stop_) {
      d.OmegaSel = PrototypeFrequency(d.FilterKind, x, d.Edges);
      return AttenuationMarginInverseLn(d, required_, p_.A0, lnE2_);
    }
    d.OmegaSel = HarderStopEdgeOf(d.FilterKind, d.Edges).Omega;
    return PassbandMarginLn(d, required_, p_.dA, lnE2_);
  }

 private:
  static double BandEdges::*MovedField(int k) {
    double BandEdges::*const fields[] = {&BandEdges::F1, &BandEdges::F2, &BandEdges::F3, &BandEdges::F4};
    return fields[k - 1];
  }

  bool stop_;
  double BandEdges::*moved_;
  double required_;
  double lnE2_;  // ln of the ripple factor the margin scales by: EpsP2 (stop), EpsS2 (pass)
  const SearchProblem& p_;
  TrialDesign trial_;
};

}  // namespace

double SearchMargin(EdgeSearch search, const SearchProblem& p, double x) { return SearchMarginOf(search, p)(x); }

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
// bandstop moves F2 over [F2, F3 - FarEndGapFor(F3)], ending below the band centre when
// the centre lies inside (F2, F3).
template <class Margin>
double SearchStopEdgeUp(const Margin& G, const SearchProblem& p) {
  const BandEdges& e = p.Edges;
  if (p.FilterKind == FilterKind::Lowpass) return SearchUpward(G, e.F2, {true, 0.0, true}, StopMarginTolerance);
  if (p.FilterKind == FilterKind::Bandpass) return SearchUpward(G, e.F4, {true, 0.0, true}, StopMarginTolerance);
  double farEnd = e.F3 - FarEndGapFor(e.F3);
  const double centre = BandstopCentre(e.F1, e.F4);
  if (centre > e.F2 && centre < e.F3) farEnd = std::min(farEnd, centre * (1.0 - 1e-9));
  return SearchUpward(G, e.F2, {false, farEnd, false}, StopMarginTolerance);
}

// The passband margins of a bandstop may change sign more than once over their range.
Crossings CrossingsOf(FilterKind kind) { return kind == FilterKind::Bandstop ? Crossings::Several : Crossings::One; }

// Passband edge moved down: bandpass F3 over [F2, F3], lowpass and bandstop F1 over (0, F1].
template <class Margin>
double SearchPassEdgeDown(const Margin& G, const SearchProblem& p) {
  const double tol = PassMarginTolerance(p.dA);
  if (p.FilterKind == FilterKind::Bandpass) return SearchDownward(G, p.Edges.F2, p.Edges.F3, tol);
  return SearchDownward(G, 0.0, p.Edges.F1, tol, CrossingsOf(p.FilterKind));
}

// Passband edge moved up: highpass F2 and bandstop F4 over an open range, bandpass F2 over
// [F2, F3 - FarEndGapFor(F3)].
template <class Margin>
double SearchPassEdgeUp(const Margin& G, const SearchProblem& p) {
  const double tol = PassMarginTolerance(p.dA);
  if (p.FilterKind == FilterKind::Highpass) return SearchUpward(G, p.Edges.F2, {true, 0.0, true}, tol);
  if (p.FilterKind == FilterKind::Bandstop) {
    return SearchUpward(G, p.Edges.F4, {true, 0.0, true}, tol, CrossingsOf(p.FilterKind));
  }
  return SearchUpward(G, p.Edges.F2, {false, p.Edges.F3 - FarEndGapFor(p.Edges.F3), true}, tol);
}

}  // namespace

double RunSearch(EdgeSearch search, const SearchProblem& p) {
  const SearchMarginOf G(search, p);
  switch (search) {
    case EdgeSearch::StopDown: return SearchStopEdgeDown(G, p);
    case EdgeSearch::StopUp: return SearchStopEdgeUp(G, p);
    case EdgeSearch::PassDown: return SearchPassEdgeDown(G, p);
    case EdgeSearch::PassUp: break;
  }
  return SearchPassEdgeUp(G, p);
}

}  // namespace kalvorin::engine
