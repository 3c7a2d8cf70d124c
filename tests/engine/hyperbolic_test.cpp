#include "engine/hyperbolic.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kalvorin::engine {
namespace {

TEST(Arccosh, IsZeroForEveryArgumentUpToOne) {
  // The clamp the Chebyshev characteristics rely on, not an error value.
  for (double x : {1.0, 0.999, 0.5, 0.0, -3.0, -1e300}) EXPECT_EQ(Arccosh(x), 0.0) << x;
}

TEST(Arccosh, InvertsCoshOnEachSideOfTheLargeArgumentSwitch) {
  // Reference: acosh(2) = ln(2 + sqrt 3); above 1e10 the form ln 2 + ln x.
  EXPECT_NEAR(Arccosh(2.0), std::log(2.0 + std::sqrt(3.0)), 1e-15);
  EXPECT_DOUBLE_EQ(Arccosh(1e11), std::log(2.0) + std::log(1e11));
  EXPECT_DOUBLE_EQ(Arccosh(1e300), std::log(2.0) + std::log(1e300));
  for (double x : {1.0000001, 1.5, 2.0, 362.0, 1e9, 1e10, 1.0000001e10, 1e12}) {
    EXPECT_NEAR(Cosh(Arccosh(x)) / x, 1.0, 1e-9) << x;
  }
}

TEST(Cosh, IsTheMeanOfTheTwoExponentials) {
  EXPECT_EQ(Cosh(0.0), 1.0);
  EXPECT_NEAR(Cosh(5.0 * Arccosh(2.0)), 362.0, 1e-12 * 362.0);  // T5(2) = 362
  EXPECT_TRUE(std::isinf(Cosh(800.0)));              // leaves the double range
}

}  // namespace
}  // namespace kalvorin::engine
