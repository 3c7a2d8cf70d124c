#pragma once

// What the response pane's tests share: the chart once drawn, an axis's range, a click on
// a variant's cell.

#include <QChart>
#include <QLogValueAxis>
#include <QPair>
#include <QTest>
#include <QValueAxis>

#include "gui/response_pane.h"
#include "gui_test_support.h"

namespace kalvorin::gui::testing {

// The chart once the pane has drawn what the last action asked for (it draws from the
// event loop).
inline QChart* Drawn(ResponsePane* pane) {
  pane->Flush();
  return pane->Chart;
}

inline QPair<double, double> AxisRange(QChart* chart, Qt::Orientation orientation) {
  const QList<QAbstractAxis*> axes = chart->axes(orientation);
  if (axes.isEmpty()) return {};
  if (auto* log = qobject_cast<QLogValueAxis*>(axes.first())) return {log->min(), log->max()};
  auto* value = qobject_cast<QValueAxis*>(axes.first());
  return {value->min(), value->max()};
}

// A click on the F1 cell of a variant's row (with Ctrl: the variant added to the plot).
inline void ClickVariant(Windows& w, int variant, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::mouseClick(w.Table().viewport(), Qt::LeftButton, modifiers,
                    w.Table().CellRect(VariantCell(variant, Field::F1)).center());
}

}  // namespace kalvorin::gui::testing
