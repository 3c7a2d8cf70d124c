#pragma once

// The cases of a paste into a number entry, shared by the table's requirement cells and
// the dialogs' edits, and the check of a paste into an open line edit.

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QString>
#include <QTest>
#include <functional>

#include "gui_test_support.h"

namespace kalvorin::gui::testing {

// The two shortcuts of a paste.
inline const std::pair<Qt::Key, Qt::KeyboardModifier> PasteKeys[] = {{Qt::Key_V, Qt::ControlModifier},
                                                                     {Qt::Key_Insert, Qt::ShiftModifier}};

inline QString PasteRefusedNotNumber(const QString& quoted) {
  return QStringLiteral("Вставка отклонена: \"") + quoted +
         QStringLiteral("\" — не число: допускаются только цифры и один десятичный разделитель");
}

inline QString PasteRefusedSecondSeparator(const QString& quoted) {
  return QStringLiteral("Вставка отклонена: \"") + quoted + QStringLiteral("\" — в числе уже есть десятичный разделитель");
}

// Columns: the clipboard; the text a paste over the whole entry leaves (empty: the entry
// keeps its text); the note that refuses it (empty: taken, or a blank paste that does
// nothing). Expected values follow the rule a user relies on: a paste is taken only when
// it is decimal digits with at most one separator (either one, written as the user's),
// blanks around it aside; anything it would lose makes it refused whole, so no paste
// changes the meaning of a number unseen.
inline void AddPasteRows() {
  QTest::addColumn<QString>("clipboard");
  QTest::addColumn<QString>("taken");
  QTest::addColumn<QString>("note");
  QTest::newRow("point") << "1.5" << Num("1.5") << QString();
  QTest::newRow("comma") << "1,5" << Num("1.5") << QString();
  QTest::newRow("separator first") << ".25" << Num(".25") << QString();
  QTest::newRow("blanks and line break around") << " \t40\n" << "40" << QString();
  QTest::newRow("only blanks do nothing") << "  \n" << QString() << QString();
  QTest::newRow("exponent was 13") << "1e-3" << QString() << PasteRefusedNotNumber("1e-3");
  QTest::newRow("minus sign was 5") << "-5" << QString() << PasteRefusedNotNumber("-5");
  QTest::newRow("digit groups were 1000,5") << "1 000,5" << QString() << PasteRefusedNotNumber("1 000,5");
  QTest::newRow("unit was 40") << "40 dB" << QString() << PasteRefusedNotNumber("40 dB");
  QTest::newRow("two separators were 1.2345") << "1.234,5" << QString() << PasteRefusedNotNumber("1.234,5");
  QTest::newRow("copied cells, quoted on one line") << "1\t40\n" << QString() << PasteRefusedNotNumber("1 40");
}

// Pastes clipboard with both shortcuts into edit, which holds before with the cursor at its
// end, and checks the text after each and the refusal note: notes() returns the notes
// given since the last call.
inline void CheckPasteAtEnd(QLineEdit* edit, const QString& before, const QString& clipboard, const QString& taken,
                            const QString& note, const std::function<QStringList()>& notes) {
  QApplication::clipboard()->setText(clipboard);
  for (const auto& [key, modifier] : PasteKeys) {
    edit->setText(before);
    edit->end(false);
    notes();
    QTest::keyClick(edit, key, modifier);
    QCOMPARE(edit->text(), before + taken);
    QCOMPARE(notes(), note.isEmpty() ? QStringList() : QStringList{note});
  }
}

// The same over the whole text "777", selected with Ctrl+A: a refused or blank paste keeps it.
inline void CheckPasteOverAll(QLineEdit* edit, const QString& clipboard, const QString& taken, const QString& note,
                              const std::function<QStringList()>& notes) {
  QApplication::clipboard()->setText(clipboard);
  for (const auto& [key, modifier] : PasteKeys) {
    edit->setText(QStringLiteral("777"));
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    notes();
    QTest::keyClick(edit, key, modifier);
    QCOMPARE(edit->text(), taken.isEmpty() ? QStringLiteral("777") : taken);
    QCOMPARE(notes(), note.isEmpty() ? QStringList() : QStringList{note});
  }
}

// Beside a separator the entry already holds, a pasted one is refused too.
inline void CheckSecondSeparatorRefused(QLineEdit* edit, const QString& clipboard, const QString& taken,
                                        const std::function<QStringList()>& notes) {
  if (!taken.contains(QLatin1Char(DecimalSeparator()))) return;
  CheckPasteAtEnd(edit, Num("9.5"), clipboard, QString(), PasteRefusedSecondSeparator(clipboard.trimmed()), notes);
}

}  // namespace kalvorin::gui::testing
