#pragma once

// The session: everything the desktop program knows about the work in hand, without a
// window. The requirement as typed (the requirement row and the sampling frequency) and as
// last accepted, the design record with the rows on screen, the selected and overlaid
// variants and their filters, the bandstop offer, the lock of the order box and the stale
// mark of the rows, the file the requirement belongs to and whether it was changed since,
// and the history of accepted requirements for undo and redo.
//
// The windows observe it and send it commands: a command changes the session and then
// tells every observer which parts changed (a set of SessionChange bits); an observer
// reads what it shows. Nothing here knows a widget.
//
// The rules the window followed before the session held them:
//   - order changes are locked until the first requirement accepted through the
//     requirements dialog or a file (UnlockOrderEntry), and again while the rows were
//     cleared for other choices and no requirement of the shown choices is accepted;
//   - a rejected new requirement of the same choices leaves the rows of the last accepted
//     one on screen, marked stale; of other choices it clears them;
//   - each accepted new requirement is one step of the history; undo and redo bring back
//     the choices and texts of a step and design it again (not a step themselves);
//   - the filter of a variant is synthesized at most once per design (the rows and the
//     record it is made from), whichever view asks for it first.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/bandstop_offer.h"
#include "core/design_run.h"
#include "core/order_box.h"
#include "core/requirement.h"
#include "core/requirement_file.h"
#include "core/variant_filter.h"
#include "core/variant_rows.h"
#include "engine/design_state.h"

namespace kalvorin::core {

// The parts of the session a command changed.
enum SessionChange : std::uint32_t {
  ChangedChoices = 1u << 0,    // Current()
  ChangedTyped = 1u << 1,      // Typed()
  ChangedAccepted = 1u << 2,   // Accepted(): a new requirement was accepted (or restored)
  ChangedDesign = 1u << 3,     // State, Rows(), Designed(), the order box
  ChangedSelection = 1u << 4,  // Plotted()
  ChangedOffer = 1u << 5,      // Offer()
  ChangedLock = 1u << 6,       // OrderEntryUnlocked(), OrderLocked(), RowsShown(), RowsStale()
  ChangedFile = 1u << 7,       // FileName(), Modified()
  ChangedHistory = 1u << 8,    // CanUndo(), CanRedo()
  ChangedNote = 1u << 9,       // Note()
  ChangedOpened = 1u << 10,    // a file was opened: everything is the file's
};

// A requirement as it was accepted: the choices it was checked with and its texts.
struct AcceptedRequirement {
  Choices Made;
  RequirementTexts Texts;
};

bool operator==(const AcceptedRequirement& a, const AcceptedRequirement& b);

// The answer of a command that designs.
struct SessionRun {
  // The engine ran and the rows are the design's.
  bool Designed = false;
  // The one message box to show (a check message or a conversion error), or empty.
  std::string Message;
  // The status bar's note after the run: none leaves it as it is, an empty text clears it,
  // another text (why the rows went, what they belong to, why order entry is locked) is shown.
  std::optional<std::string> Note;
};

class Session {
 public:
  using Observer = std::function<void(std::uint32_t changes)>;

  // separator: the decimal separator of the texts the session writes (rows, offers).
  explicit Session(char separator = '.');
  char DecimalSeparator() const { return Separator; }

  // Observers are called in the order they were added, after every command that changed
  // something, with the bits of what changed.
  void Observe(Observer observer);
  // No observer any more (the windows are going).
  void ClearObservers() { Observers.clear(); }

  // The design record. Front ends read it; the session's commands write it.
  engine::DesignState State;

  // --- the choices and the requirement as typed ---
  const Choices& Current() const { return CurrentChoices; }
  void SetChoices(const Choices& choices);
  const RequirementTexts& Typed() const { return TypedTexts; }
  void SetTyped(const RequirementTexts& texts);

  // --- designing ---
  // A design run of core (design_run.h) with the order box disarmed throughout: a new
  // requirement from the typed texts (RunFromTable) or from the dialog's (RunFromDialog,
  // which on acceptance also becomes the typed requirement and unlocks order changes),
  // or an order-only run.
  SessionRun Run(int mode, const RequirementTexts& dialogTexts = {});
  // The order box was set to boxValue by the user: an order-only run at that order.
  // Ignored while the box is disarmed (a run is setting it up).
  SessionRun ChangeOrder(int boxValue);
  // The typing in the order box ended at boxValue (Enter, or the focus left it). An odd
  // order of a band kind, which the box's steps of 2 never reach and which designed the
  // even order below while it was typed, is taken to the even order above: that order is
  // designed and the note says so (BoxOrderMadeEven). Any other value was designed as it
  // was typed: nothing is done (Designed stays false).
  SessionRun FinishOrderEntry(int boxValue);
  // The status note of the last run (SessionRun::Note), whichever window started it.
  const std::optional<std::string>& Note() const { return LastNote; }
  // The order box's settings for the design on screen (after a new requirement).
  const OrderBoxSettings& OrderBox() const { return Box; }
  // The order the box shows for the design on screen.
  int ShownOrder() const;

  // A new sampling frequency for the design in place (the sampling-frequency dialog):
  // checked against the edges of the design first; accepted, the realization is digital,
  // the frequency is typed and the typed requirement is designed. Messages holds every failing check's message (or the
  // conversion error) when it was refused.
  struct SamplingAnswer {
    bool Accepted = false;
    std::vector<std::string> Messages;
    SessionRun Run;
  };
  SamplingAnswer SetSamplingFrequency(std::string_view text);
  // The switch to digital was cancelled: the realization goes back to that of the rows
  // on screen.
  void CancelRealizationChange();

