// The dark look: when the program starts dark, the palette it brings, and that switching
// it on while a design is shown leaves every text, curve, mask and grid of the plot and
// every cell of the table readable on its ground; switching it off brings the desktop's
// look back.

#include <QAreaSeries>
#include <QChart>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QLineSeries>
#include <QScatterSeries>
#include <QSettings>
#include <QStyle>
#include <QtTest>
#include <cmath>

#include "design_file_support.h"
#include "gui/appearance.h"
#include "gui/comparison_window.h"
#include "gui/plot_chart_view.h"
#include "gui/response_pane.h"

using namespace kalvorin::gui;
using namespace kalvorin::gui::testing;

namespace {

// A translucent colour as it shows over an opaque ground.
QColor Over(const QColor& c, const QColor& ground) {
  const double a = c.alphaF();
  return QColor::fromRgbF(static_cast<float>(a * c.redF() + (1 - a) * ground.redF()),
                          static_cast<float>(a * c.greenF() + (1 - a) * ground.greenF()),
                          static_cast<float>(a * c.blueF() + (1 - a) * ground.blueF()));
}

constexpr double TextContrast = 4.5;
constexpr double LineContrast = 3.0;
// The grid and the mask's area are meant to stay behind the curves, yet be seen.
constexpr double GridContrast = 1.5;
constexpr double AreaContrast = 1.2;

// Two variants plotted: the worked bandpass's first and, added with Ctrl, its eleventh.
void PlotTwoVariants(Windows& w) {
  DesignTable& t = w.Table();
  QTest::mouseClick(t.viewport(), Qt::LeftButton, Qt::ControlModifier, t.CellRect(VariantCell(11, Field::F1)).center());
  QTRY_COMPARE(w.Main().PlottedVariants.size(), size_t{2});
  w.Main().Pane->Flush();
}

}  // namespace

class TestDarkLook : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void startsDarkByTheStoredChoiceElseByTheDesktop_data();
  void startsDarkByTheStoredChoiceElseByTheDesktop();
  void darkPaletteTextsContrastWithTheirGrounds();
  void lookSwitchedWhileADesignIsShownLeavesEverythingReadable_data();
  void lookSwitchedWhileADesignIsShownLeavesEverythingReadable();
  void switchingBackRestoresTheDesktopLookAndTheChoiceIsKept();
  void comparisonChartTakesTheDarkLook();

 private:
  QTemporaryDir dir;
};

void TestDarkLook::initTestCase() {
  QVERIFY(dir.isValid());
  // The choice goes into settings of the test's own.
  qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
}

// Each test starts in the desktop's look with no choice stored.
void TestDarkLook::init() {
  ApplyDarkLook(false);
  QSettings().remove(QStringLiteral("view/darkLook"));
}

void TestDarkLook::startsDarkByTheStoredChoiceElseByTheDesktop_data() {
  QTest::addColumn<int>("stored");  // -1 no choice stored, else the choice
  QTest::addColumn<QString>("gtkTheme");
  QTest::addColumn<bool>("dark");
  QTest::newRow("no choice, no theme") << -1 << QString() << false;
  QTest::newRow("no choice, Adwaita") << -1 << QStringLiteral("Adwaita") << false;
  QTest::newRow("no choice, Adwaita:dark") << -1 << QStringLiteral("Adwaita:dark") << true;
  QTest::newRow("no choice, Arc-Dark") << -1 << QStringLiteral("Arc-Dark") << true;
  QTest::newRow("no choice, a name holding dark") << -1 << QStringLiteral("Darkroom") << false;
  QTest::newRow("chosen light over Adwaita:dark") << 0 << QStringLiteral("Adwaita:dark") << false;
  QTest::newRow("chosen dark over Adwaita") << 1 << QStringLiteral("Adwaita") << true;
}

void TestDarkLook::startsDarkByTheStoredChoiceElseByTheDesktop() {
  QFETCH(int, stored);
  QFETCH(QString, gtkTheme);
  QFETCH(bool, dark);
  QSettings settings(dir.filePath(QStringLiteral("choice.conf")), QSettings::IniFormat);
  settings.clear();
  if (stored >= 0) StoreDarkChoice(settings, stored == 1);
  QCOMPARE(StartsDark(settings, gtkTheme), dark);
}

