// The requirements dialog driven through its real widgets: its layout for the four
// cases, what it takes from the main window when activated, the typing rule, acceptance
// of the first requirement and the rejected ones.

#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include "gui_test_support.h"
#include "paste_cases.h"

using namespace kalvorin::gui;
using namespace kalvorin::gui::testing;

namespace {

// The texts of the requirement row from column 1 on, with the sampling frequency of the main
// window added at the end. With all edges given that makes seven texts, and the comparisons below
// rely on this order.
QStringList RequirementRowTexts(Windows& w) {
  QStringList texts;
  for (int column = 1; column < TableColumns; ++column) texts << w.Table().Text({RequirementRow, column});
  return texts << w.Main().Edit1->text();
}

}  // namespace

// Two ways of exchange between the windows are tested. On activation the dialog takes the two
// tolerances and the sampling frequency from the main window, but not the edges; on Button1 it
// hands its texts over, and they are checked and designed or refused with a message. The
// activation comes from the window system, so the tests wait for it with the QTRY macros before
// they type: an activation arriving late would overwrite the typed text.
class TestRequirementsDialog : public QObject {
  Q_OBJECT

 private slots:
  void hiddenAtStartWithItsControls();
  void layoutFollowsKindAndRealization_data();
  void layoutFollowsKindAndRealization();
  void activationTakesTolerancesAndSamplingFrequency();
  void everyActivationTakesTheMainWindowsTexts();
  void returnFromItsOwnMessageBoxKeepsTypedTexts();
  void reopenedDialogTakesTolerancesFromTableNotTheRejectedTexts();
  void typingRuleTakesNumbersAndOneSeparator();
  void pasteIsTakenWholeOrRefusedNeverAltered_data();
  void pasteIsTakenWholeOrRefusedNeverAltered();
  void enterActsAsSetAndEscAsCancel_data();
  void enterActsAsSetAndEscAsCancel();
  void acceptingFirstRequirementEnablesOrderBox();
  void rejectedRequirementKeepsDialogOpen_data();
  void rejectedRequirementKeepsDialogOpen();
  void cancelChangesNothing();
  void labelsFollowToleranceSystem_data();
  void labelsFollowToleranceSystem();
  void unchangedTolerancesKeepTheirExactNumbers();
  void buttonOpensOrRaisesTheDialog();
};

void TestRequirementsDialog::hiddenAtStartWithItsControls() {
  Windows w;
  TForm4& d = w.Dialog();
  QVERIFY(!d.isVisible());
  QCOMPARE(d.windowTitle(), QStringLiteral("Kalvorin"));
  // Not modal, so the main window stays usable while the dialog is open. Taking texts at
  // activation depends on that, since the user can change the table in between.
  QVERIFY(!d.isModal());
  QCOMPARE(d.Label7->text(), QStringLiteral("Исходные параметры:"));
  // The heading is compared with an ordinary label instead of a fixed size, so the check holds
  // whatever font the system gives.
  QVERIFY(d.Label7->font().pointSizeF() > d.Label1->font().pointSizeF());
  QCOMPARE(d.Label1->text(), QStringLiteral("dA, дБ"));
  QCOMPARE(d.Label2->text(), QStringLiteral("A0, дБ"));
  const char* names[] = {"Label3", "Label4", "Label5", "Label6"};
  const QStringList captions = {QStringLiteral("F1"), QStringLiteral("F2"), QStringLiteral("F3"),
                                QStringLiteral("F4")};
  for (int i = 0; i < 4; ++i) QCOMPARE(d.findChild<QLabel*>(QString::fromLatin1(names[i]))->text(), captions[i]);
  QCOMPARE(d.findChild<QLabel*>(QStringLiteral("StaticText1"))->text(), QStringLiteral("Частота дискретизации"));
  // The sampling frequency starts at 1, whereas the tolerance and edge fields checked below start
  // empty.
  QCOMPARE(d.findChild<QLineEdit*>(QStringLiteral("Edit1"))->text(), QStringLiteral("1"));
  QCOMPARE(d.findChild<QPushButton*>(QStringLiteral("Button1"))->text(), QStringLiteral("Задать"));
  QCOMPARE(d.findChild<QPushButton*>(QStringLiteral("Button2"))->text(), QStringLiteral("Отмена"));
  for (const char* edit : {"Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7"})
    QVERIFY(d.findChild<QLineEdit*>(QString::fromLatin1(edit))->text().isEmpty());
}

