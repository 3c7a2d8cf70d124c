/*
 * Runs one table whose requirement row is typed into and whose variant rows are selected, copied
 * and clicked. SetText puts a cell's text, its number and a formatted form of that number on the
 * same item, and copying, tooltips and column fitting read them back. Named grids are regions of
 * this table: enabling one sets the flags of its cells, and selection, keys and clicks then go by
 * those flags. Keys arrive in keyPressEvent while no editor is open and in the delegate's
 * eventFilter once one is. Enabled grids, staleness and marks are remembered so that a palette
 * change can paint them again.
 */
#include "gui/design_table.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <algorithm>
#include <cmath>

#include "gui/appearance.h"
#include "core/messages.h"
#include "gui/key_filter.h"
#include "gui/selection_text.h"
#include "gui/platform.h"

namespace kalvorin::gui {

namespace {

// The constructor enables these one by one. A grid left out would keep the default item flags,
// which let the user edit its cells.
constexpr Grid AllGrids[] = {Grid::StringGrid1, Grid::StringGrid2, Grid::StringGrid3, Grid::StringGrid4,
                             Grid::StringGrid5};

}  // namespace

// --- the editor of a requirement cell ---

QWidget* RequirementCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                               const QModelIndex& index) const {
  // The editor is remembered because keyPressEvent opens one and then has to reach its text
  // through OpenEditor. LastEditor is null when the base class made something other than a line
  // edit.
  QWidget* editor = FocusFrameDelegate::createEditor(parent, option, index);
  LastEditor = qobject_cast<QLineEdit*>(editor);
  if (auto* edit = LastEditor.data()) {
    // Paste from the context menu or by dropping would bypass the typing rule.
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->setAcceptDrops(false);
  }
  return editor;
}

void RequirementCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                           const QModelIndex& index) const {
  auto* edit = qobject_cast<QLineEdit*>(editor);
  if (!edit) {
    FocusFrameDelegate::setModelData(editor, model, index);
    return;
  }
  // Taken first: every change of the item refreshes the open editor from the model.
  const QString text = edit->text();
  // Closing an editor without a change must not cost the cell its exact number, so equal text
  // returns before ExactRole is cleared. The comparison is by characters: "5,0" typed over "5" is
  // a change and drops the number.
  if (text == index.data(Qt::EditRole).toString()) return;
  model->setData(index, text, Qt::EditRole);
  // The text is now the user's: the exact number it was made from no longer applies.
  model->setData(index, QVariant(), DesignTable::ExactRole);
}

bool RequirementCellDelegate::eventFilter(QObject* object, QEvent* event) {
  auto* editor = qobject_cast<QWidget*>(object);
  if (editor && event->type() == QEvent::KeyPress) {
    const auto& key = *static_cast<QKeyEvent*>(event);
    // The order matters: commitData stores the text while the editor still exists, closeEditor
    // then removes it, and EnterPressed comes last so that its receiver reads the new text from
    // the table. NoHint keeps the view from opening a neighbouring cell, and returning true keeps
    // the base class from handling the same Enter again.
    if (JudgeKey(key) == KeyVerdict::Enter) {
      emit commitData(editor);
      emit closeEditor(editor, QAbstractItemDelegate::NoHint);
      emit EnterPressed();
      return true;
    }
    // A key that ApplyKeyRule reports as handled ends here. The others go on to the base class,
    // which knows the usual editor keys.
    if (auto* edit = qobject_cast<QLineEdit*>(editor);
        edit && ApplyKeyRule(*edit, key, [this](const QString& message) { emit PasteRefused(message); }))
      return true;
  }
  if (editor && IsPasteBypass(*event)) return true;
  return FocusFrameDelegate::eventFilter(object, event);
}

// --- the table ---

