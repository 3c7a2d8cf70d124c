#include "engine/synthesis.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

#include "engine/edge_scale.h"
#include "engine/prototype.h"
#include "engine/response.h"
#include "engine/transform.h"

namespace kalvorin::engine {
namespace {

// The most the ripple of a filter whose attenuation its order fixes may exceed its row's,
// per dB of 1 + R, for the filter to meet the row's attenuation instead (YieldedRipple).
constexpr double RippleYield = 1e-9;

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

// The edges the prototype's Ω = 1 lands on: those of the approximation's reference band.
ReferenceEdges ReferenceOf(const VariantSpec& s) {
  const double edges[4] = {s.F1, s.F2, s.F3, s.F4};
  const EdgeIndexes ref = EdgesWithRole(s.Kind, DescriptorOf(s.Approx).Reference);
  return {edges[ref.Index[0]], ref.Count == 2 ? edges[ref.Index[1]] : 0.0};
}

// The ripple of the filter of a row whose approximation fixes the attenuation by the
// order, the ripple and the selectivity (a Zolotarev-Cauer row, synthesis.h): R itself
// when the attenuation so fixed at R and Ωs reaches the row's A; else the ripple whose
// attenuation is A. The ratio εs/εp is a function of N and Ωs alone (1/k1 of the degree
// equation), so that ripple is ln εp'² = ln εp² + ln εs² − ln εs(R)², taken when it
// exceeds R by no more than the accuracy the ripple of every filter is held to, 1e-9 dB
// plus 1e-9 of R (a ripple of a fraction of a decibel, whose εp² is small, moves a
// hundred times less than the attenuation would fall short). Otherwise R: the row's A then
// falls short by the accuracy of its own order formulas with their TenDigitPi
// (elliptic.h), about 1e-10 of it.
double YieldedRipple(const PrototypeSpec& p, long double (*fixedAttenuation)(const PrototypeSpec&)) {
  const long double reached = fixedAttenuation(p);
  if (!(reached < p.Attenuation_dB)) return p.Ripple_dB;
  const long double logEpsP2 = LogRippleFactorSquared(p.Ripple_dB) + LogRippleFactorSquared(p.Attenuation_dB) -
                               LogRippleFactorSquared(static_cast<double>(reached));
  const long double ripple = 10.0L * std::log1p(std::exp(logEpsP2)) / std::numbers::ln10_v<long double>;
  const double r = static_cast<double>(ripple);
  if (!std::isfinite(r) || !(r > 0.0)) return p.Ripple_dB;
  return r - p.Ripple_dB <= RippleYield * (1.0 + p.Ripple_dB) ? r : p.Ripple_dB;
}

// The analog filter synthesized at ω/2^e turned into the filter at ω: every root times
// 2^e (exact), the gain times 2^(e·(poles − zeros)), since H(s) = H'(s/2^e).
void ScaleFrequencies(Zpk& f, int e) {
  f.NormalizedLog10Gain = f.Log10Gain;
  f.FrequencyExponent = e;
  if (e == 0) return;
  for (RootSet* roots : {&f.Zeros, &f.Poles}) {
    for (Root& r : roots->Pairs) r = Root(std::ldexp(r.real(), e), std::ldexp(r.imag(), e));
    for (long double& r : roots->Reals) r = std::ldexp(r, e);
  }
  const long double excess = static_cast<long double>(f.Poles.Count()) - static_cast<long double>(f.Zeros.Count());
  f.Log10Gain += excess * static_cast<long double>(e) * Log10Of2;
  f.PassbandReference = std::ldexp(f.PassbandReference, e);
}

// A root that its double form holds (the front ends and the sections read doubles).
bool DoubleRoot(long double re, long double im) {
  constexpr long double Max = DBL_MAX;
  return std::fabs(re) <= Max && std::fabs(im) <= Max;
}
bool Representable(const Zpk& f) {
  if (!std::isfinite(f.Log10Gain) || !std::isfinite(f.NormalizedLog10Gain)) return false;
  for (const RootSet* roots : {&f.Zeros, &f.Poles}) {
    for (const Root& r : roots->Pairs)
      if (!DoubleRoot(r.real(), r.imag())) return false;
    for (long double r : roots->Reals)
      if (!DoubleRoot(r, 0.0L)) return false;
  }
  return true;
}

// Poles strictly left of the jω axis (analog) or strictly inside the unit circle (digital),
// in the long double the filter holds them in.
bool Stable(const Zpk& f) {
  for (const Root& p : f.Poles.Pairs)
    if (f.Digital() ? !(Norm(p) < 1.0L) : !(p.real() < 0.0L)) return false;
  for (long double p : f.Poles.Reals)
    if (f.Digital() ? !(std::fabs(p) < 1.0L) : !(p < 0.0L)) return false;
  return true;
}

// The row's passband and stopband edges of the kind, as stored.
struct RowEdges {
  double pass[2] = {0.0, 0.0};
  double stop[2] = {0.0, 0.0};
  int count = 1;
};
RowEdges EdgesOfRow(const VariantSpec& s) {
  const double edges[4] = {s.F1, s.F2, s.F3, s.F4};
  const EdgeIndexes pass = EdgesWithRole(s.Kind, EdgeRole::Passband);
  const EdgeIndexes stop = EdgesWithRole(s.Kind, EdgeRole::Stopband);
  RowEdges row;
  row.count = pass.Count;
  for (int i = 0; i < pass.Count; ++i) row.pass[i] = edges[pass.Index[static_cast<std::size_t>(i)]];
  for (int i = 0; i < stop.Count; ++i) row.stop[i] = edges[stop.Index[static_cast<std::size_t>(i)]];
  return row;
}

// The attenuation at a stored edge, at the filter's own variable formed in long double
// (ω = 2π·f, or θ = 2·atan(w) for a digital filter), so the edge is met exactly.
double AttenuationAtEdge(const Zpk& f, double stored) {
  const long double x = f.Digital() ? 2.0L * std::atan(static_cast<long double>(stored))
                                    : 2.0L * std::numbers::pi_v<long double> * stored;
  return EvaluateResponseAt(f, x).Attenuation_dB;
}

// What is handed over meets its row: finite roots, stable poles, and at every edge of the
// row its tolerance to RowBound (the ripple at the passband edges at most R, the
// attenuation at the stopband edges at least A).
SynthesisStatus HandOverCheck(const Zpk& f, const VariantSpec& s, double& miss) {
  if (!Representable(f)) return SynthesisStatus::NotRepresentable;
  if (!Stable(f)) return SynthesisStatus::Unstable;
  const RowEdges e = EdgesOfRow(s);
  miss = -HUGE_VAL;
  for (int i = 0; i < e.count; ++i) {
    const double passAttenuation = AttenuationAtEdge(f, e.pass[i]);
    const double stopAttenuation = AttenuationAtEdge(f, e.stop[i]);
    // A value that is not finite misses the row, and so does a gain above 0 dB at a
    // passband edge (the filters are normalized to at most 0 dB of gain).
    if (!std::isfinite(passAttenuation) || !std::isfinite(stopAttenuation) || passAttenuation < -RowBound(0.0)) {
      miss = HUGE_VAL;
      break;
    }
    const double pass = (passAttenuation - s.Ripple_dB) / RowBound(s.Ripple_dB);
    const double stop = (s.Attenuation_dB - stopAttenuation) / RowBound(s.Attenuation_dB);
    miss = std::fmax(miss, std::fmax(pass, stop));
  }
  return miss <= 1.0 ? SynthesisStatus::Ok : SynthesisStatus::MissesRow;
}

}  // namespace

SynthesizedFilter SynthesizeVariant(const VariantSpec& s) {
  SynthesizedFilter out;
  if (s.N > MaxSynthesisOrder) {
    out.Status = SynthesisStatus::OrderTooHigh;
    return out;
  }
  // The tolerance the prototype is pinned to at its reference edges.
  const bool atStopband = DescriptorOf(s.Approx).Reference == EdgeRole::Stopband;
  if (s.N < 1 || !(atStopband ? Positive(s.Attenuation_dB) : Positive(s.Ripple_dB))) {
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
  if (const auto fixed = DescriptorOf(s.Approx).FixedStopbandAttenuation) p.Ripple_dB = YieldedRipple(p, fixed);
  out.PrototypeRipple_dB = p.Ripple_dB;
  const Zpk prototype = LowpassPrototype(p);

  const ReferenceEdges ref = ReferenceOf(s);
  Zpk f;
  if (s.SamplingFrequency != 0.0) {
    // The stored w = tan(π·f/Fs) is already the analog axis of the bilinear transform.
    f = Bilinear(TransformPrototype(prototype, s.Kind, ref.a, ref.b), s.SamplingFrequency);
    f.NormalizedLog10Gain = f.Log10Gain;
  } else {
    // ω = 2π·f, on the edges divided by 2^e (edge_scale.h), the roots multiplied back.
    const int e = EdgeScaleExponent(s.Kind, s.F1, s.F2, s.F3, s.F4);
    const long double twoPi = 2.0L * std::numbers::pi_v<long double>;
    f = TransformPrototype(prototype, s.Kind, twoPi * std::ldexp(static_cast<long double>(ref.a), -e),
                           twoPi * std::ldexp(static_cast<long double>(ref.b), -e));
    ScaleFrequencies(f, e);
  }
  out.Filter = std::move(f);
  return out;
}

SynthesizedFilter HandOverVariant(const VariantSpec& s) {
  SynthesizedFilter out = SynthesizeVariant(s);
  if (out.Status != SynthesisStatus::Ok) return out;
  out.Status = HandOverCheck(out.Filter, s, out.RowMiss);
  if (out.Status != SynthesisStatus::Ok) out.Filter = Zpk{};
  return out;
}

}  // namespace kalvorin::engine
