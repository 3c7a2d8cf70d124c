// The views of the response pane beyond the attenuation, driven through the real window:
// the phase, the phase delay, the zeros and poles, the impulse and the step response;
// that every view fits what it draws (variant 11 of the raised worked bandpass, a group
// delay beyond a million); the cursor's read-out, the zoom and its reset, the picture
// saved as PNG and SVG, the palette's colours and the hook for quantized poles.

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGraphicsSimpleTextItem>
#include <QLabel>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QScatterSeries>
#include <QSpinBox>
#include <QToolButton>
#include <QValueAxis>
#include <QtTest>
#include <cmath>

#include "core/filter_curves.h"
#include "core/messages.h"
#include "core/response_plot.h"
#include "core/variant_filter.h"
#include "design_file_support.h"
#include "gui/plot_chart_view.h"
#include "gui/response_pane.h"
#include "pane_test_support.h"

using namespace kalvorin::gui;
using namespace kalvorin::gui::testing;
namespace core = kalvorin::core;

namespace {

QXYSeries* SeriesNamed(QChart* chart, const QString& name) {
  for (QAbstractSeries* s : chart->series())
    if (s->objectName() == name) return qobject_cast<QXYSeries*>(s);
  return nullptr;
}

QString AxisTitle(QChart* chart, Qt::Orientation orientation) { return chart->axes(orientation).first()->titleText(); }

// The worked bandpass at the shown order 10, where variant 11 reaches 76.5 dB.
constexpr const char* RaisedBandpass =
    R"({"version":1,"kind":"bandpass","approx":"zolotarev-cauer","system":"dA,A0","passband":"1",)"
    R"("stopband":"40","edges":["800","1000","2000","2500"],"fs":"8000","order":10})";
// An analog lowpass whose edges are a millionth of a unit: its group delay is millions.
constexpr const char* SlowLowpass =
    R"({"version":1,"kind":"lowpass","approx":"chebyshev","system":"dA,A0","passband":"1",)"
    R"("stopband":"40","edges":["0.000001","0.000002"]})";
// An analog elliptic bandstop.
constexpr const char* AnalogBandstop =
    R"({"version":1,"kind":"bandstop","approx":"zolotarev-cauer","system":"dA,A0","passband":"1",)"
    R"("stopband":"40","edges":["800","1000","2000","2500"]})";

void SelectView(ResponsePane* pane, core::PlotView view) {
  for (int i = 0; i < pane->ViewBox->count(); ++i) {
    pane->ViewBox->setCurrentIndex(i);
    if (pane->View() == view) return;
  }
  QFAIL("no such view");
}

void SendMouse(QWidget* target, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QMouseEvent event(type, at, target->mapToGlobal(at), button, buttons, modifiers);
  QApplication::sendEvent(target, &event);
}

// A point of the chart's coordinates on the chart view's viewport.
QPoint OnViewport(ResponsePane* pane, QPointF inChart) {
  return pane->ChartView->mapFromScene(pane->Chart->mapToScene(inChart));
}

// The filter of a variant of the design on screen, from core.
core::VariantFilter FilterOnScreen(TForm1& m, int variant) {
  return core::FilterOfVariant(m.State, m.CurrentChoices(), variant);
}

}  // namespace

class TestPlotViews : public QObject {
  Q_OBJECT

 private slots:
  void frequencyViewsDrawCoresCurves_data();
  void frequencyViewsDrawCoresCurves();
  void delayInSamplesForADigitalDesign();
  void poleZeroViewMarksEveryRootInTheZPlane();
  void poleZeroViewOfAnAnalogBandstopIsTheSPlane();
  void timeViewsDrawTheSamples_data();
  void timeViewsDrawTheSamples();
  void attenuationViewHoldsVariant11AndItsEdgeMarks();
  void groupDelayIsDrawnWholeNotClampedAtAMillion();
  void logarithmicAxisLabelsTwoAndFiveBetweenTheDecades();
  void cursorReadsTheNearestPointOfEachCurve();
  void rubberBandAndWheelZoomAndTheResetUndoesThem();
  void pictureIsSavedAsPngAndSvg();
  void darkPaletteColoursTheChart();
  void quantizedPolesAreDrawnOverThePoles();
  void quantizedCurveStaysInTheAttenuationViews();
  void defaultWindowOnAWideScreenShowsThePlotAtLeast250High();

 private:
  QTemporaryDir dir;
};