void TestRequirementsDialog::layoutFollowsKindAndRealization_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<int>("realization");
  // Kinds 2 and 3 need four edges, kinds 0 and 1 only two. Realization 1 shows the sampling
  // frequency and 0 hides it. The four rows cover each pair of these two answers once.
  QTest::addColumn<bool>("fourEdges");
  QTest::addColumn<bool>("sampling");
  QTest::newRow("bandpass digital") << 2 << 1 << true << true;
  QTest::newRow("bandstop analog") << 3 << 0 << true << false;
  QTest::newRow("lowpass digital") << 0 << 1 << false << true;
  QTest::newRow("highpass analog") << 1 << 0 << false << false;
}

void TestRequirementsDialog::layoutFollowsKindAndRealization() {
  QFETCH(int, kind);
  QFETCH(int, realization);
  QFETCH(bool, fourEdges);
  QFETCH(bool, sampling);
  Windows w;
  OpenRequirementsDialog(w);
  TForm4& d = w.Dialog();
  // Has to be read before the choices change: the dialog opens with all its fields shown, and this
  // height is the measure for the smaller layouts.
  const int fullHeight = d.height();
  // Before the first accepted requirement the choices lay out only the dialog.
  Select(w.Main().ComboBox1, kind);
  Select(w.Main().ComboBox3, realization);
  // The casts give the edits and labels one common type, which the braced list needs for the loop
  // to deduce its element type.
  for (QWidget* widget : {static_cast<QWidget*>(d.Edit6), static_cast<QWidget*>(d.Edit7),
                          static_cast<QWidget*>(d.Label5), static_cast<QWidget*>(d.Label6)})
    QCOMPARE(widget->isVisible(), fourEdges);
  QCOMPARE(d.Bevel2->isVisible(), sampling);
  QCOMPARE(d.Edit1->isVisible(), sampling);
  // Hidden, the field holds 0 instead of the last number typed, so an analog requirement does not
  // carry a sampling frequency along.
  if (!sampling) QCOMPARE(d.Edit1->text(), QStringLiteral("0"));
  // The dialog is as large as what it shows.
  QTRY_COMPARE(d.height() < fullHeight, !(fourEdges && sampling));
  QCOMPARE(d.size(), d.sizeHint());
  // Shown again, the dialog lays itself out for the choices of the moment.
  d.hide();
  // Changed while the dialog is hidden, to show that opening it lays it out anew and does not
  // depend on having been visible at the change.
  Select(w.Main().ComboBox1, 2);
  Select(w.Main().ComboBox3, 1);
  OpenRequirementsDialog(w);
  QVERIFY(d.Edit6->isVisible());
  QVERIFY(d.Bevel2->isVisible());
  QCOMPARE(d.height(), fullHeight);
}

void TestRequirementsDialog::activationTakesTolerancesAndSamplingFrequency() {
  Windows w;
  DesignTable& t = w.Table();
  t.SetText(RequirementCell(Field::First), Num("0.5"));
  t.SetText(RequirementCell(Field::Second), Num("60"));
  // The table has 100 for F1 while the dialog's own field gets 7 below. If activation copied the
  // edges too, the last check would find 100.
  t.SetText(RequirementCell(Field::F1), Num("100"));
  w.Main().Edit1->setText(Num("44100"));
  TForm4& d = w.Dialog();
  SetEditText(d.Edit4, Num("7"));
  OpenRequirementsDialog(w);
  d.activateWindow();
  QTRY_VERIFY(d.isActiveWindow());
  // Once this text has arrived the other two can be compared directly, as they are taken in the
  // same activation.
  QTRY_COMPARE(d.Edit2->text(), Num("0.5"));
  QCOMPARE(d.Edit3->text(), Num("60"));
  QCOMPARE(d.Edit1->text(), Num("44100"));
  // F1 .. F4 keep the dialog's own texts.
  QCOMPARE(d.Edit4->text(), Num("7"));
}

