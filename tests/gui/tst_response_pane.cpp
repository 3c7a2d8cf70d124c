// The response pane below the table, driven through the real window: the empty grid with
// its hint, the tolerance mask of the worked design, the axis, the views, and which
// variants are drawn as the user clicks rows.

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QLabel>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QPointer>
#include <QValueAxis>
#include <QtTest>

#include "core/format_number.h"
#include "core/messages.h"
#include "core/variant_rows.h"
#include "design_file_support.h"
#include "gui/coefficients_window.h"
#include "gui/response_pane.h"
#include "pane_test_support.h"

using namespace kalvorin::gui;
using namespace kalvorin::gui::testing;

namespace {

QList<QAbstractSeries*> SeriesNamed(QChart* chart, const QString& prefix) {
  QList<QAbstractSeries*> found;
  for (QAbstractSeries* s : chart->series())
    if (s->objectName().startsWith(prefix)) found << s;
  return found;
}

QStringList CurveNames(QChart* chart) {
  QStringList names;
  for (QAbstractSeries* s : SeriesNamed(chart, QStringLiteral("Variant"))) names << s->name();
  return names;
}

struct Bounds {
  double f0, f1, v0, v1;
};

Bounds BoundsOf(QAbstractSeries* series) {
  auto* area = qobject_cast<QAreaSeries*>(series);
  const QList<QPointF> lower = area->lowerSeries()->points();
  const QList<QPointF> upper = area->upperSeries()->points();
  return {lower.first().x(), lower.last().x(), lower.first().y(), upper.first().y()};
}

// The value of a chart series at the point whose frequency is f (the curves hold the
// edges as points of their own).
double SeriesValueAt(QAbstractSeries* series, double f) {
  const QList<QPointF> points = qobject_cast<QXYSeries*>(series)->points();
  double best = qInf(), value = qQNaN();
  for (const QPointF& p : points) {
    if (qAbs(p.x() - f) < best) {
      best = qAbs(p.x() - f);
      value = p.y();
    }
  }
  return best <= 1e-9 * f ? value : qQNaN();
}

}  // namespace

class TestResponsePane : public QObject {
  Q_OBJECT

 private slots:
  void emptyGridWithHintBeforeTheFirstDesign();
  void workedBandpassShowsItsMaskUpToHalfTheSamplingFrequency();
  void selectedCurvePassesThroughItsRowAtItsEdges();
  void raisingTheOrderRedrawsTheCurve();
  void linearAxisStartsAtZero();
  void passbandDetailScalesToTheRipple();
  void clickSelectsAndCtrlClickOverlays();
  void lowpassDropsTheVariantsItHasNot();
  void rejectedRequirementKeepsThePlot();
  void rejectedRequirementKeepsTheCurvesOfTheRowsOnScreen();
  void curvesAreTheSessionsFiltersSynthesizedOnce();
  void unchangedDesignIsNotSynthesizedAndDrawnAgain();
  void toleranceSwitchKeepsTheMaskInDecibels();

 private:
  QTemporaryDir dir;
};

void TestResponsePane::emptyGridWithHintBeforeTheFirstDesign() {
  Windows w;
  ResponsePane* pane = w.Main().Pane;
  QVERIFY(pane);
  QVERIFY(pane->Hint->isVisible());
  QCOMPARE(pane->Hint->text(), FromCore(kalvorin::core::messages::PlotHint));
  QVERIFY(Drawn(pane)->series().isEmpty());
  QCOMPARE(Drawn(pane)->axes(Qt::Horizontal).size(), 1);
  QCOMPARE(Drawn(pane)->axes(Qt::Vertical).size(), 1);
  QVERIFY(pane->LogScale->isChecked());
  // Clicking a row of the empty table draws nothing.
  ClickVariant(w, 3);
  QVERIFY(Drawn(pane)->series().isEmpty());
}

