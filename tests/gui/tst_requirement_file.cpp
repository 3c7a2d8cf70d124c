// Saving and opening a requirement through the main window's "Файл" menu: save then open
// gives the same window, opening designs as the requirements dialog's acceptance does, and
// every bad file gives its message and leaves the window as it was.

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <sys/stat.h>

#include <cerrno>
#include <optional>

#include "core/file_write_reason.h"
#include "core/messages.h"
#include "core/requirement_file.h"
#include "gui/coefficients_window.h"
#include "gui/comparison_window.h"
#include "gui/requirement_file_commands.h"
#include "gui/response_pane.h"
#include "design_file_support.h"

using namespace kalvorin::gui;
using namespace kalvorin::gui::testing;

namespace {

// The return type has to be void, because a failing QVERIFY expands to a plain return. Such a
// failure marks the running test as failed but leaves this helper only, so the calling test goes
// on to its next line.
void WriteFile(const QString& path, const QByteArray& content) { QVERIFY(WriteTextFile(path, content)); }

// A file that cannot be opened gives an empty array, the same as an empty file. Callers compare
// the result with expected content or parse it as JSON, so a file that is gone shows up as a
// failed comparison.
QByteArray ReadFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// Everything a user sees of the design: the choices, the order box and every cell.
QStringList Snapshot(Windows& w) {
  TForm1& m = w.Main();
  QStringList s;
  for (QComboBox* box : {m.ComboBox1, m.ComboBox2, m.ComboBox3, m.ComboBox4}) s << box->currentText();
  // The enabled state goes in as the text "0" or "1", so an order box that keeps its number but
  // changes between disabled and enabled still makes two snapshots differ.
  s << m.CSpinEdit1->text() << QString::number(m.CSpinEdit1->isEnabled()) << m.SamplingFrequencyText();
  for (int column = 0; column < TableColumns; ++column) s << w.Table().Caption(column);
  // The cells start at column 1. Column 0 enters the snapshot through its caption alone, taken in
  // the loop above.
  for (int row = 0; row < TableRows; ++row)
    for (int column = 1; column < TableColumns; ++column) s << w.Table().Text({row, column});
  return s;
}

}  // namespace

// The tests build a fresh set of windows each and drive them through FileCommands, then look at
// three things: the value OpenFrom or SaveTo returned, the messages collected by the Windows
// object, and a Snapshot taken before against one taken after. What outlives a single test is the
// temporary folder and the settings placed in it, so files and recent entries of earlier tests may
// still be there. Checks on them therefore compare before with after or use a lower bound.
class TestRequirementFile : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void openingDesignsAndEnablesTheOrderBox();
  void saveThenOpenGivesTheSameWindow();
  void savedFileIsTheBatchLineWithAVersion();
  // Qt Test pairs a slot with the one of the same name ending in _data: that one is called first
  // to build a table, and the test then runs once for each row. Renaming one of the two alone
  // breaks the pair.
  void badFileLeavesTheWindowUnchanged_data();
  void badFileLeavesTheWindowUnchanged();
  void shortcutsAskForTheFileAndRememberIt();
  void failedSaveKeepsTheOldFileAndSaysWhy_data();
  void failedSaveKeepsTheOldFileAndSaysWhy();
  void fileThatIsNoRegularFileIsRefusedAtOnce_data();
  void fileThatIsNoRegularFileIsRefusedAtOnce();
  void oddBandOrderOpensAtTheOrderItDesigns();
  void fileNamedOnTheCommandLineIsOpened();
  void titleShowsTheFileAndAModifiedMark();
  void orderOfAFileIsNotChangedSilently_data();
  void orderOfAFileIsNotChangedSilently();
  void fileDialogsStartInTheLastFolder();
  void everySaveDialogStartsInTheLastFolder_data();
  void everySaveDialogStartsInTheLastFolder();
  void recentFileNoLongerThereIsDroppedWithANote();
  void closingWithUnsavedChangesAsks_data();
  void closingWithUnsavedChangesAsks();
  void undoAndRedoBringBackAcceptedRequirements();
  void orderWithoutAnyFilterIsWarnedOf();

 private:
  // Lives as long as the test object and deletes its folder with it. Several tests write the same
  // name, such as worked.kalvorin.json, and simply overwrite what an earlier one left.
  QTemporaryDir dir;
  // Builds the path and creates nothing. The name is read as Latin-1, so a name with Cyrillic
  // letters would need another way in.
  QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

void TestRequirementFile::initTestCase() {
  // A failure inside initTestCase makes Qt Test skip the test functions, which is wanted here,
  // since they all write into this folder.
  QVERIFY(dir.isValid());
  // The recent files go into settings of the test's own.
  qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
}

