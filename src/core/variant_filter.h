#pragma once

// The filter of a design variant, as both front ends show it: zeros, poles and gain,
// second-order sections, and the response on a set of frequencies.
//
// The filter of variant V is the standard filter of the chosen approximation at the
// design's prototype order that meets the row of V exactly: its ripple R at the row's
// passband edges and its attenuation A at the binding stopband edge (engine/synthesis.h
// says which edges are the reference of each approximation). It is built on the row's
// edges as the design record stores them, so a digital filter (bilinear transform on the
// pre-warped axis) meets each edge at its frequency exactly.
//
// Conventions, those of the common signal-processing libraries:
//   - analog filters in the s-plane of ω = 2π·f, f in the unit of the edges (edges in Hz
//     give rad/s); digital filters in the z-plane at the design's sampling frequency;
//   - zeros and poles with each conjugate pair side by side (positive imaginary part
//     first) and the real roots last; analog zeros at infinity are not listed;
//   - sections [b0 b1 b2 a0 a1 a2] in descending powers of s, or in ascending powers of
//     z⁻¹ with a0 = 1; an analog first-order section has b0 = a0 = 0, a digital one
//     b2 = a2 = 0; each section has about unity gain at the passband's reference
//     frequency, the sharpest resonances come last (engine/sections.h).
//
// Example, the bandpass of the README at 8000 Hz, variant 1:
//   const VariantFilter f = FilterOfVariant(state, choices, 1);
//   if (f.Available) { use f.Sections; ResponseOf(f, DefaultResponseGrid(state, choices, 500)); }
//   else            { show f.Reason; }

#include <array>
#include <cstdint>
#include <complex>
#include <optional>
#include <string>
#include <vector>

#include "core/requirement.h"
#include "core/variant_rows.h"
#include "engine/design_state.h"
#include "engine/zpk.h"

namespace kalvorin::core {

struct VariantFilter {
  int Variant = 0;                 // 1..11
  bool Available = false;          // false: Reason says why, every other field is empty
  std::string Reason;              // one of the texts of messages.h
  bool Digital = false;            // domain: z when true, s otherwise
  double SamplingFrequency = 0.0;  // Fs of a digital filter, 0 for an analog one
  std::vector<std::complex<double>> Zeros;
  std::vector<std::complex<double>> Poles;
  // gain = GainSign·10^Log10Gain. Gain is empty when it leaves the double range (an
  // analog filter of order 1000 with edges in Hz has a gain near 10^3000).
  std::optional<double> Gain;
  double Log10Gain = 0.0;
  int GainSign = 1;
  std::vector<std::array<double, 6>> Sections;
  // The sections are empty, with SectionsReason set, when a coefficient would leave the
  // double range (edges near the top of it); the zeros and poles are still given.
  std::string SectionsReason;
  // The filter in the engine's long double form, which ResponseOf evaluates.
  engine::Zpk Exact;
  // What it was built from: the prototype order N, the ripple R (the row's; for a
  // Zolotarev-Cauer row that asks a hair more of its order than it gives, the ripple that
  // meets the row's A, engine/synthesis.h), the attenuation the filter reaches in its
  // stopband (the row's A; for Zolotarev-Cauer the value of the degree equation, at least
  // A but for rounding) and the row's edges as stored.
  int PrototypeOrder = 0;
  double Ripple_dB = 0.0;
  double Attenuation_dB = 0.0;
  std::vector<double> StoredEdges;
};

// The filter of variant 1..11 of the design in state, for the current choices (the same
// choices the table rows are computed with). A variant that the table shows as "*******",
// a variant 8..11 of a lowpass or highpass, and a variant whose transition band is below
// the resolution of its edges are not available, with their reason. The variant number
// must be 1..11 (the command line rejects others as a usage error).
VariantFilter FilterOfVariant(const engine::DesignState& state, const Choices& choices, int variant);

// The same from a row already computed (ShowVariants), without computing the rows again.
VariantFilter FilterOfRow(const engine::DesignState& state, const Choices& choices, const VariantRow& row);

// How many filters of available rows FilterOfRow (and so FilterOfVariant and
// FiltersOfVariants) has synthesized in this process, on any thread: what the tests read
// to show that a view draws the filter it is handed instead of making one of its own.
std::uint64_t FiltersSynthesized();

// The filters of every variant of the kind (7 or 11), in variant order.
std::vector<VariantFilter> FiltersOfVariants(const engine::DesignState& state, const Choices& choices);

// The response at frequencies in the user's unit (the unit of the edges):
//   Attenuation_dB  positive = attenuated, as the table shows tolerances
//   Phase_rad       arg H, principal value in (−π, π]
//   GroupDelay      seconds for a digital filter (with Fs in Hz), the reciprocal unit of
//                   ω for an analog one (seconds for edges in Hz)
// Every value is finite; a frequency on a transmission zero gets a large finite
// attenuation. Empty vectors for a filter that is not available.
struct FilterResponse {
  std::vector<double> Frequency;
  std::vector<double> Attenuation_dB;
  std::vector<double> Phase_rad;
  std::vector<double> GroupDelay;
};

FilterResponse ResponseOf(const VariantFilter& filter, const std::vector<double>& frequencies);

// The default frequency grid: `points` frequencies spaced logarithmically from a decade
// below the requirement's lowest edge to a decade above its highest, or to Fs/2 for a
// digital design when that comes first (Fs/2 itself is the last point then); from or to
// the edge itself where a decade beyond it leaves the double range. One point
// is the lower end alone; zero or fewer give nothing.
std::vector<double> DefaultResponseGrid(const engine::DesignState& state, const Choices& choices, int points);

// The range the command line accepts for the number of response points.
inline constexpr int MaxResponsePoints = 1000000;

}  // namespace kalvorin::core
