#pragma once

// The one record of a design: the requirement as the engine receives it, the order,
// and every result the variant rows read. The engine writes into it through a
// reference; the application owns the single instance.

#include <cstddef>
#include <utility>

#include "engine/types.h"

namespace kalvorin::engine {

// Exact marks that the variant operations and the rows compare against. They are not
// interchangeable: each says something different about a result field.
inline constexpr double SearchNotComputed = -100.0;  // not yet searched for this requirement
inline constexpr double NoResult = -1.0;             // absent result, or stopband edge not moved
// The search for an edge found no solution at prototype order n (written exactly as -100 - n).
constexpr double SearchFailedAt(int n) { return SearchNotComputed - static_cast<double>(n); }
// A result that left the double range (or came from a value that did, or is not a number
// at all): the engine stores this instead of inf or nan, and the rows show the result as
// absent. The margins of the searches return it for an evaluation that is not finite.
inline constexpr double OverflowSentinel = -111111111.0;
// A failed search at an order not above N: the search is not repeated at N.
constexpr bool FailedAtOrBelow(double field, int N) { return field < SearchNotComputed && field >= SearchFailedAt(N); }

struct DesignState {
  int OrderSpinArmed = 0;        // 0: a change of the order box is ignored
  int ShownToleranceSystem = 1;  // SystemNumber 1..4 of the tolerance texts now shown
  int LastFilterKind = 0;        // ListIndex 0..3 of the last new-requirement run's kind
  int LastApproximation = 0;     // ListIndex 0..3
  int LastRealization = 0;       // ListIndex: 0 analog, 1 digital
  int ActiveInputGrid = 0;       // 0 none yet, 1 tolerances and F1, F2, 2 F3, F4
  double dA = 0.0;               // passband ripple: shown system after reading, dB after the run
  double A0 = 0.0;               // stopband attenuation: likewise
  double MinRippleDA = 0.0;      // dB, least ripple at the design order with A0 kept
  double MaxAttenA0 = 0.0;       // dB, greatest attenuation at the design order with dA kept
  double F1 = 0.0;               // band edges, ascending; pre-warped for a digital design
  double F2 = 0.0;
  double F3 = 0.0;
  double F4 = 0.0;
  double EdgeLimit1 = 0.0;       // extreme value of each edge at the design order
  double EdgeLimit2 = 0.0;
  double EdgeLimit3 = 0.0;
  double EdgeLimit4 = 0.0;
  double SearchResult1 = SearchNotComputed;  // moved edges F1..F4 of the part-of-band variants
  double SearchResult2 = SearchNotComputed;
  double SearchResult3 = SearchNotComputed;
  double SearchResult4 = SearchNotComputed;
  double SearchMetric1 = 0.0;    // dB of the designs with a moved edge; NoResult when absent
  double SearchMetric2 = 0.0;
  double SearchMetric3 = 0.0;
  double OptimResult1 = 0.0;     // bandpass symmetric narrowing: new F2, new F3
  double OptimResult2 = 0.0;
  double OptimMetric = 0.0;      // dB ripple of the symmetric narrowing; NoResult when absent
  double OptimResult3 = 0.0;     // bandstop symmetric narrowing: new F1, new F4
  double OptimResult4 = 0.0;
  double AchievedSelectivity = 0.0;  // selectivity reached at the design order
  double BalancedDA = 0.0;       // dB, both tolerances improved together
  double BalancedA0 = 0.0;
  int Order = 0;                 // prototype order N (shown as 2N for bandpass and bandstop)
  double SamplingFrequency = 0.0;  // 0 for an analog design
};

// Every field of DesignState by its name, in the record's order: visit(name, &DesignState::Field)
// once per field. The one list of the fields, for whatever writes the whole record (the
// JSON state of kalvorin-cli); the check below fails the build when a field is added to
// the record and not here.
template <class Visit>
constexpr void ForEachDesignStateField(Visit&& visit) {
  visit("OrderSpinArmed", &DesignState::OrderSpinArmed);
  visit("ShownToleranceSystem", &DesignState::ShownToleranceSystem);
  visit("LastFilterKind", &DesignState::LastFilterKind);
  visit("LastApproximation", &DesignState::LastApproximation);
  visit("LastRealization", &DesignState::LastRealization);
  visit("ActiveInputGrid", &DesignState::ActiveInputGrid);
  visit("dA", &DesignState::dA);
  visit("A0", &DesignState::A0);
  visit("MinRippleDA", &DesignState::MinRippleDA);
  visit("MaxAttenA0", &DesignState::MaxAttenA0);
  visit("F1", &DesignState::F1);
  visit("F2", &DesignState::F2);
  visit("F3", &DesignState::F3);
  visit("F4", &DesignState::F4);
  visit("EdgeLimit1", &DesignState::EdgeLimit1);
  visit("EdgeLimit2", &DesignState::EdgeLimit2);
  visit("EdgeLimit3", &DesignState::EdgeLimit3);
  visit("EdgeLimit4", &DesignState::EdgeLimit4);
  visit("SearchResult1", &DesignState::SearchResult1);
  visit("SearchResult2", &DesignState::SearchResult2);
  visit("SearchResult3", &DesignState::SearchResult3);
  visit("SearchResult4", &DesignState::SearchResult4);
  visit("SearchMetric1", &DesignState::SearchMetric1);
  visit("SearchMetric2", &DesignState::SearchMetric2);
  visit("SearchMetric3", &DesignState::SearchMetric3);
  visit("OptimResult1", &DesignState::OptimResult1);
  visit("OptimResult2", &DesignState::OptimResult2);
  visit("OptimMetric", &DesignState::OptimMetric);
  visit("OptimResult3", &DesignState::OptimResult3);
  visit("OptimResult4", &DesignState::OptimResult4);
  visit("AchievedSelectivity", &DesignState::AchievedSelectivity);
  visit("BalancedDA", &DesignState::BalancedDA);
  visit("BalancedA0", &DesignState::BalancedA0);
  visit("Order", &DesignState::Order);
  visit("SamplingFrequency", &DesignState::SamplingFrequency);
}

namespace detail {

// Converts to any field type: a braced list of n of them initialises an aggregate exactly
// when it has at least n fields.
struct AnyField {
  template <class T>
  constexpr operator T() const noexcept {
    return T{};
  }
};

template <class T, std::size_t... I>
constexpr bool BracedFromFields(std::index_sequence<I...>) {
  return requires { T{(void(I), AnyField{})...}; };
}

constexpr std::size_t ListedDesignStateFields() {
  std::size_t n = 0;
  ForEachDesignStateField([&](const char*, auto) { ++n; });
  return n;
}

}  // namespace detail

static_assert(detail::BracedFromFields<DesignState>(std::make_index_sequence<detail::ListedDesignStateFields()>()) &&
                  !detail::BracedFromFields<DesignState>(
                      std::make_index_sequence<detail::ListedDesignStateFields() + 1>()),
              "ForEachDesignStateField must list every field of DesignState");

}  // namespace kalvorin::engine
