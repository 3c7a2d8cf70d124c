#include "gui/comparison_window.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QPointer>
#include <QPushButton>
#include <QScatterSeries>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QThread>
#include <QValueAxis>
#include <QVBoxLayout>

#include "core/messages.h"
#include "core/response_plot.h"
#include "gui/appearance.h"
#include "gui/focus_frame_delegate.h"
#include "gui/message_sink.h"
#include "gui/platform.h"
#include "gui/requirement_file_commands.h"
#include "gui/response_pane.h"

namespace kalvorin::gui {

std::function<QString(QWidget*)> ComparisonWindow::AskCsvPath = [](QWidget* parent) {
  return QFileDialog::getSaveFileName(parent, FromCore(core::messages::ComparisonSaveCsv).remove(QChar(0x2026)),
                                      RequirementFileCommands::StartFolder(),
                                      FromCore(core::messages::ComparisonCsvFilter));
};

ComparisonWindow::ComparisonWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("ComparisonWindow"));
  setWindowTitle(FromCore(core::messages::ComparisonTitle));
  Steps = new QSpinBox(this);
  Steps->setObjectName(QStringLiteral("ComparisonSteps"));
  Steps->setRange(0, core::MaxComparisonSteps);
  Steps->setValue(10);
  Quantity = new QComboBox(this);
  Quantity->setObjectName(QStringLiteral("ComparisonQuantity"));
  CopyButton = new QPushButton(FromCore(core::messages::ComparisonCopy), this);
  CopyButton->setObjectName(QStringLiteral("ComparisonCopy"));
  SaveCsvButton = new QPushButton(FromCore(core::messages::ComparisonSaveCsv), this);
  SaveCsvButton->setObjectName(QStringLiteral("ComparisonSaveCsv"));
  Status = new QLabel(this);
  Status->setObjectName(QStringLiteral("ComparisonStatus"));
  Status->setWordWrap(true);

  Table = new QTableWidget(this);
  Table->setObjectName(QStringLiteral("ComparisonTable"));
  Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Table->setSelectionBehavior(QAbstractItemView::SelectRows);
  Table->verticalHeader()->setVisible(false);
  Table->setToolTip(FromCore(core::messages::ComparisonHintDoubleClick));
  // Tab leaves the table for the next control; the arrows move between its rows.
  Table->setTabKeyNavigation(false);
  Table->setItemDelegate(new FocusFrameDelegate(Table));

  Chart = new QChart;
  Chart->legend()->setAlignment(Qt::AlignTop);
  Chart->setMargins(QMargins(4, 4, 4, 4));
  ChartView = new QChartView(Chart, this);
  ChartView->setObjectName(QStringLiteral("ComparisonChart"));
  ChartView->setRenderHint(QPainter::Antialiasing);
  ChartView->setMinimumSize(300, 200);
  // The chart has no keys of its own: no stop of the Tab chain.
  ChartView->setFocusPolicy(Qt::NoFocus);

  auto* controls = new QHBoxLayout;
  controls->addWidget(new QLabel(FromCore(core::messages::ComparisonSteps), this));
  controls->addWidget(Steps);
  controls->addWidget(new QLabel(FromCore(core::messages::ComparisonQuantity), this));
  controls->addWidget(Quantity);
  controls->addStretch(1);
  controls->addWidget(CopyButton);
  controls->addWidget(SaveCsvButton);
  auto* split = new QSplitter(Qt::Vertical, this);
  split->addWidget(Table);
  split->addWidget(ChartView);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(controls);
  layout->addWidget(split, 1);
  split->setSizes({280, 320});
  layout->addWidget(Status);
  resize(900, 640);

  connect(Steps, &QSpinBox::valueChanged, this, [this](int) { Start(); });
  connect(Quantity, &QComboBox::currentIndexChanged, this, [this](int) { DrawPlot(); });
  connect(CopyButton, &QPushButton::clicked, this, &ComparisonWindow::CopyTable);
  connect(SaveCsvButton, &QPushButton::clicked, this, &ComparisonWindow::SaveCsv);
  connect(Table, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
    if (row < 0 || row >= static_cast<int>(Result.Rows.size())) return;
    emit DesignRequested(Result.Rows[static_cast<std::size_t>(row)].Approximation,
                         Result.Rows[static_cast<std::size_t>(row)].Order);
  });
  ShowNoDesign();
}

