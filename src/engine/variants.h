#pragma once

// The part-of-band variants of each filter kind: one band edge (or both passband edges
// together) moved as far as the slack of the order allows, with the achieved ripple or
// attenuation of the design that results.
//
// Moved edges go into SearchResult1..4 (the field numbered k holds the new Fk), their dB
// values into SearchMetric1..3. Every moved edge passes through one guarded search:
//   - a no-solution mark SearchFailedAt(N') with N' <= N skips it (metric NoResult);
//   - otherwise the search runs; no solution stores SearchFailedAt(N) and NoResult,
//     a found edge stores the edge and its achieved dB value.
// Of the two stopband edges of a bandpass or bandstop only the harder one
// (HarderStopEdgeOf) is moved; the other field gets NoResult.
//
// The variant set of a kind is a table (VariantSetOf): which searches run, which metric
// field each fills. The pairings are deliberate: the metric fields are numbered by what
// the rows show (1 passband ripple of one side, 2 stopband attenuation, 3 ripple of the
// other side), the result fields by the edge that moves.

#include <optional>
#include <span>

#include "engine/design_state.h"
#include "engine/searches.h"

namespace kalvorin::engine {

// Ripple, dB, of the order-N design that meets A0 exactly at the harder stopband edge of
// the edge set: 10 log10(eps_s² / L² + 1), L the discrimination there.
double AchievedPassRipple(const SearchProblem& p, const BandEdges& edges);

// Least stopband attenuation, dB, of the order-N design that keeps dA with its stopband
// starting at the edge stopEdge of the edge set: 10 log10(L² eps_p² + 1).
double AchievedStopAttenuation(const SearchProblem& p, const BandEdges& edges, double stopEdge);

// One row of a variant set: the search, the metric field its dB value goes to, and for
// the stopband searches of a band kind the stopband edge it moves (it runs only when that
// edge is the harder one).
struct VariantSearch {
  EdgeSearch Search;
  double DesignState::*Metric;
  std::optional<StopEdge> OnlyFor;
};

std::span<const VariantSearch> VariantSetOf(FilterKind kind);

// The variant set of the kind, as the design driver calls it for every approximation but
// Butterworth: the searches of its table, then for the band kinds the symmetric narrowing.
void RunVariantSet(const SearchProblem& p, DesignState& state);

}  // namespace kalvorin::engine
