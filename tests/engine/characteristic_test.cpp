#include "engine/margins.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/design_state.h"
#include "engine/elliptic.h"
#include "engine/sn_tables.h"
#include "characteristic_reference.h"
#include "engine_test_support.h"
#include "support/engine_types_io.h"

namespace kalvorin::engine {
namespace {

using enum FilterKind;
using enum Approximation;

using testing::EpsSquared;

struct CharacteristicCase {
  const char* name;
  FilterKind kind;
  Approximation approximation;
  int N;
  CharacteristicForm mode;
  double f;
  double E1, E2, E3, E4;
  double omegaSel;
  double expected;
  double relTol;
};

// Reference values: the Chebyshev polynomial T5(2) = 362, the inverse form normalised to 1
// at the passband edge, and the elliptic rational function of order 4 and 3 at
// selectivity 1.5 (whose value at the passband edge is 1 only to the ten-digit pi of K).
const CharacteristicCase kCharacteristicCases[] = {
    {"DirectAtTwo", Lowpass, Chebyshev, 5, CharacteristicForm::Direct, 2.0, 1, 0, 0, 0, 2.0, 131044.0, 1e-12},
    {"DirectClampedInPassband", Lowpass, Chebyshev, 5, CharacteristicForm::Direct, 0.5, 1, 0, 0, 0, 2.0, 1.0, 0.0},
    {"DirectAtPassEdge", Lowpass, InverseChebyshev, 5, CharacteristicForm::Direct, 1.0, 1, 0, 0, 0, 2.0, 1.0, 0.0},
    {"InverseAtPassEdge", Lowpass, Chebyshev, 5, CharacteristicForm::Inverse, 1.0, 1, 0, 0, 0, 2.0, 1.0, 1e-15},
    {"InverseInTransition", Lowpass, InverseChebyshev, 5, CharacteristicForm::Inverse, 1.5, 1, 0, 0, 0, 2.0, 184.05, 3e-5},
    {"InverseAtStopEdge", Lowpass, Chebyshev, 5, CharacteristicForm::Inverse, 2.0, 1, 0, 0, 0, 2.0, 131044.0, 1e-12},
    {"InverseClampedInStopband", Lowpass, Chebyshev, 5, CharacteristicForm::Inverse, 3.0, 1, 0, 0, 0, 2.0, 131044.0, 1e-12},
    {"ZolotarevAtPassEdge", Lowpass, ZolotarevCauer, 4, CharacteristicForm::Inverse, 1.0, 1, 0, 0, 0, 1.5, 1.0, 3e-9},
    {"ZolotarevAtStopEdge", Lowpass, ZolotarevCauer, 4, CharacteristicForm::Direct, 1.5, 1, 0, 0, 0, 1.5, 34562.33, 1e-7},
    {"ZolotarevInPassband", Lowpass, ZolotarevCauer, 4, CharacteristicForm::Inverse, 0.5, 1, 0, 0, 0, 1.5, 0.07851, 2e-5},
    {"ZolotarevOddOrder", Lowpass, ZolotarevCauer, 3, CharacteristicForm::Inverse, 1.5, 1, 0, 0, 0, 1.5, 1267.91, 1e-5},
    // The other three frequency mappings, at Omega_x = 2, 5 and 3: T5(5) = 47525, T5(3) = 3363.
    {"HighpassMapping", Highpass, Chebyshev, 5, CharacteristicForm::Direct, 500.0, 0, 1000, 0, 0, 2.0, 131044.0, 1e-12},
    {"BandpassMapping", Bandpass, Chebyshev, 5, CharacteristicForm::Direct, 6.0, 0, 2, 3, 0, 2.0, 47525.0 * 47525.0, 1e-11},
    {"BandstopMapping", Bandstop, Chebyshev, 5, CharacteristicForm::Direct, 3.0, 1, 0, 0, 5, 2.0, 3363.0 * 3363.0, 1e-11},
};

class CharacteristicTest : public ::testing::TestWithParam<CharacteristicCase> {};

TEST_P(CharacteristicTest, PinnedValue) {
  const CharacteristicCase& c = GetParam();
  const double r = CharacteristicSquared(c.kind, c.approximation, c.N, c.mode, c.f, c.E1, c.E2,
                                         c.E3, c.E4, c.omegaSel);
  EXPECT_NEAR(r, c.expected, c.relTol * c.expected);
  // The logarithmic form agrees with the plain one wherever the plain one is a number.
  const long double lnR = LogCharacteristicSquared(TrialDesign{c.kind, c.approximation, c.N, {c.E1, c.E2, c.E3, c.E4}, c.omegaSel}, c.mode, c.f);
  EXPECT_NEAR(static_cast<double>(lnR), std::log(r), 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Table, CharacteristicTest, ::testing::ValuesIn(kCharacteristicCases),
                         [](const auto& i) { return std::string(i.param.name); });

// The ten-digit pi of K leaves an error that grows with the order (2e-9 at N = 4).
TEST(CharacteristicSquared, ZolotarevAtSelectivityIsInverseSquaredDegreeModulus) {
  for (int N : {2, 3, 4, 5, 8, 13}) {
    const double k1 = static_cast<double>(DegreeModulus(1.0 / 2.25, N));
    const double r = CharacteristicSquared(Lowpass, ZolotarevCauer, N, CharacteristicForm::Inverse, 1.5, 1, 0,
                                           0, 0, 1.5);
    EXPECT_NEAR(r * k1 * k1, 1.0, 1e-9 * N) << "N = " << N;
  }
}

TEST(CharacteristicSquared, OverflowGivesSentinel) {
  // cosh²(500 acosh 10) is about e^2993.
  EXPECT_EQ(CharacteristicSquared(Lowpass, Chebyshev, 500, CharacteristicForm::Direct, 10.0, 1, 0, 0, 0, 2.0),
            OverflowSentinel);
  // Both cosh² of the inverse form overflow; their quotient must not come out as nan.
  EXPECT_EQ(CharacteristicSquared(Lowpass, InverseChebyshev, 1000, CharacteristicForm::Inverse, 2.0, 1, 0, 0,
                                  0, 1e6),
            OverflowSentinel);
  EXPECT_EQ(CharacteristicSquared(Lowpass, ZolotarevCauer, 300, CharacteristicForm::Inverse, 3.0, 1, 0, 0, 0,
                                  1.5),
            OverflowSentinel);
  EXPECT_NE(CharacteristicSquared(Lowpass, Chebyshev, 5, CharacteristicForm::Direct, 10.0, 1, 0, 0, 0, 2.0),
            OverflowSentinel);
}

// The margins against the plain dB formula 10 log10(e2 r + 1) - Aref, over a grid where
// r stays below the overflow threshold.
TEST(AttenuationMargins, AgreeWithPlainFormBelowOverflow) {
  const double e2 = EpsSquared(1.0);
  const double s = 362.0;
  for (Approximation approximation : {Chebyshev, InverseChebyshev, ZolotarevCauer}) {
    for (int N : {1, 2, 5, 12, 31}) {
      for (double omegaX : {0.3, 0.99, 1.0, 1.3, 2.0, 7.5}) {
        for (double omegaSel : {1.05, 2.0, 9.0}) {
          const double rInv = CharacteristicSquared(Lowpass, approximation, N, CharacteristicForm::Inverse,
                                                    omegaX, 1, 0, 0, 0, omegaSel);
          const double rDir = CharacteristicSquared(Lowpass, approximation, N, CharacteristicForm::Direct,
                                                    omegaX, 1, 0, 0, 0, omegaSel);
          if (rInv != OverflowSentinel) {
            const double plain = 10.0 * std::log10(e2 * rInv + 1.0) - 40.0;
            EXPECT_NEAR(AttenuationMarginInverse(TrialDesign{Lowpass, approximation, N, {1, 0, 0, 0}, omegaSel}, omegaX, 40.0, e2),
                        plain, 1e-12 * (1.0 + std::fabs(plain)));
          }
          if (rDir != OverflowSentinel) {
            const double plain = 10.0 * std::log10(e2 * rDir / (s * s) + 1.0) - 1.0;
            EXPECT_NEAR(AttenuationMarginDirectLog(TrialDesign{Lowpass, approximation, N, {1, 0, 0, 0}, omegaSel}, omegaX, 1.0, e2, std::log(static_cast<long double>(s))),
                        plain, 1e-12 * (1.0 + std::fabs(plain)));
          }
        }
      }
    }
  }
}

TEST(AttenuationMargins, FiniteWithTrueSignBeyondOverflow) {
  const double e2 = EpsSquared(0.1);
  // Characteristic e^2993: the margin is the attenuation of a design that overflows in
  // linear form, about 10 log10(e2) + 10 log10(r) dB.
  const double m = AttenuationMarginInverse(TrialDesign{Lowpass, Chebyshev, 500, {1, 0, 0, 0}, 12.0}, 10.0, 60.0, e2);
  EXPECT_TRUE(std::isfinite(m));
  EXPECT_GT(m, 1000.0);
  // Inverse form whose two cosh² each overflow while their quotient is modest: the
  // margin is that of cosh²(N acosh 1e6) / cosh²(N acosh 5e5), about N·20·log10(2).
  const double q = AttenuationMarginInverse(TrialDesign{Lowpass, InverseChebyshev, 1000, {1, 0, 0, 0}, 1e6}, 2.0, 0.0, 1.0);
  EXPECT_NEAR(q, 1000.0 * 20.0 * std::log10(2.0), 1e-6);
  // A discrimination far past the double range, carried as its logarithm: at
  // Omega_x = cosh 3 and N = 1000 the characteristic is cosh²(3000) = s², so the direct
  // margin is 10 log10(e2 + 1) - dA = 0.
  const long double lnS = LogCosh(3000.0L);
  const double d = AttenuationMarginDirectLog(TrialDesign{Lowpass, Chebyshev, 1000, {1, 0, 0, 0}, 3.0}, std::cosh(3.0), 0.1, e2, lnS);
  EXPECT_NEAR(d, 0.0, 1e-9);
}

TEST(AttenuationMargins, SentinelOnlyForValuesThatAreNotNumbers) {
  // f at the bandstop centre maps to an infinite prototype frequency.
  EXPECT_EQ(AttenuationMarginDirectLog(TrialDesign{Bandstop, Chebyshev, 5, {1.0, 0, 0, 4.0}, 2.0}, 2.0, 1.0, EpsSquared(40.0), std::log(static_cast<long double>(362.0))),
            OverflowSentinel);
  // A discrimination that is not a number.
  EXPECT_EQ(AttenuationMarginDirectLog(TrialDesign{Lowpass, Chebyshev, 5, {1, 0, 0, 0}, 2.0}, 2.0, 1.0, 1.0, std::nanl("")),
            OverflowSentinel);
}

TEST(LogForms, SmallAndLargeArguments) {
  EXPECT_NEAR(static_cast<double>(LogCosh(1000.0L)), 1000.0 - std::log(2.0), 1e-12);
  EXPECT_NEAR(static_cast<double>(LogCosh(0.5L)), std::log(std::cosh(0.5)), 1e-15);
  EXPECT_EQ(LogCosh(0.0L), 0.0L);
  // A tiny attenuation keeps its digits.
  EXPECT_NEAR(static_cast<double>(DecibelsOfOnePlusExp(std::log(1e-17L))),
              10.0 / std::log(10.0) * 1e-17, 1e-30);
  EXPECT_EQ(DecibelsOfOnePlusExp(-HUGE_VALL), 0.0L);
  EXPECT_NEAR(static_cast<double>(DecibelsOfOnePlusExp(1e5L)), 1e5 * 10.0 / std::log(10.0),
              1e-9);
}

TEST(LogDegreeModulus, AgreesWithDegreeModulus) {
  for (double m : {0.01, 1.0 / 2.25, 0.9}) {
    for (int N : {0, 1, 2, 3, 4, 5, 10, 25}) {
      const long double k1 = DegreeModulus(m, N);
      EXPECT_NEAR(static_cast<double>(LogDegreeModulus(m, N)), std::log(static_cast<double>(k1)),
                  1e-12 * (1.0 + std::fabs(std::log(static_cast<double>(k1)))))
          << "m = " << m << ", N = " << N;
    }
  }
}

// At orders where k1 underflows even the extended range, the sum of logarithms still gives
// ln k1; for such tiny k1 the degree equation reads ln k1 = ln 4 - (N/2)·pi·K'(k)/K(k).
TEST(LogDegreeModulus, FiniteWhereTheProductUnderflows) {
  const double m = 0.25;
  const int N = 8000;
  EXPECT_EQ(DegreeModulus(m, N), 0.0L);
  const long double ratio = EllipticPeriodRatio(0.5L, std::sqrt(0.75L));
  const double expected =
      static_cast<double>(std::log(4.0L) - 0.5L * N * 3.14159265358979323846L * ratio);
  EXPECT_NEAR(static_cast<double>(LogDegreeModulus(m, N)), expected, 1e-8 * std::fabs(expected));
}

TEST(LogDiscrimination, AgreesWithTheLinearForms) {
  EXPECT_NEAR(static_cast<double>(LogDiscrimination(Chebyshev, 5, 2.0)), std::log(362.0), 1e-12);
  EXPECT_NEAR(static_cast<double>(LogDiscrimination(Butterworth, 8, 2.0)), 8.0 * std::log(2.0),
              1e-12);
  EXPECT_NEAR(
      static_cast<double>(LogDiscrimination(ZolotarevCauer, 4, 2.0)),
      -std::log(static_cast<double>(DegreeModulus(0.25, 4))), 1e-12);
  // cosh(1000 acosh 1e6) is far beyond the double range.
  EXPECT_TRUE(std::isfinite(static_cast<double>(LogDiscrimination(Chebyshev, 1000, 1e6))));
}

}  // namespace
}  // namespace kalvorin::engine

namespace kalvorin::engine {
namespace {

// The recurrence computed once per m gives exactly the values of JacobiSn.
TEST(LandenTable, SameValuesAsJacobiSn) {
  for (double m : {0.0, 1e-12, 0.01, 0.3, 1.0 / 2.25, 0.9, 0.999999, 1.0}) {
    const LandenTable table(m);
    const double K = static_cast<double>(EllipticK(m));
    for (double u : {0.0, 0.1, 0.7, 1.3, 0.5 * K, K, 2.5}) {
      EXPECT_EQ(table.Sn(u), JacobiSn(u, m)) << "m = " << m << ", u = " << u;
    }
  }
}

}  // namespace
}  // namespace kalvorin::engine

namespace kalvorin::engine {
namespace {

// The shared-modulus form of the passband margin against the margin with the
// discrimination computed on its own, over orders up to 1000.
TEST(PassbandMargin, SameAsDirectMarginWithItsDiscrimination) {
  const double e2 = EpsSquared(60.0);
  for (Approximation approximation : {Chebyshev, InverseChebyshev, ZolotarevCauer}) {
    for (int N : {1, 2, 3, 8, 51, 400, 1000}) {
      for (double omegaX : {0.2, 1.0, 1.4, 3.0, 1e6}) {
        for (double omegaSel : {1.01, 1.6, 40.0}) {
          const double fused = PassbandMargin(TrialDesign{Lowpass, approximation, N, {1, 0, 0, 0}, omegaSel}, omegaX, 0.5, e2);
          const double separate = AttenuationMarginDirectLog(TrialDesign{Lowpass, approximation, N, {1, 0, 0, 0}, omegaSel}, omegaX, 0.5, e2, LogDiscrimination(approximation, N, omegaSel));
          EXPECT_NEAR(fused, separate, 1e-12 * (1.0 + std::fabs(separate)))
              << approximation << " N " << N << " x " << omegaX << " sel " << omegaSel;
        }
      }
    }
  }
}

}  // namespace
}  // namespace kalvorin::engine

namespace kalvorin::engine {
namespace {

// The Gauss-transformation ascent in double against JacobiSn's Landen ascent in extended
// precision, over the arguments the elliptic products use (0 < u <= K) and parameters
// from a tiny one to one rounding below 1; K against EllipticK.
TEST(GaussTable, AgreesWithJacobiSn) {
  for (double m : {1e-90, 1e-12, 1e-4, 0.01, 0.3, 1.0 / 2.25, 0.9, 0.999, 0.999999, 1.0 - 1e-9,
                   1.0 - 1e-12, 1.0 - 0x1p-53}) {
    const GaussTable gauss(m);
    const double K = static_cast<double>(EllipticK(m));
    EXPECT_NEAR(gauss.K, K, 1e-15 * K) << "m = " << m;
    for (int i = 1; i <= 64; ++i) {
      const double u = K * i / 64.0;
      const double reference = static_cast<double>(JacobiSn(u, m));
      EXPECT_NEAR(gauss.Sn(u), reference, 1e-15 * reference) << "m = " << m << ", u = " << u;
    }
  }
}

}  // namespace
}  // namespace kalvorin::engine
