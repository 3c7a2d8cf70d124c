#pragma once

// Helpers the engine tests share.

#include <cmath>

#include "engine/design_state.h"
#include "engine/searches.h"
#include "engine/variants.h"

namespace kalvorin::engine::testing {

// ε² = 10^(dB/10) − 1, written out from its definition (not the engine's form of it).
inline double EpsSquared(double dB) { return std::expm1(0.1 * dB * std::log(10.0)); }

// The problem of a stopband search: its margin reads only ε_p² and A0.
inline SearchProblem StopProblem(FilterKind kind, Approximation approximation, int N, const BandEdges& edges,
                                 double epsP2, double A0) {
  SearchProblem p{kind, approximation, N, edges};
  p.EpsP2 = epsP2;
  p.A0 = A0;
  return p;
}

// The problem of a passband search or of the narrowing: its margin reads only ε_s² and dA.
inline SearchProblem PassProblem(FilterKind kind, Approximation approximation, int N, const BandEdges& edges,
                                 double epsS2, double dA) {
  SearchProblem p{kind, approximation, N, edges};
  p.EpsS2 = epsS2;
  p.dA = dA;
  return p;
}

// The variant set of a requirement as the design driver runs it.
inline void RunVariants(FilterKind kind, Approximation approximation, int N, const BandEdges& edges, double A0,
                        double dA, DesignState& state) {
  RunVariantSet(MakeSearchProblem(kind, approximation, N, edges, dA, A0), state);
}

// A state as a new requirement leaves it: every cached search result reset.
inline DesignState Fresh() {
  DesignState s;
  s.OptimResult1 = s.OptimResult2 = s.OptimResult3 = s.OptimResult4 = SearchNotComputed;
  return s;
}

}  // namespace kalvorin::engine::testing
