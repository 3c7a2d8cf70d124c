#include "gui/order_spin_box.h"

#include <QStyle>
#include <algorithm>

#include "core/order_box.h"

namespace kalvorin::gui {

void OrderSpinBox::stepBy(int steps) {
  const int increment = std::max(singleStep(), 1);
  // On the grid, Qt's own step (it also settles a text still being typed).
  if ((value() - minimum()) % increment == 0) {
    QSpinBox::stepBy(steps);
    return;
  }
  setValue(core::SteppedBoxValue(value(), steps, core::OrderBoxSettings{increment, minimum(), value(), maximum()}));
  if (style()->styleHint(QStyle::SH_SpinBox_SelectOnStep, nullptr, this)) selectAll();
}

}  // namespace kalvorin::gui
