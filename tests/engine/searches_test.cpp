#include "engine/searches.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "engine/design_state.h"
#include "engine/narrowing.h"
#include "engine_test_support.h"
#include "support/engine_types_io.h"

namespace kalvorin::engine {
namespace {

using enum FilterKind;
using enum Approximation;
using testing::EpsSquared;
using testing::Fresh;
using testing::PassProblem;
using testing::StopProblem;

using Search = EdgeSearch;

struct SearchCase {
  const char* name;
  Search search;
  FilterKind kind;
  Approximation approximation;
  int N;
  double F1, F2, F3, F4;
  double dA, A0;
  double expected;  // 0 where only the property below is checked
  double relTol;
};

SearchProblem ProblemOf(const SearchCase& c) {
  SearchProblem p{c.kind, c.approximation, c.N, {c.F1, c.F2, c.F3, c.F4}, c.dA, c.A0};
  p.EpsP2 = EpsSquared(c.dA);
  p.EpsS2 = EpsSquared(c.A0);
  return p;
}

double MovedEdgeOf(const SearchCase& c) { return RunSearch(c.search, ProblemOf(c)); }

double Margin(const SearchCase& c, double x) { return SearchMargin(c.search, ProblemOf(c), x); }

double Tolerance(const SearchCase& c) {
  return c.search == Search::StopDown || c.search == Search::StopUp
             ? StopMarginTolerance
             : PassMarginTolerance(c.dA);
}

// Reference values: the worked Chebyshev examples (lowpass and highpass 1000/2000 Hz,
// bandpass 1000..4000 Hz, 1 dB / 40 dB, prototype order 5), and requirements on which
// earlier forms of the searches gave up although a solution exists.
const SearchCase kSearchCases[] = {
    {"LowpassPassEdge", Search::PassDown, Lowpass, Chebyshev, 5, 1000, 2000, 0, 0, 1, 40, 955.68, 5e-6},
    {"LowpassStopEdge", Search::StopUp, Lowpass, Chebyshev, 5, 1000, 2000, 0, 0, 1, 40, 2092.74, 5e-6},
    {"HighpassStopEdge", Search::StopDown, Highpass, Chebyshev, 5, 1000, 2000, 0, 0, 1, 40, 955.68, 5e-6},
    {"HighpassPassEdge", Search::PassUp, Highpass, Chebyshev, 5, 1000, 2000, 0, 0, 1, 40, 2092.74, 5e-6},
    {"BandpassLowerPassEdge", Search::PassUp, Bandpass, Chebyshev, 5, 1000, 2000, 3000, 4000, 1, 40, 2059.93, 5e-6},
    {"BandpassUpperPassEdge", Search::PassDown, Bandpass, Chebyshev, 5, 1000, 2000, 3000, 4000, 1, 40, 2872.59, 5e-6},
    {"BandpassUpperStopEdge", Search::StopUp, Bandpass, Chebyshev, 5, 1000, 2000, 3000, 4000, 1, 40, 4772.41, 5e-6},
    // The characteristic passes 1e299 at the first trial point 1e-9 (order 22).
    {"PassSearchKeptWhenCharacteristicOverflows", Search::PassDown, Lowpass, Chebyshev, 22, 1000, 1100, 0, 0, 0.1, 60, 0, 0},
    // The margin dips between F4 and 665 before it crosses near 703.
    {"SteppingKeptWhenMarginDipsBeforeCrossing", Search::PassUp, Bandstop, ZolotarevCauer, 7, 45.3647, 119.867, 248.199, 364.872, 0.0373487, 52.1059, 0, 0},
    // The band centre sqrt(F1 F4) lies inside (F2, F3); beyond it the margin turns back.
    {"BandstopUpwardRangeEndsBeforeCentre", Search::StopUp, Bandstop, Chebyshev, 11, 0.0592884, 0.154512, 0.471703, 1.27154, 0.00288255, 122.497, 0, 0},
    {"BandstopDownwardRangeEndsAboveCentre", Search::StopDown, Bandstop, Chebyshev, 11, 0.0592884, 0.154512, 0.471703, 1.27154, 0.00288255, 122.497, 0, 0},
    // A centre that is exactly a double (F1 F4 = 4, centre 2): a range ending at the
    // centre itself would evaluate the margin at the pole of the prototype frequency.
    {"BandstopUpwardRangeEndsBeforeAnExactCentre", Search::StopUp, Bandstop, Chebyshev, 5, 1, 1.5, 3, 4, 1, 40, 0, 0},
    // 1500 unit steps of 1 Hz do not reach the root at 209 kHz.
    {"StepsContinueBeyondFifteenHundredUnits", Search::StopUp, Lowpass, Chebyshev, 5, 100000, 200000, 0, 0, 1, 40, 209274.28, 5e-6},
    {"PassStepsContinueBeyondFifteenHundredUnits", Search::PassUp, Highpass, Chebyshev, 5, 100000, 200000, 0, 0, 1, 40, 209274.28, 5e-6},
    // A ripple tolerance as small as the absolute 1e-7 dB.
    {"TinyRippleMetWithinItsOwnTolerance", Search::PassDown, Lowpass, Chebyshev, 14, 1000, 2000, 0, 0, 1e-7, 40, 0, 0},
    {"TinyRippleMetWithinItsOwnToleranceUpward", Search::PassUp, Highpass, Chebyshev, 14, 1000, 2000, 0, 0, 1e-9, 40, 0, 0},
    {"ZolotarevLowpassStopEdge", Search::StopUp, Lowpass, ZolotarevCauer, 4, 1000, 2000, 0, 0, 1, 40, 0, 0},
    {"InverseBandstopLowerPassEdge", Search::PassDown, Bandstop, InverseChebyshev, 7, 800, 1000, 2000, 2500, 1, 40, 0, 0},
};

class SearchTest : public ::testing::TestWithParam<SearchCase> {};

// Each found edge is a root of its margin: the moved design meets the requirement at the
// required edge to within the search tolerance.
TEST_P(SearchTest, FindsRootOfItsMargin) {
  const SearchCase& c = GetParam();
  const double x = MovedEdgeOf(c);
  ASSERT_GT(x, 0.0);
  if (c.expected > 0.0) {
    EXPECT_NEAR(x, c.expected, c.relTol * c.expected);
  }
  EXPECT_LE(std::fabs(Margin(c, x)), Tolerance(c));
}

INSTANTIATE_TEST_SUITE_P(Table, SearchTest, ::testing::ValuesIn(kSearchCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(SearchMargins, WorkedValues) {
  const double epsP2 = EpsSquared(1.0);
  const double epsS2 = EpsSquared(40.0);
  EXPECT_NEAR(SearchMargin(EdgeSearch::StopUp, StopProblem(Lowpass, Chebyshev, 5, {1000, 2000, 0, 0}, epsP2, 40), 2000), 5.306,
              1e-3);
  EXPECT_NEAR(SearchMargin(EdgeSearch::PassDown, PassProblem(Lowpass, Chebyshev, 5, {1000, 2000, 0, 0}, epsS2, 1), 1000),
              -0.6807, 1e-4);
  EXPECT_NEAR(SearchMargin(EdgeSearch::PassDown, PassProblem(Lowpass, Chebyshev, 5, {1000, 2000, 0, 0}, epsS2, 1), 1e-9), 9.32,
              1e-2);
  EXPECT_NEAR(SearchMargin(EdgeSearch::PassUp, PassProblem(Highpass, Chebyshev, 5, {1000, 2000, 0, 0}, epsS2, 1), 2000),
              -0.6807, 1e-4);
  // Order 22, 0.1 dB / 60 dB: finite on both sides of the root, with their true signs.
  const double eps60 = EpsSquared(60.0);
  EXPECT_NEAR(SearchMargin(EdgeSearch::PassDown, PassProblem(Lowpass, Chebyshev, 22, {1000, 1100, 0, 0}, eps60, 0.1), 990),
              1.98, 1e-2);
  EXPECT_NEAR(SearchMargin(EdgeSearch::PassDown, PassProblem(Lowpass, Chebyshev, 22, {1000, 1100, 0, 0}, eps60, 0.1), 999.9),
              -0.037, 1e-3);
  EXPECT_GT(SearchMargin(EdgeSearch::PassDown, PassProblem(Lowpass, Chebyshev, 22, {1000, 1100, 0, 0}, eps60, 0.1), 1e-9), 0.0);
}

// A bounded upward range whose margin is within the tolerance at its far end returns the
// far end itself; a bisection towards it would stop short (its midpoints keep
// FirstTrialOffset away from the end, and |G| falls below the tolerance before).
TEST(SearchUpward, BoundedRangeReturnsItsFarEndWhenTheRootIsThere) {
  const double farEnd = 3000.0 - FarEndGap;
  const auto G = [&](double x) { return (farEnd - x) * 1e-3; };
  EXPECT_EQ(SearchUpward(G, 2000.0, {false, farEnd, false}, StopMarginTolerance), farEnd);
}

TEST(UpperBracket, UnitStepsOfTheWorkedLowpass) {
  const double epsP2 = EpsSquared(1.0);
  const auto G = [&](double x) {
    return SearchMargin(EdgeSearch::StopUp, StopProblem(Lowpass, Chebyshev, 5, {1000, 2000, 0, 0}, epsP2, 40), x);
  };
  const UpperBracket b = FindUpperBracket(G, 2000.0, G(2000.0));
  ASSERT_TRUE(b.found);
  EXPECT_EQ(b.x, 2093.0);
  EXPECT_EQ(b.unitSteps, 92);
  EXPECT_LT(b.g, 0.0);
  EXPECT_GT(G(2092.0), 0.0);
}

TEST(UpperBracket, DoublingContinuationFindsDistantSignChange) {
  // Sign change at 5000 units above E: beyond the unit steps, found by doubling steps.
  const auto G = [](double x) { return 6000.0 - x; };
  const UpperBracket b = FindUpperBracket(G, 1000.0, G(1000.0));
  ASSERT_TRUE(b.found);
  EXPECT_EQ(b.unitSteps, UnitStepLimit);
  EXPECT_LT(b.g, 0.0);
  EXPECT_GT(b.x, 6000.0);
  EXPECT_LT(b.x, 2.0 * 6000.0);
}

TEST(UpperBracket, GivesUpBeyondTheContinuationLimit) {
  int evaluations = 0;
  const auto G = [&](double) {
    ++evaluations;
    return 1.0;
  };
  EXPECT_FALSE(FindUpperBracket(G, 1000.0, 1.0).found);
  EXPECT_LT(evaluations, UnitStepLimit + 64);
  // An evaluation that is not a number ends the continuation at once.
  const auto H = [](double x) { return x < 4000.0 ? 1.0 : OverflowSentinel; };
  EXPECT_FALSE(FindUpperBracket(H, 1000.0, 1.0).found);
}

TEST(UpperBracket, SignChangeOnTheLastUnitStepIsKept) {
  const double last = 1000.0 + 1.0 + UnitStepLimit;
  const auto G = [&](double x) { return x < last ? 1.0 : -1.0; };
  const UpperBracket b = FindUpperBracket(G, 1000.0, 1.0);
  ASSERT_TRUE(b.found);
  EXPECT_EQ(b.x, last);
  EXPECT_EQ(b.unitSteps, UnitStepLimit);
}

// The growing-and-halving search for the first unit step with a sign change ends on the
// same bracket as evaluating every unit step, over a grid of the open upward ranges.
TEST(UpperBracket, SameBracketAsEveryUnitStep) {
  struct Open {
    Search search;
    FilterKind kind;
    double F1, F2, F3, F4;
  };
  const Open opens[] = {
      {Search::StopUp, Lowpass, 1000, 2000, 0, 0},
      {Search::StopUp, Lowpass, 333.3, 401.7, 0, 0},
      {Search::StopUp, Bandpass, 1000, 2000, 3000, 4000},
      {Search::StopUp, Bandpass, 12.5, 80.25, 95.5, 170.125},
      {Search::PassUp, Highpass, 1000, 2000, 0, 0},
      {Search::PassUp, Highpass, 0.37, 0.81, 0, 0},
      {Search::PassUp, Bandstop, 800, 1000, 2000, 2500},
      {Search::PassUp, Bandstop, 45.3647, 119.867, 248.199, 364.872},
  };
  int compared = 0;
  int stepped = 0;    // brackets found inside the unit steps, beyond the first two
  int continued = 0;  // brackets found by the doubling continuation
  for (const Open& o : opens) {
    for (Approximation approximation : {Chebyshev, InverseChebyshev, ZolotarevCauer}) {
      for (double dA : {0.01, 1.0, 3.0}) {
        for (double A0 : {30.0, 60.0, 100.0}) {
          for (int N : {2, 5, 9, 16}) {
            const SearchCase c{"grid", o.search, o.kind, approximation, N, o.F1, o.F2, o.F3,
                               o.F4, dA, A0, 0, 0};
            const double E = o.kind == Lowpass || o.kind == Highpass ? o.F2 : o.F4;
            const auto G = [&](double x) { return Margin(c, x); };
            const double gE = G(E);
            SCOPED_TRACE(::testing::Message() << "kind " << static_cast<int>(o.kind) << " edges " << o.F1 << ' '
                                              << o.F2 << ' ' << o.F3 << ' ' << o.F4 << " approximation "
                                              << static_cast<int>(approximation) << " dA " << dA << " A0 " << A0
                                              << " N " << N);
            // The passband margins of a bandstop may change sign more than once (as the search
            // declares them).
            const Crossings crossings = o.kind == Bandstop ? Crossings::Several : Crossings::One;
            const UpperBracket fast = FindUpperBracket(G, E, gE, crossings);
            const UpperBracket plain = FindUpperBracketByUnitSteps(G, E, gE);
            ASSERT_EQ(fast.found, plain.found);
            EXPECT_EQ(fast.x, plain.x);
            EXPECT_EQ(fast.unitSteps, plain.unitSteps);
            EXPECT_EQ(fast.g, plain.g);
            EXPECT_EQ(fast.before, plain.before);
            EXPECT_EQ(fast.gBefore, plain.gBefore);
            ++compared;
            if (plain.found && plain.unitSteps > 1 && plain.unitSteps < UnitStepLimit) ++stepped;
            if (plain.found && plain.unitSteps == UnitStepLimit) ++continued;
          }
        }
      }
    }
  }
  EXPECT_EQ(compared, 8 * 3 * 3 * 3 * 4);
  EXPECT_GT(stepped, 100);
  EXPECT_GT(continued, 5);
}

// The halvings as they were written before they read known points: every midpoint
// evaluated. The reference the searches must agree with to the last bit.
template <class Margin>
double PlainDownward(const Margin& G, double lowerEnd, double E, double tol) {
  double gHi = G(E);
  if (IsSentinel(gHi)) return 0.0;
  double lo = lowerEnd;
  double hi = E;
  double x = lowerEnd + FirstTrialOffsetFor(E);
  double g = G(x);
  if (IsSentinel(g) || SameSign(g, gHi)) return 0.0;
  while (std::fabs(g) > tol) {
    x = lo + (hi - lo) * 0.5;
    if (x <= lo || x >= hi) return 0.0;
    g = G(x);
    if (SameSign(g, gHi)) {
      hi = x;
      gHi = g;
    } else {
      lo = x;
    }
  }
  return x;
}

template <class Margin>
double PlainUpward(const Margin& G, double E, const UpwardForm& form, double tol,
                   Crossings crossings = Crossings::One) {
  double gE = G(E);
  if (IsSentinel(gE)) return 0.0;
  double lo = E;
  double hi = 0.0;
  double x = 0.0;
  double g = 0.0;
  if (form.stepping) {
    // With one sign change the growing bracket is the unit steps' own (tested above); with
    // several only the unit steps themselves are the reference.
    const UpperBracket b =
        crossings == Crossings::Several ? FindUpperBracketByUnitSteps(G, E, gE) : FindUpperBracket(G, E, gE);
    if (!b.found) return 0.0;
    hi = b.x;
  } else {
    if (!(form.farEnd > E)) return 0.0;
    x = form.farEnd;
    g = G(x);
    if (IsSentinel(g) || SameSign(g, gE)) return 0.0;
    if (!form.checkFirstMidpoint && std::fabs(g) <= tol) return x;
    hi = x;
  }
  const double guard = FirstTrialOffsetFor(E);
  for (bool first = true;; first = false) {
    x = lo + (hi - lo) * 0.5;
    if (x <= lo || x >= hi) return 0.0;
    const bool checked = first && form.checkFirstMidpoint;
    if (!form.stepping && !checked && (x - E < guard || form.farEnd - x < guard)) return 0.0;
    g = G(x);
    if (checked && IsSentinel(g)) return 0.0;
    if (std::fabs(g) <= tol) return x;
    if (SameSign(g, gE)) {
      lo = x;
      gE = g;
    } else {
      hi = x;
    }
  }
}

// One search of the grid below: which edge moves over which range.
struct RangeCase {
  Search search;
  FilterKind kind;
  double F1, F2, F3, F4;
};

// The searches end on exactly the double the plain halvings end on, over a grid of
// requirements of every range form (down to 0 and to F2, up by steps and up to F3) and
// every approximation with part-of-band searches, with a fraction of the evaluations.
TEST(BracketedMargin, SameEdgeAsThePlainHalvingsWithFewerEvaluations) {
  const RangeCase ranges[] = {
      {Search::PassDown, Lowpass, 1000, 2000, 0, 0},        {Search::StopDown, Highpass, 1000, 2000, 0, 0},
      {Search::StopDown, Bandpass, 1000, 2000, 3000, 4000},  {Search::PassDown, Bandpass, 1000, 2000, 3000, 4000},
      {Search::StopUp, Lowpass, 333.3, 401.7, 0, 0},         {Search::StopUp, Bandpass, 12.5, 80.25, 95.5, 170.125},
      {Search::PassUp, Highpass, 0.37, 0.81, 0, 0},          {Search::PassUp, Bandpass, 800, 1000, 2000, 2500},
      {Search::StopUp, Bandstop, 800, 1000, 2000, 2500},     {Search::StopDown, Bandstop, 800, 1000, 2000, 2500},
      {Search::PassDown, Bandstop, 45.3647, 119.867, 248.199, 364.872},
      {Search::PassUp, Bandstop, 45.3647, 119.867, 248.199, 364.872},
  };
  long plainEvaluations = 0;
  long evaluations = 0;
  int found = 0;
  for (const RangeCase& r : ranges) {
    for (Approximation approximation : {Chebyshev, InverseChebyshev, ZolotarevCauer}) {
      for (double dA : {0.01, 1.0, 3.0}) {
        for (double A0 : {30.0, 60.0, 100.0}) {
          for (int N : {3, 5, 9, 16}) {
            const SearchCase c{"grid", r.search, r.kind, approximation, N, r.F1, r.F2, r.F3, r.F4, dA, A0, 0, 0};
            long* counter = &plainEvaluations;
            const auto G = [&](double x) {
              ++*counter;
              return Margin(c, x);
            };
            const double tol = Tolerance(c);
            const bool bandstop = r.kind == Bandstop;
            const Crossings crossings = bandstop && (r.search == Search::PassDown || r.search == Search::PassUp)
                                            ? Crossings::Several
                                            : Crossings::One;
            double plain = 0.0;
            double read = 0.0;
            const long plainBefore = plainEvaluations;
            const long before = evaluations;
            const double centre = std::sqrt(r.F1 * r.F4);
            const bool centreInside = centre > r.F2 && centre < r.F3;
            const double farEnd = r.F3 - FarEndGapFor(r.F3);
            for (long* which : {&plainEvaluations, &evaluations}) {
              counter = which;
              const bool isPlain = which == &plainEvaluations;
              double x = 0.0;
              switch (r.search) {
                case Search::PassDown:
                case Search::StopDown: {
                  double lowerEnd = 0.0;
                  double E = r.F1;
                  if (r.kind == Bandpass && r.search == Search::PassDown) {
                    lowerEnd = r.F2;
                    E = r.F3;
                  }
                  if (bandstop && r.search == Search::StopDown) {
                    lowerEnd = centreInside ? centre * (1.0 + 1e-9) : r.F2;
                    E = r.F3;
                  }
                  x = isPlain ? PlainDownward(G, lowerEnd, E, tol) : SearchDownward(G, lowerEnd, E, tol, crossings);
                  break;
                }
                case Search::StopUp:
                case Search::PassUp: {
                  double E = r.kind == Lowpass || r.kind == Highpass ? r.F2 : r.F4;
                  UpwardForm form{true, 0.0, true};
                  if (r.kind == Bandpass && r.search == Search::PassUp) {
                    E = r.F2;
                    form = {false, farEnd, true};
                  }
                  if (bandstop && r.search == Search::StopUp) {
                    E = r.F2;
                    form = {false, centreInside ? std::min(farEnd, centre * (1.0 - 1e-9)) : farEnd, false};
                  }
                  x = isPlain ? PlainUpward(G, E, form, tol, crossings) : SearchUpward(G, E, form, tol, crossings);
                  break;
                }
              }
              (isPlain ? plain : read) = x;
            }
            EXPECT_EQ(read, plain) << static_cast<int>(r.search) << " " << r.kind << " " << approximation << " N=" << N
                                   << " dA=" << dA << " A0=" << A0;
            if (plain > 0.0 && crossings == Crossings::One) {
              ++found;
            } else {  // counted: the searches with a solution that read known points
              plainEvaluations = plainBefore;
              evaluations = before;
            }
          }
        }
      }
    }
  }
  EXPECT_GT(found, 250);
  // The halvings take about 29 evaluations a search here, the bracket's included; read
  // through known points, about half as many (here at most 0.6 of them).
  EXPECT_LT(10 * evaluations, 6 * plainEvaluations) << evaluations << " against " << plainEvaluations;
}

// Cases of margins made up to test what the real ones rarely show: several roots, a
// stretch where the margin is the overflow sentinel, a root at the far end.
TEST(BracketedMargin, SameEdgeAsThePlainHalvingsOnAwkwardMargins) {
  struct Awkward {
    const char* name;
    double (*G)(double);
    Crossings crossings;
  };
  const Awkward cases[] = {
      // Three roots (near 0.3, 0.55, 0.8): the halvings' choice among them is kept.
      {"SeveralRoots", [](double x) { return 1e3 * (x - 0.3) * (x - 0.55) * (x - 0.8); }, Crossings::Several},
      // The overflow sentinel below 0.2 takes part as a large negative margin.
      {"SentinelStretch", [](double x) { return x < 0.2 ? OverflowSentinel : 40.0 * std::log(x / 0.61); },
       Crossings::One},
      // Steep on one side of the root, flat on the other: the regula falsi keeps one end.
      {"OneSidedCurvature", [](double x) { return x < 0.7 ? std::expm1(30.0 * (x - 0.7)) : 1e-3 * (x - 0.7); },
       Crossings::One},
      // Linear: the first secant step lands on the root.
      {"Linear", [](double x) { return 0.9 - x; }, Crossings::One},
  };
  for (const Awkward& a : cases) {
    for (double tol : {1e-7, 1e-11}) {
      EXPECT_EQ(SearchDownward(a.G, 0.0, 1.0, tol, a.crossings), PlainDownward(a.G, 0.0, 1.0, tol)) << a.name;
      const auto H = [&](double x) { return -a.G(1.0 - x); };  // the same margin seen from the other end
      const UpwardForm bounded{false, 1.0 - FarEndGapFor(1.0), true};
      EXPECT_EQ(SearchUpward(H, 1e-3, bounded, tol, a.crossings), PlainUpward(H, 1e-3, bounded, tol)) << a.name;
    }
  }
}

// Made-up margins with known roots on [0, 1], each falling through its root (positive
// below it): every search reading known points ends on exactly the double of the plain
// halvings, within the tolerance of the root where there is one. It evaluates G at most
// once for each of the halvings' midpoints, plus the capped secant steps and two probes,
// even where the halvings can never meet the tolerance (they end when the midpoint
// equals an end); on a smooth margin that is not flat at its root, fewer times than the
// halvings.
struct KnownRoot {
  const char* name;
  double (*G)(double);
  double root;     // where G changes sign
  bool solvable;   // some double has |G| <= tol (1e-7) near the root
  bool fewer;      // smooth and not flat at the root: fewer evaluations than the halvings
};

const KnownRoot kKnownRoots[] = {
    {"Linear", [](double x) { return 0.37 - x; }, 0.37, true, true},
    // Flat: |G| <= tol over a stretch about 0.1 wide around the root.
    {"FlatCubic", [](double x) { return 1e-3 * std::pow(0.37 - x, 3); }, 0.37, true, false},
    {"FlatSeventhPower", [](double x) { return std::pow(0.61 - x, 7); }, 0.61, true, false},
    // Flat far from the root and steep at it: the secant steps barely move an end.
    {"SteepAtTheRoot", [](double x) { return std::atan(1e6 * (0.43 - x)); }, 0.43, true, true},
    {"Exponential", [](double x) { return std::expm1(25.0 * (0.2 - x)); }, 0.2, true, true},
    // The root just above the first trial point of a range from 0 (at 1e-9).
    {"RootAtTheLowerEnd", [](double x) { return 1.5e-9 - x; }, 1.5e-9, true, false},
    // The root exactly at the upper end E = 1: G(E) = 0 gives no side to read.
    {"RootAtTheUpperEnd", [](double x) { return 1.0 - x; }, 1.0, true, false},
    // A step: the sign changes with no value near zero, so no midpoint meets the tolerance.
    {"Step", [](double x) { return x < 0.3 ? 1.0 : -1.0; }, 0.3, false, false},
    // A slope with a jump across zero: only the stretch just below the jump is within tol.
    {"JumpAcrossZero", [](double x) { return x < 0.55 ? 0.55 - x : 0.54 - x; }, 0.55, true, false},
    // A jump on the far side of the root, within the secant steps' bracket.
    {"JumpBeyondTheRoot", [](double x) { return x < 0.5 ? 0.45 - x : 0.35 - x; }, 0.45, true, true},
    // Stairs of 1e-3 with the stair [0.437, 0.438) at zero: a flat root that a straight
    // line through the stairs would miss.
    {"StairAtZero", [](double x) { return 1e-3 * (437.0 - std::floor(1000.0 * x)); }, 0.4375, true, false},
    // Stairs with no stair at zero.
    {"StairsAroundZero", [](double x) { return 1e-3 * (436.5 - std::floor(1000.0 * x)); }, 0.437, false, false},
};

TEST(RootFinder, KnownRootsLikeThePlainHalvings) {
  constexpr double tol = 1e-7;
  constexpr long Extra = 100 + 2;  // the secant steps and the two probes
  for (const KnownRoot& k : kKnownRoots) {
    SCOPED_TRACE(k.name);
    long evaluations = 0;
    const auto G = [&](double x) {
      ++evaluations;
      return k.G(x);
    };
    const double plain = PlainDownward(G, 0.0, 1.0, tol);
    const long plainEvaluations = evaluations;
    evaluations = 0;
    const double found = SearchDownward(G, 0.0, 1.0, tol);
    EXPECT_EQ(found, plain);
    EXPECT_LE(evaluations, plainEvaluations + Extra);
    if (k.fewer) {
      EXPECT_LT(evaluations, plainEvaluations);
    }
    if (k.solvable) {
      ASSERT_GT(found, 0.0);
      EXPECT_LE(std::fabs(k.G(found)), tol);
      // Near the root: within the stretch where |G| <= tol, about 0.1 wide for the flattest.
      EXPECT_NEAR(found, k.root, 0.06);
    } else {
      EXPECT_EQ(found, 0.0);
    }

    // The same margin seen from the other end, rising through its root: the bounded upward
    // range from 1e-3 to just below 1.
    const auto H = [&](double x) {
      ++evaluations;
      return -k.G(1.0 - x);
    };
    const UpwardForm bounded{false, 1.0 - FarEndGapFor(1.0), true};
    evaluations = 0;
    const double plainUp = PlainUpward(H, 1e-3, bounded, tol);
    const long plainUpEvaluations = evaluations;
    evaluations = 0;
    const double foundUp = SearchUpward(H, 1e-3, bounded, tol);
    EXPECT_EQ(foundUp, plainUp);
    EXPECT_LE(evaluations, plainUpEvaluations + Extra);
    if (k.fewer) {
      EXPECT_LT(evaluations, plainUpEvaluations);
    }
    // Mirrored, the root lies in the range unless it is within the gaps at its ends.
    if (k.solvable && k.root > 1e-6 && k.root < 0.99) {
      ASSERT_GT(foundUp, 0.0);
      EXPECT_LE(std::fabs(k.G(1.0 - foundUp)), tol);
    }
  }
}

// The first unit step with a changed sign, on margins of the step index k (the trial edge
// E + 1 + k) of several shapes and with the change at many places, up to and beyond the
// last unit step: the same bracket as evaluating every unit step, with a few dozen
// evaluations at most.
TEST(UpperBracket, FirstChangedStepOfMadeUpMargins) {
  constexpr double E = 1000.0;
  struct Shape {
    const char* name;
    double (*G)(double k, double k0);  // positive before the change at k0
    Crossings crossings = Crossings::One;
  };
  const Shape shapes[] = {
      {"Step", [](double k, double k0) { return k < k0 ? 1.0 : -1.0; }},
      {"Linear", [](double k, double k0) { return k0 - 0.5 - k; }},
      {"FlatCubic", [](double k, double k0) { return std::pow(k0 - 0.5 - k, 3); }},
      {"Saturating", [](double k, double k0) { return std::atan(k0 - 0.5 - k); }},
      {"Logarithmic", [](double k, double k0) { return std::log((k0 + 1.5) / (k + 2.0)); }},
      {"Exponential", [](double k, double k0) { return std::expm1(0.05 * (k0 - 0.5 - k)); }},
      // Overflow beyond the change: the sentinel counts as a changed sign.
      {"SentinelBeyond", [](double k, double k0) { return k < k0 ? 1.0 : OverflowSentinel; }},
      // Back to the first sign for a few steps after the change and over for good at
      // 3·k0 + 40: only stepping through every unit step sees the first change.
      {"ChangesThrice",
       [](double k, double k0) { return k < k0 || (k >= k0 + 3.0 && k < 3.0 * k0 + 40.0) ? 1.0 : -1.0; },
       Crossings::Several},
  };
  const double changes[] = {0, 1, 2, 3, 5, 17, 64, 100, 333, 777, 1024, 1498, 1499, 1500, 1501, 2600, 40000};
  for (const Shape& s : shapes) {
    for (double k0 : changes) {
      SCOPED_TRACE(::testing::Message() << s.name << " change at step " << k0);
      int evaluations = 0;
      const auto G = [&](double x) {
        ++evaluations;
        return s.G(x - (E + 1.0), k0);
      };
      const double gE = s.G(-1.0, k0);
      const UpperBracket plain = FindUpperBracketByUnitSteps(G, E, gE);
      evaluations = 0;
      const UpperBracket fast = FindUpperBracket(G, E, gE, s.crossings);
      ASSERT_EQ(fast.found, plain.found);
      EXPECT_EQ(fast.x, plain.x);
      EXPECT_EQ(fast.g, plain.g);
      EXPECT_EQ(fast.unitSteps, plain.unitSteps);
      EXPECT_EQ(fast.before, plain.before);
      EXPECT_EQ(fast.gBefore, plain.gBefore);
      if (k0 <= UnitStepLimit) {
        EXPECT_EQ(plain.unitSteps, static_cast<int>(k0));
      }
      // Growth and halving over 1500 steps: about 2·log2(1500) evaluations at most, the
      // doubling continuation up to 1e6·E adds about 30.
      if (s.crossings == Crossings::One) {
        EXPECT_LE(evaluations, 60);
      }
    }
  }
}

// Bandstop passband searches whose margin changes sign several times within the unit
// steps above F4 (the harder stopband edge changes as F4 moves): the moved edge lies in the
// first changed unit step, as the plain stepping and halvings find it, not in a later one
// that doubling steps would reach first.
TEST(Searches, BandstopUpperPassbandEdgeStopsAtTheFirstChangedUnitStep) {
  struct Case {
    Approximation approximation;
    int N;
    double dA, A0;
    BandEdges edges;
    int firstChange;  // the unit step of the first sign change, by stepping through them
  };
  const Case cases[] = {
      {Chebyshev, 4, 0.15436564119796148, 46.637779493127709,
       {140.80511792630261, 252.73479519649135, 306.5092623495712, 473.05058680031391}, 17},
      {InverseChebyshev, 10, 2.5742093803143504, 63.051428102605684,
       {5.8853966428112416, 12.59994976421685, 20.657761648202197, 27.484281773887684}, 5},
      {ZolotarevCauer, 7, 1.0917890004121247, 51.149829218010709,
       {39.530754645689285, 83.425936137978269, 199.45169052948222, 247.85351365127886}, 92},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.approximation << " N " << c.N);
    const SearchProblem p = MakeSearchProblem(Bandstop, c.approximation, c.N, c.edges, c.dA, c.A0);
    const auto G = [&](double x) { return SearchMargin(EdgeSearch::PassUp, p, x); };
    const double E = c.edges.F4;
    const UpperBracket b = FindUpperBracket(G, E, G(E), Crossings::Several);
    ASSERT_TRUE(b.found);
    EXPECT_EQ(b.unitSteps, c.firstChange);
    const double moved = RunSearch(EdgeSearch::PassUp, p);
    EXPECT_EQ(moved, PlainUpward(G, E, {true, 0.0, true}, PassMarginTolerance(c.dA), Crossings::Several));
    EXPECT_GT(moved, E + c.firstChange);
    EXPECT_LE(moved, E + 1.0 + c.firstChange);
  }
}

// The bracket above F4 of a bandstop's upper passband search skips unit steps that a
// bound proves to keep the sign; it must end on the same unit step, with the same margins,
// as stepping through every unit step, also where the margin changes sign several times.
// Seeded random bandstops on many scales, orders from 1 to 30, every approximation of the
// searches (Zolotarev-Cauer steps through every unit step and must agree trivially).
TEST(Searches, BandstopUpperPassbandBracketIsTheUnitSteppingOne) {
  std::mt19937_64 rng(20261230);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const auto logUniform = [&](double lo, double hi) { return lo * std::pow(hi / lo, unit(rng)); };
  const Approximation approximations[] = {Chebyshev, InverseChebyshev, ZolotarevCauer};
  int stepped = 0;     // brackets beyond a few unit steps from a negative G(E)
  int severalSigns = 0;  // margins whose sign changed back within the steps before the bracket's end
  for (int i = 0; i < 3000; ++i) {
    const Approximation a = approximations[i % 10 == 9 ? 2 : i % 2];
    const double scale = logUniform(1.0, 1e5);
    double f[4];
    f[0] = scale;
    for (int k = 1; k < 4; ++k) f[k] = f[k - 1] * (1.0 + logUniform(1e-3, 2.0));
    const BandEdges edges{f[0], f[1], f[2], f[3]};
    const int N = 1 + static_cast<int>(unit(rng) * 30.0);
    const double dA = logUniform(0.01, 3.0);
    const double A0 = 20.0 + 80.0 * unit(rng);
    SCOPED_TRACE(::testing::Message() << a << " N " << N << " dA " << dA << " A0 " << A0 << " edges " << f[0]
                                      << " " << f[1] << " " << f[2] << " " << f[3]);
    const SearchProblem p = MakeSearchProblem(Bandstop, a, N, edges, dA, A0);
    const auto G = [&](double x) { return SearchMargin(EdgeSearch::PassUp, p, x); };
    const double E = edges.F4;
    const double gE = G(E);
    const UpperBracket expected = FindUpperBracketByUnitSteps(G, E, gE);
    const UpperBracket b = FindBandstopUpperPassbandBracket(p, gE);
    ASSERT_EQ(b.found, expected.found);
    EXPECT_EQ(b.unitSteps, expected.unitSteps);
    EXPECT_EQ(b.x, expected.x);
    EXPECT_EQ(b.g, expected.g);
    EXPECT_EQ(b.before, expected.before);
    EXPECT_EQ(b.gBefore, expected.gBefore);
    if (gE < 0.0 && expected.found && expected.unitSteps > 8) ++stepped;
    if (gE < 0.0 && expected.found && expected.unitSteps > 0) {
      // the margin beyond the bracket's end returns to the sign of G(E) before 3 more steps
      double x = expected.x;
      for (int k = 0; k < 3; ++k) {
        x = x + 1.0;
        if (SameSign(G(x), gE)) {
          ++severalSigns;
          break;
        }
      }
    }
  }
  // The table reaches what it is for: many brackets beyond the first steps, and a margin
  // that changes its sign back right after the first change.
  EXPECT_GT(stepped, 300);
  EXPECT_GE(severalSigns, 1);
}

// Passband edges a part in 1e8 below their stopband edges, at orders in the thousands or
// with a tolerance of a part in 1e4 of a tiny ripple: the computed margin is not monotone
// over the last few hundred units in the last place of the edge, and the search must
// evaluate the midpoints there as the plain halvings do instead of reading them from
// points nearby.
TEST(Searches, IllConditionedMarginEndsWhereThePlainHalvingsEnd) {
  struct Case {
    Approximation approximation;
    int N;
    double dA, A0, F1, F2;
  };
  const Case cases[] = {
      {Chebyshev, 21871, 0.49558019275282283, 10.129410670738688, 5.133738868988284, 5.1337389129289175},
      {ZolotarevCauer, 1000, 7.062547276191847e-06, 40.364893344607175, 693.6126594884156, 693.6126595003644},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.approximation << " N " << c.N);
    const SearchProblem p = MakeSearchProblem(Lowpass, c.approximation, c.N, {c.F1, c.F2, 0, 0}, c.dA, c.A0);
    const auto G = [&](double x) { return SearchMargin(EdgeSearch::PassDown, p, x); };
    const double moved = RunSearch(EdgeSearch::PassDown, p);
    ASSERT_GT(moved, 0.0);
    EXPECT_EQ(moved, PlainDownward(G, 0.0, c.F1, PassMarginTolerance(c.dA)));
  }
}

TEST(Searches, NoSignChangeIsNoSolution) {
  // Below the minimal order (5) the required edges cannot even be kept.
  const double epsP2 = EpsSquared(1.0);
  const double epsS2 = EpsSquared(40.0);
  EXPECT_EQ(RunSearch(EdgeSearch::StopUp, StopProblem(Lowpass, Chebyshev, 3, {1000, 2000, 0, 0}, epsP2, 40)), 0.0);
  EXPECT_EQ(RunSearch(EdgeSearch::PassDown, PassProblem(Lowpass, Chebyshev, 3, {1000, 2000, 0, 0}, epsS2, 1)), 0.0);
  EXPECT_EQ(RunSearch(EdgeSearch::PassUp, PassProblem(Bandpass, Chebyshev, 3, {1000, 2000, 3000, 4000}, epsS2, 1)), 0.0);
  // So much slack that the harder stopband edge reaches the band centre with A0 kept.
  EXPECT_EQ(RunSearch(EdgeSearch::StopUp, StopProblem(Bandstop, Chebyshev, 30, {1000, 2000, 3000, 4000}, epsP2, 40)), 0.0);
}

TEST(Searches, BisectionThatCannotMeetItsToleranceEndsWithNoSolution) {
  // A ripple of 1e-300 dB sets a tolerance no double bracket can reach: the bisection ends
  // when its midpoint equals an end.
  EXPECT_EQ(RunSearch(EdgeSearch::PassDown, PassProblem(Lowpass, Chebyshev, 14, {1000, 2000, 0, 0}, EpsSquared(40.0), 1e-300)),
            0.0);
}

TEST(PassMarginTolerance, RelativeForTinyRipple) {
  EXPECT_EQ(PassMarginTolerance(1.0), 1e-7);
  EXPECT_EQ(PassMarginTolerance(1e-3), 1e-7);
  EXPECT_DOUBLE_EQ(PassMarginTolerance(1e-7), 1e-11);
}

TEST(NarrowPassbandSymmetric, WorkedBandpass) {
  const double epsS2 = EpsSquared(40.0);
  EXPECT_NEAR(NarrowingMargin(PassProblem(Bandpass, Chebyshev, 5, {1000, 2000, 3000, 4000}, epsS2, 1), 1.0),
              -0.9728, 1e-4);
  EXPECT_NEAR(NarrowingMargin(PassProblem(Bandpass, Chebyshev, 5, {1000, 2000, 3000, 4000}, epsS2, 1), std::sqrt(2.0 / 3.0) + 1e-9),
              2.114, 1e-3);
  DesignState s = Fresh();
  NarrowPassbandSymmetric(PassProblem(Bandpass, Chebyshev, 5, {1000, 2000, 3000, 4000}, epsS2, 1), s);
  EXPECT_NEAR(s.OptimResult1, 2119.57, 5e-6 * 2119.57);
  EXPECT_NEAR(s.OptimResult2, 2830.77, 5e-6 * 2830.77);
  EXPECT_NEAR(2000.0 / s.OptimResult1, 0.943589, 1e-6);
  EXPECT_NEAR(s.OptimResult1 * s.OptimResult2, 6e6, 1e-6);
  EXPECT_NEAR(s.OptimMetric, 0.000726, 1e-6);
  const double m = 2000.0 / s.OptimResult1;
  EXPECT_LE(std::fabs(NarrowingMargin(PassProblem(Bandpass, Chebyshev, 5, {1000, 2000, 3000, 4000}, epsS2, 1), m)),
            1e-7);
}

TEST(NarrowPassbandSymmetric, BandstopKeepsTheProductOfThePassbandEdges) {
  const double epsS2 = EpsSquared(40.0);
  DesignState s = Fresh();
  NarrowPassbandSymmetric(PassProblem(Bandstop, ZolotarevCauer, 5, {800, 1000, 2000, 2500}, epsS2, 1), s);
  ASSERT_GT(s.OptimResult3, 0.0);
  EXPECT_LT(s.OptimResult3, 800.0);
  EXPECT_GT(s.OptimResult4, 2500.0);
  EXPECT_NEAR(s.OptimResult3 * s.OptimResult4, 800.0 * 2500.0, 1e-6);
  EXPECT_GT(s.OptimMetric, 0.0);
  EXPECT_LT(s.OptimMetric, 1.0);
}

TEST(NarrowPassbandSymmetric, MarksOfFailureAndSkip) {
  const double epsS2 = EpsSquared(40.0);
  DesignState s = Fresh();
  // Order 3 is below the minimal order: no narrowing helps.
  NarrowPassbandSymmetric(PassProblem(Bandpass, Chebyshev, 3, {1000, 2000, 3000, 4000}, epsS2, 1), s);
  EXPECT_EQ(s.OptimResult1, SearchFailedAt(3));
  EXPECT_EQ(s.OptimResult2, SearchFailedAt(3));
  EXPECT_EQ(s.OptimMetric, NoResult);
  // At order 5 the mark of order 3 suppresses the search; at order 2 it does not.
  s.OptimMetric = 7.0;
  NarrowPassbandSymmetric(PassProblem(Bandpass, Chebyshev, 5, {1000, 2000, 3000, 4000}, epsS2, 1), s);
  EXPECT_EQ(s.OptimResult1, SearchFailedAt(3));
  EXPECT_EQ(s.OptimMetric, NoResult);
  NarrowPassbandSymmetric(PassProblem(Bandpass, Chebyshev, 2, {1000, 2000, 3000, 4000}, epsS2, 1), s);
  EXPECT_EQ(s.OptimResult1, SearchFailedAt(2));
  EXPECT_EQ(s.OptimResult2, SearchFailedAt(2));
}

}  // namespace
}  // namespace kalvorin::engine
