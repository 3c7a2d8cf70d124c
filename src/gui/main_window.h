#pragma once

// The main window: the requirement choices, the requirement row and the eleven variant
// rows, the order box, and the buttons of the requirements dialog and of the help
// document. It owns the session (core/session.h), which holds the one DesignState and
// everything else the work in hand consists of. Every handler tells the session what the
// user set; the window shows what the session then holds (OnSessionChanged).

#include <QFuture>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <cstdint>

#include "core/design_run.h"
#include "core/session.h"
#include "engine/design_state.h"
#include "gui/table_map.h"

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QScrollArea;
class QSplitter;
class QSpinBox;
class QStatusBar;

namespace kalvorin::gui {

class DesignTable;
class RequirementFileCommands;
class ResponsePane;
class CoefficientsWindow;
class ComparisonWindow;
class TForm4;
class TForm5;

class TForm1 : public QWidget {
  Q_OBJECT
 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // Room for the bars, the whole table and a readable plot, within the screen.
  QSize sizeHint() const override;

  // "Отменить" (Ctrl+Z) and "Повторить" (Ctrl+Shift+Z): the accepted requirement before
  // (after) the one on screen, designed again.
  void UndoRequirement();
  void RedoRequirement();

  // The session the window, its dialogs, the plot and the coefficients window show.
  core::Session Model;
  // The design record of the session (as the tests and the handlers name it).
  engine::DesignState& State;

  // The two dialogs, created after the main window.
  void AttachDialogs(TForm4* form4, TForm5* form5);
  TForm4* Form4() const { return Form4_; }
  TForm5* Form5() const { return Form5_; }
  // How many computations of the variants' shortest word lengths have started: one per
  // design that stayed on screen, none for the steps a held order box passes through.
  int WordLengthComputations() const { return WordLengthRunsStarted; }

  // --- the operations the handlers and the dialogs use ---

  // Enables, clears and colours the table and the sampling-frequency text by filter kind
  // and realization. The sampling frequency the user entered is kept.
  void ApplyLayout();
  // Hides the highlighted cells of the requirement grids named by which (0 both,
  // 1 StringGrid1, 2 StringGrid2, other values neither) and always of the result grids.
  void ClearSelections(int which);
  // A design of the requirement row (the session's run with the order box disarmed): the
  // checks' message, or the rows and, for a new requirement, the order box.
  void RunGuarded(int mode);

  core::Choices CurrentChoices() const;
  // The tolerance cells and texts of the requirement row and the sampling-frequency text.
  core::RequirementTexts TableRequirementTexts() const;
  QString RequirementText(Field field) const;
  std::optional<double> RequirementExact(Field field) const;
  void SetRequirementText(Field field, const QString& text, std::optional<double> exact = std::nullopt);
  QString SamplingFrequencyText() const;
  void SetSamplingFrequencyText(const QString& text);
  // The first accepted requirement makes order changes possible: the tolerance-system
  // list, the "N" label and the order box become enabled, the box in the window colour.
  void EnableOrderEntry();

  // --- event handlers, bound to the controls in the constructor ---
  void FormCreate();
  void FTOnSelect();
  void OnCelll3();
  // Enter in a requirement cell or the sampling-frequency text (the typing rule of
  // key_filter.h has already discarded what is not a number character): a guarded run.
  void OnKeyPress();
  void OnSelect1(const QString& text);
  void OnChange14(int index);
  void Button2Click();
  void BitBtn1Click();
  void OnSelectCell1();
  void OnSelectCell2();
  void OnSelectCell3();
  void OnMouseUp1(int variant);
  void OnMouseUp2(int variant);
  // The action of the bandstop hint: the offered edges into the requirement row, then a
  // design as Enter starts it.
  void TakeBandstopEdges();
  // A click on a variant's value cells plots that variant alone; with Ctrl it is added to
  // the plotted ones (or taken away, while another one stays).
  void OnVariantValueClicked(int variant, bool add);
  // Draws the plotted variants of the last design (or the empty grid before the first one)
  // and marks their rows.
  void ShowPlot();
  // Marks the rows of the plotted variants in their curves' colours.
  void MarkPlottedRows();
  // "Коэффициенты…" (Ctrl+K): the coefficients window for the selected variant.
  void ShowCoefficients();
  // "Сравнение…" (Ctrl+L): the comparison of the approximations for the design on screen.
  void ShowComparison();
  // The comparison's double click: that approximation, designed at that order (as the box
  // shows it).
  void DesignApproximationAtOrder(engine::Approximation approximation, int order);


  // Controls, named as in the window's design (also their object names).
  QFrame* Bevel1 = nullptr;
  QLabel* Label1 = nullptr;
  QComboBox* ComboBox3 = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QComboBox* ComboBox2 = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QFrame* Bevel2 = nullptr;
  QLabel* Label3 = nullptr;
  QComboBox* ComboBox4 = nullptr;
  QPushButton* Button2 = nullptr;
  QLabel* StaticText1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QLabel* Label2 = nullptr;
  QSpinBox* CSpinEdit1 = nullptr;
  // "Fд = …" beside the order box while the realization is digital.
  QLabel* SamplingFrequencyLabel = nullptr;
  // Hints: why the order box is locked, what the rows on screen belong to.
  QStatusBar* StatusBar = nullptr;
  // A line of its own above the status bar while a bandstop design has passband edges of a
  // lower order to offer (core/bandstop_offer.h): the hint, and the action that takes
  // those edges.
  QWidget* BandstopOffer = nullptr;
  QLabel* BandstopHint = nullptr;
  QPushButton* BandstopTakeEdges = nullptr;
  // StringGrid1 .. StringGrid5 as one table (table_map.h).
  DesignTable* Table = nullptr;

