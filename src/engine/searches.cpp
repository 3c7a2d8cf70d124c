#include "engine/searches.h"

#include <algorithm>
#include <cmath>

#include "engine/approximation.h"
#include "engine/characteristic.h"
#include "engine/hyperbolic.h"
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

// The bracket above F4 of a bandstop's upper passband search, as the unit steps find it,
// with unit steps skipped only where a bound proves that none of them changes the sign.
//
// Moving F4 to x (F1, F2, F3 and the required F4 = E fixed), the bandstop prototype
// frequency of f > F1 is Omega_f(x) = (x - F1) f / |f² - F1 x|: on the side f² > F1 x of
// its pole it rises with x (the derivative has the sign of f² - F1² > 0), on the side
// F1 x > f² it falls (the sign of F1² - f² < 0). So over trial edges [x_a, x_b] with no pole
// between them each of Omega_E, Omega_2, Omega_3 (f = E, F2, F3) takes its least and
// greatest value at the two ends. The margin of the Chebyshev family is
//   G(x) = 10 log10(1 + e^z) - dA,  z = ln eps_s² + Phi(Omega_E) - Phi(OmegaSel),
//   Phi(Omega) = 2 ln cosh(N acosh Omega),  OmegaSel = min(Omega_2, Omega_3),
// increasing in z, Phi non-decreasing. So every unit step of [x_a, x_b] has
//   z <= ln eps_s² + Phi(greatest Omega_E) - Phi(min(least Omega_2, least Omega_3)),
// and G is at most the G of that z: when it lies below -2 delta (delta the bound on the
// rounding of a computed margin, RoundingBound), every computed margin of those steps is
// negative, keeping the sign of G(E) < 0. Those steps are skipped; every other step is
// evaluated, so the first changed unit step is the one the plain stepping finds. The
// margin rises and falls over the steps where F3 is the harder edge (Omega_E and Omega_3
// both rise), which is why the sign may change several times: the bound does not assume
// one change. The Zolotarev-Cauer margins, whose dependence on OmegaSel is not shown
// monotone here, step through every unit step.
class BandstopUpperPassbandBracket {
 public:
  explicit BandstopUpperPassbandBracket(const SearchProblem& p)
      : p_(p), G_(EdgeSearch::PassUp, p), E_(p.Edges.F4), n_(static_cast<double>(p.N)), lnE2_(std::log(p.EpsS2)) {}

  UpperBracket Find(double gE) {
    const BandEdges& e = p_.Edges;
    if (!(gE < 0.0) || !IsChebyshevFamily(p_.Approximation) || !(e.F1 > 0.0 && e.F2 > e.F1 && e.F3 > e.F2 &&
                                                                 E_ > e.F3 && std::isfinite(lnE2_))) {
      return FindUpperBracketByUnitSteps(G_, E_, gE);
    }
    xs_[0] = E_ + 1.0;
    UpperBracket b;
    int cur = 0;  // every step below cur keeps the sign, proven or evaluated
    double g = G_(xs_[0]);
    if (g == OverflowSentinel) return b;
    bool evaluated = true;      // g is the margin at cur (else cur was proven to keep the sign)
    bool previousKnown = true;  // gPrevious is the margin one unit step below cur
    double gPrevious = gE;      // (E itself below step 0)
    int span = 2;               // the next stretch of steps to try to skip
    for (;;) {
      if (evaluated && !SameSign(g, gE)) {
        b.found = true;
        b.x = At(cur);
        b.g = g;
        b.unitSteps = cur;
        b.before = cur > 0 ? At(cur - 1) : E_;
        b.gBefore = previousKnown ? gPrevious : G_(b.before);
        return b;
      }
      if (cur == UnitStepLimit) return detail::ContinueByDoubling(G_, E_, gE, At(cur), evaluated ? g : G_(At(cur)));
      int s = std::min(span, UnitStepLimit - cur);
      while (s > 1 && !KeepSign(cur + 1, cur + s)) s /= 2;
      if (s > 1) {
        cur += s;
        evaluated = false;
        previousKnown = false;
        span = 2 * s;
        continue;
      }
      previousKnown = evaluated;
      gPrevious = g;
      ++cur;
      g = G_(At(cur));
      evaluated = true;
      span = 2;
    }
  }

 private:
  double At(int k) {
    for (; filled_ < k; ++filled_) xs_[filled_ + 1] = xs_[filled_] + 1.0;
    return xs_[k];
  }

  // The prototype frequency of f with F4 moved to x, as the margin forms it.
  double Omega(double f, double x) const {
    BandEdges e = p_.Edges;
    e.F4 = x;
    return PrototypeFrequency(FilterKind::Bandstop, f, e);
  }

