// The main window driven through its real widgets: start-up state, typing and Enter in
// the requirement row, the choices before and after the first accepted requirement, the
// order box, the tolerance switch, the variant descriptions, help, selection and copy.

#include <QAction>
#include <QClipboard>
#include <QMimeData>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QStyle>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

#include "core/descriptions.h"
#include "core/messages.h"
#include "gui/window_geometry.h"
#include "gui/response_pane.h"
#include "gui_test_support.h"
#include "paste_cases.h"

using namespace kalvorin::gui;
using namespace kalvorin::gui::testing;

namespace {

// A digital bandpass requirement that passes at the start-up sampling frequency of 1.
void EnterBandpassAtStartUpFrequency(Windows& w) {
  DesignTable& t = w.Table();
  t.SetText(RequirementCell(Field::First), Num("1"));
  t.SetText(RequirementCell(Field::Second), Num("40"));
  t.SetText(RequirementCell(Field::F1), Num("0.1"));
  t.SetText(RequirementCell(Field::F2), Num("0.15"));
  t.SetText(RequirementCell(Field::F3), Num("0.25"));
  t.SetText(RequirementCell(Field::F4), Num("0.3"));
}

// The requirement through the requirements dialog. Lowpass and highpass use only F1, F2.
void AcceptThroughDialog(Windows& w, const QString& dA, const QString& A0, const QStringList& edges,
                         const QString& fs) {
  testing::AcceptThroughDialog(w, QStringList{dA, A0} + edges, fs);
}

QStringList RowTexts(DesignTable& t, int row) {
  QStringList texts;
  for (int column = 1; column < TableColumns; ++column) texts << t.Text({row, column});
  return texts;
}

QStringList AllVariantTexts(DesignTable& t) {
  QStringList texts;
  for (int variant = 1; variant <= VariantCount; ++variant) texts << RowTexts(t, variant);
  return texts;
}

bool Editable(DesignTable& t, TableCell c) { return t.item(c.Row, c.Column)->flags() & Qt::ItemIsEditable; }
bool Selectable(DesignTable& t, TableCell c) { return t.item(c.Row, c.Column)->flags() & Qt::ItemIsSelectable; }
bool Enabled(DesignTable& t, TableCell c) { return t.item(c.Row, c.Column)->flags() & Qt::ItemIsEnabled; }
QColor Background(DesignTable& t, TableCell c) { return t.item(c.Row, c.Column)->background().color(); }

}  // namespace

class TestMainWindow : public QObject {
  Q_OBJECT

 private slots:
  void startUpState();
  void everyControlUnderItsName_data();
  void everyControlUnderItsName();
  void typingIntoRequirementCell_data();
  void typingIntoRequirementCell();
  void pasteIntoRequirementCellIsTakenWholeOrRefusedNeverAltered_data();
  void pasteIntoRequirementCellIsTakenWholeOrRefusedNeverAltered();
  void deleteClearsACellAsBackspaceDoes_data();
  void deleteClearsACellAsBackspaceDoes();
  void deleteAsX11DeliversItDeletes_data();
  void deleteAsX11DeliversItDeletes();
  void enterRunsDesignThatFillsRows();
  void enterCommitsTheCellBeingEdited();
  void rejectedRequirementKeepsRows_data();
  void rejectedRequirementKeepsRows();
  void keptRowsAreMarkedAsTheLastAcceptedRequirements();
  void lockedOrderBoxSaysHowToUnlockIt();
  void samplingFrequencyOfTheDesignIsShown();
  void textThatIsNoNumberShowsConversionError();
  void filterKindChangeBeforeFirstAcceptedRequirement();
  void filterKindChangeAfterFirstAcceptedRequirement();
  void sameChoicesAsLastRunLayOutWithoutRun();
  void rejectedKindChangeLeftOtherKindsRowsAndAMovingOrderBox();
  void orderBoxStepsByTwoForBandpass();
  void orderBoxTypedTextRunsOrderOnlyDesign();
  void orderBoxShowsMinimalOrderAboveThousand();
  void oddOrderTypedForABandKindShowsTheEvenOrderDesigned_data();
  void oddOrderTypedForABandKindShowsTheEvenOrderDesigned();
  void orderBoxFocusOutAfterTypedSmallerOrderGoesBackToMinimumNotPreviousValue_data();
  void orderBoxFocusOutAfterTypedSmallerOrderGoesBackToMinimumNotPreviousValue();
  void enteredSamplingFrequencyIsKept();
  void switchToAnalogSetsSamplingFrequencyZero();
  void toleranceSwitchReexpressesRows();
  void toleranceSwitchReexpressesLowpassRowsSixAndSeven();
  void toleranceSwitchRoundTripKeepsRequirement();
  void variantNumberClick_data();
  void variantNumberClick();
  void clickOutsideNumberCellsShowsNothing();
  void keyOnAVariantCellPlotsIt_data();
  void keyOnAVariantCellPlotsIt();
  void menusOpenFromTheKeyboard_data();
  void menusOpenFromTheKeyboard();
  void f1OpensTheManual();
  void ctrlQQuitsFromTheFileMenu();
  void helpRequestGoesToOpener();
  void helpLookup_data();
  void helpLookup();
  void helpSearchesExecutableThenDataDirectoryThenCurrent();
  void helpWithoutViewerSaysWhichFileItCouldNotOpen();
  void selectionStaysInOneGrid();
  void firstCtrlClickSelectsTheClickedVariantCell();
  void activeInputGridFollowsRequirementGrids();
  void copyOfResultCellsIsTabSeparated();
  void selectionAcrossTheEdgeGridsCopiesAsOneRange();
  void numberCellsShowTheirExactValue();
  void darkPaletteLeavesEveryTextReadable();
  void copyWholeTable_data();
  void copyWholeTable();
  void arrowsSkipDisabledCells();
  void resizedWindowStretchesTheColumns();
  void smallestWindowFitsASmallScreen();
  void defaultWindowFitsTheScreenWithItsFrame();
  void sizeAndPositionAreRestoredWithinTheScreen_data();
  void sizeAndPositionAreRestoredWithinTheScreen();
};

void TestMainWindow::startUpState() {
  Windows w;
  TForm1& m = w.Main();
  QVERIFY(m.isVisible());
  QVERIFY(!w.Dialog().isVisible());
  QVERIFY(!w.Sampling().isVisible());
  QCOMPARE(m.windowTitle(), QStringLiteral("Kalvorin"));
  QCOMPARE(m.ComboBox3->currentIndex(), 1);  // digital
  QCOMPARE(m.ComboBox1->currentIndex(), 2);  // bandpass
  QCOMPARE(m.ComboBox2->currentIndex(), 3);  // Zolotarev-Cauer
  QCOMPARE(m.ComboBox4->currentIndex(), 0);  // "dA , A0"
  for (QComboBox* box : {m.ComboBox1, m.ComboBox2, m.ComboBox3, m.ComboBox4}) QVERIFY(!box->isEditable());
  QVERIFY(!m.CSpinEdit1->isEnabled());
  QCOMPARE(m.CSpinEdit1->minimum(), 0);
  QCOMPARE(m.CSpinEdit1->maximum(), 1000);
  QCOMPARE(m.CSpinEdit1->singleStep(), 0);
  QVERIFY(!m.Label2->isEnabled());
  QCOMPARE(m.Edit1->text(), QStringLiteral("1"));
  QVERIFY(!m.Edit1->isVisible());
  QVERIFY(!m.StaticText1->isVisible());
  QCOMPARE(m.State.OrderSpinArmed, 0);
  QCOMPARE(m.State.ShownToleranceSystem, 1);
  QCOMPARE(m.State.ActiveInputGrid, 0);

  DesignTable& t = w.Table();
  const QStringList captions = {QStringLiteral("Вариант"), QStringLiteral("dA, дБ"), QStringLiteral("A0, дБ"),
                                QStringLiteral("F1"),      QStringLiteral("F2"),     QStringLiteral("F3"),
                                QStringLiteral("F4")};
  for (int column = 0; column < TableColumns; ++column) QCOMPARE(t.Caption(column), captions[column]);
  QCOMPARE(t.Text({RequirementRow, NameColumn}), QStringLiteral("Исходный"));
  for (int variant = 1; variant <= VariantCount; ++variant)
    QCOMPARE(t.Text(VariantNumberCell(variant)), QString::number(variant));
  // Bandpass: every grid enabled, requirement cells editable in the window colour,
  // result cells read-only, row names not selectable.
  for (const Grid g : {Grid::StringGrid2, Grid::StringGrid4, Grid::StringGrid5}) QVERIFY(t.IsGridEnabled(g));
  for (int column = 1; column < TableColumns; ++column) {
    QVERIFY(Editable(t, {RequirementRow, column}));
    QCOMPARE(Background(t, {RequirementRow, column}), t.palette().color(QPalette::Base));
    for (int variant = 1; variant <= VariantCount; ++variant) {
      QVERIFY(!Editable(t, {variant, column}));
      QVERIFY(Selectable(t, {variant, column}));
      QVERIFY(t.Text({variant, column}).isEmpty());
    }
  }
  for (int row = 0; row < TableRows; ++row) {
    QVERIFY(!Editable(t, {row, NameColumn}));
    QVERIFY(!Selectable(t, {row, NameColumn}));
  }
  QVERIFY(t.selectionModel()->selectedIndexes().isEmpty());
}

void TestMainWindow::everyControlUnderItsName_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("className");
  QTest::addColumn<QString>("text");
  QTest::newRow("Label1") << "Label1" << "QLabel" << QStringLiteral("Тип фильтра:");
  QTest::newRow("ComboBox3") << "ComboBox3" << "QComboBox" << QStringLiteral("Аналоговый|Цифровой");
  QTest::newRow("ComboBox1") << "ComboBox1" << "QComboBox" << QStringLiteral("ФНЧ|ФВЧ|ПФ|РФ");
  QTest::newRow("ComboBox2") << "ComboBox2" << "QComboBox"
                             << QStringLiteral("Баттерворта|Чебышева|Инверсный Чебышева|Золотарёва-Кауэра");
  QTest::newRow("BitBtn1") << "BitBtn1" << "QPushButton" << QStringLiteral("Помощь");
  QTest::newRow("Label3") << "Label3" << "QLabel" << QStringLiteral("Система параметров");
  QTest::newRow("ComboBox4") << "ComboBox4" << "QComboBox" << QStringLiteral("dA , A0|Dp , Ds|D1 , D2|E1 , E2");
  QTest::newRow("Button2") << "Button2" << "QPushButton" << QStringLiteral("Исходные параметры");
  QTest::newRow("StaticText1") << "StaticText1" << "QLabel" << QStringLiteral("Частота дискретизации");
  QTest::newRow("Edit1") << "Edit1" << "QLineEdit" << QStringLiteral("1");
  QTest::newRow("Label2") << "Label2" << "QLabel" << QStringLiteral("N");
  QTest::newRow("CSpinEdit1") << "CSpinEdit1" << "QSpinBox" << QStringLiteral("0");
  QTest::newRow("Bevel1") << "Bevel1" << "QFrame" << QString();
  QTest::newRow("Bevel2") << "Bevel2" << "QFrame" << QString();
}

