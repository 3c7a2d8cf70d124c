#pragma once

// Attenuation of the lowpass prototype at a real frequency, for the Chebyshev family and
// the Zolotarev-Cauer approximation, and the attenuation margins that the edge searches
// drive to zero.
//
// Symbols used throughout:
//   kind           filter kind (types.h)
//   approximation  approximation (types.h)
//   N              prototype order
//   f              real frequency, in the unit of the edges
//   E1..E4         band edges in the roles of F1..F4 (required or moved edges)
//   omegaSel       prototype stopband edge (selectivity) of the design, >= 1
//   Omega_x        prototype frequency of f (passband edge of the prototype at 1)
//   r              squared characteristic value at f: attenuation = 10 log10(1 + e2 r)
//
// The characteristic grows like Omega_x^(2N) and passes the double range long before the
// attenuation in dB stops being meaningful, so the margins are formed from ln r, which is
// finite wherever r is a number at all.

#include "engine/types.h"

namespace kalvorin::engine {

// Mode of the characteristic: the inverse Chebyshev form normalised to 1 at the passband
// edge, or the direct (Chebyshev) form.
inline constexpr int InverseForm = 1;
inline constexpr int DirectForm = 2;

// Returned instead of a characteristic value of 1e299 or more, and by the margins for a
// value that is not a finite number at all.
inline constexpr double OverflowSentinel = -111111111.0;

// Characteristic values from this size on are reported as OverflowSentinel.
inline constexpr double CharacteristicOverflow = 1e299;

// sn(u | m) for many u at one m. The descending Landen recurrence a, c of the
// arithmetic-geometric-mean method depends on m only, so it is run once here; Sn(u) then
// only ascends (phi = 2^L a_L u, phi <- (asin(c_j sin phi / a_j) + phi)/2, sn = sin phi).
// The arithmetic is that of JacobiSn step for step, so the values are the same. The
// recurrence stops when c <= 1e-10, after at most 64 steps.
struct LandenTable {
  explicit LandenTable(double m);
  long double Sn(double u) const;
  long double a[65];
  long double c[65];
  int steps = 0;
  long double scale = 0.0L;  // 2^L a_L
};

// sn(u | m) and K(m) for many u at one m, in double arithmetic: the fast form of the
// Zolotarev-Cauer evaluations. The same arithmetic-geometric-mean sequence a, b, c as
// LandenTable (and EllipticK, whose stopping test gives K with the ten-digit pi) is run
// once; Sn(u) then ascends by the descending Gauss transformation
//   sn(u | k_{j-1}) = (1 + k_j) s / (1 + k_j s²),  s = sn(u / (1 + k_j) | k_j),
// with the moduli k_j = c_j / a_j of the sequence, from s = sin(a_L u) at the last level:
// one sine and L divisions instead of the L + 1 sines and L arc sines of the angle ascent.
// Every quotient has positive terms only, so each level adds a few roundings of double
// and the value agrees with JacobiSn to 1e-15 relative (test GaussTable.AgreesWithJacobiSn);
// the truncation at c_L <= 1e-10 is O(c_L²) in both. Whole design runs in this form give
// the same variants as in the reference form (test DesignFilterVariants.
// FastEllipticFormsGiveTheSameVariantsOverSeededGrid).
// Valid for 0 <= m < 1; at m = 1 (where JacobiSn's recurrence gives sin u, not tanh u)
// the callers keep the reference form.
struct GaussTable {
  explicit GaussTable(double m);
  double Sn(double u) const;
  double K = 0.0;
  double k[65];       // k_j = c_j / a_j
  double growth[65];  // 1 + k_j
  double aL = 1.0;    // a_L, the mean
  int steps = 0;
};

// While an instance lives, the calling thread evaluates the Zolotarev-Cauer characteristic,
// degree modulus and discrimination in the reference form (LandenTable and EllipticK in
// extended precision, the values of JacobiSn) instead of the fast form (GaussTable in
// double). For tests that compare whole design runs in both forms; the engine never
// creates one.
class ReferenceEllipticForms {
 public:
  ReferenceEllipticForms();
  ~ReferenceEllipticForms();
  ReferenceEllipticForms(const ReferenceEllipticForms&) = delete;
  ReferenceEllipticForms& operator=(const ReferenceEllipticForms&) = delete;

