#include "core/design_run.h"

#include <initializer_list>

#include "core/tolerance.h"
#include "engine/design.h"

namespace kalvorin::core {

namespace {

using engine::DesignState;
using engine::SearchNotComputed;

// A new requirement invalidates what the variant searches cached for the old one, also
// when the new requirement is then rejected.
void ResetCachedSearches(DesignState& s) {
  s.SearchResult1 = s.SearchResult2 = s.SearchResult3 = s.SearchResult4 = SearchNotComputed;
  s.OptimResult1 = s.OptimResult2 = s.OptimResult3 = s.OptimResult4 = SearchNotComputed;
}

// Stores an accepted requirement as a whole, the tolerances in dB. F3 and F4 belong to
// bandpass and bandstop; the other kinds leave them as they were.
void Store(const Requirement& r, const Choices& ch, DesignState& s) {
  const DecibelPair db = ToDecibels(ch.ToleranceSystem, r.First, r.Second);
  s.dA = db.dA;
  s.A0 = db.A0;
  s.F1 = r.F1;
  s.F2 = r.F2;
  if (HasFourEdges(ch.FilterKind)) {
    s.F3 = r.F3;
    s.F4 = r.F4;
  }
  s.SamplingFrequency = r.SamplingFrequency;
  s.ShownToleranceSystem = engine::SystemNumber(ch.ToleranceSystem);
  s.LastFilterKind = engine::ListIndex(ch.FilterKind);
  s.LastApproximation = engine::ListIndex(ch.Approximation);
  s.LastRealization = engine::ListIndex(ch.Realization);
}

// An order-only run needs a requirement accepted before: ascending positive edges (what
// the checker guarantees). Before the first one the state holds zeros, which define no
// filter. It must also be a requirement of the kind now selected: after a change of kind
// whose requirement was rejected (a lowpass turned bandpass without F3, F4), the stored
// edges are those of the other kind, and designing them as this kind would show a filter
// nobody asked for.
bool HoldsARequirement(const DesignState& s, const Choices& ch) {
  if (s.LastFilterKind != engine::ListIndex(ch.FilterKind)) return false;
  const bool lowHigh = s.F1 > 0.0 && s.F2 > s.F1;
  if (!HasFourEdges(ch.FilterKind)) return lowHigh;
  return lowHigh && s.F3 > s.F2 && s.F4 > s.F3;
}

// The variant searches skip an edge whose search failed at an order not above the current
// one: with more order there is more slack, and a search that found the margin without a
// sign change finds it so again. Below the minimal order that reasoning does not hold: the
// requirement itself is not met there, so every search fails for want of slack, and such a
// failure says nothing about the orders that meet the requirement. An order typed into the
// order box passes through such orders on its way ("1" on the way to "12"); without this,
// the part-of-band variants of the order finally asked for would stay absent. So before a
// run at or above the minimal order, failures recorded below it are forgotten (the edges
// are searched again); failures at the minimal order or above keep suppressing the search.
void ForgetFailuresBelowTheMinimalOrder(DesignState& s, const Choices& ch) {
  const int minimal = engine::MinimalOrderOf(ch.FilterKind, ch.Approximation, s.F1, s.F2, s.F3, s.F4,
                                             s.dA, s.A0);
  const int order = s.Order == 0 ? minimal : s.Order;
  if (order < minimal) return;
  for (double* field : {&s.SearchResult1, &s.SearchResult2, &s.SearchResult3, &s.SearchResult4, &s.OptimResult1,
                        &s.OptimResult2, &s.OptimResult3, &s.OptimResult4}) {
    const bool failure = *field < SearchNotComputed;
    if (failure && *field > engine::SearchFailedAt(minimal)) *field = SearchNotComputed;
  }
}

}  // namespace

RunOutcome RunDesign(int mode, const RunInputs& in, DesignState& s) {
  RunOutcome out;
  const Choices& ch = in.Current;
  if (IsNewRequirement(mode)) {
    ResetCachedSearches(s);
    const CheckResult checked = CheckRequirement(in.Texts, ch, in.Separator, in.Numbers);
    if (!checked.Accepted) {
      out.Message = checked.Message;
      return out;
    }
    Store(checked.Value, ch, s);
    engine::DesignFilter(ch.FilterKind, ch.Approximation, s.F1, s.F2, s.F3, s.F4, s.dA, s.A0, 0.0, s);
    out.OrderBox = OrderBoxFor(s.Order, ch.FilterKind);
  } else {
    if (!HoldsARequirement(s, ch)) return out;
    ForgetFailuresBelowTheMinimalOrder(s, ch);
    engine::DesignFilter(ch.FilterKind, ch.Approximation, s.F1, s.F2, s.F3, s.F4, s.dA, s.A0, static_cast<double>(s.Order), s);
  }
  out.Designed = true;
  out.Rows = ShowVariants(s, RowContext{ch.FilterKind, ch.Approximation, ch.ToleranceSystem, in.Separator, in.WithCells});
  out.BandstopOffer = BandstopOfferFor(s, ch, in.Separator);
  return out;
}

OrderOutcome RunOrderEstimate(const RunInputs& in) {
  OrderOutcome out;
  const Choices& ch = in.Current;
  const CheckResult checked = CheckRequirement(in.Texts, ch, in.Separator, in.Numbers);
  if (!checked.Accepted) {
    out.Message = checked.Message;
    return out;
  }
  // The record a new-requirement run stores, so that the order is that of the same edges
  // and decibels the design would use.
  DesignState s;
  Store(checked.Value, ch, s);
  const int factor = HasFourEdges(ch.FilterKind) ? 2 : 1;
  out.Accepted = true;
  out.MinimalOrder = factor * engine::MinimalOrderOf(ch.FilterKind, ch.Approximation, s.F1, s.F2, s.F3, s.F4, s.dA, s.A0);
  out.ExactOrder = factor * engine::ExactOrderOf(ch.FilterKind, ch.Approximation, s.F1, s.F2, s.F3, s.F4, s.dA, s.A0);
  return out;
}

}  // namespace kalvorin::core
