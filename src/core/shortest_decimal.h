#pragma once

// The shortest decimal that reads back as a given double, and its text exactly as
// std::to_chars(first, last, v) writes it, at a fraction of the library's cost: the
// answers of a batch are mostly such numbers (84 KB of them in a 1000-point response).
//
// A finite v > 0 is c·2^q (c the 53-bit significand with its hidden bit, q the binary
// exponent; c < 2^52 and q = −1074 for a subnormal). Every real in the rounding interval
// R_v — the half-way points to its neighbours, (c − ½)·2^q .. (c + ½)·2^q, the lower one at
// (c − ¼)·2^q where c = 2^52 and the neighbour below is half as far, both ends belonging to
// R_v when c is even (round-to-even reads them back as v) — reads back as v. With
// k = ⌊log10 2^q⌋ (of ¾·2^q for the closer lower end), R_v scaled by 10^−k is at least 1
// and less than 10 wide, so it holds one or more integers and at most one multiple of 10:
//
//   s = ⌊v·10^−k⌋; if R_v holds exactly one of 10⌊s/10⌋ and 10⌊s/10⌋ + 10, that one (at
//   10^(k+1)) has fewer digits than anything at 10^k; otherwise whichever of s and s + 1
//   lies in R_v, both there: the one nearer v, a tie to the even one.
//
// The products v·10^−k and the ends of R_v are taken as 4c·2^q·10^−k (so the ends are
// integers 4c ± 2), with 10^−k as a 128-bit fixed-point number g rounded up, and each
// product rounded to odd: the comparisons with the integers of the candidates then come
// out as they would in exact arithmetic (Giulietti's "Schubfach" argument). The result
// with its trailing zeros removed is the shortest decimal in R_v, the one nearest v among
// the shortest, as std::to_chars's is.

#include <cstdint>

namespace kalvorin::core {

// v = Significand·10^Exponent, Significand without trailing zeros (at most 17 digits).
struct ShortDecimal {
  std::uint64_t Significand = 0;
  int Exponent = 0;
};

// For a finite v > 0.
ShortDecimal ShortestDecimalOf(double v);

// v as std::to_chars(out, out + 32, v) writes it: the shortest digits in fixed notation
// ("1000", "0.001", "123456789012345680000") or scientific ("1e-07", "1.5e+300") whichever
// is shorter, fixed on a tie; "-" before a negative value (and "-0"). A value that is not
// finite goes to the library itself. out holds at least 32 bytes; returns the end.
char* WriteShortest(double v, char* out);

}  // namespace kalvorin::core
