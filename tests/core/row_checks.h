#pragma once

// The check the row tests make of every text a row shows: a number, not negative, or the
// unavailable mark; never the text of a value that is not finite ("nan", "inf") or of the
// engine's overflow sentinel (-111111111).

#include <gtest/gtest.h>

#include <string>

#include "core/variant_rows.h"

namespace kalvorin::core::testing {

inline ::testing::AssertionResult CellsAreNumbersOrTheMark(const VariantRow& row) {
  for (const std::string& cell : row.Cells) {
    const bool notANumberText = cell.find("nan") != std::string::npos || cell.find("inf") != std::string::npos;
    if (cell.empty() || notANumberText || cell.front() == '-') {
      return ::testing::AssertionFailure() << "variant " << row.Number << " shows \"" << cell << "\"";
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace kalvorin::core::testing
