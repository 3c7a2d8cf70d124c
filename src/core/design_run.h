#pragma once

// One design run, the sequence both front ends call.
//
// New requirement (mode 1 from the table, 5 from the requirements dialog):
//   1. the cached search results (SearchResult1..4, OptimResult1..4) := -100.0, also when
//      the requirement is then rejected;
//   2. the requirement is checked (requirement.h); a rejected one leaves every other field
//      of DesignState as it was and the run ends with the message;
//   3. the accepted requirement is stored (dA, A0 converted to dB, edges, sampling
//      frequency), ShownToleranceSystem and the Last... fields recorded;
//   4. DesignFilter with order 0 finds the minimal order;
//   5. the order-box settings are reported.
// Order only (any other mode): DesignFilter with the stored requirement and Order (set by
// the front end from the order box beforehand, see PrototypeOrderFromBox); nothing is
// reset, checked or recorded, so failed-search marks of earlier orders are kept, except
// marks of failures below the requirement's minimal order once the run is at or above it
// (there the searches failed for want of slack, which proves nothing about higher orders).
// Both: the variant rows are computed for the current choices, and for bandstop the offer
// of lower-order passband edges.
//
// OrderSpinArmed is the front end's business: a run neither reads nor writes it.

#include <optional>
#include <string>
#include <vector>

#include "core/bandstop_offer.h"
#include "core/order_box.h"
#include "core/requirement.h"
#include "core/variant_rows.h"
#include "engine/design_state.h"

namespace kalvorin::core {

enum RunMode : int { RunFromTable = 1, RunOrderOnly = 2, RunFromDialog = 5 };

constexpr bool IsNewRequirement(int mode) { return mode == RunFromTable || mode == RunFromDialog; }

struct RunInputs {
  RequirementTexts Texts;  // read only in a new-requirement run, and only where Numbers has none
  Choices Current;         // the selectors at the moment of the run
  char Separator = ',';
  // The numbers behind the texts, when the requirement came as numbers (a batch line, a
  // saved file); the desktop's typed cells have none.
  RequirementNumbers Numbers;
  // False: the rows of the outcome carry no cell texts (RowContext::WithCells).
  bool WithCells = true;
};

struct RunOutcome {
  // True when the engine ran and Rows hold the design; false for a rejected requirement
  // (Message is the one text to show: a check message or the conversion error; the rows
  // on screen stay as they were).
  bool Designed = false;
  std::string Message;
  // Set after a successful new-requirement run; empty after an order-only run (the order
  // box is not touched).
  std::optional<OrderBoxSettings> OrderBox;
  std::vector<VariantRow> Rows;
  // Set after a designed bandstop run whose passband edges moved inward give a lower
  // order than the minimal one (bandstop_offer.h); beside the minimal order, never
  // instead of it.
  std::optional<core::BandstopOffer> BandstopOffer;
};

RunOutcome RunDesign(int mode, const RunInputs& inputs, engine::DesignState& state);

// The order of a requirement alone, as an order estimator gives it: the checks of a
// new-requirement run, then only the minimal order and the exact order, with none of the
// variant searches. Both as the order box counts (N, or 2N for the band kinds: the exact
// order doubled too), so that MinimalOrder is the first admissible order above ExactOrder.
struct OrderOutcome {
  bool Accepted = false;
  std::string Message;   // the check message or the conversion error, when not accepted
  int MinimalOrder = 0;
  double ExactOrder = 0.0;
};

OrderOutcome RunOrderEstimate(const RunInputs& inputs);

}  // namespace kalvorin::core
