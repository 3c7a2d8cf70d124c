#include "engine/variants.h"

#include <cmath>

#include "engine/characteristic.h"
#include "engine/narrowing.h"

namespace kalvorin::engine {

namespace {

// Highpass stores its moved stopband edge F1 with SearchMetric2 and its moved passband
// edge F2 with SearchMetric1, the bandstop its moved F4 with SearchMetric3: the metric
// fields follow the rows that show them, the result fields the edge numbers.
constexpr VariantSearch LowpassSet[] = {
    {EdgeSearch::PassDown, &DesignState::SearchMetric1, std::nullopt},  // F1
    {EdgeSearch::StopUp, &DesignState::SearchMetric2, std::nullopt},    // F2
};
constexpr VariantSearch HighpassSet[] = {
    {EdgeSearch::StopDown, &DesignState::SearchMetric2, std::nullopt},  // F1
    {EdgeSearch::PassUp, &DesignState::SearchMetric1, std::nullopt},    // F2
};
constexpr VariantSearch BandpassSet[] = {
    {EdgeSearch::PassUp, &DesignState::SearchMetric1, std::nullopt},         // F2
    {EdgeSearch::PassDown, &DesignState::SearchMetric3, std::nullopt},       // F3
    {EdgeSearch::StopDown, &DesignState::SearchMetric2, StopEdge::Lower},    // F1
    {EdgeSearch::StopUp, &DesignState::SearchMetric2, StopEdge::Upper},      // F4
};
constexpr VariantSearch BandstopSet[] = {
    {EdgeSearch::PassUp, &DesignState::SearchMetric3, std::nullopt},         // F4
    {EdgeSearch::PassDown, &DesignState::SearchMetric1, std::nullopt},       // F1
    {EdgeSearch::StopUp, &DesignState::SearchMetric2, StopEdge::Lower},      // F2
    {EdgeSearch::StopDown, &DesignState::SearchMetric2, StopEdge::Upper},    // F3
};

double& SearchResultField(DesignState& state, int k) {
  double DesignState::*const fields[] = {&DesignState::SearchResult1, &DesignState::SearchResult2,
                                         &DesignState::SearchResult3, &DesignState::SearchResult4};
  return state.*fields[k - 1];
}

bool IsStopSearch(EdgeSearch search) { return search == EdgeSearch::StopDown || search == EdgeSearch::StopUp; }

// One guarded search. A mark of a failure at an order not above N skips the search (the
// mark stays and the metric is NoResult). Otherwise no solution (0.0) becomes
// SearchFailedAt(N) with metric NoResult, and a found edge gets its achieved dB value (a
// value that is not finite counts as no solution).
void GuardedSearch(const SearchProblem& p, const VariantSearch& row, DesignState& state) {
  const int k = MovedEdge(row.Search, p.FilterKind);
  double& field = SearchResultField(state, k);
  double& metric = state.*row.Metric;
  if (FailedAtOrBelow(field, p.N)) {
    metric = NoResult;
    return;
  }
  const double r = RunSearch(row.Search, p);
  if (r > 0.0) {
    const BandEdges moved = WithEdge(p.Edges, k, r);
    const double value =
        IsStopSearch(row.Search) ? AchievedStopAttenuation(p, moved, r) : AchievedPassRipple(p, moved);
    if (std::isfinite(value)) {
      metric = value;
      field = r;
      return;
    }
  }
  metric = NoResult;
  field = SearchFailedAt(p.N);
}

}  // namespace

double AchievedPassRipple(const SearchProblem& p, const BandEdges& edges) {
  const double omega = HarderStopEdgeOf(p.FilterKind, edges).Omega;
  const long double lnL = LogDiscrimination(p.Approximation, p.N, omega);
  return static_cast<double>(
      DecibelsOfOnePlusExp(std::log(static_cast<long double>(p.EpsS2)) - 2.0L * lnL));
}

double AchievedStopAttenuation(const SearchProblem& p, const BandEdges& edges, double stopEdge) {
  const double omega = PrototypeFrequency(p.FilterKind, stopEdge, edges);
  const long double lnL = LogDiscrimination(p.Approximation, p.N, omega);
  return static_cast<double>(
      DecibelsOfOnePlusExp(2.0L * lnL + std::log(static_cast<long double>(p.EpsP2))));
}

std::span<const VariantSearch> VariantSetOf(FilterKind kind) {
  switch (kind) {
    case FilterKind::Lowpass: return LowpassSet;
    case FilterKind::Highpass: return HighpassSet;
    case FilterKind::Bandpass: return BandpassSet;
    case FilterKind::Bandstop: break;
  }
  return BandstopSet;
}

void RunVariantSet(const SearchProblem& p, DesignState& state) {
  const StopEdge harder = HarderStopEdgeOf(p.FilterKind, p.Edges).Edge;
  for (const VariantSearch& row : VariantSetOf(p.FilterKind)) {
    if (row.OnlyFor && *row.OnlyFor != harder) {
      SearchResultField(state, MovedEdge(row.Search, p.FilterKind)) = NoResult;
      continue;
    }
    GuardedSearch(p, row, state);
  }
  if (HasFourEdges(p.FilterKind)) NarrowPassbandSymmetric(p, state);
}

}  // namespace kalvorin::engine