void TestRequirementFile::fileDialogsStartInTheLastFolder() {
  Windows w;
  // A second folder is needed to tell the two steps apart: opening has to move the start folder
  // here, and the later save has to move it back to the test's own folder. With one folder for
  // both, a save that changed nothing would pass.
  QTemporaryDir other;
  QVERIFY(other.isValid());
  const QString path = QDir(other.path()).filePath(QStringLiteral("there.kalvorin.json"));
  WriteFile(path, WorkedBandpass);
  QVERIFY(w.Main().FileCommands->OpenFrom(path));
  // StartFolder is static, so the remembered folder is not tied to one window.
  QCOMPARE(RequirementFileCommands::StartFolder(), QFileInfo(path).absolutePath());
  QVERIFY(w.Main().FileCommands->SaveTo(Path("here.kalvorin.json")));
  QCOMPARE(RequirementFileCommands::StartFolder(), QFileInfo(Path("here.kalvorin.json")).absolutePath());
}

// The command is a plain word that the test maps to a way of opening the dialog. "image" has no
// comparison of its own and takes the last branch, so a new row also needs a new branch there.
void TestRequirementFile::everySaveDialogStartsInTheLastFolder_data() {
  QTest::addColumn<QString>("command");
  QTest::newRow("coefficients CSV") << "csv";
  QTest::newRow("C header") << "header";
  QTest::newRow("comparison CSV") << "comparison";
  QTest::newRow("plot image") << "image";
}

// The file dialogs of the coefficients, the comparison and the plot start where the
// requirement was last opened, as those of the requirement files do (they used to start
// in the folder the program was started from).
void TestRequirementFile::everySaveDialogStartsInTheLastFolder() {
  QFETCH(QString, command);
  Windows w;
  TForm1& m = w.Main();
  QTemporaryDir other;
  QVERIFY(other.isValid());
  const QString path = QDir(other.path()).filePath(QStringLiteral("there.kalvorin.json"));
  WriteFile(path, WorkedBandpass);
  QVERIFY(m.FileCommands->OpenFrom(path));
  // Stays empty when the timer finds no file dialog, and the last comparison then fails instead of
  // passing by chance.
  QString started;
  // The timer has to be set before the dialog is opened. A modal file dialog holds up this
  // function in its own event loop, and the zero timer fires inside that loop, where the dialog
  // can be examined.
  QTimer::singleShot(0, [&started] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    started = dialog->directory().absolutePath();
    // Rejecting ends the dialog's loop and lets the test go on; otherwise it would wait for a
    // user. It also means that no path is chosen, which is why the two Ask calls below have to
    // return an empty string.
    dialog->reject();
  });
  if (command == QLatin1String("csv") || command == QLatin1String("header")) {
    m.ActionCoefficients->trigger();
    QPushButton* button = command == QLatin1String("csv") ? m.Coefficients->CsvButton : m.Coefficients->HeaderButton;
    // A click on a disabled button does nothing, so no dialog would come up. Checking first
    // separates that case from a dialog that starts in the wrong folder.
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
  } else if (command == QLatin1String("comparison")) {
    QCOMPARE(ComparisonWindow::AskCsvPath(&m), QString());
  } else {
    QCOMPARE(ResponsePane::AskImagePath(&m), QString());
  }
  QCOMPARE(started, QFileInfo(path).absolutePath());
}

void TestRequirementFile::recentFileNoLongerThereIsDroppedWithANote() {
  Windows w;
  TForm1& m = w.Main();
  // The list of recent files is searched by absolute path further down, so both names are made
  // absolute before use.
  const QString kept = QFileInfo(Path("kept.kalvorin.json")).absoluteFilePath();
  const QString gone = QFileInfo(Path("gone.kalvorin.json")).absoluteFilePath();
  WriteFile(kept, WorkedBandpass);
  WriteFile(gone, WorkedBandpass);
  QVERIFY(m.FileCommands->OpenFrom(kept));
  // Opened last, so the file about to vanish is also the one the window shows. Its design has to
  // stay in place although the file is gone.
  QVERIFY(m.FileCommands->OpenFrom(gone));
  QVERIFY(QFile::remove(gone));
  const QStringList before = Snapshot(w);
  // The menu entry is looked up by its text, the path with native separators. If none matches, the
  // pointer stays null and the QVERIFY below stops the test before it is used.
  QAction* entry = nullptr;
  for (QAction* a : m.FileCommands->Recent->actions())
    if (a->text() == QDir::toNativeSeparators(gone)) entry = a;
  QVERIFY(entry);
  entry->trigger();
  const QStringList messages = w.TakeMessages();
  QCOMPARE(messages.size(), 1);
  QVERIFY2(messages[0].contains(FromCore(kalvorin::core::messages::RecentFileGone)), qPrintable(messages[0]));
  // The entry has to go from the stored list, its neighbour has to stay, and the menu has to be
  // rebuilt to the same length. A list changed without its menu would fail the third check.
  QVERIFY(!m.FileCommands->RecentFiles().contains(gone));
  QVERIFY(m.FileCommands->RecentFiles().contains(kept));
  QCOMPARE(m.FileCommands->Recent->actions().size(), m.FileCommands->RecentFiles().size());
  QCOMPARE(Snapshot(w), before);
}

