#pragma once

// Symmetric narrowing of the passband of a bandpass or bandstop: both required passband
// edges are moved into the passband by one factor m (0 < m <= 1) that keeps their product
// — the geometric centre of the band — fixed, until the design that meets A0 exactly at
// its harder stopband edge is attenuated by exactly dA at the required passband edges.
//
//   bandpass: a = F2/m, b = F3·m, trial edges F1, a, b, F4; m from sqrt(F2/F3) to 1
//   bandstop: a = F4/m, b = F1·m, trial edges b, F2, F3, a; m from 0 to 1

#include "engine/design_state.h"
#include "engine/searches.h"

namespace kalvorin::engine {

// G(m): attenuation at the required passband edge of the narrowed design, minus dA, in dB.
double NarrowingMargin(const SearchProblem& p, double m);

// Writes OptimMetric and, for bandpass, OptimResult1 (new F2) and OptimResult2 (new F3),
// for bandstop OptimResult3 (new F1) and OptimResult4 (new F4). A no-solution mark
// SearchFailedAt(N') in either edge field with N' <= N skips the search; no solution
// stores SearchFailedAt(N) in both and NoResult in OptimMetric.
void NarrowPassbandSymmetric(const SearchProblem& p, DesignState& state);

}  // namespace kalvorin::engine