  // Phi(Omega) as the margin forms it: twice the log discrimination of the Chebyshev family.
  long double Phi(double omega) const { return 2.0L * LogDiscrimination(p_.Approximation, p_.N, omega); }

  // The least and greatest Omega(f) over the trial edges [xa, xb]: its values at the two
  // ends, when no pole f² = F1 x lies between them (nor near them, by the slack).
  bool RangeOf(double f, double xa, double xb, double& low, double& high) const {
    const long double f1 = p_.Edges.F1, ff = f;
    const long double slack = 1e-9L * ff * ff;
    const long double da = ff * ff - f1 * xa;
    const long double db = ff * ff - f1 * xb;
    if (!((da > slack && db > slack) || (da < -slack && db < -slack))) return false;
    const double oa = Omega(f, xa);
    const double ob = Omega(f, xb);
    if (!std::isfinite(oa) || !std::isfinite(ob)) return false;
    low = std::min(oa, ob);
    high = std::max(oa, ob);
    return true;
  }

  // Every step of [a, b] keeps the sign of G(E) < 0, by the bound above.
  bool KeepSign(int a, int b) {
    const double xa = At(a);
    const double xb = At(b);
    double eLow, eHigh, lowLow, lowHigh, upLow, upHigh;
    if (!RangeOf(E_, xa, xb, eLow, eHigh) || !RangeOf(p_.Edges.F2, xa, xb, lowLow, lowHigh) ||
        !RangeOf(p_.Edges.F3, xa, xb, upLow, upHigh)) {
      return false;
    }
    const double selLow = std::min(lowLow, upLow);
    const double selHigh = std::min(lowHigh, upHigh);
    if (!(eLow > 1.0 + 1e-9 && selLow > 1.0 + 1e-9)) return false;
    const double gUp = static_cast<double>(DecibelsOfOnePlusExp(lnE2_ + Phi(eHigh) - Phi(selLow)) - p_.dA);
    if (!std::isfinite(gUp) || !(gUp < 0.0)) return false;
    const double delta = RoundingBound(eLow, eHigh, selLow, selHigh, gUp);
    return std::isfinite(delta) && gUp < -2.0 * delta;
  }

  // A bound on the rounding error of a computed margin (and of the bound's own G) at
  // prototype frequencies Omega_E in [eLow, eHigh] and OmegaSel in [sLow, sHigh]: each
  // prototype frequency carries a relative error of a few units in the last place (u),
  // which acosh turns into u Omega / sqrt(Omega² - 1) (largest at the low end), N times
  // that in z (ln cosh changes by at most one per unit of its argument); acosh, ln cosh and
  // the sums add a few u of the sizes N acosh Omega (largest at the high ends) and of z;
  // 10 log10(1 + e^z) changes by at most 4.35 dB per unit of z, and its own rounding and
  // the subtraction of dA add a few u of the sizes of G and dA. The whole is then taken
  // 64 times over.
  double RoundingBound(double eLow, double eHigh, double sLow, double sHigh, double g) const {
    constexpr double u = 0x1p-52;
    const auto sensitivity = [](double omega) { return omega / std::sqrt((omega - 1.0) * (omega + 1.0)); };
    const double kE = sensitivity(eLow);
    const double kS = sensitivity(sLow);
    const double uE = n_ * Arccosh(eHigh);
    const double uS = n_ * Arccosh(sHigh);
    const double dz = u * (16.0 * n_ * (kE + kS) + 16.0 * (uE + uS) + 8.0 * (std::fabs(lnE2_) + 2.0 * uE + 2.0 * uS));
    const double dB = 4.35 * dz + 8.0 * u * (std::fabs(g) + p_.dA + 4.35 * (std::fabs(lnE2_) + 2.0 * uE + 2.0 * uS));
    return 64.0 * dB;
  }

  const SearchProblem& p_;
  SearchMarginOf G_;
  double E_;
  double n_;
  double lnE2_;  // ln eps_s², as the margin takes it
  double xs_[UnitStepLimit + 1];  // xs_[k]: the trial edge after k unit steps, up to filled_
  int filled_ = 0;
};

}  // namespace

UpperBracket FindBandstopUpperPassbandBracket(const SearchProblem& p, double gE) {
  return BandstopUpperPassbandBracket(p).Find(gE);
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
    return SearchUpwardWith(G, p.Edges.F4, {true, 0.0, true}, tol, CrossingsOf(p.FilterKind),
                            [&](double, double gE) { return FindBandstopUpperPassbandBracket(p, gE); });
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
