// The coefficients window (Ctrl+K) of the selected variant: as many sections as the
// filter has, copy as tab-separated text, CSV and JSON files that read back to the
// numbers shown and are the command line's own, and the command line's scipy statement.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QStatusBar>
#include <QProcess>
#include <QPushButton>
#include <QCheckBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include <cerrno>

#include "core/file_write_reason.h"
#include "core/requirement_file.h"
#include "core/messages.h"
#include "core/quantized_filter.h"
#include "core/realization_text.h"
#include "core/variant_filter.h"
#include "design_file_support.h"
#include "gui/coefficients_window.h"
#include "gui/design_table.h"
#include "gui/response_pane.h"
#include "gui/table_map.h"

using namespace kalvorin::gui;
using namespace kalvorin::gui::testing;

namespace {

// The worked bandpass as the command line states it.
const QStringList WorkedBandpassArguments = {
    QStringLiteral("--kind"),   QStringLiteral("bandpass"), QStringLiteral("--approx"),
    QStringLiteral("zolotarev-cauer"), QStringLiteral("--passband"), QStringLiteral("1"),
    QStringLiteral("--stopband"), QStringLiteral("40"), QStringLiteral("--edges"),
    QStringLiteral("800,1000,2000,2500"), QStringLiteral("--fs"), QStringLiteral("8000")};

QByteArray RunCli(const QStringList& arguments) {
  QProcess cli;
  cli.start(QStringLiteral(KALVORIN_CLI_PATH), arguments);
  if (!cli.waitForFinished(30000)) return {};
  return cli.readAllStandardOutput();
}

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QVector<QVector<double>> TableNumbers(const QTableWidget* t, int firstColumn) {
  QVector<QVector<double>> rows;
  for (int r = 0; r < t->rowCount(); ++r) {
    QVector<double> row;
    for (int c = firstColumn; c < t->columnCount(); ++c) row << t->item(r, c)->text().toDouble();
    rows << row;
  }
  return rows;
}

CoefficientsWindow* OpenWindow(Windows& w) {
  w.Main().ActionCoefficients->trigger();
  return w.Main().Coefficients;
}

}  // namespace

class TestCoefficientsWindow : public QObject {
  Q_OBJECT

 private slots:
  void disabledWithoutADesign();
  void ctrlKInTheOrderBoxOpensTheWindowInsteadOfDeletingText();
  void sectionsOfTheWorkedBandpass();
  void copyIsTabSeparatedWithCaptions();
  void savedCsvAndJsonAreTheCommandLinesAndReadBack();
  void pythonLineIsTheCommandLines();
  void followsTheSelectedVariant();
  void failedSaveKeepsTheOldFileAndSaysWhy();
  void realizationOfTheShortestWordLength_data();
  void realizationOfTheShortestWordLength();
  void quantizedCurveOverTheExactOne();
  void shortestWordLengthsAsTooltipsOfTheTable();
  void shortestWordLengthsOnceTheOrderBoxStops();
  void ctrlKOpensTheVariantSelectedFromTheKeyboard();

 private:
  QTemporaryDir dir;
};

void TestCoefficientsWindow::disabledWithoutADesign() {
  Windows w;
  QVERIFY(!w.Main().ActionCoefficients->isEnabled());
  QCOMPARE(w.Main().ActionCoefficients->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));
  QCOMPARE(w.Main().ActionCoefficients->text(), QStringLiteral("Коэффициенты…"));
}

void TestCoefficientsWindow::ctrlKInTheOrderBoxOpensTheWindowInsteadOfDeletingText() {
  Windows w;
  QVERIFY(OpenDesign(w, dir, WorkedBandpass));
  TForm1& m = w.Main();
  // Under the desktop's key bindings (X11) a line edit claims Ctrl+K, "delete to the end of
  // the line", before shortcuts see it; the window keeps that claim from reaching its
  // line edits. The claim is asked for with a ShortcutOverride event: it must not arrive.
  QLineEdit* orderText = m.CSpinEdit1->findChild<QLineEdit*>();
  struct Spy : QObject {
    int Seen = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::ShortcutOverride) ++Seen;
      return false;
    }
  } spy;
  orderText->installEventFilter(&spy);
  QKeyEvent ctrlK(QEvent::ShortcutOverride, Qt::Key_K, Qt::ControlModifier);
  QApplication::sendEvent(orderText, &ctrlK);
  QCOMPARE(spy.Seen, 0);
  QVERIFY(!ctrlK.isAccepted());
  // Other keys reach it as before.
  QKeyEvent ctrlA(QEvent::ShortcutOverride, Qt::Key_A, Qt::ControlModifier);
  QApplication::sendEvent(orderText, &ctrlA);
  QCOMPARE(spy.Seen, 1);
  orderText->removeEventFilter(&spy);

  m.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&m));
  orderText->setFocus();
  QTest::keyClick(orderText, Qt::Key_K, Qt::ControlModifier);
  QTRY_VERIFY(m.Coefficients->isVisible());
  QCOMPARE(m.CSpinEdit1->value(), 8);
}

