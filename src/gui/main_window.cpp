#include "gui/main_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QApplication>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>

#include "core/descriptions.h"
#include "gui/appearance.h"
#include "core/format_number.h"
#include "core/messages.h"
#include "core/number_text.h"
#include "core/quantized_filter.h"
#include "core/realization_text.h"
#include "core/tolerance.h"
#include "gui/design_table.h"
#include "gui/key_filter.h"
#include "gui/message_sink.h"
#include "gui/order_spin_box.h"
#include "gui/platform.h"
#include "gui/requirement_file_commands.h"
#include "gui/response_pane.h"
#include "gui/coefficients_window.h"
#include "gui/comparison_window.h"
#include "core/variant_filter.h"
#include "engine/approximation.h"
#include "engine/band_geometry.h"
#include "gui/requirements_dialog.h"
#include "gui/sampling_dialog.h"
#include "gui/widget_helpers.h"
#include "gui/window_geometry.h"

namespace kalvorin::gui {

namespace {

// Initial choices: digital, bandpass, Zolotarev-Cauer, "dA , A0".
constexpr engine::Realization InitialRealization = engine::Realization::Digital;
constexpr engine::FilterKind InitialFilterKind = engine::FilterKind::Bandpass;
constexpr engine::Approximation InitialApproximation = engine::Approximation::ZolotarevCauer;
constexpr engine::ToleranceSystem InitialToleranceSystem = engine::ToleranceSystem::Decibels;

// The order box's settings before the first accepted requirement.
constexpr int InitialOrderMaximum = core::OrderBoxMaximum;

// How long the status bar says why a paste into a cell was refused.
constexpr int PasteNoteMilliseconds = 10000;

// The entries of the kind and approximation selectors: their descriptors' Russian names,
// in list order (engine/band_geometry.h, engine/approximation.h).
template <typename Descriptors>
QStringList RussianNames(const Descriptors& descriptors) {
  QStringList names;
  for (const auto& d : descriptors) names << QString::fromUtf8(d.RussianName.data(), static_cast<qsizetype>(d.RussianName.size()));
  return names;
}

// The line edits of the window (the order box, a requirement cell being edited) take
// Ctrl+K for themselves ("delete to the end of the line") before any shortcut sees it;
// in this window Ctrl+K opens the coefficients. The filter keeps the key from them.
class CoefficientsKeyKeeper : public QObject {
 public:
  CoefficientsKeyKeeper(QWidget* window) : QObject(window), Window(window) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ShortcutOverride) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    return widget && widget->window() == Window && key->key() == Qt::Key_K &&
           key->modifiers() == Qt::ControlModifier;
  }

