// The sampling-frequency dialog driven through its real widgets: its three checks in
// order against the design in place, the run it starts, cancel, and what a rejected
// run leaves.

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>
#include <cmath>
#include <numbers>

#include "gui_test_support.h"
#include "paste_cases.h"

using namespace kalvorin::gui;
using namespace kalvorin::gui::testing;

namespace {

// An accepted analog design of the given kind through the requirements dialog, then
// the switch to digital that asks for the sampling frequency.
void AnalogDesignThenDigital(Windows& w, int kind, const QStringList& values) {
  TForm1& m = w.Main();
  Select(m.ComboBox1, kind);
  Select(m.ComboBox3, 0);
  AcceptThroughDialog(w, values);
  TForm4& d = w.Dialog();
  QVERIFY2(w.Messages.isEmpty(), qPrintable(w.Messages.join(QLatin1Char('\n'))));
  QTRY_VERIFY(!d.isVisible());
  QCOMPARE(m.Edit1->text(), QStringLiteral("0"));
  QCOMPARE(m.State.LastRealization, 0);
  Select(m.ComboBox3, 1);
  QTRY_VERIFY(w.Sampling().isVisible());
}

}  // namespace

class TestSamplingDialog : public QObject {
  Q_OBJECT

 private slots:
  void hiddenAtStartWithItsControls();
  void checksInOrder_data();
  void checksInOrder();
  void okStoresAndRunsDigitalDesign();
  void storedEdgesAreUnwarpedBeforeTheCheck();
  void cancelStoresNothing();
  void textThatIsNoNumberStoresNothing();
  void typingRuleTakesNumbersAndOneSeparator();
  void pasteIsTakenWholeOrRefusedNeverAltered_data();
  void pasteIsTakenWholeOrRefusedNeverAltered();
  void enterActsAsOkAndEscAsCancel();
  void rejectedRunClearsTheAnalogRowsAndKeepsTheAnalogDesign();
  void typingReplacesTheOfferedValue();
  void wideEnoughForItsTitle();
  void cancelLeavesTheSelectorAtTheRowsRealization_data();
  void cancelLeavesTheSelectorAtTheRowsRealization();
};

// The dialog opens with the last accepted digital sampling frequency selected: what the
// user types replaces it (it used to be appended: 8000 then 16000 gave 800016000).
void TestSamplingDialog::typingReplacesTheOfferedValue() {
  Windows w;
  TForm1& m = w.Main();
  Select(m.ComboBox1, 0);
  AcceptThroughDialog(w, {Num("1"), Num("40"), Num("1000"), Num("2000")}, Num("8000"));
  QTRY_VERIFY(!w.Dialog().isVisible());
  Select(m.ComboBox3, 0);
  QCOMPARE(m.State.LastRealization, 0);
  Select(m.ComboBox3, 1);
  TForm5& s = w.Sampling();
  QTRY_VERIFY(s.isVisible());
  QCOMPARE(s.Edit1->text(), QStringLiteral("8000"));
  QTest::keyClicks(s.Edit1, QStringLiteral("16000"));
  X11KeyClick(s.Edit1, Qt::Key_Return);
  QVERIFY2(w.Messages.isEmpty(), qPrintable(w.Messages.join(QLatin1Char('\n'))));
  QTRY_VERIFY(!s.isVisible());
  QCOMPARE(m.State.SamplingFrequency, 16000.0);
}

// The title "Задайте частоту дискретизации" is not cut by the window frame: the dialog is
// at least as wide as the title's text and room for the frame's icon and buttons. Openbox
// cut it ("Задайте часто… искретизации") at the width of the text and six lines' height:
// its bold title font is a little larger than the dialog's, and it centres the title.
void TestSamplingDialog::wideEnoughForItsTitle() {
  Windows w;
  TForm5& s = w.Sampling();
  s.show();
  QVERIFY(QTest::qWaitForWindowExposed(&s));
  QFont titleFont = s.font();
  titleFont.setBold(true);
  const int needed = QFontMetrics(titleFont).horizontalAdvance(s.windowTitle()) + 10 * s.fontMetrics().height();
  QVERIFY2(s.width() >= needed, qPrintable(QStringLiteral("%1 < %2").arg(s.width()).arg(needed)));
}

void TestSamplingDialog::cancelLeavesTheSelectorAtTheRowsRealization_data() {
  QTest::addColumn<bool>("escape");  // Esc, or the "Отмена" button
  QTest::newRow("Esc") << true;
  QTest::newRow("Отмена") << false;
}