DesignTable::DesignTable(QWidget* parent) : QTableWidget(TableRows, TableColumns, parent) {
  verticalHeader()->hide();
  horizontalHeader()->setSectionsClickable(false);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  // Tab leaves the table like any other control; the arrows move between cells.
  setTabKeyNavigation(false);
  setWordWrap(false);
  setCornerButtonEnabled(false);
  // With no scroll bars a cell outside the viewport could not be reached by them, which is why
  // minimumSizeHint asks for the full size.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

  // The delegate's signals are passed on as the table's own, so a listener gets the same
  // EnterPressed whether the key was hit in an open editor or on a closed cell.
  Delegate = new RequirementCellDelegate(this);
  setItemDelegate(Delegate);
  connect(Delegate, &RequirementCellDelegate::EnterPressed, this, &DesignTable::EnterPressed);
  connect(Delegate, &RequirementCellDelegate::PasteRefused, this, &DesignTable::PasteRefused);

  for (int column = 0; column < TableColumns; ++column) setHorizontalHeaderItem(column, new QTableWidgetItem);
  // Items have to exist before the grids are enabled below, because StyleCell skips a cell that
  // has no item.
  for (int row = 0; row < TableRows; ++row)
    for (int column = 0; column < TableColumns; ++column) setItem(row, column, new QTableWidgetItem);
  for (const Grid grid : AllGrids) SetGridEnabled(grid, true);

  CopySelectionAction = new QAction(FromCore(core::messages::CopySelection), this);
  CopySelectionAction->setObjectName(QStringLiteral("CopySelection"));
  // An empty selection leaves the clipboard as it was instead of wiping it.
  connect(CopySelectionAction, &QAction::triggered, this, [this] {
    const QString text = SelectionAsText();
    if (!text.isEmpty()) QApplication::clipboard()->setText(text);
  });
  CopyWholeTableAction = new QAction(FromCore(core::messages::CopyWholeTable), this);
  CopyWholeTableAction->setObjectName(QStringLiteral("CopyWholeTable"));
  CopyWholeTableAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
  // This context also covers child widgets, so the shortcut works while a cell's editor has the
  // focus.
  CopyWholeTableAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(CopyWholeTableAction, &QAction::triggered, this, &DesignTable::CopyWholeTable);
  CopyExactAction = new QAction(FromCore(core::messages::CopyExactValues), this);
  CopyExactAction->setObjectName(QStringLiteral("CopyExactValues"));
  // The same selection as the action above, but read from ExactTextRole, where SetText keeps the
  // long form of each number.
  connect(CopyExactAction, &QAction::triggered, this, [this] {
    const QString text = SelectionAsTabSeparated(*this, ExactTextRole);
    if (!text.isEmpty()) QApplication::clipboard()->setText(text);
  });
  // Adding the actions to the widget does two jobs: contextMenuEvent lists them in this order, and
  // the shortcut of the whole-table action becomes active.
  addAction(CopySelectionAction);
  addAction(CopyExactAction);
  addAction(CopyWholeTableAction);

  // Room for the longest texts the rows show, e.g. "31622776,6", "1319,7098357".
  const QFontMetrics metrics(font());
  const int padding = metrics.horizontalAdvance(QLatin1Char('0'));
  // The sample has twelve characters, four digits, a comma and seven digits, as "1319,7098357"
  // has; "31622776,6" needs only ten. One digit's width is left free on each side.
  const int valueWidth = metrics.horizontalAdvance(QStringLiteral("0000,0000000")) + 2 * padding;
  const int nameWidth = metrics.horizontalAdvance(QStringLiteral("Исходный")) + 2 * padding;
  NeededWidth[NameColumn] = nameWidth;
  for (int column = 1; column < TableColumns; ++column) NeededWidth[column] = valueWidth;
  // A row is one and a half text heights: a font 16 pixels high gives 24.
  NeededHeight = metrics.height() + metrics.height() / 2;
  StretchCells();
}