 private:
  QWidget* Window;
};

}  // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent), Model(DecimalSeparator()), State(Model.State), PlottedVariants(Model.Plotted()) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QString::fromUtf8(ApplicationTitle));
  WordLengthPool.setMaxThreadCount(1);
  WordLengthDelay.setSingleShot(true);
  WordLengthDelay.setInterval(WordLengthPause);
  connect(&WordLengthDelay, &QTimer::timeout, this, &TForm1::RunShortestWordLengths);

  // Top bar: realization, filter kind, approximation, help.
  Bevel1 = MakePanel(this, "Bevel1");
  Label1 = Named(new QLabel(QStringLiteral("Тип фильтра:"), Bevel1), "Label1");
  ComboBox3 = MakeList(Bevel1, "ComboBox3", {QStringLiteral("Аналоговый"), QStringLiteral("Цифровой")},
                       engine::ListIndex(InitialRealization));
  ComboBox1 = MakeList(Bevel1, "ComboBox1", RussianNames(engine::FilterKinds), engine::ListIndex(InitialFilterKind));
  ComboBox2 = MakeList(Bevel1, "ComboBox2", RussianNames(engine::Approximations),
                       engine::ListIndex(InitialApproximation));
  BitBtn1 = Named(new QPushButton(QStringLiteral("Помощь"), Bevel1), "BitBtn1");
  auto* top = new QHBoxLayout(Bevel1);
  top->addWidget(Label1);
  top->addWidget(ComboBox3);
  top->addWidget(ComboBox1);
  top->addWidget(ComboBox2);
  top->addStretch(1);
  top->addWidget(BitBtn1);

  // Second bar: tolerance system, requirements dialog, order.
  Bevel2 = MakePanel(this, "Bevel2");
  Label3 = Named(new QLabel(QStringLiteral("Система параметров"), Bevel2), "Label3");
  ComboBox4 = MakeList(Bevel2, "ComboBox4",
                       {QStringLiteral("dA , A0"), QStringLiteral("Dp , Ds"), QStringLiteral("D1 , D2"),
                        QStringLiteral("E1 , E2")},
                       engine::ListIndex(InitialToleranceSystem));
  Button2 = Named(new QPushButton(QStringLiteral("Исходные параметры"), Bevel2), "Button2");
  // The sampling-frequency text only carries the value between the dialogs and the
  // checks; it is never shown.
  StaticText1 = Named(new QLabel(QStringLiteral("Частота дискретизации"), Bevel2), "StaticText1");
  StaticText1->setEnabled(false);
  StaticText1->setVisible(false);
  Edit1 = Named(new QLineEdit(Bevel2), "Edit1");
  Edit1->setEnabled(false);
  Edit1->setVisible(false);
  new NumberKeyFilter(Edit1, [this] { OnKeyPress(); });
  Label2 = Named(new QLabel(QStringLiteral("N"), Bevel2), "Label2");
  Label2->setEnabled(false);
  CSpinEdit1 = Named(new OrderSpinBox(Bevel2), "CSpinEdit1");
  CSpinEdit1->setEnabled(false);
  CSpinEdit1->setRange(0, InitialOrderMaximum);
  CSpinEdit1->setSingleStep(0);
  CSpinEdit1->setValue(0);
  // A text left below the minimum (or no number at all) goes back to the minimum when the
  // typing ends, not to the value the box held before.
  CSpinEdit1->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
  // Room for a four-digit order.
  CSpinEdit1->setMinimumWidth(CSpinEdit1->fontMetrics().horizontalAdvance(QStringLiteral("00000")) +
                              CSpinEdit1->sizeHint().width() / 2);
  Label2->setBuddy(CSpinEdit1);
  SamplingFrequencyLabel = Named(new QLabel(Bevel2), "SamplingFrequencyLabel");
  auto* second = new QHBoxLayout(Bevel2);
  second->addWidget(Label3);
  second->addWidget(ComboBox4);
  second->addWidget(Button2);
  second->addWidget(StaticText1);
  second->addWidget(Edit1);
  second->addStretch(1);
  second->addWidget(SamplingFrequencyLabel);
  second->addSpacing(Label2->fontMetrics().horizontalAdvance(QLatin1Char('0')));
  second->addWidget(Label2);
  second->addWidget(CSpinEdit1);

  Table = Named(new DesignTable(this), "DesignTable");
  StatusBar = Named(new QStatusBar(this), "StatusBar");
  StatusBar->setSizeGripEnabled(false);
  // The offer in a line of its own, not in the status bar: the status bar's notes (an
  // order made even, a copied statement) need its whole width, and the offer stays in
  // view while they come and go. The hint wraps rather than widen the window.
  BandstopOffer = Named(new QWidget(this), "BandstopOffer");
  BandstopHint = Named(new QLabel(BandstopOffer), "BandstopHint");
  BandstopHint->setWordWrap(true);
  BandstopTakeEdges =
      Named(new QPushButton(FromCore(core::messages::BandstopTakeEdges), BandstopOffer), "BandstopTakeEdges");
  auto* offerLayout = new QHBoxLayout(BandstopOffer);
  offerLayout->setContentsMargins(0, 0, 0, 0);
  offerLayout->addWidget(BandstopHint, 1);
  offerLayout->addWidget(BandstopTakeEdges);
  ShowBandstopOffer(std::nullopt);

  MenuBar = Named(new QMenuBar(this), "MenuBar");
  // The menus open with Alt and their underlined letter, and F10 goes to the menu bar.
  MenuFile = Named(MenuBar->addMenu(QStringLiteral("&Файл")), "MenuFile");
  FileCommands = new RequirementFileCommands(Model, *this, *MenuFile);
  MenuFile->addSeparator();
  ActionQuit = MenuFile->addAction(QStringLiteral("В&ыход"), this, &QWidget::close);
  ActionQuit->setObjectName(QStringLiteral("ActionQuit"));
  ActionQuit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  MenuEdit = Named(MenuBar->addMenu(QStringLiteral("&Правка")), "MenuEdit");
  ActionUndo = MenuEdit->addAction(QStringLiteral("Отменить"), this, &TForm1::UndoRequirement);
  ActionUndo->setObjectName(QStringLiteral("ActionUndo"));
  ActionUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  ActionRedo = MenuEdit->addAction(QStringLiteral("Повторить"), this, &TForm1::RedoRequirement);
  ActionRedo->setObjectName(QStringLiteral("ActionRedo"));
  ActionRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  ActionUndo->setEnabled(false);
  ActionRedo->setEnabled(false);
  MenuFilter = Named(MenuBar->addMenu(QStringLiteral("Ф&ильтр")), "MenuFilter");
  ActionCoefficients = MenuFilter->addAction(QStringLiteral("Коэффициенты…"), this, &TForm1::ShowCoefficients);
  ActionCoefficients->setObjectName(QStringLiteral("ActionCoefficients"));
  ActionCoefficients->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
  MenuView = Named(MenuBar->addMenu(QStringLiteral("&Вид")), "MenuView");
  ActionDarkLook = MenuView->addAction(QStringLiteral("Тёмная тема"));
  ActionDarkLook->setObjectName(QStringLiteral("ActionDarkLook"));
  ActionDarkLook->setCheckable(true);
  ActionDarkLook->setChecked(DarkLookApplied());
  connect(ActionDarkLook, &QAction::toggled, this, [](bool dark) {
    ApplyDarkLook(dark);
    QSettings settings;
    StoreDarkChoice(settings, dark);
  });
  MenuHelp = Named(MenuBar->addMenu(QStringLiteral("&Справка")), "MenuHelp");
  ActionManual = MenuHelp->addAction(QStringLiteral("Руководство пользователя"), this, &TForm1::BitBtn1Click);
  ActionManual->setObjectName(QStringLiteral("ActionManual"));
  ActionManual->setShortcut(QKeySequence::HelpContents);
  ActionManual->setShortcutContext(Qt::WindowShortcut);
  auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
  connect(menuKey, &QShortcut::activated, this, [this] {
    MenuBar->setFocus(Qt::MenuBarFocusReason);
    MenuBar->setActiveAction(MenuFile->menuAction());
  });
  Coefficients = new CoefficientsWindow(this);
  connect(Coefficients, &CoefficientsWindow::Notice, this,
          [this](const QString& text) { StatusBar->showMessage(text, PasteNoteMilliseconds); });
  // The comparison of the approximations (comparison_window.h).
  ActionComparison = MenuFilter->addAction(QStringLiteral("Сравнение…"), this, &TForm1::ShowComparison);
  ActionComparison->setObjectName(QStringLiteral("ActionComparison"));
  ActionComparison->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
  Comparison = new ComparisonWindow(this);
  connect(Comparison, &ComparisonWindow::DesignRequested, this, &TForm1::DesignApproximationAtOrder);
  connect(Coefficients, &CoefficientsWindow::QuantizedOverlayChanged, this, [this](int variant, int wordLength) {
    if (variant == 0)
      Pane->SetQuantizedOverlay(std::nullopt);
    else
      Pane->SetQuantizedOverlay(core::QuantizedOverlay{variant, wordLength});
  });
  qApp->installEventFilter(new CoefficientsKeyKeeper(this));

  Pane = new ResponsePane(Model, this);

  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(MenuBar);
  layout->addWidget(Bevel1);
  layout->addWidget(Bevel2);
  // The table above the response, in a splitter the user can move: the window then fits
  // the width of a small screen, and the table keeps the width of its columns. On a screen
  // smaller than both need (a small one, or a large scale factor) they scroll, and the
  // bars above them stay in view.
  Work = Named(new QSplitter(Qt::Vertical, this), "WorkSplitter");
  Work->setChildrenCollapsible(false);
  // The table with the line that describes a variant whose number was clicked.
  auto* tablePart = new QWidget(this);
  auto* tableLayout = new QVBoxLayout(tablePart);
  tableLayout->setContentsMargins(0, 0, 0, 0);
  tableLayout->addWidget(Table);
  VariantDescription = Named(new QLabel(tablePart), "VariantDescription");
  VariantDescription->setWordWrap(true);
  VariantDescription->setTextInteractionFlags(Qt::TextSelectableByMouse);
  VariantDescription->setVisible(false);
  tableLayout->addWidget(VariantDescription);
  Work->addWidget(tablePart);
  Work->addWidget(Pane);
  Work->setStretchFactor(0, 0);
  Work->setStretchFactor(1, 1);
  WorkArea = Named(new QScrollArea(this), "WorkArea");
  WorkArea->setWidgetResizable(true);
  WorkArea->setFrameShape(QFrame::NoFrame);
  // The area itself is no stop of the Tab chain: the table and the plot inside it are.
  WorkArea->setFocusPolicy(Qt::NoFocus);
  WorkArea->setWidget(Work);
  layout->addWidget(WorkArea, 1);
  layout->addWidget(BandstopOffer);
  layout->addWidget(StatusBar);
  // The window can be made larger than its contents (the table takes the room), never
  // smaller.
  layout->setSizeConstraint(QLayout::SetMinimumSize);

  Model.Observe([this](std::uint32_t changes) { OnSessionChanged(changes); });
  // The requirement row and the sampling frequency as typed are the session's.
  connect(Table, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (item && item->row() == RequirementRow) PushTyped();
  });
  connect(Edit1, &QLineEdit::textChanged, this, [this] { PushTyped(); });
  connect(ComboBox1, &QComboBox::activated, this, [this](int) { FTOnSelect(); });
  connect(ComboBox2, &QComboBox::activated, this, [this](int) { FTOnSelect(); });
  connect(ComboBox3, &QComboBox::activated, this, [this](int) { OnCelll3(); });
  connect(ComboBox4, &QComboBox::currentIndexChanged, this, &TForm1::OnChange14);
  // Every change of the box's text counts once: a step or a set value (reported by the
  // box), a typed text even when it is not a valid value yet (reported by its edit), and
  // the text the box puts back when the typing ends (reported by neither).
  connect(CSpinEdit1, &QSpinBox::textChanged, this, &TForm1::OrderTextChanged);
  connect(CSpinEdit1->findChild<QLineEdit*>(), &QLineEdit::textChanged, this, &TForm1::OrderTextChanged);
  connect(CSpinEdit1, &QSpinBox::editingFinished, this, [this] {
    OrderTextChanged(CSpinEdit1->text());
    FinishOrderEntry();
  });
  connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  connect(BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
  connect(BandstopTakeEdges, &QPushButton::clicked, this, &TForm1::TakeBandstopEdges);
  connect(Table, &DesignTable::EnterPressed, this, &TForm1::OnKeyPress);
  // A note, not a box: the cell keeps its text and the user may go on typing.
  connect(Table, &DesignTable::PasteRefused, this,
          [this](const QString& message) { StatusBar->showMessage(message, PasteNoteMilliseconds); });
  connect(Table, &DesignTable::SelectingCell, this, &TForm1::OnSelectCell);
  connect(Table, &DesignTable::VariantValueClicked, this, &TForm1::OnVariantValueClicked);
  connect(Table, &DesignTable::VariantNumberClicked, this, [this](int variant) {
    if (variant <= engine::LowHighVariantCount)
      OnMouseUp1(variant);
    else
      OnMouseUp2(variant);
  });

  FormCreate();
  // The first size: everything at its natural size where the screen allows (a window
  // would otherwise open at two thirds of the screen, the table and the plot scrolled).
  resize(sizeHint());
}

