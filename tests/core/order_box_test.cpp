// Every public header of core compiles together; the order box settings.
#include "core/descriptions.h"
#include "core/design_run.h"
#include "core/format_number.h"
#include "core/messages.h"
#include "core/number_text.h"
#include "core/order_box.h"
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

// An arrow step from a value off the grid reaches the grid line in its direction first
// (one step), from a value on it the next line; never past the minimum or the maximum.
struct StepCase {
  const char* name;
  OrderBoxSettings box;  // Increment, Minimum, Value (unused), Maximum
  int value;
  int steps;
  int reached;
};
const StepCase kSteps[] = {
    {"oddUpToTheEvenAbove", {2, 12, 12, 1000}, 13, 1, 14},
    {"oddDownToTheEvenBelow", {2, 12, 12, 1000}, 13, -1, 12},
    {"oddUpTwoStepsPastTheFirstLine", {2, 12, 12, 1000}, 13, 2, 16},
    {"oddDownTwoStepsStopsAtTheMinimum", {2, 12, 12, 1000}, 13, -2, 12},
    {"evenUpByTheIncrement", {2, 12, 12, 1000}, 14, 1, 16},
    {"evenDownByTheIncrement", {2, 12, 12, 1000}, 16, -1, 14},
    {"oddBelowTheMaximumUpToIt", {2, 12, 12, 1000}, 999, 1, 1000},
    {"maximumUpStays", {2, 12, 12, 1000}, 1000, 3, 1000},
    {"minimumAboveTheThousandHolds", {2, 1400, 1400, 1400}, 1400, 1, 1400},
    {"lowpassSingleSteps", {1, 5, 5, 1000}, 7, 1, 8},
    {"lowpassDown", {1, 5, 5, 1000}, 7, -1, 6},
    {"noStepLeavesAnOddValue", {2, 12, 12, 1000}, 13, 0, 13},
};
class OrderBoxStep : public ::testing::TestWithParam<StepCase> {};
TEST_P(OrderBoxStep, ReachesTheGrid) {
  const StepCase& c = GetParam();
  EXPECT_EQ(SteppedBoxValue(c.value, c.steps, c.box), c.reached);
}
INSTANTIATE_TEST_SUITE_P(Table, OrderBoxStep, ::testing::ValuesIn(kSteps),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