void TestRequirementFile::orderOfAFileIsNotChangedSilently_data() {
  QTest::addColumn<QString>("order");
  QTest::addColumn<bool>("opened");
  QTest::addColumn<int>("shown");
  QTest::addColumn<QString>("message");  // a part of the one message, or empty for none
  // Opening gives 14 as it stands, and no message, since 14 is even and above the minimal 8.
  QTest::newRow("even, above the minimal") << "14" << true << 14 << "";
  QTest::newRow("odd band order") << "13" << true << 14 << "14";
  // Even, but under the minimal order 8, so the box goes up to 8 and the message has to name that
  // number.
  QTest::newRow("below the minimal") << "4" << true << 8 << "8";
  // This row is refused, so its shown value is never compared; the 0 only fills the column.
  QTest::newRow("beyond the box") << "1000000000" << false << 0 << "\"order\"";
}

// The worked bandpass (minimal order 8) with an order in its file: the box shows the order
// designed, and an order the box cannot hold is said, not changed silently (13 showed 13
// over a table designed at 12; 10^9 opened at 1000).
void TestRequirementFile::orderOfAFileIsNotChangedSilently() {
  QFETCH(QString, order);
  QFETCH(bool, opened);
  QFETCH(int, shown);
  QFETCH(QString, message);
  Windows w;
  TForm1& m = w.Main();
  QByteArray file(WorkedBandpass);
  // Puts the key in front of the last byte, which has to be the closing brace. For 13 the text
  // then ends in ,"order":13} and is still one JSON object. A worked text ending in a line break
  // would put the key outside the object.
  file.insert(file.size() - 1, QStringLiteral(",\"order\":%1").arg(order).toUtf8());
  WriteFile(Path("ordered.kalvorin.json"), file);
  const QStringList before = Snapshot(w);
  QCOMPARE(m.FileCommands->OpenFrom(Path("ordered.kalvorin.json")), opened);
  const QStringList messages = w.TakeMessages();
  // Exactly one message or none at all, so a second, unexpected message fails as well as a lacking
  // one.
  QCOMPARE(messages.size(), message.isEmpty() ? 0 : 1);
  if (!message.isEmpty()) QVERIFY2(messages[0].contains(message), qPrintable(messages[0]));
  if (!opened) {
    QCOMPARE(Snapshot(w), before);
    return;
  }
  QCOMPARE(m.CSpinEdit1->value(), shown);
  // The state holds half of what the box shows for this bandpass: 14 in the box is 7 in
  // State.Order. Checking both catches a box that shows one order over a table designed at
  // another.
  QCOMPARE(2 * m.State.Order, shown);
}

void TestRequirementFile::titleShowsTheFileAndAModifiedMark() {
  Windows w;
  TForm1& m = w.Main();
  QCOMPARE(m.windowTitle(), QStringLiteral("Kalvorin"));
  WriteFile(Path("worked.kalvorin.json"), WorkedBandpass);
  QVERIFY(m.FileCommands->OpenFrom(Path("worked.kalvorin.json")));
  // windowTitle returns the text with its placeholder. Qt draws a star in place of [*] while the
  // window is marked as modified, so the mark is tested through isWindowModified and not through
  // the title.
  QCOMPARE(m.windowTitle(), QStringLiteral("worked.kalvorin.json[*] — Kalvorin"));
  QVERIFY(!m.isWindowModified());
  m.CSpinEdit1->stepUp();
  QVERIFY(m.isWindowModified());
  // Stepping back clears the mark again: 8 goes to 10 and returns to 8. The mark thus depends on
  // whether the requirement differs from the file, not on whether anything was ever touched.
  m.CSpinEdit1->stepDown();
  QVERIFY(!m.isWindowModified());
  // A typed change is a change of the requirement, before any design.
  w.Table().SetText(RequirementCell(Field::F4), QStringLiteral("2600"));
  QVERIFY(m.isWindowModified());
  // Saving under another name does two things at once: the title takes the new name, and the
  // edited requirement becomes the one that later changes are measured against.
  QVERIFY(m.FileCommands->SaveTo(Path("saved.kalvorin.json")));
  QCOMPARE(m.windowTitle(), QStringLiteral("saved.kalvorin.json[*] — Kalvorin"));
  QVERIFY(!m.isWindowModified());
}

void TestRequirementFile::closingWithUnsavedChangesAsks_data() {
  // The answer travels as an int, which a test table takes without the enum being registered as a
  // metatype. The test casts it back.
  QTest::addColumn<int>("answer");
  QTest::addColumn<bool>("closed");
  QTest::addColumn<bool>("saved");
  QTest::newRow("save") << int(SaveAnswer::Save) << true << true;
  QTest::newRow("discard") << int(SaveAnswer::Discard) << true << false;
  QTest::newRow("cancel") << int(SaveAnswer::Cancel) << false << false;
}