QSize TForm1::sizeHint() const {
  // The room the table and the plot ask for (the scroll area would offer only a part),
  // within the screen's available area.
  QSize hint = QWidget::sizeHint();
  const QSize work = Work->sizeHint();
  const QSize area = WorkArea->sizeHint();
  hint.rheight() += std::max(0, work.height() - area.height());
  hint.rwidth() = std::max(hint.width(), work.width() + layout()->contentsMargins().left() +
                                             layout()->contentsMargins().right());
  // The window with its frame fits the screen (at QT_SCALE_FACTOR=2 on 1400×1000 the
  // client area alone used to take the whole screen, the frame's bottom off it).
  if (const QScreen* screen = this->screen()) hint = hint.boundedTo(ClientRoom(*this, *screen));
  return hint;
}

TForm1::~TForm1() {
  // The controls die after this object's own part: one losing the focus then (the order
  // box ends its editing) must not call a handler of a window that is gone.
  for (QObject* control : findChildren<QObject*>()) control->disconnect(this);
  Model.ClearObservers();
  // A word-length computation that has not started is not worth waiting for.
  WordLengthDelay.stop();
  WordLengthRun.cancel();
  WordLengthPool.clear();
  // The dialogs read this window's controls when they are activated; they go first,
  // while everything they could reach still exists.
  delete Form5_;
  delete Form4_;
}