// Cancelled, the switch to digital is undone: the selector shows the analog design the
// table holds, not "Цифровой" over "Fд = 0".
void TestSamplingDialog::cancelLeavesTheSelectorAtTheRowsRealization() {
  QFETCH(bool, escape);
  Windows w;
  AnalogDesignThenDigital(w, 0, {Num("1"), Num("40"), Num("1000"), Num("2000")});
  TForm1& m = w.Main();
  TForm5& s = w.Sampling();
  if (escape)
    X11KeyClick(s.Edit1, Qt::Key_Escape);
  else
    QTest::mouseClick(s.Button2, Qt::LeftButton);
  QTRY_VERIFY(!s.isVisible());
  QCOMPARE(m.ComboBox3->currentIndex(), 0);
  QCOMPARE(m.State.LastRealization, 0);
  QVERIFY(!m.findChild<QLabel*>(QStringLiteral("SamplingFrequencyLabel"))->isVisible());
}

void TestSamplingDialog::hiddenAtStartWithItsControls() {
  Windows w;
  TForm5& s = w.Sampling();
  QVERIFY(!s.isVisible());
  QVERIFY(!s.isModal());
  QCOMPARE(s.windowTitle(), QStringLiteral("Задайте частоту дискретизации"));
  QCOMPARE(s.findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("Частота дискретизации"));
  QVERIFY(s.findChild<QLineEdit*>(QStringLiteral("Edit1")));
  QCOMPARE(s.findChild<QPushButton*>(QStringLiteral("Button1"))->text(), QStringLiteral("Ok"));
  QCOMPARE(s.findChild<QPushButton*>(QStringLiteral("Button2"))->text(), QStringLiteral("Отмена"));
  // Switching to digital before any accepted requirement does not ask.
  Select(w.Main().ComboBox3, 0);
  Select(w.Main().ComboBox3, 1);
  QVERIFY(!s.isVisible());
}

void TestSamplingDialog::checksInOrder_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<QStringList>("values");
  QTest::addColumn<QString>("fs");
  QTest::addColumn<QStringList>("messages");
  const QStringList bandpass = {Num("1"), Num("40"), Num("1000"), Num("1500"), Num("2500"), Num("3000")};
  const QStringList lowpass = {Num("1"), Num("40"), Num("1000"), Num("2000")};
  QTest::newRow("bandpass F4 at half") << 2 << bandpass << Num("6000")
                                       << QStringList{QStringLiteral("F4>частота дискретизации/2 (F4 = 3000, Fд/2 = 3000)")};
  QTest::newRow("bandpass just above") << 2 << bandpass << Num("6001") << QStringList{};
  QTest::newRow("lowpass zero: two boxes")
      << 0 << lowpass << Num("0")
      << QStringList{QStringLiteral("Задайте частоту дискретизации>0"),
                     QStringLiteral("F2>частота дискретизации/2 (F2 = 2000, Fд/2 = 0)")};
  QTest::newRow("highpass F2 above half") << 1 << lowpass << Num("3999")
                                          << QStringList{QStringLiteral("F2>частота дискретизации/2 (F2 = 2000, Fд/2 = ") + Num("1999.5") +
                                                         QStringLiteral(")")};
  QTest::newRow("bandstop passes") << 3 << bandpass << Num("8000") << QStringList{};
}

void TestSamplingDialog::checksInOrder() {
  QFETCH(int, kind);
  QFETCH(QStringList, values);
  QFETCH(QString, fs);
  QFETCH(QStringList, messages);
  Windows w;
  AnalogDesignThenDigital(w, kind, values);
  TForm5& s = w.Sampling();
  SetEditText(s.Edit1, fs);
  QTest::mouseClick(s.Button1, Qt::LeftButton);
  QCOMPARE(w.TakeMessages(), messages);
  TForm1& m = w.Main();
  if (!messages.isEmpty()) {
    // Nothing is stored and nothing runs; the dialog stays open.
    QVERIFY(s.isVisible());
    QCOMPARE(m.Edit1->text(), QStringLiteral("0"));
    QCOMPARE(m.State.SamplingFrequency, 0.0);
    QCOMPARE(m.State.LastRealization, 0);
  } else {
    QTRY_VERIFY(!s.isVisible());
    QCOMPARE(m.Edit1->text(), fs);
    QCOMPARE(m.State.LastRealization, 1);
  }
}

