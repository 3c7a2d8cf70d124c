#pragma once

// One-dimensional root searches that move one band edge of a requirement as far as the
// slack of the order allows. Each search drives a margin G(x) in dB to zero: G is the
// attenuation at the required edge E of the design whose moved edge is x, minus the
// required attenuation there. The search range is bounded by the edge on the other side,
// or open upward (then unit steps, continued by doubling steps, find a bracket), and a
// bisection then shrinks the bracket until |G| is within the tolerance. The bisection's
// answer is found with a few evaluations of G instead of one per halving: a regula falsi
// (Illinois) on the same bracket closes in on the root first, and the halvings then read
// the sign of every midpoint it has already decided (BracketedMargin).
//
// Every search returns the moved edge (> 0) or exactly 0.0 when there is no solution.

#include <algorithm>
#include <cmath>

#include "engine/band_geometry.h"
#include "engine/design_state.h"
#include "engine/elliptic_product.h"

namespace kalvorin::engine {

// One requirement as the searches see it: the kind, the approximation (never
// Butterworth), the prototype order N, the required edges (F3 = F4 = 0 for lowpass and
// highpass), the tolerances in dB and their squared ripple factors EpsP2 = eps_p² of dA
// and EpsS2 = eps_s² of A0 (10^(0.1 dB) - 1), and the arithmetic of the Zolotarev-Cauer
// margins.
struct SearchProblem {
  engine::FilterKind FilterKind = engine::FilterKind::Lowpass;
  engine::Approximation Approximation = engine::Approximation::Chebyshev;
  int N = 0;
  BandEdges Edges;
  double dA = 0.0;
  double A0 = 0.0;
  double EpsP2 = 0.0;
  double EpsS2 = 0.0;
  EllipticForm Form = EllipticForm::Fast;
};

// The problem of a requirement, its ripple factors formed from dA and A0.
SearchProblem MakeSearchProblem(FilterKind kind, Approximation approximation, int N, const BandEdges& edges,
                                double dA, double A0, EllipticForm form = EllipticForm::Fast);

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

// The four searches. Each moves one edge of the requirement to a trial value x; its
// margin G(x) is the attenuation of the trial design at the required position of that
// edge, minus the required attenuation there (A0 at a stopband edge, dA at a passband
// edge). The trial design of a stopband search keeps the passband and starts its
// stopband at x (OmegaSel the prototype frequency of x); that of a passband search meets
// A0 exactly at the harder stopband edge of the trial edge set (OmegaSel its prototype
// frequency, the discrimination L(OmegaSel)).
enum class EdgeSearch {
  StopDown,  // stopband edge below a passband (highpass F1, bandpass F1, bandstop F3), moved down
  StopUp,    // stopband edge above a passband (lowpass F2, bandpass F4, bandstop F2), moved up
  PassDown,  // passband edge above its passband (lowpass F1, bandpass F3, bandstop F1), moved down
  PassUp,    // passband edge below its passband (highpass F2, bandpass F2, bandstop F4), moved up
};

// The number k of the edge Fk that the search moves for the kind.
int MovedEdge(EdgeSearch search, FilterKind kind);

// The edge set with edge Fk replaced by x.
BandEdges WithEdge(BandEdges edges, int k, double x);

// Fk of the edge set.
double EdgeOf(const BandEdges& edges, int k);

// G(x) of the search.
double SearchMargin(EdgeSearch search, const SearchProblem& p, double x);

// The moved edge of the search, or 0.0.
double RunSearch(EdgeSearch search, const SearchProblem& p);

// How often the margin of a search may change sign over its bracket. The bisection reads
// known points (BracketedMargin) only where it changes sign once; where it may change sign
// several times (the passband edges of a bandstop: moving F1 or F4 changes which stopband
// edge is the harder one), the bisection's own choice among the roots is kept by
// evaluating every midpoint.
enum class Crossings { One, Several };

// Result of the outward search for a bracket above E on an open range.
struct UpperBracket {
  bool found = false;  // a trial edge with the sign opposite to G(E) was reached
  double x = 0.0;      // that trial edge (the far end of the bracket [E, x])
  double g = 0.0;      // G(x)
  int unitSteps = 0;   // unit steps taken after the first trial point E + 1
  // The last trial edge evaluated below x with the sign of G(E), and G there (E and G(E)
  // when there is none): the near end of the narrowest bracket known.
  double before = 0.0;
  double gBefore = 0.0;
};

namespace detail {

// After the unit steps end on the sign of gE at x (where G is gLast): steps of 2, 4, 8, ...
// until the sign changes, an evaluation is not finite (the overflow sentinel) or x exceeds
// ContinuationLimit·E; about log2(ContinuationLimit·E) evaluations at most.
template <class Margin>
UpperBracket ContinueByDoubling(const Margin& G, double E, double gE, double x, double gLast) {
  UpperBracket b;
  b.unitSteps = UnitStepLimit;
  const double limit = ContinuationLimit * E;
  double step = 1.0;
  b.before = x;
  b.gBefore = gLast;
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
    b.before = x;
    b.gBefore = g;
  }
}

// The next step index FindUpperBracket tries while the margin keeps its sign, from the
// last two points that kept it, (k0, g0) and (k1, g1) with k0 < k1: at least the doubling
// of k1, and beyond the root of their secant by an eighth of the way there and one step,
// so that a margin close to straight is bracketed by this one step. A secant that does not
// point at a root ahead leaves the doubling.
inline int GrowthStep(double k0, double g0, int k1, double g1) {
  const int doubled = k1 == 0 ? 1 : 2 * k1;
  const double ahead = -g1 * (static_cast<double>(k1) - k0) / (g1 - g0);  // steps from k1 to the root
  if (!(ahead > 0.0) || !std::isfinite(ahead)) return doubled;
  const double target = static_cast<double>(k1) + 1.125 * ahead + 1.0;
  if (!(target < static_cast<double>(UnitStepLimit))) return UnitStepLimit;
  return std::max(doubled, static_cast<int>(target));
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
  double xPrevious = E;
  double gPrevious = gE;
  while (SameSign(g, gE) && k < UnitStepLimit) {
    xPrevious = x;
    gPrevious = g;
    x = x + 1.0;
    g = G(x);
    ++k;
  }
  if (SameSign(g, gE)) return detail::ContinueByDoubling(G, E, gE, x, g);
  b.found = true;
  b.x = x;
  b.g = g;
  b.unitSteps = k;
  b.before = xPrevious;
  b.gBefore = gPrevious;
  return b;
}

// The same bracket with a dozen or so evaluations instead of one per unit step, wherever
// the margin changes sign at most once over the unit steps (it moves monotonically towards
// its root): the step index grows (by doubling at least, further where the secant of the
// last two points points) up to the first sign change, then the first unit step with the
// changed sign is found by a regula falsi on the step index.
// The trial edges are formed by the same repeated additions of 1 as in the plain
// stepping, so the bracket ends on the same double. A margin that may change sign several
// times (crossings) is stepped through every unit step: between two trial edges of one
// sign it may change sign twice, and the first changed unit step lies before them.
template <class Margin>
UpperBracket FindUpperBracket(const Margin& G, double E, double gE, Crossings crossings = Crossings::One) {
  if (crossings == Crossings::Several) return FindUpperBracketByUnitSteps(G, E, gE);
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
  double gLo = g;
  double gHi = g;
  if (SameSign(g, gE)) {
    double kBefore = -1.0;  // the point before lo that kept the sign: E, one unit below xs[0]
    double gBefore = gE;
    const auto next = [&] { return detail::GrowthStep(kBefore, gBefore, lo, gLo); };
    for (int k = next();; k = next()) {
      if (k > UnitStepLimit) k = UnitStepLimit;
      const double gk = G(at(k));
      if (!SameSign(gk, gE)) {
        hi = k;
        gHi = gk;
        break;
      }
      kBefore = lo;
      gBefore = gLo;
      lo = k;
      gLo = gk;
      if (k == UnitStepLimit) return detail::ContinueByDoubling(G, E, gE, at(UnitStepLimit), gk);
    }
    // The first changed step lies in (lo, hi]. A regula falsi on the step index (Illinois,
    // as in BracketedMargin) guesses it from the two ends' margins, where the halving
    // would take log2(hi - lo) evaluations: the step below the secant root, kept strictly
    // inside (lo, hi). After two guesses that moved the same end the midpoint is taken
    // instead, so a margin far from straight (or an overflow sentinel at hi) costs at
    // most about twice the halvings. Every evaluation narrows (lo, hi), so the loop ends.
    double fLo = gLo;  // the ends' margins as the interpolation weighs them
    double fHi = gHi;
    int moved = 0;     // +1: the last guess moved lo, -1: it moved hi
    int repeats = 0;   // guesses in a row that moved the same end
    while (hi - lo > 1) {
      int mid = lo + (hi - lo) / 2;
      if (repeats < 2) {
        const double t = fLo / (fLo - fHi);
        if (t > 0.0 && t < 1.0) {
          const double r = static_cast<double>(lo) + t * static_cast<double>(hi - lo);
          mid = std::clamp(static_cast<int>(r), lo + 1, hi - 1);
        }
      }
      const double gm = G(at(mid));
      const int side = SameSign(gm, gE) ? 1 : -1;
      repeats = side == moved ? repeats + 1 : 1;
      if (repeats >= 3) repeats = 0;  // the midpoint was taken: guess again
      if (side == 1) {
        if (moved == 1) fHi *= 0.5;
        lo = mid;
        gLo = fLo = gm;
      } else {
        if (moved == -1) fLo *= 0.5;
        hi = mid;
        gHi = fHi = gm;
      }
      moved = side;
    }
  }
  b.found = true;
  b.x = at(hi);
  b.g = gHi;
  b.unitSteps = hi;
  b.before = hi > 0 ? at(lo) : E;
  b.gBefore = hi > 0 ? gLo : gE;
  return b;
}

// The two bisections every search ends in, on a margin G of one trial edge.


inline bool IsSentinel(double g) { return g == OverflowSentinel; }

// The margin G as a bisection sees it, answering from what is already known wherever that
// decides the bisection's next step, so the bisection takes exactly the steps it takes on
// G itself with a fraction of the evaluations.
//
// A bisection on [lo, hi] reads two things at a midpoint x: on which side of the root x
// lies (the sign of G(x)) and whether |G(x)| <= tol. G changes sign once over the bracket
// and |G| grows away from its root, so an evaluated point a below the root with
// |G(a)| > tol decides both for every x <= a (the side of a, not within tol), and likewise
// a point b above the root for every x >= b (both beyond the reach of the rounding of G,
// RoundingReach). Only midpoints inside (a, b) need G itself.
// To make (a, b) small before the halvings reach it, the first midpoint that needs G runs
// a regula falsi with the Illinois rule on [a, b] (when both are known): the secant
// root of the two ends, where the end kept twice in a row has its value halved, which
// converges superlinearly whatever the curvature. It stops once G(a) and G(b) are within a
// few tolerances of each other — then (a, b) is a few times as wide as the stretch where
// |G| <= tol, and the halvings need about two evaluations more — or when a secant step
// lands on a point c within tol. Then the first midpoint on either side of c that the
// secant line through c puts beyond ProbeLevel·tol evaluates G once, at the point of that
// side where the line is ProbeLevel·tol: where G is close to straight, that point is just
// beyond tol and, as a new a or b, decides this midpoint and every later one beyond it,
// so the halvings need G itself only near c (about one evaluation). Nothing is taken from
// the line itself: the answers rest on evaluated points and the single sign change alone,
// so a margin with jumps or flat stairs gets the halvings' own steps too.
//
// lowerSign is the sign of G below the root (+1 or -1). Values that are not finite or are
// the overflow sentinel never become a or b; a point that contradicts the single sign
// change (a lower-side point at or above b) turns the reading of known points off.
template <class Margin>
class BracketedMargin {
 public:
  BracketedMargin(const Margin& G, double tol, double lowerSign) : G_(G), tol_(tol), lowerSign_(lowerSign) {}

