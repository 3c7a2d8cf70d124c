#include "core/descriptions.h"

#include <gtest/gtest.h>

namespace {

using kalvorin::core::VariantDescription;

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
