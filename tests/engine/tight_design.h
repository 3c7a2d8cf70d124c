#pragma once

// Test designs whose order N exactly reaches (R, A): the passband edge(s) at 1000 (and
// 2000) Hz in the unit `scale`, the stopband edge(s) at the selectivity Ωs that the
// engine's order formulas give for N, R and A (band kinds symmetric about the passband's
// geometric centre). Digital designs carry the pre-warped edges.

#include <cmath>
#include <numbers>

#include "engine/order.h"
#include "engine/synthesis.h"

namespace kalvorin::engine::test {

inline VariantSpec TightSpec(FilterKind kind, Approximation approx, int N, double R, double A, double fs,
                             double scale = 1.0) {
  const int t = approx == Approximation::Butterworth      ? ButterworthFamily
                : approx == Approximation::ZolotarevCauer ? EllipticFamily
                                                          : ChebyshevFamily;
  const double omegaS = AchievableSelectivity(RippleFactorSquared(R), RippleFactorSquared(A), N, t);
  VariantSpec s;
  s.Kind = kind;
  s.Approx = approx;
  s.N = N;
  s.Ripple_dB = R;
  s.Attenuation_dB = A;
  s.SamplingFrequency = fs * scale;
  auto w = [&](double f) { return fs != 0.0 ? std::tan(std::numbers::pi * f / fs) : f * scale; };
  switch (kind) {
    case FilterKind::Lowpass: s.F1 = w(1000.0); s.F2 = s.F1 * omegaS; break;
    case FilterKind::Highpass: s.F2 = w(2000.0); s.F1 = s.F2 / omegaS; break;
    case FilterKind::Bandpass: {
      // x − c/x = Ωs·B for the stopband edge above the passband, its mirror below.
      s.F2 = w(1000.0);
      s.F3 = w(2000.0);
      const double h = omegaS * (s.F3 - s.F2) / 2.0;
      s.F4 = h + std::sqrt(h * h + s.F2 * s.F3);
      s.F1 = s.F2 * s.F3 / s.F4;
      break;
    }
    case FilterKind::Bandstop: {
      s.F1 = w(1000.0);
      s.F4 = w(2000.0);
      const double h = (s.F4 - s.F1) / (2.0 * omegaS);
      s.F3 = h + std::sqrt(h * h + s.F1 * s.F4);
      s.F2 = s.F1 * s.F4 / s.F3;
      break;
    }
  }
  return s;
}

}  // namespace kalvorin::engine::test