  // A value of G at x that the caller evaluated itself.
  void Record(double x, double g) {
    if (!std::isfinite(g) || IsSentinel(g) || !(std::fabs(g) > tol_)) return;
    if ((g > 0.0) == (lowerSign_ > 0.0)) {
      if (hasB_ && x >= b_) consistent_ = false;
      if (!hasA_ || x > a_) {
        a_ = x;
        gA_ = g;
        hasA_ = true;
      }
    } else {
      if (hasA_ && x <= a_) consistent_ = false;
      if (!hasB_ || x < b_) {
        b_ = x;
        gB_ = g;
        hasB_ = true;
      }
    }
  }

  // G(x), or the value of a known point that lies on the same side of the root and of the
  // tolerance as x.
  double operator()(double x) {
    double g = 0.0;
    if (Known(x, g)) return g;
    if (!narrowed_) {
      narrowed_ = true;
      Narrow();
      if (Known(x, g)) return g;
    }
    if (ProbeToward(x) && Known(x, g)) return g;
    return Evaluate(x);
  }

  // x lies at or below a known point below the root.
  bool KnownBelowRoot(double x) const { return consistent_ && hasA_ && Below(x, a_); }

  // Evaluations of G made here (for the tests and the benchmarks).
  int Evaluations() const { return evaluations_; }