void TestRequirementFile::closingWithUnsavedChangesAsks() {
  QFETCH(int, answer);
  QFETCH(bool, closed);
  QFETCH(bool, saved);
  Windows w;
  TForm1& m = w.Main();
  const QString path = Path("close.kalvorin.json");
  WriteFile(path, WorkedBandpass);
  QVERIFY(m.FileCommands->OpenFrom(path));
  // Unchanged: no question.
  QVERIFY(m.close());
  QVERIFY(w.Questions.isEmpty());
  // The first close succeeded and hid the window, so it has to be shown again; otherwise the
  // visibility check below would tell nothing about the second close.
  m.show();
  // From the opened 8 to 12, which makes the requirement differ from its file and so brings up the
  // question.
  m.CSpinEdit1->setValue(12);
  // Has to be set before close, because the question is put and answered while close is running.
  w.Answer = static_cast<SaveAnswer>(answer);
  QCOMPARE(m.close(), closed);
  QCOMPARE(w.Questions.size(), 1);
  QCOMPARE(m.isVisible(), !closed);
  // The worked text has no order key, and toInt gives 0 for a value that is absent. So 12 means
  // the file was written, and 0 means it still holds its first content, as it has to after both
  // discard and cancel.
  QCOMPARE(QJsonDocument::fromJson(ReadFile(path)).object().value(QStringLiteral("order")).toInt(), saved ? 12 : 0);
}

