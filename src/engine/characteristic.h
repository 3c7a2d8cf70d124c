#pragma once

// The squared characteristic r of the lowpass prototype at a real frequency, for the
// Chebyshev family and the Zolotarev-Cauer approximation, as ln r; attenuation is
// 10 log10(1 + e2 r). The characteristic grows like Omega_x^(2N) and passes the double
// range long before the attenuation in dB stops being meaningful, so it is formed from
// logarithms, finite wherever r is a number at all.
//
// Symbols used throughout:
//   f         real frequency, in the unit of the edges
//   omegaSel  prototype stopband edge (selectivity) of the design, >= 1
//   Omega_x   prototype frequency of f (band_geometry.h)
//   r         squared characteristic value at f

#include <cmath>
#include <numbers>

#include "engine/band_geometry.h"
#include "engine/elliptic_product.h"
#include "engine/types.h"

namespace kalvorin::engine {

// A design as the characteristic and the margins evaluate it: the filter kind, the
// approximation and the order N, its band edges (the required ones or a trial set with
// one edge moved), the prototype stopband edge OmegaSel it is designed for, and the
// arithmetic of the Zolotarev-Cauer product.
struct TrialDesign {
  engine::FilterKind FilterKind = engine::FilterKind::Lowpass;
  engine::Approximation Approximation = engine::Approximation::Chebyshev;
  int N = 0;
  BandEdges Edges;
  double OmegaSel = 1.0;
  EllipticForm Form = EllipticForm::Fast;
};

// The two normalisations of the characteristic: the inverse Chebyshev form, 1 at the
// passband edge (worst-case stopband level inside the stopband), or the direct
// (Chebyshev) form.
enum class CharacteristicForm { Inverse, Direct };

// ln cosh(y) for y >= 0 without overflow: y - ln 2 + log1p(e^(-2y)). Both this and the
// next in double arithmetic: the margins need their results to about 1e-13 relative, and
// the extended-precision transcendental functions would cost several times more in the
// inner loops of the searches (inline for the same loops).
inline long double LogCosh(long double y) {
  double yd = static_cast<double>(y);
  if (yd < 0.0) yd = -yd;
  return yd - std::numbers::ln2 + std::log1p(std::exp(-2.0 * yd));
}

// 10 log10(1 + e^z) in dB, for any z (z = -inf gives 0). Neither overflows nor loses
// the digits of small results.
inline long double DecibelsOfOnePlusExp(long double z) {
  const double zd = static_cast<double>(z);
  constexpr double dbPerNeper = 10.0 / std::numbers::ln10;
  if (zd > 0.0) return dbPerNeper * (zd + std::log1p(std::exp(-zd)));
  return dbPerNeper * std::log1p(std::exp(zd));
}

// ln r at f. Chebyshev family: Inverse cosh²(N acosh omegaSel) / cosh²(N acosh(omegaSel /
// Omega_x)), Direct cosh²(N acosh Omega_x), with the clamped arccosh (0 below 1), so each
// form gives its worst-case level inside its equiripple band; through LogCosh.
// Zolotarev-Cauer (either form): the squared elliptic rational function of order N and
// selectivity omegaSel normalised to 1 at Omega_x = 1, equal to 1/k1² at omegaSel; the
// product as a sum of logarithms. -inf at a zero of the characteristic; not finite
// otherwise only when r itself is not a number (a pole hit exactly, an argument outside
// the domain).
long double LogCharacteristicSquared(const TrialDesign& d, CharacteristicForm form, double f);

// ln L, L the discrimination eps_s/eps_p that order N reaches at selectivity omega:
// Butterworth N ln omega, Chebyshev family ln cosh(N acosh omega), Zolotarev-Cauer
// -ln DegreeModulus(1/omega², N) (reference form). Finite where L overflows.
long double LogDiscrimination(Approximation approximation, int N, double omega);

}  // namespace kalvorin::engine