void TestPlotViews::frequencyViewsDrawCoresCurves_data() {
  QTest::addColumn<int>("view");
  QTest::addColumn<bool>("degrees");
  QTest::addColumn<QString>("title");
  QTest::newRow("phase in radians") << int(core::PlotView::Phase) << false << QStringLiteral("φ, рад");
  QTest::newRow("phase in degrees") << int(core::PlotView::Phase) << true << QStringLiteral("φ, °");
  QTest::newRow("phase delay") << int(core::PlotView::PhaseDelay) << false << QStringLiteral("τф, с");
  QTest::newRow("group delay") << int(core::PlotView::GroupDelay) << false << QStringLiteral("τгр, с");
}

// Reference: core's unwrapped phase and delays of the variant's filter at the frequencies
// of the drawn points.
void TestPlotViews::frequencyViewsDrawCoresCurves() {
  QFETCH(int, view);
  QFETCH(bool, degrees);
  QFETCH(QString, title);
  Windows w;
  QVERIFY(OpenDesign(w, dir, WorkedBandpass));
  ResponsePane* pane = w.Main().Pane;
  SelectView(pane, core::PlotView(view));
  QVERIFY(pane->Degrees->isVisibleTo(pane) == (core::PlotView(view) == core::PlotView::Phase));
  pane->Degrees->setChecked(degrees);
  QChart* chart = Drawn(pane);
  QCOMPARE(AxisTitle(chart, Qt::Vertical), title);
  QXYSeries* curve = SeriesNamed(chart, QStringLiteral("Variant1"));
  QVERIFY(curve);
  QVERIFY(curve->count() >= core::PlotPoints);
  QVERIFY(!SeriesNamed(chart, QStringLiteral("MaskPassband")));  // no mask outside the attenuation views
  const core::VariantFilter f = FilterOnScreen(w.Main(), 1);
  std::vector<double> fs;
  for (int i = 0; i < curve->count(); i += 97) fs.push_back(curve->at(i).x());
  const std::vector<double> phase = core::UnwrappedPhase(f.Exact, fs);
  const core::FilterResponse r = core::ResponseOf(f, fs);
  const std::vector<double> phaseDelay = core::PhaseDelay(fs, phase, r.GroupDelay);
  const auto y = AxisRange(chart, Qt::Vertical);
  for (int k = 0, i = 0; i < curve->count(); i += 97, ++k) {
    double expected = 0.0;
    switch (core::PlotView(view)) {
      case core::PlotView::Phase: expected = degrees ? phase[k] * 180.0 / M_PI : phase[k]; break;
      case core::PlotView::PhaseDelay: expected = phaseDelay[k]; break;
      default: expected = r.GroupDelay[k]; break;
    }
    QVERIFY2(qAbs(curve->at(i).y() - expected) <= 1e-9 * qMax(1.0, qAbs(expected)),
             qPrintable(QStringLiteral("f = %1: %2 vs %3").arg(fs[k]).arg(curve->at(i).y()).arg(expected)));
  }
  // The whole curve is inside the view.
  for (const QPointF& p : curve->points()) QVERIFY(p.y() >= y.first && p.y() <= y.second);
}

void TestPlotViews::delayInSamplesForADigitalDesign() {
  Windows w;
  QVERIFY(OpenDesign(w, dir, WorkedBandpass));
  ResponsePane* pane = w.Main().Pane;
  SelectView(pane, core::PlotView::GroupDelay);
  QVERIFY(pane->DelayInSamples->isVisibleTo(pane));
  const double seconds = SeriesNamed(Drawn(pane), QStringLiteral("Variant1"))->at(500).y();
  pane->DelayInSamples->setChecked(true);
  QCOMPARE(AxisTitle(Drawn(pane), Qt::Vertical), QStringLiteral("τгр, отсч."));
  const double samples = SeriesNamed(Drawn(pane), QStringLiteral("Variant1"))->at(500).y();
  QVERIFY(qAbs(samples - 8000.0 * seconds) <= 1e-12 * samples);
}

