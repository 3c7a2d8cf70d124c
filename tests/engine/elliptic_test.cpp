#include "engine/elliptic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace kalvorin::engine {
namespace {

// Relative difference, for tables that give ten significant digits.
double RelativeError(long double actual, double expected) {
  return static_cast<double>(std::fabs((actual - expected) / expected));
}

// ---- K(m) ------------------------------------------------------------------------

struct KCase {
  const char* name;
  double m;
  double expected;
};
void PrintTo(const KCase& c, std::ostream* os) { *os << c.name; }

// Reference values: π / (2 AGM(1, √(1 − m))) with the ten-digit π, so K(0) is
// 1.570796327 and K(0.5) differs from the exact 1.8540746773 in the tenth digit
// (scripts/reference-values.py, at 40 digits).
const KCase kKCases[] = {
    {"mZero", 0.0, 1.570796327},
    {"mHalf", 0.5, 1.8540746775},
    {"mNineTenths", 0.9, 2.5780921137},
};

class EllipticKTest : public ::testing::TestWithParam<KCase> {};

TEST_P(EllipticKTest, MatchesTable) {
  const KCase& c = GetParam();
  EXPECT_LT(RelativeError(EllipticK(c.m), c.expected), 1e-9) << "m = " << c.m;
}

INSTANTIATE_TEST_SUITE_P(Table, EllipticKTest, ::testing::ValuesIn(kKCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(EllipticK, ParameterOneEndsAfterThirtyFourHalvings) {
  // b = 0: a halves until it drops below 1e-10, which takes 34 halvings, so
  // K(1) = 3.141592654 / (2 · 2^-34).
  EXPECT_EQ(EllipticK(1.0), 3.141592654L * std::ldexp(1.0L, 33));
}

TEST(EllipticKComplement, EqualsKOfOneMinusParameter) {
  for (double m : {0.0, 0.1, 0.3, 0.5, 0.9, 0.999}) {
    EXPECT_NEAR(static_cast<double>(EllipticKComplement(m)),
                static_cast<double>(EllipticK(1.0 - m)), 1e-13)
        << "m = " << m;
  }
}

TEST(EllipticKComplement, TinyParameterIsNotRoundedToOne) {
  // K(1 − 1e-20) with the ten-digit π, from a multi-precision evaluation. Formed as
  // EllipticK(1 − 1e-20) the parameter rounds to 1 and K comes out as 2.7e10.
  EXPECT_LT(RelativeError(EllipticKComplement(1e-20), 24.412145294249185), 1e-9);
  EXPECT_GT(EllipticK(1.0 - 1e-20), 1e10L);
}

// ---- sn(u | m), cd²(u | m) ---------------------------------------------------------

struct SnCase {
  const char* name;
  double u;
  double m;
  double expected;
};
void PrintTo(const SnCase& c, std::ostream* os) { *os << c.name; }

// Reference values: a multi-precision evaluation of the Jacobi sine (mpmath's ellipfun;
// sn(0.7 | 0.3) by scripts/reference-values.py).
const SnCase kSnCases[] = {
    {"table", 0.7, 0.3, 0.6323047763},
    {"smallParameter", 1.0, 1e-6, 0.84147091114425022},
    {"tenth", 0.2, 0.1, 0.19853971999569366},
    {"half", 1.5, 0.5, 0.96817601567569122},
    {"nineTenths", 2.0, 0.9, 0.98161586951849380},
    {"nearOne", 3.0, 0.99, 0.99717031290000183},
    {"veryNearOne", 5.0, 0.999999, 0.99990945384100706},
};

class JacobiSnTest : public ::testing::TestWithParam<SnCase> {};

TEST_P(JacobiSnTest, MatchesReference) {
  const SnCase& c = GetParam();
  EXPECT_LT(RelativeError(JacobiSn(c.u, c.m), c.expected), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Table, JacobiSnTest, ::testing::ValuesIn(kSnCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(JacobiSn, ParameterZeroIsSine) {
  for (double u : {0.0, 0.3, 1.0, 2.5, -0.7, 10.0}) {
    EXPECT_DOUBLE_EQ(static_cast<double>(JacobiSn(u, 0.0)), std::sin(u)) << "u = " << u;
  }
}

TEST(JacobiSn, IsOneAtQuarterPeriod) {
  for (double m : {0.0, 0.1, 0.5, 0.9, 0.99, 0.444444}) {
    const double K = static_cast<double>(EllipticK(m));
    EXPECT_NEAR(static_cast<double>(JacobiSn(K, m)), 1.0, 1e-15) << "m = " << m;
  }
}

TEST(JacobiSn, ParameterOneEndsAfterThirtyFourSteps) {
  // m = 1: b stays 0 and c halves for 34 steps, so 2^L a_L = 1 and every ascent step
  // gives back φ = u for |u| <= π/2: the recurrence ends with sin u there, the limit
  // case it cannot resolve (the degree equation never evaluates it, see DegreeModulus).
  for (double u : {0.1, 0.5, 1.0}) {
    EXPECT_NEAR(static_cast<double>(JacobiSn(u, 1.0)), std::sin(u), 1e-15) << "u = " << u;
  }
}

TEST(JacobiCd2, MatchesTableAndDefinition) {
  EXPECT_LT(RelativeError(JacobiCd2(0.7, 0.3), 0.6819905220), 1e-9);
  // cd(K − u) = sn(u), so cd²(K − u) = sn²(u), to the ten-digit π in K.
  const double m = 0.6;
  const long double K = EllipticK(m);
  for (double u : {0.1, 0.4, 0.9}) {
    const long double s = JacobiSn(u, m);
    EXPECT_NEAR(static_cast<double>(JacobiCd2(static_cast<double>(K - u), m)),
                static_cast<double>(s * s), 1e-9)
        << "u = " << u;
  }
}

// ---- Degree equation ----------------------------------------------------------------

long double Complement(long double k) { return std::sqrt((1.0L - k) * (1.0L + k)); }

// N·K'(k)/K(k) − K'(k1)/K(k1), relative to the right side, with full-precision means.
double DegreeEquationResidual(long double k, long double kc, long double k1, int N) {
  const long double left = N * EllipticPeriodRatio(k, kc);
  const long double right = EllipticPeriodRatio(k1, Complement(k1));
  return static_cast<double>(std::fabs(left - right) / right);
}

double DegreeEquationResidual(long double k, long double k1, int N) {
  return DegreeEquationResidual(k, Complement(k), k1, N);
}

struct DegreeCase {
  const char* name;
  int N;
  double expected;
};
void PrintTo(const DegreeCase& c, std::ostream* os) { *os << c.name; }

// Reference values: selectivity 1.5 (m = 1/1.5²), k1 = (θ2(q^N)/θ3(q^N))² with q the nome
// of k, by scripts/reference-values.py.
const DegreeCase kDegreeCases[] = {
    {"order2", 2, 0.1458980338},
    {"order3", 3, 0.0280837791},
    {"order4", 4, 0.0053789620},
    {"order5", 5, 0.0010300585},
};

class DegreeModulusTest : public ::testing::TestWithParam<DegreeCase> {};

TEST_P(DegreeModulusTest, MatchesTableAndSolvesDegreeEquation) {
  const DegreeCase& c = GetParam();
  const double m = 1.0 / (1.5 * 1.5);
  const long double k1 = DegreeModulus(m, c.N);
  EXPECT_NEAR(static_cast<double>(k1), c.expected, 6e-11);
  EXPECT_LT(DegreeEquationResidual(std::sqrt(static_cast<long double>(m)), k1, c.N), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Table, DegreeModulusTest, ::testing::ValuesIn(kDegreeCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(DegreeModulus, OrdersZeroAndOne) {
  for (double m : {0.0, 0.2, 0.5, 0.9}) {
    EXPECT_EQ(DegreeModulus(m, 0), 1.0L) << "m = " << m;
    EXPECT_DOUBLE_EQ(static_cast<double>(DegreeModulus(m, 1)), std::sqrt(m)) << "m = " << m;
  }
}

TEST(DegreeModulus, SolvesDegreeEquationAcrossOrdersAndSelectivities) {
  for (double selectivity : {1.05, 1.2, 2.0, 5.0}) {
    const double m = 1.0 / (selectivity * selectivity);
    for (int N = 2; N <= 12; ++N) {
      const long double k1 = DegreeModulus(m, N);
      EXPECT_LT(DegreeEquationResidual(std::sqrt(static_cast<long double>(m)), k1, N), 1e-9)
          << "selectivity " << selectivity << ", N " << N;
    }
  }
}

TEST(DegreeModulus, SaturatedModulusDoesNotLoopOverHugeOrder) {
  // m = 1 (a selectivity that rounds to 1) used to walk N/2 evaluations of sn for an
  // order near 10^9; k = 1 is a fixed point of the degree equation.
  EXPECT_EQ(DegreeModulus(1.0, 1000000001), 1.0L);
  EXPECT_EQ(DegreeModulus(1.0, 1000000000), 1.0L);
}

TEST(DegreeModulus, UnderflowedProductEndsTheLoop) {
  // k^N underflows long double long before N/2 factors: the product is 0 exactly.
  EXPECT_EQ(DegreeModulus(0.5, 200000000), 0.0L);
}

// ---- Degree equation solved through the nome ---------------------------------------

TEST(SolveDegreeEquation, OrderOneReturnsTheGivenModulus) {
  for (long double k1 : {1e-12L, 1e-3L, 0.3L, 0.9L, 0.999999L}) {
    const ModulusPair kk = SolveDegreeEquation(k1, std::sqrt(1.0L - k1 * k1), 1);
    EXPECT_LT(static_cast<double>(std::fabs(kk.k - k1) / k1), 1e-15) << "k1 = " << k1;
  }
}

TEST(SolveDegreeEquation, InvertsDegreeModulus) {
  // The product form gives k1 for k = 1/1.5 to about 1e-10; solving back recovers k.
  const double m = 1.0 / 2.25;
  for (int N = 2; N <= 6; ++N) {
    const long double k1 = DegreeModulus(m, N);
    const ModulusPair kk = SolveDegreeEquation(k1, std::sqrt(1.0L - k1 * k1), N);
    EXPECT_NEAR(static_cast<double>(kk.k), 1.0 / 1.5, 1e-9) << "N = " << N;
  }
}

TEST(SolveDegreeEquation, HoldsToFullPrecisionOnBothSidesOfTheConjugateSwitch) {
  // Small k1 (tolerances far apart) and high orders push the nome towards 1, where the
  // conjugate nome takes over; the equation must hold to near long double precision.
  for (long double k1 : {1e-15L, 1e-12L, 1e-6L, 1e-2L, 0.5L, 0.99L}) {
    const long double k1c = std::sqrt((1.0L - k1) * (1.0L + k1));
    for (int N : {1, 2, 3, 4, 7, 10, 30, 100, 1000}) {
      const ModulusPair kk = SolveDegreeEquation(k1, k1c, N);
      EXPECT_NEAR(static_cast<double>(kk.k * kk.k + kk.kc * kk.kc), 1.0, 1e-17);
      if (kk.kc > 1e-300L && kk.k > 1e-300L) {
        EXPECT_LT(DegreeEquationResidual(kk.k, kk.kc, k1, N), 1e-15)
            << "k1 " << k1 << " N " << N;
      }
    }
  }
}

}  // namespace
}  // namespace kalvorin::engine
