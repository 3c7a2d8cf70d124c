#pragma once

// The order ladder: what each order above the minimal one buys. The requirement is
// designed at every order the order box offers from its minimum up to a number of steps
// above it (one box step: 1 for lowpass and highpass, 2 for bandpass and bandstop), and
// each rung keeps the rows that show what the slack buys: variant 1 (both tolerances
// improved together), 2 (least ripple), 3 (greatest attenuation), 4 (widest passband)
// and 5 (narrowest transition band).
//
// Each rung is exactly what the order box gives when it is set to that order after the
// requirement was entered: the new-requirement run at the minimal order, then one
// order-only run at the rung's order. Rungs do not build on each other, so failed-search
// marks of one rung never reach the next.

#include <string>
#include <vector>

#include "core/design_run.h"
#include "core/variant_rows.h"

namespace kalvorin::core {

// The variants a rung keeps: 1..LadderVariants.
inline constexpr int LadderVariants = 5;

struct LadderRung {
  int Order = 0;           // as the order box shows it: N, or 2N for the band kinds
  int PrototypeOrder = 0;  // N
  std::vector<VariantRow> Rows;  // variants 1..LadderVariants, in order
};

struct OrderLadderOutcome {
  bool Designed = false;    // false: the requirement was rejected (Message says why)
  std::string Message;
  int MinimalOrder = 0;     // as the order box shows it
  std::vector<LadderRung> Rungs;  // from the minimal order up; fewer when the box ends
};

// steps >= 0: the rungs are the minimal order and the steps box steps above it, as far
// as the order box's maximum.
OrderLadderOutcome OrderLadder(const RunInputs& inputs, int steps);

}  // namespace kalvorin::core
