#include "engine/response.h"

#include <cfloat>
#include <cmath>
#include <numbers>

namespace kalvorin::engine {
namespace {

constexpr long double Pi = std::numbers::pi_v<long double>;
constexpr long double Log10Of2 = 0.30102999566398119521373889472449302677L;

// Products are renormalized every so many factors; a factor is at most ~10^15 (an edge
// of 10^7 rad/s squared), so 64 of them stay far inside the long double exponent range.
constexpr int RescaleEvery = 64;

// A complex product as mantissa · 2^exponent.
struct ScaledProduct {
  Root mantissa{1.0L, 0.0L};
  long exponent = 0;
  int pending = 0;

  void Multiply(const Root& factor) {
    mantissa *= factor;
    if (++pending == RescaleEvery) Rescale();
  }
  void Rescale() {
    pending = 0;
    const long double m = std::fmax(std::fabs(mantissa.real()), std::fabs(mantissa.imag()));
    if (m == 0.0L || !std::isfinite(m)) return;
    int e = 0;
    std::frexp(m, &e);
    mantissa = Root(std::ldexp(mantissa.real(), -e), std::ldexp(mantissa.imag(), -e));
    exponent += e;
  }
  long double Log10Abs() {
    Rescale();
    return std::log10(std::abs(mantissa)) + static_cast<long double>(exponent) * Log10Of2;
  }
};

// The distance s − r, never exactly 0: a frequency on top of a root gets the root's
// resolution instead.
Root Difference(const Root& s, const Root& r) {
  const Root d = s - r;
  if (d == Root(0.0L, 0.0L)) return Root(LDBL_EPSILON * std::fmax(1.0L, std::abs(r)), 0.0L);
  return d;
}

// The contribution Re(x·conj(d))/|d|² to d(arg)/dω of one root (x = 1 analog, x = z
// digital); 0 for a root the frequency sits on.
long double DelayTerm(const Root& x, const Root& d) {
  const long double n = std::norm(d);
  return n == 0.0L ? 0.0L : (x * std::conj(d)).real() / n;
}

struct Accumulated {
  ScaledProduct product;
  long double delay = 0.0L;  // Σ Re(x/(s − r))
};

void Accumulate(const RootSet& roots, const Root& s, const Root& x, Accumulated& acc) {
  for (const Root& r : roots.Pairs) {
    const Root d1 = Difference(s, r);
    const Root d2 = Difference(s, std::conj(r));
    acc.product.Multiply(d1 * d2);
    acc.delay += DelayTerm(x, s - r) + DelayTerm(x, s - std::conj(r));
  }
  for (long double r : roots.Reals) {
    const Root d = Difference(s, Root(r, 0.0L));
    acc.product.Multiply(d);
    acc.delay += DelayTerm(x, s - Root(r, 0.0L));
  }
}

}  // namespace

ResponsePoint EvaluateResponse(const Zpk& f, double frequency) {
  const bool digital = f.Digital();
  const long double w = 2.0L * Pi * static_cast<long double>(frequency);
  Root s, x;
  if (digital) {
    s = std::polar(1.0L, w / static_cast<long double>(f.SamplingFrequency));
    x = s;
  } else {
    s = Root(0.0L, w);
    x = Root(1.0L, 0.0L);
  }
  Accumulated zeros, poles;
  Accumulate(f.Zeros, s, x, zeros);
  Accumulate(f.Poles, s, x, poles);

  ResponsePoint out;
  const long double log10H = f.Log10Gain + zeros.product.Log10Abs() - poles.product.Log10Abs();
  out.Attenuation_dB = static_cast<double>(-20.0L * log10H);
  long double phase = std::arg(zeros.product.mantissa * std::conj(poles.product.mantissa));
  if (f.GainSign < 0) phase += Pi;
  phase = std::remainder(phase, 2.0L * Pi);
  if (phase <= -Pi) phase += 2.0L * Pi;
  out.Phase_rad = static_cast<double>(phase);
  // The pole sum minus the zero sum is −d(arg H)/dω (analog) or −d(arg H)/dθ in samples
  // (digital), which 1/Fs turns into seconds.
  long double delay = poles.delay - zeros.delay;
  if (digital) delay /= static_cast<long double>(f.SamplingFrequency);
  out.GroupDelay = static_cast<double>(delay);
  return out;
}

Response EvaluateResponse(const Zpk& f, const std::vector<double>& frequencies) {
  Response r;
  r.Attenuation_dB.reserve(frequencies.size());
  r.Phase_rad.reserve(frequencies.size());
  r.GroupDelay.reserve(frequencies.size());
  for (double fr : frequencies) {
    const ResponsePoint p = EvaluateResponse(f, fr);
    r.Attenuation_dB.push_back(p.Attenuation_dB);
    r.Phase_rad.push_back(p.Phase_rad);
    r.GroupDelay.push_back(p.GroupDelay);
  }
  return r;
}

}  // namespace kalvorin::engine