// The variant row reached with the arrow keys is the selected one: Ctrl+K opens its filter
// (it used to open the plotted variant, variant 1 at first, whatever was selected).
void TestCoefficientsWindow::ctrlKOpensTheVariantSelectedFromTheKeyboard() {
  Windows w;
  QVERIFY(OpenDesign(w, dir, WorkedBandpass));
  TForm1& m = w.Main();
  m.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&m));
  DesignTable& t = w.Table();
  ClickCell(t, VariantCell(2, Field::First));
  QCOMPARE(m.PlottedVariants, std::vector<int>{2});
  for (int i = 0; i < 3; ++i) X11KeyClick(&t, Qt::Key_Down);
  QCOMPARE(t.currentRow(), 5);
  X11KeyClick(&t, Qt::Key_K, Qt::ControlModifier);
  QTRY_VERIFY(m.Coefficients->isVisible());
  QCOMPARE(m.PlottedVariants.front(), 5);
  QVERIFY2(m.Coefficients->windowTitle().endsWith(FromCore(kalvorin::core::messages::PlotVariant) + QStringLiteral("5")),
           qPrintable(m.Coefficients->windowTitle()));
}

void TestCoefficientsWindow::sectionsOfTheWorkedBandpass() {
  Windows w;
  QVERIFY(OpenDesign(w, dir, WorkedBandpass));
  QVERIFY(w.Main().ActionCoefficients->isEnabled());
  CoefficientsWindow* c = OpenWindow(w);
  QVERIFY(c->isVisible());
  // A bandpass of prototype order N has 2N poles: N second-order sections.
  QCOMPARE(w.Main().State.Order, 4);
  QCOMPARE(c->Sections->rowCount(), 4);
  QCOMPARE(c->Sections->columnCount(), 7);
  QCOMPARE(c->Sections->horizontalHeaderItem(1)->text(), QStringLiteral("b0"));
  QCOMPARE(c->Sections->item(3, 0)->text(), QStringLiteral("4"));
  // Digital sections: a0 = 1.
  for (int r = 0; r < 4; ++r) QCOMPARE(c->Sections->item(r, 4)->text(), QStringLiteral("1"));
  // Eight zeros, eight poles, then the gain and its logarithm.
  QCOMPARE(c->Zpk->rowCount(), 8 + 8 + 2);
  QCOMPARE(c->Zpk->item(0, 0)->text(), QStringLiteral("нуль"));
  QCOMPARE(c->Zpk->item(8, 0)->text(), QStringLiteral("полюс"));
  QCOMPARE(c->Zpk->item(16, 0)->text(), QStringLiteral("k"));
  QVERIFY(c->Title->text().startsWith(QStringLiteral("Вариант 1")));
  // Read-only.
  QCOMPARE(c->Sections->editTriggers(), QAbstractItemView::NoEditTriggers);
}