// Adds up the needed sizes, not the stretched ones, so a table that was once enlarged can shrink
// again. The vertical header is hidden and takes no width; the frame counts on both sides.
QSize DesignTable::sizeHint() const {
  int width = 0;
  for (const int w : NeededWidth) width += w;
  const int height = horizontalHeader()->sizeHint().height() + TableRows * NeededHeight;
  return QSize(width, height) + QSize(2 * frameWidth(), 2 * frameWidth());
}

QSize DesignTable::minimumSizeHint() const { return sizeHint(); }

void DesignTable::resizeEvent(QResizeEvent* event) {
  QTableWidget::resizeEvent(event);
  StretchCells();
}

// Gives the space beyond the needed sizes to the value columns and to the rows; the name column
// keeps its needed width. In a viewport that is too small the extra is held at zero, so cells keep
// their needed size instead of being squeezed. It has to run after each change of the viewport or
// of NeededWidth.
void DesignTable::StretchCells() {
  int needed = 0;
  for (const int w : NeededWidth) needed += w;
  const int valueColumns = TableColumns - 1;
  // Integer division leaves a remainder: 11 spare pixels over 3 value columns would be shared as
  // 3, 3 and 5.
  const int extraWidth = std::max(0, viewport()->width() - needed);
  setColumnWidth(NameColumn, NeededWidth[NameColumn]);
  for (int column = 1; column < TableColumns; ++column) {
    // The last value column takes what the equal parts leave, so the columns fill the row.
    const int share = extraWidth / valueColumns + (column == TableColumns - 1 ? extraWidth % valueColumns : 0);
    setColumnWidth(column, NeededWidth[column] + share);
  }
  // Rows share the height in the same way, with the remainder going to the last row.
  const int extraHeight = std::max(0, viewport()->height() - TableRows * NeededHeight);
  for (int row = 0; row < TableRows; ++row)
    setRowHeight(row, NeededHeight + extraHeight / TableRows + (row == TableRows - 1 ? extraHeight % TableRows : 0));
}

QString DesignTable::Text(TableCell cell) const {
  const QTableWidgetItem* i = Item(cell);
  return i ? i->text() : QString();
}

// Text and number are replaced together: a call without a number clears the old one, so Exact
// cannot answer for a text that is gone. A name cell gets no formatted number and its tooltip is
// left alone, since SetVariantToolTips sets it. A number that is not finite is still stored under
// ExactRole but has no formatted text or tooltip.
void DesignTable::SetText(TableCell cell, const QString& text, std::optional<double> exact) {
  QTableWidgetItem* i = Item(cell);
  if (!i) return;
  i->setText(text);
  i->setData(ExactRole, exact ? QVariant(*exact) : QVariant());
  // A value cell shows the exact number behind its rounded text as its tooltip.
  const QString exactText = exact && cell.Column != NameColumn ? ExactText(*exact) : QString();
  i->setData(ExactTextRole, exactText.isEmpty() ? QVariant() : QVariant(exactText));
  if (cell.Column != NameColumn) i->setToolTip(exactText);
}

// Writes eleven significant digits in scientific form. 1319.7098357 first becomes
// "1.3197098357e+03", then "1.3197098357e3", and the point is replaced last by the separator in
// use. Infinity and NaN give an empty string, which SetText takes as nothing to show.
QString DesignTable::ExactText(double value) {
  if (!std::isfinite(value)) return QString();
  QString text = QString::number(value, 'e', 10);
  // "e-06" → "e-6", "e+02" → "e2".
  const qsizetype e = text.indexOf(QLatin1Char('e'));
  // Going through an integer drops the plus sign and the leading zero but keeps a minus.
  QString exponent = QString::number(text.mid(e + 1).toInt());
  text = text.left(e + 1) + exponent;
  text.replace(QLatin1Char('.'), QLatin1Char(DecimalSeparator()));
  return text;
}

