#include "core/order_ladder.h"

#include <algorithm>
#include <utility>

namespace kalvorin::core {

namespace {

LadderRung RungOf(int order, int prototypeOrder, std::vector<VariantRow> rows) {
  LadderRung rung;
  rung.Order = order;
  rung.PrototypeOrder = prototypeOrder;
  if (rows.size() > static_cast<std::size_t>(LadderVariants)) rows.resize(LadderVariants);
  rung.Rows = std::move(rows);
  return rung;
}

}  // namespace

OrderLadderOutcome OrderLadder(const RunInputs& inputs, int steps) {
  OrderLadderOutcome ladder;
  engine::DesignState entered;
  RunOutcome first = RunDesign(RunFromTable, inputs, entered);
  if (!first.Designed || !first.OrderBox) {
    ladder.Message = first.Message;
    return ladder;
  }
  ladder.Designed = true;
  const OrderBoxSettings box = *first.OrderBox;
  const engine::FilterKind kind = inputs.Current.FilterKind;
  ladder.MinimalOrder = box.Value;
  ladder.Rungs.push_back(RungOf(box.Value, entered.Order, std::move(first.Rows)));
  // The box's value moves by its increment up to its maximum; each rung starts again
  // from the state the requirement left, as a change of the box after entering it does.
  for (int step = 1; step <= steps; ++step) {
    const long value = static_cast<long>(box.Value) + static_cast<long>(step) * box.Increment;
    if (value > box.Maximum) break;
    engine::DesignState state = entered;
    state.Order = PrototypeOrderFromBox(static_cast<int>(value), kind);
    RunOutcome run = RunDesign(RunOrderOnly, inputs, state);
    if (!run.Designed) break;
    ladder.Rungs.push_back(RungOf(static_cast<int>(value), state.Order, std::move(run.Rows)));
  }
  return ladder;
}

}  // namespace kalvorin::core
