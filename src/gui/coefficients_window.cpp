#include "gui/coefficients_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QSpinBox>
#include <QClipboard>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/report/coefficient_table.h"
#include "core/messages.h"
#include "gui/file_save.h"
#include "core/realization_text.h"
#include "gui/filter_export.h"
#include "gui/focus_frame_delegate.h"
#include "gui/message_sink.h"
#include "gui/platform.h"
#include "gui/requirement_file_commands.h"
#include "gui/selection_text.h"

namespace kalvorin::gui {

namespace {

QTableWidget* MakeTable(QWidget* parent, const char* name) {
  auto* t = new QTableWidget(parent);
  t->setObjectName(QString::fromLatin1(name));
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  t->setSelectionMode(QAbstractItemView::ContiguousSelection);
  t->verticalHeader()->hide();
  t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  t->setWordWrap(false);
  // Tab leaves the table for the next control (the arrows move between its cells): a
  // read-only table must not keep the keyboard.
  t->setTabKeyNavigation(false);
  t->setItemDelegate(new FocusFrameDelegate(t));
  return t;
}

void Fill(QTableWidget* t, const core::TextTable& table) {
  t->clear();
  t->setColumnCount(static_cast<int>(table.Captions.size()));
  t->setRowCount(static_cast<int>(table.Rows.size()));
  QStringList captions;
  for (const std::string& c : table.Captions) captions << FromCore(c);
  t->setHorizontalHeaderLabels(captions);
  for (int r = 0; r < t->rowCount(); ++r) {
    const auto& row = table.Rows[static_cast<size_t>(r)];
    for (int c = 0; c < t->columnCount() && c < static_cast<int>(row.size()); ++c)
      t->setItem(r, c, new QTableWidgetItem(FromCore(row[static_cast<size_t>(c)])));
  }
}

}  // namespace

CoefficientsWindow::CoefficientsWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CoefficientsWindow"));
  setWindowTitle(FromCore(core::messages::CoefficientWindowTitle));
  setModal(false);
  Title = new QLabel(this);
  Title->setObjectName(QStringLiteral("CoefficientsTitle"));
  Title->setWordWrap(true);
  Tabs = new QTabWidget(this);
  Tabs->setObjectName(QStringLiteral("CoefficientsTabs"));
  Sections = MakeTable(Tabs, "SectionsTable");
  Zpk = MakeTable(Tabs, "ZpkTable");
  Tabs->addTab(Sections, QStringLiteral("Звенья второго порядка"));
  Tabs->addTab(Zpk, QStringLiteral("Нули, полюсы, усиление"));

  Realization = new QWidget(Tabs);
  Realization->setObjectName(QStringLiteral("RealizationTab"));
  WordLength = new QSpinBox(Realization);
  WordLength->setObjectName(QStringLiteral("WordLengthBox"));
  WordLength->setRange(core::MinWordLength - 1, core::MaxWordLength);
  WordLength->setSpecialValueText(FromCore(core::messages::RealizationShortest));
  WordLength->setValue(core::MinWordLength - 1);
  OnPlot = new QCheckBox(FromCore(core::messages::RealizationOnPlot), Realization);
  OnPlot->setObjectName(QStringLiteral("QuantizedOnPlot"));
  HeaderButton = new QPushButton(FromCore(core::messages::RealizationSaveHeader), Realization);
  HeaderButton->setObjectName(QStringLiteral("HeaderButton"));
  Verdict = new QLabel(Realization);
  Verdict->setObjectName(QStringLiteral("RealizationVerdict"));
  Verdict->setWordWrap(true);
  Integers = MakeTable(Realization, "IntegerTable");
  auto* choose = new QHBoxLayout;
  choose->addWidget(new QLabel(FromCore(core::messages::RealizationWordLength), Realization));
  choose->addWidget(WordLength);
  choose->addWidget(OnPlot);
  choose->addStretch(1);
  choose->addWidget(HeaderButton);
  auto* realization = new QVBoxLayout(Realization);
  realization->addLayout(choose);
  realization->addWidget(Verdict);
  realization->addWidget(Integers, 1);
  Tabs->addTab(Realization, FromCore(core::messages::RealizationTab));