// Ctrl+Z and Ctrl+Shift+Z, as X11 delivers them to the table: the accepted requirement
// before, and after again, each designed anew.
void TestRequirementFile::undoAndRedoBringBackAcceptedRequirements() {
  Windows w;
  TForm1& m = w.Main();
  WriteFile(Path("worked.kalvorin.json"), WorkedBandpass);
  QVERIFY(m.FileCommands->OpenFrom(Path("worked.kalvorin.json")));
  m.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&m));
  DesignTable& t = w.Table();
  // Raising the second tolerance from 40 to 60 needs a higher order than 8, so the order box alone
  // shows afterwards which of the two requirements is designed.
  ReplaceCellText(t, RequirementCell(Field::Second), QStringLiteral("60"));
  PressEnter(t);
  QVERIFY(w.TakeMessages().isEmpty());
  const int higher = m.CSpinEdit1->value();
  QVERIFY(higher > 8);
  QVERIFY(m.ActionUndo->isEnabled());
  t.setFocus();
  X11KeyClick(&t, Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(t.Text(RequirementCell(Field::Second)), QStringLiteral("40"));
  QCOMPARE(m.CSpinEdit1->value(), 8);
  // One undo uses up the history: the opened requirement is its starting point and there is
  // nothing before it to go back to. The step taken back is now available to redo.
  QVERIFY(!m.ActionUndo->isEnabled());
  QVERIFY(m.ActionRedo->isEnabled());
  X11KeyClick(&t, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  QCOMPARE(t.Text(RequirementCell(Field::Second)), QStringLiteral("60"));
  // The same order as after the first acceptance, so redo runs the design again and does not
  // merely put the text back.
  QCOMPARE(m.CSpinEdit1->value(), higher);
}

// Order 1000 of the worked bandpass leaves no variant with a filter: the status bar says so.
void TestRequirementFile::orderWithoutAnyFilterIsWarnedOf() {
  Windows w;
  TForm1& m = w.Main();
  WriteFile(Path("worked.kalvorin.json"), WorkedBandpass);
  QVERIFY(m.FileCommands->OpenFrom(Path("worked.kalvorin.json")));
  const QString warning = FromCore(kalvorin::core::messages::NoVariantHasAFilter);
  // Checked before the order is changed, so that the warning found below is known to come from
  // order 1000 and not from the opening.
  QVERIFY(m.StatusBar->currentMessage() != warning);
  m.CSpinEdit1->setValue(1000);
  QCOMPARE(m.StatusBar->currentMessage(), warning);
  m.CSpinEdit1->setValue(10);
  // The warning has to go once an order with filters is set; left standing, it would contradict
  // the table.
  QVERIFY(m.StatusBar->currentMessage() != warning);
}

void TestRequirementFile::openingDesignsAndEnablesTheOrderBox() {
  Windows w;
  WriteFile(Path("worked.kalvorin.json"), WorkedBandpass);
  QVERIFY(w.Main().FileCommands->OpenFrom(Path("worked.kalvorin.json")));
  // Comparing with an empty list, not only testing for emptiness, makes a failure print what the
  // message said.
  QCOMPARE(w.TakeMessages(), QStringList());
  TForm1& m = w.Main();
  QVERIFY(m.CSpinEdit1->isEnabled());
  QCOMPARE(m.CSpinEdit1->value(), 8);
  QCOMPARE(m.State.OrderSpinArmed, 1);
  QCOMPARE(m.SamplingFrequencyText(), QStringLiteral("8000"));
  // Variant 1 of the worked design, as kalvorin-cli prints it for the same requirement.
  QCOMPARE(w.Table().Text(VariantCell(1, Field::First)), Num("0.7897672"));
  QCOMPARE(w.Table().Text(VariantCell(1, Field::F4)), Num("2306.153641"));
  // The dialog shows the opened edges.
  QCOMPARE(w.Dialog().Edit7->text(), QStringLiteral("2500"));
  // The order box works from here on.
  m.CSpinEdit1->stepUp();
  // One step of the box is a whole order of the bandpass: State.Order goes from 4 to 5, which is 8
  // to 10 in the box.
  QCOMPARE(m.State.Order, 5);
}

void TestRequirementFile::saveThenOpenGivesTheSameWindow() {
  Windows w;
  WriteFile(Path("start.kalvorin.json"), WorkedBandpass);
  QVERIFY(w.Main().FileCommands->OpenFrom(Path("start.kalvorin.json")));
  TForm1& m = w.Main();
  // Order 16 is not the minimal 8 that a file without an order opens at, so the round trip
  // succeeds only if the order is written and read back.
  m.CSpinEdit1->setValue(16);
  // A switch of system: the tolerance texts are re-expressed, the exact numbers kept.
  m.ComboBox4->setCurrentIndex(3);
  const QStringList saved = Snapshot(w);
  QVERIFY(m.FileCommands->SaveTo(Path("saved.kalvorin.json")));

  // Something else entirely, then the file again.
  WriteFile(Path("other.kalvorin.json"),
            R"({"version":1,"kind":"lowpass","approx":"chebyshev","system":"Dp,Ds","passband":"0.1",)"
            R"("stopband":"0.01","edges":["1","2"]})");
  QVERIFY(m.FileCommands->OpenFrom(Path("other.kalvorin.json")));
  // Without this check the last comparison could pass although neither opening had any effect. It
  // shows that the lowpass file really replaced the window's content.
  QVERIFY(Snapshot(w) != saved);
  QVERIFY(m.FileCommands->OpenFrom(Path("saved.kalvorin.json")));
  QCOMPARE(w.TakeMessages(), QStringList());
  QCOMPARE(Snapshot(w), saved);
}

// Reads the saved file with Qt's own JSON parser instead of opening it again, so a mistake made
// alike in writing and reading cannot hide.
void TestRequirementFile::savedFileIsTheBatchLineWithAVersion() {
  Windows w;
  WriteFile(Path("in.kalvorin.json"), WorkedBandpass);
  QVERIFY(w.Main().FileCommands->OpenFrom(Path("in.kalvorin.json")));
  w.Main().CSpinEdit1->setValue(14);
  QVERIFY(w.Main().FileCommands->SaveTo(Path("out.kalvorin.json")));
  const QJsonDocument json = QJsonDocument::fromJson(ReadFile(Path("out.kalvorin.json")));
  QVERIFY(json.isObject());
  const QJsonObject o = json.object();
  // Nine keys: version, kind, approx, system, passband, stopband, edges, fs and order. The count
  // catches an extra key, which matters because opening refuses keys it does not know.
  QCOMPARE(o.keys().size(), 9);
  QCOMPARE(o.value(QStringLiteral("version")).toInt(), 1);
  QCOMPARE(o.value(QStringLiteral("kind")).toString(), QStringLiteral("bandpass"));
  // The tolerance is stored as text, not as a JSON number: toString would give an empty string for
  // a number. The version and the order are the other way round, as toInt would give 0 for a text.
  QCOMPARE(o.value(QStringLiteral("passband")).toString(), QStringLiteral("1"));
  QCOMPARE(o.value(QStringLiteral("edges")).toArray().size(), 4);
  // Written with the point, whatever the locale.
  QCOMPARE(o.value(QStringLiteral("fs")).toString(), QStringLiteral("8000"));
  QCOMPARE(o.value(QStringLiteral("order")).toInt(), 14);
}

void TestRequirementFile::badFileLeavesTheWindowUnchanged_data() {
  using namespace kalvorin::core;
  QTest::addColumn<QByteArray>("content");  // null: the path names a directory
  QTest::addColumn<QString>("reason");
  // The reasons are the file reader's and the checker's own texts.
  QTest::newRow("not JSON") << QByteArray("kind = bandpass") << FromCore(messages::ObjectNotJson) + "1)";
  QTest::newRow("unknown key")
      << QByteArray(R"({"version":1,"kind":"bandpass","approx":"chebyshev","system":"dA,A0","passband":1,)"
                    R"("stopband":40,"edges":[1,2,3,4],"fs":100,"colour":"red"})")
      << FromCore(messages::ObjectUnknownKey) + "\"colour\"";
  // The message is put together around two numbers, the 7 found in the file and the 1 that is
  // supported, so both have to be in their places.
  QTest::newRow("newer version")
      << QByteArray(R"({"version":7,"kind":"bandpass","approx":"chebyshev","system":"dA,A0","passband":1,)"
                    R"("stopband":40,"edges":[1,2,3,4]})")
      << FromCore(messages::FileNewerVersion) + "7" + FromCore(messages::FileNewerVersionMiddle) + "1" +
             FromCore(messages::FileNewerVersionSuffix);
  // A default QByteArray is null, while the one made from "" in the next row is empty but not
  // null. The test tells the directory from the empty file by that difference alone.
  QTest::newRow("directory") << QByteArray() << FromCore(messages::FileIsDirectory);
  QTest::newRow("empty file") << QByteArray("") << FromCore(messages::FileEmpty);
  QTest::newRow("blanks only") << QByteArray(" \n\t\r\n") << FromCore(messages::FileEmpty);
  // Well-formed and with known keys, but its edges fall from 2000 to 1000. The refusal comes from
  // the requirement check after the file has been read, and even that late the window has to stay
  // as it was.
  QTest::newRow("rejected requirement")
      << QByteArray(R"({"version":1,"kind":"lowpass","approx":"chebyshev","system":"dA,A0","passband":"1",)"
                    R"("stopband":"40","edges":["2000","1000"]})")
      << FromCore(messages::F2AboveF1);
}

void TestRequirementFile::badFileLeavesTheWindowUnchanged() {
  QFETCH(QByteArray, content);
  QFETCH(QString, reason);
  Windows w;
  WriteFile(Path("good.kalvorin.json"), WorkedBandpass);
  QVERIFY(w.Main().FileCommands->OpenFrom(Path("good.kalvorin.json")));
  // Moves the window away from what the good file alone gives. If a failed opening fell back to
  // loading that file again, the order would return to 8 and the snapshot would differ.
  w.Main().CSpinEdit1->setValue(14);
  const QStringList before = Snapshot(w);
  // A copy, not a reference, so it keeps the values from before the failed opening for the
  // comparison at the end.
  const kalvorin::engine::DesignState state = w.Main().State;

  QString path = dir.path();  // a directory cannot be read as a file
  if (!content.isNull()) {
    path = Path("bad.kalvorin.json");
    WriteFile(path, content);
  }
  QVERIFY(!w.Main().FileCommands->OpenFrom(path));
  const QStringList messages = w.TakeMessages();
  QCOMPARE(messages.size(), 1);
  QCOMPARE(messages.first(), FromCore(kalvorin::core::FileMessage(ToCore(QDir::toNativeSeparators(path)), ToCore(reason))));
  QCOMPARE(Snapshot(w), before);
  // The state is compared besides the snapshot because the two are separate: numbers could be
  // replaced while the texts on the screen still look right.
  QCOMPARE(w.Main().State.Order, state.Order);
  QCOMPARE(w.Main().State.F2, state.F2);
}

void TestRequirementFile::shortcutsAskForTheFileAndRememberIt() {
  Windows w;
  QStringList asked;
  const QString target = Path("chosen");  // the suffix is added
  // Stands in for the file dialog and notes which of the two was asked for. It refers to locals of
  // this test, so the previous chooser has to be back in place before they go. Saving gets a name
  // without the suffix and opening the full name, so the two meet only if saving adds it.
  const FileChooser previous = InstallFileChooser([&](QWidget*, bool save) -> QString {
    asked << (save ? QStringLiteral("save") : QStringLiteral("open"));
    return save ? target : target + FromCore(kalvorin::core::RequirementFileSuffix);
  });
  TForm1& m = w.Main();
  QCOMPARE(m.FileCommands->Save->shortcut(), QKeySequence(QKeySequence::Save));
  QCOMPARE(m.FileCommands->Open->shortcut(), QKeySequence(QKeySequence::Open));
  WriteFile(Path("first.kalvorin.json"), WorkedBandpass);
  QVERIFY(m.FileCommands->OpenFrom(Path("first.kalvorin.json")));
  // Shortcuts reach the active window only.
  m.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&m));
  QTest::keyClick(&m, Qt::Key_S, Qt::ControlModifier);
  // The key reaches the action through the event loop, so the test waits for the chooser to be
  // called instead of looking once.
  QTRY_COMPARE(asked, QStringList{QStringLiteral("save")});
  QVERIFY(QFile::exists(target + FromCore(kalvorin::core::RequirementFileSuffix)));
  // Changed after the save and not saved itself, so that opening the file has to bring the box
  // back from 20 to 8.
  m.CSpinEdit1->setValue(20);
  QTest::keyClick(&m, Qt::Key_O, Qt::ControlModifier);
  QTRY_COMPARE(asked.size(), 2);
  QCOMPARE(m.CSpinEdit1->value(), 8);  // the saved order
  InstallFileChooser(previous);

  const QStringList recent = m.FileCommands->RecentFiles();
  // A lower bound, since this test adds two files but earlier tests may have left others in the
  // same settings.
  QVERIFY(recent.size() >= 2);
  // The newest file comes first, under the name it was given on disk, with the suffix.
  QCOMPARE(recent.first(), QFileInfo(target + FromCore(kalvorin::core::RequirementFileSuffix)).absoluteFilePath());
  QCOMPARE(m.FileCommands->Recent->actions().size(), recent.size());
  QVERIFY(m.FileCommands->Recent->isEnabled());
  QCOMPARE(w.TakeMessages(), QStringList());
}

