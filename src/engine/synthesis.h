#pragma once

// The filter of a design variant: the standard filter of the approximation at prototype
// order N that meets the variant's tolerances exactly at its binding edges.
//
//   Butterworth        attenuation R at the passband edge(s)
//   Chebyshev          equiripple R in the passband, the passband edge(s) the reference
//   inverse Chebyshev  equiripple A in the stopband, the stopband edge(s) the reference
//   Zolotarev-Cauer    ripple R, the passband edge(s) the reference, the variant's
//                      selectivity Ωs; its stopband attenuation follows from the degree
//                      equation (EllipticStopbandAttenuation)
//
// A variant's tolerances are reached by order N at its selectivity (the variants spend the
// slack of the integer order exactly), so the attenuation at the edge not used as the
// reference is the variant's other tolerance.
//
// The lowpass prototype goes to the kind by the transformations of transform.h, with the
// reference edges as ω = 2π·f (analog, f in the unit of the edges) or, for a digital
// design, as the stored pre-warped values w = tan(π·f/Fs), followed by the bilinear
// transform, which returns every edge to its frequency f exactly.

#include <cmath>

#include "engine/band_geometry.h"
#include "engine/design_state.h"
#include "engine/zpk.h"

namespace kalvorin::engine {

struct VariantSpec {
  FilterKind Kind = FilterKind::Lowpass;
  Approximation Approx = Approximation::Butterworth;
  int N = 1;                  // prototype order
  double Ripple_dB = 1.0;     // R
  double Attenuation_dB = 40.0;  // A
  // The variant's edges in the roles of F1..F4 (F1, F2 only for lowpass and highpass), as
  // the design record stores them: pre-warped for a digital design.
  double F1 = 0.0, F2 = 0.0, F3 = 0.0, F4 = 0.0;
  double SamplingFrequency = 0.0;  // 0 analog
};

enum class SynthesisStatus {
  Ok,
  // The transition band is below the resolution of the edges (Ωs − 1 within a few units
  // of double rounding, or edges not ascending): the tolerances at the two edges of a
  // transition cannot both be met by one filter.
  DegenerateTransition,
  // A tolerance that defines no filter (not positive, or not a finite number).
  ToleranceOutOfRange,
  // More poles than a filter record is built for (prototype order above MaxSynthesisOrder).
  OrderTooHigh,
  // A zero, a pole or the passband reference leaves the double range (edges near its top),
  // or the gain leaves every range: the filter cannot be written down.
  NotRepresentable,
  // A pole on or beyond the boundary of stability (the jω axis, the unit circle): the
  // arithmetic cannot separate the filter's poles from it (a digital filter whose edges
  // lie a few units of rounding above 0 in θ).
  Unstable,
  // The filter, evaluated at the row's edges, misses the row's tolerances by more than
  // RowBound: its edges do not define it (a transition band a few units of rounding wide,
  // where one unit of an edge moves the attenuation there by decibels).
  MissesRow,
};

// How far the filter handed over may lie from its row at the row's edges, in dB: at a
// passband edge at most R + RowBound(R), at a stopband edge at least A − RowBound(A). An
// absolute 1e-6 dB, and a relative 1e-9 beyond a thousand dB (where an attenuation's own
// rounding in the last digits is that large).
inline double RowBound(double dB) { return 1e-6 + 1e-9 * std::fabs(dB); }

// Far above the order box (1000) and below what would take noticeable memory or time.
inline constexpr int MaxSynthesisOrder = 20000;

// Ωs − 1 below this (a few units of double rounding) is a degenerate transition band.
inline constexpr double DegenerateExcess = 8.0 * 2.220446049250313e-16;

struct SynthesizedFilter {
  SynthesisStatus Status = SynthesisStatus::Ok;
  Zpk Filter;  // meaningful only when Status is Ok
  // By how much the filter misses its row at the row's edges, in units of RowBound: the
  // largest of (attenuation − R)/RowBound(R) at the passband edges and
  // (A − attenuation)/RowBound(A) at the stopband edges (at most 1 when Status is Ok;
  // negative when every edge has room). Set once the roots were found representable and
  // stable.
  double RowMiss = 0.0;
  // The ripple the prototype was built with: the row's R, except for a Zolotarev-Cauer row
  // that asks of its order a hair more than the order gives (see SynthesizeVariant).
  double PrototypeRipple_dB = 0.0;
};

// A Zolotarev-Cauer filter of order N is fixed by two of R, A and Ωs (the degree
// equation), and a row carries all three, A from the order formulas with TenDigitPi (elliptic.h):
// the filter with ripple R at Ωs may fall short of A (by up to a few 1e-6 dB). Such a row
// asks for more than any filter of order N gives, and one of its tolerances must yield a
// hair. The ripple yields where it can within its own accuracy (1e-9 dB plus 1e-9 of R):
// the ripple that meets A exactly at the stopband edge, εp = εs·k1 (k1 of the degree
// equation at Ωs), lies above R by far less than A would fall short wherever R is a
// fraction of a decibel, and the filter then keeps at least A at its stopband edges.
// Otherwise, and for a row whose A the filter with ripple R reaches, it is built from R.
//
// The filter of the spec: Ok, or the reason (a degenerate transition, a tolerance or an
// order that defines none) before any root is computed. It is not compared with the spec
// as a row (a spec may be any table of edges and tolerances).
SynthesizedFilter SynthesizeVariant(const VariantSpec& spec);

// SynthesizeVariant for a row, checked where it is handed over: its roots are finite
// doubles, its poles lie strictly inside the region of stability, and at the row's edges
// it meets the row (RowBound); otherwise the status says which of these it fails
// (NotRepresentable, Unstable, MissesRow), RowMiss by how much, and Filter is empty.
SynthesizedFilter HandOverVariant(const VariantSpec& spec);

}  // namespace kalvorin::engine
