#pragma once

#include "engine/design_state.h"

namespace kalvorin::engine {

// The single entry of the design engine: the filter kind and the approximation (types.h),
// edges ascending (pre-warped for a digital design), dA and A0 in dB,
// order the prototype order or 0.0 for the minimal order. Writes only into state.
void DesignFilter(FilterKind kind, Approximation approximation, double F1, double F2, double F3, double F4,
                  double dA, double A0, double order, DesignState& state);

// The minimal prototype order DesignFilter finds for the same arguments and order 0.0.
int MinimalOrderOf(FilterKind kind, Approximation approximation, double F1, double F2, double F3, double F4,
                   double dA, double A0);

}  // namespace kalvorin::engine