  CopyButton = new QPushButton(QStringLiteral("Копировать"), this);
  CopyButton->setObjectName(QStringLiteral("CopyButton"));
  CsvButton = new QPushButton(QStringLiteral("Сохранить CSV…"), this);
  CsvButton->setObjectName(QStringLiteral("CsvButton"));
  JsonButton = new QPushButton(QStringLiteral("Сохранить JSON…"), this);
  JsonButton->setObjectName(QStringLiteral("JsonButton"));
  ScipyButton = new QPushButton(QStringLiteral("Копировать как Python"), this);
  ScipyButton->setObjectName(QStringLiteral("ScipyButton"));
  ScipyButton->setToolTip(QStringLiteral("Оператор scipy.signal, строящий этот фильтр (как kalvorin-cli --format scipy)"));
  CloseButton = new QPushButton(QStringLiteral("Закрыть"), this);
  CloseButton->setObjectName(QStringLiteral("CloseButton"));

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(CopyButton);
  buttons->addWidget(CsvButton);
  buttons->addWidget(JsonButton);
  buttons->addWidget(ScipyButton);
  buttons->addStretch(1);
  buttons->addWidget(CloseButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Title);
  layout->addWidget(Tabs, 1);
  layout->addLayout(buttons);
  resize(980, 400);

  connect(CopyButton, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(CopyText()); });
  connect(CsvButton, &QPushButton::clicked, this, [this] { AskAndSave(false); });
  connect(JsonButton, &QPushButton::clicked, this, [this] { AskAndSave(true); });
  connect(ScipyButton, &QPushButton::clicked, this, [this] {
    // A script pasted into Python runs as it is: the module first, then the statement.
    QApplication::clipboard()->setText(QStringLiteral("import scipy.signal\n") + ScipyText());
    emit Notice(FromCore(core::messages::ScipyCopied));
  });
  connect(CloseButton, &QPushButton::clicked, this, &QDialog::hide);
  connect(WordLength, &QSpinBox::valueChanged, this, [this](int) { UpdateRealization(); });
  connect(OnPlot, &QCheckBox::toggled, this, [this](bool) { UpdateRealization(); });
  connect(HeaderButton, &QPushButton::clicked, this, &CoefficientsWindow::AskAndSaveHeader);
}

void CoefficientsWindow::ShowFilter(const core::VariantFilter& filter, const core::Choices& choices,
                                    const core::SavedRequirement& requirement) {
  Filter = filter;
  Made = choices;
  Requirement = requirement;
  QString title = FromCore(core::messages::PlotVariant) + QString::number(filter.Variant);
  if (!filter.Available) {
    title += FromCore(core::messages::PlotNoteSeparator) + FromCore(filter.Reason);
  } else if (!filter.SectionsReason.empty()) {
    title += FromCore(core::messages::PlotNoteSeparator) + FromCore(filter.SectionsReason);
  }
  Title->setText(title);
  setWindowTitle(FromCore(core::messages::CoefficientWindowTitle) + QStringLiteral(" — ") +
                 FromCore(core::messages::PlotVariant) + QString::number(filter.Variant));
  Fill(Sections, core::SectionTable(filter));
  Fill(Zpk, core::ZpkTable(filter));
  for (QPushButton* b : {CopyButton, CsvButton, JsonButton, ScipyButton}) b->setEnabled(filter.Available);
  UpdateRealization();
}

void CoefficientsWindow::SetDesign(const engine::DesignState& state) { Design = state; }

int CoefficientsWindow::ChosenWordLength() const {
  return WordLength->value() < core::MinWordLength ? 0 : WordLength->value();
}

void CoefficientsWindow::UpdateRealization() {
  Quantized.reset();
  Integers->clear();
  Integers->setRowCount(0);
  if (!Filter || !Design) {
    Verdict->clear();
    HeaderButton->setEnabled(false);
    emit QuantizedOverlayChanged(0, 0);
    return;
  }
  const int B = ChosenWordLength();
  Quantized = core::QuantizeVariant(*Design, Made, *Filter, B, B == 0);
  Verdict->setText(FromCore(core::RealizationSummary(*Quantized, DecimalSeparator(), B == 0)));
  HeaderButton->setEnabled(Quantized->Available);
  if (Quantized->Available) {
    const std::vector<std::string> captions = core::IntegerSectionCaptions();
    const std::vector<std::vector<std::string>> rows = core::IntegerSectionRows(Quantized->Cascade);
    Integers->setColumnCount(static_cast<int>(captions.size()));
    Integers->setRowCount(static_cast<int>(rows.size()));
    QStringList labels;
    for (const std::string& c : captions) labels << FromCore(c);
    Integers->setHorizontalHeaderLabels(labels);
    for (int r = 0; r < Integers->rowCount(); ++r)
      for (int c = 0; c < Integers->columnCount(); ++c)
        Integers->setItem(r, c, new QTableWidgetItem(FromCore(rows[static_cast<size_t>(r)][static_cast<size_t>(c)])));
  }
  const bool overlay = Quantized->Available && OnPlot->isChecked();
  emit QuantizedOverlayChanged(overlay ? Filter->Variant : 0, overlay ? Quantized->Cascade.WordLength : 0);
}