void TForm1::AttachDialogs(TForm4* form4, TForm5* form5) {
  Form4_ = form4;
  Form5_ = form5;
}

void TForm1::FormCreate() {
  const core::ToleranceCaptions captions = core::CaptionsFor(InitialToleranceSystem);
  Table->SetCaption(NameColumn, FromCore(core::messages::CaptionVariant));
  Table->SetCaption(ColumnOf(Field::First), FromCore(captions.TableFirst));
  Table->SetCaption(ColumnOf(Field::Second), FromCore(captions.TableSecond));
  Table->SetCaption(ColumnOf(Field::F1), QStringLiteral("F1"));
  Table->SetCaption(ColumnOf(Field::F2), QStringLiteral("F2"));
  Table->SetCaption(ColumnOf(Field::F3), QStringLiteral("F3"));
  Table->SetCaption(ColumnOf(Field::F4), QStringLiteral("F4"));
  ClearSelections(1);
  ClearSelections(2);
  State.ActiveInputGrid = 0;
  Table->SetText({RequirementRow, NameColumn}, FromCore(core::messages::CaptionRequirement));
  for (int variant = 1; variant <= VariantCount; ++variant)
    Table->SetText(VariantNumberCell(variant), QString::number(variant));
  // The start-up layout is the one place that shows a sampling frequency of 1; later
  // layouts keep what the user entered.
  Edit1->setText(QStringLiteral("1"));
  ApplyLayout();
  UpdateOrderBoxState();
}

void TForm1::ApplyLayout() {
  const core::Choices choices = CurrentChoices();
  const bool fourEdges = core::HasFourEdges(choices.FilterKind);
  for (const Grid grid : {Grid::StringGrid2, Grid::StringGrid4, Grid::StringGrid5}) {
    if (!fourEdges) Table->ClearGridValues(grid);
    Table->SetGridEnabled(grid, fourEdges);
  }
  const bool digital = choices.Realization == engine::Realization::Digital;
  StaticText1->setEnabled(digital);
  Edit1->setEnabled(digital);
  if (!digital) Edit1->setText(QStringLiteral("0"));
  UpdateSamplingFrequencyLabel();
  // The layout restyles the rows; the plotted ones keep their marks.
  if (Pane) ShowPlot();
}

void TForm1::ClearSelections(int which) {
  if (which == 0 || which == 1) Table->ClearGridSelection(Grid::StringGrid1);
  if (which == 0 || which == 2) Table->ClearGridSelection(Grid::StringGrid2);
  Table->ClearGridSelection(Grid::StringGrid3);
  Table->ClearGridSelection(Grid::StringGrid4);
  Table->ClearGridSelection(Grid::StringGrid5);
}

void TForm1::RunGuarded(int mode) {
  PushChoices();
  PushTyped();
  const core::SessionRun run = Model.Run(mode);
  if (!run.Message.empty()) ShowMessage(this, FromCore(run.Message));
}

void TForm1::PushChoices() {
  if (ShowingSession) return;
  const bool pushing = std::exchange(Pushing, true);
  Model.SetChoices(CurrentChoices());
  Pushing = pushing;
}

void TForm1::PushTyped() {
  if (ShowingSession) return;
  const bool pushing = std::exchange(Pushing, true);
  Model.SetTyped(TableRequirementTexts());
  Pushing = pushing;
}

void TForm1::ShowChoices() {
  const core::Choices c = Model.Current();
  ComboBox1->setCurrentIndex(engine::ListIndex(c.FilterKind));
  ComboBox2->setCurrentIndex(engine::ListIndex(c.Approximation));
  ComboBox3->setCurrentIndex(engine::ListIndex(c.Realization));
  if (ComboBox4->currentIndex() != engine::ListIndex(c.ToleranceSystem)) {
    // The tolerance texts shown now are not re-expressed into the new system: they are
    // replaced by the session's, so they go first and the switch only changes the captions.
    SetRequirementText(Field::First, QString());
    SetRequirementText(Field::Second, QString());
    ComboBox4->setCurrentIndex(engine::ListIndex(c.ToleranceSystem));
  }
}

