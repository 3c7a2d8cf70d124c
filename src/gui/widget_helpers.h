#pragma once

// Small builders the windows share: a widget under its designer name (also its object
// name, by which the tests find it), a raised panel, a fixed list.

#include <QComboBox>
#include <QFrame>
#include <QString>
#include <QStringList>

namespace kalvorin::gui {

template <typename W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// A raised panel (the bevels of the windows).
inline QFrame* MakePanel(QWidget* parent, const char* name) {
  auto* panel = Named(new QFrame(parent), name);
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Raised);
  return panel;
}

// A list that is chosen from, not typed into, showing item index.
inline QComboBox* MakeList(QWidget* parent, const char* name, const QStringList& items, int index) {
  auto* box = Named(new QComboBox(parent), name);
  box->setEditable(false);
  box->addItems(items);
  box->setCurrentIndex(index);
  box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  return box;
}

}  // namespace kalvorin::gui