void TestRequirementFile::failedSaveKeepsTheOldFileAndSaysWhy_data() {
  QTest::addColumn<QString>("name");       // in the test's folder
  QTest::addColumn<bool>("sizeLimited");  // the write fails past 64 bytes, as on a full disk
  QTest::addColumn<QString>("reason");
  // The write was buffered, its failure never looked at, and the empty new file replaced
  // the old one without a word.
  QTest::newRow("write fails") << QStringLiteral("full.kalvorin.json") << true
                               << FromCore(kalvorin::core::WriteFailureReason(EFBIG));
  QTest::newRow("no such folder") << QStringLiteral("missing/folder.kalvorin.json") << false
                                  << FromCore(kalvorin::core::WriteFailureReason(ENOENT));
}

void TestRequirementFile::failedSaveKeepsTheOldFileAndSaysWhy() {
  QFETCH(QString, name);
  QFETCH(bool, sizeLimited);
  QFETCH(QString, reason);
  Windows w;
  WriteFile(Path("worked.kalvorin.json"), WorkedBandpass);
  QVERIFY(w.Main().FileCommands->OpenFrom(Path("worked.kalvorin.json")));
  const QString path = dir.filePath(name);
  const QByteArray old = "{\"old\": 1}\n";
  // Written before the limit is in force and shorter than 64 bytes. The other row has no old file,
  // as its folder does not exist.
  if (sizeLimited) WriteFile(path, old);
  const QStringList recent = w.Main().FileCommands->RecentFiles();
  // Taken after the old file is in place, so the later comparison finds a leftover temporary file
  // as well as a vanished old one, whatever earlier tests left here.
  const QStringList filesBefore = QDir(dir.path()).entryList(QDir::Files);
  // Starts as true, so the check below passes only when SaveTo itself reported the failure.
  bool saved = true;
  {
    // Filled for the size row alone and ended by the closing brace, so the limit is over before
    // the messages and files are examined. The saved requirement is longer than 64 bytes, so the
    // write runs into it.
    std::optional<FileSizeLimit> limit;
    if (sizeLimited) QVERIFY(limit.emplace(64).Active());
    saved = w.Main().FileCommands->SaveTo(path);
  }
  QVERIFY(!saved);
  const QStringList messages = w.TakeMessages();
  QCOMPARE(messages.size(), 1);
  QCOMPARE(messages.first(),
           FromCore(kalvorin::core::FileMessage(ToCore(QDir::toNativeSeparators(path)), ToCore(reason))));
  if (sizeLimited) QCOMPARE(ReadFile(path), old);
  // No half-written file is left beside it, and the failed file is not a recent one.
  QCOMPARE(QDir(dir.path()).entryList(QDir::Files), filesBefore);
  // A path that was not written must not push out or reorder the recent files, so the whole list
  // is compared.
  QCOMPARE(w.Main().FileCommands->RecentFiles(), recent);
}