void TForm1::ShowTyped() {
  const core::RequirementTexts& t = Model.Typed();
  SetRequirementText(Field::First, FromCore(t.First.Text), t.First.Exact);
  SetRequirementText(Field::Second, FromCore(t.Second.Text), t.Second.Exact);
  SetRequirementText(Field::F1, FromCore(t.F1));
  SetRequirementText(Field::F2, FromCore(t.F2));
  if (core::HasFourEdges(CurrentChoices().FilterKind)) {
    SetRequirementText(Field::F3, FromCore(t.F3));
    SetRequirementText(Field::F4, FromCore(t.F4));
  }
  Edit1->setText(FromCore(t.SamplingFrequency));
}

void TForm1::ShowNote(const std::optional<std::string>& note) {
  if (!note) return;
  if (note->empty())
    StatusBar->clearMessage();
  else
    StatusBar->showMessage(FromCore(*note));
}

void TForm1::OnSessionChanged(std::uint32_t changes) {
  // What the window itself told the session is on screen already.
  const bool own = Pushing;
  {
    const bool showing = std::exchange(ShowingSession, true);
    if ((changes & core::ChangedChoices) && !own) ShowChoices();
    if ((changes & core::ChangedTyped) && !own) ShowTyped();
    ShowingSession = showing;
  }
  if ((changes & (core::ChangedChoices | core::ChangedTyped)) && !own) ApplyLayout();
  if (changes & core::ChangedLock) {
    if (Model.OrderEntryUnlocked()) {
      ComboBox4->setEnabled(true);
      Label2->setEnabled(true);
    }
    UpdateOrderBoxState();
  }
  if (changes & core::ChangedAccepted) {
    core::OrderBoxSettings box = Model.OrderBox();
    box.Value = Model.ShownOrder();
    SetUpOrderBox(box);
  }
  if (changes & core::ChangedDesign) {
    if (Model.RowsShown())
      WriteRows(Model.Rows());
    else
      Table->ClearVariantRows();
  }
  if (changes & core::ChangedLock) Table->SetVariantRowsStale(Model.RowsStale());
  if (changes & core::ChangedOffer) ShowBandstopOffer(Model.Offer());
  if (changes & core::ChangedNote) ShowNote(Model.Note());
  if (changes & (core::ChangedLock | core::ChangedDesign | core::ChangedChoices)) UpdateSamplingFrequencyLabel();
  if (changes & (core::ChangedDesign | core::ChangedSelection)) ShowPlot();
  if (changes & core::ChangedDesign) WarnWithoutFilters();
  if (changes & (core::ChangedFile | core::ChangedHistory | core::ChangedTyped | core::ChangedChoices |
                 core::ChangedDesign)) {
    UpdateTitle();
    ActionUndo->setEnabled(Model.CanUndo());
    ActionRedo->setEnabled(Model.CanRedo());
  }
}

void TForm1::UpdateTitle() {
  const QString title = QString::fromUtf8(ApplicationTitle);
  const bool modified = Model.Modified();
  if (Model.FileName().empty() && !modified) {
    setWindowTitle(title);
  } else {
    const QString name = Model.FileName().empty() ? QStringLiteral("Без имени")
                                                  : QFileInfo(FromCore(Model.FileName())).fileName();
    setWindowTitle(name + QStringLiteral("[*] — ") + title);
  }
  setWindowModified(modified);
}

void TForm1::WarnWithoutFilters() {
  const QString warning = FromCore(core::messages::NoVariantHasAFilter);
  bool anyFilter = !Model.Designed();
  for (int variant = 1; !anyFilter && variant <= Model.VariantCount(); ++variant)
    anyFilter = Model.FilterOf(variant).Available;
  if (!anyFilter)
    StatusBar->showMessage(warning);
  else if (StatusBar->currentMessage() == warning)
    StatusBar->clearMessage();
}

void TForm1::UndoRequirement() {
  const core::SessionRun run = Model.Undo();
  if (!run.Message.empty()) ShowMessage(this, FromCore(run.Message));
}

void TForm1::RedoRequirement() {
  const core::SessionRun run = Model.Redo();
  if (!run.Message.empty()) ShowMessage(this, FromCore(run.Message));
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (Model.Modified()) {
    switch (AskToSave(this, FromCore(core::messages::SaveChangesQuestion))) {
      case SaveAnswer::Save:
        if (!FileCommands->SaveCurrent()) {
          event->ignore();
          return;
        }
        break;
      case SaveAnswer::Discard:
        break;
      case SaveAnswer::Cancel:
        event->ignore();
        return;
    }
  }
  QWidget::closeEvent(event);
}

void TForm1::UpdateOrderBoxState() {
  CSpinEdit1->setEnabled(Model.OrderEntryUnlocked() && !Model.OrderLocked());
  std::string_view tip = core::messages::OrderBoxTip;
  if (!Model.OrderEntryUnlocked())
    tip = core::messages::OrderLockedTip;
  else if (Model.OrderLocked())
    tip = core::messages::OrderLockedForNewChoiceTip;
  CSpinEdit1->setToolTip(FromCore(tip));
  Label2->setToolTip(CSpinEdit1->toolTip());
}

void TForm1::UpdateSamplingFrequencyLabel() {
  SamplingFrequencyLabel->setVisible(CurrentChoices().Realization == engine::Realization::Digital);
  // The sampling frequency of the digital design on screen, otherwise the one the next
  // design from the table reads.
  const bool digitalRows =
      Model.RowsShown() && engine::RealizationFromIndex(State.LastRealization) == engine::Realization::Digital;
  const QString value = digitalRows
                            ? FromCore(core::FormatNumber(State.SamplingFrequency, DecimalSeparator()))
                            : Edit1->text();
  SamplingFrequencyLabel->setText(FromCore(core::messages::ShownSamplingFrequency) + value);
}

