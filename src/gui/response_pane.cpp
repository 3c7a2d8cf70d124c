#include "gui/response_pane.h"

#include <QAreaSeries>
#include <QChart>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QMenu>
#include <QPainter>
#include <QGraphicsItem>
#include <QGraphicsSimpleTextItem>
#include <QToolButton>
#include <QScatterSeries>
#include <QSpinBox>
#include <QSvgGenerator>
#include <QValueAxis>
#include <QVBoxLayout>
#include <cmath>
#include <map>
#include <numbers>
#include <string_view>

#include "core/filter_curves.h"
#include "core/messages.h"
#include "core/session_picture.h"
#include "gui/appearance.h"
#include "gui/message_sink.h"
#include "gui/platform.h"
#include "gui/plot_chart_view.h"
#include "gui/requirement_file_commands.h"

namespace kalvorin::gui {

namespace {

// Distinct colours that stay readable on white, the selected variant first.
const QColor Palette[] = {QColor(0x1f, 0x4e, 0xb4), QColor(0xd6, 0x45, 0x1b), QColor(0x2a, 0x9d, 0x3c),
                          QColor(0x8e, 0x3c, 0xb5), QColor(0xb8, 0x86, 0x0b), QColor(0x00, 0x8b, 0x8b),
                          QColor(0xc2, 0x18, 0x5b), QColor(0x55, 0x55, 0x55)};

// Every value drawn as it is: core's curves are finite, and a view fits them.
QList<QPointF> Points(const std::vector<double>& x, const std::vector<double>& y) {
  QList<QPointF> points;
  const size_t n = std::min(x.size(), y.size());
  points.reserve(static_cast<qsizetype>(n));
  for (size_t i = 0; i < n; ++i) points.append(QPointF(x[i], y[i]));
  return points;
}

// The marks of the pole-zero view, drawn as images in a series' colour: "○" a zero, "×"
// a pole.
QImage RootMarker(const QColor& colour, bool pole, int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QPen pen(colour);
  pen.setWidthF(1.6);
  painter.setPen(pen);
  const double m = 2.0, e = size - 2.0;
  if (pole) {
    painter.drawLine(QPointF(m, m), QPointF(e, e));
    painter.drawLine(QPointF(m, e), QPointF(e, m));
  } else {
    painter.drawEllipse(QRectF(m, m, e - m, e - m));
  }
  return image;
}

bool IsDark(const QColor& background) { return background.lightness() < 128; }

}  // namespace

// The zeros and poles of the pole-zero view, painted in one pass at the places the axes
// map them to (so a zoom or a pan moves them with the axes).
class RootMarksItem : public QGraphicsItem {
 public:
  explicit RootMarksItem(ResponsePane* pane) : QGraphicsItem(pane->Chart), Pane(pane) { setZValue(20); }
  QRectF boundingRect() const override { return Pane->Chart->plotArea().adjusted(-20, -20, 20, 20); }
  // The plot area moved: the bounds change with it.
  void Relayout() { prepareGeometryChange(); }
  void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
    QAbstractSeries* anchor = nullptr;
    for (QAbstractSeries* s : Pane->Chart->series())
      if (!s->attachedAxes().isEmpty()) anchor = s;
    if (!anchor) return;
    const QRectF area = Pane->Chart->plotArea();
    painter->setClipRect(area);
    painter->setRenderHint(QPainter::Antialiasing);
    const QFontMetricsF metrics(painter->font());
    const QColor text = Pane->palette().color(QPalette::Text);
    constexpr double Half = 4.5;
    for (const ResponsePane::DrawnRoot& r : Pane->DrawnRoots()) {
      const QPointF at = Pane->Chart->mapToPosition(r.Value, anchor);
      if (!area.adjusted(-Half, -Half, Half, Half).contains(at)) continue;
      QPen pen(r.Colour);
      pen.setWidthF(1.6);
      painter->setPen(pen);
      painter->setBrush(Qt::NoBrush);
      if (r.Pole) {
        painter->drawLine(at + QPointF(-Half, -Half), at + QPointF(Half, Half));
        painter->drawLine(at + QPointF(-Half, Half), at + QPointF(Half, -Half));
      } else {
        painter->drawEllipse(at, Half, Half);
      }
      if (r.Multiplicity > 1) {
        painter->setPen(text);
        painter->drawText(at + QPointF(Half + 2, -Half - 1), QString::number(r.Multiplicity));
      }
    }
  }