 private:
  // Secant steps at most; each one narrows [a, b], so fewer are ever needed.
  static constexpr int MaxSecantSteps = 100;
  // The regula falsi stops when |G(b) - G(a)| is at most this many tolerances.
  static constexpr double NarrowedSpan = 6.0;
  // Where the step to either side of a secant point within tol aims: this many tolerances.
  static constexpr double ProbeLevel = 1.2;
  // Where the margin changes by no more than its rounding over a few hundred units in the
  // last place of x (edges a part in 1e8 apart at an order of thousands, a tolerance of a
  // part in 1e4 of a tiny ripple), the computed G is not monotone there: a known point
  // decides only the points farther from it than this part of x (about 4000 units in the
  // last place); nearer ones are evaluated, as the halvings evaluate them. Ordinary
  // margins meet the tolerance over a stretch some thousand times as wide, so this costs
  // them nothing.
  static constexpr double RoundingReach = 0x1p-40;

  // x is a known point itself, or lies below y by more than the reach of the rounding.
  static bool Below(double x, double y) {
    return x == y || (x < y && y - x > RoundingReach * std::max(std::fabs(x), std::fabs(y)));
  }

  bool Known(double x, double& g) const {
    if (!consistent_) return false;
    if (hasA_ && Below(x, a_)) {
      g = gA_;
      return true;
    }
    if (hasB_ && Below(b_, x)) {
      g = gB_;
      return true;
    }
    return false;
  }