void TForm1::ShowPlot() {
  const std::optional<core::Choices>& designed = Model.Designed();
  if (ActionCoefficients) ActionCoefficients->setEnabled(designed.has_value());
  if (!designed) {
    if (Coefficients) Coefficients->hide();
    Pane->ShowNoDesign();
    Table->SetVariantMarks({});
    RefreshComparison();
    WordLengthKey.clear();
    ForgetShortestWordLengths();
    return;
  }
  Pane->ShowDesign();
  StartShortestWordLengths(State, *designed);
  MarkPlottedRows();
  if (Coefficients && Coefficients->isVisible()) RefreshCoefficients();
  RefreshComparison();
}

void TForm1::MarkPlottedRows() {
  if (!Model.Designed()) return;
  // Each row in the colour of its curve, as the pane draws it on its ground.
  const QColor ground = Pane->palette().color(QPalette::Base);
  std::vector<std::pair<int, QColor>> marks;
  for (size_t i = 0; i < Model.Plotted().size(); ++i)
    marks.emplace_back(Model.Plotted()[i], ResponsePane::SeriesColour(static_cast<int>(i), ground));
  Table->SetVariantMarks(marks);
}

void TForm1::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The children take the new palette after this window has been told: the marks wait
  // for the event loop.
  if (event->type() == QEvent::PaletteChange)
    QMetaObject::invokeMethod(this, &TForm1::MarkPlottedRows, Qt::QueuedConnection);
}

void TForm1::StartShortestWordLengths(const engine::DesignState& state, const core::Choices& choices) {
  std::vector<double> key;
  if (choices.Realization == engine::Realization::Digital) {
    key = {static_cast<double>(state.Order), state.dA, state.A0, state.F1, state.F2, state.F3, state.F4,
           state.SamplingFrequency, static_cast<double>(engine::ListIndex(choices.FilterKind)),
           static_cast<double>(engine::ListIndex(choices.Approximation))};
  }
  if (key == WordLengthKey) return;
  WordLengthKey = key;
  ForgetShortestWordLengths();
  if (key.empty()) return;
  WordLengthDesign.emplace(state, choices);
  WordLengthDelay.start();
}

void TForm1::ForgetShortestWordLengths() {
  Table->SetVariantToolTips({});
  ++WordLengthGeneration;  // a result still to come is of a design no longer shown
  WordLengthDelay.stop();
  WordLengthDesign.reset();
  WordLengthRun.cancel();  // only one that has not started yet; a running one ends unread
}

void TForm1::RunShortestWordLengths() {
  if (!WordLengthDesign) return;
  const engine::DesignState state = WordLengthDesign->first;
  const core::Choices choices = WordLengthDesign->second;
  WordLengthDesign.reset();
  ++WordLengthRunsStarted;
  const int generation = WordLengthGeneration;
  // The work runs on copies; a result that arrives after another design is dropped.
  auto* watcher = new QFutureWatcher<std::vector<std::string>>(this);
  connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
    watcher->deleteLater();
    if (generation != WordLengthGeneration) return;
    std::vector<QString> tips;
    for (const std::string& t : watcher->result()) tips.push_back(FromCore(t));
    Table->SetVariantToolTips(tips);
  });
  WordLengthRun = QtConcurrent::run(&WordLengthPool, [state, choices] {
    const std::vector<core::VariantFilter> filters = core::FiltersOfVariants(state, choices);
    const std::vector<std::optional<int>> lengths = core::ShortestWordLengths(state, choices, filters);
    std::vector<std::string> tips;
    for (std::size_t i = 0; i < filters.size(); ++i)
      tips.push_back(filters[i].Available ? core::ShortestWordLengthText(lengths[i]) : std::string());
    return tips;
  });
  watcher->setFuture(WordLengthRun);
}

void TForm1::RefreshCoefficients() {
  if (!Model.Designed() || Model.Plotted().empty()) return;
  Coefficients->SetDesign(State);
  Coefficients->ShowFilter(Model.FilterOf(Model.Plotted().front()), *Model.Designed(), Model.DesignedToSave());
}

void TForm1::RefreshComparison() {
  if (!Comparison || !Comparison->isVisible()) return;
  const std::optional<core::Choices>& designed = Model.Designed();
  const std::optional<core::AcceptedRequirement>& accepted = Model.Accepted();
  if (!designed || !accepted) {
    Comparison->ShowNoDesign();
    return;
  }
  // The accepted requirement's texts with the choices of the design on screen.
  const int shown = core::HasFourEdges(designed->FilterKind) ? 2 * State.Order : State.Order;
  Comparison->Compare(core::RunInputs{accepted->Texts, *designed, Model.DecimalSeparator(), {}}, shown);
}

void TForm1::ShowComparison() {
  Comparison->show();
  RefreshComparison();
  Comparison->raise();
  Comparison->activateWindow();
}

void TForm1::DesignApproximationAtOrder(engine::Approximation approximation, int order) {
  if (ComboBox2->currentIndex() != engine::ListIndex(approximation)) {
    ComboBox2->setCurrentIndex(engine::ListIndex(approximation));
    FTOnSelect();
  }
  if (CSpinEdit1->isEnabled() && order != CSpinEdit1->value()) CSpinEdit1->setValue(order);
  activateWindow();
}