void TestMainWindow::everyControlUnderItsName() {
  QFETCH(QString, name);
  QFETCH(QString, className);
  QFETCH(QString, text);
  Windows w;
  auto* widget = w.Main().findChild<QWidget*>(name);
  QVERIFY2(widget, qPrintable(name));
  QVERIFY(widget->inherits(className.toLatin1().constData()));
  QString shown;
  if (auto* label = qobject_cast<QLabel*>(widget)) shown = label->text();
  if (auto* button = qobject_cast<QPushButton*>(widget)) shown = button->text();
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) shown = edit->text();
  if (auto* spin = qobject_cast<QSpinBox*>(widget)) shown = spin->text();
  if (auto* box = qobject_cast<QComboBox*>(widget)) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    shown = items.join(QLatin1Char('|'));
  }
  QCOMPARE(shown, text);
}

void TestMainWindow::typingIntoRequirementCell_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("kept");
  QTest::newRow("letters discarded") << "1a2b" << "12";
  // Either separator types the one of the user's locale, and only one goes in: no text
  // typed can be rejected for its separator.
  QTest::newRow("comma types the locale's separator") << "1,5" << Num("1.5");
  QTest::newRow("point types the locale's separator") << "1.5" << Num("1.5");
  QTest::newRow("second separator discarded") << "1,5.2" << Num("1.52");
  QTest::newRow("sign and blank discarded") << "-1 e5" << "15";
  QTest::newRow("backspace kept") << "12\b3" << "13";
  QTest::newRow("first letter opens nothing") << "x7" << "7";
}

void TestMainWindow::typingIntoRequirementCell() {
  QFETCH(QString, typed);
  QFETCH(QString, kept);
  Windows w;
  DesignTable& t = w.Table();
  TypeIntoCell(t, RequirementCell(Field::F1), typed);
  QLineEdit* editor = OpenEditor(t);
  QVERIFY(editor);
  QCOMPARE(editor->text(), kept);
  // Cut shortcuts do nothing in the cell.
  editor->selectAll();
  QTest::keyClick(editor, Qt::Key_X, Qt::ControlModifier);
  QTest::keyClick(editor, Qt::Key_Delete, Qt::ShiftModifier);
  QCOMPARE(editor->text(), kept);
  QCOMPARE(editor->contextMenuPolicy(), Qt::NoContextMenu);
}

void TestMainWindow::pasteIntoRequirementCellIsTakenWholeOrRefusedNeverAltered_data() { AddPasteRows(); }

void TestMainWindow::pasteIntoRequirementCellIsTakenWholeOrRefusedNeverAltered() {
  QFETCH(QString, clipboard);
  QFETCH(QString, taken);
  QFETCH(QString, note);
  Windows w;
  DesignTable& t = w.Table();
  auto* status = w.Find<QStatusBar>("StatusBar");
  QVERIFY(status);
  const auto notes = [status] {
    const QString message = status->currentMessage();
    status->clearMessage();
    return message.isEmpty() ? QStringList() : QStringList{message};
  };
  QApplication::clipboard()->setText(clipboard);
  for (const auto& [key, modifier] : PasteKeys) {
    // On a selected cell the paste replaces its text, as typing does; refused, it opens
    // no editor and the cell keeps its text.
    t.SetText(RequirementCell(Field::F1), QStringLiteral("777"));
    ClickCell(t, RequirementCell(Field::F1));
    notes();
    QTest::keyClick(&t, key, modifier);
    QLineEdit* editor = OpenEditor(t);
    QCOMPARE(editor != nullptr, !taken.isEmpty());
    if (editor) {
      QCOMPARE(editor->text(), taken);
      QTest::keyClick(editor, Qt::Key_Escape);  // the next shortcut starts from the closed cell
      QVERIFY(!OpenEditor(t));
    }
    QCOMPARE(t.Text(RequirementCell(Field::F1)), QStringLiteral("777"));
    QCOMPARE(notes(), note.isEmpty() ? QStringList() : QStringList{note});
  }
  // In the open editor it goes in at the cursor, by the same rule.
  TypeIntoCell(t, RequirementCell(Field::F1), QStringLiteral("9"));
  QLineEdit* editor = OpenEditor(t);
  QVERIFY(editor);
  CheckPasteAtEnd(editor, QStringLiteral("9"), clipboard, taken, note, notes);
  CheckSecondSeparatorRefused(editor, clipboard, taken, notes);
  if (QTest::currentTestFailed()) return;
  // A result cell takes no paste.
  ClickCell(t, VariantCell(2, Field::F1));
  QTest::keyClick(&t, Qt::Key_V, Qt::ControlModifier);
  QVERIFY(t.Text(VariantCell(2, Field::F1)).isEmpty());
}

void TestMainWindow::deleteClearsACellAsBackspaceDoes_data() {
  QTest::addColumn<int>("key");
  QTest::newRow("Backspace") << int(Qt::Key_Backspace);
  QTest::newRow("Delete") << int(Qt::Key_Delete);
}

void TestMainWindow::deleteClearsACellAsBackspaceDoes() {
  QFETCH(int, key);
  Windows w;
  DesignTable& t = w.Table();
  t.SetText(RequirementCell(Field::F2), QStringLiteral("1500"));
  ClickCell(t, RequirementCell(Field::F2));
  QTest::keyClick(&t, static_cast<Qt::Key>(key));
  QLineEdit* editor = OpenEditor(t);
  QVERIFY(editor);
  QVERIFY(editor->text().isEmpty());
  PressEnter(t);
  QVERIFY(t.Text(RequirementCell(Field::F2)).isEmpty());
}

void TestMainWindow::deleteAsX11DeliversItDeletes_data() {
  QTest::addColumn<QString>("where");
  QTest::addColumn<int>("key");
  QTest::addColumn<QString>("left");
  QTest::newRow("closed cell, Delete") << "cell" << int(Qt::Key_Delete) << "";
  QTest::newRow("closed cell, Backspace") << "cell" << int(Qt::Key_Backspace) << "";
  QTest::newRow("cell editor, Delete") << "editor" << int(Qt::Key_Delete) << "500";
  QTest::newRow("requirements dialog, Delete") << "dialog" << int(Qt::Key_Delete) << "500";
  QTest::newRow("requirements dialog, Backspace") << "dialog" << int(Qt::Key_Backspace) << "1500";
  QTest::newRow("sampling dialog, Delete") << "sampling" << int(Qt::Key_Delete) << "500";
}

// Delete (and Backspace) with the text the X11 key event carries: the character after
// (before) the caret goes; in a closed cell the editor opens with the text erased. The
// caret stands at the start of "1500".
void TestMainWindow::deleteAsX11DeliversItDeletes() {
  QFETCH(QString, where);
  QFETCH(int, key);
  QFETCH(QString, left);
  Windows w;
  DesignTable& t = w.Table();
  QLineEdit* edit = nullptr;
  if (where == QLatin1String("cell") || where == QLatin1String("editor")) {
    t.SetText(RequirementCell(Field::F2), QStringLiteral("1500"));
    ClickCell(t, RequirementCell(Field::F2));
    if (where == QLatin1String("editor")) {
      QTest::keyClick(&t, Qt::Key_F2);
      edit = OpenEditor(t);
      QVERIFY(edit);
      edit->setCursorPosition(0);
      X11KeyClick(edit, static_cast<Qt::Key>(key));
    } else {
      X11KeyClick(&t, static_cast<Qt::Key>(key));
      edit = OpenEditor(t);
      QVERIFY2(edit, "the key opened no editor");
    }
  } else {
    QDialog* dialog = where == QLatin1String("dialog") ? static_cast<QDialog*>(&w.Dialog()) : &w.Sampling();
    dialog->show();
    edit = where == QLatin1String("dialog") ? w.Dialog().Edit4 : w.Sampling().Edit1;
    edit->setText(QStringLiteral("1500"));
    edit->setCursorPosition(0);
    X11KeyClick(edit, static_cast<Qt::Key>(key));
  }
  QCOMPARE(edit->text(), left);
}

void TestMainWindow::enterRunsDesignThatFillsRows() {
  Windows w;
  EnterBandpassAtStartUpFrequency(w);
  DesignTable& t = w.Table();
  ClickCell(t, RequirementCell(Field::F4));
  PressEnter(t);
  QVERIFY2(w.Messages.isEmpty(), qPrintable(w.Messages.join(QLatin1Char('\n'))));
  // Every cell of every variant row holds a number or the mark of an absent variant.
  for (int variant = 1; variant <= VariantCount; ++variant)
    for (int column = 1; column < TableColumns; ++column) QVERIFY(!t.Text({variant, column}).isEmpty());
  // Variant 3 keeps dA of the requirement (1 dB), and its F2, F3 are the requirement's.
  QCOMPARE(t.Text(VariantCell(3, Field::First)), QStringLiteral("1"));
  QCOMPARE(t.Text(VariantCell(3, Field::F2)), Num("0.15"));
  QCOMPARE(t.Text(VariantCell(3, Field::F3)), Num("0.25"));
  QVERIFY(w.Main().State.Order > 0);
  QCOMPARE(w.Main().State.OrderSpinArmed, 1);
  // Enter in the table runs a design but does not enable the order box.
  QVERIFY(!w.Main().CSpinEdit1->isEnabled());
  for (const QString& text : AllVariantTexts(t)) {
    QVERIFY2(!text.contains(QLatin1String("nan"), Qt::CaseInsensitive), qPrintable(text));
    QVERIFY2(!text.contains(QLatin1String("inf"), Qt::CaseInsensitive), qPrintable(text));
  }
}

void TestMainWindow::enterCommitsTheCellBeingEdited() {
  Windows w;
  EnterBandpassAtStartUpFrequency(w);
  DesignTable& t = w.Table();
  // dA typed and not yet committed when Enter comes: the run reads the new text.
  ReplaceCellText(t, RequirementCell(Field::First), Num("0.5"));
  QVERIFY(OpenEditor(t));
  PressEnter(t);
  QVERIFY2(w.Messages.isEmpty(), qPrintable(w.Messages.join(QLatin1Char('\n'))));
  QCOMPARE(t.Text(RequirementCell(Field::First)), Num("0.5"));
  QCOMPARE(t.Text(VariantCell(3, Field::First)), Num("0.5"));
  QCOMPARE(w.Main().State.dA, 0.5);
}

void TestMainWindow::rejectedRequirementKeepsRows_data() {
  QTest::addColumn<int>("field");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("message");
  QTest::newRow("dA above 7") << int(Field::First) << Num("7.0001") << QStringLiteral("Интервал dA от 1.e-7 до 7");
  QTest::newRow("dA empty") << int(Field::First) << QString() << QStringLiteral("Задайте dA");
  QTest::newRow("A0 below its range") << int(Field::Second) << Num("0.5") << QStringLiteral("Интервал A0 от 3 до 150");
  QTest::newRow("F3 equal F2") << int(Field::F3) << Num("0.15") << QStringLiteral("F3 должно быть больше F2");
  QTest::newRow("F4 at half the sampling frequency")
      << int(Field::F4) << Num("0.5") << QStringLiteral("Задайте F4<частота дискретизации/2");
}

void TestMainWindow::rejectedRequirementKeepsRows() {
  QFETCH(int, field);
  QFETCH(QString, text);
  QFETCH(QString, message);
  Windows w;
  EnterBandpassAtStartUpFrequency(w);
  DesignTable& t = w.Table();
  ClickCell(t, RequirementCell(Field::F1));
  PressEnter(t);
  QVERIFY(w.TakeMessages().isEmpty());
  const QStringList before = AllVariantTexts(t);
  const int order = w.Main().State.Order;

  ReplaceCellText(t, RequirementCell(static_cast<Field>(field)), text);
  PressEnter(t);
  QCOMPARE(w.TakeMessages(), QStringList{message});
  QCOMPARE(AllVariantTexts(t), before);
  QCOMPARE(w.Main().State.Order, order);
  // The user's text stays where it was typed.
  QCOMPARE(t.Text(RequirementCell(static_cast<Field>(field))), text);
}