void TestRequirementsDialog::everyActivationTakesTheMainWindowsTexts() {
  Windows w;
  TForm1& m = w.Main();
  m.Table->SetText(RequirementCell(Field::First), Num("0.5"));
  m.Table->SetText(RequirementCell(Field::Second), Num("60"));
  m.Edit1->setText(Num("44100"));
  OpenRequirementsDialog(w);
  TForm4& d = w.Dialog();
  d.activateWindow();
  // Waits for the first activation to be dealt with before the fields are overwritten; otherwise
  // it could arrive after the typing and make the result depend on timing.
  QTRY_COMPARE(d.Edit2->text(), Num("0.5"));
  // The four typed values differ from the main window's, so what the second activation leaves and
  // what it replaces can be read off each field.
  SetEditText(d.Edit2, Num("0.25"));
  SetEditText(d.Edit3, Num("55"));
  SetEditText(d.Edit1, Num("16000"));
  SetEditText(d.Edit4, Num("7"));
  // To the main window and back: the two tolerances and the sampling frequency are the
  // main window's again, the edges keep the dialog's own texts.
  m.activateWindow();
  QTRY_VERIFY(m.isActiveWindow());
  d.activateWindow();
  QTRY_VERIFY(d.isActiveWindow());
  QCOMPARE(d.Edit2->text(), Num("0.5"));
  QCOMPARE(d.Edit3->text(), Num("60"));
  QCOMPARE(d.Edit1->text(), Num("44100"));
  QCOMPARE(d.Edit4->text(), Num("7"));
}

void TestRequirementsDialog::returnFromItsOwnMessageBoxKeepsTypedTexts() {
  Windows w;
  TForm1& m = w.Main();
  m.Table->SetText(RequirementCell(Field::First), Num("0.5"));
  OpenRequirementsDialog(w);
  TForm4& d = w.Dialog();
  d.activateWindow();
  QTRY_COMPARE(d.Edit2->text(), Num("0.5"));
  SetEditText(d.Edit2, Num("0.25"));
  // A box that belongs to the dialog (as its messages do) takes the activation and
  // gives it back: the user is correcting what the box spoke of.
  auto* box = new QDialog(&d);
  box->show();
  box->activateWindow();
  QTRY_VERIFY(box->isActiveWindow());
  box->close();
  // Deleted by hand, because closing only hides it and the parent would keep it until the dialog
  // itself is destroyed.
  delete box;
  d.activateWindow();
  QTRY_VERIFY(d.isActiveWindow());
  // The main window still has 0.5, so 0.25 shows that this activation took nothing over.
  QCOMPARE(d.Edit2->text(), Num("0.25"));
  // The next activation from elsewhere takes the main window's text again.
  m.activateWindow();
  QTRY_VERIFY(m.isActiveWindow());
  d.activateWindow();
  QTRY_COMPARE(d.Edit2->text(), Num("0.5"));
}