// Reference: core's zeros and poles of the variant's filter with their multiplicities.
void TestPlotViews::poleZeroViewMarksEveryRootInTheZPlane() {
  Windows w;
  QVERIFY(OpenDesign(w, dir, WorkedBandpass));
  ResponsePane* pane = w.Main().Pane;
  SelectView(pane, core::PlotView::PoleZero);
  QChart* chart = Drawn(pane);
  QCOMPARE(AxisTitle(chart, Qt::Horizontal), QStringLiteral("Re"));
  QCOMPARE(AxisTitle(chart, Qt::Vertical), QStringLiteral("Im"));
  QVERIFY(SeriesNamed(chart, QStringLiteral("UnitCircle")));
  const core::PoleZeroPoints roots = core::PoleZeroOf(FilterOnScreen(w.Main(), 1).Exact);
  // The legend's two entries, and every distinct root painted once with its multiplicity.
  QVERIFY(SeriesNamed(chart, QStringLiteral("Zeros1")) && SeriesNamed(chart, QStringLiteral("Poles1")));
  QList<ResponsePane::DrawnRoot> zeros, poles;
  for (const ResponsePane::DrawnRoot& r : pane->DrawnRoots()) (r.Pole ? poles : zeros).append(r);
  QCOMPARE(zeros.size(), static_cast<int>(roots.Zeros.size()));
  QCOMPARE(poles.size(), static_cast<int>(roots.Poles.size()));
  QCOMPARE(poles.size(), 8);  // the order-8 bandpass, distinct poles
  for (int i = 0; i < poles.size(); ++i) {
    QCOMPARE(poles[i].Value.x(), roots.Poles[static_cast<std::size_t>(i)].Value.real());
    QCOMPARE(poles[i].Multiplicity, roots.Poles[static_cast<std::size_t>(i)].Multiplicity);
    QVERIFY(std::hypot(poles[i].Value.x(), poles[i].Value.y()) < 1.0);  // stable
  }
  // Equal scales: the unit circle is round on screen.
  const QRectF area = chart->plotArea();
  const auto x = AxisRange(chart, Qt::Horizontal), y = AxisRange(chart, Qt::Vertical);
  QVERIFY(qAbs((x.second - x.first) / area.width() - (y.second - y.first) / area.height()) <
          1e-6 * (x.second - x.first) / area.width());
  QVERIFY(x.first <= -1.0 && x.second >= 1.0 && y.first <= -1.0 && y.second >= 1.0);
}

void TestPlotViews::poleZeroViewOfAnAnalogBandstopIsTheSPlane() {
  Windows w;
  QVERIFY(OpenDesign(w, dir, AnalogBandstop));
  ResponsePane* pane = w.Main().Pane;
  SelectView(pane, core::PlotView::PoleZero);
  QChart* chart = Drawn(pane);
  QVERIFY(!SeriesNamed(chart, QStringLiteral("UnitCircle")));
  QList<QPointF> zeros, poles;
  for (const ResponsePane::DrawnRoot& r : pane->DrawnRoots()) (r.Pole ? poles : zeros).append(r.Value);
  QCOMPARE(poles.size(), 8);
  QCOMPARE(zeros.size(), 8);
  // The zeros of a bandstop lie on the jω axis, in rad/s for edges in Hz, inside the
  // stopband 2π·1000 .. 2π·2000; the poles in the left half-plane.
  for (const QPointF& z : zeros) {
    QCOMPARE(z.x(), 0.0);
    QVERIFY(qAbs(z.y()) >= 2 * M_PI * 1000 * (1 - 1e-9) && qAbs(z.y()) <= 2 * M_PI * 2000 * (1 + 1e-9));
  }
  for (const QPointF& p : poles) QVERIFY(p.x() < 0.0);
  const auto x = AxisRange(chart, Qt::Horizontal), y = AxisRange(chart, Qt::Vertical);
  for (const QPointF& p : zeros + poles)
    QVERIFY(p.x() >= x.first && p.x() <= x.second && p.y() >= y.first && p.y() <= y.second);
  // Other views paint none.
  SelectView(pane, core::PlotView::Attenuation);
  Drawn(pane);
  QVERIFY(pane->DrawnRoots().empty());
}

void TestPlotViews::timeViewsDrawTheSamples_data() {
  QTest::addColumn<int>("view");
  QTest::addColumn<QByteArray>("design");
  QTest::addColumn<QString>("xTitle");
  QTest::newRow("digital impulse") << int(core::PlotView::Impulse) << QByteArray(WorkedBandpass) << QStringLiteral("Время, с");
  QTest::newRow("digital step") << int(core::PlotView::Step) << QByteArray(WorkedBandpass) << QStringLiteral("Время, с");
  QTest::newRow("analog impulse") << int(core::PlotView::Impulse) << QByteArray(AnalogBandstop) << QStringLiteral("Время");
  QTest::newRow("analog step") << int(core::PlotView::Step) << QByteArray(AnalogBandstop) << QStringLiteral("Время");
}

