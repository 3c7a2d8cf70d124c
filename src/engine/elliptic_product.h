#pragma once

// The elliptic rational function of the Zolotarev-Cauer approximation as two sums of
// logarithms, so that neither overflows however high the order: the squared product of
// its factors at a frequency, and the degree modulus k1 that normalises it.

namespace kalvorin::engine {

// The arithmetic of the product.
//   Reference  extended precision: LandenTable and EllipticK, the values of JacobiSn.
//   Fast       double: GaussTable; where a factor is ill-conditioned (see the .cpp) it
//              hands the evaluation over to the reference form.
// Shown dB values always take the reference form. The margins that steer the searches
// take the form the design run asks for: Fast, except in the run that compares the two
// (DesignFilterInForm).
enum class EllipticForm { Fast, Reference };

// Highest order for which the Zolotarev-Cauer forms are evaluated (each evaluation costs
// N/2 values of sn). With a selectivity above 1 the minimal order stays below a few
// hundred even for the most demanding tolerances, and the order box ends at 1000; only a
// selectivity that rounds to 1 (or edges that are not positive) gives the capped exact
// order of 10^9, which would take minutes per search. Above the limit the characteristic,
// the degree modulus and the discrimination are reported as not a number, so the searches
// find no solution and the variants show as absent.
inline constexpr int ZolotarevOrderLimit = 10000;

// For the elliptic rational function of order N and selectivity 1/k (k² = m), with
// X = Omega_x² the squared prototype frequency:
//   LnP2 = ln of the squared product over i of k (X - s_i) / (1 - X m s_i),
//   LnK1 = ln k1 of the degree equation (the logarithm of DegreeModulus(m, N)),
// with s_i = sn² at the odd multiples (2i - 1) K/N for even N, the even multiples 2i K/N
// for odd N. The degree modulus uses sn⁴ of the same arguments for even N and
// cd² = (1 - sn²)/(1 - m sn²) of them for odd N, so one sn serves both products.
// lnM is ln m, passed separately so that m below the double range still has a logarithm.
// withProduct = false computes LnK1 only (LnP2 stays 0). Both are 0 for N <= 0 and not a
// number outside 0 <= m <= 1, for X not a number, or above ZolotarevOrderLimit. The loop
// runs floor(N/2) times.
struct EllipticProductLogs {
  long double LnP2 = 0.0L;
  long double LnK1 = 0.0L;
};
EllipticProductLogs ZolotarevProductLogs(double m, long double lnM, int N, long double X,
                                         bool withProduct, EllipticForm form);

// ln k1 of the degree equation of order N and selectivity 1/k, k² = m: the logarithm of
// DegreeModulus(m, N), summed from the logs of its factors so that it does not underflow
// at high orders. 0 for N = 0. Reference form.
long double LogDegreeModulus(double m, int N);

}  // namespace kalvorin::engine