void TestResponsePane::workedBandpassShowsItsMaskUpToHalfTheSamplingFrequency() {
  Windows w;
  QVERIFY(OpenDesign(w, dir, WorkedBandpass));
  ResponsePane* pane = w.Main().Pane;
  QVERIFY(!Drawn(pane)->series().isEmpty());
  QVERIFY(!pane->Hint->isVisible());
  const auto x = AxisRange(Drawn(pane), Qt::Horizontal);
  QVERIFY(qobject_cast<QLogValueAxis*>(Drawn(pane)->axes(Qt::Horizontal).first()));
  QCOMPARE(x.first, 80.0);
  QCOMPARE(x.second, 4000.0);
  const auto y = AxisRange(Drawn(pane), Qt::Vertical);

  // Attenuation above dA is forbidden over the passband, below A0 over the stopbands.
  const QList<QAbstractSeries*> pass = SeriesNamed(Drawn(pane), QStringLiteral("MaskPassband"));
  const QList<QAbstractSeries*> stop = SeriesNamed(Drawn(pane), QStringLiteral("MaskStopband"));
  QCOMPARE(pass.size(), 1);
  QCOMPARE(stop.size(), 2);
  const Bounds p = BoundsOf(pass[0]);
  QCOMPARE(p.f0, 1000.0);
  QCOMPARE(p.f1, 2000.0);
  QCOMPARE(p.v0, 1.0);
  QCOMPARE(p.v1, y.second);
  const Bounds s1 = BoundsOf(stop[0]);
  QCOMPARE(s1.f0, 80.0);
  QCOMPARE(s1.f1, 800.0);
  QCOMPARE(s1.v0, y.first);
  QCOMPARE(s1.v1, 40.0);
  const Bounds s2 = BoundsOf(stop[1]);
  QVERIFY(qAbs(s2.f0 - 2500.0) < 1e-9);
  QCOMPARE(s2.f1, 4000.0);

  // Variant 1 is selected: its row is marked in its curve's colour and named in the legend.
  QCOMPARE(w.Main().PlottedVariants, std::vector<int>{1});
  QCOMPARE(CurveNames(Drawn(pane)), QStringList{QStringLiteral("Вариант 1")});
  QCOMPARE(w.Table().item(1, NameColumn)->background().color(), ResponsePane::SeriesColour(0));
  QVERIFY(w.Table().item(1, ColumnOf(Field::F1))->font().bold());
  QVERIFY(!w.Table().item(2, ColumnOf(Field::F1))->font().bold());
}

void TestResponsePane::selectedCurvePassesThroughItsRowAtItsEdges() {
  Windows w;
  QVERIFY(OpenDesign(w, dir, WorkedBandpass));
  ClickVariant(w, 7);
  TForm1& m = w.Main();
  // The row as core computes it for the design on screen.
  const auto rows = kalvorin::core::ShowVariants(m.State, kalvorin::core::RowContext{
      kalvorin::engine::FilterKind::Bandpass, kalvorin::engine::Approximation::ZolotarevCauer,
      kalvorin::engine::ToleranceSystem::Decibels, '.'});
  const kalvorin::core::VariantRow& row = rows[6];
  QVERIFY(row.Available);
  QCOMPARE(w.Table().Text(VariantCell(7, Field::First)), FromCore(kalvorin::core::FormatNumber(row.Ripple_dB, DecimalSeparator())));
  const QList<QAbstractSeries*> curve = SeriesNamed(Drawn(m.Pane), QStringLiteral("Variant7"));
  QCOMPARE(curve.size(), 1);
  QVERIFY(qAbs(SeriesValueAt(curve[0], row.Edges[1]) - row.Ripple_dB) < 1e-6);
  QVERIFY(qAbs(SeriesValueAt(curve[0], row.Edges[2]) - row.Ripple_dB) < 1e-6);
  const double stop = qMin(SeriesValueAt(curve[0], row.Edges[0]), SeriesValueAt(curve[0], row.Edges[3]));
  QVERIFY(qAbs(stop - row.Attenuation_dB) < 1e-6);
  // The row's own edges are marked on the curve.
  const QList<QAbstractSeries*> marks = SeriesNamed(Drawn(m.Pane), QStringLiteral("Edges7"));
  QCOMPARE(marks.size(), 1);
  QCOMPARE(qobject_cast<QXYSeries*>(marks[0])->count(), 4);
  QCOMPARE(qobject_cast<QXYSeries*>(marks[0])->at(0).x(), row.Edges[0]);
}