  // The menu bar: saving and opening a requirement.
  QMenuBar* MenuBar = nullptr;
  QMenu* MenuFile = nullptr;
  RequirementFileCommands* FileCommands = nullptr;
  // The response of the plotted variants below the table.
  ResponsePane* Pane = nullptr;
  // The table and the pane in a splitter ("WorkSplitter"), which scrolls ("WorkArea") when
  // the window is smaller than both need.
  QSplitter* Work = nullptr;
  QScrollArea* WorkArea = nullptr;
  // The "Фильтр" menu and the coefficients window it opens.
  QMenu* MenuFilter = nullptr;
  QAction* ActionCoefficients = nullptr;
  // "Правка": undo and redo of accepted requirements; "Выход" (Ctrl+Q) in "Файл".
  QMenu* MenuEdit = nullptr;
  QAction* ActionUndo = nullptr;
  QAction* ActionRedo = nullptr;
  QAction* ActionQuit = nullptr;
  // The description of the variant whose number was clicked, in a line under the table.
  QLabel* VariantDescription = nullptr;
  // "Вид": "Тёмная тема", the dark look or the desktop's (appearance.h), kept in the
  // user's settings.
  QMenu* MenuView = nullptr;
  QAction* ActionDarkLook = nullptr;
  // "Справка": the manual (F1).
  QMenu* MenuHelp = nullptr;
  QAction* ActionManual = nullptr;
  CoefficientsWindow* Coefficients = nullptr;
  QAction* ActionComparison = nullptr;
  ComparisonWindow* Comparison = nullptr;
  // The plotted variants, the selected one first (the session's).
  const std::vector<int>& PlottedVariants;

 protected:
  // With unsaved changes, asks whether to save them first.
  void closeEvent(QCloseEvent* event) override;
  // A new palette: the rows' marks take the curves' colours on the new ground.
  void changeEvent(QEvent* event) override;

 private:
  void OnSelectCell(Grid grid);
  void OrderTextChanged(const QString& text);
  // The typing in the order box ended: an odd order of a band kind becomes the even one above.
  void FinishOrderEntry();
  void SetUpOrderBox(const core::OrderBoxSettings& box);
  void WriteRows(const std::vector<core::VariantRow>& rows);
  // What the session holds, shown: called after each of its commands with what changed.
  void OnSessionChanged(std::uint32_t changes);
  // The choices of the selectors and the texts of the requirement row into the session.
  void PushChoices();
  void PushTyped();
  void ShowTyped();
  void ShowChoices();
  void ShowNote(const std::optional<std::string>& note);
  bool SameChoicesAsLastRun() const;
  // Re-expresses the tolerance cells of one table row; false when a text was no number
  // (message then holds the conversion error and the row is unchanged).
  bool ReexpressTableRow(bool requirement, int code, int row, QString& message);

  void UpdateOrderBoxState();
  // The title: the file's name, with a mark while the requirement differs from it.
  void UpdateTitle();
  // A warning in the status bar when no variant of the order shown has a filter.
  void WarnWithoutFilters();
  void UpdateSamplingFrequencyLabel();
  // Shows the bandstop hint and its action for an offer, hides both for none.
  void ShowBandstopOffer(const std::optional<core::BandstopOffer>& offer);

  QString LastOrderText;
  // The window is writing what the session holds into its widgets, or telling the
  // session what its widgets hold: the widgets' change signals are no user's edits then.
  bool ShowingSession = false;
  bool Pushing = false;
  void RefreshCoefficients();
  void RefreshComparison();
  // Each digital variant's shortest word length, computed in the background for the
  // design on screen and shown as the tooltip of its number cell.
  // The computation starts once the design has stayed on screen for WordLengthPause, and
  // one at a time, on a thread of its own: the word lengths of a design at order 1000 take
  // longer than its redraw, and one started per step of a held order box would fill every
  // core while the window draws the next step, for tooltips of designs already gone. One
  // still waiting for its thread when another design comes is cancelled before it starts.
  void StartShortestWordLengths(const engine::DesignState& state, const core::Choices& choices);
  void RunShortestWordLengths();
  void ForgetShortestWordLengths();  // the tooltips cleared, a pending computation dropped
  static constexpr int WordLengthPause = 250;  // ms: longer than a held key's repeat interval
  std::vector<double> WordLengthKey;  // the design the tooltips are of (or being computed for)
  int WordLengthGeneration = 0;
  int WordLengthRunsStarted = 0;
  std::optional<std::pair<engine::DesignState, core::Choices>> WordLengthDesign;  // waiting for the pause
  QTimer WordLengthDelay;
  QThreadPool WordLengthPool;
  QFuture<std::vector<std::string>> WordLengthRun;
  TForm4* Form4_ = nullptr;
  TForm5* Form5_ = nullptr;
};

}  // namespace kalvorin::gui