void TestRequirementsDialog::reopenedDialogTakesTolerancesFromTableNotTheRejectedTexts() {
  Windows w;
  TForm1& m = w.Main();
  Select(m.ComboBox1, 0);  // lowpass (before any acceptance only the dialog follows)
  DesignTable& t = w.Table();
  t.SetText(RequirementCell(Field::First), Num("1"));
  t.SetText(RequirementCell(Field::Second), Num("40"));
  t.SetText(RequirementCell(Field::F1), Num("0.1"));
  t.SetText(RequirementCell(Field::F2), Num("0.125"));
  ClickCell(t, RequirementCell(Field::F2));
  // Enter in the table accepts the requirement, so the main window has a valid design and known
  // tolerances, 1 and 40, before the dialog is first opened.
  PressEnter(t);
  QVERIFY2(w.Messages.isEmpty(), qPrintable(w.Messages.join(QLatin1Char('\n'))));
  OpenRequirementsDialog(w);
  TForm4& d = w.Dialog();
  d.activateWindow();
  QTRY_COMPARE(d.Edit2->text(), QStringLiteral("1"));
  QCOMPARE(d.Edit3->text(), QStringLiteral("40"));
  // With dA 5 and A0 4 the second tolerance is not above the first, so the button gives the
  // message and the dialog keeps both texts. They must not survive the cancel that follows.
  SetEditText(d.Edit2, Num("5"));
  SetEditText(d.Edit3, Num("4"));
  QTest::mouseClick(d.Button1, Qt::LeftButton);
  QCOMPARE(w.TakeMessages(), QStringList{QStringLiteral("A0 должно быть больше dA")});
  QTest::mouseClick(d.Button2, Qt::LeftButton);
  QTRY_VERIFY(!d.isVisible());
  // The activation has to pass through the main window, so that the next one counts as coming from
  // elsewhere and the tolerances are taken again.
  m.activateWindow();
  QTRY_VERIFY(m.isActiveWindow());
  OpenRequirementsDialog(w);
  d.activateWindow();
  QTRY_VERIFY(d.isActiveWindow());
  QCOMPARE(d.Edit2->text(), QStringLiteral("1"));
  QCOMPARE(d.Edit3->text(), QStringLiteral("40"));
}

void TestRequirementsDialog::typingRuleTakesNumbersAndOneSeparator() {
  Windows w;
  OpenRequirementsDialog(w);
  TForm4& d = w.Dialog();
  // The blank in front and the line break behind are dropped by the paste, which puts 2.5 into the
  // field.
  QApplication::clipboard()->setText(QStringLiteral(" 2.5\n"));
  for (QLineEdit* edit : {d.Edit2, d.Edit3, d.Edit4, d.Edit5, d.Edit6, d.Edit7, d.Edit1}) {
    edit->clear();
    // Key by key: 1 is taken, x dropped, the comma becomes the decimal separator, 5 is taken, the
    // point is dropped as a second separator, q is dropped and 2 is taken, which leaves 1.52.
    QTest::keyClicks(edit, QStringLiteral("1x,5.q2"));
    QCOMPARE(edit->text(), Num("1.52"));
    // Ctrl+A selects the whole text; a paste replaces it.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(edit->selectedText(), Num("1.52"));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), Num("2.5"));
  }
  // Tab still moves on to the next edit.
  d.Edit2->setFocus();
  // Tab passes the same key handling as the letters above, so a rule that dropped all but digits
  // would trap the focus in this field.
  QTest::keyClick(d.Edit2, Qt::Key_Tab);
  QTRY_VERIFY(d.Edit3->hasFocus());
}

// The rows come from the header of paste cases, and the test fetches three columns from them: the
// clipboard, the text taken and the note expected.
void TestRequirementsDialog::pasteIsTakenWholeOrRefusedNeverAltered_data() { AddPasteRows(); }

