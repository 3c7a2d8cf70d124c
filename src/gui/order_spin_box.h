#pragma once

// The order box: a spin box whose arrows keep to its grid of orders. Qt steps by the
// increment from whatever value the box holds, so an odd order typed for a band kind (13
// on a box of even orders from 12) stepped on to 15 or 11, orders the box never designs;
// here a step from such a value reaches the grid line in its direction first (14 up, 12
// down), as core's SteppedBoxValue says.

#include <QSpinBox>

namespace kalvorin::gui {

class OrderSpinBox : public QSpinBox {
 public:
  using QSpinBox::QSpinBox;
  void stepBy(int steps) override;
};

}  // namespace kalvorin::gui
