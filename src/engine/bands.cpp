#include "engine/bands.h"

#include <cmath>

#include "engine/band_geometry.h"
#include "engine/cancellation.h"

namespace kalvorin::engine {
namespace {

// Of two candidates for the limit of a passband edge, one per stopband edge: a
// candidate on the wrong side of the edge belongs to a stopband edge that does not
// restrict this move, so the other is taken; when both lie on the right side, the
// nearer one (the first on a tie).
//
// For an edge that moves up (the limit lies above it): the smaller candidate.
double LimitAboveEdge(double a, double b, double edge) {
  if (b < edge) return a;
  if (a < edge) return b;
  return a <= b ? a : b;
}
// For an edge that moves down (the limit lies below it): the larger candidate.
double LimitBelowEdge(double a, double b, double edge) {
  if (b > edge) return a;
  if (a > edge) return b;
  return a >= b ? a : b;
}

}  // namespace

double LowHighSelectivity(double F1, double F2) { return F2 / F1; }

// Bandpass: the prototype frequency of the harder stopband edge (band_geometry.h).
// Bandstop: P = (F3² − F1F4)/((F4 − F1)F3) and R = (F1F4 − F2²)/((F4 − F1)F2), whose
// reciprocals are the prototype frequencies of F3 and F2 (P < 0 for an F3 below the band
// centre, R < 0 for an F2 above it, and then the other edge is the harder one); the
// reciprocal of the larger. The same edge as HarderStopEdgeOf, but this quotient of the
// reciprocal is kept here because the minimal order and every result derived from it
// have always been computed from it: it and the direct quotient differ in the last bit
// for about half of all bandstop requirements. The numerators are differences of nearly
// equal products when the edges nearly coincide (the differences of edges are exact
// there, Sterbenz).
double BandSelectivity(double F1, double F2, double F3, double F4, FilterKind kind) {
  if (kind == FilterKind::Bandpass) return HarderStopEdgeOf(kind, {F1, F2, F3, F4}).Omega;
  const double P = DifferenceOfProducts(F3, F3, F1, F4) / ((F4 - F1) * F3);
  const double R = DifferenceOfProducts(F1, F4, F2, F2) / ((F4 - F1) * F2);
  return P >= R ? 1.0 / P : 1.0 / R;
}

// Lowpass: highest passband edge F2/ΩN (F2 kept), lowest stopband edge F1·ΩN (F1 kept);
// highpass the same two numbers for its stopband and passband edges.
void MapEdgesLowHigh(double omegaN, double F1, double F2, DesignState& state) {
  state.EdgeLimit1 = F2 / omegaN;
  state.EdgeLimit2 = F1 * omegaN;
}

// s ∓ h, h = (F3 − F2)ΩN/2, s = sqrt(h² + F2F3), are the two frequencies whose prototype
// frequency is ΩN for the passband F2..F3: the limits of the stopband edges. The
// passband edges have one candidate per stopband edge: X1 (from F4), X2 (from F1) for
// F2 with F3 kept, X3 (from F4), X4 (from F1) for F3 with F2 kept. For nearly equal
// edges and ΩN near 1 the factors of X1 and X4 are differences of nearly equal terms.
void MapEdgesBandpass(double omegaN, double F1, double F2, double F3, double F4,
                      DesignState& state) {
  const double h = (F3 - F2) * omegaN * 0.5;
  const double s = std::sqrt(h * h + F2 * F3);
  const double X1 = DifferenceOfProducts(F3, omegaN, F4, 1.0) * F4 / DifferenceOfProducts(F4, omegaN, F3, 1.0);
  const double X2 = (F3 * omegaN + F1) * F1 / (F1 * omegaN + F3);
  const double X3 = (F2 * omegaN + F4) * F4 / (F4 * omegaN + F2);
  const double X4 = DifferenceOfProducts(F1, 1.0, F2, omegaN) * F1 / DifferenceOfProducts(F2, 1.0, F1, omegaN);
  state.EdgeLimit1 = SmallerRoot(s, h, F2 * F3);
  state.EdgeLimit2 = LimitBelowEdge(X1, X2, F2);
  state.EdgeLimit3 = LimitAboveEdge(X3, X4, F3);
  state.EdgeLimit4 = s + h;
}

// s ∓ h, h = (F4 − F1)/(2ΩN), s = sqrt(h² + F1F4), are the two frequencies whose
// prototype frequency is ΩN for the passband edges F1 and F4: the limits of the
// stopband edges. Candidates: Y1 (from F3), Y2 (from F2) for F1 with F4 kept, Y3 (from
// F3), Y4 (from F2) for F4 with F1 kept. Both passband rules take the candidate beyond
// the edge when the other is not, so a limit never lands on the wrong side of its edge.
// The factors of Y1 and Y4 cancel like those of X1 and X4 of the bandpass.
void MapEdgesBandstop(double omegaN, double F1, double F2, double F3, double F4,
                      DesignState& state) {
  const double h = (F4 - F1) / (2.0 * omegaN);
  const double s = std::sqrt(h * h + F1 * F4);
  const double Y1 = DifferenceOfQuotient(F4, omegaN, F3) * F3 / DifferenceOfQuotient(F3, omegaN, F4);
  const double Y2 = (F4 / omegaN + F2) * F2 / (F2 / omegaN + F4);
  const double Y3 = (F1 / omegaN + F3) * F3 / (F3 / omegaN + F1);
  const double Y4 = -DifferenceOfQuotient(F1, omegaN, F2) * F2 / -DifferenceOfQuotient(F2, omegaN, F1);
  state.EdgeLimit1 = LimitAboveEdge(Y1, Y2, F1);
  state.EdgeLimit2 = SmallerRoot(s, h, F1 * F4);
  state.EdgeLimit3 = s + h;
  state.EdgeLimit4 = LimitBelowEdge(Y3, Y4, F4);
}

double RequiredSelectivity(FilterKind kind, double F1, double F2, double F3, double F4) {
  return HasFourEdges(kind) ? BandSelectivity(F1, F2, F3, F4, kind) : LowHighSelectivity(F1, F2);
}

}  // namespace kalvorin::engine
