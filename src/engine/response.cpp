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
//
// Every value is split into two doubles, hi + lo, so that a difference s − r is formed as
// (s_hi − r_hi) + (s_lo − r_lo): the first difference is exact where it cancels, and the
// whole arithmetic is double.
struct Split {
  double hi = 0.0;
  double lo = 0.0;
};
Split SplitOf(long double x) {
  const double hi = static_cast<double>(x);
  return {hi, static_cast<double>(x - hi)};
}
struct SplitRoot {
  Split re, im;
};
SplitRoot SplitOf(const Root& r) { return {SplitOf(r.real()), SplitOf(r.imag())}; }

struct Grouped {
  std::vector<SplitRoot> pairs;                          // multiplicity 1 (upper members)
  std::vector<std::pair<SplitRoot, int>> repeatedPairs;  // upper member, multiplicity
  std::vector<std::pair<SplitRoot, int>> reals;          // value, multiplicity
};

Grouped Group(const RootSet& roots) {
  Grouped g;
  std::map<std::pair<long double, long double>, int> pairCount;
  for (const Root& r : roots.Pairs) ++pairCount[{r.real(), r.imag()}];
  for (const Root& r : roots.Pairs) {
    auto it = pairCount.find({r.real(), r.imag()});
    if (it->second == 1) {
      g.pairs.push_back(SplitOf(r));
    } else if (it->second > 1) {
      g.repeatedPairs.emplace_back(SplitOf(r), it->second);
      it->second = 0;  // listed once
    }
  }
  std::map<long double, int> realCount;
  for (long double r : roots.Reals) ++realCount[r];
  for (const auto& [value, count] : realCount) g.reals.emplace_back(SplitOf(Root(value, 0.0L)), count);
  return g;
}

