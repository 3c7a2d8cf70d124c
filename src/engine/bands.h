#pragma once

// Selectivity of a requirement with band edges F1 < F2 < F3 < F4, and the limits to
// which each edge can move at the selectivity an order reaches. The edge roles and the
// prototype frequency of each kind are those of band_geometry.h. Edges are in any one
// frequency scale (pre-warped for a digital design); limits come out in the same scale.

#include "engine/design_state.h"

namespace kalvorin::engine {

// Ωs of a lowpass or highpass requirement: F2 / F1.
double LowHighSelectivity(double F1, double F2);

// Ωs of a bandpass or bandstop (any other kind) requirement: the prototype
// frequency of the stopband edge that is harder to meet.
double BandSelectivity(double F1, double F2, double F3, double F4, FilterKind kind);

// Ωs of a requirement of any kind: LowHighSelectivity or BandSelectivity.
double RequiredSelectivity(FilterKind kind, double F1, double F2, double F3, double F4);

// The limits to which each band edge can move, the others kept, at the selectivity ΩN
// that the design order reaches: the edge value whose prototype frequency (or, for a
// passband edge, that of the stopband edge restricting it) equals ΩN. They write
// EdgeLimit1, EdgeLimit2 (lowpass and highpass) or EdgeLimit1..EdgeLimit4.
void MapEdgesLowHigh(double omegaN, double F1, double F2, DesignState& state);
void MapEdgesBandpass(double omegaN, double F1, double F2, double F3, double F4,
                      DesignState& state);
void MapEdgesBandstop(double omegaN, double F1, double F2, double F3, double F4,
                      DesignState& state);

}  // namespace kalvorin::engine
