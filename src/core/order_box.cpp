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

int PrototypeOrderFromBox(int boxValue, engine::FilterKind kind) {
  return HasFourEdges(kind) ? boxValue / 2 : boxValue;
}

}  // namespace kalvorin::core