// s − r (r or its conjugate), never exactly 0: a frequency on top of a root gets the
// root's resolution instead (a unit of long double rounding of its size).
std::complex<double> Difference(const SplitRoot& s, const SplitRoot& r, bool conjugate, bool& onRoot) {
  const double sign = conjugate ? -1.0 : 1.0;
  const double re = (s.re.hi - r.re.hi) + (s.re.lo - r.re.lo);
  const double im = (s.im.hi - sign * r.im.hi) + (s.im.lo - sign * r.im.lo);
  onRoot = re == 0.0 && im == 0.0;
  if (onRoot) {
    const double floor = static_cast<double>(LDBL_EPSILON) * std::fmax(1.0, std::fabs(r.re.hi) + std::fabs(r.im.hi));
    return {floor, 0.0};
  }
  return {re, im};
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

void Accumulate(const Grouped& g, const SplitRoot& s, std::complex<double> x, Accumulated& a) {
  int pending = 0;
  bool on1 = false, on2 = false;
  for (const SplitRoot& r : g.pairs) {
    const std::complex<double> d1 = Difference(s, r, false, on1);
    const std::complex<double> d2 = Difference(s, r, true, on2);
    const std::complex<double> p(d1.real() * d2.real() - d1.imag() * d2.imag(),
                                 d1.real() * d2.imag() + d1.imag() * d2.real());
    a.mantissa = {a.mantissa.real() * p.real() - a.mantissa.imag() * p.imag(),
                  a.mantissa.real() * p.imag() + a.mantissa.imag() * p.real()};
    if (on1 || on2) {
      a.delay += DelayTerm(x, d1, on1) + DelayTerm(x, d2, on2);
    } else {
      // Both terms over one division.
      const double n1 = d1.real() * d1.real() + d1.imag() * d1.imag();
      const double n2 = d2.real() * d2.real() + d2.imag() * d2.imag();
      const double t1 = x.real() * d1.real() + x.imag() * d1.imag();
      const double t2 = x.real() * d2.real() + x.imag() * d2.imag();
      a.delay += (t1 * n2 + t2 * n1) / (n1 * n2);
    }
    if (++pending == RescaleEvery) {
      Rescale(a);
      pending = 0;
    }
  }
  Rescale(a);
  auto repeated = [&](const SplitRoot& r, bool conjugate, int m) {
    bool on = false;
    const std::complex<double> d = Difference(s, r, conjugate, on);
    a.log2 += 0.5 * m * std::log2(d.real() * d.real() + d.imag() * d.imag());
    a.phase += m * std::arg(d);
    a.delay += m * DelayTerm(x, d, on);
  };
  for (const auto& [r, m] : g.repeatedPairs) {
    repeated(r, false, m);
    repeated(r, true, m);
  }
  for (const auto& [r, m] : g.reals) repeated(r, false, m);
}

// The point of evaluation: s = jω (analog) or z = e^(jθ) (digital), split.
struct Point {
  SplitRoot s;
  std::complex<double> x;  // 1 (analog) or z (digital), for the delay terms
};

// ω or θ in long double; the digital point on the unit circle from the long double sine
// and cosine, to the last digit of the angle.
Point ExactPoint(const Zpk& f, long double w) {
  if (!f.Digital()) return {SplitOf(Root(0.0L, w)), {1.0, 0.0}};
  const Root z = std::polar(1.0L, w);
  return {SplitOf(z), {static_cast<double>(z.real()), static_cast<double>(z.imag())}};
}

// The same for a frequency given as a double: the digital point from the double sine
// and cosine of θ rounded to double, a point of the circle within a unit of double rounding
// of e^(jθ), which is the response at a frequency within an ulp of f (f itself is known
// to no more). The long double sine and cosine would cost more than the whole sum.
Point GridPoint(const Zpk& f, double frequency) {
  const long double w = 2.0L * Pi * static_cast<long double>(frequency);
  if (!f.Digital()) return {SplitOf(Root(0.0L, w)), {1.0, 0.0}};
  const double theta = static_cast<double>(w / static_cast<long double>(f.SamplingFrequency));
  const double c = std::cos(theta);
  const double sn = std::sin(theta);
  return {{{c, 0.0}, {sn, 0.0}}, {c, sn}};
}

ResponsePoint Evaluate(const Zpk& f, const Grouped& zeros, const Grouped& poles, const Point& point) {
  const bool digital = f.Digital();
  const SplitRoot& s = point.s;
  const std::complex<double> x = point.x;
  Accumulated z, p;
  Accumulate(zeros, s, x, z);
  Accumulate(poles, s, x, p);

  ResponsePoint out;
  // Both mantissas are normalized to [0.5, 1] in their larger part: one logarithm of the
  // ratio of their squared magnitudes.
  auto norm = [](std::complex<double> m) { return m.real() * m.real() + m.imag() * m.imag(); };
  const long double log10H = f.Log10Gain + 0.5L * std::log10(norm(z.mantissa) / norm(p.mantissa)) +
                             static_cast<long double>(z.log2 - p.log2) * Log10Of2;
  out.Attenuation_dB = static_cast<double>(-20.0L * log10H);
  const std::complex<double> q(z.mantissa.real() * p.mantissa.real() + z.mantissa.imag() * p.mantissa.imag(),
                               z.mantissa.imag() * p.mantissa.real() - z.mantissa.real() * p.mantissa.imag());
  double phase = std::arg(q) + z.phase - p.phase;
  if (f.GainSign < 0) phase += std::numbers::pi;
  if (std::fabs(phase) > std::numbers::pi) phase = std::remainder(phase, 2.0 * std::numbers::pi);
  if (phase <= -std::numbers::pi) phase += 2.0 * std::numbers::pi;
  out.Phase_rad = phase;
  // The pole sum minus the zero sum is −d(arg H)/dω (analog) or −d(arg H)/dθ in samples
  // (digital), which 1/Fs turns into seconds.
  double delay = p.delay - z.delay;
  if (digital) delay /= f.SamplingFrequency;
  out.GroupDelay = delay;
  return out;
}

}  // namespace

ResponsePoint EvaluateResponse(const Zpk& f, double frequency) {
  return Evaluate(f, Group(f.Zeros), Group(f.Poles), GridPoint(f, frequency));
}

ResponsePoint EvaluateResponseAt(const Zpk& f, long double x) {
  return Evaluate(f, Group(f.Zeros), Group(f.Poles), ExactPoint(f, x));
}

Response EvaluateResponse(const Zpk& f, const std::vector<double>& frequencies) {
  const Grouped zeros = Group(f.Zeros);
  const Grouped poles = Group(f.Poles);
  Response r;
  r.Attenuation_dB.reserve(frequencies.size());
  r.Phase_rad.reserve(frequencies.size());
  r.GroupDelay.reserve(frequencies.size());
  for (double fr : frequencies) {
    const ResponsePoint p = Evaluate(f, zeros, poles, GridPoint(f, fr));
    r.Attenuation_dB.push_back(p.Attenuation_dB);
    r.Phase_rad.push_back(p.Phase_rad);
    r.GroupDelay.push_back(p.GroupDelay);
  }
  return r;
}

}  // namespace kalvorin::engine