void TestRequirementsDialog::pasteIsTakenWholeOrRefusedNeverAltered() {
  QFETCH(QString, clipboard);
  QFETCH(QString, taken);
  QFETCH(QString, note);
  Windows w;
  OpenRequirementsDialog(w);
  TForm4& d = w.Dialog();
  // Hands the checks a way to fetch the messages, so they need not know the windows. Fetching also
  // empties the list, so a note from one paste is not counted for the next.
  const auto notes = [&w] { return w.TakeMessages(); };
  for (QLineEdit* edit : {d.Edit2, d.Edit3, d.Edit4, d.Edit5, d.Edit6, d.Edit7, d.Edit1}) {
    // Over the whole text, then at the cursor.
    CheckPasteOverAll(edit, clipboard, taken, note, notes);
    // The 9 is the text already in the field, so this case tests the paste together with what
    // stands before the cursor.
    CheckPasteAtEnd(edit, QStringLiteral("9"), clipboard, taken, note, notes);
    CheckSecondSeparatorRefused(edit, clipboard, taken, notes);
    // A failed check inside a helper returns from that helper only. Without this line the loop
    // would go on through the remaining fields and bury the first failure under others.
    if (QTest::currentTestFailed()) return;
  }
}

void TestRequirementsDialog::enterActsAsSetAndEscAsCancel_data() {
  QTest::addColumn<int>("key");
  // The main Enter key and the one on the keypad send different key codes, so both have to be
  // tested.
  QTest::newRow("Return") << int(Qt::Key_Return);
  QTest::newRow("Enter of the keypad") << int(Qt::Key_Enter);
}

void TestRequirementsDialog::enterActsAsSetAndEscAsCancel() {
  QFETCH(int, key);
  Windows w;
  TForm1& m = w.Main();
  OpenRequirementsDialog(w);
  TForm4& d = w.Dialog();
  // A rejected requirement: Enter gives the check's message and the dialog stays.
  FillRequirementsDialog(d, {Num("1"), Num("40"), Num("1000"), Num("1500")});
  SetEditText(d.Edit1, Num("8000"));
  // The key goes to an edit and not to the button, since Enter has to work from wherever the user
  // is typing.
  QTest::keyClick(d.Edit5, static_cast<Qt::Key>(key));
  QCOMPARE(w.TakeMessages(), QStringList{QStringLiteral("Задайте F3")});
  QVERIFY(d.isVisible());
  // Esc: "Отмена".
  QTest::keyClick(d.Edit4, Qt::Key_Escape);
  QTRY_VERIFY(!d.isVisible());
  // Neither the rejected try nor the cancel may count as an acceptance, and the order box stays
  // disabled until there is one.
  QVERIFY(!m.CSpinEdit1->isEnabled());
  // Enter with every field right: "Задать" accepts it and closes the dialog.
  OpenRequirementsDialog(w);
  FillRequirementsDialog(d, {Num("1"), Num("40"), Num("1000"), Num("1500"), Num("2500"), Num("3000")});
  SetEditText(d.Edit1, Num("8000"));
  QTest::keyClick(d.Edit7, static_cast<Qt::Key>(key));
  QVERIFY2(w.Messages.isEmpty(), qPrintable(w.Messages.join(QLatin1Char('\n'))));
  QTRY_VERIFY(!d.isVisible());
  QVERIFY(d.RequirementAccepted);
  QVERIFY(m.CSpinEdit1->isEnabled());
}

