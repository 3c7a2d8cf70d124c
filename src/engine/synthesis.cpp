#include "engine/synthesis.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/prototype.h"
#include "engine/transform.h"

namespace kalvorin::engine {
namespace {

bool EdgesAscend(const VariantSpec& s) {
  const bool two = s.F1 > 0.0 && s.F2 > s.F1 && std::isfinite(s.F2);
  if (!HasFourEdges(s.Kind)) return two;
  return two && s.F3 > s.F2 && s.F4 > s.F3 && std::isfinite(s.F4);
}

bool Positive(double x) { return x > 0.0 && std::isfinite(x); }

struct ReferenceEdges {
  double a = 0.0;
  double b = 0.0;
};

// The edges the prototype's Ω = 1 lands on: the passband edge(s), or for the inverse
// Chebyshev filter the stopband edge(s).
ReferenceEdges ReferenceOf(const VariantSpec& s) {
  const bool stop = s.Approx == Approximation::InverseChebyshev;
  switch (s.Kind) {
    case FilterKind::Lowpass: return {stop ? s.F2 : s.F1, 0.0};
    case FilterKind::Highpass: return {stop ? s.F1 : s.F2, 0.0};
    case FilterKind::Bandpass: return stop ? ReferenceEdges{s.F1, s.F4} : ReferenceEdges{s.F2, s.F3};
    case FilterKind::Bandstop: return stop ? ReferenceEdges{s.F2, s.F3} : ReferenceEdges{s.F1, s.F4};
  }
  return {s.F1, 0.0};
}

}  // namespace

long double SelectivityExcess(FilterKind kind, double F1, double F2, double F3, double F4) {
  const long double f1 = F1, f2 = F2, f3 = F3, f4 = F4;
  switch (kind) {
    case FilterKind::Lowpass:
    case FilterKind::Highpass: return (f2 - f1) / f1;
    case FilterKind::Bandpass:
      return std::min((f2 - f1) * (f3 + f1) / ((f3 - f2) * f1), (f4 - f3) * (f4 + f2) / ((f3 - f2) * f4));
    case FilterKind::Bandstop:
      return std::min((f2 - f1) * (f2 + f4) / (f1 * f4 - f2 * f2), (f4 - f3) * (f3 + f1) / (f3 * f3 - f1 * f4));
  }
  return 0.0L;
}

SynthesizedFilter SynthesizeVariant(const VariantSpec& s) {
  SynthesizedFilter out;
  if (s.N > MaxSynthesisOrder) {
    out.Status = SynthesisStatus::OrderTooHigh;
    return out;
  }
  const bool inverse = s.Approx == Approximation::InverseChebyshev;
  if (s.N < 1 || !(inverse ? Positive(s.Attenuation_dB) : Positive(s.Ripple_dB))) {
    out.Status = SynthesisStatus::ToleranceOutOfRange;
    return out;
  }
  const long double excess = EdgesAscend(s) ? SelectivityExcess(s.Kind, s.F1, s.F2, s.F3, s.F4) : 0.0L;
  if (!(excess > DegenerateExcess) || !std::isfinite(excess)) {
    out.Status = SynthesisStatus::DegenerateTransition;
    return out;
  }

  PrototypeSpec p;
  p.Approx = s.Approx;
  p.N = s.N;
  p.Ripple_dB = s.Ripple_dB;
  p.Attenuation_dB = s.Attenuation_dB;
  p.Excess = excess;
  const Zpk prototype = LowpassPrototype(p);

  const bool digital = s.SamplingFrequency != 0.0;
  // Analog: ω = 2π·f. Digital: the stored w = tan(π·f/Fs) is already the analog axis of
  // the bilinear transform.
  const long double scale = digital ? 1.0L : 2.0L * std::numbers::pi_v<long double>;
  const ReferenceEdges ref = ReferenceOf(s);
  const Zpk analog = TransformPrototype(prototype, s.Kind, scale * ref.a, scale * ref.b);
  out.Filter = digital ? Bilinear(analog, s.SamplingFrequency) : analog;
  return out;
}

}  // namespace kalvorin::engine