// Empty both for a cell without an item and for one whose text has no number behind it, such as a
// requirement the user has just typed. Callers then have only Text to go by.
std::optional<double> DesignTable::Exact(TableCell cell) const {
  const QTableWidgetItem* i = Item(cell);
  if (!i) return std::nullopt;
  const QVariant v = i->data(ExactRole);
  if (!v.isValid()) return std::nullopt;
  return v.toDouble();
}

void DesignTable::SetCaption(int column, const QString& caption) {
  if (QTableWidgetItem* header = horizontalHeaderItem(column)) header->setText(caption);
}

QString DesignTable::Caption(int column) const {
  const QTableWidgetItem* header = horizontalHeaderItem(column);
  return header ? header->text() : QString();
}

// Sets what the user may do with a cell and its background together. Other methods read the flags
// back: selectionCommand, the key and mouse handlers and SetVariantMarks. The background replaces
// the colour of a marked number cell, so marks have to be set after this, as changeEvent does.
void DesignTable::StyleCell(TableCell cell, bool enabled) {
  QTableWidgetItem* i = Item(cell);
  if (!i) return;
  const QPalette& p = palette();
  if (!enabled) {
    i->setFlags(Qt::NoItemFlags);
    i->setBackground(p.brush(QPalette::Window));
    return;
  }
  if (cell.Column == NameColumn) {
    // Row names look and behave like the fixed cells of a grid.
    i->setFlags(Qt::ItemIsEnabled);
    i->setBackground(p.brush(QPalette::Button));
  } else if (IsRequirementCell(cell)) {
    i->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    i->setBackground(p.brush(QPalette::Base));
  } else {
    i->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    i->setBackground(p.brush(QPalette::Base));
  }
}

void DesignTable::changeEvent(QEvent* event) {
  QTableWidget::changeEvent(event);
  if (event->type() != QEvent::PaletteChange) return;
  // The items hold brushes taken from the old palette, so each one has to be set again. Cells come
  // first, then the stale text colour, then the marks, which paint over the number cells.
  for (int g = 1; g < 6; ++g) {
    const CellRange r = RegionOf(static_cast<Grid>(g));
    for (int row = r.TopRow; row <= r.BottomRow; ++row)
      for (int column = r.LeftColumn; column <= r.RightColumn; ++column) StyleCell({row, column}, GridEnabled[g]);
  }
  SetVariantRowsStale(Stale);
  // SetVariantMarks assigns its argument to Marks, so it is given a copy and not Marks itself.
  SetVariantMarks(std::vector<std::pair<int, QColor>>(Marks));
}

void DesignTable::SetGridEnabled(Grid grid, bool enabled) {
  GridEnabled[static_cast<int>(grid)] = enabled;
  // Deselecting as part of disabling keeps cells that are no longer in use out of the highlight
  // and of what Copy takes.
  if (!enabled) ClearGridSelection(grid);
  const CellRange r = RegionOf(grid);
  for (int row = r.TopRow; row <= r.BottomRow; ++row)
    for (int column = r.LeftColumn; column <= r.RightColumn; ++column) StyleCell({row, column}, enabled);
}

bool DesignTable::IsGridEnabled(Grid grid) const { return GridEnabled[static_cast<int>(grid)]; }

// Goes through SetText, so numbers and value tooltips go with the texts. Flags, backgrounds and
// the stale colour stay.
void DesignTable::ClearGridValues(Grid grid) {
  const CellRange r = SelectableRegionOf(grid);
  for (int row = r.TopRow; row <= r.BottomRow; ++row)
    for (int column = r.LeftColumn; column <= r.RightColumn; ++column) SetText({row, column}, QString());
}

void DesignTable::ClearVariantRows() {
  for (const Grid grid : {Grid::StringGrid3, Grid::StringGrid4, Grid::StringGrid5}) ClearGridValues(grid);
}

