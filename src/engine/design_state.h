#pragma once

// The one record of a design: the requirement as the engine receives it, the order,
// and every result the variant rows read. The engine writes into it through a
// reference; the application owns the single instance.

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

}  // namespace kalvorin::engine