void TestSamplingDialog::okStoresAndRunsDigitalDesign() {
  Windows w;
  AnalogDesignThenDigital(w, 0, {Num("1"), Num("40"), Num("1000"), Num("2000")});
  TForm1& m = w.Main();
  const QString analogF1 = w.Table().Text(VariantCell(4, Field::F1));
  TForm5& s = w.Sampling();
  SetEditText(s.Edit1, Num("8000"));
  QTest::mouseClick(s.Button1, Qt::LeftButton);
  QVERIFY2(w.Messages.isEmpty(), qPrintable(w.Messages.join(QLatin1Char('\n'))));
  QTRY_VERIFY(!s.isVisible());
  QCOMPARE(m.Edit1->text(), Num("8000"));
  QCOMPARE(m.State.SamplingFrequency, 8000.0);
  QCOMPARE(m.State.LastRealization, 1);
  // Stored pre-warped: tan(π·1000/8000) and tan(π·2000/8000) = 1.
  QVERIFY(qAbs(m.State.F1 - std::tan(std::numbers::pi / 8)) < 1e-15);
  QVERIFY(qAbs(m.State.F2 - 1.0) < 1e-15);
  QCOMPARE(w.Table().Text(VariantCell(3, Field::F2)), QStringLiteral("2000"));
  // The digital design's widest passband differs from the analog one.
  QVERIFY(w.Table().Text(VariantCell(4, Field::F1)) != analogF1);
  QCOMPARE(m.State.OrderSpinArmed, 1);
}

void TestSamplingDialog::storedEdgesAreUnwarpedBeforeTheCheck() {
  Windows w;
  AnalogDesignThenDigital(w, 0, {Num("1"), Num("40"), Num("1000"), Num("2000")});
  TForm5& s = w.Sampling();
  SetEditText(s.Edit1, Num("8000"));
  QTest::mouseClick(s.Button1, Qt::LeftButton);
  QTRY_VERIFY(!s.isVisible());
  // Now the stored F2 is tan(π/4) = 1; turned back into 2000 it passes against 5000.
  s.show();
  SetEditText(s.Edit1, Num("5000"));
  QTest::mouseClick(s.Button1, Qt::LeftButton);
  QVERIFY2(w.Messages.isEmpty(), qPrintable(w.Messages.join(QLatin1Char('\n'))));
  QTRY_VERIFY(!s.isVisible());
  QCOMPARE(w.Main().State.SamplingFrequency, 5000.0);
}

void TestSamplingDialog::cancelStoresNothing() {
  Windows w;
  AnalogDesignThenDigital(w, 0, {Num("1"), Num("40"), Num("1000"), Num("2000")});
  TForm5& s = w.Sampling();
  SetEditText(s.Edit1, Num("8000"));
  QTest::mouseClick(s.Button2, Qt::LeftButton);
  QTRY_VERIFY(!s.isVisible());
  TForm1& m = w.Main();
  // The switch is undone with it: the selector shows the analog design of the table.
  QCOMPARE(m.ComboBox3->currentIndex(), 0);
  QCOMPARE(m.Edit1->text(), QStringLiteral("0"));
  QCOMPARE(m.State.SamplingFrequency, 0.0);
  QVERIFY(w.Messages.isEmpty());
  // The next run designs the analog requirement the table shows (it used to read the
  // digital selector over the sampling frequency 0 and refuse).
  ClickCell(w.Table(), RequirementCell(Field::F1));
  PressEnter(w.Table());
  QCOMPARE(w.TakeMessages(), QStringList());
  QCOMPARE(m.State.LastRealization, 0);
  QCOMPARE(m.State.SamplingFrequency, 0.0);
}

void TestSamplingDialog::textThatIsNoNumberStoresNothing() {
  Windows w;
  AnalogDesignThenDigital(w, 0, {Num("1"), Num("40"), Num("1000"), Num("2000")});
  TForm5& s = w.Sampling();
  SetEditText(s.Edit1, Num("."));
  QTest::mouseClick(s.Button1, Qt::LeftButton);
  const QStringList messages = w.TakeMessages();
  QCOMPARE(messages.size(), 1);
  QVERIFY2(messages[0].startsWith(QLatin1Char('"') + Num(".") + QLatin1Char('"')), qPrintable(messages[0]));
  QVERIFY(s.isVisible());
  QCOMPARE(w.Main().Edit1->text(), QStringLiteral("0"));
  QCOMPARE(w.Main().State.OrderSpinArmed, 1);
}

void TestSamplingDialog::typingRuleTakesNumbersAndOneSeparator() {
  Windows w;
  TForm5& s = w.Sampling();
  s.show();
  QTest::keyClicks(s.Edit1, QStringLiteral("8k0,0.0"));
  QCOMPARE(s.Edit1->text(), Num("80.00"));
  QTest::keyClick(s.Edit1, Qt::Key_A, Qt::ControlModifier);
  QCOMPARE(s.Edit1->selectedText(), Num("80.00"));
}