// Greys the values of the variants, leaving their number cells alone. An invalid QVariant removes
// the colour from the item, which then follows the palette again. Column 0 holds the names, so
// column 1 is field 0.
void DesignTable::SetVariantRowsStale(bool stale) {
  Stale = stale;
  const QVariant colour = stale ? QVariant(palette().brush(QPalette::Disabled, QPalette::Text)) : QVariant();
  for (int variant = 1; variant <= VariantCount; ++variant)
    for (int column = 1; column < TableColumns; ++column)
      if (QTableWidgetItem* i = Item(VariantCell(variant, static_cast<Field>(column - 1))))
        i->setData(Qt::ForegroundRole, colour);
}

// Expects the top left corner first. The command passes unchanged, so one helper serves selecting
// and deselecting.
void DesignTable::SelectRegion(CellRange r, QItemSelectionModel::SelectionFlags command) {
  const QItemSelection range(model()->index(r.TopRow, r.LeftColumn), model()->index(r.BottomRow, r.RightColumn));
  selectionModel()->select(range, command);
}

void DesignTable::ClearGridSelection(Grid grid) { SelectRegion(RegionOf(grid), QItemSelectionModel::Deselect); }

QString DesignTable::SelectionAsText() const { return SelectionAsTabSeparated(*this); }

// The columns beyond StringGrid3 count only while StringGrid4 is enabled. Copying and the
// selection limits both rely on this, so neither takes in disabled columns.
int DesignTable::LastColumnInUse() const {
  return IsGridEnabled(Grid::StringGrid4) ? TableColumns - 1 : RegionOf(Grid::StringGrid3).RightColumn;
}

// A variant's number is also its row, so VariantCount is the last row when StringGrid5 is enabled.
int DesignTable::LastRowInUse() const {
  return IsGridEnabled(Grid::StringGrid5) ? VariantCount : RegionOf(Grid::StringGrid3).BottomRow;
}

// Only the row of the cell decides: the requirement row and the variant rows are two separate
// regions, and both begin at column 1 to leave the names out. Members are given as top, left,
// bottom, right.
CellRange DesignTable::SelectionRegionAt(TableCell cell) const {
  if (cell.Row == RequirementRow) {
    const int right = IsGridEnabled(Grid::StringGrid2) ? TableColumns - 1 : RegionOf(Grid::StringGrid1).RightColumn;
    return {RequirementRow, 1, RequirementRow, right};
  }
  return {1, 1, LastRowInUse(), LastColumnInUse()};
}

QString DesignTable::WholeTableAsText() const {
  const int right = LastColumnInUse();
  QString text;
  // CaptionRow stands for the header, whose texts come from Caption because they are not cells.
  // Empty cells still get their tab, so the columns stay aligned when pasted.
  for (int row = CaptionRow; row <= LastRowInUse(); ++row) {
    for (int column = 0; column <= right; ++column) {
      if (column > 0) text += QLatin1Char('\t');
      text += row == CaptionRow ? Caption(column) : Text({row, column});
    }
    text += QLatin1Char('\n');
  }
  return text;
}

// Covers the same rows and columns as the plain text. Texts are escaped so that a "<" or "&" in a
// cell is shown and not read as markup.
QString DesignTable::WholeTableAsHtml() const {
  const int right = LastColumnInUse();
  QString html = QStringLiteral("<table>\n");
  for (int row = CaptionRow; row <= LastRowInUse(); ++row) {
    html += QStringLiteral("<tr>");
    for (int column = 0; column <= right; ++column) {
      if (row == CaptionRow)
        html += QStringLiteral("<th>") + Caption(column).toHtmlEscaped() + QStringLiteral("</th>");
      else
        html += QStringLiteral("<td>") + Text({row, column}).toHtmlEscaped() + QStringLiteral("</td>");
    }
    html += QStringLiteral("</tr>\n");
  }
  return html + QStringLiteral("</table>\n");
}

