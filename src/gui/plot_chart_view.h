#pragma once

// The chart view of the response pane with the habits of a plotting tool: a rubber band
// zooms into the rectangle drawn, the wheel zooms about the cursor, a drag with the middle
// button (or with Shift) pans, Home resets, and
// the cursor's place is reported in the values of the axes. While it has the keyboard
// focus (its keys zoom) a frame in the palette's highlight colour runs round the chart.

#include <QChartView>
#include <QPoint>

namespace kalvorin::gui {

class PlotChartView : public QChartView {
  Q_OBJECT
 public:
  explicit PlotChartView(QChart* chart, QWidget* parent = nullptr);

  // Back to the ranges the picture was drawn with.
  void ResetZoom();
  // Whether the user has zoomed or panned since the picture was drawn.
  bool Zoomed() const { return Zoomed_; }
  void MarkDrawn() { Zoomed_ = false; }

 signals:
  // The cursor at a value of the axes (x, y); Left when it leaves the plot.
  void CursorAt(QPointF value);
  void CursorLeft();
  // A zoom, a pan or a reset changed the ranges.
  void RangesChanged();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  bool Panning = false;
  QPoint PanFrom;
  bool Zoomed_ = false;
};

}  // namespace kalvorin::gui