void TestMainWindow::keptRowsAreMarkedAsTheLastAcceptedRequirements() {
  Windows w;
  EnterBandpassAtStartUpFrequency(w);
  DesignTable& t = w.Table();
  QStatusBar* status = w.Find<QStatusBar>("StatusBar");
  QVERIFY(status);
  ClickCell(t, RequirementCell(Field::F1));
  PressEnter(t);
  QVERIFY(w.TakeMessages().isEmpty());
  QVERIFY(!t.VariantRowsStale());
  const QStringList rows = AllVariantTexts(t);
  const QColor normal = t.item(1, 1)->foreground().color();

  ReplaceCellText(t, RequirementCell(Field::First), Num("8"));
  PressEnter(t);
  QCOMPARE(w.TakeMessages(), QStringList{QStringLiteral("Интервал dA от 1.e-7 до 7")});
  // Same choices: the rows stay, drawn in the disabled colour, and the status bar says
  // whose they are.
  QCOMPARE(AllVariantTexts(t), rows);
  QVERIFY(t.VariantRowsStale());
  QCOMPARE(t.item(1, 1)->foreground().color(), t.palette().color(QPalette::Disabled, QPalette::Text));
  QCOMPARE(status->currentMessage(), QStringLiteral("Исходные параметры не приняты: в таблице варианты последних принятых"));
  // The next accepted requirement draws them normally again.
  ReplaceCellText(t, RequirementCell(Field::First), Num("1"));
  PressEnter(t);
  QVERIFY(w.TakeMessages().isEmpty());
  QVERIFY(!t.VariantRowsStale());
  QCOMPARE(t.item(1, 1)->foreground().color(), normal);
  QVERIFY(status->currentMessage() != QStringLiteral("Исходные параметры не приняты: в таблице варианты последних принятых"));
}

void TestMainWindow::lockedOrderBoxSaysHowToUnlockIt() {
  Windows w;
  TForm1& m = w.Main();
  QStatusBar* status = w.Find<QStatusBar>("StatusBar");
  const QString unlock =
      QStringLiteral("Порядок можно менять после того, как исходные параметры заданы кнопкой «Исходные параметры»");
  QCOMPARE(m.CSpinEdit1->toolTip(), unlock);
  QVERIFY(status->currentMessage().isEmpty());
  // After a design from the table the box stays locked, and the status bar says why.
  EnterBandpassAtStartUpFrequency(w);
  ClickCell(w.Table(), RequirementCell(Field::F1));
  PressEnter(w.Table());
  QVERIFY(w.TakeMessages().isEmpty());
  QVERIFY(!m.CSpinEdit1->isEnabled());
  QCOMPARE(status->currentMessage(), unlock);
  // Unlocked by the dialog: the hint goes, the tip tells what the number is.
  AcceptThroughDialog(w, Num("1"), Num("40"), {Num("1000"), Num("1500"), Num("2500"), Num("3000")},
                      Num("8000"));
  QTRY_VERIFY(!w.Dialog().isVisible());
  QVERIFY(m.CSpinEdit1->isEnabled());
  QVERIFY(status->currentMessage().isEmpty());
  QCOMPARE(m.CSpinEdit1->toolTip(), QStringLiteral("Порядок фильтра: N для ФНЧ и ФВЧ, 2N для ПФ и РФ"));
}

void TestMainWindow::samplingFrequencyOfTheDesignIsShown() {
  Windows w;
  TForm1& m = w.Main();
  QLabel* shown = w.Find<QLabel>("SamplingFrequencyLabel");
  QVERIFY(shown);
  // Before any design: the sampling frequency a design from the table would use.
  QVERIFY(shown->isVisible());
  QCOMPARE(shown->text(), QStringLiteral("Fд = 1"));
  AcceptThroughDialog(w, Num("1"), Num("40"), {Num("1000"), Num("1500"), Num("2500"), Num("3000")},
                      Num("8000"));
  QTRY_VERIFY(!w.Dialog().isVisible());
  QCOMPARE(shown->text(), QStringLiteral("Fд = 8000"));
  // An analog design shows none.
  Select(m.ComboBox3, 0);
  QVERIFY(!shown->isVisible());
  // Switched back to digital, the dialog offers the last accepted sampling frequency.
  Select(m.ComboBox3, 1);
  QTRY_VERIFY(w.Sampling().isVisible());
  QCOMPARE(w.Sampling().Edit1->text(), Num("8000"));
  QTest::mouseClick(w.Sampling().Button1, Qt::LeftButton);
  QVERIFY2(w.Messages.isEmpty(), qPrintable(w.Messages.join(QLatin1Char('\n'))));
  QVERIFY(shown->isVisible());
  QCOMPARE(shown->text(), QStringLiteral("Fд = 8000"));
  w.Sampling().show();
  SetEditText(w.Sampling().Edit1, Num("16000"));
  QTest::mouseClick(w.Sampling().Button1, Qt::LeftButton);
  QCOMPARE(shown->text(), QStringLiteral("Fд = 16000"));
}

void TestMainWindow::textThatIsNoNumberShowsConversionError() {
  Windows w;
  EnterBandpassAtStartUpFrequency(w);
  DesignTable& t = w.Table();
  // A separator alone passes the typing rule but is no number.
  ReplaceCellText(t, RequirementCell(Field::F2), Num("."));
  PressEnter(t);
  const QStringList messages = w.TakeMessages();
  QCOMPARE(messages.size(), 1);
  QVERIFY2(messages[0].startsWith(QLatin1Char('"') + Num(".") + QLatin1Char('"')), qPrintable(messages[0]));
  // The window goes on: a corrected text designs.
  QCOMPARE(w.Main().State.OrderSpinArmed, 1);
  ReplaceCellText(t, RequirementCell(Field::F2), Num("0.15"));
  PressEnter(t);
  QVERIFY(w.TakeMessages().isEmpty());
  QVERIFY(!t.Text(VariantCell(1, Field::F1)).isEmpty());
}

void TestMainWindow::filterKindChangeBeforeFirstAcceptedRequirement() {
  Windows w;
  TForm1& m = w.Main();
  EnterBandpassAtStartUpFrequency(w);
  m.Button2Click();
  QTRY_VERIFY(w.Dialog().isVisible());
  QVERIFY(w.Dialog().Edit6->isVisible());
  Select(m.ComboBox1, 0);  // lowpass
  // Only the dialog follows; the main window keeps the bandpass layout and runs nothing.
  QVERIFY(!w.Dialog().Edit6->isVisible());
  QVERIFY(!w.Dialog().Edit7->isVisible());
  QVERIFY(w.Table().IsGridEnabled(Grid::StringGrid2));
  QCOMPARE(w.Table().Text(RequirementCell(Field::F3)), Num("0.25"));
  QVERIFY(w.Table().Text(VariantCell(1, Field::F1)).isEmpty());
  QVERIFY(w.Messages.isEmpty());
  Select(m.ComboBox3, 0);  // analog: the dialog hides its sampling frequency
  QVERIFY(!w.Dialog().Bevel2->isVisible());
  QCOMPARE(w.Dialog().Edit1->text(), QStringLiteral("0"));
  QCOMPARE(m.Edit1->text(), QStringLiteral("1"));
  QVERIFY(!w.Sampling().isVisible());
}

void TestMainWindow::filterKindChangeAfterFirstAcceptedRequirement() {
  Windows w;
  TForm1& m = w.Main();
  AcceptThroughDialog(w, Num("1"), Num("40"), {Num("1000"), Num("1500"), Num("2500"), Num("3000")},
                      Num("8000"));
  QVERIFY2(w.Messages.isEmpty(), qPrintable(w.Messages.join(QLatin1Char('\n'))));
  QTRY_VERIFY(!w.Dialog().isVisible());
  DesignTable& t = w.Table();
  QVERIFY(!t.Text(VariantCell(11, Field::F4)).isEmpty());

  Select(m.ComboBox1, 0);  // lowpass
  QVERIFY2(w.Messages.isEmpty(), qPrintable(w.Messages.join(QLatin1Char('\n'))));
  // F3, F4 of the requirement and every cell of the F3/F4 and 8..11 grids are emptied and
  // disabled in the face colour; the row numbers 8..11 stay.
  for (int row = 0; row < TableRows; ++row)
    for (const Field f : {Field::F3, Field::F4}) {
      const TableCell c{row, ColumnOf(f)};
      QVERIFY(t.Text(c).isEmpty());
      QVERIFY(!Enabled(t, c) && !Selectable(t, c) && !Editable(t, c));
      QCOMPARE(Background(t, c), t.palette().color(QPalette::Window));
    }
  for (int variant = 8; variant <= 11; ++variant) {
    QCOMPARE(t.Text(VariantNumberCell(variant)), QString::number(variant));
    QVERIFY(!Enabled(t, VariantNumberCell(variant)));
    for (int column = 1; column <= 4; ++column) QVERIFY(t.Text({variant, column}).isEmpty());
  }
  // A lowpass design ran at the kept 8000 Hz: F1 1000, F2 1500.
  QCOMPARE(m.State.LastFilterKind, 0);
  QCOMPARE(t.Text(VariantCell(3, Field::F1)), QStringLiteral("1000"));
  QCOMPARE(t.Text(VariantCell(3, Field::F2)), QStringLiteral("1500"));
  QCOMPARE(m.CSpinEdit1->singleStep(), 1);
  QCOMPARE(m.CSpinEdit1->value(), m.State.Order);

  Select(m.ComboBox1, 3);  // bandstop: the grids come back, empty, editable
  QVERIFY(t.IsGridEnabled(Grid::StringGrid2));
  QVERIFY(Editable(t, RequirementCell(Field::F3)));
  QCOMPARE(w.TakeMessages(), QStringList{QStringLiteral("Задайте F3")});
}

void TestMainWindow::sameChoicesAsLastRunLayOutWithoutRun() {
  Windows w;
  TForm1& m = w.Main();
  AcceptThroughDialog(w, Num("1"), Num("40"), {Num("1000"), Num("1500"), Num("2500"), Num("3000")},
                      Num("8000"));
  QTRY_VERIFY(!w.Dialog().isVisible());
  DesignTable& t = w.Table();
  // A changed requirement text shows whether a run happened.
  t.SetText(RequirementCell(Field::First), Num("2"));
  const QStringList before = AllVariantTexts(t);
  Select(m.ComboBox2, 3);  // the same approximation again
  QCOMPARE(AllVariantTexts(t), before);
  Select(m.ComboBox2, 1);  // Chebyshev: a run with the new dA
  QCOMPARE(t.Text(VariantCell(3, Field::First)), Num("2"));
  QCOMPARE(m.State.LastApproximation, 1);
}