// Both forms go to the clipboard in one object, and the program that pastes picks the one it
// understands. The clipboard takes ownership of the object, so it is not deleted here.
void DesignTable::CopyWholeTable() const {
  auto* mime = new QMimeData;
  mime->setText(WholeTableAsText());
  mime->setHtml(WholeTableAsHtml());
  QApplication::clipboard()->setMimeData(mime);
}

// Widths only grow: a column widened for a long text keeps that width when the text gets shorter,
// so the table does not jump between designs. Without a wider column it returns early and the
// layout is left alone.
void DesignTable::FitColumns() {
  const QFontMetrics metrics(font());
  const int padding = 2 * metrics.horizontalAdvance(QLatin1Char('0'));
  bool widened = false;
  for (int column = 1; column < TableColumns; ++column) {
    int needed = NeededWidth[column];
    for (int row = 0; row < TableRows; ++row)
      needed = std::max(needed, metrics.horizontalAdvance(Text({row, column})) + padding);
    widened = widened || needed > NeededWidth[column];
    NeededWidth[column] = needed;
  }
  if (!widened) return;
  // The size hints are computed from NeededWidth, so the layout has to be told that they changed.
  updateGeometry();
  StretchCells();
}

// The list replaces the earlier marks: a variant missing from it goes back to plain colours and
// font, and an empty list clears them all. If a variant is listed twice, the first colour counts.
void DesignTable::SetVariantMarks(const std::vector<std::pair<int, QColor>>& marks) {
  Marks = marks;
  for (int variant = 1; variant <= VariantCount; ++variant) {
    const auto mark = std::find_if(marks.begin(), marks.end(), [variant](const auto& m) { return m.first == variant; });
    QTableWidgetItem* number = Item(VariantNumberCell(variant));
    if (!number) continue;
    // A disabled variant is not marked even when it is listed. The answer comes from the flags, so
    // grids have to be enabled before marks are set.
    const bool enabled = number->flags() & Qt::ItemIsEnabled;
    const bool marked = mark != marks.end() && enabled;
    if (marked) {
      number->setBackground(mark->second);
      number->setForeground(QBrush(TextColourOn(mark->second)));
    } else {
      number->setBackground(palette().brush(enabled ? QPalette::Button : QPalette::Window));
      number->setForeground(palette().brush(QPalette::Text));
    }
    for (int column = 0; column < TableColumns; ++column) {
      if (QTableWidgetItem* i = Item({variant, column})) {
        QFont f = i->font();
        f.setBold(marked);
        i->setFont(f);
      }
    }
  }
}

// The first tip belongs to variant 1. Variants past the end of a shorter list lose their old
// tooltip.
void DesignTable::SetVariantToolTips(const std::vector<QString>& tips) {
  for (int variant = 1; variant <= VariantCount; ++variant) {
    if (QTableWidgetItem* number = Item(VariantNumberCell(variant)))
      number->setToolTip(variant <= static_cast<int>(tips.size()) ? tips[static_cast<size_t>(variant - 1)] : QString());
  }
}

