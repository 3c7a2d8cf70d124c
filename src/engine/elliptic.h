#pragma once

// Elliptic-function primitives of the Zolotarev-Cauer approximation. Every function
// takes the parameter m = k² (k the modulus), never k. Iterates are kept in long double.

namespace kalvorin::engine {

// K(m), the complete elliptic integral of the first kind.
long double EllipticK(double m);

// sn(u | m), the Jacobi elliptic sine.
long double JacobiSn(double u, double m);

// cd²(u | m) = cn² / dn².
long double JacobiCd2(double u, double m);

// k1 of the degree equation N·K'(k)/K(k) = K'(k1)/K(k1) of the elliptic rational
// function of order N and selectivity 1/k, k² = m.
long double DegreeModulus(double m, int N);

}  // namespace kalvorin::engine