  double Evaluate(double x) {
    ++evaluations_;
    const double g = G_(x);
    Record(x, g);
    return g;
  }

  void Narrow() {
    if (!hasA_ || !hasB_ || !consistent_) return;
    double fa = gA_;  // the ends' values as the interpolation uses them (Illinois-halved)
    double fb = gB_;
    int kept = 0;     // +1: b was kept by the last step, -1: a was
    for (int i = 0; i < MaxSecantSteps && consistent_; ++i) {
      if (std::fabs(gB_ - gA_) <= NarrowedSpan * tol_) return;
      double c = b_ - fb * (b_ - a_) / (fb - fa);
      if (!(c > a_ && c < b_)) c = a_ + (b_ - a_) * 0.5;
      if (!(c > a_ && c < b_)) return;
      const double g = Evaluate(c);
      if (!std::isfinite(g) || IsSentinel(g)) return;
      if (!(std::fabs(g) > tol_)) {
        Probe(c, g);
        return;
      }
      if (a_ == c) {
        if (kept == 1) fb *= 0.5;
        fa = g;
        kept = 1;
      } else {
        if (kept == -1) fa *= 0.5;
        fb = g;
        kept = -1;
      }
    }
  }

  // c lies within tol: the line through c with the slope of the secant of [a, b], from
  // which ProbeToward picks its points.
  void Probe(double c, double gc) {
    const double slope = (gB_ - gA_) / (b_ - a_);
    if (!(slope != 0.0) || !std::isfinite(slope)) return;
    probing_ = true;
    c_ = c;
    gC_ = gc;
    slope_ = slope;
  }

  // Before x itself is evaluated: when the line through c puts x beyond ProbeLevel·tol and
  // this side of c has not been probed, G at the point of this side where the line is
  // ProbeLevel·tol (between c and x). True when that evaluation was made.
  bool ProbeToward(double x) {
    if (!probing_ || !consistent_) return false;
    const double line = gC_ + slope_ * (x - c_);
    if (!(std::fabs(line) > ProbeLevel * tol_)) return false;
    const bool lower = (line > 0.0) == (lowerSign_ > 0.0);
    bool& probed = lower ? probedLower_ : probedUpper_;
    if (probed) return false;
    probed = true;
    const double level = line > 0.0 ? ProbeLevel * tol_ : -ProbeLevel * tol_;
    const double xp = c_ + (level - gC_) / slope_;
    if (!(xp > a_ && xp < b_)) return false;
    Evaluate(xp);
    return true;
  }

