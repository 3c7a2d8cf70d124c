#pragma once

// The response pane below the table: the attenuation of the selected variants over
// frequency with the tolerance mask of the requirement, the passband detail, the group
// delay, the phase and the phase delay, the zeros and poles, and the impulse and step
// responses (Qt Charts). It draws what core's ResponsePicture holds and computes nothing
// itself. With no design it shows an empty grid and a short hint. The chart zooms and
// pans (plot_chart_view.h), reads the curves under the cursor, and saves or copies its
// picture. Its colours come from the widget's palette, so a dark palette stays readable.

#include <QColor>
#include <QPointF>
#include <QWidget>
#include <complex>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/quantized_plot.h"
#include "core/response_plot.h"
#include "core/session.h"
#include "engine/design_state.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;
class QAction;
class QGraphicsSimpleTextItem;
class QToolButton;

QT_BEGIN_NAMESPACE
class QChart;
class QChartView;
QT_END_NAMESPACE

namespace kalvorin::gui {

class PlotChartView;
class RootMarksItem;

class ResponsePane : public QWidget {
  Q_OBJECT
 public:
  // The pane draws the design on screen in the session: its plotted variants from the
  // session's rows and the filters it holds (core/session_picture.h).
  explicit ResponsePane(core::Session& session, QWidget* parent = nullptr);

  // The session's design and plotted variants are to be drawn (the first is the selected
  // one). The drawing itself waits for the event loop, so the several updates of one user
  // action (a layout and a design run) draw once, just before the window is painted; the
  // same design and variants again draw nothing.
  void ShowDesign();
  // No design: the empty grid and the hint.
  void ShowNoDesign();
  // The quantized curve drawn over the exact one of its variant (core/quantized_plot.h),
  // or none.
  void SetQuantizedOverlay(std::optional<core::QuantizedOverlay> overlay);
  // Draws a pending update now (tests and measurements read the chart right after an
  // action; the program leaves it to the event loop).
  void Flush();

  // The colour of the curve drawn at position i of the variants.
  static QColor SeriesColour(int position);
  // The same for a chart on the given background: lighter on a dark one.
  static QColor SeriesColour(int position, const QColor& background);

  // The view's ranges as drawn, after a zoom or a pan.
  void ResetZoom();
  // Saves the chart as an image, PNG or SVG by the path's suffix (.svg, else PNG); false
  // with a message box when the file cannot be written.
  bool SaveImage(const QString& path);
  // "Сохранить изображение…": asks for the path (AskImagePath) and saves there.
  void SaveImageAs();
  // The chart's picture to the clipboard.
  void CopyImage();
  // Where "Сохранить изображение…" asks for a path; tests put their own here. An empty
  // path is a cancelled dialog.
  static std::function<QString(QWidget* parent)> AskImagePath;

  // The quantized poles a word length gives, drawn over the poles of the selected
  // variant in the pole-zero view (z-plane, or the s-plane of ω); none by default.
  using QuantizedPolesProvider = std::function<std::vector<std::complex<double>>(
      const engine::DesignState& state, const core::Choices& choices, int variant)>;
  void SetQuantizedPoles(QuantizedPolesProvider provider);

  // The zeros and poles the pole-zero view paints: their places, kind, multiplicity and
  // colour (empty in the other views).
  struct DrawnRoot {
    QPointF Value;
    bool Pole = false;
    int Multiplicity = 1;
    QColor Colour;
  };
  const std::vector<DrawnRoot>& DrawnRoots() const { return Roots; }

  core::PlotOptions Options() const;
  // The read-out of the cursor at a point of the axes' values (what hovering shows).
  void ShowCursorAt(QPointF value);

  // Room for a readable plot when the window opens; the splitter may take it smaller.
  QSize sizeHint() const override { return {640, 400}; }

  core::PlotView View() const;
  core::FrequencyScale Scale() const;
  const core::ResponsePicture& Picture() const { return Shown; }

  // Controls, by object name: "PlotView", "PlotLogScale", "PlotDegrees",
  // "PlotDelayInSamples", "PlotSamples" (the length of the time responses, 0 "авто"),
  // "PlotResetZoom", "PlotImage" (its menu: the actions
  // "PlotSaveImage", "PlotCopyImage"), "PlotChart", "PlotHint", "PlotCursor".
  QComboBox* ViewBox = nullptr;
  QCheckBox* LogScale = nullptr;
  QCheckBox* Degrees = nullptr;
  QCheckBox* DelayInSamples = nullptr;
  QSpinBox* Samples = nullptr;
  QToolButton* ResetZoomButton = nullptr;
  QToolButton* ImageButton = nullptr;
  QAction* SaveImageAction = nullptr;
  QAction* CopyImageAction = nullptr;
  PlotChartView* ChartView = nullptr;
  QChart* Chart = nullptr;
  QLabel* Hint = nullptr;
  QLabel* Notes = nullptr;
  QLabel* Cursor = nullptr;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void UpdateControls();
  // The pole-zero plane keeps equal scales on both axes: the shorter range is widened to
  // the plot area's aspect.
  void KeepAspect();
  // The 1–2–5 labels of a logarithmic frequency axis, following its range.
  void UpdateLogLabels();
  QuantizedPolesProvider QuantizedPoles;
  std::vector<QGraphicsSimpleTextItem*> LogLabels;
  std::vector<DrawnRoot> Roots;
  RootMarksItem* RootLayer = nullptr;
  void Redraw();
  void RequestRedraw();
  void Draw(const core::ResponsePicture& picture);
  bool RedrawPending = false;

  core::Session& Model;
  // What the picture on screen (or the one pending) shows: the session's design (by its
  // number) and the plotted variants.
  struct Design {
    std::uint64_t Number = 0;
    std::vector<int> Variants;
  };
  std::optional<Design> Current;
  std::optional<core::QuantizedOverlay> Overlay;
  core::ResponsePicture Shown;
};

}  // namespace kalvorin::gui