 private:
  ResponsePane* Pane;
};

ResponsePane::ResponsePane(core::Session& session, QWidget* parent) : QWidget(parent), Model(session) {
  setObjectName(QStringLiteral("ResponsePane"));
  ViewBox = new QComboBox(this);
  ViewBox->setObjectName(QStringLiteral("PlotView"));
  ViewBox->addItems({FromCore(core::messages::PlotViewAttenuation), FromCore(core::messages::PlotViewPassband),
                     FromCore(core::messages::PlotViewGroupDelay), FromCore(core::messages::PlotViewPhase),
                     FromCore(core::messages::PlotViewPhaseDelay), FromCore(core::messages::PlotViewPoleZero),
                     FromCore(core::messages::PlotViewImpulse), FromCore(core::messages::PlotViewStep)});
  LogScale = new QCheckBox(FromCore(core::messages::PlotLogScale), this);
  LogScale->setObjectName(QStringLiteral("PlotLogScale"));
  LogScale->setChecked(true);
  Degrees = new QCheckBox(FromCore(core::messages::PlotDegrees), this);
  Degrees->setObjectName(QStringLiteral("PlotDegrees"));
  DelayInSamples = new QCheckBox(FromCore(core::messages::PlotDelayInSamples), this);
  DelayInSamples->setObjectName(QStringLiteral("PlotDelayInSamples"));
  Samples = new QSpinBox(this);
  Samples->setObjectName(QStringLiteral("PlotSamples"));
  Samples->setRange(core::AutoLength, core::MaxTimeSamples);
  Samples->setSpecialValueText(FromCore(core::messages::PlotSamplesAuto));
  Samples->setPrefix(FromCore(core::messages::PlotSamplesPrefix));
  Samples->setAccelerated(true);
  Samples->setKeyboardTracking(false);
  ResetZoomButton = new QToolButton(this);
  ResetZoomButton->setObjectName(QStringLiteral("PlotResetZoom"));
  ResetZoomButton->setText(QStringLiteral("1:1"));
  ResetZoomButton->setToolTip(FromCore(core::messages::PlotResetZoom) + QStringLiteral(" (Home)"));
  ImageButton = new QToolButton(this);
  ImageButton->setObjectName(QStringLiteral("PlotImage"));
  ImageButton->setText(FromCore(core::messages::PlotImage));
  ImageButton->setPopupMode(QToolButton::InstantPopup);
  auto* imageMenu = new QMenu(ImageButton);
  SaveImageAction = imageMenu->addAction(FromCore(core::messages::PlotSaveImage));
  SaveImageAction->setObjectName(QStringLiteral("PlotSaveImage"));
  CopyImageAction = imageMenu->addAction(FromCore(core::messages::PlotCopyImage));
  CopyImageAction->setObjectName(QStringLiteral("PlotCopyImage"));
  ImageButton->setMenu(imageMenu);

  Chart = new QChart;
  Chart->setMargins(QMargins(4, 4, 4, 4));
  Chart->legend()->setAlignment(Qt::AlignTop);
  ChartView = new PlotChartView(Chart, this);
  ChartView->setObjectName(QStringLiteral("PlotChart"));
  ChartView->setRenderHint(QPainter::Antialiasing);
  ChartView->setMinimumSize(320, 220);

  Hint = new QLabel(FromCore(core::messages::PlotHint), this);
  Hint->setObjectName(QStringLiteral("PlotHint"));
  Hint->setWordWrap(true);
  Hint->setAlignment(Qt::AlignCenter);
  Hint->setMaximumWidth(360);
  Hint->setStyleSheet(QStringLiteral("QLabel { background: palette(base); color: palette(text); padding: 12px; }"));
  Hint->setAutoFillBackground(true);
  Notes = new QLabel(this);
  Notes->setObjectName(QStringLiteral("PlotNotes"));
  Notes->setWordWrap(true);
  Cursor = new QLabel(this);
  Cursor->setObjectName(QStringLiteral("PlotCursor"));
  Cursor->setTextInteractionFlags(Qt::TextSelectableByMouse);
  Cursor->setMinimumWidth(0);
  Cursor->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

  auto* controls = new QHBoxLayout;
  controls->addWidget(ViewBox);
  controls->addWidget(LogScale);
  controls->addWidget(Degrees);
  controls->addWidget(DelayInSamples);
  controls->addWidget(Samples);
  controls->addStretch(1);
  controls->addWidget(ResetZoomButton);
  controls->addWidget(ImageButton);
  auto* stack = new QGridLayout;
  stack->addWidget(ChartView, 0, 0);
  stack->addWidget(Hint, 0, 0, Qt::AlignCenter);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(controls);
  layout->addLayout(stack, 1);
  layout->addWidget(Cursor);
  layout->addWidget(Notes);

  connect(ViewBox, &QComboBox::currentIndexChanged, this, [this](int) { Redraw(); });
  connect(LogScale, &QCheckBox::toggled, this, [this](bool) { Redraw(); });
  connect(Degrees, &QCheckBox::toggled, this, [this](bool) { Redraw(); });
  connect(DelayInSamples, &QCheckBox::toggled, this, [this](bool) { Redraw(); });
  connect(Samples, &QSpinBox::valueChanged, this, [this](int) { Redraw(); });
  connect(ResetZoomButton, &QToolButton::clicked, this, &ResponsePane::ResetZoom);
  connect(SaveImageAction, &QAction::triggered, this, &ResponsePane::SaveImageAs);
  connect(CopyImageAction, &QAction::triggered, this, &ResponsePane::CopyImage);
  connect(ChartView, &PlotChartView::CursorAt, this, &ResponsePane::ShowCursorAt);
  connect(ChartView, &PlotChartView::CursorLeft, this, [this] { Cursor->clear(); });
  // The 1–2–5 labels follow the logarithmic axis's own range signal (set up with the axis).
  connect(ChartView, &PlotChartView::RangesChanged, this, [this] { ResetZoomButton->setEnabled(ChartView->Zoomed()); });
  connect(Chart, &QChart::plotAreaChanged, this, [this](const QRectF&) {
    if (RootLayer) RootLayer->Relayout();
    KeepAspect();
    UpdateLogLabels();
  });
  ChartView->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ChartView, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu(this);
    menu.addAction(FromCore(core::messages::PlotResetZoom), this, &ResponsePane::ResetZoom);
    menu.addAction(FromCore(core::messages::PlotSaveImage), this, &ResponsePane::SaveImageAs);
    menu.addAction(FromCore(core::messages::PlotCopyImage), this, &ResponsePane::CopyImage);
    menu.exec(ChartView->mapToGlobal(at));
  });
  Redraw();
}

