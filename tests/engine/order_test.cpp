#include "engine/order.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <ostream>
#include <string>

#include "engine_test_support.h"
#include "support/engine_types_io.h"

namespace kalvorin::engine {
namespace {

using enum FilterKind;
using enum Approximation;

using testing::EpsSquared;

// ---- Minimal order ------------------------------------------------------------------

struct OrderCase {
  const char* name;
  int t;
  double dA, A0, omegaS;
  int expected;
};
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

// Reference values: the exact orders of the lowpass 1000/2000 Hz, 1 dB / 40 dB
// requirement, 7.62, 4.54 and 3.32, and of the far-apart tolerances, 10.79, from the
// definitions (ln L / ln Ωs, acosh L / acosh Ωs, the ratio of complete integrals) in
// the multi-precision evaluation of scripts/reference-values.py.
const OrderCase kOrderCases[] = {
    {"butterworth", 1, 1.0, 40.0, 2.0, 8},
    {"chebyshev", 2, 1.0, 40.0, 2.0, 5},
    {"zolotarevCauer", 3, 1.0, 40.0, 2.0, 4},
    {"zolotarevCauerFarApartTolerances", 3, 0.01, 150.0, 2.0, 11},
};

class MinimalOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(MinimalOrderTest, MatchesTable) {
  const OrderCase& c = GetParam();
  EXPECT_EQ(MinimalOrder(c.t, EpsSquared(c.A0), EpsSquared(c.dA), c.omegaS), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, MinimalOrderTest, ::testing::ValuesIn(kOrderCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(MinimalOrder, ExactIntegerOrderStillGetsOneMore) {
  // εs/εp = 32 at Ωs = 2: the Butterworth exact order is ln 32 / ln 2 = 5 exactly.
  ASSERT_EQ(std::log(32.0) / std::log(2.0), 5.0);
  EXPECT_EQ(MinimalOrder(1, 1024.0, 1.0, 2.0), 6);
}

TEST(MinimalOrder, IsTheFirstOrderReachingTheDiscrimination) {
  for (int t : {1, 2, 3}) {
    for (double omegaS : {1.01, 1.1, 1.5, 2.0, 5.0}) {
      for (double gap : {3.0, 20.0, 60.0, 140.0}) {
        const double epsP2 = EpsSquared(0.5);
        const double epsS2 = EpsSquared(0.5 + gap);
        const double required = std::sqrt(epsS2 / epsP2);
        const int N = MinimalOrder(t, epsS2, epsP2, omegaS);
        ASSERT_GE(N, 1);
        EXPECT_GE(AchievableDiscrimination(N, t, omegaS), required * (1 - 1e-9))
            << "t " << t << " omegaS " << omegaS << " gap " << gap;
        if (N > 1) {
          EXPECT_LT(AchievableDiscrimination(N - 1, t, omegaS), required * (1 + 1e-9))
              << "t " << t << " omegaS " << omegaS << " gap " << gap;
        }
      }
    }
  }
}

TEST(MinimalOrder, FarApartTolerancesDoNotGiveAnAbsurdOrder) {
  // 0.01 dB / 150 dB: 1 − εp²/εs² rounds to 1, and K(1) = 2.7e10 used to give an exact
  // order of 1.3e10 (and an order loop of billions of steps behind it).
  const double epsP2 = EpsSquared(0.01);
  const double epsS2 = EpsSquared(150.0);
  ASSERT_EQ(1.0 - epsP2 / epsS2, 1.0);
  for (double omegaS : {1.05, 2.0, 10.0}) {
    const int N = MinimalOrder(3, epsS2, epsP2, omegaS);
    EXPECT_GE(N, 2);
    EXPECT_LE(N, 60) << omegaS;
  }
}

TEST(MinimalOrder, ExactOrderIsCappedBeforeTruncation) {
  // A selectivity of exactly 1 (two edges one rounding apart) has an infinite exact
  // order; converting it to int would be undefined.
  const double epsP2 = EpsSquared(1.0);
  const double epsS2 = EpsSquared(40.0);
  for (int t : {1, 2, 3}) {
    EXPECT_EQ(MinimalOrder(t, epsS2, epsP2, 1.0), static_cast<int>(MaxExactOrder) + 1) << t;
  }
}

TEST(MinimalOrder, RequirementNeedingNoOrderGetsOrderOne) {
  // εs <= εp, which the tolerance systems other than dA/A0 let through: the exact order
  // is negative, zero or not a number.
  const double epsP2 = EpsSquared(10.0);
  const double epsS2 = EpsSquared(5.0);
  for (int t : {1, 2}) {
    EXPECT_EQ(MinimalOrder(t, epsS2, epsP2, 2.0), 1) << t;
    EXPECT_EQ(MinimalOrder(t, epsP2, epsP2, 1.0), 1) << t;  // 0/0
  }
}

// ---- Discrimination and selectivity --------------------------------------------------

TEST(AchievableDiscrimination, MatchesTable) {
  // Reference values: T5(2) = 16·2⁵ − 20·2³ + 5·2 = 362, and the Zolotarev-Cauer
  // 773.978088869 at N = 4, Ωs = 2, the degree equation solved through the nome in the
  // multi-precision evaluation of scripts/reference-values.py.
  EXPECT_DOUBLE_EQ(AchievableDiscrimination(8, 1, 2.0), 256.0);
  EXPECT_NEAR(AchievableDiscrimination(5, 2, 2.0), 362.0, 362.0 * 1e-12);
  EXPECT_NEAR(AchievableDiscrimination(4, 3, 2.0), 773.978088869, 773.98 * 3e-9);
}

struct SelectivityCase {
  const char* name;
  int t;
  int N;
  double expected;
};
void PrintTo(const SelectivityCase& c, std::ostream* os) { *os << c.name; }

// Reference values: lowpass 1 dB / 40 dB, L = εs/εp: L^(1/8), cosh(acosh(L)/5), and for
// Zolotarev-Cauer the exact solution of the degree equation, 1.51548407432, not the
// 1.51548407418 of the complementary product form; all from the multi-precision
// evaluation of scripts/reference-values.py.
const SelectivityCase kSelectivityCases[] = {
    {"butterworth", 1, 8, 1.9349683614820612},
    {"chebyshev", 2, 5, 1.8027913655774851},
    {"zolotarevCauer", 3, 4, 1.5154840743221604},
};

class AchievableSelectivityTest : public ::testing::TestWithParam<SelectivityCase> {};

TEST_P(AchievableSelectivityTest, MatchesTable) {
  const SelectivityCase& c = GetParam();
  const double omegaN =
      AchievableSelectivity(EpsSquared(1.0), EpsSquared(40.0), c.N, c.t);
  EXPECT_NEAR(omegaN / c.expected, 1.0, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Table, AchievableSelectivityTest, ::testing::ValuesIn(kSelectivityCases),
                         [](const auto& i) { return std::string(i.param.name); });

struct FarApartCase {
  double ratio;  // εp²/εs²
  int N;
  double expected;
};

// Reference values: a multi-precision solution of the degree equation through the
// nome (theta functions), for the ratio given as the double shown.
const FarApartCase kFarApartCases[] = {
    {1e-2, 1, 9.9999999999999998959},      {1e-2, 2, 1.7392527130926086252},
    {1e-2, 5, 1.0099627183826701929},      {1e-2, 14, 1.0000000580578674011},
    {1e-6, 1, 1000.0000000000000226},      {1e-6, 2, 15.827199689142738735},
    {1e-6, 5, 1.5065779308792693591},      {1e-6, 14, 1.0019317519202409512},
    {1e-12, 1, 1000000.0000000000101},     {1e-12, 2, 500.00050000000000251},
    {1e-12, 5, 5.2760695559129320218},     {1e-12, 14, 1.088719209346364999},
    {1e-12, 100, 1.0000000000000638329},   {1e-16, 1, 100000000.00000000105},
    {1e-16, 2, 5000.0000500000000261},     {1e-16, 5, 13.15167900572992373},
    {1e-16, 14, 1.2773581622175882705},    {1e-16, 100, 1.0000000001210248674},
    {1e-24, 1, 1000000000000.0000381},     {1e-24, 2, 500000.00000050000954},
    {1e-24, 5, 82.864367535399450016},     {1e-24, 14, 2.1132768004860225369},
    {1e-24, 100, 1.0000003290805347749},   {1e-24, 1000, 1.0},
    {1e-2, 1000, 1.0},
};

TEST(AchievableSelectivity, ZolotarevCauerStaysAccurateForFarApartTolerances) {
  // The complementary product form passed 1 − εp²/εs² as a double: 3e-6 relative error
  // at a ratio of 1e-12, percent near 1e-16. The degree equation solved through the
  // nome holds 1e-12 for every ratio and order.
  for (const FarApartCase& c : kFarApartCases) {
    const double omegaN = AchievableSelectivity(c.ratio, 1.0, c.N, 3);
    EXPECT_NEAR(omegaN / c.expected, 1.0, 1e-12) << "ratio " << c.ratio << " N " << c.N;
  }
}

TEST(AchievableSelectivity, FarApartExampleMeetsItsEdge) {
  // Lowpass 0.23256 dB / 127.144 dB, edges 332.396 / 388.698, minimal order 14: the
  // product form put ΩN where the real filter is 0.23 dB short. Reference: a
  // multi-precision solution of the degree equation.
  const double epsP2 = EpsSquared(0.23256);
  const double epsS2 = EpsSquared(127.144);
  ASSERT_EQ(MinimalOrder(3, epsS2, epsP2, 388.698 / 332.396), 14);
  EXPECT_NEAR(AchievableSelectivity(epsP2, epsS2, 14, 3) / 1.1659733917871933885, 1.0, 1e-12);
}

TEST(AchievableSelectivity, OrderReachesTheRatioAtItsSelectivity) {
  // ΩN inverts W: at selectivity ΩN order N reaches exactly εs/εp (to the ten-digit π
  // that the product form of the degree modulus carries, for t = 3).
  const double epsP2 = EpsSquared(0.5);
  const double epsS2 = EpsSquared(60.0);
  for (int t : {1, 2, 3}) {
    for (int N : {3, 6, 10}) {
      const double omegaN = AchievableSelectivity(epsP2, epsS2, N, t);
      EXPECT_NEAR(AchievableDiscrimination(N, t, omegaN) / std::sqrt(epsS2 / epsP2), 1.0, 3e-9)
          << "t " << t << " N " << N;
    }
  }
}

// ---- Balanced split -----------------------------------------------------------------

// The discrimination of the pair (x, ρx): sqrt((1/(ρx)² − 1) / (1/(1 − x)² − 1)), the
// second factor written without cancellation as x(2 − x)/(1 − x)².
long double DiscriminationOf(double x, double rho) {
  const long double X = x;
  const long double stop = 1.0L / ((rho * X) * (rho * X)) - 1.0L;
  const long double pass = X * (2.0L - X) / ((1.0L - X) * (1.0L - X));
  return std::sqrt(stop / pass);
}

struct BalancedCase {
  const char* name;
  double rho;
  double W;
};
void PrintTo(const BalancedCase& c, std::ostream* os) { *os << c.name; }

const BalancedCase kBalancedCases[] = {
    {"ordinary", 0.0818, 362.0},
    {"rippleBelowAThousandthDecibel", 0.0818, 1e6},
    {"rippleBelowTwoToTheMinus34", 0.0818, 1e10},
    {"highOrder", 50.0, 1e40},
    {"smallRho", 1e-7, 3e7},
    {"coefficientsOverflowDouble", 1.0, 1e300},
    {"largestDiscrimination", 6e7, DBL_MAX},
};

class BalancedDeviationTest : public ::testing::TestWithParam<BalancedCase> {};

TEST_P(BalancedDeviationTest, PairHasExactlyTheDiscrimination) {
  // 34 bisection steps left an absolute error of 2^-34: a balanced ripple below 1e-3 dB
  // and its attenuation no longer described one filter, and below 5.8e-11 the result
  // was 2^-34 itself. Bisection to exhaustion keeps the relative accuracy of h.
  const BalancedCase& c = GetParam();
  const double x = BalancedDeviation(c.rho, c.W);
  ASSERT_GT(x, 0.0);
  ASSERT_LT(x, 1.0);
  EXPECT_NE(x, std::ldexp(1.0, -34));
  EXPECT_NEAR(static_cast<double>(DiscriminationOf(x, c.rho) / c.W), 1.0, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Table, BalancedDeviationTest, ::testing::ValuesIn(kBalancedCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(BalancedDeviation, MatchesTable) {
  // Reference: Chebyshev lowpass 1 dB / 40 dB at N = 5 (W = 362): balanced ripple
  // 0.6659 dB and attenuation 43.368 dB, from the defining relation
  // 1/(ρx)² − 1 = W²(1/(1 − x)² − 1) solved for x by scripts/reference-values.py (not
  // from the quartic the engine solves).
  const double rho = std::pow(10.0, -0.05 * 40.0) / -std::expm1(-0.05 * 1.0 * std::log(10.0));
  const double x = BalancedDeviation(rho, 362.0);
  EXPECT_NEAR(-20.0 * std::log10(1.0 - x), 0.66588046229371941, 1e-12);
  EXPECT_NEAR(-20.0 * std::log10(rho * x), 43.367684412753935, 1e-11);
}

TEST(BalancedDeviation, NonFiniteInputEndsWithAValueInsideTheInterval) {
  for (double W : {static_cast<double>(INFINITY), static_cast<double>(NAN)}) {
    const double x = BalancedDeviation(1.0, W);
    EXPECT_GT(x, 0.0);
    EXPECT_LT(x, 1.0);
  }
}

}  // namespace
}  // namespace kalvorin::engine