// Every text role on the grounds it is drawn on, in the groups a user reads.
void TestDarkLook::darkPaletteTextsContrastWithTheirGrounds() {
  const QPalette p = DarkPalette();
  QVERIFY(IsDarkPalette(p));
  const std::pair<QPalette::ColorRole, QPalette::ColorRole> pairs[] = {
      {QPalette::WindowText, QPalette::Window}, {QPalette::Text, QPalette::Base},
      {QPalette::Text, QPalette::AlternateBase}, {QPalette::ButtonText, QPalette::Button},
      {QPalette::HighlightedText, QPalette::Highlight}, {QPalette::ToolTipText, QPalette::ToolTipBase},
      {QPalette::Link, QPalette::Base}};
  for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
    for (const auto& [text, ground] : pairs)
      QVERIFY2(Contrast(p.color(g, text), p.color(g, ground)) >= 7.0,
               qPrintable(QStringLiteral("roles %1 on %2").arg(text).arg(ground)));
  // Disabled texts are dimmer, still legible; the highlight stands out from the ground.
  QVERIFY(Contrast(p.color(QPalette::Disabled, QPalette::Text), p.color(QPalette::Disabled, QPalette::Base)) >= 3.0);
  QVERIFY(Contrast(p.color(QPalette::Highlight), p.color(QPalette::Base)) >= LineContrast);
}

void TestDarkLook::lookSwitchedWhileADesignIsShownLeavesEverythingReadable_data() {
  QTest::addColumn<bool>("dark");
  QTest::newRow("desktop look") << false;
  QTest::newRow("dark look") << true;
}

void TestDarkLook::lookSwitchedWhileADesignIsShownLeavesEverythingReadable() {
  QFETCH(bool, dark);
  Windows w;
  QVERIFY(OpenDesign(w, dir, WorkedBandpass));
  PlotTwoVariants(w);
  TForm1& m = w.Main();
  // Switched as the user does it, with a design on screen.
  m.ActionDarkLook->setChecked(dark);
  QCoreApplication::processEvents();
  QCOMPARE(DarkLookApplied(), dark);
  ResponsePane* pane = m.Pane;
  pane->Flush();
  QChart* chart = pane->Chart;
  const QColor ground = chart->backgroundBrush().color();
  QCOMPARE(ground, pane->palette().color(QPalette::Base));
  QCOMPARE(IsDarkPalette(pane->palette()), dark);

  // Texts: the axes' labels and titles, the 2 and 5 between the decades, the legend.
  for (QAbstractAxis* axis : chart->axes()) {
    QVERIFY(Contrast(axis->labelsBrush().color(), ground) >= TextContrast);
    QVERIFY(Contrast(axis->titleBrush().color(), ground) >= TextContrast);
    QVERIFY(Contrast(Over(axis->gridLineColor(), ground), ground) >= GridContrast);
    QVERIFY(Contrast(Over(axis->linePenColor(), ground), ground) >= LineContrast);
  }
  int logLabels = 0;
  for (QGraphicsItem* item : chart->childItems())
    if (auto* text = dynamic_cast<QGraphicsSimpleTextItem*>(item); text && text->isVisible()) {
      ++logLabels;
      QVERIFY2(Contrast(text->brush().color(), ground) >= TextContrast, qPrintable(text->text()));
    }
  QVERIFY(logLabels > 0);
  QVERIFY(Contrast(chart->legend()->labelColor(), ground) >= TextContrast);

  // The mask, the curves and their edge marks.
  int masks = 0, curves = 0;
  for (QAbstractSeries* s : chart->series()) {
    if (auto* area = qobject_cast<QAreaSeries*>(s)) {
      ++masks;
      QVERIFY2(Contrast(Over(area->color(), ground), ground) >= AreaContrast, qPrintable(area->objectName()));
      QVERIFY2(Contrast(Over(area->borderColor(), ground), ground) >= LineContrast, qPrintable(area->objectName()));
    } else if (auto* marks = qobject_cast<QScatterSeries*>(s)) {
      QVERIFY2(Contrast(Over(marks->color(), ground), ground) >= LineContrast, qPrintable(marks->objectName()));
    } else if (auto* line = qobject_cast<QLineSeries*>(s)) {
      ++curves;
      QVERIFY2(Contrast(line->pen().color(), ground) >= LineContrast, qPrintable(line->objectName()));
    }
  }
  QVERIFY(masks >= 3);
  QCOMPARE(curves, 2);

  // The table: no cell keeps a ground of the other look under this look's text, and the
  // mark of a plotted row is its curve's colour.
  DesignTable& t = w.Table();
  for (int i = 0; i < 2; ++i) {
    const int variant = m.PlottedVariants[static_cast<size_t>(i)];
    const QTableWidgetItem* number = t.item(VariantNumberCell(variant).Row, VariantNumberCell(variant).Column);
    QTRY_COMPARE(number->background().color(), ResponsePane::SeriesColour(i, ground));
  }
  const QPalette& tp = t.palette();
  for (int row = 0; row < TableRows; ++row) {
    for (int column = 0; column < TableColumns; ++column) {
      const QTableWidgetItem* item = t.item(row, column);
      if (!item) continue;
      const QColor bg = item->background().style() != Qt::NoBrush ? item->background().color() : tp.color(QPalette::Base);
      const bool mark = column == 0 && row >= 1 &&
                        std::count(m.PlottedVariants.begin(), m.PlottedVariants.end(), row) > 0;
      QVERIFY2(mark || (bg.lightness() < 128) == dark,
               qPrintable(QStringLiteral("cell %1,%2 on %3").arg(row).arg(column).arg(bg.name())));
      if (item->text().isEmpty()) continue;
      const QColor fg = item->foreground().style() != Qt::NoBrush ? item->foreground().color() : tp.color(QPalette::Text);
      QVERIFY2(Contrast(fg, bg) >= TextContrast,
               qPrintable(QStringLiteral("cell %1,%2: %3 on %4").arg(row).arg(column).arg(fg.name(), bg.name())));
    }
  }
  m.ActionDarkLook->setChecked(false);
}