void DesignTable::keyPressEvent(QKeyEvent* event) {
  const TableCell current = CellOf(currentIndex());
  // The key is consumed even when the current cell cannot be selected, so the base class does not
  // get to select everything.
  if (event->matches(QKeySequence::SelectAll) && state() != EditingState) {
    // All the cells a selection from here may cover, never the whole table.
    if (currentIndex().isValid() && (currentIndex().flags() & Qt::ItemIsSelectable))
      SelectRegion(SelectionRegionAt(current), QItemSelectionModel::ClearAndSelect);
    event->accept();
    return;
  }
  if (currentIndex().isValid() && current.Row == RequirementRow) {
    // The requirement grids: Enter asks for a design, and only number characters are
    // typed (the editor the first one opens applies the rule to it).
    const bool editable = state() != EditingState && (currentIndex().flags() & Qt::ItemIsEditable);
    // Discarded keys are consumed because AnyKeyPressed would otherwise open the editor with them.
    // Pass and Type leave the switch and reach the base class at the end.
    switch (JudgeKey(*event)) {
      case KeyVerdict::Enter:
        event->accept();
        emit EnterPressed();
        return;
      case KeyVerdict::Discard:
        event->accept();
        return;
      case KeyVerdict::Paste: {
        // A paste replaces the text of the cell, as typing does; a refused one leaves the
        // cell closed and as it was.
        event->accept();
        if (!editable) return;
        // The text is judged as if put into an empty field at position 0 with nothing selected,
        // because it will replace the whole content of the cell.
        const PasteVerdict verdict =
            JudgePaste(QString(), 0, 0, QApplication::clipboard()->text(), QLatin1Char(DecimalSeparator()));
        if (!verdict.Refusal.isEmpty()) emit PasteRefused(verdict.Refusal);
        // The old text is selected so that the insertion replaces it. The model still holds the
        // old text until the editor commits.
        if (verdict.Text && edit(currentIndex(), EditKeyPressed, event) && Delegate->OpenEditor()) {
          Delegate->OpenEditor()->selectAll();
          Delegate->OpenEditor()->insert(*verdict.Text);
        }
        return;
      }
      case KeyVerdict::Pass:
      case KeyVerdict::Type:
        break;
    }
    // Backspace and Delete type no printable character, so they would not open the
    // editor by themselves; like any typed character they start editing, here with the
    // text erased.
    if ((event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) && editable) {
      event->accept();
      if (edit(currentIndex(), EditKeyPressed, event) && Delegate->OpenEditor()) Delegate->OpenEditor()->clear();
      return;
    }
  } else if (currentIndex().isValid() && IsVariantValueCell(current) &&
             (currentIndex().flags() & Qt::ItemIsEnabled) &&
             (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
             !(event->modifiers() & ~(Qt::ControlModifier | Qt::KeypadModifier))) {
    // Space or Enter on a variant's values does what a click on them does.
    event->accept();
    // The row is the variant's number. Keypad Enter carries its own modifier, which is why that is
    // allowed beside Ctrl; with Shift or Alt this branch is not taken.
    emit VariantValueClicked(current.Row, event->modifiers().testFlag(Qt::ControlModifier));
    return;
  } else if (event->matches(QKeySequence::Copy)) {
    // Handled here because the base class would copy just the current cell and not the selected
    // range.
    const QString text = SelectionAsText();
    if (!text.isEmpty()) QApplication::clipboard()->setText(text);
    event->accept();
    return;
  }
  QTableWidget::keyPressEvent(event);
}

void DesignTable::contextMenuEvent(QContextMenuEvent* event) {
  // A number cell explains its variant on the release of any button; no menu there.
  const QModelIndex at = indexAt(event->pos());
  if (at.isValid() && VariantOfNumberCell(CellOf(at)) != 0) {
    event->accept();
    return;
  }
  // Looking at the first selected cell is enough, since setSelection keeps a range wholly in the
  // requirement row or wholly in the variant rows.
  CopySelectionAction->setEnabled(!SelectionAsText().isEmpty() && !selectedIndexes().isEmpty() &&
                                  selectedIndexes().first().row() != RequirementRow);
  CopyExactAction->setEnabled(CopySelectionAction->isEnabled());
  QMenu::exec(actions(), event->globalPos(), nullptr, this);
  event->accept();
}

void DesignTable::mousePressEvent(QMouseEvent* event) {
  // Kept for mouseReleaseEvent, which takes a press and release on one cell as a click.
  PressedIndex = indexAt(event->position().toPoint());
  // With no cell current yet the view's Ctrl range would run from its corner, the
  // requirement row's name: the first Ctrl+click selects as a plain click does (the
  // release still adds the variant to the plot).
  if ((event->modifiers() & Qt::ControlModifier) && !currentIndex().isValid() && PressedIndex.isValid()) {
    QMouseEvent plain(event->type(), event->position(), event->scenePosition(), event->globalPosition(),
                      event->button(), event->buttons(), event->modifiers() & ~Qt::ControlModifier);
    QTableWidget::mousePressEvent(&plain);
    // The base class saw only the copy, so its accepted state has to be carried back to the real
    // event.
    event->setAccepted(plain.isAccepted());
    return;
  }
  QTableWidget::mousePressEvent(event);
}

void DesignTable::mouseReleaseEvent(QMouseEvent* event) {
  const QModelIndex released = indexAt(event->position().toPoint());
  const QModelIndex pressed = PressedIndex;
  // Cleared before anything else runs, so that one press can count for one release at most. The
  // base class then finishes its own handling before the signals below go out.
  PressedIndex = QModelIndex();
  QTableWidget::mouseReleaseEvent(event);
  // The variant is the one whose number cell is under the pointer; a disabled row (8..11
  // of lowpass and highpass) explains nothing.
  if (!released.isValid() || released != pressed) return;
  // Values answer to the left button alone, while number cells further down answer to any. A press
  // on row 3 released on row 4 has already returned above.
  if (IsVariantValueCell(CellOf(released)) && event->button() == Qt::LeftButton &&
      (released.flags() & Qt::ItemIsEnabled)) {
    emit VariantValueClicked(released.row(), event->modifiers().testFlag(Qt::ControlModifier));
    return;
  }
  const int variant = VariantOfNumberCell(CellOf(released));
  if (variant == 0 || !(released.flags() & Qt::ItemIsEnabled)) return;
  emit VariantNumberClicked(variant);
}

QItemSelectionModel::SelectionFlags DesignTable::selectionCommand(const QModelIndex& index,
                                                                  const QEvent* event) const {
  // Row names and disabled cells take no selection and leave the one there is alone.
  if (index.isValid() && !(index.flags() & Qt::ItemIsSelectable)) return QItemSelectionModel::NoUpdate;
  // Only a press or a key that leads to a different cell raises the signal. Extending a drag or
  // pressing the current cell again does not, and cells that cannot be selected have already
  // returned.
  const bool moving = event && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress);
  if (index.isValid() && moving && index != currentIndex()) {
    // Raised before the selection moves, as the grids do: the handler may clear the other
    // grids' highlights, and the new cell is highlighted afterwards.
    emit const_cast<DesignTable*>(this)->SelectingCell(GridOf(CellOf(index)));
  }
  return QTableWidget::selectionCommand(index, event);
}