void TestRequirementFile::fileThatIsNoRegularFileIsRefusedAtOnce_data() {
  using namespace kalvorin::core;
  QTest::addColumn<QString>("path");
  QTest::addColumn<QString>("reason");
  // Reference: a named pipe without a writer froze the window in open(); a device grew
  // the read to gigabytes; a directory was "unreadable"; a file of any size was read whole.
  const QString fifo = Path("pipe.kalvorin.json");
  // A pipe left by an earlier call is accepted as it is; any other failure of mkfifo stops here,
  // as the rows below would then test a path that does not exist.
  QVERIFY(mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0 || errno == EEXIST);
  // The links check that the kind of file is judged by what a link points to, not by the link
  // itself.
  const QString linkToPipe = Path("link-to-pipe.kalvorin.json");
  QFile::link(fifo, linkToPipe);
  const QString linkToRandom = Path("link-to-random.kalvorin.json");
  QFile::link(QStringLiteral("/dev/urandom"), linkToRandom);
  const QString large = Path("large.kalvorin.json");
  // Takes off the closing brace and adds a key whose value is 1 << 20 = 1048576 bytes long, so the
  // file exceeds 1 MiB by the worked text and the added quotes. The key is also an unknown one, so
  // getting the message about size shows that size is looked at before the content is parsed.
  WriteFile(large, QByteArray(QByteArray(WorkedBandpass).chopped(1) + ",\"x\":\"" + QByteArray(1 << 20, 'x') + "\"}"));
  QTest::newRow("named pipe") << fifo << FromCore(messages::FileNotRegular);
  QTest::newRow("link to a named pipe") << linkToPipe << FromCore(messages::FileNotRegular);
  QTest::newRow("/dev/zero") << QStringLiteral("/dev/zero") << FromCore(messages::FileNotRegular);
  QTest::newRow("link to /dev/urandom") << linkToRandom << FromCore(messages::FileNotRegular);
  QTest::newRow("directory") << dir.path() << FromCore(messages::FileIsDirectory);
  QTest::newRow("over 1 MiB") << large << FromCore(messages::FileTooLarge);
  // No test in this class creates this name, so the path is really absent.
  QTest::newRow("missing") << Path("none.kalvorin.json") << FromCore(messages::FileNotFound);
}