namespace {

// The comparison depends on the requirement texts and the choices but the approximation
// (all four are compared): the same again only moves the mark of the order on screen.
bool SameRequirement(const core::RunInputs& a, const core::RunInputs& b) {
  const core::RequirementTexts &x = a.Texts, &y = b.Texts;
  return a.Current.FilterKind == b.Current.FilterKind && a.Current.Realization == b.Current.Realization &&
         a.Current.ToleranceSystem == b.Current.ToleranceSystem && a.Separator == b.Separator &&
         x.First.Text == y.First.Text && x.First.Exact == y.First.Exact && x.Second.Text == y.Second.Text &&
         x.Second.Exact == y.Second.Exact && x.F1 == y.F1 && x.F2 == y.F2 && x.F3 == y.F3 && x.F4 == y.F4 &&
         x.SamplingFrequency == y.SamplingFrequency;
}

}  // namespace

void ComparisonWindow::Compare(const core::RunInputs& inputs, int shownOrder) {
  const bool same = Inputs && SameRequirement(*Inputs, inputs);
  Inputs = inputs;
  ShownOrder = shownOrder;
  if (same) {
    if (!Running) Show(Result);
    return;
  }
  Start();
}

void ComparisonWindow::ShowNoDesign() {
  Inputs.reset();
  ++*Generation;
  Running = false;
  Show({});
  Status->setText(FromCore(core::messages::ComparisonNoDesign));
}

void ComparisonWindow::Start() {
  if (!Inputs) return;
  const int generation = ++*Generation;
  Running = true;
  Status->setText(FromCore(core::messages::ComparisonComputing));
  const core::RunInputs inputs = *Inputs;
  const int steps = Steps->value();
  // The four ladders run on a thread of their own; the result comes back through the
  // event loop, and only the newest request's is shown.
  QPointer<ComparisonWindow> self(this);
  std::shared_ptr<int> current = Generation;
  QThread* worker = QThread::create([self, current, generation, inputs, steps] {
    core::OrderComparison result = core::CompareApproximations(inputs, steps);
    QMetaObject::invokeMethod(
        qApp,
        [self, current, generation, result = std::move(result)] {
          if (!self || *current != generation) return;
          self->Running = false;
          self->Show(result);
          emit self->Computed();
        },
        Qt::QueuedConnection);
  });
  connect(worker, &QThread::finished, worker, &QObject::deleteLater);
  worker->start();
}

int ComparisonWindow::CurrentRow() const {
  if (!Inputs) return -1;
  for (std::size_t i = 0; i < Result.Rows.size(); ++i)
    if (Result.Rows[i].Approximation == Inputs->Current.Approximation && Result.Rows[i].Order == ShownOrder)
      return static_cast<int>(i);
  return -1;
}

void ComparisonWindow::Show(const core::OrderComparison& comparison) {
  Result = comparison;
  Table->clear();
  Table->setColumnCount(static_cast<int>(Result.Captions.size()));
  Table->setRowCount(static_cast<int>(Result.Rows.size()));
  QStringList captions;
  for (const std::string& c : Result.Captions) captions << FromCore(c);
  Table->setHorizontalHeaderLabels(captions);
  const int current = CurrentRow();
  for (int r = 0; r < Table->rowCount(); ++r) {
    const core::ComparisonRow& row = Result.Rows[static_cast<std::size_t>(r)];
    for (int c = 0; c < Table->columnCount() && c < static_cast<int>(row.Cells.size()); ++c) {
      auto* item = new QTableWidgetItem(FromCore(row.Cells[static_cast<std::size_t>(c)]));
      if (r == current) {
        QFont bold = item->font();
        bold.setBold(true);
        item->setFont(bold);
      }
      Table->setItem(r, c, item);
    }
  }
  Table->resizeColumnsToContents();
  // The row on screen selected and in view (the focus frame is on it when the table gets
  // the keyboard).
  if (current >= 0) {
    Table->selectRow(current);
    Table->scrollTo(Table->model()->index(current, 0));
  }
  QStringList notes;
  for (std::size_t i = 0; i < Result.Messages.size(); ++i)
    if (!Result.Messages[i].empty())
      notes << FromCore(core::ApproximationTitle(engine::ApproximationFromIndex(static_cast<int>(i))) + ": " +
                        Result.Messages[i]);
  Status->setText(notes.isEmpty() ? FromCore(core::messages::ComparisonHintDoubleClick) : notes.join(QLatin1Char('\n')));

  const int keep = Quantity->currentIndex();
  Quantity->blockSignals(true);
  Quantity->clear();
  for (std::size_t c = 2; c < Result.Captions.size(); ++c) Quantity->addItem(FromCore(Result.Captions[c]));
  Quantity->setCurrentIndex(keep >= 0 && keep < Quantity->count() ? keep : (Quantity->count() > 3 ? 3 : 0));
  Quantity->blockSignals(false);
  DrawPlot();
}

