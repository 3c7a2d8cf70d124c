/*
 * Turns rows of the variant table into filters and evaluates their responses. FilterOfVariant and
 * FiltersOfVariants compute the rows with ShowVariants and pass them to FilterOfRow, which has the
 * engine synthesize the filter and copies the result into plain doubles and sections. The engine's
 * own form travels along in Exact, and ResponseOf evaluates that rather than the rounded copies.
 * Failures come back as a VariantFilter with a Reason, and the process-wide synthesis counter is
 * the only state kept between calls.
 */
#include "core/variant_filter.h"

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <numbers>

#include "core/messages.h"
#include "engine/prototype.h"
#include "engine/response.h"
#include "engine/sections.h"
#include "engine/synthesis.h"

namespace kalvorin::core {
namespace {

RowContext ContextOf(const Choices& choices) {
  RowContext ctx;
  ctx.FilterKind = choices.FilterKind;
  ctx.Approximation = choices.Approximation;
  ctx.ToleranceSystem = choices.ToleranceSystem;
  // Has no effect on the result: MakeRow uses the separator only when it writes cells.
  ctx.Separator = '.';
  ctx.WithCells = false;  // a filter is built from a row's numbers
  return ctx;
}

VariantFilter NotAvailable(int variant, std::string_view reason) {
  VariantFilter f;
  f.Variant = variant;
  f.Reason = std::string(reason);
  return f;
}

// Ok maps to an empty text; FilterOfRow asks only after it has seen another status.
std::string_view ReasonOf(engine::SynthesisStatus status) {
  switch (status) {
    case engine::SynthesisStatus::Ok: break;
    case engine::SynthesisStatus::DegenerateTransition: return messages::FilterDegenerateTransition;
    case engine::SynthesisStatus::ToleranceOutOfRange: return messages::FilterToleranceOutOfRange;
    case engine::SynthesisStatus::OrderTooHigh: return messages::FilterOrderTooHigh;
    case engine::SynthesisStatus::NotRepresentable: return messages::FilterNotRepresentable;
    case engine::SynthesisStatus::Unstable: return messages::FilterUnstable;
    case engine::SynthesisStatus::MissesRow: return messages::FilterMissesRow;
  }
  return {};
}

// Keeps the order of Flat(), so conjugate pairs stay adjacent.
std::vector<std::complex<double>> ToDouble(const engine::RootSet& roots) {
  std::vector<std::complex<double>> out;
  out.reserve(roots.Count());
  for (const engine::Root& r : roots.Flat()) out.emplace_back(static_cast<double>(r.real()), static_cast<double>(r.imag()));
  return out;
}

// Below this |log10 gain| the gain is an ordinary double (DBL_MAX ≈ 1.8e308, and the
// smallest normal ≈ 2.2e-308).
constexpr long double Log10GainRange = 307.0L;

std::atomic<std::uint64_t> Syntheses{0};

}  // namespace

std::uint64_t FiltersSynthesized() { return Syntheses.load(std::memory_order_relaxed); }

VariantFilter FilterOfRow(const engine::DesignState& state, const Choices& choices, const VariantRow& row) {
  if (!row.Available) return NotAvailable(row.Number, messages::FilterVariantUnavailable);
  // Counted before the synthesis, so a row the engine then refuses counts too, while an
  // unavailable row does not. Relaxed order is enough because no other data depends on the count.
  Syntheses.fetch_add(1, std::memory_order_relaxed);
  engine::VariantSpec spec;
  spec.Kind = choices.FilterKind;
  spec.Approx = choices.Approximation;
  spec.N = state.Order;
  spec.Ripple_dB = row.Ripple_dB;
  spec.Attenuation_dB = row.Attenuation_dB;
  const std::vector<double>& e = row.StoredEdges;
  // A lowpass or highpass row stores two edges, so F3 and F4 become 0 there.
  spec.F1 = e.size() > 0 ? e[0] : 0.0;
  spec.F2 = e.size() > 1 ? e[1] : 0.0;
  spec.F3 = e.size() > 2 ? e[2] : 0.0;
  spec.F4 = e.size() > 3 ? e[3] : 0.0;
  spec.SamplingFrequency = state.SamplingFrequency;
  engine::SynthesizedFilter s = engine::HandOverVariant(spec);
  if (s.Status != engine::SynthesisStatus::Ok) return NotAvailable(row.Number, ReasonOf(s.Status));

  VariantFilter f;
  f.Variant = row.Number;
  f.Available = true;
  f.Digital = s.Filter.Digital();
  f.SamplingFrequency = s.Filter.SamplingFrequency;
  f.Zeros = ToDouble(s.Filter.Zeros);
  f.Poles = ToDouble(s.Filter.Poles);
  f.Log10Gain = static_cast<double>(s.Filter.Log10Gain);
  f.GainSign = s.Filter.GainSign;
  // The gain is rebuilt from its logarithm only in range: Log10Gain = -3 with GainSign = 1 gives
  // 0.001, while 3000 leaves Gain empty and only Log10Gain and GainSign describe it.
  if (std::fabs(s.Filter.Log10Gain) < Log10GainRange)
    f.Gain = static_cast<double>(f.GainSign * std::exp(s.Filter.Log10Gain * std::numbers::ln10_v<long double>));
  // A cascade that is not finite costs only the sections; the filter stays available.
  const engine::SectionCascade cascade = engine::CascadeSections(s.Filter);
  if (cascade.Finite)
    f.Sections = cascade.Sections;
  else
    f.SectionsReason = std::string(messages::FilterSectionsOutOfRange);
  f.PrototypeOrder = spec.N;
  f.Ripple_dB = s.PrototypeRipple_dB;
  f.Attenuation_dB = spec.Attenuation_dB;
  // Where the approximation has this function, the attenuation follows from order, ripple and
  // edges, and replaces the row's value set just above.
  if (const auto reached = engine::DescriptorOf(spec.Approx).FixedStopbandAttenuation) {
    engine::PrototypeSpec p;
    p.Approx = spec.Approx;
    p.N = spec.N;
    p.Ripple_dB = s.PrototypeRipple_dB;
    p.Excess = engine::SelectivityExcess(spec.Kind, spec.F1, spec.F2, spec.F3, spec.F4);
    f.Attenuation_dB = static_cast<double>(reached(p));
  }
  f.StoredEdges = row.StoredEdges;
  // Moved last, since the copies and the cascade above still read s.Filter.
  f.Exact = std::move(s.Filter);
  return f;
}

// A listed but unavailable row gives its own reason; a number absent from the rows, such as 8 for
// a lowpass, ends at FilterNoSuchVariant.
VariantFilter FilterOfVariant(const engine::DesignState& state, const Choices& choices, int variant) {
  const std::vector<VariantRow> rows = ShowVariants(state, ContextOf(choices));
  for (const VariantRow& row : rows) {
    if (row.Number == variant) return FilterOfRow(state, choices, row);
  }
  return NotAvailable(variant, messages::FilterNoSuchVariant);
}

// Unavailable rows keep their place, so index i holds variant i + 1.
std::vector<VariantFilter> FiltersOfVariants(const engine::DesignState& state, const Choices& choices) {
  std::vector<VariantFilter> filters;
  for (const VariantRow& row : ShowVariants(state, ContextOf(choices))) filters.push_back(FilterOfRow(state, choices, row));
  return filters;
}

FilterResponse ResponseOf(const VariantFilter& filter, const std::vector<double>& frequencies) {
  FilterResponse r;
  if (!filter.Available) return r;
  engine::Response e = engine::EvaluateResponse(filter.Exact, frequencies);
  r.Frequency = frequencies;
  r.Attenuation_dB = std::move(e.Attenuation_dB);
  r.Phase_rad = std::move(e.Phase_rad);
  r.GroupDelay = std::move(e.GroupDelay);
  return r;
}

std::vector<double> DefaultResponseGrid(const engine::DesignState& state, const Choices& choices, int points) {
  std::vector<double> grid;
  if (points <= 0) return grid;
  const double fs = state.SamplingFrequency;
  const double lowest = UnWarp(state.F1, fs);
  // The stored edges may be pre-warped, so both ends are turned back to the user's frequencies
  // first.
  const double highest = UnWarp(HasFourEdges(choices.FilterKind) ? state.F4 : state.F2, fs);
  // A decade beyond an edge near either end of the double range is not a double: the
  // grid ends at that edge itself there.
  double lo = lowest / 10.0;
  if (!(lo >= DBL_MIN)) lo = lowest;
  double hi = highest * 10.0;
  if (!std::isfinite(hi)) hi = highest;
  // With Fs = 8000 and a highest edge of 3400, the decade beyond is 34000 and the grid stops at
  // 4000.
  if (fs != 0.0) hi = std::min(hi, fs / 2.0);
  // The negated comparisons also catch NaN, which leaves the grid empty.
  if (!(lo > 0.0) || !(hi > lo) || !std::isfinite(hi)) return grid;
  grid.reserve(static_cast<std::size_t>(points));
  grid.push_back(lo);
  const double ratio = std::log(hi / lo);
  // From 10 to 10000 with three points, the middle one is about 316. The last is hi itself, so
  // rounding cannot carry it past Fs/2; a single point skips the loop and its division by zero.
  for (int i = 1; i < points; ++i) grid.push_back(i == points - 1 ? hi : lo * std::exp(ratio * i / (points - 1)));
  return grid;
}

}  // namespace kalvorin::core
