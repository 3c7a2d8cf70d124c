// Where the keyboard focus is, a user can see: Tab walks the whole focus chain of the main
// window, of the two dialogs and of the coefficients and comparison windows, and every widget it reaches looks different while it has
// the focus — by more than a text caret, so a frame or a marked cell, not a blinking line.

#include <QApplication>
#include <QImage>
#include <QtTest>

#include "design_file_support.h"
#include "gui/coefficients_window.h"
#include "gui/comparison_window.h"
#include "gui/plot_chart_view.h"
#include "gui/response_pane.h"

using namespace kalvorin::gui;
using namespace kalvorin::gui::testing;

namespace {

// The pixels of two pictures of one widget that a user tells apart: a channel changed by
// more than a shade (antialiasing and the caret's blending stay below it).
constexpr int NoticeableStep = 48;

int ChangedPixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return a.width() * a.height();
  const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
  int changed = 0;
  for (int row = 0; row < x.height(); ++row) {
    const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
    const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
    for (int column = 0; column < x.width(); ++column) {
      const int step = std::max({std::abs(qRed(p[column]) - qRed(q[column])),
                                 std::abs(qGreen(p[column]) - qGreen(q[column])),
                                 std::abs(qBlue(p[column]) - qBlue(q[column]))});
      if (step > NoticeableStep) ++changed;
    }
  }
  return changed;
}

// A caret is one line of text tall and a pixel or two wide; a focus frame or a marked cell
// changes at least two sides of a text line. Fewer changed pixels than that, and the user
// has to hunt for the focus.
int LeastVisibleChange(const QWidget* widget) { return 4 * widget->fontMetrics().height(); }

QString Describe(const QWidget* widget) {
  return QStringLiteral("%1 (%2)").arg(widget->objectName(), QString::fromLatin1(widget->metaObject()->className()));
}

// The picture of a widget as the screen shows it now, with the caret steady (a blinking
// caret would make two pictures differ by chance).
QImage Picture(QWidget* widget) {
  QCoreApplication::processEvents();
  return widget->grab().toImage();
}

}  // namespace

class TestFocusVisible : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void everyTabStopShowsItsFocus_data();
  void everyTabStopShowsItsFocus();
  void chartFocusFrameTakesThePalettesHighlight_data();
  void chartFocusFrameTakesThePalettesHighlight();

 private:
  QTemporaryDir dir;
};

void TestFocusVisible::initTestCase() {
  // The caret drawn all the time, never blinking away between two pictures.
  QApplication::setCursorFlashTime(0);
}

void TestFocusVisible::everyTabStopShowsItsFocus_data() {
  QTest::addColumn<int>("window");
  QTest::addColumn<bool>("designed");
  QTest::addColumn<bool>("cellChosen");
  QTest::addColumn<int>("leastStops");
  // The main window: the three selectors, "Помощь", the tolerance system, "Исходные
  // параметры", the order box (once a design is on screen), the table with no cell chosen
  // yet or with the worked design, the plot's controls and its chart.
  QTest::newRow("main window before a design") << 0 << false << false << 11;
  QTest::newRow("main window with a design") << 0 << true << false << 12;
  // A clicked cell is selected and current: the focus frame must show on the selection's
  // colour too.
  QTest::newRow("main window, a cell chosen") << 0 << true << true << 12;
  // The requirements dialog: six edits and two buttons.
  QTest::newRow("requirements dialog") << 1 << true << false << 8;
  // The sampling dialog: the edit and two buttons.
  QTest::newRow("sampling dialog") << 2 << true << false << 3;
  // The coefficients window: its tabs, the table of the tab shown and its buttons.
  QTest::newRow("coefficients window") << 3 << true << false << 3;
  // The comparison window: the steps, the quantity, the two buttons and the table (the
  // chart has no keys).
  QTest::newRow("comparison window") << 4 << true << false << 5;
}

