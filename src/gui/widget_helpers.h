#pragma once

// Small builders the windows share: a widget under its designer name (also its object
// name, by which the tests find it), a raised panel, a fixed list.

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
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

// The button row of a dialog: the accepting button Button1 on the left, the default one
// (Enter acts as it unless the focus is on the other), "Отмена" Button2 on the right
// (Esc rejects the dialog as well).
inline QHBoxLayout* MakeDialogButtons(QWidget* dialog, const QString& acceptText, QPushButton*& accept,
                                      QPushButton*& cancel) {
  accept = Named(new QPushButton(acceptText, dialog), "Button1");
  cancel = Named(new QPushButton(QStringLiteral("Отмена"), dialog), "Button2");
  accept->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(accept);
  buttons->addStretch(1);
  buttons->addWidget(cancel);
  return buttons;
}

}  // namespace kalvorin::gui