std::function<QString(QWidget*)> ResponsePane::AskImagePath = [](QWidget* parent) {
  return QFileDialog::getSaveFileName(parent, FromCore(core::messages::PlotSaveImage).remove(QChar(0x2026)),
                                      RequirementFileCommands::StartFolder(), FromCore(core::messages::PlotImageFilter));
};

QColor ResponsePane::SeriesColour(int position) {
  constexpr int count = static_cast<int>(std::size(Palette));
  return Palette[((position % count) + count) % count];
}

QColor ResponsePane::SeriesColour(int position, const QColor& background) {
  const QColor c = SeriesColour(position);
  return IsDark(background) ? c.lighter(170) : c;
}

core::PlotView ResponsePane::View() const {
  switch (ViewBox->currentIndex()) {
    case 1: return core::PlotView::PassbandDetail;
    case 2: return core::PlotView::GroupDelay;
    case 3: return core::PlotView::Phase;
    case 4: return core::PlotView::PhaseDelay;
    case 5: return core::PlotView::PoleZero;
    case 6: return core::PlotView::Impulse;
    case 7: return core::PlotView::Step;
    default: return core::PlotView::Attenuation;
  }
}

core::PlotOptions ResponsePane::Options() const {
  core::PlotOptions o;
  o.PhaseInDegrees = Degrees->isChecked();
  o.DelayInSamples = DelayInSamples->isChecked();
  o.TimeSamples = Samples->value();
  return o;
}