void TestRequirementsDialog::acceptingFirstRequirementEnablesOrderBox() {
  Windows w;
  TForm1& m = w.Main();
  OpenRequirementsDialog(w);
  TForm4& d = w.Dialog();
  FillRequirementsDialog(d, {Num("1"), Num("40"), Num("1000"), Num("1500"), Num("2500"), Num("3000")});
  SetEditText(d.Edit1, Num("8000"));
  QTest::mouseClick(d.Button1, Qt::LeftButton);
  QVERIFY2(w.Messages.isEmpty(), qPrintable(w.Messages.join(QLatin1Char('\n'))));
  QTRY_VERIFY(!d.isVisible());
  // The texts are in the main table as typed, order entry is enabled and shows 2N.
  QCOMPARE(RequirementRowTexts(w), (QStringList{Num("1"), Num("40"), Num("1000"), Num("1500"), Num("2500"),
                                                Num("3000"), Num("8000")}));
  QVERIFY(m.CSpinEdit1->isEnabled());
  QVERIFY(m.Label2->isEnabled());
  QVERIFY(m.ComboBox4->isEnabled());
  // The enabled box has to take the window's normal background back, so its base colour is
  // compared with that of the main window.
  QCOMPARE(m.CSpinEdit1->palette().color(QPalette::Base), m.palette().color(QPalette::Base));
  QVERIFY(m.State.Order > 0);
  // For a bandpass the box shows twice the order in the state. For the lowpass at the end of this
  // test it shows the order itself.
  QCOMPARE(m.CSpinEdit1->value(), 2 * m.State.Order);
  QCOMPARE(m.State.OrderSpinArmed, 1);
  QCOMPARE(m.State.SamplingFrequency, 8000.0);
  // The design gives this variant an F4 of exactly the 3000 asked for, so the text has to be plain
  // and without rounding digits.
  QCOMPARE(w.Table().Text(VariantCell(3, Field::F4)), QStringLiteral("3000"));
  QVERIFY(d.RequirementAccepted);
  // A lowpass requirement accepted later: F3, F4 are copied and emptied by the layout.
  Select(m.ComboBox1, 0);
  // Throws away whatever the change of kind reported, so that the check after the button sees only
  // messages of the acceptance itself.
  w.TakeMessages();
  OpenRequirementsDialog(w);
  FillRequirementsDialog(d, {Num("1"), Num("40"), Num("1000"), Num("1500"), Num("2500"), Num("3000")});
  QTest::mouseClick(d.Button1, Qt::LeftButton);
  QVERIFY2(w.Messages.isEmpty(), qPrintable(w.Messages.join(QLatin1Char('\n'))));
  QTRY_VERIFY(!d.isVisible());
  // F3 was filled in the dialog with 2500, but a lowpass has two edges, so an empty cell shows
  // that the surplus value did not stay in the table.
  QVERIFY(w.Table().Text(RequirementCell(Field::F3)).isEmpty());
  QCOMPARE(m.CSpinEdit1->value(), m.State.Order);
}

void TestRequirementsDialog::rejectedRequirementKeepsDialogOpen_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<QStringList>("values");
  QTest::addColumn<QString>("fs");
  QTest::addColumn<QString>("message");
  // Half of 8000 is 4000, and F2 is 5000. F1 and the tolerances are in order, so this is the rule
  // that speaks.
  QTest::newRow("F2 above half the sampling frequency")
      << 0 << QStringList{Num("1"), Num("40"), Num("1000"), Num("5000")} << Num("8000")
      << QStringLiteral("Задайте F2<частота дискретизации/2");
  // The checker of the table gives the dialog its correctly spelt message.
  QTest::newRow("sampling frequency zero")
      << 0 << QStringList{Num("1"), Num("40"), Num("1000"), Num("2000")} << Num("0")
      << QStringLiteral("Задайте частоту дискретизации>0");
  // Equal values are refused as well: A0 has to be strictly above dA, and 3 is not above 3. The
  // edges are left out, so this check comes before theirs.
  QTest::newRow("A0 not above dA") << 2 << QStringList{Num("3"), Num("3")} << Num("8000")
                                   << QStringLiteral("A0 должно быть больше dA");
  QTest::newRow("F3 empty") << 2 << QStringList{Num("1"), Num("40"), Num("1000"), Num("1500")} << Num("8000")
                            << QStringLiteral("Задайте F3");
  // Regression: F2 and F3 ascend as typed but warp to one double at 10 kHz; the dialog
  // was accepted and the design showed nothing, with no message.
  QTest::newRow("F3 warped onto F2")
      << 2 << QStringList{Num("1"), Num("40"), Num("500"), Num("1000"), Num("1000.0000000000001"), Num("2000")}
      << Num("10000") << QStringLiteral("F3 должно быть больше F2");
  // The empty message stands for one that is not compared as a whole: the test then asks only that
  // the text the user typed appears in it.
  QTest::newRow("not a number") << 2 << QStringList{Num("."), Num("40")} << Num("8000") << QString();
}