void TestMainWindow::rejectedKindChangeLeftOtherKindsRowsAndAMovingOrderBox() {
  Windows w;
  TForm1& m = w.Main();
  AcceptThroughDialog(w, Num("1"), Num("40"), {Num("1000"), Num("1500"), Num("2500"), Num("3000")},
                      Num("8000"));
  QTRY_VERIFY(!w.Dialog().isVisible());
  Select(m.ComboBox1, 0);  // lowpass: F3, F4 are emptied
  Select(m.ComboBox1, 1);  // highpass
  QVERIFY2(w.Messages.isEmpty(), qPrintable(w.Messages.join(QLatin1Char('\n'))));
  DesignTable& t = w.Table();
  QVERIFY(!t.Text(VariantCell(1, Field::F1)).isEmpty());
  const QStringList requirement = RowTexts(t, RequirementRow);

  Select(m.ComboBox1, 2);  // bandpass without F3, F4: rejected
  QCOMPARE(w.TakeMessages(), QStringList{QStringLiteral("Задайте F3")});
  // The highpass rows do not stay under the bandpass name: they go, the requirement row
  // keeps what was typed, and the order box waits for a bandpass requirement.
  for (int variant = 1; variant <= VariantCount; ++variant)
    for (int column = 1; column < TableColumns; ++column)
      QVERIFY2(t.Text({variant, column}).isEmpty(), qPrintable(QStringLiteral("%1,%2").arg(variant).arg(column)));
  QCOMPARE(RowTexts(t, RequirementRow), requirement);
  QSpinBox* spin = m.CSpinEdit1;
  QVERIFY(!spin->isEnabled());
  const int shown = spin->value();
  QTest::keyClick(spin, Qt::Key_Up);
  QCOMPARE(spin->value(), shown);
  // A bandpass requirement accepted from the table unlocks the box with its order.
  t.SetText(RequirementCell(Field::F3), Num("2500"));
  t.SetText(RequirementCell(Field::F4), Num("3000"));
  ClickCell(t, RequirementCell(Field::F4));
  PressEnter(t);
  QVERIFY2(w.Messages.isEmpty(), qPrintable(w.Messages.join(QLatin1Char('\n'))));
  QVERIFY(spin->isEnabled());
  QCOMPARE(spin->singleStep(), 2);
  QCOMPARE(spin->value(), 2 * m.State.Order);
  QVERIFY(!t.Text(VariantCell(11, Field::F4)).isEmpty());
  // Still after the first acceptance: a kind change designs again.
  Select(m.ComboBox1, 3);
  QVERIFY(w.TakeMessages().isEmpty());
  QCOMPARE(m.State.LastFilterKind, 3);
}

void TestMainWindow::orderBoxStepsByTwoForBandpass() {
  Windows w;
  TForm1& m = w.Main();
  AcceptThroughDialog(w, Num("1"), Num("40"), {Num("1000"), Num("1500"), Num("2500"), Num("3000")},
                      Num("8000"));
  QTRY_VERIFY(!w.Dialog().isVisible());
  QSpinBox* spin = w.Find<QSpinBox>("CSpinEdit1");
  QVERIFY(spin->isEnabled());
  QVERIFY(m.Label2->isEnabled());
  const int N = m.State.Order;
  QVERIFY(N > 0);
  QCOMPARE(spin->value(), 2 * N);
  QCOMPARE(spin->minimum(), 2 * N);
  QCOMPARE(spin->singleStep(), 2);
  QCOMPARE(spin->maximum(), 1000);
  const QStringList before = AllVariantTexts(w.Table());
  const double dA = m.State.dA;

  QTest::keyClick(spin, Qt::Key_Up);
  QCOMPARE(spin->value(), 2 * N + 2);
  QCOMPARE(m.State.Order, N + 1);
  // Order only: the requirement stays, the rows show the higher order's variants.
  QCOMPARE(m.State.dA, dA);
  QVERIFY(AllVariantTexts(w.Table()) != before);
  QCOMPARE(w.Table().Text(VariantCell(3, Field::First)), QStringLiteral("1"));
  QVERIFY(w.Messages.isEmpty());
  // The arrows stop at the minimal order.
  QTest::keyClick(spin, Qt::Key_Down);
  QTest::keyClick(spin, Qt::Key_Down);
  QCOMPARE(spin->value(), 2 * N);
  QCOMPARE(m.State.Order, N);
  QCOMPARE(AllVariantTexts(w.Table()), before);
}

void TestMainWindow::orderBoxTypedTextRunsOrderOnlyDesign() {
  Windows w;
  TForm1& m = w.Main();
  Select(m.ComboBox1, 0);  // lowpass: before the first acceptance only the dialog follows
  AcceptThroughDialog(w, Num("1"), Num("40"), {Num("1000"), Num("1500")}, Num("8000"));
  QTRY_VERIFY(!w.Dialog().isVisible());
  QVERIFY2(w.Messages.isEmpty(), qPrintable(w.Messages.join(QLatin1Char('\n'))));
  QSpinBox* spin = m.CSpinEdit1;
  const int N = m.State.Order;
  QVERIFY(N > 2);
  QCOMPARE(spin->value(), N);
  QCOMPARE(spin->singleStep(), 1);
  QCOMPARE(spin->minimum(), N);
  const QStringList minimal = AllVariantTexts(w.Table());

  // A smaller number typed runs an order-only design with it at once ...
  QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(spin, Qt::Key_2);
  QCOMPARE(spin->text(), QStringLiteral("2"));
  QCOMPARE(m.State.Order, 2);
  QVERIFY(AllVariantTexts(w.Table()) != minimal);
  // ... and when the box settles its text back to the minimum, that order runs again.
  QTest::keyClick(spin, Qt::Key_Return);
  QCOMPARE(spin->text(), QString::number(N));
  QCOMPARE(m.State.Order, N);
  // Variants 1 to 5 rest on the order alone (the searches of 6 and 7 remember that
  // they found nothing at the lower order).
  QCOMPARE(AllVariantTexts(w.Table()).mid(0, 5 * FieldCount), minimal.mid(0, 5 * FieldCount));
  QVERIFY(w.Messages.isEmpty());
  QCOMPARE(m.State.OrderSpinArmed, 1);
}

void TestMainWindow::orderBoxShowsMinimalOrderAboveThousand() {
  Windows w;
  TForm1& m = w.Main();
  Select(m.ComboBox2, 0);  // Butterworth (only the dialog follows yet)
  Select(m.ComboBox1, 0);  // lowpass
  Select(m.ComboBox3, 0);  // analog
  // A transition band of 1 % with 0.0001 dB / 150 dB needs a Butterworth order of several thousand.
  AcceptThroughDialog(w, Num("0.0001"), Num("150"), {Num("1000"), Num("1010")}, QString());
  QTRY_VERIFY(!w.Dialog().isVisible());
  QVERIFY2(w.Messages.isEmpty(), qPrintable(w.Messages.join(QLatin1Char('\n'))));
  QSpinBox* spin = m.CSpinEdit1;
  QVERIFY(m.State.Order > 1000);
  QCOMPARE(spin->value(), m.State.Order);
  QCOMPARE(spin->minimum(), m.State.Order);
  QCOMPARE(spin->maximum(), m.State.Order);
  QCOMPARE(spin->text(), QString::number(m.State.Order));

  // A modest requirement puts the maximum back to 1000.
  DesignTable& t = w.Table();
  ReplaceCellText(t, RequirementCell(Field::F2), Num("2000"));
  PressEnter(t);
  QVERIFY(w.Messages.isEmpty());
  QVERIFY(m.State.Order < 1000);
  QCOMPARE(spin->maximum(), 1000);
  QCOMPARE(spin->value(), m.State.Order);
}

void TestMainWindow::oddOrderTypedForABandKindShowsTheEvenOrderDesigned_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<int>("ending");  // the key that ends the typing, or an arrow stepped from it
  QTest::addColumn<int>("shownAbove");  // the box's order after it, above the typed odd one
  QTest::newRow("bandpass, Enter") << 2 << int(Qt::Key_Return) << 1;
  QTest::newRow("bandstop, Enter") << 3 << int(Qt::Key_Return) << 1;
  QTest::newRow("bandpass, Tab") << 2 << int(Qt::Key_Tab) << 1;
  QTest::newRow("bandpass, arrow up") << 2 << int(Qt::Key_Up) << 1;
  QTest::newRow("bandstop, arrow down") << 3 << int(Qt::Key_Down) << -1;
}

// Box 13 over a table designed at 12: an odd order typed for a band kind designed the
// even order below it. Typed with the keys as X11 delivers them (digits and Enter with
// their texts), it ends at the even order the table is designed at.
void TestMainWindow::oddOrderTypedForABandKindShowsTheEvenOrderDesigned() {
  QFETCH(int, kind);
  QFETCH(int, ending);
  QFETCH(int, shownAbove);
  Windows w;
  TForm1& m = w.Main();
  Select(m.ComboBox1, kind);
  AcceptThroughDialog(w, Num("1"), Num("40"), {Num("800"), Num("1000"), Num("2000"), Num("2500")}, Num("8000"));
  QTRY_VERIFY(!w.Dialog().isVisible());
  QVERIFY2(w.Messages.isEmpty(), qPrintable(w.Messages.join(QLatin1Char('\n'))));
  QSpinBox* spin = m.CSpinEdit1;
  QCOMPARE(spin->singleStep(), 2);
  const int odd = spin->minimum() + 5;
  QVERIFY(odd % 2 != 0 && odd < 100);
  m.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&m));
  spin->setFocus();
  QTRY_VERIFY(spin->hasFocus());
  X11KeyClick(spin, Qt::Key_A, Qt::ControlModifier);
  for (const QChar digit : QString::number(odd)) X11KeyClick(spin, Qt::Key(Qt::Key_0 + digit.digitValue()));
  QCOMPARE(spin->text(), QString::number(odd));
  X11KeyClick(spin, Qt::Key(ending));
  const int shown = odd + shownAbove;
  QTRY_COMPARE(spin->text(), QString::number(shown));
  QCOMPARE(spin->value(), shown);
  QCOMPARE(2 * m.State.Order, shown);
  // The table holds that order's rows: the same as the order reached by a step.
  const QStringList rows = AllVariantTexts(w.Table());
  if (ending == Qt::Key_Return || ending == Qt::Key_Tab)
    QCOMPARE(w.Find<QStatusBar>("StatusBar")->currentMessage(),
             FromCore(kalvorin::core::messages::BoxOrderMadeEven) + QString::number(shown));
  spin->setFocus();
  QTRY_VERIFY(spin->hasFocus());
  X11KeyClick(spin, Qt::Key_Up);
  X11KeyClick(spin, Qt::Key_Down);
  QCOMPARE(spin->value(), shown);
  QCOMPARE(AllVariantTexts(w.Table()), rows);
  QVERIFY(w.Messages.isEmpty());
}

void TestMainWindow::orderBoxFocusOutAfterTypedSmallerOrderGoesBackToMinimumNotPreviousValue_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<QStringList>("edges");
  QTest::newRow("lowpass") << 0 << QStringList{Num("800"), Num("1000")};
  QTest::newRow("bandpass") << 2 << QStringList{Num("1000"), Num("1500"), Num("2500"), Num("3000")};
}

