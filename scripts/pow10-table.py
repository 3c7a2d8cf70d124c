#!/usr/bin/python3
"""Prints the table of src/core/shortest_decimal.cpp: for e = -292..324, the 128-bit
g(e) = floor(10^e * 2^(127 - floor(log2 10^e))) + 1, as two 64-bit halves. Exact rational
arithmetic; also checks the integer approximations of floor(log2 10^e), floor(log10 2^q)
and floor(log10 (3/4) 2^q) that the code uses over their whole ranges."""

from fractions import Fraction


def floor_log(base, x):
    k = 0
    while Fraction(base) ** k > x:
        k -= 1
    while Fraction(base) ** (k + 1) <= x:
        k += 1
    return k


def main():
    for q in range(-1074, 972):
        assert (q * 1262611) >> 22 == floor_log(10, Fraction(2) ** q), q
        assert (q * 1262611 - 524031) >> 22 == floor_log(10, Fraction(3, 4) * Fraction(2) ** q), q
    for e in range(-292, 325):
        p = Fraction(10) ** e
        f = floor_log(2, p)
        assert f == (e * 1741647) >> 19, e
        g = int(p / Fraction(2) ** (f - 127)) + 1
        assert 2 ** 127 <= g < 2 ** 128, e
        print("    {0x%016x, 0x%016x},  // 10^%d" % (g >> 64, g & (2 ** 64 - 1), e))


main()
