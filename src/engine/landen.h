#pragma once

// Jacobi's sn and cd of complex argument, for the poles and zeros of the elliptic
// filter, by the descending Landen transformation of the modulus and the ascending
// Gauss transformation of the function value. Arguments are normalized to the quarter
// period: u stands for u·K(k). The modulus k and its complement k' are given separately
// and every modulus of the sequence is formed from the complement of the one before,
//   k_{n+1} = (k_n / (1 + k_n'))²,  k_{n+1}' = 2·sqrt(k_n') / (1 + k_n'),
// so a modulus a hair below 1 (a transition band 1e-6 wide has k' ≈ 1.4e-3) keeps its
// digits where 1 − k² would lose them. At the last level (k_L below long double
// resolution) sn and cd are the sine and cosine of u·π/2; each ascending step is
//   w_{n−1} = (1 + k_n)·w_n / (1 + k_n·w_n²).

#include <complex>

namespace kalvorin::engine {

// Enough levels for every modulus: k' doubles its number of leading digits toward 1 per
// level (k' = 1e-300 takes nine levels to reach 0.5), then k_n squares to below long
// double resolution in four more.
inline constexpr int LandenLevels = 32;

class LandenSequence {
 public:
  LandenSequence(long double k, long double kc);

  // sn(u·K | k) from w = sin(u·π/2) at the last level, and cd(u·K | k) from
  // w = cos(u·π/2); the caller forms the starting value (it knows u exactly).
  std::complex<long double> Ascend(std::complex<long double> w) const;

  // v such that sn(j·v·K | k) = j/ε, for ε > 0: the imaginary part of the inverse sn of
  // j/ε, normalized to K. Formed from ε, never 1/ε (which leaves the double range for the
  // smallest ripples): the descending transformation of w = j/ε, written for e = 1/|w|,
  //   e_{n+1} = (1 + k_{n+1})·(e_n + sqrt(e_n² + k_n²)) / 2,
  // ends in asinh(1/e_L)·2/π, with asinh(1/e) = ln(1 + sqrt(1 + e²)) − ln e.
  long double ImaginaryArcSn(long double epsilon) const;

  long double Modulus() const { return k_[0]; }

 private:
  long double k_[LandenLevels + 1];
  int levels_ = 0;
};

}  // namespace kalvorin::engine
