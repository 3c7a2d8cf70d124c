// Every public header of core compiles on its own and together.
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

TEST(OrderBox, StepsByTwoForBandKindsAndHoldsOrdersAbove1000) {
  const OrderBoxSettings low = OrderBoxFor(5, 0);
  EXPECT_EQ(low.Increment, 1);
  EXPECT_EQ(low.Minimum, 5);
  EXPECT_EQ(low.Value, 5);
  EXPECT_EQ(low.Maximum, 1000);
  const OrderBoxSettings band = OrderBoxFor(3, 2);
  EXPECT_EQ(band.Increment, 2);
  EXPECT_EQ(band.Minimum, 6);
  EXPECT_EQ(band.Value, 6);
  const OrderBoxSettings big = OrderBoxFor(700, 3);
  EXPECT_EQ(big.Value, 1400);
  EXPECT_EQ(big.Maximum, 1400);
  EXPECT_EQ(PrototypeOrderFromBox(8, 2), 4);
  EXPECT_EQ(PrototypeOrderFromBox(7, 3), 3);
  EXPECT_EQ(PrototypeOrderFromBox(7, 1), 7);
}

TEST(Descriptions, VariantsFourToSevenFollowTheKind) {
  EXPECT_EQ(VariantDescription(4, 0), "Вариант 4: Максимально широкая полоса пропускания.");
  EXPECT_EQ(VariantDescription(4, 2),
            "Вариант 4: Максимально узкая переходная полоса при номинальной полосе пропускания.");
  EXPECT_EQ(VariantDescription(7, 3), "Вариант 7: Максимальное, симметричное расширение полосы пропускания.");
  EXPECT_EQ(VariantDescription(7, 1), "Вариант 7: Максимум минимального ослабления не во всей полосе задерживания.");
  EXPECT_EQ(VariantDescription(1, 0), VariantDescription(1, 3));
  EXPECT_EQ(VariantDescription(11, 2), "Вариант 11: Максимум минимального ослабления не во всей полосе задерживания.");
  EXPECT_TRUE(VariantDescription(8, 0).empty());
  EXPECT_TRUE(VariantDescription(0, 2).empty());
  EXPECT_TRUE(VariantDescription(12, 2).empty());
}

}  // namespace
