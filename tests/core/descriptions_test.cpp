#include "core/descriptions.h"

#include <gtest/gtest.h>

#include "support/engine_types_io.h"

namespace {

using kalvorin::core::VariantDescription;
using enum kalvorin::engine::FilterKind;

TEST(Descriptions, VariantsFourToSevenFollowTheKind) {
  EXPECT_EQ(VariantDescription(4, Lowpass), "Вариант 4: Максимально широкая полоса пропускания.");
  EXPECT_EQ(VariantDescription(4, Bandpass),
            "Вариант 4: Максимально узкая переходная полоса при номинальной полосе пропускания.");
  EXPECT_EQ(VariantDescription(7, Bandstop), "Вариант 7: Максимальное, симметричное расширение полосы пропускания.");
  EXPECT_EQ(VariantDescription(7, Highpass), "Вариант 7: Максимум минимального ослабления не во всей полосе задерживания.");
  EXPECT_EQ(VariantDescription(1, Lowpass), VariantDescription(1, Bandstop));
  EXPECT_EQ(VariantDescription(11, Bandpass), "Вариант 11: Максимум минимального ослабления не во всей полосе задерживания.");
  EXPECT_TRUE(VariantDescription(8, Lowpass).empty());
  EXPECT_TRUE(VariantDescription(0, Bandpass).empty());
  EXPECT_TRUE(VariantDescription(12, Bandpass).empty());
}

}  // namespace

namespace {

using enum kalvorin::engine::FilterKind;

struct DescriptionCase {
  int variant;
  const char* lowHigh;  // lowpass and highpass; nullptr: not shown
  const char* band;     // bandpass and bandstop
};

// Every text as the user reads it, for every variant and both groups of filter kinds.
const DescriptionCase kDescriptions[] = {
    {1, "Вариант 1: Минимум максимальной взвешенной ошибки.", "Вариант 1: Минимум максимальной взвешенной ошибки."},
    // Variant 2 keeps A0 and spends the slack on the ripple: its band is the passband.
    {2, "Вариант 2: Минимальная неравномерность в полосе пропускания.",
     "Вариант 2: Минимальная неравномерность в полосе пропускания."},
    {3, "Вариант 3: Максимум минимального ослабления в полосе задерживания.",
     "Вариант 3: Максимум минимального ослабления в полосе задерживания."},
    {4, "Вариант 4: Максимально широкая полоса пропускания.",
     "Вариант 4: Максимально узкая переходная полоса при номинальной полосе пропускания."},
    {5, "Вариант 5: Максимально узкая переходная полоса при номинальной полосе пропускания.",
     "Вариант 5: Максимальное расширение полосы пропускания слева."},
    {6, "Вариант 6: Минимальная неравномерность не во всей полосе пропускания.",
     "Вариант 6: Максимальное расширение полосы пропускания справа."},
    {7, "Вариант 7: Максимум минимального ослабления не во всей полосе задерживания.",
     "Вариант 7: Максимальное, симметричное расширение полосы пропускания."},
    {8, nullptr, "Вариант 8: Минимальная неравномерность в правой части полосы пропускания."},
    {9, nullptr, "Вариант 9: Минимальная неравномерность в левой части полосы пропускания."},
    {10, nullptr, "Вариант 10: Минимальная неравномерность в средней части полосы пропускания."},
    {11, nullptr, "Вариант 11: Максимум минимального ослабления не во всей полосе задерживания."},
};

TEST(Descriptions, EveryTextByVariantAndKind) {
  for (const DescriptionCase& c : kDescriptions) {
    for (kalvorin::engine::FilterKind kind : {Lowpass, Highpass, Bandpass, Bandstop}) {
      const char* expected = HasFourEdges(kind) ? c.band : c.lowHigh;
      if (expected)
        EXPECT_EQ(VariantDescription(c.variant, kind), expected) << "variant " << c.variant << " kind " << kind;
      else
        EXPECT_TRUE(VariantDescription(c.variant, kind).empty()) << "variant " << c.variant << " kind " << kind;
    }
  }
}

}  // namespace