  const Margin& G_;
  double tol_;
  double lowerSign_;
  bool hasA_ = false;
  bool hasB_ = false;
  double a_ = 0.0;
  double gA_ = 0.0;
  double b_ = 0.0;
  double gB_ = 0.0;
  bool narrowed_ = false;
  bool consistent_ = true;
  bool probing_ = false;  // a secant point c within tol is known: ProbeToward picks points
  bool probedLower_ = false;
  bool probedUpper_ = false;
  double c_ = 0.0;
  double gC_ = 0.0;
  double slope_ = 0.0;
  int evaluations_ = 0;
};

// Downward search on [lowerEnd, E]: the margin at E is the reference at the upper end of
// the bracket, the first trial point lies just above the fixed lower end. The bisection
// stops on |G| <= tol, or with no solution once the midpoint can no longer be separated
// from an end of the bracket, so it ends after at most about 1100 halvings.
template <class Margin>
double SearchDownward(const Margin& G, double lowerEnd, double E, double tol, Crossings crossings = Crossings::One) {
  double gHi = G(E);
  if (IsSentinel(gHi)) return 0.0;
  double lo = lowerEnd;
  double hi = E;
  double x = lowerEnd + FirstTrialOffsetFor(E);
  double g = G(x);
  if (IsSentinel(g)) return 0.0;
  if (SameSign(g, gHi)) return 0.0;
  // Below the root G has the sign opposite to G(E) (a zero G(E) gives no side to read).
  BracketedMargin<Margin> H(G, tol, gHi > 0.0 ? -1.0 : 1.0);
  const bool read = gHi != 0.0 && crossings == Crossings::One;
  if (read) {
    H.Record(E, gHi);
    H.Record(x, g);
  }
  while (std::fabs(g) > tol) {
    x = lo + (hi - lo) * 0.5;
    if (x <= lo || x >= hi) return 0.0;
    g = read ? H(x) : G(x);  // an overflow sentinel here takes part as a large negative margin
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
// An open range's bracket comes from findBracket(E, G(E)) (FindUpperBracket by default).
template <class Margin, class FindBracket>
double SearchUpwardWith(const Margin& G, double E, const UpwardForm& form, double tol, Crossings crossings,
                        const FindBracket& findBracket) {
  double gE = G(E);
  if (IsSentinel(gE)) return 0.0;
  double lo = E;
  double hi = 0.0;
  double hiMargin = 0.0;
  double beforeHi = E;  // stepping: the bracket's narrowest known near end
  double gBeforeHi = gE;
  double x = 0.0;
  double g = 0.0;
  if (form.stepping) {
    const UpperBracket b = findBracket(E, gE);
    if (!b.found) return 0.0;
    hi = b.x;
    hiMargin = b.g;
    beforeHi = b.before;
    gBeforeHi = b.gBefore;
  } else {
    if (!(form.farEnd > E)) return 0.0;
    x = form.farEnd;
    g = G(x);
    if (IsSentinel(g)) return 0.0;
    if (SameSign(g, gE)) return 0.0;
    if (!form.checkFirstMidpoint && std::fabs(g) <= tol) return x;
    hi = x;
  }
  // Below the root G has the sign of G(E) (a zero G(E) gives no side to read).
  const bool read = gE != 0.0 && crossings == Crossings::One;
  BracketedMargin<Margin> H(G, tol, gE > 0.0 ? 1.0 : -1.0);
  if (read) {
    H.Record(E, gE);
    H.Record(hi, form.stepping ? hiMargin : g);
    H.Record(beforeHi, gBeforeHi);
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
    // The first midpoint's own value decides whether it ends the search (an overflow
    // sentinel there does), unless it lies between E and a known point below the root:
    // G is finite at both, and between them, and not within tol.
    if (!read || (checked && !H.KnownBelowRoot(x))) {
      g = G(x);
      if (read) H.Record(x, g);
    } else {
      g = H(x);
    }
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

template <class Margin>
double SearchUpward(const Margin& G, double E, const UpwardForm& form, double tol,
                    Crossings crossings = Crossings::One) {
  return SearchUpwardWith(G, E, form, tol, crossings,
                          [&](double e, double gE) { return FindUpperBracket(G, e, gE, crossings); });
}

// The bracket above F4 of a bandstop's upper passband search (G(E) = gE at E = F4): the
// same bracket as FindUpperBracketByUnitSteps, the first unit step where the margin
// changes sign, with far fewer evaluations where the band geometry shows the margin
// monotone (see searches.cpp).
UpperBracket FindBandstopUpperPassbandBracket(const SearchProblem& p, double gE);

}  // namespace kalvorin::engine
