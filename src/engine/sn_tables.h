#pragma once

// Tables of sn(u | m) for many arguments u at one parameter m: the arithmetic-geometric-
// mean sequence depends on m only, so it is run once and each sn then costs only the
// ascent. The Zolotarev-Cauer product (elliptic_product.h) takes N/2 values of sn at one m.

namespace kalvorin::engine {

// The reference form, extended precision. The descending Landen recurrence a, c of
// JacobiSn is run once here; Sn(u) then only ascends (phi = 2^L a_L u,
// phi <- (asin(c_j sin phi / a_j) + phi)/2, sn = sin phi). The arithmetic is that of
// JacobiSn step for step, so the values are the same. The recurrence stops when
// c <= MeanTolerance, after at most LandenSteps steps.
struct LandenTable {
  explicit LandenTable(double m);
  long double Sn(double u) const;
  long double a[65];
  long double c[65];
  int steps = 0;
  long double scale = 0.0L;  // 2^L a_L
};

// The fast form, in double arithmetic. The same arithmetic-geometric-mean sequence a, b, c
// as LandenTable (and EllipticK, whose stopping test gives K with the ten-digit pi) is
// run once; Sn(u) then ascends by the descending Gauss transformation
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

}  // namespace kalvorin::engine
