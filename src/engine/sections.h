#pragma once

// Second-order sections of a filter given by zeros and poles, as the common signal-
// processing libraries lay them out: each section [b0 b1 b2 a0 a1 a2] in descending
// powers,
//   digital  (b0 + b1·z⁻¹ + b2·z⁻²) / (1 + a1·z⁻¹ + a2·z⁻²)   (a0 = 1),
//   analog   (b0·s² + b1·s + b2) / (a0·s² + a1·s + a2)       (a first-order section has
//            b0 = a0 = 0),
// whose product is the filter.
//
// Pairing: the pole pairs nearest the jω axis (analog, by the quality |p|/(2|Re p|)) or the
// unit circle (digital, by |p|) are served first, each with the nearest zero pair, or with
// real zeros when no pair is left (two different ones where there is a choice, so a
// bandpass section gets z = 1 and z = −1). A single real pole (odd orders) is a first-
// order section with at most one real zero: the zero at infinity of an odd elliptic
// filter stays out of it. Sections are listed from the lowest quality to the highest, so
// the sharpest resonances come last, where the signal has already been filtered.
//
// Gain: every section is scaled to the same magnitude at the passband's reference
// frequency (PassbandReference of the filter), the N-th root of the filter's gain there
// (0 dB, or −R dB at the centre of an even-order equiripple filter), so no section holds
// the 10^3000 of an order-1000 analog gain; the sign of the gain goes to the first
// section. Where a section vanishes at the reference (not the case for any filter the
// synthesis builds) the gain is spread evenly instead.

#include <array>
#include <complex>
#include <vector>

#include "engine/zpk.h"

namespace kalvorin::engine {

using Section = std::array<double, 6>;

struct SectionCascade {
  std::vector<Section> Sections;
  bool Finite = true;  // false when a coefficient left the double range (absurd edges)
};

SectionCascade CascadeSections(const Zpk& filter);

// The cascade's value at angular frequency ω (analog, s = jω) or at the normalized angle
// θ (digital, z = e^(jθ)), in long double.
std::complex<long double> EvaluateSections(const std::vector<Section>& sections, bool digital, long double x);

}  // namespace kalvorin::engine
