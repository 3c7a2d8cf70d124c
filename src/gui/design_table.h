#pragma once

// The table of the main window: one QTableWidget laid out by table_map.h. It keeps the
// look and the behaviour of the grids it stands for: requirement cells editable, result
// cells read-only, the row names drawn like fixed cells, each grid's cells selectable on
// their own (a range never spans two grids), disabled grids cleared and drawn in the
// window's face colour. Behind each tolerance cell it keeps the exact number its text
// was made from, dropped when the user edits the cell.

#include <QLineEdit>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <optional>
#include <utility>
#include <vector>

#include "gui/focus_frame_delegate.h"
#include "gui/table_map.h"

namespace kalvorin::gui {

// The editor of a requirement cell: the number typing rule, and Enter commits the text
// before it asks for a design, so the run reads what was just typed. The current cell is
// framed while the table has the focus (focus_frame_delegate.h).
class RequirementCellDelegate : public FocusFrameDelegate {
  Q_OBJECT
 public:
  using FocusFrameDelegate::FocusFrameDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  // The editor while one is open.
  QLineEdit* OpenEditor() const { return LastEditor && LastEditor->isVisible() ? LastEditor.data() : nullptr; }

 signals:
  void EnterPressed();
  // A paste into the open editor was refused; message says why.
  void PasteRefused(const QString& message);

 protected:
  bool eventFilter(QObject* editor, QEvent* event) override;

 private:
  mutable QPointer<QLineEdit> LastEditor;
};

class DesignTable : public QTableWidget {
  Q_OBJECT
 public:
  // The item role that holds the exact number behind a tolerance cell's text.
  static constexpr int ExactRole = Qt::UserRole + 1;
  // The item role that holds the exact number as text (what the tooltip shows and "copy
  // exact values" copies): ten decimals of the mantissa, e.g. "1.3197103380e-6".
  static constexpr int ExactTextRole = Qt::UserRole + 2;
  static QString ExactText(double value);

  explicit DesignTable(QWidget* parent = nullptr);

  QString Text(TableCell cell) const;
  // Sets the text; exact is the number it was made from (empty: the text is all there is).
  void SetText(TableCell cell, const QString& text, std::optional<double> exact = std::nullopt);
  std::optional<double> Exact(TableCell cell) const;

  void SetCaption(int column, const QString& caption);
  QString Caption(int column) const;

  // Enables a grid (editable or read-only by its kind, window colour) or disables it
  // (not editable, not selectable, face colour). Texts are left as they are.
  void SetGridEnabled(Grid grid, bool enabled);
  bool IsGridEnabled(Grid grid) const;
  // Empties the value cells of a grid (the row names stay).
  void ClearGridValues(Grid grid);
  // Empties the value cells of every variant row.
  void ClearVariantRows();
  // Draws the variant rows in the disabled text colour while they belong to a
  // requirement other than the one in the requirement row, or normally again.
  void SetVariantRowsStale(bool stale);
  bool VariantRowsStale() const { return Stale; }
  // Hides the highlighted cells of a grid without moving anything or raising any event.
  void ClearGridSelection(Grid grid);

  // Cells of the current selection as tab-separated rows, for a spreadsheet.
  QString SelectionAsText() const;
  // The captions, the requirement row and the variant rows of the grids in use, each row
  // with its name or number: as tab-separated text, and as an HTML table.
  QString WholeTableAsText() const;
  QString WholeTableAsHtml() const;
  // Both onto the clipboard (Ctrl+Shift+C and the context menu).
  void CopyWholeTable() const;
  // The rectangle a selection that starts at cell may cover: the value cells of the
  // requirement row, or of the variant rows across the grids in use.
  CellRange SelectionRegionAt(TableCell cell) const;
  // Widens the columns that their texts no longer fit.
  void FitColumns();
  // The room all cells need; the table never gets less, and room beyond it goes to the
  // value columns and the rows in equal parts.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  // Marks the rows of the plotted variants: each number cell in its curve's colour (under
  // black or white text, whichever reads better on it) and the row's texts in bold; every
  // other row as usual.
  void SetVariantMarks(const std::vector<std::pair<int, QColor>>& marks);
  // The tooltip of each variant's number cell (tips[v − 1] for variant v; fewer tips
  // clear the rest).
  void SetVariantToolTips(const std::vector<QString>& tips);

  TableCell CellOf(const QModelIndex& index) const { return {index.row(), index.column()}; }
  QModelIndex IndexOf(TableCell cell) const { return model()->index(cell.Row, cell.Column); }
  // The viewport rectangle of a cell, for tests that click it.
  QRect CellRect(TableCell cell) const { return visualRect(IndexOf(cell)); }

 signals:
  // Enter in a requirement cell, while editing it or not.
  void EnterPressed();
  // The user moves the selection to a cell of grid; raised before the selection moves.
  void SelectingCell(kalvorin::gui::Grid grid);
  // A click (any mouse button) on the number cell of an enabled variant row.
  void VariantNumberClicked(int variant);
  // A left click on a value cell of an enabled variant row; add: with Ctrl held.
  void VariantValueClicked(int variant, bool add);
  // A paste into a requirement cell was refused as a whole; message says why.
  void PasteRefused(const QString& message);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // A new palette: every cell's ground and text again from it.
  void changeEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                       const QEvent* event = nullptr) const override;
  void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
  // Typing on a result cell does not jump to a cell that starts with the typed text.
  void keyboardSearch(const QString&) override {}

 private:
  void StyleCell(TableCell cell, bool enabled);
  void SelectRegion(CellRange range, QItemSelectionModel::SelectionFlags command);
  QTableWidgetItem* Item(TableCell cell) const { return item(cell.Row, cell.Column); }

  // The last row and column of the grids in use (lowpass and highpass use four columns
  // and seven variants).
  int LastColumnInUse() const;
  int LastRowInUse() const;

  // Shares the viewport's room beyond what the cells need.
  void StretchCells();

  RequirementCellDelegate* Delegate = nullptr;
  // What each column and row needs (its texts); the shown sizes are at least these.
  int NeededWidth[TableColumns] = {};
  int NeededHeight = 0;
  QAction* CopySelectionAction = nullptr;
  // "Копировать точные значения": the selection with the exact values behind its texts.
  QAction* CopyExactAction = nullptr;
  QAction* CopyWholeTableAction = nullptr;
  QModelIndex PressedIndex;
  bool GridEnabled[6] = {false, true, true, true, true, true};
  std::vector<std::pair<int, QColor>> Marks;
  bool Stale = false;
};

}  // namespace kalvorin::gui
