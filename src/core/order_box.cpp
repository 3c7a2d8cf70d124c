#include "core/order_box.h"

#include <algorithm>

namespace kalvorin::core {

OrderBoxSettings OrderBoxFor(int prototypeOrder, engine::FilterKind kind) {
  OrderBoxSettings box;
  const bool band = HasFourEdges(kind);
  // Bandpass and bandstop filters have twice the prototype order; the box steps by 2.
  box.Increment = band ? 2 : 1;
  box.Minimum = band ? 2 * prototypeOrder : prototypeOrder;
  box.Value = box.Minimum;
  box.Maximum = std::max(OrderBoxMaximum, box.Value);
  return box;
}

int AdmissibleBoxValue(int value, const OrderBoxSettings& box) {
  int admissible = std::clamp(value, box.Minimum, box.Maximum);
  if (box.Increment > 1 && (admissible - box.Minimum) % box.Increment != 0) {
    admissible += box.Increment - (admissible - box.Minimum) % box.Increment;
    // The maximum is on the box's grid (1000, or the even minimal order above it).
    admissible = std::min(admissible, box.Maximum);
  }
  return admissible;
}

int SteppedBoxValue(int value, int steps, const OrderBoxSettings& box) {
  const int increment = std::max(box.Increment, 1);
  const int maximum = std::max(box.Maximum, box.Minimum);
  long reached = std::clamp(value, box.Minimum, maximum);
  const long offGrid = (reached - box.Minimum) % increment;
  if (steps != 0 && offGrid != 0) {
    // To the grid line above (up) or below (down): that is the first step.
    reached += steps > 0 ? increment - offGrid : -offGrid;
    steps += steps > 0 ? -1 : 1;
  }
  reached += static_cast<long>(steps) * increment;
  return static_cast<int>(std::clamp<long>(reached, box.Minimum, maximum));
}

int PrototypeOrderFromBox(int boxValue, engine::FilterKind kind) {
  return HasFourEdges(kind) ? boxValue / 2 : boxValue;
}

}  // namespace kalvorin::core