void TestResponsePane::raisingTheOrderRedrawsTheCurve() {
  Windows w;
  QVERIFY(OpenDesign(w, dir, WorkedBandpass));
  TForm1& m = w.Main();
  auto curve = [&] { return SeriesNamed(Drawn(m.Pane), QStringLiteral("Variant1")).value(0); };
  QVERIFY(curve());
  const double before = SeriesValueAt(curve(), 2500.0);
  const auto maskBefore = BoundsOf(SeriesNamed(Drawn(m.Pane), QStringLiteral("MaskPassband"))[0]);
  m.CSpinEdit1->stepUp();
  QCOMPARE(m.State.Order, 5);
  const double after = SeriesValueAt(curve(), 2500.0);
  // One more prototype order buys attenuation at the stopband edge; the mask stays.
  QVERIFY2(after > before + 1.0, qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(after)));
  const auto maskAfter = BoundsOf(SeriesNamed(Drawn(m.Pane), QStringLiteral("MaskPassband"))[0]);
  QCOMPARE(maskAfter.f0, maskBefore.f0);
  QCOMPARE(maskAfter.v0, maskBefore.v0);
}

void TestResponsePane::linearAxisStartsAtZero() {
  Windows w;
  QVERIFY(OpenDesign(w, dir, WorkedBandpass));
  ResponsePane* pane = w.Main().Pane;
  pane->LogScale->setChecked(false);
  QVERIFY(qobject_cast<QValueAxis*>(Drawn(pane)->axes(Qt::Horizontal).first()));
  const auto x = AxisRange(Drawn(pane), Qt::Horizontal);
  QCOMPARE(x.first, 0.0);
  QCOMPARE(x.second, 4000.0);
  QCOMPARE(BoundsOf(SeriesNamed(Drawn(pane), QStringLiteral("MaskStopband")).first()).f0, 0.0);
}

void TestResponsePane::passbandDetailScalesToTheRipple() {
  Windows w;
  QVERIFY(OpenDesign(w, dir, WorkedBandpass));
  ResponsePane* pane = w.Main().Pane;
  pane->ViewBox->setCurrentIndex(1);
  QCOMPARE(pane->View(), kalvorin::core::PlotView::PassbandDetail);
  const auto y = AxisRange(Drawn(pane), Qt::Vertical);
  QVERIFY(y.first < 0.0);
  QVERIFY(y.second > 1.0 && y.second < 2.0);  // dA = 1 dB fills the view
  const auto x = AxisRange(Drawn(pane), Qt::Horizontal);
  QVERIFY(x.first < 800.0 && x.first > 700.0);
  QVERIFY(x.second > 2500.0 && x.second < 2800.0);

  // The group delay view has no mask.
  pane->ViewBox->setCurrentIndex(2);
  QVERIFY(SeriesNamed(Drawn(pane), QStringLiteral("Mask")).isEmpty());
  QCOMPARE(Drawn(pane)->axes(Qt::Vertical).first()->titleText(),
           FromCore(kalvorin::core::messages::PlotAxisGroupDelay) +
               FromCore(kalvorin::core::messages::PlotAxisSecondsSuffix));
}

