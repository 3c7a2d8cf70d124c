#pragma once

// The band geometry of every filter kind on the axis of the lowpass prototype whose
// passband edge is 1: where a frequency lands, and which stopband edge of a band filter
// is the harder one to meet. Every part of the engine and of the rows asks here, so the
// mapping and its tie rule are written once.
//
// Edge roles: lowpass F1 passband, F2 stopband; highpass F1 stopband, F2 passband;
// bandpass F1, F4 stopband and F2, F3 passband; bandstop F1, F4 passband and F2, F3
// stopband. Edges are in any one frequency scale (pre-warped for a digital design).

#include <cmath>

#include "engine/cancellation.h"
#include "engine/types.h"

namespace kalvorin::engine {

// Four band edges in ascending order: a requirement, or a trial edge set in which one
// edge has been moved. F3 and F4 are unused (0) for lowpass and highpass.
struct BandEdges {
  double F1 = 0.0;
  double F2 = 0.0;
  double F3 = 0.0;
  double F4 = 0.0;
};

// Ω(f), the prototype frequency of f for the kind, the passband edges of e mapping to 1:
//   lowpass  f / F1            highpass  F2 / f
//   bandpass |f² − F2F3| / ((F3 − F2) f)
//   bandstop (F4 − F1) f / |f² − F1F4|
// The differences f² − F2F3 and f² − F1F4 cancel for f next to the band centre, as for
// nearly equal edges; they are formed without that cancellation (cancellation.h).
// Inline, like the other two: the margins of the searches evaluate them in their inner
// loops.
inline double PrototypeFrequency(FilterKind kind, double f, const BandEdges& e) {
  switch (kind) {
    case FilterKind::Lowpass: return f / e.F1;
    case FilterKind::Highpass: return e.F2 / f;
    case FilterKind::Bandpass: return std::fabs(DifferenceOfProducts(f, f, e.F2, e.F3) / ((e.F3 - e.F2) * f));
    case FilterKind::Bandstop: break;
  }
  return (e.F4 - e.F1) * f / std::fabs(DifferenceOfProducts(f, f, e.F1, e.F4));
}

// The two stopband edges of a band filter: below and above the passband (bandpass F1 and
// F4) or the lower and upper edge of the stopband (bandstop F2 and F3). Lowpass has only
// an upper one (F2), highpass only a lower one (F1).
enum class StopEdge { Lower, Upper };

// The frequency of that edge in e.
inline double StopEdgeFrequency(FilterKind kind, StopEdge edge, const BandEdges& e) {
  switch (kind) {
    case FilterKind::Lowpass: return e.F2;
    case FilterKind::Highpass: return e.F1;
    case FilterKind::Bandpass: return edge == StopEdge::Lower ? e.F1 : e.F4;
    case FilterKind::Bandstop: break;
  }
  return edge == StopEdge::Lower ? e.F2 : e.F3;
}

// The stopband edge that is harder to meet, the one with the smaller prototype frequency
// (the lower edge on a tie, the upper when the two are not comparable), and that
// frequency, the selectivity the edge set asks for. Lowpass and highpass: their one
// stopband edge, Ω = F2/F1.
struct HarderStopEdge {
  StopEdge Edge = StopEdge::Lower;
  double Omega = 0.0;
};
inline HarderStopEdge HarderStopEdgeOf(FilterKind kind, const BandEdges& e) {
  if (!HasFourEdges(kind)) {
    const StopEdge only = kind == FilterKind::Lowpass ? StopEdge::Upper : StopEdge::Lower;
    return {only, e.F2 / e.F1};
  }
  const double lower = PrototypeFrequency(kind, StopEdgeFrequency(kind, StopEdge::Lower, e), e);
  const double upper = PrototypeFrequency(kind, StopEdgeFrequency(kind, StopEdge::Upper, e), e);
  if (lower <= upper) return {StopEdge::Lower, lower};
  return {StopEdge::Upper, upper};
}

}  // namespace kalvorin::engine
