#pragma once

// The curves of a variant's filter beyond its attenuation: the unwrapped phase and the
// phase delay over frequency, the zeros and poles as points with their multiplicities,
// and the impulse and step responses over time. Both front ends show them (the desktop's
// response pane, kalvorin-cli --impulse and --step).
//
// Units follow variant_filter.h: frequencies in the unit of the edges; an analog filter
// lives in the s-plane of ω = 2π·f, so its times are in the reciprocal unit of ω (seconds
// for edges in Hz); a digital one's sample interval is 1/Fs.

#include <algorithm>
#include <complex>
#include <cstddef>
#include <future>
#include <string>
#include <vector>

#include "core/variant_filter.h"
#include "engine/zpk.h"

namespace kalvorin::core {

// The most threads one curve takes: an order-1000 curve is well inside an order change's
// time at this many, and more would only crowd the other curves and the window.
inline constexpr unsigned MaxCurveThreads = 8;
// The threads a curve is cut up for: the machine's, at least 1, at most MaxCurveThreads.
unsigned CurveThreads();
// Below this many root evaluations a curve is faster on one thread than on several.
inline constexpr std::size_t ParallelCurveWork = 200000;

// A curve of n independent points whose evaluation takes `work` root evaluations, as the
// parts evaluate(begin, count) gives over contiguous slices of the points, in order: one
// part when the work is small, else one slice a thread (CurveThreads), evaluated at once.
// Joined in order, the parts are the curve one call over all points would give.
template <class Evaluate>
auto CurveInSlices(std::size_t n, std::size_t work, Evaluate evaluate) {
  using Part = decltype(evaluate(std::size_t{0}, n));
  std::vector<Part> parts;
  const std::size_t threads = CurveThreads();
  if (work < ParallelCurveWork || threads < 2 || n < 2 * threads) {
    parts.push_back(evaluate(0, n));
    return parts;
  }
  const std::size_t slice = (n + threads - 1) / threads;
  std::vector<std::future<Part>> pending;
  for (std::size_t begin = 0; begin < n; begin += slice) {
    const std::size_t count = std::min(n, begin + slice) - begin;
    pending.push_back(std::async(std::launch::async, [&evaluate, begin, count] { return evaluate(begin, count); }));
  }
  for (auto& part : pending) parts.push_back(part.get());
  return parts;
}

// The phase arg H as a continuous function of frequency, in radians. Each root adds the
// argument of its own factor, taken on the branch on which it is continuous along the
// axis (for a digital root r inside the circle arg(e^{jθ} − r) = θ + arg(1 − r·e^{−jθ}),
// whose second term has a positive real part; outside it arg(−r) + arg(1 − e^{jθ}/r);
// for an analog root left of the axis arg(jω − r) has a positive real part), so the sum
// needs no unwrapping on any grid, however coarse. A zero on the axis or the circle is
// a true jump of π where the frequency crosses it. The whole curve is shifted by a
// multiple of 2π so that its first point is the principal value there, as an unwrapping
// of the principal values from the first frequency gives.
std::vector<double> UnwrappedPhase(const engine::Zpk& filter, const std::vector<double>& frequencies);

// The phase delay −φ(ω)/ω of the unwrapped phase: seconds for a digital filter (ω = 2π·f
// with f in Hz), the reciprocal unit of ω for an analog one. At f = 0, where the quotient
// has the group delay as its limit when φ(0) = 0, the group delay is given.
std::vector<double> PhaseDelay(const std::vector<double>& frequencies, const std::vector<double>& phase,
                               const std::vector<double>& groupDelay);

// A root drawn on the pole-zero plot: its place (z-plane, or s-plane in ω) and how many
// times it is repeated.
struct PlottedRoot {
  std::complex<double> Value;
  int Multiplicity = 1;
};

struct PoleZeroPoints {
  bool Digital = false;
  std::vector<PlottedRoot> Zeros;  // an analog filter's zeros at infinity are not listed
  std::vector<PlottedRoot> Poles;
};

// The distinct zeros and poles of the filter, each with its multiplicity (roots equal to
// a relative 1e-12 count as one: the synthesis repeats the zeros at 0, ±1 and ±jω0
// exactly, and distinct roots of an order-1000 filter are further apart than that).
PoleZeroPoints PoleZeroOf(const engine::Zpk& filter);

// The impulse or step response of a filter, sampled.
//   digital  the sections run as difference equations: h[n] for the unit impulse, s[n]
//            for the unit step, t = n/Fs;
//   analog   the state-space model of the sections in cascade (each section in the
//            controllable form, its first state scaled by √a2 so the blocks are of the
//            size of their poles; a section's input is the previous one's output, which
//            makes the system matrix block lower triangular), advanced by its matrix
//            exponential: x((n+1)T) = Φ·x(nT) (+ Γ for the step), Φ = e^{AT},
//            Γ = ∫₀ᵀ e^{Aτ}dτ·B, both read off one exponential of the augmented matrix
//            [[0, 0], [B, A]]·T (scaling and squaring of a Taylor polynomial). The samples
//            are exact for the model at every t = nT, whatever T. T resolves the fastest
//            pole: 20 samples per 2π/max|p|. The impulse response is its regular part
//            C·e^{At}·B; a direct feed-through D (an elliptic filter of even order, a
//            highpass) adds D·δ(t), given as DiracWeight.
struct TimeResponse {
  bool Available = false;
  std::string Reason;       // when not available: one of the texts of messages.h
  bool Digital = false;
  double Interval = 0.0;    // T: 1/Fs, or the analog step in the reciprocal unit of ω
  std::vector<double> Impulse;
  std::vector<double> Step;
  double DiracWeight = 0.0;  // analog: the weight of δ(t) in the impulse response
  // Whether the tail of the impulse response has fallen below −120 dB of its peak within
  // the samples (always false for a length the user set shorter than that).
  bool Decayed = false;
};

// The length of a response: a number of samples, or Auto (as many as the impulse
// response needs to fall below −120 dB of its peak, at most a cap).
inline constexpr int AutoLength = 0;
// The largest length the command line accepts, and the cap of an automatic length there.
inline constexpr int MaxTimeSamples = 1 << 20;
// The analog model's state dimension the matrix exponential is formed for: its cost grows
// as the cube of it (the exponential) and its square per sample (the stepping), about a
// second at this size.
inline constexpr int MaxAnalogTimeOrder = 200;

// samples = AutoLength or 1..MaxTimeSamples; autoCap bounds an automatic length. Without
// withStep a digital filter's step response is left empty (half the work).
TimeResponse TimeResponseOf(const VariantFilter& filter, int samples, int autoCap = MaxTimeSamples,
                            bool withStep = true);

// The ratio of the tail to the peak an automatic length stops at: −120 dB.
inline constexpr double TailRatio = 1e-6;

}  // namespace kalvorin::core