void TestRequirementsDialog::rejectedRequirementKeepsDialogOpen() {
  QFETCH(int, kind);
  QFETCH(QStringList, values);
  QFETCH(QString, fs);
  QFETCH(QString, message);
  Windows w;
  Select(w.Main().ComboBox1, kind);
  OpenRequirementsDialog(w);
  TForm4& d = w.Dialog();
  FillRequirementsDialog(d, values);
  SetEditText(d.Edit1, fs);
  // Taken after the dialog is filled, so it also shows later that typing in the dialog did not
  // reach the main table before the button.
  const QStringList before = RequirementRowTexts(w);
  QTest::mouseClick(d.Button1, Qt::LeftButton);
  const QStringList messages = w.TakeMessages();
  QCOMPARE(messages.size(), 1);
  if (message.isEmpty())
    QVERIFY2(messages[0].contains(values[0]), qPrintable(messages[0]));  // the conversion error names the text
  else
    QCOMPARE(messages[0], message);
  QVERIFY(d.isVisible());
  QVERIFY(!d.RequirementAccepted);
  QCOMPARE(RequirementRowTexts(w), before);
  QVERIFY(!w.Main().CSpinEdit1->isEnabled());
  // The rejected text stays in its field, so the user can correct it instead of typing it all
  // again.
  QCOMPARE(d.Edit2->text(), values[0]);
}

void TestRequirementsDialog::cancelChangesNothing() {
  Windows w;
  OpenRequirementsDialog(w);
  TForm4& d = w.Dialog();
  FillRequirementsDialog(d, {Num("1"), Num("40"), Num("1000"), Num("1500"), Num("2500"), Num("3000")});
  const QStringList before = RequirementRowTexts(w);
  QTest::mouseClick(d.Button2, Qt::LeftButton);
  QTRY_VERIFY(!d.isVisible());
  QCOMPARE(RequirementRowTexts(w), before);
  QVERIFY(w.Messages.isEmpty());
  QVERIFY(!w.Main().CSpinEdit1->isEnabled());
  // Order 0 is the state without any design, so the cancelled texts were not even tried.
  QCOMPARE(w.Main().State.Order, 0);
  // It keeps its texts for the next opening; Esc closes it like "Отмена".
  OpenRequirementsDialog(w);
  // F1 survives because activation does not touch the edges. A tolerance would be the wrong field
  // to test here, as it may be taken from the table again.
  QCOMPARE(d.Edit4->text(), Num("1000"));
  QTest::keyClick(d.Edit4, Qt::Key_Escape);
  QTRY_VERIFY(!d.isVisible());
  QCOMPARE(RequirementRowTexts(w), before);
}

void TestRequirementsDialog::labelsFollowToleranceSystem_data() {
  QTest::addColumn<int>("system");
  QTest::addColumn<QString>("first");
  QTest::addColumn<QString>("second");
  QTest::newRow("Dp, Ds") << 1 << QStringLiteral("     Dp") << QStringLiteral("     Ds");
  QTest::newRow("D1, D2") << 2 << QStringLiteral("     D1") << QStringLiteral("     D2");
  QTest::newRow("E1, E2") << 3 << QStringLiteral("     E1") << QStringLiteral("     E2");
  QTest::newRow("dA, A0") << 0 << QStringLiteral("dA, дБ") << QStringLiteral("A0, дБ");
}

void TestRequirementsDialog::labelsFollowToleranceSystem() {
  QFETCH(int, system);
  QFETCH(QString, first);
  QFETCH(QString, second);
  Windows w;
  // Picks another system first, so that the second choice is a real change. For system 0 this goes
  // to 1 and back to 0; choosing 0 directly at the start would change nothing and leave the labels
  // untested.
  Select(w.Main().ComboBox4, (system + 1) % 4);
  Select(w.Main().ComboBox4, system);
  QCOMPARE(w.Dialog().Label1->text(), first);
  QCOMPARE(w.Dialog().Label2->text(), second);
}