void TestMainWindow::orderBoxFocusOutAfterTypedSmallerOrderGoesBackToMinimumNotPreviousValue() {
  QFETCH(int, kind);
  QFETCH(QStringList, edges);
  Windows w;
  TForm1& m = w.Main();
  Select(m.ComboBox1, kind);
  AcceptThroughDialog(w, Num("1"), Num("40"), edges, Num("8000"));
  QTRY_VERIFY(!w.Dialog().isVisible());
  QVERIFY2(w.Messages.isEmpty(), qPrintable(w.Messages.join(QLatin1Char('\n'))));
  QSpinBox* spin = m.CSpinEdit1;
  const int minimum = spin->minimum();
  QVERIFY(minimum > 3);
  const QStringList atMinimum = AllVariantTexts(w.Table());
  m.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&m));
  spin->setFocus();
  QTRY_VERIFY(spin->hasFocus());
  // One step up, then a smaller order typed: designed at once with that order.
  QTest::keyClick(spin, Qt::Key_Up);
  QCOMPARE(spin->value(), minimum + spin->singleStep());
  QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(spin, Qt::Key_3);
  QCOMPARE(spin->text(), QStringLiteral("3"));
  QCOMPARE(m.State.Order, kalvorin::core::PrototypeOrderFromBox(3, kalvorin::engine::FilterKindFromIndex(kind)));
  // Leaving the box puts its text back to the minimum (not to the step before) and
  // designs that order.
  QTest::keyClick(spin, Qt::Key_Tab);
  QTRY_VERIFY(!spin->hasFocus());
  QCOMPARE(spin->text(), QString::number(minimum));
  QCOMPARE(m.State.Order, kalvorin::core::PrototypeOrderFromBox(minimum, kalvorin::engine::FilterKindFromIndex(kind)));
  QCOMPARE(AllVariantTexts(w.Table()).mid(0, 5 * FieldCount), atMinimum.mid(0, 5 * FieldCount));
  QVERIFY(w.Messages.isEmpty());
}

void TestMainWindow::enteredSamplingFrequencyIsKept() {
  Windows w;
  TForm1& m = w.Main();
  AcceptThroughDialog(w, Num("1"), Num("40"), {Num("1000"), Num("1500"), Num("2500"), Num("3000")},
                      Num("8000"));
  QTRY_VERIFY(!w.Dialog().isVisible());
  QCOMPARE(m.Edit1->text(), Num("8000"));
  QCOMPARE(m.State.SamplingFrequency, 8000.0);
  // A new approximation and an Enter in the table both design at 8000 Hz: the layout no
  // longer puts the sampling frequency back to 1 (which rejected F4 = 3000).
  Select(m.ComboBox2, 1);
  QVERIFY2(w.Messages.isEmpty(), qPrintable(w.Messages.join(QLatin1Char('\n'))));
  QCOMPARE(m.Edit1->text(), Num("8000"));
  QCOMPARE(m.State.SamplingFrequency, 8000.0);
  QCOMPARE(m.State.LastApproximation, 1);
  ClickCell(w.Table(), RequirementCell(Field::F1));
  PressEnter(w.Table());
  QVERIFY2(w.Messages.isEmpty(), qPrintable(w.Messages.join(QLatin1Char('\n'))));
  QCOMPARE(w.Table().Text(VariantCell(3, Field::F4)), QStringLiteral("3000"));
}

void TestMainWindow::switchToAnalogSetsSamplingFrequencyZero() {
  Windows w;
  TForm1& m = w.Main();
  AcceptThroughDialog(w, Num("1"), Num("40"), {Num("1000"), Num("1500"), Num("2500"), Num("3000")},
                      Num("8000"));
  QTRY_VERIFY(!w.Dialog().isVisible());
  Select(m.ComboBox3, 0);
  QCOMPARE(m.Edit1->text(), QStringLiteral("0"));
  QVERIFY(!m.Edit1->isEnabled());
  QVERIFY(w.Messages.isEmpty());
  QCOMPARE(m.State.SamplingFrequency, 0.0);
  QCOMPARE(m.State.LastRealization, 0);
  // Back to digital: the sampling-frequency dialog asks, and nothing runs yet.
  Select(m.ComboBox3, 1);
  QTRY_VERIFY(w.Sampling().isVisible());
  QCOMPARE(m.State.LastRealization, 0);
}

void TestMainWindow::toleranceSwitchReexpressesRows() {
  Windows w;
  TForm1& m = w.Main();
  EnterBandpassAtStartUpFrequency(w);
  DesignTable& t = w.Table();
  ClickCell(t, RequirementCell(Field::F1));
  PressEnter(t);
  QVERIFY(w.TakeMessages().isEmpty());
  const QStringList dB = AllVariantTexts(t);
  const QString variant4First = t.Text(VariantCell(4, Field::First));
  QCOMPARE(variant4First, QStringLiteral("1"));

  Select(m.ComboBox4, 1);  // "Dp , Ds"
  QCOMPARE(t.Caption(1), QStringLiteral("Dp"));
  QCOMPARE(t.Caption(2), QStringLiteral("Ds"));
  QCOMPARE(w.Dialog().Label1->text(), QStringLiteral("     Dp"));
  QCOMPARE(w.Dialog().Label2->text(), QStringLiteral("     Ds"));
  QCOMPARE(t.Text(RequirementCell(Field::First)), Num("0.1087491"));
  QCOMPARE(t.Text(RequirementCell(Field::Second)), Num("0.01"));
  // Variant 4 keeps the requirement's tolerances: the same numbers in the new system.
  QCOMPARE(t.Text(VariantCell(4, Field::First)), Num("0.1087491"));
  QCOMPARE(t.Text(VariantCell(4, Field::Second)), Num("0.01"));
  // Frequencies are not touched; rows 8..11 of a bandpass are re-expressed too.
  QCOMPARE(t.Text(VariantCell(4, Field::F2)), dB[3 * FieldCount + 3]);
  for (int variant = 1; variant <= VariantCount; ++variant) {
    const QString before = dB[(variant - 1) * FieldCount];
    const QString now = t.Text(VariantCell(variant, Field::First));
    if (before == QStringLiteral("*******"))
      QCOMPARE(now, before);
    else if (before != QStringLiteral("0"))
      QVERIFY2(now != before, qPrintable(QString::number(variant)));
  }
  QCOMPARE(m.State.ShownToleranceSystem, 2);
  // The stored requirement stays in dB.
  QCOMPARE(m.State.dA, 1.0);

  Select(m.ComboBox4, 0);
  QCOMPARE(t.Caption(1), QStringLiteral("dA, дБ"));
  QCOMPARE(AllVariantTexts(t), dB);
}

// Rows 6 and 7 of a lowpass, its part-of-band variants, switch with the others: the rows
// a lowpass does not have start at 8. Row 6 keeps A0 and row 7 keeps dA, so their kept
// tolerance reads as the requirement's in the new system.
void TestMainWindow::toleranceSwitchReexpressesLowpassRowsSixAndSeven() {
  Windows w;
  TForm1& m = w.Main();
  Select(m.ComboBox1, 0);  // ФНЧ
  Select(m.ComboBox3, 0);  // analog
  AcceptThroughDialog(w, Num("1"), Num("40"), {Num("1000"), Num("2000")}, QString());
  QVERIFY2(w.TakeMessages().isEmpty(), "the lowpass requirement is accepted");
  DesignTable& t = w.Table();
  QCOMPARE(t.Text(VariantCell(6, Field::Second)), QStringLiteral("40"));
  QCOMPARE(t.Text(VariantCell(7, Field::First)), QStringLiteral("1"));
  const QString row6Ripple = t.Text(VariantCell(6, Field::First));
  QVERIFY(row6Ripple != QStringLiteral("*******"));

  Select(m.ComboBox4, 1);  // "Dp , Ds"
  QCOMPARE(t.Text(VariantCell(6, Field::Second)), Num("0.01"));
  QCOMPARE(t.Text(VariantCell(7, Field::First)), Num("0.1087491"));
  QVERIFY(t.Text(VariantCell(6, Field::First)) != row6Ripple);
}

void TestMainWindow::toleranceSwitchRoundTripKeepsRequirement() {
  Windows w;
  TForm1& m = w.Main();
  EnterBandpassAtStartUpFrequency(w);
  DesignTable& t = w.Table();
  ClickCell(t, RequirementCell(Field::F1));
  PressEnter(t);
  for (const int system : {1, 2, 3, 0}) Select(m.ComboBox4, system);
  // Through all four systems and back: the requirement has not drifted.
  QCOMPARE(t.Text(RequirementCell(Field::First)), QStringLiteral("1"));
  QCOMPARE(t.Text(RequirementCell(Field::Second)), QStringLiteral("40"));
  Select(m.ComboBox4, 3);
  QCOMPARE(t.Text(RequirementCell(Field::First)), Num("0.5088471"));
  QCOMPARE(t.Text(RequirementCell(Field::Second)), Num("99.9949999"));
  // A design run in "E1 , E2" reads the exact numbers behind the shown texts.
  PressEnter(t);
  QVERIFY(w.TakeMessages().isEmpty());
  QCOMPARE(m.State.dA, 1.0);
  QVERIFY(qAbs(m.State.A0 - 40.0) < 1e-12);
  // An edited cell counts by its text.
  ReplaceCellText(t, RequirementCell(Field::First), Num("0.5"));
  PressEnter(t);
  QVERIFY(w.TakeMessages().isEmpty());
  QVERIFY(!t.Exact(RequirementCell(Field::First)));
  QVERIFY2(qAbs(m.State.dA - 10.0 * std::log10(1.25)) < 1e-12, qPrintable(QString::number(m.State.dA, 'g', 17)));
}

void TestMainWindow::variantNumberClick_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<int>("variant");
  QTest::addColumn<int>("button");
  QTest::addColumn<QString>("text");
  QTest::newRow("7 bandpass") << 2 << 7 << int(Qt::LeftButton)
                              << QStringLiteral("Вариант 7: Максимальное, симметричное расширение полосы пропускания.");
  QTest::newRow("7 lowpass") << 0 << 7 << int(Qt::LeftButton)
                             << QStringLiteral(
                                    "Вариант 7: Максимум минимального ослабления не во всей полосе задерживания.");
  QTest::newRow("11 bandstop right button")
      << 3 << 11 << int(Qt::RightButton)
      << QStringLiteral("Вариант 11: Максимум минимального ослабления не во всей полосе задерживания.");
  QTest::newRow("1 middle button") << 0 << 1 << int(Qt::MiddleButton)
                                   << QStringLiteral("Вариант 1: Минимум максимальной взвешенной ошибки.");
  QTest::newRow("11 lowpass is disabled") << 0 << 11 << int(Qt::LeftButton) << QString();
}

void TestMainWindow::variantNumberClick() {
  QFETCH(int, kind);
  QFETCH(int, variant);
  QFETCH(int, button);
  QFETCH(QString, text);
  Windows w;
  TForm1& m = w.Main();
  if (kind != m.ComboBox1->currentIndex()) {
    // After an accepted requirement the main window follows the filter kind.
    AcceptThroughDialog(w, Num("1"), Num("40"), {Num("1000"), Num("1500"), Num("2500"), Num("3000")},
                        Num("8000"));
    QTRY_VERIFY(!w.Dialog().isVisible());
    Select(m.ComboBox1, kind);
    w.TakeMessages();
  }
  DesignTable& t = w.Table();
  // Anywhere in the cell counts, its lower edge too.
  const QRect cell = t.CellRect(VariantNumberCell(variant));
  for (const QPoint p : {cell.center(), QPoint(cell.left() + 1, cell.bottom() - 1)}) {
    QTest::mouseClick(t.viewport(), static_cast<Qt::MouseButton>(button), Qt::NoModifier, p);
    // In the line under the table, not in a box.
    QCOMPARE(w.TakeDescription(), text);
    QCOMPARE(w.TakeMessages(), QStringList());
  }
}

