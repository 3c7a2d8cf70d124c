#include "gui/plot_chart_view.h"

#include <QChart>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

namespace kalvorin::gui {

PlotChartView::PlotChartView(QChart* chart, QWidget* parent) : QChartView(chart, parent) {
  setRubberBand(QChartView::RectangleRubberBand);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
}

void PlotChartView::ResetZoom() {
  chart()->zoomReset();
  Zoomed_ = false;
  emit RangesChanged();
}

void PlotChartView::mousePressEvent(QMouseEvent* event) {
  const bool pan = event->button() == Qt::MiddleButton ||
                   (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ShiftModifier));
  if (pan) {
    Panning = true;
    PanFrom = event->position().toPoint();
    event->accept();
    return;
  }
  // The right button is the context menu, not Qt Charts' zoom out.
  if (event->button() == Qt::RightButton) {
    event->ignore();
    return;
  }
  QChartView::mousePressEvent(event);
}

void PlotChartView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (Panning) {
    const QPoint d = at - PanFrom;
    PanFrom = at;
    chart()->scroll(-d.x(), d.y());
    Zoomed_ = true;
    emit RangesChanged();
  }
  // The viewport's point in the chart's own coordinates (the scene's, moved by the frame).
  const QPointF inChart = chart()->mapFromScene(mapToScene(at));
  if (chart()->plotArea().contains(inChart))
    emit CursorAt(chart()->mapToValue(inChart));
  else
    emit CursorLeft();
  QChartView::mouseMoveEvent(event);
}

void PlotChartView::mouseReleaseEvent(QMouseEvent* event) {
  if (Panning && (event->button() == Qt::MiddleButton || event->button() == Qt::LeftButton)) {
    Panning = false;
    event->accept();
    return;
  }
  if (event->button() == Qt::RightButton) {
    event->ignore();
    return;
  }
  const bool band = event->button() == Qt::LeftButton && rubberBand() != QChartView::NoRubberBand;
  QChartView::mouseReleaseEvent(event);
  if (band) {
    Zoomed_ = true;
    emit RangesChanged();
  }
}

void PlotChartView::wheelEvent(QWheelEvent* event) {
  const double steps = event->angleDelta().y() / 120.0;
  if (steps == 0.0) return;
  // Each notch zooms by 1.25 about the point under the cursor, which stays where it is.
  const double factor = std::pow(1.25, steps);
  const QRectF area = chart()->plotArea();
  const QPointF at = chart()->mapFromScene(mapToScene(event->position().toPoint()));
  if (!area.contains(at)) return;
  QRectF zoomed(0, 0, area.width() / factor, area.height() / factor);
  zoomed.moveTopLeft(QPointF(at.x() - (at.x() - area.left()) / factor, at.y() - (at.y() - area.top()) / factor));
  chart()->zoomIn(zoomed);
  Zoomed_ = true;
  emit RangesChanged();
  event->accept();
}

void PlotChartView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Home) {
    ResetZoom();
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Minus) {
    chart()->zoom(event->key() == Qt::Key_Plus ? 1.25 : 0.8);
    Zoomed_ = true;
    emit RangesChanged();
    event->accept();
    return;
  }
  QChartView::keyPressEvent(event);
}

void PlotChartView::leaveEvent(QEvent* event) {
  emit CursorLeft();
  QChartView::leaveEvent(event);
}

}  // namespace kalvorin::gui

namespace kalvorin::gui {

void PlotChartView::paintEvent(QPaintEvent* event) {
  QChartView::paintEvent(event);
  if (!hasFocus()) return;
  // Two pixels of the highlight colour just inside the viewport: the chart's own margins
  // keep them clear of the axes and the curves, so the frame hides nothing.
  QPainter painter(viewport());
  constexpr double Width = 2.0;
  QPen pen(palette().color(QPalette::Highlight));
  pen.setWidthF(Width);
  pen.setJoinStyle(Qt::MiterJoin);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  // The stroke is centred on the path: half its width in from the edge.
  const double half = Width / 2.0;
  painter.drawRect(QRectF(viewport()->rect()).adjusted(half, half, -half, -half));
}

void PlotChartView::focusInEvent(QFocusEvent* event) {
  QChartView::focusInEvent(event);
  viewport()->update();
}

void PlotChartView::focusOutEvent(QFocusEvent* event) {
  QChartView::focusOutEvent(event);
  viewport()->update();
}

}  // namespace kalvorin::gui
