#pragma once

// The cells of a table with the keyboard focus shown: the current cell of a table that has
// the focus is framed two pixels wide, in the palette's highlight colour — and in the
// highlighted-text colour on a selected cell, whose ground is the highlight itself (the
// style's own dotted or thin frame vanishes there).

#include <QStyledItemDelegate>

namespace kalvorin::gui {

class FocusFrameDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace kalvorin::gui