std::string CoefficientsWindow::HeaderText(core::HeaderLayout layout) const {
  if (!Filter || !Quantized || !Quantized->Available) return {};
  core::HeaderSubject subject;
  subject.Variant = Filter->Variant;
  subject.SamplingFrequency = Filter->SamplingFrequency;
  subject.Sections = Quantized->Scaled;
  subject.Fixed = Quantized->Cascade;
  subject.FixedMeetsRequirement = Quantized->MeetsRequirement;
  if ((layout == core::HeaderLayout::CmsisQ15 || layout == core::HeaderLayout::CmsisQ31) && Design)
    subject.CmsisMeetsRequirement = core::MeetsRequirementOf(*Design, Made, core::CmsisCascade(layout, Quantized->Scaled));
  return core::FilterHeader(layout, subject);
}

bool CoefficientsWindow::SaveHeader(const QString& path, core::HeaderLayout layout) {
  const std::string text = HeaderText(layout);
  if (text.empty()) return false;
  return SaveText(path, text);
}

void CoefficientsWindow::AskAndSaveHeader() {
  const std::pair<core::HeaderLayout, std::string_view> layouts[] = {
      {core::HeaderLayout::C, core::messages::HeaderFilterC},
      {core::HeaderLayout::CmsisF32, core::messages::HeaderFilterCmsisF32},
      {core::HeaderLayout::CmsisQ15, core::messages::HeaderFilterCmsisQ15},
      {core::HeaderLayout::CmsisQ31, core::messages::HeaderFilterCmsisQ31},
  };
  QStringList filters;
  for (const auto& l : layouts) filters << FromCore(l.second);
  QString chosen = filters.front();
  QString path = QFileDialog::getSaveFileName(this, FromCore(core::messages::RealizationSaveHeader),
                                              RequirementFileCommands::StartFolder(),
                                              filters.join(QStringLiteral(";;")), &chosen);
  if (path.isEmpty()) return;
  if (!path.endsWith(QStringLiteral(".h"), Qt::CaseInsensitive)) path += QStringLiteral(".h");
  const int index = std::max<int>(0, static_cast<int>(filters.indexOf(chosen)));
  SaveHeader(path, layouts[index].first);
}

QString CoefficientsWindow::CopyText() const {
  const auto* table = qobject_cast<const QTableWidget*>(Tabs->currentWidget());
  if (!table || !Filter) return QString();
  const QString selection = SelectionAsTabSeparated(*table);
  if (!selection.isEmpty()) return selection;
  return FromCore(core::TableAsTsv(table == Sections ? core::SectionTable(*Filter) : core::ZpkTable(*Filter)));
}

void CoefficientsWindow::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    QApplication::clipboard()->setText(CopyText());
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool CoefficientsWindow::SaveText(const QString& path, const std::string& text) {
  const auto failure = SaveWholeFile(path, text);
  if (failure) ShowMessage(this, FromCore(core::FileMessage(ToCore(QDir::toNativeSeparators(path)), *failure)));
  return !failure;
}

bool CoefficientsWindow::SaveCsv(const QString& path) {
  if (!Filter || !Filter->Available) return false;
  return SaveText(path, FilterCsvText(Requirement, Filter->Variant, Tabs->currentWidget() == Zpk));
}

bool CoefficientsWindow::SaveJson(const QString& path) {
  if (!Filter || !Filter->Available) return false;
  return SaveText(path, FilterJsonText(Requirement, Filter->Variant));
}

QString CoefficientsWindow::ScipyText() const {
  if (!Filter || !Filter->Available) return QString();
  return FromCore(FilterScipyText(Requirement, Filter->Variant));
}

void CoefficientsWindow::AskAndSave(bool json) {
  const QString filter = json ? QStringLiteral("JSON (*.json)") : QStringLiteral("CSV (*.csv)");
  QString path = QFileDialog::getSaveFileName(this, windowTitle(), RequirementFileCommands::StartFolder(), filter);
  if (path.isEmpty()) return;
  const QString suffix = json ? QStringLiteral(".json") : QStringLiteral(".csv");
  if (!path.endsWith(suffix, Qt::CaseInsensitive)) path += suffix;
  if (json)
    SaveJson(path);
  else
    SaveCsv(path);
}

}  // namespace kalvorin::gui
