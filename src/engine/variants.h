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
// Of the two stopband edges of a bandpass or bandstop only the harder one (the smaller
// prototype frequency; the lower edge on a tie) is moved; the other field gets NoResult.
//
// Arguments: approximation (never Butterworth), N the prototype order, F1..F4 the
// required edges in ascending order, A0 and dA in dB.

#include "engine/design_state.h"

namespace kalvorin::engine {

// Ripple, dB, of the order-N design that meets A0 (epsS2 = eps_s²) exactly at the harder
// stopband edge of the edge set: 10 log10(eps_s² / L² + 1), L the discrimination there.
double AchievedPassRipple(FilterKind kind, Approximation approximation, int N, double F1, double F2,
                          double F3, double F4, double epsS2);

// Least stopband attenuation, dB, of the order-N design that keeps dA (epsP2 = eps_p²)
// with the stopband edge chosen by selector: 0 lowpass/highpass, 1 the stopband edge
// below a passband, 2 the one above: 10 log10(L² eps_p² + 1).
double AchievedStopAttenuation(FilterKind kind, Approximation approximation, int N, int selector, double F1,
                               double F2, double F3, double F4, double epsP2);

void VariantsLowpass(Approximation approximation, int N, double F1, double F2, double A0, double dA,
                     DesignState& state);
void VariantsHighpass(Approximation approximation, int N, double F1, double F2, double A0, double dA,
                      DesignState& state);
void VariantsBandpass(Approximation approximation, int N, double F1, double F2, double F3, double F4,
                      double A0, double dA, DesignState& state);
void VariantsBandstop(Approximation approximation, int N, double F1, double F2, double F3, double F4,
                      double A0, double dA, DesignState& state);

// The variant set of the kind, as the design driver calls it for every
// approximation but Butterworth.
void RunVariantSet(FilterKind kind, Approximation approximation, int N, double F1, double F2, double F3,
                   double F4, double A0, double dA, DesignState& state);

}  // namespace kalvorin::engine
