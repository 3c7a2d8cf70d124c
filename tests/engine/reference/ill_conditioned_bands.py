#!/usr/bin/env python3
"""Reference values for the ill-conditioned band requirements of bands_test.cpp.

Every edge and every ΩN is taken as the exact rational value of its double
(fractions.Fraction), the band formulas are evaluated exactly, and the only roots
(s = sqrt(h² + F·F')) with 60 significant digits (decimal). Nothing here shares code
with the engine: the formulas are the textbook frequency transformations.

    python3 tests/engine/reference/ill_conditioned_bands.py

prints, per case, Ωs − 1 and the four edge limits at the case's ΩN (17 significant
digits, enough to pin a double), and then the minimal order of the inverse Chebyshev
bandstop requirement whose edges are those of the first case: the tolerances E1, E2 in
dB (10·log10(E² + 1)) and the exact order arccosh(εs/εp) / arccosh(Ωs).
"""
from decimal import Decimal, getcontext
from fractions import Fraction

getcontext().prec = 60

# name, kind, F1..F4, ΩN (doubles written as their shortest text)
CASES = [
    ("bandstopIssueEdges", "bandstop",
     ["216.62756682794344", "216.62756682794347", "216.62756683149192", "216.62756683149195"], "1.000008"),
    ("bandpassNearlyEqual", "bandpass",
     ["1000", "1000.000001", "1000.000002", "1000.000003"], "1.5"),
    ("bandstopNearlyEqual", "bandstop",
     ["1000", "1000.000001", "1000.000002", "1000.000003"], "1.5"),
    ("bandpassNarrowPassband", "bandpass",
     ["999.9", "1000", "1000.0000001", "1000.1"], "1.2"),
    ("bandstopNarrowStopband", "bandstop",
     ["999.9", "1000", "1000.0000001", "1000.1"], "1.2"),
    ("bandpassWarpedNeighbours", "bandpass",
     ["0.32491969623290634", "0.32491969623290639", "0.32491969623290645", "0.3249196962329065"], "1.3"),
    ("bandstopLargeScale", "bandstop",
     ["123456789.012", "123456789.0121", "123456789.0122", "123456789.0123"], "1.01"),
    ("bandpassLimitNearlyCancels", "bandpass",
     ["1000", "1000.0000015", "1000.017", "1000.028"], "1.0001113"),
    ("bandstopLimitNearlyCancels", "bandstop",
     ["1000", "1000.0000015", "1000.017", "1000.028"], "1.0001113"),
    ("bandpassOrdinary", "bandpass", ["800", "1000", "2000", "2500"], "1.5154840742"),
    ("bandstopOrdinary", "bandstop", ["800", "1000", "2000", "2500"], "1.5154840742"),
]


def exact(text):
    return Fraction(float(text))


def dec(q):
    return Decimal(q.numerator) / Decimal(q.denominator)


def sqrt(q):
    return dec(q).sqrt()


def selectivity(kind, F1, F2, F3, F4):
    if kind == "bandpass":
        X = (F4 * F4 - F2 * F3) / ((F3 - F2) * F4)
        Y = (F2 * F3 - F1 * F1) / ((F3 - F2) * F1)
        return min(X, Y)
    P = (F3 * F3 - F1 * F4) / ((F4 - F1) * F3)
    R = (F1 * F4 - F2 * F2) / ((F4 - F1) * F2)
    return 1 / max(P, R)


def limit_above(a, b, edge):
    if b < edge:
        return a
    if a < edge:
        return b
    return min(a, b)


def limit_below(a, b, edge):
    if b > edge:
        return a
    if a > edge:
        return b
    return max(a, b)


def limits(kind, w, F1, F2, F3, F4):
    if kind == "bandpass":
        h = (F3 - F2) * w / 2
        s = sqrt(h * h + F2 * F3)
        X1 = (F3 * w - F4) * F4 / (F4 * w - F3)
        X2 = (F3 * w + F1) * F1 / (F1 * w + F3)
        X3 = (F2 * w + F4) * F4 / (F4 * w + F2)
        X4 = (F1 - F2 * w) * F1 / (F2 - F1 * w)
        return [s - dec(h), dec(limit_below(X1, X2, F2)), dec(limit_above(X3, X4, F3)), s + dec(h)]
    h = (F4 - F1) / (2 * w)
    s = sqrt(h * h + F1 * F4)
    Y1 = (F4 / w - F3) * F3 / (F3 / w - F4)
    Y2 = (F4 / w + F2) * F2 / (F2 / w + F4)
    Y3 = (F1 / w + F3) * F3 / (F3 / w + F1)
    Y4 = (F2 - F1 / w) * F2 / (F1 - F2 / w)
    return [dec(limit_above(Y1, Y2, F1)), s - dec(h), s + dec(h), dec(limit_below(Y3, Y4, F4))]


def g17(d):
    return format(d, ".17g")


for name, kind, edges, omega in CASES:
    F = [exact(e) for e in edges]
    omegaS = selectivity(kind, *F)
    L = limits(kind, exact(omega), *F)
    print(f'{name}: omegaS-1 = {g17(dec(omegaS - 1))}  limits = {", ".join(g17(x) for x in L)}')


def acosh(x):
    return (x + (x * x - 1).sqrt()).ln()


E1 = Decimal(float("0.052766932445550495"))
E2 = Decimal(float("16.416479788679744"))
ten = Decimal(10)
dA = ten * (E1 * E1 + 1).log10()
A0 = ten * (E2 * E2 + 1).log10()
epsP = (ten ** (dA / ten) - 1).sqrt()
epsS = (ten ** (A0 / ten) - 1).sqrt()
F = [exact(e) for e in CASES[0][2]]
omegaS = dec(selectivity("bandstop", *F))
order = acosh(epsS / epsP) / acosh(omegaS)
print(f"issue requirement: dA = {g17(dA)} dB, A0 = {g17(A0)} dB, exact order = {order:.6f}")