// Reference: core's time response of the variant's filter, sample by sample (the curve
// keeps every sample of a response shorter than its drawing columns).
void TestPlotViews::timeViewsDrawTheSamples() {
  QFETCH(int, view);
  QFETCH(QByteArray, design);
  QFETCH(QString, xTitle);
  Windows w;
  QVERIFY(OpenDesign(w, dir, design));
  ResponsePane* pane = w.Main().Pane;
  SelectView(pane, core::PlotView(view));
  QVERIFY(!pane->LogScale->isVisibleTo(pane));
  QChart* chart = Drawn(pane);
  QCOMPARE(AxisTitle(chart, Qt::Horizontal), xTitle);
  QXYSeries* curve = SeriesNamed(chart, QStringLiteral("Variant1"));
  QVERIFY(curve);
  const core::TimeResponse t = core::TimeResponseOf(FilterOnScreen(w.Main(), 1), core::AutoLength, pane->Options().TimeAutoCap);
  QVERIFY(t.Available);
  const std::vector<double>& values = core::PlotView(view) == core::PlotView::Impulse ? t.Impulse : t.Step;
  QCOMPARE(curve->count(), static_cast<int>(values.size()));
  for (int i = 0; i < curve->count(); ++i) {
    QCOMPARE(curve->at(i).y(), values[static_cast<std::size_t>(i)]);
    QCOMPARE(curve->at(i).x(), i * t.Interval);
  }
  const auto y = AxisRange(chart, Qt::Vertical);
  for (double v : values) QVERIFY(v >= y.first && v <= y.second);
  // The analog elliptic bandstop of even order passes its input straight through: its
  // impulse response has a Dirac impulse at 0, which a note names.
  if (xTitle == QStringLiteral("Время") && core::PlotView(view) == core::PlotView::Impulse)
    QVERIFY(pane->Notes->text().contains(FromCore(core::messages::PlotNoteDirac)));
}

// Variant 11 of the worked bandpass at order 10 guarantees 76.5 dB: the attenuation view
// reaches above it (and above its edge marks) and keeps the mask at A0 = 40.
void TestPlotViews::attenuationViewHoldsVariant11AndItsEdgeMarks() {
  Windows w;
  QVERIFY(OpenDesign(w, dir, RaisedBandpass));
  QCOMPARE(w.Main().CSpinEdit1->value(), 10);
  ClickVariant(w, 11);
  QCOMPARE(w.Main().PlottedVariants, std::vector<int>{11});
  ResponsePane* pane = w.Main().Pane;
  QChart* chart = Drawn(pane);
  const auto y = AxisRange(chart, Qt::Vertical);
  QXYSeries* marks = SeriesNamed(chart, QStringLiteral("Edges11"));
  QVERIFY(marks);
  for (const QPointF& p : marks->points())
    QVERIFY2(p.y() <= y.second, qPrintable(QStringLiteral("mark %1 dB above the view's %2").arg(p.y()).arg(y.second)));
  // The stopband's floor (its least attenuation beyond F4) is inside the view.
  QXYSeries* curve = SeriesNamed(chart, QStringLiteral("Variant11"));
  double floor = qInf();
  for (const QPointF& p : curve->points())
    if (p.x() >= 2586.0359979) floor = qMin(floor, p.y());
  QVERIFY(floor > 76.0);
  QVERIFY2(floor < y.second, qPrintable(QStringLiteral("floor %1 dB, top %2").arg(floor).arg(y.second)));
  // The mask is still the requirement's.
  const auto* stop = qobject_cast<QAreaSeries*>(chart->series().value(0));
  QVERIFY(stop);
  bool maskAt40 = false;
  for (QAbstractSeries* s : chart->series())
    if (s->objectName() == QStringLiteral("MaskStopband"))
      maskAt40 = maskAt40 || qobject_cast<QAreaSeries*>(s)->upperSeries()->at(0).y() == 40.0;
  QVERIFY(maskAt40);
}

