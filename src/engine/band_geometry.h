#pragma once

// The band geometry of every filter kind on the axis of the lowpass prototype whose
// passband edge is 1: where a frequency lands, and which stopband edge of a band filter
// is the harder one to meet. Every part of the engine and of the rows asks here, so the
// mapping and its tie rule are written once.
//
// Edge roles: lowpass F1 passband, F2 stopband; highpass F1 stopband, F2 passband;
// bandpass F1, F4 stopband and F2, F3 passband; bandstop F1, F4 passband and F2, F3
// stopband. Edges are in any one frequency scale (pre-warped for a digital design).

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
double PrototypeFrequency(FilterKind kind, double f, const BandEdges& e);

// The two stopband edges of a band filter: below and above the passband (bandpass F1 and
// F4) or the lower and upper edge of the stopband (bandstop F2 and F3). Lowpass has only
// an upper one (F2), highpass only a lower one (F1).
enum class StopEdge { Lower, Upper };

// The frequency of that edge in e.
double StopEdgeFrequency(FilterKind kind, StopEdge edge, const BandEdges& e);

// The stopband edge that is harder to meet, the one with the smaller prototype frequency
// (the lower edge on a tie, the upper when the two are not comparable), and that
// frequency, the selectivity the edge set asks for. Lowpass and highpass: their one
// stopband edge, Ω = F2/F1.
struct HarderStopEdge {
  StopEdge Edge = StopEdge::Lower;
  double Omega = 0.0;
};
HarderStopEdge HarderStopEdgeOf(FilterKind kind, const BandEdges& e);

}  // namespace kalvorin::engine
