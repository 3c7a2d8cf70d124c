#pragma once

// The response of a filter given by zeros, poles and log-gain, at real frequencies f in
// the unit of the band edges: analog at s = jω, ω = 2π·f; digital at z = e^(jθ),
// θ = 2π·f/Fs.
//
//   attenuation  −20·log10|H| in dB (positive = attenuated, as the table shows it)
//   phase        arg H in radians, the principal value in (−π, π]
//   group delay  −d(arg H)/dω, a sum over the roots of Re(1/(s − p)) − Re(1/(s − z))
//                (analog, in the reciprocal unit of ω: seconds for edges in Hz), or of
//                Re(z/(z − p)) − Re(z/(z − z₀)) divided by Fs (digital, seconds)
//
// Each distance s − r is formed from the long double roots split into two doubles, so it
// keeps its digits where it cancels (a pole 1e-6 from the axis at a band edge); the
// products of the distances are carried as double mantissas with a separate binary
// exponent, so an order-1000 analog filter whose gain is 10^3000 has a finite attenuation
// everywhere it is finite, and a root repeated many times (the zeros at 0, ±1, ±jω0) is
// taken once with its multiplicity. At a frequency that coincides with a zero on the axis
// (or circle) to long double resolution the distance is taken as that resolution: the
// attenuation is then large and finite, and the zero adds no group delay.
//
// A digital response at a frequency f given as a double is taken on the unit circle at the
// double sine and cosine of θ: exact to within an ulp of f. EvaluateResponseAt takes the
// angle itself, in long double, for points that must be met exactly.

#include <vector>

#include "engine/zpk.h"

namespace kalvorin::engine {

struct ResponsePoint {
  double Attenuation_dB = 0.0;
  double Phase_rad = 0.0;
  double GroupDelay = 0.0;
};

ResponsePoint EvaluateResponse(const Zpk& filter, double frequency);

// The same at the filter's own variable: the angular frequency ω (analog) or the angle
// θ = 2π·f/Fs (digital), in long double, so that a point such as a band edge is met
// exactly and not through the double rounding of f. The group delay is then per unit of
// ω (analog) or in seconds (digital), as above.
ResponsePoint EvaluateResponseAt(const Zpk& filter, long double x);

struct Response {
  std::vector<double> Attenuation_dB;
  std::vector<double> Phase_rad;
  std::vector<double> GroupDelay;
};

Response EvaluateResponse(const Zpk& filter, const std::vector<double>& frequencies);

}  // namespace kalvorin::engine
