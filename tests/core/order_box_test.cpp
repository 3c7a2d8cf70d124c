// Every public header of core compiles together; the order box settings.
#include "core/descriptions.h"
#include "core/design_run.h"
#include "core/format_number.h"
#include "core/messages.h"
#include "core/number_text.h"
#include "core/requirement.h"
#include "core/tolerance.h"
#include "core/variant_rows.h"

#include <gtest/gtest.h>

namespace {

using namespace kalvorin::core;
using enum kalvorin::engine::FilterKind;

TEST(OrderBox, StepsByTwoForBandKindsAndHoldsOrdersAbove1000) {
  const OrderBoxSettings low = OrderBoxFor(5, Lowpass);
  EXPECT_EQ(low.Increment, 1);
  EXPECT_EQ(low.Minimum, 5);
  EXPECT_EQ(low.Value, 5);
  EXPECT_EQ(low.Maximum, 1000);
  const OrderBoxSettings band = OrderBoxFor(3, Bandpass);
  EXPECT_EQ(band.Increment, 2);
  EXPECT_EQ(band.Minimum, 6);
  EXPECT_EQ(band.Value, 6);
  const OrderBoxSettings big = OrderBoxFor(700, Bandstop);
  EXPECT_EQ(big.Value, 1400);
  EXPECT_EQ(big.Maximum, 1400);
  EXPECT_EQ(PrototypeOrderFromBox(8, Bandpass), 4);
  EXPECT_EQ(PrototypeOrderFromBox(7, Bandstop), 3);
  EXPECT_EQ(PrototypeOrderFromBox(7, Highpass), 7);
}

}  // namespace
