#include "gui/focus_frame_delegate.h"

#include <QPainter>

namespace kalvorin::gui {

void FocusFrameDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem plain(option);
  const bool focused = option.state & QStyle::State_HasFocus;
  plain.state &= ~QStyle::State_HasFocus;
  QStyledItemDelegate::paint(painter, plain, index);
  if (!focused) return;
  const QPalette::ColorGroup group = option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
  const bool selected = option.state & QStyle::State_Selected;
  QPen pen(option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Highlight));
  constexpr double Width = 2.0;
  pen.setWidthF(Width);
  pen.setJoinStyle(Qt::MiterJoin);
  painter->save();
  painter->setPen(pen);
  painter->setBrush(Qt::NoBrush);
  // The stroke is centred on the path: half its width inside the cell.
  const double half = Width / 2.0;
  painter->drawRect(QRectF(option.rect).adjusted(half, half, -half, -half));
  painter->restore();
}

}  // namespace kalvorin::gui