 private:
  bool previous_;
};

// Highest order for which the Zolotarev-Cauer forms are evaluated (each evaluation costs
// N/2 values of sn). With a selectivity above 1 the minimal order stays below a few
// hundred even for the most demanding tolerances, and the order box ends at 1000; only a
// selectivity that rounds to 1 (or edges that are not positive) gives the capped exact
// order of 10^9, which would take minutes per search. Above the limit the characteristic,
// the degree modulus and the discrimination are reported as not a number, so the searches
// find no solution and the variants show as absent.
inline constexpr int ZolotarevOrderLimit = 10000;

// ln cosh(y) for y >= 0 without overflow: y - ln 2 + log1p(e^(-2y)).
long double LogCosh(long double y);

// 10 log10(1 + e^z) in dB, for any z (z = -inf gives 0). Neither overflows nor loses
// the digits of small results.
long double DecibelsOfOnePlusExp(long double z);

// Prototype frequency of f for the filter kind: lowpass f/E1, highpass E2/f, bandpass
// |f² - E2 E3| / ((E3 - E2) f), bandstop (E4 - E1) f / |f² - E1 E4|.
double PrototypeFrequency(FilterKind kind, double f, double E1, double E2, double E3, double E4);

// The squared characteristic at f, or OverflowSentinel from 1e299 on (and for a value
// that is not finite). Chebyshev family: InverseForm cosh²(N acosh omegaSel) /
// cosh²(N acosh(omegaSel / Omega_x)), DirectForm cosh²(N acosh Omega_x), with the clamped
// arccosh (0 below 1), so each form gives its worst-case level inside its equiripple band.
// Zolotarev-Cauer (either mode): the squared elliptic rational function of order N and
// selectivity omegaSel normalised to 1 at Omega_x = 1; equal to 1/k1² at omegaSel.
double CharacteristicSquared(FilterKind kind, Approximation approximation, int N, int mode, double f,
                             double E1, double E2, double E3, double E4, double omegaSel);

// ln r of CharacteristicSquared, in a form that never overflows: the Chebyshev forms
// through LogCosh, the Zolotarev-Cauer product as a sum of logarithms. -inf at a zero of
// the characteristic; not finite otherwise only when r itself is not a number (a pole
// hit exactly, an argument outside the domain).
long double LogCharacteristicSquared(FilterKind kind, Approximation approximation, int N, int mode, double f,
                                     double E1, double E2, double E3, double E4,
                                     double omegaSel);

// 10 log10(e2 r + 1) - Aref in dB with r = CharacteristicSquared(InverseForm): the
// attenuation at f of a design whose stopband starts at omegaSel and whose passband edge
// has the attenuation given by e2, minus Aref. Computed from ln r, so it is finite and has
// its true sign however large r is; OverflowSentinel only when ln r is not finite.
double AttenuationMarginInverse(FilterKind kind, Approximation approximation, int N, double f, double E1,
                                double E2, double E3, double E4, double Aref, double e2,
                                double omegaSel);

// 10 log10(e2 r / s² + 1) - Aref in dB with r = CharacteristicSquared(DirectForm).
double AttenuationMarginDirect(FilterKind kind, Approximation approximation, int N, double f, double E1,
                               double E2, double E3, double E4, double Aref, double e2,
                               double omegaSel, double s);

// The same with ln s in place of s, for a discrimination s that may pass the double range.
double AttenuationMarginDirectLog(FilterKind kind, Approximation approximation, int N, double f, double E1,
                                  double E2, double E3, double E4, double Aref, double e2,
                                  double omegaSel, long double lnS);

// The direct margin of a design that meets its stopband attenuation exactly at omegaSel:
// AttenuationMarginDirect with s = L, the discrimination that order N reaches at omegaSel.
// The Zolotarev-Cauer characteristic of selectivity omegaSel and that discrimination share
// one degree modulus, so both come from one pass over the sn values.
double PassbandMargin(FilterKind kind, Approximation approximation, int N, double f, double E1, double E2,
                      double E3, double E4, double Aref, double e2, double omegaSel);

// ln k1 of the degree equation of the elliptic rational function of order N and
// selectivity 1/k, k² = m: the logarithm of DegreeModulus(m, N), summed from the logs of
// its factors so that it does not underflow at high orders. 0 for N = 0.
long double LogDegreeModulus(double m, int N);

// ln L, L the discrimination eps_s/eps_p that order N reaches at selectivity omega:
// Butterworth N ln omega, Chebyshev family ln cosh(N acosh omega), Zolotarev-Cauer
// -ln DegreeModulus(1/omega², N). Finite where L overflows.
long double LogDiscrimination(Approximation approximation, int N, double omega);

}  // namespace kalvorin::engine