void TestResponsePane::clickSelectsAndCtrlClickOverlays() {
  Windows w;
  QVERIFY(OpenDesign(w, dir, WorkedBandpass));
  ResponsePane* pane = w.Main().Pane;
  ClickVariant(w, 3);
  QCOMPARE(w.Main().PlottedVariants, std::vector<int>{3});
  QCOMPARE(CurveNames(Drawn(pane)), QStringList{QStringLiteral("Вариант 3")});
  ClickVariant(w, 9, Qt::ControlModifier);
  QCOMPARE(w.Main().PlottedVariants, (std::vector<int>{3, 9}));
  QCOMPARE(CurveNames(Drawn(pane)), (QStringList{QStringLiteral("Вариант 3"), QStringLiteral("Вариант 9")}));
  QCOMPARE(w.Table().item(9, NameColumn)->background().color(), ResponsePane::SeriesColour(1));
  // Ctrl+click on a plotted variant takes it away; the last one stays.
  ClickVariant(w, 3, Qt::ControlModifier);
  QCOMPARE(w.Main().PlottedVariants, std::vector<int>{9});
  ClickVariant(w, 9, Qt::ControlModifier);
  QCOMPARE(w.Main().PlottedVariants, std::vector<int>{9});
  QVERIFY(!w.Table().item(3, ColumnOf(Field::F1))->font().bold());
  // A click on the number explains the variant and plots nothing new.
  w.TakeMessages();
  QTest::mouseClick(w.Table().viewport(), Qt::LeftButton, Qt::NoModifier,
                    w.Table().CellRect(VariantNumberCell(4)).center());
  QVERIFY(!w.TakeDescription().isEmpty());
  QCOMPARE(w.Main().PlottedVariants, std::vector<int>{9});
}

void TestResponsePane::lowpassDropsTheVariantsItHasNot() {
  Windows w;
  QVERIFY(OpenDesign(w, dir, WorkedBandpass));
  ClickVariant(w, 10);
  QCOMPARE(w.Main().PlottedVariants, std::vector<int>{10});
  QVERIFY(OpenDesign(w, dir,
                     R"({"version":1,"kind":"lowpass","approx":"chebyshev","system":"dA,A0","passband":"1",)"
                     R"("stopband":"40","edges":["1000","2000"]})",
                     QStringLiteral("lowpass.kalvorin.json")));
  QCOMPARE(w.Main().PlottedVariants, std::vector<int>{1});
  const auto x = AxisRange(Drawn(w.Main().Pane), Qt::Horizontal);
  QCOMPARE(x.first, 100.0);
  QCOMPARE(x.second, 20000.0);  // analog: a decade above the highest edge
  QCOMPARE(SeriesNamed(Drawn(w.Main().Pane), QStringLiteral("Mask")).size(), 2);
}

void TestResponsePane::unchangedDesignIsNotSynthesizedAndDrawnAgain() {
  Windows w;
  QVERIFY(OpenDesign(w, dir, WorkedBandpass));
  ResponsePane* pane = w.Main().Pane;
  // A redraw deletes every series of the chart, so a curve that survives was not drawn again.
  const QPointer<QAbstractSeries> curve = SeriesNamed(Drawn(pane), QStringLiteral("Variant1")).value(0);
  QVERIFY(curve);
  w.Main().ApplyLayout();
  QVERIFY(Drawn(pane));
  QVERIFY(curve);
  w.Main().ShowPlot();
  QVERIFY(Drawn(pane));
  QVERIFY(curve);
  ClickVariant(w, 1);
  QVERIFY(Drawn(pane));
  QVERIFY(curve);
  // Another variant is a new picture.
  ClickVariant(w, 2);
  QVERIFY(Drawn(pane));
  QVERIFY(!curve);
  QCOMPARE(CurveNames(pane->Chart), QStringList{QStringLiteral("Вариант 2")});
}