void ResponsePane::SetQuantizedPoles(QuantizedPolesProvider provider) {
  QuantizedPoles = std::move(provider);
  RequestRedraw();
}

void ResponsePane::UpdateControls() {
  const core::PlotView view = View();
  const bool digital = Current && Model.State.SamplingFrequency > 0.0;
  LogScale->setVisible(core::OverFrequency(view));
  Degrees->setVisible(view == core::PlotView::Phase);
  DelayInSamples->setVisible(digital && (view == core::PlotView::GroupDelay || view == core::PlotView::PhaseDelay));
  Samples->setVisible(view == core::PlotView::Impulse || view == core::PlotView::Step);
  ResetZoomButton->setEnabled(ChartView->Zoomed());
}

void ResponsePane::ResetZoom() {
  ChartView->ResetZoom();
  Draw(Shown);
}

void ResponsePane::ShowCursorAt(QPointF value) {
  Cursor->setText(FromCore(core::CursorReadout(Shown, value.x(), value.y())));
}

bool ResponsePane::SaveImage(const QString& path) {
  bool written = false;
  if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(ChartView->size());
    svg.setViewBox(ChartView->rect());
    svg.setTitle(FromCore(core::messages::PlotVariant).trimmed());
    QPainter painter;
    if (painter.begin(&svg)) {
      ChartView->render(&painter);
      written = painter.end();
    }
    written = written && QFileInfo(path).size() > 0;
  } else {
    written = ChartView->grab().save(path, "PNG");
  }
  if (!written) ShowMessage(this, FromCore(core::messages::PlotImageSaveFailed) + path);
  return written;
}

void ResponsePane::SaveImageAs() {
  QString path = AskImagePath ? AskImagePath(this) : QString();
  if (path.isEmpty()) return;
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".png");
  SaveImage(path);
}

void ResponsePane::CopyImage() { QGuiApplication::clipboard()->setImage(ChartView->grab().toImage()); }

void ResponsePane::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // A new palette (a dark scheme chosen while the program runs) redraws in its colours.
  if (event->type() == QEvent::PaletteChange) RequestRedraw();
}

core::FrequencyScale ResponsePane::Scale() const {
  return LogScale->isChecked() ? core::FrequencyScale::Logarithmic : core::FrequencyScale::Linear;
}

void ResponsePane::ShowDesign() {
  if (!Model.Designed()) {
    ShowNoDesign();
    return;
  }
  // A layout change or a rejected run asks again for the picture on screen: the same
  // design and variants draw nothing.
  const Design asked{Model.DesignNumber(), Model.Plotted()};
  if (Current && Current->Number == asked.Number && Current->Variants == asked.Variants) return;
  Current = asked;
  RequestRedraw();
}

void ResponsePane::ShowNoDesign() {
  if (!Current) return;
  Current.reset();
  RequestRedraw();
}

void ResponsePane::RequestRedraw() {
  if (RedrawPending) return;
  RedrawPending = true;
  QMetaObject::invokeMethod(this, &ResponsePane::Flush, Qt::QueuedConnection);
}

void ResponsePane::Flush() {
  if (RedrawPending) Redraw();
}

void ResponsePane::Redraw() {
  RedrawPending = false;
  UpdateControls();
  if (!Current) {
    Draw(core::EmptyPicture(View(), Scale()));
    return;
  }
  Draw(core::SessionPicture(Model, View(), Scale(), Options(), Overlay));
}