void TForm1::ShowCoefficients() {
  if (!Model.Designed()) return;
  // The variant whose row holds the table's selected current cell is the selected one
  // (reached with the arrow keys, it is not plotted yet).
  const QModelIndex current = Table->currentIndex();
  const int variant = current.row();
  if (current.isValid() && Table->selectionModel()->isSelected(current) && variant >= 1 &&
      variant <= Model.VariantCount() && (current.flags() & Qt::ItemIsEnabled) &&
      (Model.Plotted().empty() || Model.Plotted().front() != variant))
    Model.ClickVariant(variant, false);
  RefreshCoefficients();
  Coefficients->show();
  Coefficients->raise();
  Coefficients->activateWindow();
}

void TForm1::OnVariantValueClicked(int variant, bool add) { Model.ClickVariant(variant, add); }

void TForm1::SetUpOrderBox(const core::OrderBoxSettings& box) {
  // The maximum first, so that a minimal order above 1000 can be shown; then the
  // increment and the minimum, then the value. Each change may fire the box's change
  // handler, which the cleared OrderSpinArmed makes a no-op.
  CSpinEdit1->setMaximum(std::max(box.Maximum, box.Value));
  CSpinEdit1->setSingleStep(box.Increment);
  CSpinEdit1->setMinimum(box.Minimum);
  CSpinEdit1->setValue(box.Value);
}

void TForm1::WriteRows(const std::vector<core::VariantRow>& rows) {
  for (const core::VariantRow& row : rows) {
    if (row.Number < 1 || row.Number > VariantCount) continue;
    const int cells = std::min<int>(static_cast<int>(row.Cells.size()), FieldCount);
    for (int i = 0; i < cells; ++i) {
      std::optional<double> exact;
      if (i == 0) exact = row.FirstExact;
      if (i == 1) exact = row.SecondExact;
      // The edges as the row shows them, un-warped, at full precision.
      if (i >= 2 && row.Available && static_cast<size_t>(i - 2) < row.Edges.size())
        exact = row.Edges[static_cast<size_t>(i - 2)];
      Table->SetText(VariantCell(row.Number, static_cast<Field>(i)), FromCore(row.Cells[static_cast<size_t>(i)]),
                     exact);
    }
  }
  Table->FitColumns();
}

core::Choices TForm1::CurrentChoices() const {
  core::Choices c;
  c.FilterKind = engine::FilterKindFromIndex(ComboBox1->currentIndex());
  c.Approximation = engine::ApproximationFromIndex(ComboBox2->currentIndex());
  c.Realization = engine::RealizationFromIndex(ComboBox3->currentIndex());
  c.ToleranceSystem = engine::ToleranceSystemFromIndex(ComboBox4->currentIndex());
  return c;
}

core::RequirementTexts TForm1::TableRequirementTexts() const {
  core::RequirementTexts t;
  t.First = {ToCore(RequirementText(Field::First)), RequirementExact(Field::First)};
  t.Second = {ToCore(RequirementText(Field::Second)), RequirementExact(Field::Second)};
  t.F1 = ToCore(RequirementText(Field::F1));
  t.F2 = ToCore(RequirementText(Field::F2));
  t.F3 = ToCore(RequirementText(Field::F3));
  t.F4 = ToCore(RequirementText(Field::F4));
  t.SamplingFrequency = ToCore(SamplingFrequencyText());
  return t;
}

QString TForm1::RequirementText(Field field) const { return Table->Text(RequirementCell(field)); }

std::optional<double> TForm1::RequirementExact(Field field) const { return Table->Exact(RequirementCell(field)); }

void TForm1::SetRequirementText(Field field, const QString& text, std::optional<double> exact) {
  Table->SetText(RequirementCell(field), text, exact);
}

QString TForm1::SamplingFrequencyText() const { return Edit1->text(); }

void TForm1::SetSamplingFrequencyText(const QString& text) {
  Edit1->setText(text);
  UpdateSamplingFrequencyLabel();
}

void TForm1::EnableOrderEntry() { Model.UnlockOrderEntry(); }

bool TForm1::SameChoicesAsLastRun() const {
  const core::Choices c = CurrentChoices();
  return engine::ListIndex(c.FilterKind) == State.LastFilterKind &&
         engine::ListIndex(c.Approximation) == State.LastApproximation &&
         engine::ListIndex(c.Realization) == State.LastRealization;
}

void TForm1::FTOnSelect() {
  PushChoices();
  // Before the first accepted requirement the choices only shape the requirements dialog.
  if (!Model.OrderEntryUnlocked()) {
    if (Form4_) Form4_->LayoutDialog();
    return;
  }
  ApplyLayout();
  if (SameChoicesAsLastRun() && !Model.OrderLocked()) return;
  RunGuarded(core::RunFromTable);
}

void TForm1::OnCelll3() {
  PushChoices();
  if (!Model.OrderEntryUnlocked()) {
    if (Form4_) Form4_->LayoutDialog();
    return;
  }
  if (CurrentChoices().Realization == engine::Realization::Analog) {
    ApplyLayout();
    // Back to the choices of the last design: nothing to do, unless its rows were
    // cleared by a rejected change of choice.
    if (SameChoicesAsLastRun() && !Model.OrderLocked()) return;
    RunGuarded(core::RunFromTable);
    return;
  }
  UpdateSamplingFrequencyLabel();
  // Digital: the sampling-frequency dialog asks for the value and starts the run.
  if (Form5_) {
    Form5_->show();
    Form5_->raise();
    Form5_->activateWindow();
  }
}

