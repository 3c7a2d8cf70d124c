#pragma once

// What the window tests share: the real window set with captured message boxes and
// document requests, typing into the table's cells and the dialogs' edits, choosing
// list items, a requirement through the requirements dialog.

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QStringList>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <memory>

#include "gui/application.h"
#include "gui/design_table.h"
#include "gui/main_window.h"
#include "gui/message_sink.h"
#include "gui/platform.h"
#include "gui/requirements_dialog.h"
#include "gui/sampling_dialog.h"

namespace kalvorin::gui::testing {

// A number text written with '.' in the user's decimal separator.
inline QString Num(const char* text) {
  QString s = QString::fromLatin1(text);
  s.replace(QLatin1Char('.'), QLatin1Char(DecimalSeparator()));
  return s;
}

// The three windows with every message box and document request captured.
class Windows {
 public:
  Windows() {
    previousSink = InstallMessageSink([this](QWidget*, const QString& text) { Messages << text; });
    previousOpener = InstallDocumentOpener([this](const QUrl& url) {
      Opened << url;
      return ViewerPresent;
    });
    previousQuestion = InstallSaveQuestion([this](QWidget*, const QString& text) {
      Questions << text;
      return Answer;
    });
    set = CreateWindowSet();
    set.Form1->show();
  }
  ~Windows() {
    set = WindowSet();
    InstallMessageSink(std::move(previousSink));
    InstallSaveQuestion(std::move(previousQuestion));
    InstallDocumentOpener(std::move(previousOpener));
  }
  Windows(const Windows&) = delete;
  Windows& operator=(const Windows&) = delete;

  TForm1& Main() { return *set.Form1; }
  TForm4& Dialog() { return *set.Form4; }
  TForm5& Sampling() { return *set.Form5; }
  DesignTable& Table() { return *set.Form1->Table; }

  template <typename W>
  W* Find(const char* name) {
    return set.Form1->findChild<W*>(QString::fromLatin1(name));
  }

  // Takes the captured messages.
  QStringList TakeMessages() { return std::exchange(Messages, {}); }
  // Takes the variant description shown under the table (empty when none is shown).
  QString TakeDescription() {
    QLabel* line = set.Form1->VariantDescription;
    const QString text = line->isVisibleTo(set.Form1.get()) ? line->text() : QString();
    line->clear();
    line->hide();
    return text;
  }

  QStringList Messages;
  QList<QUrl> Opened;
  bool ViewerPresent = true;  // what the captured opener answers: a viewer took the document
  // The questions before unsaved changes are lost, and what they are answered.
  QStringList Questions;
  SaveAnswer Answer = SaveAnswer::Discard;