  bool OrderEntryUnlocked() const { return Unlocked; }
  void UnlockOrderEntry();
  // Order entry waits for a requirement of the shown choices (the rows of others went).
  bool OrderLocked() const { return LockedForNewChoice; }
  bool RowsShown() const { return Shown; }
  bool RowsStale() const { return Stale; }
  const std::vector<VariantRow>& Rows() const { return ShownRows; }
  // The choices of the design on screen (the rows and the plot), none before one.
  const std::optional<Choices>& Designed() const { return DesignedChoices; }
  // The last accepted new requirement (the design on screen).
  const std::optional<AcceptedRequirement>& Accepted() const { return LastAccepted; }
  // The sampling-frequency text of the last accepted digital design (empty before one).
  const std::string& LastDigitalSamplingText() const { return LastDigitalSampling; }
  // The number of variants of the designed kind: 11 with four edges, otherwise 7.
  int VariantCount() const;

  // --- the bandstop offer ---
  const std::optional<BandstopOffer>& Offer() const { return ShownOffer; }
  // The offered edges into the typed requirement, then a design from it.
  SessionRun TakeOffer();

  // --- selected and overlaid variants ---
  // The plotted variants, the selected one first.
  const std::vector<int>& Plotted() const { return PlottedVariants; }
  // A click on a variant's values: that variant alone, or with add it is added to the
  // plotted ones (or taken away, while another one stays).
  void ClickVariant(int variant, bool add);
  // The filter of a variant of the design on screen, synthesized on the first request
  // and kept for the design: every later request of the design (the plot in any view,
  // the quantized curve, the coefficients window, the table's checks) gets the same
  // object. It stays valid until the design changes.
  const VariantFilter& FilterOf(int variant);
  // The number of the design on screen: a new one with every run that made rows (or took
  // them away), the same while the rows and the record they were made from stay. What a
  // view drew for one design number and variants it need not draw again.
  std::uint64_t DesignNumber() const { return Design; }
  // How many filters were synthesized since the session began (for the cache's tests).
  int SynthesisCount() const { return Syntheses; }

  // --- the file ---
  // The requirement as it would be saved now: the typed texts, the current choices and,
  // once order changes are possible, the order shown.
  SavedRequirement ToSave() const;
  // The requirement of the design on screen as it would be saved (what the coefficient
  // files are written from): the order is left out at the minimal order.
  SavedRequirement DesignedToSave() const;
  // Reads, checks and designs the requirement of a file's text (one call for opening):
  // the message of the reader or of the checker, with nothing changed, when it fails.
  struct OpenAnswer {
    bool Opened = false;
    std::string Message;
    SessionRun Run;
    // Set when the file's order is not one the order box holds: which order was designed.
    std::string OrderNote;
  };
  OpenAnswer Open(std::string_view fileName, std::string_view content);
  // The requirement was written to fileName.
  void Saved(std::string_view fileName);
  const std::string& FileName() const { return File; }
  // The requirement (choices, typed texts, order) differs from the one last opened or
  // saved; with no file, from the start (nothing accepted yet).
  bool Modified() const;

  // --- history ---
  bool CanUndo() const { return HistoryAt > 0; }
  bool CanRedo() const { return HistoryAt + 1 < History.size(); }
  // Back to the requirement accepted before the one on screen (or forward again), as
  // typed and designed anew.
  SessionRun Undo();
  SessionRun Redo();

 private:
  struct Snapshot {
    Choices Made;
    RequirementTexts Texts;
    int Order = 0;
    bool operator==(const Snapshot&) const;
  };
  Snapshot Now() const;
  SessionRun RunArmed(int mode, const RequirementTexts& dialogTexts, bool record);
  SessionRun RunBody(int mode, const RequirementTexts& dialogTexts, bool record);
  SessionRun Restore(size_t at);
  void RecordAccepted(const AcceptedRequirement& accepted);
  bool SameChoicesAsLastRun() const;
  // The rows on screen are new (or gone): a new design number, the filters of the last go.
  void NewDesign();
  void Notify(std::uint32_t changes);

  std::vector<Observer> Observers;
  // Changes of a command in progress, told once it ends (commands may nest).
  std::uint32_t Pending = 0;
  int Depth = 0;

  Choices CurrentChoices;
  RequirementTexts TypedTexts;
  OrderBoxSettings Box;
  bool Unlocked = false;
  bool LockedForNewChoice = false;
  bool Shown = false;
  bool Stale = false;
  std::vector<VariantRow> ShownRows;
  std::optional<Choices> DesignedChoices;
  std::optional<AcceptedRequirement> LastAccepted;
  std::string LastDigitalSampling;
  std::optional<BandstopOffer> ShownOffer;
  std::optional<std::string> LastNote;
  std::vector<int> PlottedVariants{1};
  std::uint64_t Design = 0;
  // The filters of the design on screen by variant; a new design clears them.
  std::map<int, VariantFilter> Filters;
  int Syntheses = 0;
  std::string File;
  std::optional<Snapshot> SavedSnapshot;
  char Separator = '.';
  std::vector<AcceptedRequirement> History;
  size_t HistoryAt = 0;
  bool Restoring = false;
};

}  // namespace kalvorin::core