void TestMainWindow::keyOnAVariantCellPlotsIt_data() {
  QTest::addColumn<int>("key");
  QTest::newRow("Space") << int(Qt::Key_Space);
  QTest::newRow("Return") << int(Qt::Key_Return);
  QTest::newRow("Enter") << int(Qt::Key_Enter);
}

// Space or Enter on a variant's value cell plots it, as a click on it does.
void TestMainWindow::keyOnAVariantCellPlotsIt() {
  QFETCH(int, key);
  Windows w;
  TForm1& m = w.Main();
  AcceptThroughDialog(w, Num("1"), Num("40"), {Num("800"), Num("1000"), Num("2000"), Num("2500")}, Num("8000"));
  QTRY_VERIFY(!w.Dialog().isVisible());
  DesignTable& t = w.Table();
  ClickCell(t, VariantCell(2, Field::F1));
  QCOMPARE(m.PlottedVariants, std::vector<int>{2});
  X11KeyClick(&t, Qt::Key_Down);
  X11KeyClick(&t, Qt::Key_Down);
  QCOMPARE(t.currentRow(), 4);
  QCOMPARE(m.PlottedVariants, std::vector<int>{2});
  X11KeyClick(&t, static_cast<Qt::Key>(key));
  QCOMPARE(m.PlottedVariants, std::vector<int>{4});
  QVERIFY(w.Messages.isEmpty());
}

void TestMainWindow::menusOpenFromTheKeyboard_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<QString>("menu");
  // Under a Russian layout X11 reports a Cyrillic letter by its capital's code.
  QTest::newRow("Alt+Ф") << 0x0424 << QStringLiteral("ф") << int(Qt::AltModifier) << "MenuFile";
  QTest::newRow("Alt+П") << 0x041F << QStringLiteral("п") << int(Qt::AltModifier) << "MenuEdit";
  QTest::newRow("Alt+И") << 0x0418 << QStringLiteral("и") << int(Qt::AltModifier) << "MenuFilter";
  QTest::newRow("Alt+В") << 0x0412 << QStringLiteral("в") << int(Qt::AltModifier) << "MenuView";
  QTest::newRow("Alt+С") << 0x0421 << QStringLiteral("с") << int(Qt::AltModifier) << "MenuHelp";
  QTest::newRow("F10") << int(Qt::Key_F10) << QString() << int(Qt::NoModifier) << "MenuFile";
}

void TestMainWindow::menusOpenFromTheKeyboard() {
  QFETCH(int, key);
  QFETCH(QString, text);
  QFETCH(int, modifiers);
  QFETCH(QString, menu);
  Windows w;
  TForm1& m = w.Main();
  m.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&m));
  QMenu* expected = m.findChild<QMenu*>(menu);
  QVERIFY(expected);
  QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : &m;
  QTest::sendKeyEvent(QTest::Press, focus, static_cast<Qt::Key>(key), text, Qt::KeyboardModifiers(modifiers));
  QTest::sendKeyEvent(QTest::Release, focus, static_cast<Qt::Key>(key), text, Qt::KeyboardModifiers(modifiers));
  QTRY_COMPARE(m.MenuBar->activeAction(), expected->menuAction());
  QTest::keyClick(m.MenuBar, Qt::Key_Escape);
  if (expected->isVisible()) QTest::keyClick(expected, Qt::Key_Escape);
}

// "Выход" is the last command of the File menu, and Ctrl+Q closes the window from the
// table as from anywhere in it.
void TestMainWindow::ctrlQQuitsFromTheFileMenu() {
  Windows w;
  TForm1& m = w.Main();
  const QList<QAction*> commands = m.MenuFile->actions();
  QVERIFY(!commands.isEmpty());
  QCOMPARE(commands.last(), m.ActionQuit);
  QCOMPARE(m.ActionQuit->text().remove(QLatin1Char('&')), QStringLiteral("Выход"));
  m.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&m));
  w.Table().setFocus();
  QTRY_VERIFY(w.Table().hasFocus());
  X11KeyClick(&w.Table(), Qt::Key_Q, Qt::ControlModifier);
  QTRY_VERIFY(!m.isVisible());
  QVERIFY(w.Questions.isEmpty());
}

// F1 opens the manual, wherever the focus is in the window (it used to do nothing).
void TestMainWindow::f1OpensTheManual() {
  Windows w;
  TForm1& m = w.Main();
  m.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&m));
  w.Table().setFocus();
  X11KeyClick(&w.Table(), Qt::Key_F1);
  // What the "Помощь" button does: the document opened, or the message why not.
  const QList<QUrl> opened = std::exchange(w.Opened, {});
  const QStringList said = w.TakeMessages();
  QCOMPARE(opened.size() + said.size(), 1);
  QTest::mouseClick(w.Find<QPushButton>("BitBtn1"), Qt::LeftButton);
  QCOMPARE(w.Opened, opened);
  QCOMPARE(w.TakeMessages(), said);
}

void TestMainWindow::clickOutsideNumberCellsShowsNothing() {
  Windows w;
  DesignTable& t = w.Table();
  ClickCell(t, VariantCell(7, Field::First));
  ClickCell(t, {RequirementRow, NameColumn});
  QVERIFY(w.Messages.isEmpty());
  QCOMPARE(w.TakeDescription(), QString());
  // Pressed on one number and released on another: no click on either.
  QTest::mousePress(t.viewport(), Qt::LeftButton, Qt::NoModifier, t.CellRect(VariantNumberCell(2)).center());
  QTest::mouseRelease(t.viewport(), Qt::LeftButton, Qt::NoModifier, t.CellRect(VariantNumberCell(5)).center());
  QVERIFY(w.Messages.isEmpty());
  QCOMPARE(w.TakeDescription(), QString());
  // The description follows the filter kind of the moment, even before a run for it.
  ClickCell(t, VariantNumberCell(4));
  QCOMPARE(w.TakeDescription(),
           QString::fromUtf8(kalvorin::core::VariantDescription(4, kalvorin::engine::FilterKind::Bandpass).data()));
  QVERIFY(w.Messages.isEmpty());
}

void TestMainWindow::helpRequestGoesToOpener() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString previous = QDir::currentPath();
  QVERIFY(QDir::setCurrent(dir.path()));
  QFile document(QStringLiteral("Kalvorin2_Help.pdf"));
  QVERIFY(document.open(QIODevice::WriteOnly));
  document.close();
  {
    Windows w;
    QTest::mouseClick(w.Find<QPushButton>("BitBtn1"), Qt::LeftButton);
    // The button hands over the first document of the search; the build leaves the
    // manual beside the test program, which comes before the current directory.
    const QString first = FindHelpDocument(HelpSearchDirectories());
    QVERIFY(!first.isEmpty());
    QCOMPARE(w.Opened.size(), 1);
    QCOMPARE(w.Opened[0], QUrl::fromLocalFile(first));
    QVERIFY(w.Opened[0].isLocalFile());
    QVERIFY(w.Messages.isEmpty());
  }
  QDir::setCurrent(previous);
}

// The directories stand for the executable's, the data directory and the current
// directory, in the order "Помощь" searches them; "places" says which of them hold the
// document (a bit per directory), "folderNamedLikeDocument" which hold a directory of
// that name instead, and "opened" which directory's document the viewer is given (-1:
// none).
void TestMainWindow::helpLookup_data() {
  QTest::addColumn<int>("places");
  QTest::addColumn<int>("folderNamedLikeDocument");
  QTest::addColumn<bool>("viewerPresent");
  QTest::addColumn<int>("opened");
  QTest::addColumn<QString>("message");  // "", "not found" or "not opened"
  QTest::newRow("all three: beside the executable wins") << 0b111 << 0 << true << 0 << QString();
  QTest::newRow("installed copy before the current directory's") << 0b110 << 0 << true << 1 << QString();
  QTest::newRow("only in the data directory") << 0b010 << 0 << true << 1 << QString();
  QTest::newRow("only in the current directory") << 0b100 << 0 << true << 2 << QString();
  QTest::newRow("a folder of that name is no document") << 0b100 << 0b001 << true << 2 << QString();
  QTest::newRow("nowhere: says where it looked") << 0 << 0 << true << -1 << QStringLiteral("not found");
  QTest::newRow("no viewer: says which file") << 0b010 << 0 << false << 1 << QStringLiteral("not opened");
}

void TestMainWindow::helpLookup() {
  QFETCH(int, places);
  QFETCH(int, folderNamedLikeDocument);
  QFETCH(bool, viewerPresent);
  QFETCH(int, opened);
  QFETCH(QString, message);
  const QString name = QString::fromUtf8(kalvorin::core::messages::HelpDocumentName.data());
  QTemporaryDir dirs[3];
  QStringList directories;
  for (int i = 0; i < 3; ++i) {
    QVERIFY(dirs[i].isValid());
    directories << dirs[i].path();
    if (places & (1 << i)) {
      QFile document(QDir(dirs[i].path()).filePath(name));
      QVERIFY(document.open(QIODevice::WriteOnly));
    }
    if (folderNamedLikeDocument & (1 << i)) QVERIFY(QDir(dirs[i].path()).mkdir(name));
  }
  Windows w;
  w.ViewerPresent = viewerPresent;
  OpenHelpDocument(&w.Main(), directories);
  if (opened < 0) {
    QVERIFY(w.Opened.isEmpty());
  } else {
    QCOMPARE(w.Opened.size(), 1);
    QCOMPARE(w.Opened[0], QUrl::fromLocalFile(QDir(directories[opened]).absoluteFilePath(name)));
  }
  if (message.isEmpty()) {
    QVERIFY(w.Messages.isEmpty());
  } else if (message == QStringLiteral("not found")) {
    QStringList lines{QString::fromUtf8(kalvorin::core::messages::HelpNotFound.data())};
    for (const QString& d : directories) lines << QDir::toNativeSeparators(d);
    QCOMPARE(w.Messages, QStringList{lines.join(QLatin1Char('\n'))});
  } else {
    QCOMPARE(w.Messages, QStringList{QString::fromUtf8(kalvorin::core::messages::HelpNotOpened.data()) +
                                     QLatin1Char('\n') +
                                     QDir::toNativeSeparators(QDir(directories[opened]).absoluteFilePath(name))});
  }
  QVERIFY(w.Main().isVisible());
}

void TestMainWindow::helpSearchesExecutableThenDataDirectoryThenCurrent() {
  // From a directory of its own, so that the current directory is none of the others.
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString previous = QDir::currentPath();
  QVERIFY(QDir::setCurrent(dir.path()));
  const QStringList directories = HelpSearchDirectories();
  QDir::setCurrent(previous);
  QVERIFY(directories.size() >= 3);
  QCOMPARE(directories[0], QDir::cleanPath(QCoreApplication::applicationDirPath()));
  for (qsizetype i = 1; i + 1 < directories.size(); ++i)
    QVERIFY2(directories[i].endsWith(QStringLiteral("/share/doc/kalvorin")), qPrintable(directories[i]));
  QCOMPARE(directories.back(), QDir::cleanPath(QDir(dir.path()).absolutePath()));
  for (const QString& d : directories) {
    QVERIFY(QDir::isAbsolutePath(d));
    QCOMPARE(directories.count(d), 1);
  }
}