// The group delay of an analog lowpass with edges of a millionth of a unit is millions of
// units: drawn as computed (no cut at 10^6) and within the view.
void TestPlotViews::groupDelayIsDrawnWholeNotClampedAtAMillion() {
  Windows w;
  QVERIFY(OpenDesign(w, dir, SlowLowpass));
  ResponsePane* pane = w.Main().Pane;
  SelectView(pane, core::PlotView::GroupDelay);
  QChart* chart = Drawn(pane);
  QXYSeries* curve = SeriesNamed(chart, QStringLiteral("Variant1"));
  QVERIFY(curve);
  const core::PlotSeries& shown = pane->Picture().Series.at(0);
  QCOMPARE(curve->count(), static_cast<int>(shown.Value.size()));
  double largest = 0.0;
  for (int i = 0; i < curve->count(); ++i) {
    QCOMPARE(curve->at(i).y(), shown.Value[static_cast<std::size_t>(i)]);
    largest = qMax(largest, curve->at(i).y());
  }
  QVERIFY(largest > 1e6);
  const auto y = AxisRange(chart, Qt::Vertical);
  QVERIFY(y.second >= largest);
  QVERIFY(y.second <= 1.2 * largest);
}

void TestPlotViews::logarithmicAxisLabelsTwoAndFiveBetweenTheDecades() {
  Windows w;
  QVERIFY(OpenDesign(w, dir, WorkedBandpass));
  ResponsePane* pane = w.Main().Pane;
  QChart* chart = Drawn(pane);
  w.Main().resize(1200, 900);
  QTRY_VERIFY(chart->plotArea().width() > 400);
  QStringList texts;
  QList<double> places;
  for (QGraphicsItem* item : chart->childItems())
    if (auto* text = dynamic_cast<QGraphicsSimpleTextItem*>(item)) {
      texts << text->text();
      places << text->pos().x() + text->boundingRect().width() / 2;
    }
  QCOMPARE(texts, (QStringList{QStringLiteral("200"), QStringLiteral("500"), QStringLiteral("2000")}));
  // Each at the place the axis maps its frequency to.
  QAbstractSeries* series = chart->series().first();
  for (int i = 0; i < texts.size(); ++i)
    QVERIFY(qAbs(places[i] - chart->mapToPosition(QPointF(texts[i].toDouble(), 0), series).x()) < 1.0);
}

void TestPlotViews::cursorReadsTheNearestPointOfEachCurve() {
  Windows w;
  QVERIFY(OpenDesign(w, dir, WorkedBandpass));
  ClickVariant(w, 3, Qt::ControlModifier);
  ResponsePane* pane = w.Main().Pane;
  QChart* chart = Drawn(pane);
  QCOMPARE(pane->Picture().Series.size(), 2u);
  w.Main().resize(1200, 900);
  QTRY_VERIFY(chart->plotArea().width() > 400);
  const QPointF at = chart->plotArea().center();
  const QPoint onViewport = pane->ChartView->mapFromScene(chart->mapToScene(at));
  SendMouse(pane->ChartView->viewport(), QEvent::MouseMove, onViewport, Qt::NoButton, Qt::NoButton);
  const QPointF value = chart->mapToValue(chart->mapFromScene(pane->ChartView->mapToScene(onViewport)));
  const QString text = pane->Cursor->text();
  QCOMPARE(text, FromCore(core::CursorReadout(pane->Picture(), value.x(), value.y())));
  QVERIFY(text.startsWith(QStringLiteral("Частота ")));
  QVERIFY(text.contains(QStringLiteral("Вариант 1: ")) && text.contains(QStringLiteral("Вариант 3: ")));
  // The frequency read is the curve's point nearest to the cursor.
  const double f = text.section(QLatin1Char(' '), 1, 1).remove(QLatin1Char(';')).toDouble();
  const std::vector<double>& grid = pane->Picture().Series[0].F;
  double nearest = grid[0];
  for (double g : grid)
    if (qAbs(g - value.x()) < qAbs(nearest - value.x())) nearest = g;
  QVERIFY(qAbs(f - nearest) <= 1e-6 * nearest);
  // Leaving the plot clears it.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(pane->ChartView, &leave);
  QVERIFY(pane->Cursor->text().isEmpty());
}