void ComparisonWindow::DrawPlot() {
  Chart->removeAllSeries();
  for (QAbstractAxis* axis : Chart->axes()) {
    Chart->removeAxis(axis);
    delete axis;
  }
  const int column = Quantity->currentIndex() + 2;
  if (column < 2 || Result.Rows.empty()) return;
  auto* x = new QValueAxis;
  x->setTitleText(QStringLiteral("N"));
  x->setLabelFormat(QStringLiteral("%d"));
  auto* y = new QValueAxis;
  y->setTitleText(Quantity->currentText());
  y->setLabelFormat(QStringLiteral("%g"));
  Chart->addAxis(x, Qt::AlignBottom);
  Chart->addAxis(y, Qt::AlignLeft);
  // The chart in the window's palette, so that a dark one leaves it readable.
  const QColor ground = palette().color(QPalette::Base);
  StyleChartFromPalette(*Chart, palette());
  double xmin = 1e300, xmax = -1e300, ymin = 1e300, ymax = -1e300;
  const int current = CurrentRow();
  for (int a = 0; a < engine::ApproximationCount; ++a) {
    auto* line = new QLineSeries;
    line->setName(FromCore(core::ApproximationTitle(engine::ApproximationFromIndex(a))));
    line->setObjectName(QStringLiteral("Approximation%1").arg(a));
    line->setPointsVisible(true);
    QPen pen(ResponsePane::SeriesColour(a, ground));
    pen.setWidthF(1.6);
    line->setPen(pen);
    for (std::size_t r = 0; r < Result.Rows.size(); ++r) {
      const core::ComparisonRow& row = Result.Rows[r];
      if (engine::ListIndex(row.Approximation) != a) continue;
      const std::optional<double> v = row.Values[static_cast<std::size_t>(column)];
      if (!v) continue;
      line->append(row.Order, *v);
      xmin = std::min(xmin, double(row.Order));
      xmax = std::max(xmax, double(row.Order));
      ymin = std::min(ymin, *v);
      ymax = std::max(ymax, *v);
    }
    Chart->addSeries(line);
    line->attachAxis(x);
    line->attachAxis(y);
  }
  if (current >= 0) {
    const std::optional<double> v = Result.Rows[static_cast<std::size_t>(current)].Values[static_cast<std::size_t>(column)];
    if (v) {
      auto* mark = new QScatterSeries;
      mark->setObjectName(QStringLiteral("ComparisonCurrent"));
      mark->setName(QStringLiteral("N = %1").arg(ShownOrder));
      mark->setMarkerSize(14.0);
      mark->setColor(Qt::transparent);
      mark->setBorderColor(palette().color(QPalette::Text));
      mark->append(ShownOrder, *v);
      Chart->addSeries(mark);
      mark->attachAxis(x);
      mark->attachAxis(y);
    }
  }
  if (xmin > xmax) return;
  const double pad = ymax > ymin ? 0.05 * (ymax - ymin) : std::max(1.0, 0.05 * std::fabs(ymax));
  x->setRange(xmin - 0.5, xmax + 0.5);
  y->setRange(ymin - pad, ymax + pad);
  x->setTickType(QValueAxis::TicksDynamic);
  x->setTickAnchor(0.0);
  x->setTickInterval(std::max(1.0, core::TickStep({xmin, xmax}, 8)));
  y->setTickType(QValueAxis::TicksDynamic);
  y->setTickAnchor(0.0);
  y->setTickInterval(core::TickStep({ymin - pad, ymax + pad}, 6));
}

void ComparisonWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) DrawPlot();
}

void ComparisonWindow::CopyTable() {
  QApplication::clipboard()->setText(FromCore(core::ComparisonText(Result, false)));
}

void ComparisonWindow::SaveCsv() {
  const QString path = AskCsvPath ? AskCsvPath(this) : QString();
  if (path.isEmpty()) return;
  QFile file(path);
  const std::string text = core::ComparisonText(Result, true);
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
    ShowMessage(this, FromCore(core::messages::FileWriteFailed) + path);
  }
}

}  // namespace kalvorin::gui