void ResponsePane::SetQuantizedOverlay(std::optional<core::QuantizedOverlay> overlay) {
  const bool same = Overlay.has_value() == overlay.has_value() &&
                    (!overlay || (Overlay->Variant == overlay->Variant && Overlay->WordLength == overlay->WordLength));
  if (same) return;
  Overlay = overlay;
  RequestRedraw();
}

void ResponsePane::Draw(const core::ResponsePicture& picture) {
  Shown = picture;
  Chart->removeAllSeries();
  for (QAbstractAxis* axis : Chart->axes()) {
    Chart->removeAxis(axis);
    delete axis;
  }
  ChartView->MarkDrawn();
  Roots.clear();
  ResetZoomButton->setEnabled(false);
  Cursor->clear();

  // The colours of the widget's palette (appearance.h): the chart's ground is the base of
  // text entries, its texts the text colour, the grid that colour made translucent.
  const QPalette pal = palette();
  const QColor ground = pal.color(QPalette::Base);
  const QColor text = pal.color(QPalette::Text);
  const bool dark = IsDark(ground);

  QAbstractAxis* x = nullptr;
  if (picture.Scale == core::FrequencyScale::Logarithmic) {
    auto* log = new QLogValueAxis;
    log->setBase(10.0);
    log->setLabelFormat(QStringLiteral("%g"));
    log->setMinorTickCount(8);
    x = log;
  } else {
    auto* linear = new QValueAxis;
    linear->setLabelFormat(QStringLiteral("%g"));
    linear->setTickType(QValueAxis::TicksDynamic);
    linear->setTickAnchor(0.0);
    linear->setTickInterval(core::TickStep(picture.X, 8));
    x = linear;
  }
  x->setObjectName(QStringLiteral("PlotAxisX"));
  x->setTitleText(FromCore(picture.XTitle));
  x->setRange(picture.X.Min, picture.X.Max);
  auto* y = new QValueAxis;
  y->setObjectName(QStringLiteral("PlotAxisY"));
  y->setTitleText(FromCore(picture.YTitle));
  y->setLabelFormat(QStringLiteral("%g"));
  y->setTickType(QValueAxis::TicksDynamic);
  y->setTickAnchor(0.0);
  y->setTickInterval(core::TickStep(picture.Y, 6));
  y->setRange(picture.Y.Min, picture.Y.Max);
  Chart->addAxis(x, Qt::AlignBottom);
  Chart->addAxis(y, Qt::AlignLeft);
  StyleChartFromPalette(*Chart, pal);
  // A zoom or a pan moves the value axes: the 1–2–5 labels and the tick steps follow.
  if (auto* log = qobject_cast<QLogValueAxis*>(x))
    connect(log, &QLogValueAxis::rangeChanged, this, [this](qreal, qreal) { UpdateLogLabels(); });
  if (auto* linear = qobject_cast<QValueAxis*>(x))
    connect(linear, &QValueAxis::rangeChanged, linear,
            [linear](qreal lo, qreal hi) { linear->setTickInterval(core::TickStep({lo, hi}, 8)); });
  connect(y, &QValueAxis::rangeChanged, y, [y](qreal lo, qreal hi) { y->setTickInterval(core::TickStep({lo, hi}, 6)); });
  // The painted roots follow the axes.
  connect(y, &QValueAxis::rangeChanged, this, [this](qreal, qreal) {
    if (RootLayer) RootLayer->update();
  });

  auto attach = [&](QAbstractSeries* series) {
    Chart->addSeries(series);
    series->attachAxis(x);
    series->attachAxis(y);
  };

  for (const core::MaskRegion& region : picture.Mask) {
    // Rectangles: points 0, 1 the lower edge, 3, 2 the upper one.
    if (region.F.size() < 4) continue;
    // An area series does not own its boundary lines: they are its children, so that
    // removing the area from the chart frees them too.
    auto* area = new QAreaSeries;
    auto* lower = new QLineSeries(area);
    lower->append(region.F[0], region.Value[0]);
    lower->append(region.F[1], region.Value[1]);
    auto* upper = new QLineSeries(area);
    upper->append(region.F[3], region.Value[3]);
    upper->append(region.F[2], region.Value[2]);
    area->setUpperSeries(upper);
    area->setLowerSeries(lower);
    area->setObjectName(region.Band == core::MaskBand::Passband ? QStringLiteral("MaskPassband")
                                                                : QStringLiteral("MaskStopband"));
    area->setColor(dark ? QColor(240, 90, 90, 70) : QColor(220, 60, 60, 45));
    // The border is the tolerance itself: a line that reads at 3:1 on either ground.
    area->setBorderColor(dark ? QColor(250, 120, 120, 160) : QColor(200, 60, 60, 200));
    attach(area);
  }

  if (picture.UnitCircle) {
    auto* circle = new QLineSeries;
    circle->setObjectName(QStringLiteral("UnitCircle"));
    for (int i = 0; i <= 360; ++i) {
      const double a = i * std::numbers::pi / 180.0;
      circle->append(std::cos(a), std::sin(a));
    }
    QPen pen(text);
    pen.setWidthF(1.0);
    pen.setStyle(Qt::DashLine);
    circle->setPen(pen);
    attach(circle);
  }

  QStringList notes;
  for (size_t i = 0; i < picture.Series.size(); ++i) {
    const core::PlotSeries& s = picture.Series[i];
    const QColor colour = SeriesColour(static_cast<int>(i), ground);
    if (picture.View == core::PlotView::PoleZero) {
      // Zeros "○" and poles "×", each distinct root once, a repeated one with its
      // multiplicity beside it, painted by one item over the plot (a scatter series makes
      // a graphics item of every point: two thousand for an order-1000 filter). The two
      // series hold no points: they name the marks in the legend and carry the axes.
      for (int pole = 0; pole < 2; ++pole) {
        auto* marks = new QScatterSeries;
        marks->setObjectName(QStringLiteral("%1%2").arg(pole ? QStringLiteral("Poles") : QStringLiteral("Zeros")).arg(s.Variant));
        marks->setName(FromCore(s.Name) + QStringLiteral(" — ") +
                       FromCore(pole ? core::messages::PlotPoles : core::messages::PlotZeros));
        marks->setMarkerSize(11.0);
        marks->setColor(colour);
        marks->setLightMarker(RootMarker(colour, pole != 0, 11));
        attach(marks);
        for (const core::PlotRoot& r : pole ? s.Poles : s.Zeros)
          Roots.push_back({QPointF(r.Re, r.Im), pole != 0, r.Multiplicity, colour});
      }
      if (i == 0 && QuantizedPoles && Current && Model.Designed()) {
        const std::vector<std::complex<double>> q = QuantizedPoles(Model.State, *Model.Designed(), s.Variant);
        if (!q.empty()) {
          auto* marks = new QScatterSeries;
          marks->setObjectName(QStringLiteral("QuantizedPoles%1").arg(s.Variant));
          marks->setName(FromCore(core::messages::PlotQuantizedPoles));
          const QColor qc = dark ? QColor(255, 200, 80) : QColor(200, 120, 0);
          marks->setMarkerSize(9.0);
          marks->setColor(qc);
          marks->setLightMarker(RootMarker(qc, true, 9));
          for (const std::complex<double>& p : q) marks->append(p.real(), p.imag());
          attach(marks);
        }
      }
      continue;
    }
    auto* line = new QLineSeries;
    line->setObjectName(QStringLiteral("Variant%1").arg(s.Variant));
    line->setName(FromCore(s.Name));
    QPen pen(colour);
    pen.setWidthF(i == 0 ? 2.0 : 1.5);
    line->setPen(pen);
    line->replace(Points(s.F, s.Value));
    attach(line);
    if (!s.MarkF.empty()) {
      auto* marks = new QScatterSeries;
      marks->setObjectName(QStringLiteral("Edges%1").arg(s.Variant));
      marks->setColor(colour);
      marks->setBorderColor(colour);
      marks->setMarkerSize(8.0);
      marks->replace(Points(s.MarkF, s.MarkValue));
      attach(marks);
    }
  }
  for (const std::string& note : picture.Notes) notes << FromCore(note);

  // Only the variants (and in the pole-zero view their zeros and poles) have legend entries.
  for (QLegendMarker* marker : Chart->legend()->markers()) {
    const QString name = marker->series()->objectName();
    marker->setVisible(name.startsWith(QLatin1String("Variant")) || name.startsWith(QLatin1String("Poles")) ||
                       name.startsWith(QLatin1String("Zeros")) || name.startsWith(QLatin1String("QuantizedPoles")));
  }
  Chart->legend()->setVisible(!picture.Series.empty());
  Hint->setVisible(picture.Empty);
  Notes->setText(notes.join(QLatin1Char('\n')));
  Notes->setVisible(!notes.isEmpty());
  UpdateLogLabels();
  KeepAspect();
  if (!Roots.empty()) {
    if (!RootLayer) RootLayer = new RootMarksItem(this);
    RootLayer->setVisible(true);
    RootLayer->update();
  } else if (RootLayer) {
    RootLayer->setVisible(false);
  }
}