void TestFocusVisible::everyTabStopShowsItsFocus() {
  QFETCH(int, window);
  QFETCH(bool, designed);
  QFETCH(bool, cellChosen);
  QFETCH(int, leastStops);
  Windows w;
  // The worked bandpass on screen: the order box is enabled, the table full, a curve drawn.
  if (designed) QVERIFY(OpenDesign(w, dir, WorkedBandpass));
  if (cellChosen) ClickCell(w.Table(), VariantCell(3, Field::F1));
  QWidget* shown = &w.Main();
  if (window == 1) {
    OpenRequirementsDialog(w);
    shown = &w.Dialog();
  } else if (window == 2) {
    w.Sampling().show();
    shown = &w.Sampling();
  } else if (window == 3) {
    w.Main().ShowCoefficients();
    shown = w.Main().Coefficients;
  } else if (window == 4) {
    w.Main().ShowComparison();
    QTRY_VERIFY(!w.Main().Comparison->Busy());
    shown = w.Main().Comparison;
  }
  shown->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(shown));
  QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == shown);

  // Round the chain once, each widget reached by Tab (the focus a window gives when it
  // opens is shown only once the keyboard moves it, as on every desktop): Tab until a
  // widget comes back.
  QWidget* opened = QApplication::focusWidget();
  QTest::keyClick(opened, Qt::Key_Tab);
  QTRY_VERIFY(QApplication::focusWidget() != opened);
  QList<QWidget*> stops;
  QStringList unseen;
  for (int step = 0; step < 100; ++step) {
    QWidget* focused = QApplication::focusWidget();
    QVERIFY(focused);
    if (stops.contains(focused)) break;
    stops << focused;
    const QImage withFocus = Picture(focused);
    QTest::keyClick(focused, Qt::Key_Tab);
    QTRY_VERIFY2(QApplication::focusWidget() != focused, qPrintable(Describe(focused)));
    const QImage without = Picture(focused);
    const int changed = ChangedPixels(withFocus, without);
    if (changed < LeastVisibleChange(focused))
      unseen << QStringLiteral("%1: %2 pixels change with the focus").arg(Describe(focused)).arg(changed);
  }
  QVERIFY2(unseen.isEmpty(), qPrintable(unseen.join(QLatin1Char('\n'))));
  QVERIFY2(stops.size() >= leastStops, qPrintable(QString::number(stops.size())));
}

void TestFocusVisible::chartFocusFrameTakesThePalettesHighlight_data() {
  QTest::addColumn<QColor>("highlight");
  QTest::newRow("magenta") << QColor(200, 30, 160);
  QTest::newRow("orange") << QColor(240, 140, 0);
}

// The chart's frame is drawn in the palette's highlight colour, whatever it is, on all four
// sides, and only while the chart has the focus.
void TestFocusVisible::chartFocusFrameTakesThePalettesHighlight() {
  QFETCH(QColor, highlight);
  Windows w;
  QVERIFY(OpenDesign(w, dir, WorkedBandpass));
  w.Main().activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&w.Main()));
  QWidget* chart = w.Main().Pane->ChartView;
  QPalette p = chart->palette();
  p.setColor(QPalette::Highlight, highlight);
  chart->setPalette(p);
  chart->setFocus(Qt::TabFocusReason);
  QTRY_VERIFY(chart->hasFocus());
  const QImage focused = Picture(chart);
  const int wide = focused.width(), high = focused.height();
  const QPoint sides[] = {{wide / 2, 0}, {wide / 2, high - 1}, {0, high / 2}, {wide - 1, high / 2}};
  for (const QPoint& at : sides) QCOMPARE(focused.pixelColor(at).rgb(), highlight.rgb());
  w.Main().Pane->ViewBox->setFocus(Qt::TabFocusReason);
  QTRY_VERIFY(!chart->hasFocus());
  const QImage unfocused = Picture(chart);
  for (const QPoint& at : sides) QVERIFY(unfocused.pixelColor(at).rgb() != highlight.rgb());
}

KALVORIN_GUI_TEST_MAIN(TestFocusVisible)
#include "tst_focus_visible.moc"
