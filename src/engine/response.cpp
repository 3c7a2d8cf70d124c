#include "engine/response.h"

#include <cfloat>
#include <cmath>
#include <map>
#include <numbers>
#include <utility>

namespace kalvorin::engine {
namespace {

constexpr long double Pi = std::numbers::pi_v<long double>;
constexpr double Log10Of2 = 0.30102999566398119521;

// Products are renormalized every so many factors: a factor is at most ~10^15 (an edge of
// 10^7 rad/s squared) or at least the resolution floor, so 16 of them stay far inside the
// double exponent range.
constexpr int RescaleEvery = 16;

// The roots with their multiplicities: the synthesis repeats a few values many times (the
// zeros at 0, ±1 or ±jω0 that a kind transformation or the bilinear transform adds), and
// a repeated root is evaluated once. Distinct pairs are the bulk and go through the
// complex product; repeated ones through logarithms.
struct Grouped {
  std::vector<Root> pairs;                          // multiplicity 1
  std::vector<std::pair<Root, int>> repeatedPairs;  // upper member, multiplicity
  std::vector<std::pair<long double, int>> reals;   // value, multiplicity
};

Grouped Group(const RootSet& roots) {
  Grouped g;
  std::map<std::pair<long double, long double>, int> pairCount;
  for (const Root& r : roots.Pairs) ++pairCount[{r.real(), r.imag()}];
  for (const Root& r : roots.Pairs) {
    auto it = pairCount.find({r.real(), r.imag()});
    if (it->second == 1) {
      g.pairs.push_back(r);
    } else if (it->second > 1) {
      g.repeatedPairs.emplace_back(r, it->second);
      it->second = 0;  // listed once
    }
  }
  std::map<long double, int> realCount;
  for (long double r : roots.Reals) ++realCount[r];
  for (const auto& [value, count] : realCount) g.reals.emplace_back(value, count);
  return g;
}

// s − r in long double (where the cancellation is), never exactly 0: a frequency on top of
// a root gets the root's resolution instead. The rest of the arithmetic is double: each
// factor then carries one rounding of 1e-16, not the 1e-16/d of a difference formed in
// double.
std::complex<double> Difference(const Root& s, const Root& r, bool& onRoot) {
  const Root d = s - r;
  onRoot = d.real() == 0.0L && d.imag() == 0.0L;
  if (onRoot) {
    const long double floor = LDBL_EPSILON * std::fmax(1.0L, std::fabs(r.real()) + std::fabs(r.imag()));
    return {static_cast<double>(floor), 0.0};
  }
  return {static_cast<double>(d.real()), static_cast<double>(d.imag())};
}

// Re(x·conj(d))/|d|², the contribution to d(arg)/dω of one root (x = 1 analog, x = z
// digital); 0 for a root the frequency sits on.
double DelayTerm(std::complex<double> x, std::complex<double> d, bool onRoot) {
  if (onRoot) return 0.0;
  const double n = d.real() * d.real() + d.imag() * d.imag();
  return (x.real() * d.real() + x.imag() * d.imag()) / n;
}

// Σ over the roots of log2|s − r|, arg(s − r) and the delay terms, the distinct pairs as a
// rescaled complex product.
struct Accumulated {
  std::complex<double> mantissa{1.0, 0.0};
  double log2 = 0.0;   // binary exponent of the product plus the repeated roots' log2|d|
  double phase = 0.0;  // arg of the repeated roots, added to arg(mantissa)
  double delay = 0.0;
};

void Rescale(Accumulated& a) {
  const double m = std::fmax(std::fabs(a.mantissa.real()), std::fabs(a.mantissa.imag()));
  if (m == 0.0 || !std::isfinite(m)) return;
  int e = 0;
  std::frexp(m, &e);
  a.mantissa = {std::ldexp(a.mantissa.real(), -e), std::ldexp(a.mantissa.imag(), -e)};
  a.log2 += e;
}

void Accumulate(const Grouped& g, const Root& s, std::complex<double> x, Accumulated& a) {
  int pending = 0;
  bool on1 = false, on2 = false;
  for (const Root& r : g.pairs) {
    const std::complex<double> d1 = Difference(s, r, on1);
    const std::complex<double> d2 = Difference(s, std::conj(r), on2);
    const std::complex<double> p(d1.real() * d2.real() - d1.imag() * d2.imag(),
                                 d1.real() * d2.imag() + d1.imag() * d2.real());
    a.mantissa = {a.mantissa.real() * p.real() - a.mantissa.imag() * p.imag(),
                  a.mantissa.real() * p.imag() + a.mantissa.imag() * p.real()};
    a.delay += DelayTerm(x, d1, on1) + DelayTerm(x, d2, on2);
    if (++pending == RescaleEvery) {
      Rescale(a);
      pending = 0;
    }
  }
  Rescale(a);
  auto repeated = [&](const Root& r, int m) {
    bool on = false;
    const std::complex<double> d = Difference(s, r, on);
    a.log2 += m * std::log2(std::abs(d));
    a.phase += m * std::arg(d);
    a.delay += m * DelayTerm(x, d, on);
  };
  for (const auto& [r, m] : g.repeatedPairs) {
    repeated(r, m);
    repeated(std::conj(r), m);
  }
  for (const auto& [r, m] : g.reals) repeated(Root(r, 0.0L), m);
}

ResponsePoint Evaluate(const Zpk& f, const Grouped& zeros, const Grouped& poles, long double w) {
  const bool digital = f.Digital();
  Root s;
  std::complex<double> x;
  if (digital) {
    s = std::polar(1.0L, w);
    x = {static_cast<double>(s.real()), static_cast<double>(s.imag())};
  } else {
    s = Root(0.0L, w);
    x = {1.0, 0.0};
  }
  Accumulated z, p;
  Accumulate(zeros, s, x, z);
  Accumulate(poles, s, x, p);

  ResponsePoint out;
  const long double log10H = f.Log10Gain + static_cast<long double>(std::log10(std::abs(z.mantissa))) -
                             static_cast<long double>(std::log10(std::abs(p.mantissa))) +
                             static_cast<long double>(z.log2 - p.log2) * Log10Of2;
  out.Attenuation_dB = static_cast<double>(-20.0L * log10H);
  const std::complex<double> q(z.mantissa.real() * p.mantissa.real() + z.mantissa.imag() * p.mantissa.imag(),
                               z.mantissa.imag() * p.mantissa.real() - z.mantissa.real() * p.mantissa.imag());
  double phase = std::arg(q) + z.phase - p.phase;
  if (f.GainSign < 0) phase += std::numbers::pi;
  phase = std::remainder(phase, 2.0 * std::numbers::pi);
  if (phase <= -std::numbers::pi) phase += 2.0 * std::numbers::pi;
  out.Phase_rad = phase;
  // The pole sum minus the zero sum is −d(arg H)/dω (analog) or −d(arg H)/dθ in samples
  // (digital), which 1/Fs turns into seconds.
  double delay = p.delay - z.delay;
  if (digital) delay /= f.SamplingFrequency;
  out.GroupDelay = delay;
  return out;
}

long double AngleOf(const Zpk& f, double frequency) {
  const long double w = 2.0L * Pi * static_cast<long double>(frequency);
  return f.Digital() ? w / static_cast<long double>(f.SamplingFrequency) : w;
}

}  // namespace

ResponsePoint EvaluateResponse(const Zpk& f, double frequency) { return EvaluateResponseAt(f, AngleOf(f, frequency)); }

ResponsePoint EvaluateResponseAt(const Zpk& f, long double x) {
  return Evaluate(f, Group(f.Zeros), Group(f.Poles), x);
}

Response EvaluateResponse(const Zpk& f, const std::vector<double>& frequencies) {
  const Grouped zeros = Group(f.Zeros);
  const Grouped poles = Group(f.Poles);
  Response r;
  r.Attenuation_dB.reserve(frequencies.size());
  r.Phase_rad.reserve(frequencies.size());
  r.GroupDelay.reserve(frequencies.size());
  for (double fr : frequencies) {
    const ResponsePoint p = Evaluate(f, zeros, poles, AngleOf(f, fr));
    r.Attenuation_dB.push_back(p.Attenuation_dB);
    r.Phase_rad.push_back(p.Phase_rad);
    r.GroupDelay.push_back(p.GroupDelay);
  }
  return r;
}

}  // namespace kalvorin::engine