void TestMainWindow::helpWithoutViewerSaysWhichFileItCouldNotOpen() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString previous = QDir::currentPath();
  QVERIFY(QDir::setCurrent(dir.path()));
  QFile document(QStringLiteral("Kalvorin2_Help.pdf"));
  QVERIFY(document.open(QIODevice::WriteOnly));
  document.close();
  {
    Windows w;
    w.ViewerPresent = false;
    QTest::mouseClick(w.Find<QPushButton>("BitBtn1"), Qt::LeftButton);
    const QString path = FindHelpDocument(HelpSearchDirectories());
    QVERIFY(!path.isEmpty());
    QCOMPARE(w.Opened, QList<QUrl>{QUrl::fromLocalFile(path)});
    QCOMPARE(w.Messages, QStringList{QString::fromUtf8(kalvorin::core::messages::HelpNotOpened.data()) +
                                     QLatin1Char('\n') + QDir::toNativeSeparators(path)});
    QVERIFY(w.Main().isVisible());
  }
  QDir::setCurrent(previous);
}

void TestMainWindow::selectionStaysInOneGrid() {
  Windows w;
  DesignTable& t = w.Table();
  // A drag from dA of the requirement down into the variant rows selects only in the
  // requirement grid.
  const QPoint from = t.CellRect(RequirementCell(Field::First)).center();
  const QPoint to = t.CellRect(VariantCell(5, Field::F2)).center();
  QTest::mousePress(t.viewport(), Qt::LeftButton, Qt::NoModifier, from);
  QMouseEvent move(QEvent::MouseMove, QPointF(to), t.viewport()->mapToGlobal(QPointF(to)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(t.viewport(), &move);
  QTest::mouseRelease(t.viewport(), Qt::LeftButton, Qt::NoModifier, to);
  const QModelIndexList selected = t.selectionModel()->selectedIndexes();
  QCOMPARE(selected.size(), 4);  // dA, A0, F1, F2 of the requirement
  for (const QModelIndex& i : selected) QCOMPARE(i.row(), RequirementRow);
  // A click in a result grid removes the requirement grid's highlight.
  ClickCell(t, VariantCell(2, Field::F3));
  QCOMPARE(t.selectionModel()->selectedIndexes().size(), 1);
  QCOMPARE(t.selectionModel()->selectedIndexes()[0], t.IndexOf(VariantCell(2, Field::F3)));
}

// Ctrl+click on a variant's value as the first click of a session adds it to the plot and
// selects that cell; it used to select dA, A0 and F1 of the requirement row instead.
void TestMainWindow::firstCtrlClickSelectsTheClickedVariantCell() {
  Windows w;
  AcceptThroughDialog(w, Num("1"), Num("40"), {Num("800"), Num("1000"), Num("2000"), Num("2500")}, Num("8000"));
  QTRY_VERIFY(!w.Dialog().isVisible());
  DesignTable& t = w.Table();
  t.setCurrentIndex(QModelIndex());
  t.clearSelection();
  const TableCell clicked = VariantCell(11, Field::F1);
  QTest::mouseClick(t.viewport(), Qt::LeftButton, Qt::ControlModifier, t.CellRect(clicked).center());
  QCOMPARE(t.selectionModel()->selectedIndexes(), QModelIndexList{t.IndexOf(clicked)});
  const std::vector<int>& plotted = w.Main().PlottedVariants;
  QVERIFY(std::find(plotted.begin(), plotted.end(), 11) != plotted.end());
}

void TestMainWindow::activeInputGridFollowsRequirementGrids() {
  Windows w;
  TForm1& m = w.Main();
  DesignTable& t = w.Table();
  ClickCell(t, RequirementCell(Field::F1));
  QCOMPARE(m.State.ActiveInputGrid, 1);
  ClickCell(t, RequirementCell(Field::F4));
  QCOMPARE(m.State.ActiveInputGrid, 2);
  QCOMPARE(t.selectionModel()->selectedIndexes(), QModelIndexList{t.IndexOf(RequirementCell(Field::F4))});
  // A result grid clears every highlight but leaves the active input grid.
  ClickCell(t, VariantCell(9, Field::F1));
  QCOMPARE(m.State.ActiveInputGrid, 2);
  QCOMPARE(t.selectionModel()->selectedIndexes(), QModelIndexList{t.IndexOf(VariantCell(9, Field::F1))});
  m.ClearSelections(0);
  QVERIFY(t.selectionModel()->selectedIndexes().isEmpty());
}

void TestMainWindow::copyOfResultCellsIsTabSeparated() {
  Windows w;
  EnterBandpassAtStartUpFrequency(w);
  DesignTable& t = w.Table();
  ClickCell(t, RequirementCell(Field::F1));
  PressEnter(t);
  QVERIFY(w.TakeMessages().isEmpty());
  QApplication::clipboard()->clear();
  ClickCell(t, VariantCell(1, Field::First));
  QTest::mouseClick(t.viewport(), Qt::LeftButton, Qt::ShiftModifier, t.CellRect(VariantCell(2, Field::F1)).center());
  QTest::keyClick(&t, Qt::Key_C, Qt::ControlModifier);
  const QString expected = t.Text(VariantCell(1, Field::First)) + QLatin1Char('\t') +
                           t.Text(VariantCell(1, Field::Second)) + QLatin1Char('\t') +
                           t.Text(VariantCell(1, Field::F1)) + QLatin1Char('\n') +
                           t.Text(VariantCell(2, Field::First)) + QLatin1Char('\t') +
                           t.Text(VariantCell(2, Field::Second)) + QLatin1Char('\t') +
                           t.Text(VariantCell(2, Field::F1)) + QLatin1Char('\n');
  QCOMPARE(QApplication::clipboard()->text(), expected);
  // In a requirement cell Ctrl+C stays a discarded control character.
  QApplication::clipboard()->setText(QStringLiteral("kept"));
  ClickCell(t, RequirementCell(Field::F1));
  QTest::keyClick(&t, Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("kept"));
  QVERIFY(!OpenEditor(t));
}

void TestMainWindow::selectionAcrossTheEdgeGridsCopiesAsOneRange() {
  Windows w;
  EnterBandpassAtStartUpFrequency(w);
  DesignTable& t = w.Table();
  ClickCell(t, RequirementCell(Field::F1));
  PressEnter(t);
  QVERIFY(w.TakeMessages().isEmpty());
  // F1 of variant 6 to F4 of variant 8: three grids, one rectangle.
  ClickCell(t, VariantCell(6, Field::F1));
  QTest::mouseClick(t.viewport(), Qt::LeftButton, Qt::ShiftModifier, t.CellRect(VariantCell(8, Field::F4)).center());
  QCOMPARE(t.selectionModel()->selectedIndexes().size(), 12);
  QTest::keyClick(&t, Qt::Key_C, Qt::ControlModifier);
  QString expected;
  for (int variant = 6; variant <= 8; ++variant) {
    QStringList cells;
    for (const Field f : {Field::F1, Field::F2, Field::F3, Field::F4}) cells << t.Text(VariantCell(variant, f));
    expected += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
  }
  QCOMPARE(QApplication::clipboard()->text(), expected);
}

// Each value cell of a variant row holds the exact number behind its rounded text as its
// tooltip, and "Копировать точные значения" copies those numbers; the texts stay as they are.
void TestMainWindow::numberCellsShowTheirExactValue() {
  Windows w;
  AcceptThroughDialog(w, Num("1"), Num("40"), {Num("800"), Num("1000"), Num("2000"), Num("2500")}, Num("8000"));
  QTRY_VERIFY(!w.Dialog().isVisible());
  DesignTable& t = w.Table();
  QCOMPARE(t.Text(VariantCell(1, Field::F4)), Num("2306.153641"));
  for (int variant = 1; variant <= VariantCount; ++variant) {
    for (int f = 0; f < FieldCount; ++f) {
      const TableCell cell = VariantCell(variant, static_cast<Field>(f));
      const QString tip = t.item(cell.Row, cell.Column)->toolTip();
      QVERIFY2(tip.contains(QLatin1Char('e')), qPrintable(QStringLiteral("%1/%2: %3").arg(variant).arg(f).arg(tip)));
      QString plain = tip;
      plain.replace(QLatin1Char(','), QLatin1Char('.'));
      QString shown = t.Text(cell);
      shown.replace(QLatin1Char(','), QLatin1Char('.'));
      bool ok = false;
      const double exact = plain.toDouble(&ok);
      QVERIFY(ok);
      // The text is the exact value to seven decimals (or fewer significant digits).
      QVERIFY2(std::fabs(exact - shown.toDouble()) <= 1e-7 * std::max(1.0, std::fabs(exact)),
               qPrintable(tip + QStringLiteral(" / ") + shown));
    }
  }
  t.clearSelection();
  const TableCell f4 = VariantCell(1, Field::F4);
  t.setCurrentCell(f4.Row, f4.Column);
  t.item(f4.Row, f4.Column)->setSelected(true);
  QAction* copyExact = t.findChild<QAction*>(QStringLiteral("CopyExactValues"));
  QVERIFY(copyExact);
  copyExact->trigger();
  QCOMPARE(QApplication::clipboard()->text(), t.item(f4.Row, f4.Column)->toolTip() + QLatin1Char('\n'));
  QCOMPARE(QApplication::clipboard()->text(), Num("2.3061536410e3\n"));
}

namespace {

QPalette DarkPalette() {
  QPalette p;
  const QColor window(53, 53, 53), base(35, 35, 35), text(230, 230, 230);
  for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
    p.setColor(g, QPalette::Window, window);
    p.setColor(g, QPalette::WindowText, text);
    p.setColor(g, QPalette::Base, base);
    p.setColor(g, QPalette::AlternateBase, window);
    p.setColor(g, QPalette::Text, text);
    p.setColor(g, QPalette::Button, window);
    p.setColor(g, QPalette::ButtonText, text);
    p.setColor(g, QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(g, QPalette::HighlightedText, Qt::black);
  }
  p.setColor(QPalette::Disabled, QPalette::Text, QColor(127, 127, 127));
  p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(127, 127, 127));
  p.setColor(QPalette::Disabled, QPalette::Window, window);
  p.setColor(QPalette::Disabled, QPalette::Base, window);
  return p;
}

}  // namespace

// Under a dark palette every text of the table and of the dialogs stays readable: no cell
// keeps a light background of its own under the palette's light text, or the reverse.
void TestMainWindow::darkPaletteLeavesEveryTextReadable() {
  const QPalette previous = QApplication::palette();
  QApplication::setPalette(DarkPalette());
  {
    Windows w;
    AcceptThroughDialog(w, Num("1"), Num("40"), {Num("800"), Num("1000"), Num("2000"), Num("2500")}, Num("8000"));
    QTRY_VERIFY(!w.Dialog().isVisible());
    DesignTable& t = w.Table();
    for (int row = 0; row < TableRows; ++row) {
      for (int column = 0; column < TableColumns; ++column) {
        const QTableWidgetItem* item = t.item(row, column);
        if (!item || item->text().isEmpty()) continue;
        const QColor fg = item->foreground().style() != Qt::NoBrush ? item->foreground().color()
                                                                    : t.palette().color(QPalette::Text);
        const QColor bg = item->background().style() != Qt::NoBrush ? item->background().color()
                                                                    : t.palette().color(QPalette::Base);
        QVERIFY2(Contrast(fg, bg) >= 4.5, qPrintable(QStringLiteral("cell %1,%2: %3 on %4")
                                                         .arg(row).arg(column).arg(fg.name(), bg.name())));
      }
    }
    for (QWidget* window : std::initializer_list<QWidget*>{&w.Main(), &w.Dialog(), &w.Sampling()}) {
      for (const QLabel* label : window->findChildren<QLabel*>()) {
        // The plot pane draws with colours of its own.
        if (label->text().isEmpty() || !label->isEnabled() || w.Main().Pane->isAncestorOf(label)) continue;
        const QPalette& p = label->palette();
        QVERIFY2(Contrast(p.color(QPalette::WindowText), p.color(QPalette::Window)) >= 4.5,
                 qPrintable(label->objectName()));
      }
    }
  }
  QApplication::setPalette(previous);
}

void TestMainWindow::copyWholeTable_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<bool>("byMenu");
  QTest::addColumn<int>("rows");
  QTest::addColumn<int>("columns");
  QTest::newRow("bandpass, Ctrl+Shift+C") << 2 << false << 11 << 7;
  QTest::newRow("lowpass, context menu") << 0 << true << 7 << 5;
}