void TestPlotViews::rubberBandAndWheelZoomAndTheResetUndoesThem() {
  Windows w;
  QVERIFY(OpenDesign(w, dir, WorkedBandpass));
  ResponsePane* pane = w.Main().Pane;
  SelectView(pane, core::PlotView::Impulse);
  QChart* chart = Drawn(pane);
  w.Main().resize(1200, 900);
  QTRY_VERIFY(chart->plotArea().width() > 400);
  const auto x0 = AxisRange(chart, Qt::Horizontal), y0 = AxisRange(chart, Qt::Vertical);
  QVERIFY(!pane->ResetZoomButton->isEnabled());
  // A rubber band over the left quarter of the plot.
  const QRectF area = chart->plotArea();
  QWidget* viewport = pane->ChartView->viewport();
  const QPoint from = OnViewport(pane, area.topLeft() + QPointF(10, 10));
  const QPoint to = OnViewport(pane, QPointF(area.left() + area.width() / 4, area.bottom() - 10));
  SendMouse(viewport, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  SendMouse(viewport, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
  SendMouse(viewport, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
  const auto x1 = AxisRange(chart, Qt::Horizontal);
  QVERIFY2(x1.second - x1.first < 0.3 * (x0.second - x0.first),
           qPrintable(QStringLiteral("%1..%2 from %3..%4").arg(x1.first).arg(x1.second).arg(x0.first).arg(x0.second)));
  QVERIFY(pane->ResetZoomButton->isEnabled());
  // The wheel zooms in further about the cursor.
  const QPointF centre = OnViewport(pane, area.center());
  QWheelEvent wheel(centre, viewport->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(viewport, &wheel);
  const auto x2 = AxisRange(chart, Qt::Horizontal);
  QVERIFY(qAbs((x2.second - x2.first) * 1.25 - (x1.second - x1.first)) < 1e-6 * (x1.second - x1.first));
  // The reset returns to the picture's ranges.
  QTest::mouseClick(pane->ResetZoomButton, Qt::LeftButton);
  chart = Drawn(pane);
  const auto x3 = AxisRange(chart, Qt::Horizontal), y3 = AxisRange(chart, Qt::Vertical);
  QCOMPARE(x3.first, x0.first);
  QCOMPARE(x3.second, x0.second);
  QCOMPARE(y3.first, y0.first);
  QCOMPARE(y3.second, y0.second);
  QVERIFY(!pane->ResetZoomButton->isEnabled());
}

void TestPlotViews::pictureIsSavedAsPngAndSvg() {
  Windows w;
  QVERIFY(OpenDesign(w, dir, WorkedBandpass));
  ResponsePane* pane = w.Main().Pane;
  Drawn(pane);
  const QString png = dir.filePath(QStringLiteral("plot"));  // no suffix: PNG is added
  const QString svg = dir.filePath(QStringLiteral("plot.svg"));
  QString asked = png;
  const auto previous = ResponsePane::AskImagePath;
  ResponsePane::AskImagePath = [&asked](QWidget*) { return asked; };
  pane->SaveImageAction->trigger();
  asked = svg;
  pane->SaveImageAction->trigger();
  ResponsePane::AskImagePath = previous;
  QImage image(png + QStringLiteral(".png"));
  QVERIFY(!image.isNull());
  QCOMPARE(image.size(), pane->ChartView->grab().size());
  QFile file(svg);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();
  QVERIFY(text.contains("<svg"));
  QVERIFY(text.contains("</svg>"));
  QVERIFY(text.contains("<path") || text.contains("<polyline"));
  // An unwritable place gets a message.
  QVERIFY(!pane->SaveImage(dir.filePath(QStringLiteral("no/such/dir/plot.png"))));
  QCOMPARE(w.TakeMessages().size(), 1);
  pane->CopyImageAction->trigger();
  QVERIFY(!QGuiApplication::clipboard()->image().isNull());
}

void TestPlotViews::darkPaletteColoursTheChart() {
  Windows w;
  QVERIFY(OpenDesign(w, dir, WorkedBandpass));
  ResponsePane* pane = w.Main().Pane;
  QPalette dark = pane->palette();
  dark.setColor(QPalette::Base, QColor(30, 30, 30));
  dark.setColor(QPalette::Text, QColor(230, 230, 230));
  pane->setPalette(dark);
  QCoreApplication::processEvents();
  QChart* chart = Drawn(pane);
  QCOMPARE(chart->backgroundBrush().color(), QColor(30, 30, 30));
  for (QAbstractAxis* axis : chart->axes()) {
    QCOMPARE(axis->labelsBrush().color(), QColor(230, 230, 230));
    QCOMPARE(axis->titleBrush().color(), QColor(230, 230, 230));
    QCOMPARE(axis->gridLineColor().rgb(), QColor(230, 230, 230).rgb());
  }
  QCOMPARE(chart->legend()->labelColor(), QColor(230, 230, 230));
  // The curve is lighter than on a light ground, and clearly apart from the ground.
  const QColor curve = qobject_cast<QLineSeries*>(SeriesNamed(chart, QStringLiteral("Variant1")))->pen().color();
  QCOMPARE(curve, ResponsePane::SeriesColour(0, QColor(30, 30, 30)));
  QVERIFY(curve.lightness() > ResponsePane::SeriesColour(0).lightness());
  QVERIFY(curve.lightness() - 30 > 60);
}

void TestPlotViews::quantizedPolesAreDrawnOverThePoles() {
  Windows w;
  QVERIFY(OpenDesign(w, dir, WorkedBandpass));
  ResponsePane* pane = w.Main().Pane;
  int asked = 0;
  pane->SetQuantizedPoles([&asked](const kalvorin::engine::DesignState&, const core::Choices&, int variant) {
    ++asked;
    return variant == 1 ? std::vector<std::complex<double>>{{0.5, 0.5}, {0.5, -0.5}, {-0.25, 0.0}}
                        : std::vector<std::complex<double>>{};
  });
  SelectView(pane, core::PlotView::PoleZero);
  QXYSeries* quantized = SeriesNamed(Drawn(pane), QStringLiteral("QuantizedPoles1"));
  QVERIFY(quantized);
  QCOMPARE(quantized->count(), 3);
  QCOMPARE(quantized->at(2), QPointF(-0.25, 0.0));
  QVERIFY(asked >= 1);
  // Not in the other views.
  SelectView(pane, core::PlotView::Attenuation);
  QVERIFY(!SeriesNamed(Drawn(pane), QStringLiteral("QuantizedPoles1")));
}

// The rounded sections' attenuation curve belongs to the attenuation views; the phase,
// the roots and the time responses show the exact filter only.
void TestPlotViews::quantizedCurveStaysInTheAttenuationViews() {
  Windows w;
  QVERIFY(OpenDesign(w, dir, WorkedBandpass));
  ResponsePane* pane = w.Main().Pane;
  pane->SetQuantizedOverlay(core::QuantizedOverlay{1, 12});
  Drawn(pane);
  QCOMPARE(pane->Picture().Series.size(), 2u);
  for (core::PlotView view : {core::PlotView::Phase, core::PlotView::PhaseDelay, core::PlotView::PoleZero,
                              core::PlotView::Impulse, core::PlotView::Step}) {
    SelectView(pane, view);
    Drawn(pane);
    QCOMPARE(pane->Picture().Series.size(), 1u);
  }
}

// The window as it opens on a 1400×1000 screen (the test "gui.plot_on_a_1400x1000_screen"
// gives the offscreen platform that screen) with the worked example: the plot is in view
// and at least 250 px high, the table above it whole.
void TestPlotViews::defaultWindowOnAWideScreenShowsThePlotAtLeast250High() {
  const QSize screen = QGuiApplication::primaryScreen()->size();
  if (screen.width() < 1400 || screen.height() < 1000) QSKIP("needs a screen of 1400×1000");
  Windows w;
  TForm1& m = w.Main();
  QVERIFY(QTest::qWaitForWindowExposed(&m));
  QVERIFY(OpenDesign(w, dir, WorkedBandpass));
  QVERIFY2(w.Messages.isEmpty(), qPrintable(w.Messages.join(QLatin1Char('\n'))));
  QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(m.frameGeometry()));
  QWidget* chart = m.Pane->ChartView;
  QTRY_VERIFY(chart->isVisible());
  const QRect inWindow(chart->mapTo(&m, QPoint(0, 0)), chart->size());
  QVERIFY2(m.rect().contains(inWindow), qPrintable(QStringLiteral("chart %1,%2 %3×%4 in %5×%6")
                                                      .arg(inWindow.x()).arg(inWindow.y())
                                                      .arg(inWindow.width()).arg(inWindow.height())
                                                      .arg(m.width()).arg(m.height())));
  QVERIFY2(chart->height() >= 250, qPrintable(QString::number(chart->height())));
  // Nothing of the table is scrolled away for it.
  DesignTable& t = w.Table();
  QVERIFY(t.viewport()->rect().contains(t.CellRect(VariantCell(11, Field::F4))));
}

QTEST_MAIN(TestPlotViews)
#include "tst_plot_views.moc"