void TestRequirementsDialog::unchangedTolerancesKeepTheirExactNumbers() {
  Windows w;
  TForm1& m = w.Main();
  OpenRequirementsDialog(w);
  TForm4& d = w.Dialog();
  FillRequirementsDialog(d, {Num("1"), Num("40"), Num("1000"), Num("1500"), Num("2500"), Num("3000")});
  SetEditText(d.Edit1, Num("8000"));
  QTest::mouseClick(d.Button1, Qt::LeftButton);
  QTRY_VERIFY(!d.isVisible());
  // From here on the table holds a converted text cut to seven decimals, while the state still
  // knows the exact 1 and 40.
  Select(m.ComboBox4, 3);  // "E1 , E2": the table shows rounded texts
  QCOMPARE(w.Table().Text(RequirementCell(Field::First)), Num("0.5088471"));
  // The dialog takes the shown texts; accepted unchanged, they stand for 1 dB and 40 dB.
  OpenRequirementsDialog(w);
  d.activateWindow();
  // The dialog must have taken the shown text before the button is pressed; otherwise the old 1
  // and 40 would be accepted as tolerances of the new system.
  QTRY_COMPARE(d.Edit2->text(), Num("0.5088471"));
  QTest::mouseClick(d.Button1, Qt::LeftButton);
  QVERIFY2(w.Messages.isEmpty(), qPrintable(w.Messages.join(QLatin1Char('\n'))));
  // QCOMPARE lets two doubles differ by about one part in 10^12. A dA worked back from the rounded
  // 0.5088471 would miss that, so the exact number must have been kept for an unchanged text.
  QCOMPARE(m.State.dA, 1.0);
  QVERIFY(qAbs(m.State.A0 - 40.0) < 1e-12);
  // Closed, the dialog hands the activation back to the main window (the window
  // system's part, done here by hand).
  QTRY_VERIFY(!d.isVisible());
  m.activateWindow();
  QTRY_VERIFY(m.isActiveWindow());
  Select(m.ComboBox4, 0);
  // Going back to the first system gives plain 1 and 40 again. Had the rounded text replaced the
  // numbers, digits of the rounding could show up here.
  QCOMPARE(w.Table().Text(RequirementCell(Field::First)), QStringLiteral("1"));
  QCOMPARE(w.Table().Text(RequirementCell(Field::Second)), QStringLiteral("40"));
  // Edited, the text is what counts.
  OpenRequirementsDialog(w);
  d.activateWindow();
  QTRY_COMPARE(d.Edit2->text(), QStringLiteral("1"));
  // The counterpart of the case above: a text that was changed replaces the kept number, so dA
  // becomes 0.5.
  SetEditText(d.Edit2, Num("0.5"));
  QTest::mouseClick(d.Button1, Qt::LeftButton);
  QVERIFY(w.Messages.isEmpty());
  QCOMPARE(m.State.dA, 0.5);
}

void TestRequirementsDialog::buttonOpensOrRaisesTheDialog() {
  Windows w;
  QPushButton* button = w.Main().findChild<QPushButton*>(QStringLiteral("Button2"));
  QTest::mouseClick(button, Qt::LeftButton);
  QTRY_VERIFY(w.Dialog().isVisible());
  // Puts the main window in front while the dialog stays open, which is the situation for the
  // second click.
  w.Main().activateWindow();
  QTest::mouseClick(button, Qt::LeftButton);
  // The button must not act as a switch: a second click leaves the dialog open and brings it to
  // the front, which the next line waits for.
  QVERIFY(w.Dialog().isVisible());
  QTRY_VERIFY(w.Dialog().isActiveWindow());
}

KALVORIN_GUI_TEST_MAIN(TestRequirementsDialog)
#include "tst_requirements_dialog.moc"
