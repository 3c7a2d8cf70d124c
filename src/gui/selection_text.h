#pragma once

// The selected cells of a table as tab-separated rows, for a spreadsheet: the rectangle
// around the selection, one line per row, the cells outside the selection empty.

#include <QString>

class QTableWidget;

namespace kalvorin::gui {

QString SelectionAsTabSeparated(const QTableWidget& table);

}  // namespace kalvorin::gui
