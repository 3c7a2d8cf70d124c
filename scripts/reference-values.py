#!/usr/bin/env python3
"""Reference values of the engine tests, evaluated with mpmath at 40 significant digits
from the definitions (not from the engine's formulas): elliptic integrals and functions,
the degree equation through the nome, the exact orders, and the band edges whose
prototype frequency is a given selectivity, found as roots of the mapping itself.

    python3 scripts/reference-values.py

Each line names the test it serves. Needs python3-mpmath (a measurement tool only; no
program or test runs it)."""
from mpmath import mp, mpf, sqrt, log, acosh, cosh, agm, ellipk, ellipfun, jtheta, exp, pi, findroot

mp.dps = 40
TEN_DIGIT_PI = mpf("3.141592654")


def eps2(dB):
    return mpf(10) ** (mpf(dB) / 10) - 1


def k_ten_digit_pi(m):
    """K(m) = pi / (2 AGM(1, sqrt(1 - m))) with the ten-digit pi the program uses."""
    return TEN_DIGIT_PI / (2 * agm(1, sqrt(1 - m)))


def degree_modulus(k, N):
    """k1 of N K'(k)/K(k) = K'(k1)/K(k1): nome q of k, q1 = q^N, k1 = (theta2/theta3)^2."""
    q = exp(-pi * ellipk(1 - k * k) / ellipk(k * k))
    q1 = q ** N
    return (jtheta(2, 0, q1) / jtheta(3, 0, q1)) ** 2


def selectivity_for(k1, N):
    """The k of the degree equation for a given k1 (q = q1^(1/N)); returns 1/k."""
    q1 = exp(-pi * ellipk(1 - k1 * k1) / ellipk(k1 * k1))
    q = q1 ** (mpf(1) / N)
    k = (jtheta(2, 0, q) / jtheta(3, 0, q)) ** 2
    return 1 / k


def show(test, name, value):
    print(f"{test:34s} {name:38s} {mp.nstr(value, 17)}")


L = sqrt(eps2(40) / eps2(1))  # lowpass 1 dB / 40 dB

# order_test.cpp: exact orders of the lowpass 1000/2000 Hz, 1 dB / 40 dB
show("order_test MinimalOrder", "Butterworth exact order", log(L) / log(2))
show("order_test MinimalOrder", "Chebyshev exact order", acosh(L) / acosh(2))
k, k1 = mpf(1) / 2, 1 / L
show("order_test MinimalOrder", "Zolotarev-Cauer exact order",
     ellipk(k * k) * ellipk(1 - k1 * k1) / (ellipk(1 - k * k) * ellipk(k1 * k1)))
Lfar = sqrt(eps2(150) / eps2(0.01))
show("order_test MinimalOrder", "Zolotarev-Cauer 0.01/150 dB exact order",
     ellipk(k * k) * ellipk(1 - 1 / Lfar ** 2) / (ellipk(1 - k * k) * ellipk(1 / Lfar ** 2)))

# order_test.cpp: discrimination at Ωs = 2 and the selectivity reached
show("order_test AchievableDiscrim.", "T5(2) = 16·32 - 20·8 + 10", cosh(5 * acosh(2)))
show("order_test AchievableDiscrim.", "Zolotarev-Cauer N = 4, 1/k1", 1 / degree_modulus(k, 4))
show("order_test AchievableSelectivity", "Butterworth N = 8", L ** (mpf(1) / 8))
show("order_test AchievableSelectivity", "Chebyshev N = 5", cosh(acosh(L) / 5))
omegaN = selectivity_for(1 / L, 4)
show("order_test AchievableSelectivity", "Zolotarev-Cauer N = 4", omegaN)

# order_test.cpp: balanced tolerances, Chebyshev N = 5 (W = 362), from the defining
# relation 1/(ρx)² - 1 = W² (1/(1 - x)² - 1) solved for x in (0, 1)
W = mpf(362)
rho = mpf(10) ** (-mpf(40) / 20) / (1 - mpf(10) ** (-mpf(1) / 20))
x = findroot(lambda x: (1 / (rho * x) ** 2 - 1) - W ** 2 * (1 / (1 - x) ** 2 - 1), mpf("0.07"))
show("order_test BalancedDeviation", "balanced ripple, dB", -20 * log(1 - x, 10))
show("order_test BalancedDeviation", "balanced attenuation, dB", -20 * log(rho * x, 10))

# elliptic_test.cpp: K with the ten-digit pi, sn, the degree modulus at selectivity 1.5
for m in ("0", "0.5", "0.9"):
    show("elliptic_test EllipticK", f"K({m}), ten-digit pi", k_ten_digit_pi(mpf(m)))
show("elliptic_test JacobiSn", "sn(0.7 | 0.3)", ellipfun("sn", mpf("0.7"), m=mpf("0.3")))
for N in (2, 3, 4, 5):
    show("elliptic_test DegreeModulus", f"k1, N = {N}, k = 1/1.5", degree_modulus(1 / mpf("1.5"), N))


# bands_test.cpp: with ΩN of the Zolotarev-Cauer lowpass above, the edge limits of
# 1000/2000 Hz and of 800, 1000, 2000, 2500 Hz: each the root of "prototype frequency of
# the moved edge (or of the stopband edge restricting it) = ΩN".
def bandpass_omega(f, F2, F3):
    return abs(f * f - F2 * F3) / ((F3 - F2) * f)


def bandstop_omega(f, F1, F4):
    return (F4 - F1) * f / abs(f * f - F1 * F4)


show("bands_test MapEdgesLowHigh", "EdgeLimit1 = F2/ΩN", 2000 / omegaN)
show("bands_test MapEdgesLowHigh", "EdgeLimit2 = F1·ΩN", 1000 * omegaN)
F1, F2, F3, F4 = map(mpf, (800, 1000, 2000, 2500))
show("bands_test MapEdgesBandpass", "EdgeLimit1",
     findroot(lambda f: bandpass_omega(f, F2, F3) - omegaN, mpf(850)))
show("bands_test MapEdgesBandpass", "EdgeLimit4",
     findroot(lambda f: bandpass_omega(f, F2, F3) - omegaN, mpf(2400)))
# A passband edge moved with the other kept: the binding stopband edge reaches ΩN.
show("bands_test MapEdgesBandpass", "EdgeLimit2 (F1 binds)",
     findroot(lambda a: bandpass_omega(F1, a, F3) - omegaN, mpf(950)))
show("bands_test MapEdgesBandpass", "EdgeLimit3 (F4 binds)",
     findroot(lambda b: bandpass_omega(F4, F2, b) - omegaN, mpf(2100)))
show("bands_test MapEdgesBandstop", "EdgeLimit2",
     findroot(lambda f: bandstop_omega(f, F1, F4) - omegaN, mpf(960)))
show("bands_test MapEdgesBandstop", "EdgeLimit3",
     findroot(lambda f: bandstop_omega(f, F1, F4) - omegaN, mpf(2080)))
show("bands_test MapEdgesBandstop", "EdgeLimit1 (F2 binds)",
     findroot(lambda a: bandstop_omega(F2, a, F4) - omegaN, mpf(840)))
show("bands_test MapEdgesBandstop", "EdgeLimit4 (F3 binds)",
     findroot(lambda b: bandstop_omega(F3, F1, b) - omegaN, mpf(2380)))
