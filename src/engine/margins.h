#pragma once

// The attenuation margins that the edge searches and the narrowing drive to zero: the
// attenuation of a trial design at a frequency, minus a required attenuation, in dB.
// Computed from ln r (characteristic.h), so each is finite and has its true sign however
// large r is; OverflowSentinel only when ln r is not finite.
//
// e2 is the squared ripple factor that scales the characteristic, Aref the required dB.

#include "engine/characteristic.h"

namespace kalvorin::engine {

// 10 log10(e2 r + 1) - Aref, r the inverse-form characteristic at f: the attenuation at
// f of the design whose stopband starts at d.OmegaSel and whose passband edge has the
// attenuation given by e2, minus Aref.
double AttenuationMarginInverse(const TrialDesign& d, double f, double Aref, double e2);

// 10 log10(e2 r / s² + 1) - Aref, r the direct-form characteristic at f, with ln s in
// place of the discrimination s, which may pass the double range.
double AttenuationMarginDirectLog(const TrialDesign& d, double f, double Aref, double e2, long double lnS);

// The direct margin of a design that meets its stopband attenuation exactly at OmegaSel:
// s = L, the discrimination that order N reaches at OmegaSel. The Zolotarev-Cauer
// characteristic of selectivity OmegaSel and that discrimination share one degree
// modulus, so both come from one pass over the sn values.
double PassbandMargin(const TrialDesign& d, double f, double Aref, double e2);

// The inverse and the passband margin with lnE2 = ln e2 given in place of e2 (the same
// double std::log(e2) gives): a search evaluates its margin many times with one e2 and
// takes the logarithm once.
double AttenuationMarginInverseLn(const TrialDesign& d, double f, double Aref, double lnE2);
double PassbandMarginLn(const TrialDesign& d, double f, double Aref, double lnE2);

}  // namespace kalvorin::engine
