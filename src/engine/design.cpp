#include "engine/design.h"

#include <cfloat>
#include <cmath>
#include <numbers>

#include "engine/bands.h"
#include "engine/edge_scale.h"
#include "engine/order.h"
#include "engine/variants.h"

namespace kalvorin::engine {
namespace {

constexpr long double Ln10 = std::numbers::ln10_v<long double>;

// 10·log10(1 + y) in dB, without the cancellation of the sum for small y.
long double DecibelsOfOnePlus(long double y) { return 10.0L * std::log1p(y) / Ln10; }

// A result that left the double range, or came from a value that did, is stored as
// the overflow mark: the table shows such a result as absent, never as inf or nan.
double Checked(long double value) {
  if (!(std::fabs(value) <= DBL_MAX)) return OverflowSentinel;  // also a NaN
  return static_cast<double>(value);
}

// As Checked, for a result derived from an intermediate value that may itself have left
// the double range.
double CheckedFrom(long double value, bool intermediateFinite) {
  return intermediateFinite ? Checked(value) : OverflowSentinel;
}

// The order argument as the prototype order N: truncated toward zero, clamped into int.
int TruncatedOrder(double order) {
  if (!(order > -MaxExactOrder)) return 0;  // also a NaN
  if (order > MaxExactOrder) return static_cast<int>(MaxExactOrder);
  return static_cast<int>(order);
}

// A frequency result scaled back from the normalized edges: one that leaves the double
// range on the way is stored as the overflow mark, as every other result that does.
double ScaledBack(double x, int e) {
  const double y = ScaledFrequency(x, e);
  return std::isfinite(y) ? y : OverflowSentinel;
}
double LimitScaledBack(double x, int e) {
  const double y = ScaledLimit(x, e);
  return std::isfinite(y) ? y : OverflowSentinel;
}

void DesignNormalized(EllipticForm form, FilterKind kind, Approximation approximation, double F1, double F2,
                      double F3, double F4, double dA, double A0, double order, DesignState& state);

}  // namespace

int MinimalOrderOf(FilterKind kind, Approximation approximation, double F1, double F2, double F3, double F4,
                   double dA, double A0) {
  const int e = EdgeScaleExponent(kind, F1, F2, F3, F4);
  return MinimalOrder(FamilyOf(approximation), RippleFactorSquared(A0), RippleFactorSquared(dA),
                      RequiredSelectivity(kind, std::ldexp(F1, -e), std::ldexp(F2, -e), std::ldexp(F3, -e),
                                          std::ldexp(F4, -e)));
}

double ExactOrderOf(FilterKind kind, Approximation approximation, double F1, double F2, double F3, double F4,
                    double dA, double A0) {
  return ExactOrder(FamilyOf(approximation), RippleFactorSquared(A0), RippleFactorSquared(dA),
                    RequiredSelectivity(kind, F1, F2, F3, F4));
}

// The common results of a requirement at its minimal order (order = 0.0) or at a given
// order, in this order: the family t, the squared ripple factors εp², εs², the
// selectivity Ωs, the order N, the discrimination W that N reaches at Ωs, the one-sided
// improvements of each tolerance, the selectivity ΩN that N reaches, the edge limits,
// and the balanced tolerances: with ρ = 10^(−A0/20) / (1 − 10^(−dA/20)), the ratio of
// stopband bound to passband deviation of the requirement, x = BalancedDeviation(ρ, W)
// is the passband deviation and ρx the stopband bound of the design of discrimination
// exactly W that keeps that ratio.
void DesignFilter(FilterKind kind, Approximation approximation, double F1, double F2, double F3, double F4,
                  double dA, double A0, double order, DesignState& state) {
  DesignFilterInForm(EllipticForm::Fast, kind, approximation, F1, F2, F3, F4, dA, A0, order, state);
}

// The design on the edges divided by 2^e (edge_scale.h), its frequency results multiplied
// by 2^e. The engine reads only marks from the result fields (a failure remembered at an
// order), which are not scaled, so the record itself needs no normalization; the fields
// scaled back are exactly those this run writes: the edge limits, and for every
// approximation but Butterworth the moved edges of the kind's searches (SearchResult1,
// 2 for lowpass and highpass, all four and the narrowing's pair for bandpass and
// bandstop).
void DesignFilterInForm(EllipticForm form, FilterKind kind, Approximation approximation, double F1, double F2,
                        double F3, double F4, double dA, double A0, double order, DesignState& state) {
  const int e = EdgeScaleExponent(kind, F1, F2, F3, F4);
  DesignNormalized(form, kind, approximation, std::ldexp(F1, -e), std::ldexp(F2, -e), std::ldexp(F3, -e),
                   std::ldexp(F4, -e), dA, A0, order, state);
  if (e == 0) return;
  const bool four = HasFourEdges(kind);
  for (double* limit : {&state.EdgeLimit1, &state.EdgeLimit2, &state.EdgeLimit3, &state.EdgeLimit4}) {
    if (!four && (limit == &state.EdgeLimit3 || limit == &state.EdgeLimit4)) continue;
    *limit = LimitScaledBack(*limit, e);
  }
  if (!DescriptorOf(approximation).PartOfBandSearches) return;
  state.SearchResult1 = ScaledBack(state.SearchResult1, e);
  state.SearchResult2 = ScaledBack(state.SearchResult2, e);
  if (!four) return;
  state.SearchResult3 = ScaledBack(state.SearchResult3, e);
  state.SearchResult4 = ScaledBack(state.SearchResult4, e);
  double& P = kind == FilterKind::Bandpass ? state.OptimResult1 : state.OptimResult3;
  double& Q = kind == FilterKind::Bandpass ? state.OptimResult2 : state.OptimResult4;
  P = ScaledBack(P, e);
  Q = ScaledBack(Q, e);
}

namespace {

void DesignNormalized(EllipticForm form, FilterKind kind, Approximation approximation, double F1, double F2,
                      double F3, double F4, double dA, double A0, double order, DesignState& state) {
  const int t = FamilyOf(approximation);
  const double epsP2 = RippleFactorSquared(dA);
  const double epsS2 = RippleFactorSquared(A0);
  const double omegaS = RequiredSelectivity(kind, F1, F2, F3, F4);

  int N = 0;
  if (order == 0.0) {
    N = MinimalOrder(t, epsS2, epsP2, omegaS);
    state.Order = N;
  } else {
    N = TruncatedOrder(order);
  }

  const double W = AchievableDiscrimination(N, t, omegaS);
  const bool discriminationFinite = std::isfinite(W);
  const long double W2 = static_cast<long double>(W) * W;  // no overflow in long double
  state.MinRippleDA = CheckedFrom(DecibelsOfOnePlus(epsS2 / W2), discriminationFinite);
  state.MaxAttenA0 = CheckedFrom(DecibelsOfOnePlus(W2 * epsP2), discriminationFinite);

  const double omegaN = AchievableSelectivity(epsP2, epsS2, N, t);
  state.AchievedSelectivity = Checked(omegaN);

  if (kind == FilterKind::Lowpass || kind == FilterKind::Highpass) {
    MapEdgesLowHigh(omegaN, F1, F2, state);
  } else if (kind == FilterKind::Bandpass) {
    MapEdgesBandpass(omegaN, F1, F2, F3, F4, state);
  } else {
    MapEdgesBandstop(omegaN, F1, F2, F3, F4, state);
  }
  const bool selectivityFinite = std::isfinite(omegaN);
  state.EdgeLimit1 = CheckedFrom(state.EdgeLimit1, selectivityFinite);
  state.EdgeLimit2 = CheckedFrom(state.EdgeLimit2, selectivityFinite);
  if (HasFourEdges(kind)) {
    state.EdgeLimit3 = CheckedFrom(state.EdgeLimit3, selectivityFinite);
    state.EdgeLimit4 = CheckedFrom(state.EdgeLimit4, selectivityFinite);
  }

  const double rho = std::pow(10.0, -0.05 * A0) / -std::expm1(-0.05 * dA * std::numbers::ln10);
  const bool balancedInputsFinite = discriminationFinite && std::isfinite(rho);
  const long double x = balancedInputsFinite ? BalancedDeviation(rho, W) : 0.5L;
  state.BalancedDA = CheckedFrom(-20.0L * std::log1p(-x) / Ln10, balancedInputsFinite);
  state.BalancedA0 = CheckedFrom(-20.0L * std::log10(rho * x), balancedInputsFinite);

  if (!DescriptorOf(approximation).PartOfBandSearches) {
    // No variant set: the part-of-band results are absent.
    state.SearchMetric1 = NoResult;
    state.SearchMetric2 = NoResult;
    state.SearchMetric3 = NoResult;
    state.OptimMetric = NoResult;
    return;
  }

  RunVariantSet(MakeSearchProblem(kind, approximation, N, {F1, F2, F3, F4}, dA, A0, form), state);
}

}  // namespace

}  // namespace kalvorin::engine
