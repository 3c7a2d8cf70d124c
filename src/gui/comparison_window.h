#pragma once

// "Сравнение" (Ctrl+L): what each order buys with each approximation, for the requirement
// of the design on screen — core's order comparison as a table and as a plot of one of
// its columns over the order, one curve per approximation, with the approximation and the
// order on screen marked. It is computed on a worker thread, so the window stays
// responsive; a newer request makes an older result void. A double click on a row asks
// the main window to design that approximation at that order.

#include <QWidget>
#include <memory>
#include <optional>

#include "core/design_run.h"
#include "core/order_comparison.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;

QT_BEGIN_NAMESPACE
class QChart;
class QChartView;
QT_END_NAMESPACE

namespace kalvorin::gui {

class ComparisonWindow : public QWidget {
  Q_OBJECT
 public:
  explicit ComparisonWindow(QWidget* parent = nullptr);

  // The requirement to compare (as the design on screen was made) and what is on screen:
  // its approximation and its order as the box shows it. Starts the computation.
  void Compare(const core::RunInputs& inputs, int shownOrder);
  // No design: the table is emptied and says so.
  void ShowNoDesign();
  // Whether a computation is running.
  bool Busy() const { return Running; }
  const core::OrderComparison& Shown() const { return Result; }
  // The row of the table that holds the approximation and order on screen, or -1.
  int CurrentRow() const;

  // The tab-separated table to the clipboard; the CSV to a file (asked with AskCsvPath).
  void CopyTable();
  void SaveCsv();
  static std::function<QString(QWidget* parent)> AskCsvPath;

  // Controls, by object name: "ComparisonSteps", "ComparisonQuantity", "ComparisonTable",
  // "ComparisonChart", "ComparisonStatus", "ComparisonCopy", "ComparisonSaveCsv".
  QSpinBox* Steps = nullptr;
  QComboBox* Quantity = nullptr;
  QTableWidget* Table = nullptr;
  QChartView* ChartView = nullptr;
  QChart* Chart = nullptr;
  QLabel* Status = nullptr;
  QPushButton* CopyButton = nullptr;
  QPushButton* SaveCsvButton = nullptr;

 signals:
  void DesignRequested(engine::Approximation approximation, int order);
  // A computation ended and its rows are shown.
  void Computed();

 protected:
  // A new palette draws the chart again in its colours.
  void changeEvent(QEvent* event) override;

 private:
  void Start();
  void Show(const core::OrderComparison& comparison);
  void DrawPlot();
  std::optional<core::RunInputs> Inputs;
  int ShownOrder = 0;
  bool Running = false;
  // Each computation's number: a result of an older one is dropped.
  std::shared_ptr<int> Generation = std::make_shared<int>(0);
  core::OrderComparison Result;
};

}  // namespace kalvorin::gui