void DesignTable::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
  // rect runs from where the selection started to where it is now; the range stays in
  // the requirement row or in the variant rows, whichever it started in.
  const QModelIndex start = indexAt(QPoint(rect.left(), rect.top()));
  // A drag past the table's edge selects up to the edge.
  const QPoint endPoint(std::clamp(rect.right(), 0, std::max(0, viewport()->width() - 1)),
                        std::clamp(rect.bottom(), 0, std::max(0, viewport()->height() - 1)));
  const QModelIndex end = indexAt(endPoint);
  // With no cell at either end the existing selection stays as it is.
  if (!start.isValid() || !end.isValid()) return;
  const CellRange region = SelectionRegionAt(CellOf(start));
  auto clampRow = [&](int row) { return std::clamp(row, region.TopRow, region.BottomRow); };
  auto clampColumn = [&](int column) { return std::clamp(column, region.LeftColumn, region.RightColumn); };
  // A drag from row 3 up into the requirement row stops at row 1, the first variant, and one that
  // strays into the name column stops at column 1.
  const int r1 = clampRow(start.row()), r2 = clampRow(end.row());
  const int c1 = clampColumn(start.column()), c2 = clampColumn(end.column());
  // A drag may run up or to the left, so the corners are put in order before SelectRegion gets
  // them.
  SelectRegion({std::min(r1, r2), std::min(c1, c2), std::max(r1, r2), std::max(c1, c2)}, command);
}

}  // namespace kalvorin::gui