void TestMainWindow::copyWholeTable() {
  QFETCH(int, kind);
  QFETCH(bool, byMenu);
  QFETCH(int, rows);
  QFETCH(int, columns);
  Windows w;
  TForm1& m = w.Main();
  AcceptThroughDialog(w, Num("1"), Num("40"), {Num("1000"), Num("1500"), Num("2500"), Num("3000")},
                      Num("8000"));
  QTRY_VERIFY(!w.Dialog().isVisible());
  if (kind != m.ComboBox1->currentIndex()) Select(m.ComboBox1, kind);
  QVERIFY2(w.Messages.isEmpty(), qPrintable(w.Messages.join(QLatin1Char('\n'))));
  DesignTable& t = w.Table();
  QApplication::clipboard()->clear();
  ClickCell(t, RequirementCell(Field::F1));
  if (byMenu) {
    auto* action = t.findChild<QAction*>(QStringLiteral("CopyWholeTable"));
    QVERIFY(action);
    QVERIFY(t.actions().contains(action));
    QCOMPARE(action->text(), QStringLiteral("Копировать всю таблицу"));
    action->trigger();
  } else {
    // A shortcut: it needs the focus in the active window.
    m.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m));
    t.setFocus();
    QTRY_VERIFY(t.hasFocus());
    QTest::keyClick(&t, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  }
  // Captions, the requirement row and every variant row of the grids in use, each
  // opening with its name or number.
  const QString text = QApplication::clipboard()->text();
  QStringList lines = text.split(QLatin1Char('\n'));
  QCOMPARE(lines.takeLast(), QString());
  QCOMPARE(lines.size(), 2 + rows);
  QStringList captions;
  for (int column = 0; column < columns; ++column) captions << t.Caption(column);
  QCOMPARE(lines[0], captions.join(QLatin1Char('\t')));
  for (int row = 0; row <= rows; ++row) {
    QStringList cells;
    for (int column = 0; column < columns; ++column) cells << t.Text({row, column});
    QCOMPARE(lines[row + 1], cells.join(QLatin1Char('\t')));
  }
  QVERIFY(lines[1].startsWith(QStringLiteral("Исходный\t")));
  QVERIFY(lines.last().startsWith(QString::number(rows) + QLatin1Char('\t')));
  // For rich editors the same as a table.
  const QMimeData* mime = QApplication::clipboard()->mimeData();
  QVERIFY(mime->hasHtml());
  const QString html = mime->html();
  QCOMPARE(html.count(QStringLiteral("<tr>")), 2 + rows);
  QCOMPARE(html.count(QStringLiteral("<th>")), columns);
  QVERIFY(html.contains(QStringLiteral("<td>Исходный</td>")));
  QVERIFY(html.contains(QStringLiteral("<td>") + t.Text(VariantCell(3, Field::F2)) + QStringLiteral("</td>")));
}

void TestMainWindow::arrowsSkipDisabledCells() {
  Windows w;
  DesignTable& t = w.Table();
  // Typing on a result cell neither edits it nor jumps to a cell that starts so.
  t.SetText(VariantCell(5, Field::F1), QStringLiteral("1000"));
  ClickCell(t, VariantCell(3, Field::F1));
  QTest::keyClicks(&t, QStringLiteral("1"));
  QCOMPARE(t.currentIndex(), t.IndexOf(VariantCell(3, Field::F1)));
  QVERIFY(!OpenEditor(t));
  ClickCell(t, VariantCell(7, Field::F2));
  QTest::keyClick(&t, Qt::Key_Right);
  QCOMPARE(t.currentIndex(), t.IndexOf(VariantCell(7, Field::F3)));
  QTest::keyClick(&t, Qt::Key_Down);
  QCOMPARE(t.currentIndex(), t.IndexOf(VariantCell(8, Field::F3)));
  QTest::keyClick(&t, Qt::Key_Up);
  QTest::keyClick(&t, Qt::Key_Up);
  QCOMPARE(t.currentIndex(), t.IndexOf(VariantCell(6, Field::F3)));
  QCOMPARE(t.selectionModel()->selectedIndexes(), QModelIndexList{t.IndexOf(VariantCell(6, Field::F3))});
}

void TestMainWindow::resizedWindowStretchesTheColumns() {
  Windows w;
  TForm1& m = w.Main();
  DesignTable& t = w.Table();
  QVERIFY(QTest::qWaitForWindowExposed(&m));
  const QSize start = m.size();
  const int barHeight = m.Bevel1->height();
  QList<int> widths;
  for (int column = 0; column < TableColumns; ++column) widths << t.columnWidth(column);
  m.resize(start + QSize(140, 60));
  QTRY_COMPARE(m.size(), start + QSize(140, 60));
  QTRY_VERIFY(t.columnWidth(1) > widths[1]);
  // The value columns share the new width and fill the table; the row names keep theirs.
  QCOMPARE(t.columnWidth(NameColumn), widths[NameColumn]);
  int total = 0;
  for (int column = 0; column < TableColumns; ++column) {
    QVERIFY(t.columnWidth(column) >= widths[column]);
    total += t.columnWidth(column);
  }
  QCOMPARE(total, t.viewport()->width());
  // The bars keep their height and arrangement: help at the right end of the top bar.
  QCOMPARE(m.Bevel1->height(), barHeight);
  QVERIFY(m.BitBtn1->geometry().right() > m.Bevel1->width() - 2 * m.BitBtn1->width());
  // Smaller than its contents the window cannot get: every cell stays in view.
  m.resize(100, 100);
  QTRY_VERIFY(m.width() > 100);
  QVERIFY(t.viewport()->rect().contains(t.CellRect(VariantCell(11, Field::F4))));
}

// At its minimum the window fits a screen of 700×500 logical pixels (1400×1000 at
// QT_SCALE_FACTOR=2) with room for a window frame: the table and the plot scroll, and the
// bars with the choices and the order box stay whole in view. It used to need 727×695.
void TestMainWindow::smallestWindowFitsASmallScreen() {
  Windows w;
  TForm1& m = w.Main();
  AcceptThroughDialog(w, Num("1"), Num("40"), {Num("800"), Num("1000"), Num("2000"), Num("2500")}, Num("8000"));
  QTRY_VERIFY(!w.Dialog().isVisible());
  QVERIFY(QTest::qWaitForWindowExposed(&m));
  const QSize minimum = m.minimumSizeHint().expandedTo(m.minimumSize());
  QVERIFY2(minimum.width() <= 690 && minimum.height() <= 470,
           qPrintable(QStringLiteral("%1×%2").arg(minimum.width()).arg(minimum.height())));
  m.resize(690, 470);
  QTRY_COMPARE(m.size(), QSize(690, 470));
  const QRect window = m.rect();
  for (QWidget* control : std::initializer_list<QWidget*>{m.CSpinEdit1, m.ComboBox1, m.ComboBox2, m.ComboBox3,
                                                          m.ComboBox4, m.Button2, m.BitBtn1}) {
    const QRect r(control->mapTo(&m, QPoint(0, 0)), control->size());
    QVERIFY2(window.contains(r), qPrintable(control->objectName()));
  }
}

// The window opens at the size of its contents within the screen, its frame included: at
// QT_SCALE_FACTOR=2 on 1400×1000 its client area used to take the whole screen, so the
// frame pushed its bottom edge and the status bar off it.
void TestMainWindow::defaultWindowFitsTheScreenWithItsFrame() {
  // Texts 1.4 times as large make the window want more than the test screen, as a scale
  // factor of 2 does on a real one.
  const QFont previous = QApplication::font();
  QFont large = previous;
  large.setPointSizeF(previous.pointSizeF() * 1.4);
  QApplication::setFont(large);
  const auto restore = qScopeGuard([&previous] { QApplication::setFont(previous); });
  Windows w;
  TForm1& m = w.Main();
  AcceptThroughDialog(w, Num("1"), Num("40"), {Num("800"), Num("1000"), Num("2000"), Num("2500")}, Num("8000"));
  QTRY_VERIFY(!w.Dialog().isVisible());
  QVERIFY(QTest::qWaitForWindowExposed(&m));
  const QRect available = m.screen()->availableGeometry();
  // The test screen is lower than the menu bar, the two bars, the table and the plot ask
  // for: the size is bounded.
  QVERIFY(m.MenuBar->sizeHint().height() + m.Bevel1->sizeHint().height() + m.Bevel2->sizeHint().height() +
              m.Work->sizeHint().height() >
          available.height());
  // As opened (before the frame was known) and as it would open now.
  const QSize frame = m.frameGeometry().size() - m.geometry().size();
  for (const QSize& size : {m.frameGeometry().size(), m.sizeHint() + frame})
    QVERIFY2(size.height() <= available.height() && size.width() <= available.width(),
             qPrintable(QStringLiteral("%1×%2 on %3×%4").arg(size.width()).arg(size.height())
                            .arg(available.width()).arg(available.height())));
  QVERIFY(m.sizeHint().height() >= m.minimumSizeHint().height());
}

void TestMainWindow::sizeAndPositionAreRestoredWithinTheScreen_data() {
  QTest::addColumn<QPoint>("position");
  QTest::addColumn<bool>("onScreen");
  QTest::newRow("on the screen") << QPoint(40, 60) << true;
  QTest::newRow("off the screen") << QPoint(20000, 15000) << false;
}

void TestMainWindow::sizeAndPositionAreRestoredWithinTheScreen() {
  QFETCH(QPoint, position);
  QFETCH(bool, onScreen);
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  QSettings settings(dir.filePath(QStringLiteral("kalvorin.conf")), QSettings::IniFormat);
  QSize kept;
  {
    Windows w;
    TForm1& m = w.Main();
    QVERIFY(QTest::qWaitForWindowExposed(&m));
    // A little larger than it opens, but still within the screen (the restored size is
    // bounded by the screen).
    const QSize room = m.screen()->availableGeometry().size() - QSize(60, 80);
    kept = (m.size() + QSize(30, 20)).boundedTo(room).expandedTo(m.minimumSizeHint());
    m.setGeometry(QRect(position, kept));
    QTRY_COMPARE(m.size(), kept);
    SaveWindowGeometry(m, settings);
  }
  Windows w;
  TForm1& m = w.Main();
  RestoreWindowGeometry(m, settings);
  QTRY_COMPARE(m.size(), kept);
  const QRect available = m.screen()->availableGeometry();
  QVERIFY2(available.contains(m.geometry()), qPrintable(QStringLiteral("%1,%2").arg(m.x()).arg(m.y())));
  if (onScreen) QCOMPARE(m.geometry().topLeft(), position);
}

KALVORIN_GUI_TEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