 private:
  WindowSet set;
  MessageSink previousSink;
  SaveQuestion previousQuestion;
  DocumentOpener previousOpener;
};

// The open editor of the table, if any.
inline QLineEdit* OpenEditor(DesignTable& table) {
  for (QLineEdit* edit : table.viewport()->findChildren<QLineEdit*>())
    if (edit->isVisible()) return edit;
  return nullptr;
}

inline void ClickCell(DesignTable& table, TableCell cell, Qt::MouseButton button = Qt::LeftButton) {
  QTest::mouseClick(table.viewport(), button, Qt::NoModifier, table.CellRect(cell).center());
}

// Types text as key presses into a table cell: the first key opens the cell's editor,
// the others go to the editor, as they do for a user. The editor stays open.
inline void TypeIntoCell(DesignTable& table, TableCell cell, const QString& text) {
  ClickCell(table, cell);
  for (const QChar c : text) {
    QWidget* target = OpenEditor(table);
    if (!target) target = &table;
    QTest::keyClick(target, c.toLatin1());
  }
}

// Replaces the text of a requirement cell the way a user does: select the cell, type
// (the first key replaces the old text) and leave the editor open.
inline void ReplaceCellText(DesignTable& table, TableCell cell, const QString& text) {
  ClickCell(table, cell);
  if (text.isEmpty()) {
    QTest::keyClick(&table, Qt::Key_Backspace);
  } else {
    TypeIntoCell(table, cell, text);
  }
}

// Enter, in the open editor or on the table.
inline void PressEnter(DesignTable& table) {
  QWidget* target = OpenEditor(table);
  QTest::keyClick(target ? target : static_cast<QWidget*>(&table), Qt::Key_Return);
}

// Picks an item of a list as a selection from its drop-down does: the current item
// changes and the list emits activated (also for the item already chosen). No key is
// pressed: the handlers bound to activated run as after a choice by mouse or keyboard.
inline void Select(QComboBox* box, int index) {
  QVERIFY(box->isEnabled());
  box->setCurrentIndex(index);
  emit box->activated(index);
}

// A key pressed and released as the X11 platform delivers it: with the text the key
// types, which for Delete is "\x7f" and for Backspace "\b" (QTest leaves them empty).
inline void X11KeyClick(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QString text;
  if (key == Qt::Key_Delete) text = QString(QChar(0x7f));
  if (key == Qt::Key_Backspace) text = QStringLiteral("\b");
  if (key == Qt::Key_Space) text = QStringLiteral(" ");
  if (key == Qt::Key_Return || key == Qt::Key_Enter) text = QStringLiteral("\r");
  if (key == Qt::Key_Tab) text = QStringLiteral("\t");
  if (key >= Qt::Key_0 && key <= Qt::Key_9 && !(modifiers & Qt::ControlModifier))
    text = QString(QChar(static_cast<char16_t>('0' + (key - Qt::Key_0))));
  // A letter with Ctrl types its control character.
  if (key >= Qt::Key_A && key <= Qt::Key_Z && (modifiers & Qt::ControlModifier))
    text = QString(QChar(static_cast<char16_t>(key - Qt::Key_A + 1)));
  QTest::sendKeyEvent(QTest::Press, target, key, text, modifiers);
  QTest::sendKeyEvent(QTest::Release, target, key, text, modifiers);
}

inline void SetEditText(QLineEdit* edit, const QString& text) {
  edit->clear();
  QTest::keyClicks(edit, text);
}

// Types the tolerances and the band edges into the requirements dialog's edits: values
// are the first tolerance (dA or its counterpart), the second, then F1, F2[, F3, F4].
inline void FillRequirementsDialog(TForm4& d, const QStringList& values) {
  QLineEdit* edits[] = {d.Edit2, d.Edit3, d.Edit4, d.Edit5, d.Edit6, d.Edit7};
  for (int i = 0; i < values.size() && i < 6; ++i) SetEditText(edits[i], values[i]);
}

inline void OpenRequirementsDialog(Windows& w) {
  w.Main().Button2Click();
  QTRY_VERIFY(w.Dialog().isVisible());
}

// A requirement through the requirements dialog and its "Задать" button (the first
// accepted one enables the order box); the sampling frequency fs is typed when the
// dialog shows its edit (a digital design).
inline void AcceptThroughDialog(Windows& w, const QStringList& values, const QString& fs = QString()) {
  OpenRequirementsDialog(w);
  TForm4& d = w.Dialog();
  FillRequirementsDialog(d, values);
  if (d.Edit1->isVisibleTo(&d)) SetEditText(d.Edit1, fs);
  QTest::mouseClick(d.Button1, Qt::LeftButton);
}

// The contrast ratio of two colours by their relative luminance (1 to 21), the tests' own
// reference, apart from the program's: 4.5 the usual least for text, 3 for lines and marks.
inline double Contrast(const QColor& a, const QColor& b) {
  const auto luminance = [](const QColor& c) {
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace kalvorin::gui::testing

// A QtTest main that runs the tests under the program's own application object.
#define KALVORIN_GUI_TEST_MAIN(TestClass)                   \
  int main(int argc, char** argv) {                         \
    kalvorin::gui::Application app(argc, argv);             \
    TestClass test;                                         \
    QTEST_SET_MAIN_SOURCE_PATH                              \
    return QTest::qExec(&test, argc, argv);                 \
  }