void TestResponsePane::rejectedRequirementKeepsThePlot() {
  Windows w;
  QVERIFY(OpenDesign(w, dir, WorkedBandpass));
  ClickVariant(w, 2);
  const QList<QAbstractSeries*> before = Drawn(w.Main().Pane)->series();
  const double passband = BoundsOf(SeriesNamed(Drawn(w.Main().Pane), QStringLiteral("MaskPassband"))[0]).v0;
  // A0 below dA: the check rejects it, the rows and the plot stay.
  ReplaceCellText(w.Table(), RequirementCell(Field::Second), Num("0.5"));
  PressEnter(w.Table());
  QCOMPARE(w.TakeMessages().size(), 1);
  QCOMPARE(Drawn(w.Main().Pane)->series(), before);
  QCOMPARE(BoundsOf(SeriesNamed(Drawn(w.Main().Pane), QStringLiteral("MaskPassband"))[0]).v0, passband);
  QCOMPARE(w.Main().PlottedVariants, std::vector<int>{2});
}

void TestResponsePane::rejectedRequirementKeepsTheCurvesOfTheRowsOnScreen() {
  Windows w;
  QVERIFY(OpenDesign(w, dir, WorkedBandpass));
  ResponsePane* pane = w.Main().Pane;
  ReplaceCellText(w.Table(), RequirementCell(Field::Second), Num("0.5"));
  PressEnter(w.Table());
  QCOMPARE(w.TakeMessages().size(), 1);
  // The rows of the last accepted requirement stay on screen; a variant clicked now is
  // drawn from its row there, whatever the rejected run left in the record.
  const QString shown = w.Table().Text(VariantCell(4, Field::First));
  QVERIFY(shown != FromCore(kalvorin::core::messages::Unavailable));
  ClickVariant(w, 4);
  ClickVariant(w, 11, Qt::ControlModifier);
  QCOMPARE(w.Main().PlottedVariants, (std::vector<int>{4, 11}));
  QCOMPARE(CurveNames(Drawn(pane)), (QStringList{QStringLiteral("Вариант 4"), QStringLiteral("Вариант 11")}));
  QCOMPARE(pane->Notes->text(), QString());
}

void TestResponsePane::curvesAreTheSessionsFiltersSynthesizedOnce() {
  Windows w;
  QVERIFY(OpenDesign(w, dir, WorkedBandpass));
  ResponsePane* pane = w.Main().Pane;
  QVERIFY(Drawn(pane));
  const int before = w.Main().Model.SynthesisCount();
  // The first picture of a variant asks the session for its filter; every view after it,
  // and the coefficients window, take the same one.
  ClickVariant(w, 3);
  QCOMPARE(CurveNames(Drawn(pane)), QStringList{QStringLiteral("Вариант 3")});
  QCOMPARE(w.Main().Model.SynthesisCount(), before + 1);
  for (int view = 0; view < pane->ViewBox->count(); ++view) {
    pane->ViewBox->setCurrentIndex(view);
    QVERIFY(Drawn(pane));
  }
  pane->LogScale->setChecked(false);
  QVERIFY(Drawn(pane));
  w.Main().ShowCoefficients();
  QCOMPARE(w.Main().Model.SynthesisCount(), before + 1);
  w.Main().Coefficients->hide();
}

void TestResponsePane::toleranceSwitchKeepsTheMaskInDecibels() {
  Windows w;
  QVERIFY(OpenDesign(w, dir, WorkedBandpass));
  ClickVariant(w, 4);
  w.Main().ComboBox4->setCurrentIndex(3);  // "E1 , E2"
  QCOMPARE(w.TakeMessages(), QStringList());
  const QList<QAbstractSeries*> pass = SeriesNamed(Drawn(w.Main().Pane), QStringLiteral("MaskPassband"));
  QCOMPARE(pass.size(), 1);
  QCOMPARE(BoundsOf(pass[0]).v0, 1.0);
  QCOMPARE(w.Main().PlottedVariants, std::vector<int>{4});
  QCOMPARE(w.Table().item(4, NameColumn)->background().color(), ResponsePane::SeriesColour(0));
}

KALVORIN_GUI_TEST_MAIN(TestResponsePane)
#include "tst_response_pane.moc"
