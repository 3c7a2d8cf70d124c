#include "core/filter_curves.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <future>
#include <map>
#include <numbers>
#include <thread>

#include "core/messages.h"
#include "engine/sections.h"

namespace kalvorin::core {
namespace {

constexpr double Pi = std::numbers::pi;
constexpr long double PiL = std::numbers::pi_v<long double>;

// A root with its multiplicity, as the argument sums take it (the repeated zeros at 0,
// ±1, ±jω0 once). The arguments are formed in double: a root 1e-6 from the circle or the
// axis leaves a distance of 1e-6 whose double rounding moves its angle by 1e-10 rad, and
// double keeps the sum of two million arguments of an order-1000 filter on a thousand
// frequencies within the plot's time.
struct Counted {
  std::complex<double> Value;
  int Count = 1;
  bool Inside = true;  // digital: |r| <= 1
};

std::vector<Counted> Grouped(const engine::RootSet& roots) {
  std::map<std::pair<long double, long double>, int> count;
  for (const engine::Root& r : roots.Flat()) ++count[{r.real(), r.imag()}];
  std::vector<Counted> out;
  out.reserve(count.size());
  for (const auto& [key, n] : count)
    out.push_back({{static_cast<double>(key.first), static_cast<double>(key.second)}, n,
                   key.first * key.first + key.second * key.second <= 1.0L});
  return out;
}

// The argument of one root's factor on its continuous branch (see the header).
double ArgDigital(const Counted& c, double theta, std::complex<double> unit) {
  const std::complex<double> r = c.Value;
  if (c.Inside) {
    // arg(e^{jθ} − r) = θ + arg(1 − r·e^{−jθ}); on the circle the real part is ≥ 0 and
    // the jump of π where θ passes the root is the factor's own.
    const std::complex<double> w = 1.0 - r * std::conj(unit);
    return theta + std::atan2(w.imag(), w.real());
  }
  const std::complex<double> w = 1.0 - unit / r;
  return std::atan2(-r.imag(), -r.real()) + std::atan2(w.imag(), w.real());
}

double ArgAnalog(const Counted& c, double omega) {
  const std::complex<double> r = c.Value;
  const double im = omega - r.imag();
  if (r.real() <= 0.0) return std::atan2(im, -r.real());
  // jω − r = −(r − jω), and r − jω has a positive real part.
  return Pi + std::atan2(-im, r.real());
}

std::vector<double> PhaseSums(const engine::Zpk& filter, const std::vector<Counted>& zeros,
                              const std::vector<Counted>& poles, const double* f, std::size_t n) {
  std::vector<double> phase(n);
  const bool digital = filter.Digital();
  for (std::size_t i = 0; i < n; ++i) {
    double sum = filter.GainSign < 0 ? Pi : 0.0;
    if (digital) {
      const double theta = static_cast<double>(2.0L * PiL * static_cast<long double>(f[i]) / filter.SamplingFrequency);
      const std::complex<double> unit(std::cos(theta), std::sin(theta));
      for (const Counted& z : zeros) sum += z.Count * ArgDigital(z, theta, unit);
      for (const Counted& p : poles) sum -= p.Count * ArgDigital(p, theta, unit);
    } else {
      const double omega = 2.0 * Pi * f[i];
      for (const Counted& z : zeros) sum += z.Count * ArgAnalog(z, omega);
      for (const Counted& p : poles) sum -= p.Count * ArgAnalog(p, omega);
    }
    phase[i] = sum;
  }
  return phase;
}

}  // namespace

unsigned CurveThreads() { return std::min(std::max(1u, std::thread::hardware_concurrency()), MaxCurveThreads); }

std::vector<double> UnwrappedPhase(const engine::Zpk& filter, const std::vector<double>& frequencies) {
  const std::vector<Counted> zeros = Grouped(filter.Zeros);
  const std::vector<Counted> poles = Grouped(filter.Poles);
  const std::size_t n = frequencies.size();
  // An order-1000 filter on a thousand frequencies takes two million arguments: the grid
  // is cut into contiguous slices evaluated at once (each point is independent).
  std::vector<double> phase;
  for (const std::vector<double>& part :
       CurveInSlices(n, (zeros.size() + poles.size()) * n, [&](std::size_t begin, std::size_t count) {
         return PhaseSums(filter, zeros, poles, frequencies.data() + begin, count);
       }))
    phase.insert(phase.end(), part.begin(), part.end());
  if (!phase.empty()) {
    const double shift = phase.front() - std::remainder(phase.front(), 2.0 * Pi);
    for (double& p : phase) p -= shift;
  }
  return phase;
}

std::vector<double> PhaseDelay(const std::vector<double>& f, const std::vector<double>& phase,
                               const std::vector<double>& groupDelay) {
  const std::size_t n = std::min({f.size(), phase.size(), groupDelay.size()});
  std::vector<double> delay(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double omega = 2.0 * Pi * f[i];
    delay[i] = omega != 0.0 ? -phase[i] / omega : groupDelay[i];
  }
  return delay;
}

PoleZeroPoints PoleZeroOf(const engine::Zpk& filter) {
  // Roots this close, relative to their size, are one root (filter_curves.h).
  constexpr double SameRoot = 1e-12;
  auto points = [](const engine::RootSet& roots) {
    std::vector<std::complex<double>> all;
    for (const engine::Root& r : roots.Flat())
      all.emplace_back(static_cast<double>(r.real()), static_cast<double>(r.imag()));
    std::sort(all.begin(), all.end(), [](auto a, auto b) { return a.real() != b.real() ? a.real() < b.real() : a.imag() < b.imag(); });
    std::vector<PlottedRoot> out;
    for (const std::complex<double>& r : all) {
      // Equal roots sort next to each other (equal real parts, then imaginary ones).
      if (!out.empty() && std::abs(out.back().Value - r) <= SameRoot * std::max(1.0, std::abs(r))) {
        ++out.back().Multiplicity;
        continue;
      }
      out.push_back({r, 1});
    }
    return out;
  };
  PoleZeroPoints p;
  p.Digital = filter.Digital();
  p.Zeros = points(filter.Zeros);
  p.Poles = points(filter.Poles);
  return p;
}

namespace {

// A dense square matrix in rows, for the analog model. The system matrix is block lower
// triangular with blocks of at most two: row i has its last non-zero entry at column
// Last[i] (i, or i + 1 for the first row of a two-block), and so has every product and
// power of it, which the products below exploit (a third of the work of a full product).
struct Blocked {
  int N = 0;
  std::vector<double> A;  // row-major
  std::vector<int> Last;
  double& operator()(int i, int j) { return A[static_cast<std::size_t>(i) * N + j]; }
  double operator()(int i, int j) const { return A[static_cast<std::size_t>(i) * N + j]; }
};

Blocked Product(const Blocked& x, const Blocked& y) {
  Blocked out{x.N, std::vector<double>(x.A.size(), 0.0), x.Last};
  const int n = x.N;
  for (int i = 0; i < n; ++i) {
    double* row = &out.A[static_cast<std::size_t>(i) * n];
    for (int k = 0; k <= x.Last[i]; ++k) {
      const double a = x(i, k);
      if (a == 0.0) continue;
      const double* yk = &y.A[static_cast<std::size_t>(k) * n];
      const int end = y.Last[k];
      for (int j = 0; j <= end; ++j) row[j] += a * yk[j];
    }
  }
  return out;
}

// e^X by scaling and squaring: X/2^s has a norm of at most 1/2, where the Taylor
// polynomial of degree 16 is within 0.5^17/17! ≈ 2e-20 of the exponential, below double
// rounding; then s squarings. The loop over the degree is fixed; s is bounded by the norm.
Blocked Exponential(Blocked x) {
  double norm = 0.0;  // the largest absolute row sum
  for (int i = 0; i < x.N; ++i) {
    double sum = 0.0;
    for (int j = 0; j <= x.Last[i]; ++j) sum += std::fabs(x(i, j));
    norm = std::max(norm, sum);
  }
  int s = 0;
  if (norm > 0.5) s = static_cast<int>(std::ceil(std::log2(norm / 0.5)));
  const double scale = std::ldexp(1.0, -s);
  for (double& a : x.A) a *= scale;
  // Horner: I + X(I + X/2(I + X/3(… (I + X/16)))).
  Blocked e{x.N, std::vector<double>(x.A.size(), 0.0), x.Last};
  for (int i = 0; i < x.N; ++i) e(i, i) = 1.0;
  constexpr int Degree = 16;
  for (int k = Degree; k >= 1; --k) {
    Blocked t = Product(x, e);
    for (double& a : t.A) a /= k;
    for (int i = 0; i < x.N; ++i) t(i, i) += 1.0;
    e = std::move(t);
  }
  for (int i = 0; i < s; ++i) e = Product(e, e);
  return e;
}

// The cascade of the sections as one state-space model (A, B, C, D), A in Blocked form.
struct StateSpace {
  Blocked A;
  std::vector<double> B, C;
  double D = 1.0;
};

StateSpace CascadeModel(const std::vector<std::array<double, 6>>& sections) {
  int n = 0;
  for (const std::array<double, 6>& s : sections) n += s[3] != 0.0 ? 2 : 1;
  StateSpace m;
  m.A = {n, std::vector<double>(static_cast<std::size_t>(n) * n, 0.0), std::vector<int>(n, 0)};
  m.B.assign(n, 0.0);
  // The input of the current section: g·x + h·u.
  std::vector<double> g(n, 0.0);
  double h = 1.0;
  int o = 0;
  for (const std::array<double, 6>& s : sections) {
    double a[2][2] = {{0, 0}, {0, 0}}, b[2] = {0, 0}, c[2] = {0, 0}, d = 0.0;
    int size = 2;
    if (s[3] != 0.0) {
      // (b0 s² + b1 s + b2)/(s² + a1 s + a2) = d + (c1 s + c2)/(s² + a1 s + a2).
      const double a1 = s[4] / s[3], a2 = s[5] / s[3];
      d = s[0] / s[3];
      const double c1 = s[1] / s[3] - d * a1, c2 = s[2] / s[3] - d * a2;
      // States q1 = ω0·x, q2 = x': q1' = ω0·q2, q2' = −ω0·q1 − a1·q2 + u.
      const double w0 = a2 > 0.0 ? std::sqrt(a2) : 1.0;
      a[0][1] = w0;
      a[1][0] = a2 > 0.0 ? -w0 : -a2;
      a[1][1] = -a1;
      b[1] = 1.0;
      c[0] = c2 / w0;
      c[1] = c1;
    } else {
      // (b1 s + b2)/(a1 s + a2) = d + c/(s + a2/a1).
      size = 1;
      const double p = -s[5] / s[4];
      d = s[1] / s[4];
      a[0][0] = p;
      b[0] = 1.0;
      c[0] = s[2] / s[4] - d * (s[5] / s[4]);
    }
    for (int i = 0; i < size; ++i) {
      for (int j = 0; j < o; ++j) m.A(o + i, j) = b[i] * g[j];
      for (int j = 0; j < size; ++j) m.A(o + i, o + j) = a[i][j];
      m.A.Last[o + i] = o + size - 1;
      m.B[o + i] = b[i] * h;
    }
    // The output d·(g·x + h·u) + c·x is the next section's input.
    for (int j = 0; j < o; ++j) g[j] *= d;
    for (int i = 0; i < size; ++i) g[o + i] = c[i];
    h *= d;
    o += size;
  }
  m.C = g;
  m.D = h;
  return m;
}

// The tail test of an automatic length, over blocks of this many samples: a block wholly
// below TailRatio of the peak so far ends the response.
constexpr int TailBlock = 256;

// One section's samples [begin, end) in transposed direct form II: x in, y out, the two
// states s carried from block to block.
inline void RunSection(const std::array<double, 6>& c, double* s, const double* x, double* y, int begin, int end) {
  double s0 = s[0], s1 = s[1];
  for (int n = begin; n < end; ++n) {
    const double v = c[0] * x[n] + s0;
    s0 = c[1] * x[n] - c[4] * v + s1;
    s1 = c[2] * x[n] - c[5] * v;
    y[n] = v;
  }
  s[0] = s0;
  s[1] = s1;
}

// The cascade cut into consecutive groups of sections, one thread each, passing blocks of
// samples down the line: group g runs a block as soon as group g − 1 has finished it, so
// the groups work at once on successive blocks (an order-1000 filter has 500 sections,
// whose one chain of sample after sample is otherwise the whole time). The arithmetic is
// that of one thread, section by section and sample by sample, so the result is the same.
// The last group tests the tail of the impulse response; when an automatic length has
// decayed it sets the end, which the others see before their next block.
TimeResponse PipelinedResponse(const VariantFilter& filter, int samples, int cap, bool wantStep, int groups) {
  TimeResponse r;
  r.Available = true;
  r.Digital = true;
  r.Interval = 1.0 / filter.SamplingFrequency;
  const int limit = samples == AutoLength ? cap : samples;
  const int sections = static_cast<int>(filter.Sections.size());
  const int chains = wantStep ? 2 : 1;
  // buffers[chain][g]: the signal after group g (0 the input).
  std::vector<std::vector<std::vector<double>>> buffers(
      chains, std::vector<std::vector<double>>(groups + 1, std::vector<double>(static_cast<std::size_t>(limit), 0.0)));
  buffers[0][0][0] = 1.0;
  if (wantStep) std::fill(buffers[1][0].begin(), buffers[1][0].end(), 1.0);
  std::vector<std::atomic<int>> done(static_cast<std::size_t>(groups) + 1);
  for (auto& d : done) d.store(0);
  done[0].store(limit);
  std::atomic<int> end{limit};
  std::atomic<bool> decayed{false};
  auto work = [&](int g) {
    const int first = sections * (g - 1) / groups, last = sections * g / groups;
    std::vector<double> states(static_cast<std::size_t>(2 * chains * (last - first)), 0.0);
    double peak = 0.0;
    for (int begin = 0; begin < end.load(std::memory_order_acquire); begin += TailBlock) {
      const int stop = std::min(begin + TailBlock, limit);
      while (done[static_cast<std::size_t>(g - 1)].load(std::memory_order_acquire) < stop) {
        if (begin >= end.load(std::memory_order_acquire)) return;
        std::this_thread::yield();
      }
      for (int chain = 0; chain < chains; ++chain) {
        const double* in = buffers[chain][g - 1].data();
        double* out = buffers[chain][g].data();
        for (int k = first; k < last; ++k) {
          RunSection(filter.Sections[static_cast<std::size_t>(k)], &states[static_cast<std::size_t>(2 * (chain * (last - first) + k - first))],
                     k == first ? in : out, out, begin, stop);
        }
      }
      done[static_cast<std::size_t>(g)].store(stop, std::memory_order_release);
      if (g != groups) continue;
      double blockMax = 0.0;
      const double* h = buffers[0][g].data();
      for (int n = begin; n < stop; ++n) {
        peak = std::max(peak, std::fabs(h[n]));
        blockMax = std::max(blockMax, std::fabs(h[n]));
      }
      if (stop - begin == TailBlock && blockMax <= TailRatio * peak) {
        decayed.store(true);
        if (samples == AutoLength) {
          end.store(stop, std::memory_order_release);
          return;
        }
      }
    }
  };
  std::vector<std::thread> threads;
  for (int g = 1; g <= groups; ++g) threads.emplace_back(work, g);
  for (std::thread& t : threads) t.join();
  const auto length = static_cast<std::size_t>(end.load());
  r.Impulse.assign(buffers[0][groups].begin(), buffers[0][groups].begin() + static_cast<std::ptrdiff_t>(length));
  if (wantStep) r.Step.assign(buffers[1][groups].begin(), buffers[1][groups].begin() + static_cast<std::ptrdiff_t>(length));
  r.Decayed = decayed.load();
  return r;
}

TimeResponse DigitalResponse(const VariantFilter& filter, int samples, int cap, bool wantStep) {
  // Below this many section-samples one thread is faster than a pipeline of them.
  constexpr double PipelineWork = 2e6;
  const int limit = samples == AutoLength ? cap : samples;
  const int threads = static_cast<int>(CurveThreads());
  const int groups = std::min(threads, static_cast<int>(filter.Sections.size()) / 8);
  if (groups >= 2 && static_cast<double>(limit) * static_cast<double>(filter.Sections.size()) >= PipelineWork)
    return PipelinedResponse(filter, samples, cap, wantStep, groups);
  TimeResponse r;
  r.Available = true;
  r.Digital = true;
  r.Interval = 1.0 / filter.SamplingFrequency;
  const std::size_t k = filter.Sections.size();
  // Transposed direct form II, one state pair per section, the step's chain after the
  // impulse's.
  std::vector<double> si(2 * k, 0.0), ss(2 * k, 0.0);
  double peak = 0.0, blockMax = 0.0;
  r.Impulse.reserve(static_cast<std::size_t>(std::min(limit, 1 << 16)));
  for (int n = 0; n < limit; ++n) {
    double xi = n == 0 ? 1.0 : 0.0, xs = 1.0;
    for (std::size_t j = 0; j < k; ++j) {
      const std::array<double, 6>& c = filter.Sections[j];
      const double yi = c[0] * xi + si[2 * j];
      si[2 * j] = c[1] * xi - c[4] * yi + si[2 * j + 1];
      si[2 * j + 1] = c[2] * xi - c[5] * yi;
      xi = yi;
    }
    // The step's chain only when it is wanted (the tail test is the impulse's in both).
    if (wantStep) {
      for (std::size_t j = 0; j < k; ++j) {
        const std::array<double, 6>& c = filter.Sections[j];
        const double ys = c[0] * xs + ss[2 * j];
        ss[2 * j] = c[1] * xs - c[4] * ys + ss[2 * j + 1];
        ss[2 * j + 1] = c[2] * xs - c[5] * ys;
        xs = ys;
      }
      r.Step.push_back(xs);
    }
    r.Impulse.push_back(xi);
    peak = std::max(peak, std::fabs(xi));
    blockMax = std::max(blockMax, std::fabs(xi));
    if ((n + 1) % TailBlock == 0) {
      if (blockMax <= TailRatio * peak) {
        r.Decayed = true;
        if (samples == AutoLength) break;
      }
      blockMax = 0.0;
    }
  }
  return r;
}

TimeResponse AnalogResponse(const VariantFilter& filter, int samples, int cap) {
  TimeResponse r;
  StateSpace m = CascadeModel(filter.Sections);
  const int n = m.A.N;
  double fastest = 0.0;
  for (const std::complex<double>& p : filter.Poles) fastest = std::max(fastest, std::abs(p));
  if (n == 0 || !(fastest > 0.0) || !std::isfinite(fastest)) {
    r.Reason = std::string(messages::TimeResponseUnavailable);
    return r;
  }
  r.Available = true;
  r.Interval = 2.0 * Pi / (20.0 * fastest);
  r.DiracWeight = m.D;
  // The augmented matrix [[0, 0], [B, A]]·T: state 0 holds the constant input of the step.
  Blocked x{n + 1, std::vector<double>(static_cast<std::size_t>(n + 1) * (n + 1), 0.0), std::vector<int>(n + 1, 0)};
  for (int i = 0; i < n; ++i) {
    x(i + 1, 0) = m.B[i] * r.Interval;
    for (int j = 0; j <= m.A.Last[i]; ++j) x(i + 1, j + 1) = m.A(i, j) * r.Interval;
    x.Last[i + 1] = m.A.Last[i] + 1;
  }
  const Blocked e = Exponential(std::move(x));
  // x_{k+1} = Φ·x_k for the impulse (from x(0+) = B) and Φ·x_k + Γ for the step (from 0).
  std::vector<double> xi = m.B, xs(n, 0.0), ti(n), ts(n);
  const int limit = samples == AutoLength ? cap : samples;
  double peak = 0.0, blockMax = 0.0;
  for (int k = 0; k < limit; ++k) {
    double yi = 0.0, ys = m.D;
    for (int i = 0; i < n; ++i) {
      yi += m.C[i] * xi[i];
      ys += m.C[i] * xs[i];
    }
    r.Impulse.push_back(yi);
    r.Step.push_back(ys);
    peak = std::max(peak, std::fabs(yi));
    blockMax = std::max(blockMax, std::fabs(yi));
    if ((k + 1) % TailBlock == 0) {
      if (blockMax <= TailRatio * peak) {
        r.Decayed = true;
        if (samples == AutoLength) break;
      }
      blockMax = 0.0;
    }
    for (int i = 0; i < n; ++i) {
      double a = 0.0, b = e(i + 1, 0);
      const double* row = &e.A[static_cast<std::size_t>(i + 1) * (n + 1) + 1];
      const int end = e.Last[i + 1];
      for (int j = 0; j < end; ++j) {
        a += row[j] * xi[j];
        b += row[j] * xs[j];
      }
      ti[i] = a;
      ts[i] = b;
    }
    xi.swap(ti);
    xs.swap(ts);
  }
  return r;
}

}  // namespace

TimeResponse TimeResponseOf(const VariantFilter& filter, int samples, int autoCap, bool withStep) {
  TimeResponse r;
  if (!filter.Available) {
    r.Reason = filter.Reason;
    return r;
  }
  if (filter.Sections.empty()) {
    r.Reason = filter.SectionsReason.empty() ? std::string(messages::TimeResponseUnavailable) : filter.SectionsReason;
    return r;
  }
  const int cap = std::clamp(autoCap, 1, MaxTimeSamples);
  samples = std::clamp(samples, 0, MaxTimeSamples);
  if (filter.Digital) return DigitalResponse(filter, samples, cap, withStep);
  if (filter.Exact.Poles.Count() > static_cast<std::size_t>(MaxAnalogTimeOrder)) {
    r.Reason = std::string(messages::TimeResponseAnalogOrder);
    return r;
  }
  return AnalogResponse(filter, samples, cap);
}

}  // namespace kalvorin::core