void TestRequirementFile::fileThatIsNoRegularFileIsRefusedAtOnce() {
  QFETCH(QString, path);
  QFETCH(QString, reason);
  Windows w;
  WriteFile(Path("good.kalvorin.json"), WorkedBandpass);
  QVERIFY(w.Main().FileCommands->OpenFrom(Path("good.kalvorin.json")));
  const QStringList before = Snapshot(w);
  // If a pipe were opened for reading first and refused later, this call would block, as nothing
  // ever writes to it.
  QVERIFY(!w.Main().FileCommands->OpenFrom(path));
  const QStringList messages = w.TakeMessages();
  QCOMPARE(messages.size(), 1);
  QCOMPARE(messages.first(), FromCore(kalvorin::core::FileMessage(ToCore(QDir::toNativeSeparators(path)), ToCore(reason))));
  QCOMPARE(Snapshot(w), before);
}

// A file's odd order of a band kind showed in the order box over a table designed one
// below it (13 over 12); the box shows the order designed, the next even one.
void TestRequirementFile::oddBandOrderOpensAtTheOrderItDesigns() {
  Windows w;
  WriteFile(Path("odd.kalvorin.json"), QByteArray(WorkedBandpass).chopped(1) + ",\"order\":13}");
  QVERIFY(w.Main().FileCommands->OpenFrom(Path("odd.kalvorin.json")));
  // Said, not done silently.
  QCOMPARE(w.TakeMessages(), QStringList{FromCore(kalvorin::core::messages::FileOrderMadeEven) + QStringLiteral("14")});
  QCOMPARE(w.Main().CSpinEdit1->value(), 14);
  // 13 goes up to 14, and half of that is 7. Halving 13 as an integer would give 6, which is order
  // 12 and not what the box shows.
  QCOMPARE(w.Main().State.Order, 7);
}

// `kalvorin FILE` (the menu entry's %f): the file is opened as File → Open opens it, and a
// pipe named there is refused at once as it is from the menu.
void TestRequirementFile::fileNamedOnTheCommandLineIsOpened() {
  Windows w;
  RequirementFileCommands& files = *w.Main().FileCommands;
  const QStringList empty = Snapshot(w);
  // The first argument is the program's own name, so a list of one means no file was given. The
  // call returns false without a message, which the check for no messages further down covers too.
  QVERIFY(!files.OpenFromArguments({QStringLiteral("kalvorin")}));
  QCOMPARE(Snapshot(w), empty);
  WriteFile(Path("named.kalvorin.json"), WorkedBandpass);
  QVERIFY(files.OpenFromArguments({QStringLiteral("kalvorin"), Path("named.kalvorin.json")}));
  QCOMPARE(w.TakeMessages(), QStringList());
  QCOMPARE(w.Main().CSpinEdit1->value(), 8);
  QCOMPARE(w.Table().Text(VariantCell(1, Field::F4)), Num("2306.153641"));
  const QStringList opened = Snapshot(w);
  const QString fifo = Path("named-pipe");
  // Must succeed outright: the name differs from the pipe made for the table of irregular files,
  // so nothing can be there yet.
  QVERIFY(mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
  QVERIFY(!files.OpenFromArguments({QStringLiteral("kalvorin"), fifo}));
  QCOMPARE(w.TakeMessages(), QStringList{FromCore(kalvorin::core::FileMessage(
                                 ToCore(QDir::toNativeSeparators(fifo)), kalvorin::core::messages::FileNotRegular))});
  QCOMPARE(Snapshot(w), opened);
}

// The .moc file is included below because the class with Q_OBJECT is defined in this source file
// and not in a header; without it the class would have no meta-object code to link.
KALVORIN_GUI_TEST_MAIN(TestRequirementFile)
#include "tst_requirement_file.moc"