void TestCoefficientsWindow::copyIsTabSeparatedWithCaptions() {
  Windows w;
  QVERIFY(OpenDesign(w, dir, WorkedBandpass));
  CoefficientsWindow* c = OpenWindow(w);
  QApplication::clipboard()->clear();
  QTest::keyClick(c, Qt::Key_C, Qt::ControlModifier);
  const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  QCOMPARE(lines.size(), 1 + 4);
  QCOMPARE(lines[0], QStringLiteral("Звено\tb0\tb1\tb2\ta0\ta1\ta2"));
  QCOMPARE(lines[2].split(QLatin1Char('\t')).size(), 7);
  QCOMPARE(lines[2].split(QLatin1Char('\t'))[1], c->Sections->item(1, 1)->text());
  // A selection copies only its cells.
  c->Sections->setCurrentCell(0, 1);
  c->Sections->setRangeSelected(QTableWidgetSelectionRange(0, 1, 1, 2), true);
  QTest::keyClick(c, Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(QApplication::clipboard()->text(),
           c->Sections->item(0, 1)->text() + "\t" + c->Sections->item(0, 2)->text() + "\n" +
               c->Sections->item(1, 1)->text() + "\t" + c->Sections->item(1, 2)->text() + "\n");
}

void TestCoefficientsWindow::savedCsvAndJsonAreTheCommandLinesAndReadBack() {
  Windows w;
  QVERIFY(OpenDesign(w, dir, WorkedBandpass));
  CoefficientsWindow* c = OpenWindow(w);
  const QVector<QVector<double>> shown = TableNumbers(c->Sections, 1);

  const QString json = dir.filePath(QStringLiteral("filter.json"));
  QVERIFY(c->SaveJson(json));
  QStringList args = WorkedBandpassArguments;
  args << QStringLiteral("--variant") << QStringLiteral("1") << QStringLiteral("--filter") << QStringLiteral("sos")
       << QStringLiteral("--format") << QStringLiteral("json");
  QCOMPARE(ReadFile(json), RunCli(args));
  const QJsonObject design = QJsonDocument::fromJson(ReadFile(json)).object();
  const QJsonArray sos =
      design.value(QStringLiteral("variants")).toArray()[0].toObject().value(QStringLiteral("filter")).toObject().value(QStringLiteral("sos")).toArray();
  QCOMPARE(sos.size(), shown.size());
  for (int r = 0; r < sos.size(); ++r)
    for (int i = 0; i < 6; ++i) QCOMPARE(sos[r].toArray()[i].toDouble(), shown[r][i]);

  const QString csv = dir.filePath(QStringLiteral("filter.csv"));
  QVERIFY(c->SaveCsv(csv));
  args.replace(args.size() - 1, QStringLiteral("csv"));
  QCOMPARE(ReadFile(csv), RunCli(args));
  // The section records close the file: variant, section, b0 .. a2.
  const QList<QByteArray> records = ReadFile(csv).split('\n');
  QVector<QVector<double>> read;
  for (const QByteArray& record : records) {
    const QList<QByteArray> fields = record.trimmed().split(',');
    if (fields.size() == 8 && fields[0] == "1" && fields[1] != "Звено") {
      QVector<double> row;
      for (int i = 2; i < 8; ++i) row << fields[i].toDouble();
      read << row;
    }
  }
  QCOMPARE(read, shown);
  // A script reads the file as it is: numpy.loadtxt after the one caption line gives the
  // variant, the section and the six coefficients of each section, exactly as shown.
  QProcess python;
  python.start(QStringLiteral(KALVORIN_PYTHON),
               {QStringLiteral("-c"),
                QStringLiteral("import sys, numpy\n"
                               "m = numpy.loadtxt(sys.argv[1], delimiter=',', skiprows=1, ndmin=2)\n"
                               "print(m.shape[0], m.shape[1])\n"
                               "for row in m: print(' '.join(repr(float(x)) for x in row))"),
                csv});
  QVERIFY(python.waitForFinished(60000));
  QCOMPARE(python.exitCode(), 0);
  const QList<QByteArray> lines = python.readAllStandardOutput().trimmed().split('\n');
  QCOMPARE(lines.front(), QByteArray::number(shown.size()) + " 8");
  QVector<QVector<double>> loaded;
  for (qsizetype r = 1; r < lines.size(); ++r) {
    const QList<QByteArray> numbers = lines[r].split(' ');
    QCOMPARE(numbers.size(), 8);
    QCOMPARE(numbers[0].toDouble(), 1.0);
    QCOMPARE(numbers[1].toDouble(), double(r));
    QVector<double> row;
    for (int i = 2; i < 8; ++i) row << numbers[i].toDouble();
    loaded << row;
  }
  QCOMPARE(loaded, shown);
}

void TestCoefficientsWindow::pythonLineIsTheCommandLines() {
  Windows w;
  QVERIFY(OpenDesign(w, dir, WorkedBandpass));
  CoefficientsWindow* c = OpenWindow(w);
  QTest::mouseClick(c->ScipyButton, Qt::LeftButton);
  QStringList args = WorkedBandpassArguments;
  args << QStringLiteral("--variant") << QStringLiteral("1") << QStringLiteral("--format") << QStringLiteral("scipy");
  // The command line's statement after the import that makes it run.
  const QString copied = QApplication::clipboard()->text();
  QCOMPARE(copied + "\n", QStringLiteral("import scipy.signal\n") + QString::fromUtf8(RunCli(args)));
  QVERIFY(copied.startsWith(QStringLiteral("import scipy.signal\nsos = scipy.signal.ellip(4, ")));
  QCOMPARE(w.Main().StatusBar->currentMessage(), FromCore(kalvorin::core::messages::ScipyCopied));
  // Pasted into Python it runs and builds the four sections of the design.
  QProcess python;
  python.start(QStringLiteral(KALVORIN_PYTHON), {QStringLiteral("-c"), copied + QStringLiteral("\nprint(len(sos))")});
  QVERIFY(python.waitForFinished(60000));
  QCOMPARE(python.exitCode(), 0);
  QCOMPARE(python.readAllStandardOutput().trimmed(), QByteArray("4"));
}

void TestCoefficientsWindow::followsTheSelectedVariant() {
  Windows w;
  QVERIFY(OpenDesign(w, dir, WorkedBandpass));
  CoefficientsWindow* c = OpenWindow(w);
  QTest::mouseClick(w.Table().viewport(), Qt::LeftButton, Qt::NoModifier,
                    w.Table().CellRect(VariantCell(3, Field::F2)).center());
  QVERIFY(c->Title->text().startsWith(QStringLiteral("Вариант 3")));
  // A raised order: more sections.
  w.Main().CSpinEdit1->stepUp();
  QCOMPARE(c->Sections->rowCount(), 5);
  // At order 10 the same file and the command line with --order agree.
  const QString json = dir.filePath(QStringLiteral("order10.json"));
  QVERIFY(c->SaveJson(json));
  QStringList args = WorkedBandpassArguments;
  args << QStringLiteral("--order") << QStringLiteral("10") << QStringLiteral("--variant") << QStringLiteral("3")
       << QStringLiteral("--filter") << QStringLiteral("sos") << QStringLiteral("--format") << QStringLiteral("json");
  QCOMPARE(ReadFile(json), RunCli(args));
}

// "Сохранить CSV…" and "Сохранить JSON…" onto a full disk replaced the old file with an
// empty one and said nothing: Qt's buffered write failed unseen and the commit renamed the
// empty file. Each save says so now, and the old file stays.
void TestCoefficientsWindow::failedSaveKeepsTheOldFileAndSaysWhy() {
  Windows w;
  QVERIFY(OpenDesign(w, dir, WorkedBandpass));
  CoefficientsWindow* c = OpenWindow(w);
  const QByteArray old = "old\n";
  for (const bool json : {false, true}) {
    const QString path = dir.filePath(json ? QStringLiteral("old.json") : QStringLiteral("old.csv"));
    QVERIFY(WriteTextFile(path, old));
    bool saved = true;
    {
      const FileSizeLimit limit(64);
      QVERIFY(limit.Active());
      saved = json ? c->SaveJson(path) : c->SaveCsv(path);
    }
    QVERIFY(!saved);
    QCOMPARE(w.TakeMessages(),
             QStringList{FromCore(kalvorin::core::FileMessage(ToCore(QDir::toNativeSeparators(path)),
                                                              kalvorin::core::WriteFailureReason(EFBIG)))});
    QCOMPARE(ReadFile(path), old);
  }
}

// The "Реализация" tab at a word length (3 is the box's "минимальная"): the verdict, the
// integer sections, and the header it saves. Rows: word length, what the verdict says.
void TestCoefficientsWindow::realizationOfTheShortestWordLength_data() {
  QTest::addColumn<int>("bits");
  QTest::addColumn<QString>("verdict");
  QTest::addColumn<QString>("headerLine");
  QTest::newRow("shortest") << 3 << QStringLiteral("Кратчайшая длина слова: 12 бит")
                            << QStringLiteral("#define KALVORIN_V1_WORD_LENGTH 12");
  QTest::newRow("8 bits") << 8 << QStringLiteral("требования НЕ выполняет")
                          << QStringLiteral("#define KALVORIN_V1_WORD_LENGTH 8");
  QTest::newRow("16 bits") << 16 << QStringLiteral("устойчив, требования выполняет")
                           << QStringLiteral("#define KALVORIN_V1_WORD_LENGTH 16");
}

void TestCoefficientsWindow::realizationOfTheShortestWordLength() {
  QFETCH(int, bits);
  QFETCH(QString, verdict);
  QFETCH(QString, headerLine);
  Windows w;
  QVERIFY(OpenDesign(w, dir, WorkedBandpass));
  CoefficientsWindow* c = OpenWindow(w);
  c->Tabs->setCurrentWidget(c->Realization);
  QCOMPARE(c->Tabs->tabText(c->Tabs->currentIndex()), QStringLiteral("Реализация"));
  c->WordLength->setValue(bits);
  if (bits == 3) QCOMPARE(c->WordLength->text(), QStringLiteral("минимальная"));
  QVERIFY2(c->Verdict->text().contains(verdict), qPrintable(c->Verdict->text()));
  QCOMPARE(c->Integers->rowCount(), 4);
  QCOMPARE(c->Integers->columnCount(), 7);
  QCOMPARE(c->Integers->horizontalHeaderItem(1)->text(), QStringLiteral("F"));
  QVERIFY(c->HeaderButton->isEnabled());
  const QString path = dir.filePath(QStringLiteral("variant1.h"));
  QVERIFY(c->SaveHeader(path, kalvorin::core::HeaderLayout::C));
  const QByteArray header = ReadFile(path);
  QVERIFY2(header.contains(headerLine.toUtf8()), header.constData());
  QVERIFY(header.contains("kalvorin_v1_filter_fixed"));
}

// With the box ticked the plot draws the rounded sections over the exact curve of the
// shown variant, named with their word length; unticked, the exact curve alone.
void TestCoefficientsWindow::quantizedCurveOverTheExactOne() {
  Windows w;
  QVERIFY(OpenDesign(w, dir, WorkedBandpass));
  CoefficientsWindow* c = OpenWindow(w);
  ResponsePane* pane = w.Main().Pane;
  pane->Flush();
  QCOMPARE(static_cast<int>(pane->Picture().Series.size()), 1);
  c->WordLength->setValue(8);
  c->OnPlot->setChecked(true);
  pane->Flush();
  QCOMPARE(static_cast<int>(pane->Picture().Series.size()), 2);
  QCOMPARE(QString::fromStdString(pane->Picture().Series[1].Name), QStringLiteral("Вариант 1, 8 бит"));
  c->OnPlot->setChecked(false);
  pane->Flush();
  QCOMPARE(static_cast<int>(pane->Picture().Series.size()), 1);
}

// The main table's variant numbers carry each variant's shortest word length once the
// background computation is done; variants 10 and 11 of the worked bandpass have none.
void TestCoefficientsWindow::shortestWordLengthsAsTooltipsOfTheTable() {
  Windows w;
  QVERIFY(OpenDesign(w, dir, WorkedBandpass));
  const TableCell one = VariantNumberCell(1);
  QTRY_COMPARE_WITH_TIMEOUT(w.Table().item(one.Row, one.Column)->toolTip(), QStringLiteral("Кратчайшая длина слова: 12 бит"),
                            20000);
  const TableCell ten = VariantNumberCell(10);
  QVERIFY(w.Table().item(ten.Row, ten.Column)->toolTip().startsWith(QStringLiteral("Кратчайшая длина слова: нет")));
}

// Stepping the order box through several designs computed the word lengths of every step,
// all at once, on every core, while the window drew the next one: now once, for the
// design the box stops at, and its tooltips are that design's.
void TestCoefficientsWindow::shortestWordLengthsOnceTheOrderBoxStops() {
  Windows w;
  QVERIFY(OpenDesign(w, dir, WorkedBandpass));
  const TableCell one = VariantNumberCell(1);
  QTRY_VERIFY_WITH_TIMEOUT(!w.Table().item(one.Row, one.Column)->toolTip().isEmpty(), 20000);
  const int before = w.Main().WordLengthComputations();
  const int firstOrder = w.Main().State.Order;
  for (int step = 0; step < 4; ++step) w.Main().CSpinEdit1->stepUp();
  QCOMPARE(w.Main().State.Order, firstOrder + 4);
  QVERIFY(w.Table().item(one.Row, one.Column)->toolTip().isEmpty());
  QTRY_VERIFY_WITH_TIMEOUT(!w.Table().item(one.Row, one.Column)->toolTip().isEmpty(), 20000);
  QCOMPARE(w.Main().WordLengthComputations() - before, 1);
  const kalvorin::core::Choices choices = *w.Main().Model.Designed();
  const auto filters = kalvorin::core::FiltersOfVariants(w.Main().State, choices);
  const auto lengths = kalvorin::core::ShortestWordLengths(w.Main().State, choices, filters);
  QCOMPARE(w.Table().item(one.Row, one.Column)->toolTip(),
           QString::fromStdString(kalvorin::core::ShortestWordLengthText(lengths[0])));
}

KALVORIN_GUI_TEST_MAIN(TestCoefficientsWindow)
#include "tst_coefficients_window.moc"