void TestSamplingDialog::pasteIsTakenWholeOrRefusedNeverAltered_data() { AddPasteRows(); }

void TestSamplingDialog::pasteIsTakenWholeOrRefusedNeverAltered() {
  QFETCH(QString, clipboard);
  QFETCH(QString, taken);
  QFETCH(QString, note);
  Windows w;
  TForm5& s = w.Sampling();
  s.show();
  const auto notes = [&w] { return w.TakeMessages(); };
  CheckPasteOverAll(s.Edit1, clipboard, taken, note, notes);
  CheckPasteAtEnd(s.Edit1, QStringLiteral("9"), clipboard, taken, note, notes);
  CheckSecondSeparatorRefused(s.Edit1, clipboard, taken, notes);
}

void TestSamplingDialog::enterActsAsOkAndEscAsCancel() {
  Windows w;
  AnalogDesignThenDigital(w, 0, {Num("1"), Num("40"), Num("1000"), Num("2000")});
  TForm1& m = w.Main();
  TForm5& s = w.Sampling();
  SetEditText(s.Edit1, Num("8000"));
  QTest::keyClick(s.Edit1, Qt::Key_Escape);
  QTRY_VERIFY(!s.isVisible());
  QCOMPARE(m.State.SamplingFrequency, 0.0);
  QCOMPARE(m.State.LastRealization, 0);
  s.show();
  SetEditText(s.Edit1, Num("3000"));
  QTest::keyClick(s.Edit1, Qt::Key_Return);
  QCOMPARE(w.TakeMessages(), QStringList{QStringLiteral("F2>частота дискретизации/2 (F2 = 2000, Fд/2 = 1500)")});
  QVERIFY(s.isVisible());
  SetEditText(s.Edit1, Num("8000"));
  QTest::keyClick(s.Edit1, Qt::Key_Enter);
  QVERIFY2(w.Messages.isEmpty(), qPrintable(w.Messages.join(QLatin1Char('\n'))));
  QTRY_VERIFY(!s.isVisible());
  QCOMPARE(m.State.SamplingFrequency, 8000.0);
  QCOMPARE(m.State.LastRealization, 1);
}

void TestSamplingDialog::rejectedRunClearsTheAnalogRowsAndKeepsTheAnalogDesign() {
  Windows w;
  AnalogDesignThenDigital(w, 0, {Num("1"), Num("40"), Num("1000"), Num("2000")});
  TForm1& m = w.Main();
  // The quick check passes, but the run rejects the requirement row: its dA was
  // changed in the table meanwhile.
  w.Table().SetText(RequirementCell(Field::First), Num("9"));
  QSpinBox* spin = m.CSpinEdit1;
  QVERIFY(spin->isEnabled());
  const QStringList rows = [&] {
    QStringList texts;
    for (int v = 1; v <= 7; ++v)
      for (int c = 1; c <= 4; ++c) texts << w.Table().Text({v, c});
    return texts;
  }();
  TForm5& s = w.Sampling();
  SetEditText(s.Edit1, Num("8000"));
  QTest::mouseClick(s.Button1, Qt::LeftButton);
  QCOMPARE(w.TakeMessages(), QStringList{QStringLiteral("Интервал dA от 1.e-7 до 7")});
  QTRY_VERIFY(!s.isVisible());
  QCOMPARE(m.Edit1->text(), Num("8000"));
  // The analog design stays consistent: its edges and its sampling frequency of 0.
  QCOMPARE(m.State.SamplingFrequency, 0.0);
  QCOMPARE(m.State.F2, 2000.0);
  // Its rows do not stay under "Цифровой", and the order waits for a digital requirement.
  QVERIFY(w.Table().Text(VariantCell(1, Field::First)).isEmpty());
  QVERIFY(!m.CSpinEdit1->isEnabled());
  // Back to analog with the requirement mended: the analog design again, order unlocked.
  w.Table().SetText(RequirementCell(Field::First), Num("1"));
  Select(m.ComboBox3, 0);
  QVERIFY2(w.Messages.isEmpty(), qPrintable(w.Messages.join(QLatin1Char('\n'))));
  QVERIFY(m.CSpinEdit1->isEnabled());
  QStringList after;
  for (int v = 1; v <= 7; ++v)
    for (int c = 1; c <= 4; ++c) after << w.Table().Text({v, c});
  QCOMPARE(after, rows);
}

KALVORIN_GUI_TEST_MAIN(TestSamplingDialog)
#include "tst_sampling_dialog.moc"
