#include "engine/landen.h"

#include <cmath>
#include <numbers>

namespace kalvorin::engine {
namespace {

// The last level: sn(u·K_L | k_L) = sin(u·π/2)·(1 + O(k_L²)), so below 1e-12 the
// truncation is under long double resolution.
constexpr long double LastModulus = 1e-12L;

}  // namespace

// The loop ends when the modulus falls below LastModulus or after LandenLevels levels
// (a modulus of exactly 1 is a fixed point and never converges; the callers exclude it).
LandenSequence::LandenSequence(long double k, long double kc) {
  k_[0] = k;
  long double kn = k;
  long double kcn = kc;
  while (kn > LastModulus && levels_ < LandenLevels) {
    const long double onePlus = 1.0L + kcn;
    const long double ratio = kn / onePlus;
    kn = ratio * ratio;
    kcn = 2.0L * std::sqrt(kcn) / onePlus;
    k_[++levels_] = kn;
  }
}

std::complex<long double> LandenSequence::Ascend(std::complex<long double> w) const {
  for (int n = levels_; n >= 1; --n) w = (1.0L + k_[n]) * w / (1.0L + k_[n] * w * w);
  return w;
}

// The truncation at the last level is of relative size (k_L/e)², not k_L²: for the
// smallest ripples 1/ε is large enough that k_L·(1/ε) is not small although k_L is, so the
// descent goes on, with the further moduli from k alone (k' = sqrt((1 − k)(1 + k))),
// until k_n is below e·sqrt of long double resolution. The moduli square at every level,
// so the bound of LandenLevels further levels is never reached.
long double LandenSequence::ImaginaryArcSn(long double epsilon) const {
  constexpr long double RootOfResolution = 1e-10L;
  long double e = epsilon;
  long double kPrev = k_[0];
  for (int n = 1; n <= levels_; ++n) {
    e = (1.0L + k_[n]) * (e + std::sqrt(e * e + kPrev * kPrev)) * 0.5L;
    kPrev = k_[n];
  }
  for (int extra = 0; extra < LandenLevels && kPrev > RootOfResolution * e; ++extra) {
    const long double ratio = kPrev / (1.0L + std::sqrt((1.0L - kPrev) * (1.0L + kPrev)));
    const long double kNext = ratio * ratio;
    e = (1.0L + kNext) * (e + std::sqrt(e * e + kPrev * kPrev)) * 0.5L;
    kPrev = kNext;
  }
  const long double asinhOfReciprocal = std::log1p(std::sqrt(1.0L + e * e)) - std::log(e);
  return asinhOfReciprocal * 2.0L / std::numbers::pi_v<long double>;
}

}  // namespace kalvorin::engine