void TestDarkLook::switchingBackRestoresTheDesktopLookAndTheChoiceIsKept() {
  const QString desktopStyle = QApplication::style()->name();
  const QColor desktopBase = QApplication::palette().color(QPalette::Base);
  {
    Windows w;
    QAction* action = w.Main().ActionDarkLook;
    QCOMPARE(action->text(), QStringLiteral("Тёмная тема"));
    QVERIFY(action->isCheckable());
    QVERIFY(!action->isChecked());
    action->setChecked(true);
    QCOMPARE(QApplication::style()->name().toLower(), QStringLiteral("fusion"));
    QCOMPARE(QApplication::palette().color(QPalette::Base), DarkPalette().color(QPalette::Base));
    QVERIFY(QSettings().value(QStringLiteral("view/darkLook")).toBool());
    QVERIFY(StartsDark(QSettings(), QString()));
  }
  {
    // A new window set shows the look in force.
    Windows w;
    QAction* action = w.Main().ActionDarkLook;
    QVERIFY(action->isChecked());
    action->setChecked(false);
    QCOMPARE(QApplication::style()->name(), desktopStyle);
    QCOMPARE(QApplication::palette().color(QPalette::Base), desktopBase);
    QVERIFY(!StartsDark(QSettings(), QStringLiteral("Adwaita:dark")));
  }
}

// The comparison window's chart: its ground, texts, grid, curves and the mark of the order
// on screen in the dark look's colours (it kept Qt Charts' white theme under light marks).
void TestDarkLook::comparisonChartTakesTheDarkLook() {
  Windows w;
  QVERIFY(OpenDesign(w, dir, WorkedBandpass));
  TForm1& m = w.Main();
  m.ShowComparison();
  ComparisonWindow* comparison = m.Comparison;
  QTRY_VERIFY(!comparison->Busy());
  m.ActionDarkLook->setChecked(true);
  QCoreApplication::processEvents();
  QChart* chart = comparison->Chart;
  const QColor ground = chart->backgroundBrush().color();
  QCOMPARE(ground, DarkPalette().color(QPalette::Base));
  QVERIFY(!chart->axes().isEmpty());
  for (QAbstractAxis* axis : chart->axes()) {
    QVERIFY(Contrast(axis->labelsBrush().color(), ground) >= TextContrast);
    QVERIFY(Contrast(axis->titleBrush().color(), ground) >= TextContrast);
    QVERIFY(Contrast(Over(axis->gridLineColor(), ground), ground) >= GridContrast);
  }
  QVERIFY(Contrast(chart->legend()->labelColor(), ground) >= TextContrast);
  int curves = 0, marks = 0;
  for (QAbstractSeries* s : chart->series()) {
    if (auto* mark = qobject_cast<QScatterSeries*>(s)) {
      ++marks;
      QVERIFY(Contrast(mark->borderColor(), ground) >= LineContrast);
    } else if (auto* line = qobject_cast<QLineSeries*>(s)) {
      ++curves;
      QVERIFY2(Contrast(line->pen().color(), ground) >= LineContrast, qPrintable(line->objectName()));
    }
  }
  QCOMPARE(curves, 4);
  QCOMPARE(marks, 1);
  m.ActionDarkLook->setChecked(false);
}

KALVORIN_GUI_TEST_MAIN(TestDarkLook)
#include "tst_dark_look.moc"