void TForm1::OnKeyPress() { RunGuarded(core::RunFromTable); }

void TForm1::ShowBandstopOffer(const std::optional<core::BandstopOffer>& offer) {
  BandstopHint->setText(offer ? FromCore(offer->Hint) : QString());
  BandstopOffer->setVisible(offer.has_value());
}

void TForm1::TakeBandstopEdges() {
  PushChoices();
  PushTyped();
  const core::SessionRun run = Model.TakeOffer();
  if (!run.Message.empty()) ShowMessage(this, FromCore(run.Message));
}

void TForm1::OrderTextChanged(const QString& text) {
  if (text == LastOrderText) return;
  LastOrderText = text;
  OnSelect1(text);
}

void TForm1::OnSelect1(const QString& text) {
  if (!State.OrderSpinArmed) return;
  bool isInteger = false;
  int value = text.toInt(&isInteger);
  if (!isInteger) value = CSpinEdit1->minimum();
  PushChoices();
  Model.ChangeOrder(value);
}

void TForm1::FinishOrderEntry() {
  if (!State.OrderSpinArmed) return;
  PushChoices();
  if (!Model.FinishOrderEntry(CSpinEdit1->value()).Designed) return;
  // The box shows the order designed; that text is no new order to design.
  const int shown = Model.ShownOrder();
  LastOrderText = QString::number(shown);
  CSpinEdit1->setValue(shown);
}

bool TForm1::ReexpressTableRow(bool requirement, int code, int row, QString& message) {
  const TableCell firstCell{row, ColumnOf(Field::First)};
  const TableCell secondCell{row, ColumnOf(Field::Second)};
  core::ToleranceCell passband{ToCore(Table->Text(firstCell)), Table->Exact(firstCell)};
  core::ToleranceCell stopband{ToCore(Table->Text(secondCell)), Table->Exact(secondCell)};
  try {
    core::ReexpressRow(requirement ? core::RowKind::Requirement : core::RowKind::Variant, code, passband, stopband,
                       DecimalSeparator());
  } catch (const core::ConversionError& e) {
    message = QString::fromUtf8(e.what());
    return false;
  }
  Table->SetText(firstCell, FromCore(passband.Text), passband.Exact);
  Table->SetText(secondCell, FromCore(stopband.Text), stopband.Exact);
  return true;
}

void TForm1::OnChange14(int index) {
  if (index < 0) return;
  const engine::ToleranceSystem system = engine::ToleranceSystemFromIndex(index);
  const core::ToleranceCaptions captions = core::CaptionsFor(system);
  Table->SetCaption(ColumnOf(Field::First), FromCore(captions.TableFirst));
  Table->SetCaption(ColumnOf(Field::Second), FromCore(captions.TableSecond));
  if (Form4_) Form4_->SetToleranceCaptions(FromCore(captions.DialogFirst), FromCore(captions.DialogSecond));

  const int code = core::ConversionCode(engine::ToleranceSystemFromNumber(State.ShownToleranceSystem), system);
  // A row whose text is not a number keeps it; every other row switches, and the first
  // such error is reported once the table is consistent again.
  QString firstError;
  QString error;
  if (!ReexpressTableRow(true, code, RequirementRow, error) && firstError.isEmpty()) firstError = error;
  const int variants = engine::DescriptorOf(CurrentChoices().FilterKind).VariantCount;
  for (int variant = 1; variant <= variants; ++variant) {
    if (!ReexpressTableRow(false, code, variant, error) && firstError.isEmpty()) firstError = error;
  }
  State.ShownToleranceSystem = engine::SystemNumber(system);
  PushChoices();
  if (Pane) ShowPlot();
  if (!firstError.isEmpty()) ShowMessage(this, firstError);
}

void TForm1::Button2Click() {
  if (!Form4_) return;
  if (Form4_->isVisible()) {
    Form4_->raise();
    Form4_->activateWindow();
    return;
  }
  Form4_->show();
}

void TForm1::BitBtn1Click() { OpenHelpDocument(this); }

void TForm1::OnSelectCell(Grid grid) {
  switch (grid) {
    case Grid::StringGrid1: OnSelectCell1(); break;
    case Grid::StringGrid2: OnSelectCell2(); break;
    default: OnSelectCell3(); break;
  }
}

void TForm1::OnSelectCell1() {
  if (State.ActiveInputGrid != 1) {
    ClearSelections(State.ActiveInputGrid);
    State.ActiveInputGrid = 1;
  }
}

void TForm1::OnSelectCell2() {
  if (State.ActiveInputGrid != 2) {
    ClearSelections(State.ActiveInputGrid);
    State.ActiveInputGrid = 2;
  }
}

void TForm1::OnSelectCell3() { ClearSelections(0); }

// The description goes into the line under the table, not into a box the user must close.
void TForm1::OnMouseUp1(int variant) {
  const std::string_view text = core::VariantDescription(variant, CurrentChoices().FilterKind);
  if (text.empty()) return;
  VariantDescription->setText(FromCore(text));
  VariantDescription->setVisible(true);
}

void TForm1::OnMouseUp2(int variant) { OnMouseUp1(variant); }

}  // namespace kalvorin::gui