void ResponsePane::UpdateLogLabels() {
  // The logarithmic axis labels only the decades; the 2 and 5 between them are texts on
  // the chart at the places the axis maps them to, under its decade labels' line.
  for (QGraphicsSimpleTextItem* item : LogLabels) delete item;
  LogLabels.clear();
  auto* log = qobject_cast<QLogValueAxis*>(Chart->axes(Qt::Horizontal).value(0));
  if (!log || Chart->series().isEmpty()) return;
  QAbstractSeries* series = Chart->series().first();
  const QRectF area = Chart->plotArea();
  const QFont font = log->labelsFont();
  const QFontMetricsF metrics(font);
  for (double v : core::LogAxisLabels({log->min(), log->max()})) {
    const double mantissa = v / std::pow(10.0, std::floor(std::log10(v) + 1e-9));
    if (std::fabs(mantissa - 1.0) < 1e-6) continue;  // a decade: the axis labels it
    const QPointF at = Chart->mapToPosition(QPointF(v, 0.0), series);
    if (at.x() < area.left() || at.x() > area.right()) continue;
    auto* item = new QGraphicsSimpleTextItem(QString::number(v, 'g', 6), Chart);
    item->setFont(font);
    item->setBrush(log->labelsBrush());
    const double w = metrics.horizontalAdvance(item->text());
    item->setPos(at.x() - w / 2.0, area.bottom() + metrics.height() * 0.25);
    item->setZValue(10);
    LogLabels.push_back(item);
  }
}

void ResponsePane::KeepAspect() {
  if (Shown.View != core::PlotView::PoleZero || Shown.Empty) return;
  const QRectF area = Chart->plotArea();
  auto* x = qobject_cast<QValueAxis*>(Chart->axes(Qt::Horizontal).value(0));
  auto* y = qobject_cast<QValueAxis*>(Chart->axes(Qt::Vertical).value(0));
  if (!x || !y || !(area.width() > 0) || !(area.height() > 0)) return;
  // Units per pixel equal on both axes, about the centre of what is shown.
  const double perPixel = std::max((x->max() - x->min()) / area.width(), (y->max() - y->min()) / area.height());
  const double cx = 0.5 * (x->min() + x->max()), cy = 0.5 * (y->min() + y->max());
  const double hx = 0.5 * perPixel * area.width(), hy = 0.5 * perPixel * area.height();
  if (std::fabs((x->max() - x->min()) - 2 * hx) < 1e-9 * hx && std::fabs((y->max() - y->min()) - 2 * hy) < 1e-9 * hy) return;
  x->setRange(cx - hx, cx + hx);
  y->setRange(cy - hy, cy + hy);
}

}  // namespace kalvorin::gui
