#include "core/session.h"

#include <algorithm>
#include <utility>

#include "core/messages.h"
#include "core/number_text.h"
#include "engine/band_geometry.h"

namespace kalvorin::core {

namespace {

bool SameCell(const ToleranceCell& a, const ToleranceCell& b) { return a.Text == b.Text && a.Exact == b.Exact; }

bool SameTexts(const RequirementTexts& a, const RequirementTexts& b) {
  return SameCell(a.First, b.First) && SameCell(a.Second, b.Second) && a.F1 == b.F1 && a.F2 == b.F2 &&
         a.F3 == b.F3 && a.F4 == b.F4 && a.SamplingFrequency == b.SamplingFrequency;
}

bool SameChoices(const Choices& a, const Choices& b) {
  return a.FilterKind == b.FilterKind && a.Approximation == b.Approximation && a.Realization == b.Realization &&
         a.ToleranceSystem == b.ToleranceSystem;
}

}  // namespace

bool operator==(const AcceptedRequirement& a, const AcceptedRequirement& b) {
  return SameChoices(a.Made, b.Made) && SameTexts(a.Texts, b.Texts);
}

bool Session::Snapshot::operator==(const Snapshot& o) const {
  return SameChoices(Made, o.Made) && SameTexts(Texts, o.Texts) && Order == o.Order;
}

Session::Session(char separator) : Separator(separator) {}

void Session::Observe(Observer observer) { Observers.push_back(std::move(observer)); }

void Session::Notify(std::uint32_t changes) {
  Pending |= changes;
  if (Depth > 0 || Pending == 0) return;
  const std::uint32_t told = std::exchange(Pending, 0);
  for (const Observer& observer : Observers) observer(told);
}

void Session::SetChoices(const Choices& choices) {
  if (SameChoices(choices, CurrentChoices)) return;
  CurrentChoices = choices;
  Notify(ChangedChoices | ChangedFile);
}

void Session::SetTyped(const RequirementTexts& texts) {
  if (SameTexts(texts, TypedTexts)) return;
  TypedTexts = texts;
  Notify(ChangedTyped | ChangedFile);
}

bool Session::SameChoicesAsLastRun() const {
  return engine::ListIndex(CurrentChoices.FilterKind) == State.LastFilterKind &&
         engine::ListIndex(CurrentChoices.Approximation) == State.LastApproximation &&
         engine::ListIndex(CurrentChoices.Realization) == State.LastRealization;
}

void Session::NewDesign() {
  ++Design;
  Filters.clear();
}

int Session::VariantCount() const {
  const engine::FilterKind kind = DesignedChoices ? DesignedChoices->FilterKind : CurrentChoices.FilterKind;
  return engine::DescriptorOf(kind).VariantCount;
}

int Session::ShownOrder() const { return OrderBoxFor(State.Order, CurrentChoices.FilterKind).Value; }

// One run: the command's body, with the order box disarmed for the whole command (its
// observers set the box up, which must not start an order-only run) and armed again
// however it ends.
SessionRun Session::RunArmed(int mode, const RequirementTexts& dialogTexts, bool record) {
  SessionRun answer = RunBody(mode, dialogTexts, record);
  if (answer.Note) {
    LastNote = answer.Note;
    Pending |= ChangedNote;
  }
  return answer;
}

SessionRun Session::RunBody(int mode, const RequirementTexts& dialogTexts, bool record) {
  SessionRun answer;
  RunInputs inputs;
  inputs.Current = CurrentChoices;
  inputs.Separator = Separator;
  const bool fromDialog = mode == RunFromDialog;
  const bool newRequirement = IsNewRequirement(mode);
  if (fromDialog)
    inputs.Texts = dialogTexts;
  else if (mode == RunFromTable)
    inputs.Texts = TypedTexts;
  const RunOutcome outcome = RunDesign(mode, inputs, State);
  if (!outcome.Designed) {
    answer.Message = outcome.Message;
    if (!newRequirement) return answer;
    // The offer belonged to the requirement before; the row now holds another.
    if (ShownOffer) {
      ShownOffer.reset();
      Pending |= ChangedOffer;
    }
    if (!SameChoicesAsLastRun()) {
      // The rows were designed for other choices than those shown: they go, and the
      // order box waits until a requirement of the shown choices is accepted.
      if (Shown) answer.Note = std::string(messages::RowsOfOtherChoicesCleared);
      Shown = false;
      Stale = false;
      LockedForNewChoice = true;
      ShownRows.clear();
      DesignedChoices.reset();
      NewDesign();
      Pending |= ChangedLock | ChangedDesign | ChangedSelection;
    } else if (Shown) {
      Stale = true;
      answer.Note = std::string(messages::RowsOfLastAcceptedRequirement);
      Pending |= ChangedLock;
    }
    return answer;
  }

  answer.Designed = true;
  if (fromDialog) {
    // The dialog's requirement is the requirement from now on, as typed; a kind of two
    // edges has no F3, F4 in the row.
    TypedTexts = dialogTexts;
    if (!HasFourEdges(CurrentChoices.FilterKind)) TypedTexts.F3.clear(), TypedTexts.F4.clear();
    Unlocked = true;
    Pending |= ChangedTyped;
  }
  if (newRequirement) {
    if (CurrentChoices.Realization == engine::Realization::Digital)
      LastDigitalSampling = inputs.Texts.SamplingFrequency;
    Box = outcome.OrderBox.value_or(Box);
    Stale = false;
    LockedForNewChoice = false;
    answer.Note = Unlocked ? std::string() : std::string(messages::OrderLockedTip);
    AcceptedRequirement accepted{CurrentChoices, fromDialog ? TypedTexts : inputs.Texts};
    if (!HasFourEdges(CurrentChoices.FilterKind)) accepted.Texts.F3.clear(), accepted.Texts.F4.clear();
    LastAccepted = accepted;
    if (record) RecordAccepted(accepted);
    Pending |= ChangedAccepted | ChangedLock | ChangedFile;
  }
  if (ShownOffer.has_value() || outcome.BandstopOffer.has_value()) Pending |= ChangedOffer;
  ShownOffer = outcome.BandstopOffer;
  Shown = true;
  ShownRows = outcome.Rows;
  DesignedChoices = CurrentChoices;
  NewDesign();
  const int count = VariantCount();
  std::erase_if(PlottedVariants, [count](int v) { return v < 1 || v > count; });
  if (PlottedVariants.empty()) PlottedVariants.push_back(1);
  Pending |= ChangedDesign | ChangedSelection | ChangedLock;
  return answer;
}

void Session::RecordAccepted(const AcceptedRequirement& accepted) {
  if (!History.empty() && History[HistoryAt] == accepted) return;
  if (!History.empty()) History.resize(HistoryAt + 1);
  History.push_back(accepted);
  HistoryAt = History.size() - 1;
  Pending |= ChangedHistory;
}

SessionRun Session::Run(int mode, const RequirementTexts& dialogTexts) {
  ++Depth;
  State.OrderSpinArmed = 0;
  SessionRun answer = RunArmed(mode, dialogTexts, true);
  --Depth;
  Notify(0);
  State.OrderSpinArmed = 1;
  return answer;
}

SessionRun Session::ChangeOrder(int boxValue) {
  if (!State.OrderSpinArmed) return {};
  State.Order = PrototypeOrderFromBox(boxValue, CurrentChoices.FilterKind);
  ++Depth;
  SessionRun answer = RunArmed(RunOrderOnly, {}, false);
  Pending |= ChangedFile;
  --Depth;
  Notify(0);
  return answer;
}

SessionRun Session::FinishOrderEntry(int boxValue) {
  if (!State.OrderSpinArmed || !Shown || LockedForNewChoice) return {};
  const OrderBoxSettings box{Box.Increment, Box.Minimum, Box.Value, std::max(Box.Maximum, Box.Value)};
  // Below the minimum or above the maximum the box itself puts the value back in range.
  if (boxValue < box.Minimum || boxValue > box.Maximum) return {};
  const int value = AdmissibleBoxValue(boxValue, box);
  if (value == boxValue) return {};
  State.Order = PrototypeOrderFromBox(value, CurrentChoices.FilterKind);
  ++Depth;
  SessionRun answer = RunArmed(RunOrderOnly, {}, false);
  if (answer.Designed) {
    answer.Note = std::string(messages::BoxOrderMadeEven) + std::to_string(value);
    LastNote = answer.Note;
    Pending |= ChangedNote;
  }
  Pending |= ChangedFile;
  --Depth;
  Notify(0);
  return answer;
}

void Session::UnlockOrderEntry() {
  if (Unlocked) return;
  Unlocked = true;
  Notify(ChangedLock | ChangedFile);
}

Session::SamplingAnswer Session::SetSamplingFrequency(std::string_view text) {
  SamplingAnswer answer;
  // The frequency is asked for a digital design.
  Choices digital = CurrentChoices;
  digital.Realization = engine::Realization::Digital;
  SamplingCheck check;
  try {
    check = CheckSamplingFrequency(text, digital, State, Separator);
  } catch (const ConversionError& e) {
    answer.Messages.push_back(e.what());
    return answer;
  }
  if (!check.Accepted) {
    answer.Messages = check.Messages;
    return answer;
  }
  answer.Accepted = true;
  // The run reads and checks the whole requirement again with the new sampling frequency
  // and stores it together with the edges it warped. Stored ahead of the run, a frequency
  // the run then rejects would un-warp the edges of the design in place with the wrong
  // frequency at the next order change.
  ++Depth;
  SetChoices(digital);
  RequirementTexts texts = TypedTexts;
  texts.SamplingFrequency = std::string(text);
  SetTyped(texts);
  --Depth;
  answer.Run = Run(RunFromTable);
  return answer;
}

void Session::CancelRealizationChange() {
  if (!DesignedChoices || !Shown) return;
  Choices back = CurrentChoices;
  back.Realization = DesignedChoices->Realization;
  SetChoices(back);
}

SessionRun Session::TakeOffer() {
  if (!ShownOffer) return {};
  const BandstopOffer offer = *ShownOffer;
  RequirementTexts texts = TypedTexts;
  if (offer.Moves[0]) texts.F1 = offer.EdgeTexts[0];
  if (offer.Moves[1]) texts.F4 = offer.EdgeTexts[1];
  ++Depth;
  SetTyped(texts);
  --Depth;
  return Run(RunFromTable);
}

void Session::ClickVariant(int variant, bool add) {
  if (!DesignedChoices) return;
  const auto at = std::find(PlottedVariants.begin(), PlottedVariants.end(), variant);
  if (!add) {
    PlottedVariants = {variant};
  } else if (at == PlottedVariants.end()) {
    PlottedVariants.push_back(variant);
  } else if (PlottedVariants.size() > 1) {
    PlottedVariants.erase(at);
  }
  Notify(ChangedSelection);
}

const VariantFilter& Session::FilterOf(int variant) {
  const auto found = Filters.find(variant);
  if (found != Filters.end()) return found->second;
  VariantFilter filter;
  const auto row = std::find_if(ShownRows.begin(), ShownRows.end(), [variant](const VariantRow& r) { return r.Number == variant; });
  if (DesignedChoices && row != ShownRows.end()) {
    filter = FilterOfRow(State, *DesignedChoices, *row);
    ++Syntheses;
  } else {
    // Outside the design's variants: what the filter of such a variant says.
    filter = FilterOfVariant(State, DesignedChoices.value_or(CurrentChoices), std::clamp(variant, 1, engine::MaxVariantCount));
  }
  return Filters.emplace(variant, std::move(filter)).first->second;
}

SavedRequirement Session::ToSave() const {
  // The order counts once a requirement was accepted through the dialog (or a file):
  // before that the order box holds nothing the user chose.
  std::optional<int> order;
  if (Unlocked && !LockedForNewChoice && ShownOrder() > 0) order = ShownOrder();
  return SaveRequirement(CurrentChoices, TypedTexts, Separator, order);
}

SavedRequirement Session::DesignedToSave() const {
  if (!DesignedChoices || !LastAccepted) return {};
  // The design as the command line would run it: the accepted texts and the order shown
  // (left out at the minimal order, which the command line finds itself).
  const int shown = OrderBoxFor(State.Order, DesignedChoices->FilterKind).Value;
  std::optional<int> order;
  if (shown != Box.Minimum) order = shown;
  return SaveRequirement(*DesignedChoices, LastAccepted->Texts, Separator, order);
}

Session::OpenAnswer Session::Open(std::string_view fileName, std::string_view content) {
  OpenAnswer answer;
  const RequirementFileRead read = ReadRequirementFile(content);
  if (!read.Value) {
    answer.Message = read.Message;
    return answer;
  }
  const SavedRequirement& saved = *read.Value;
  const RequirementTexts texts = TextsOf(saved, Separator);
  // The requirement is checked before anything changes.
  const CheckResult checked = CheckRequirement(texts, saved.Current, Separator);
  if (!checked.Accepted) {
    answer.Message = checked.Message;
    return answer;
  }
  answer.Opened = true;
  ++Depth;
  State.OrderSpinArmed = 0;
  CurrentChoices = saved.Current;
  TypedTexts = texts;
  Unlocked = true;
  Pending |= ChangedChoices | ChangedTyped | ChangedLock;
  answer.Run = RunArmed(RunFromTable, {}, true);
  if (answer.Run.Designed && saved.Order) {
    // The order as the box would take it: within its range, on its steps (an odd order of
    // a band kind is the next even one, so the box shows the order the table is designed at).
    const int value = AdmissibleBoxValue(
        *saved.Order, OrderBoxSettings{Box.Increment, Box.Minimum, Box.Value, std::max(Box.Maximum, Box.Value)});
    // A changed order is said, never made silently.
    if (*saved.Order < Box.Minimum)
      answer.OrderNote = std::string(messages::FileOrderBelowMinimal) + std::to_string(value);
    else if (value != *saved.Order)
      answer.OrderNote = std::string(messages::FileOrderMadeEven) + std::to_string(value);
    const int prototype = PrototypeOrderFromBox(value, CurrentChoices.FilterKind);
    if (prototype != State.Order) {
      State.Order = prototype;
      RunArmed(RunOrderOnly, {}, false);
    }
  }
  File = std::string(fileName);
  SavedSnapshot = Now();
  Pending |= ChangedFile | ChangedOpened;
  --Depth;
  Notify(0);
  State.OrderSpinArmed = 1;
  return answer;
}

void Session::Saved(std::string_view fileName) {
  File = std::string(fileName);
  SavedSnapshot = Now();
  Notify(ChangedFile);
}

Session::Snapshot Session::Now() const {
  Snapshot s{CurrentChoices, TypedTexts, 0};
  if (Unlocked && !LockedForNewChoice) s.Order = ShownOrder();
  return s;
}

bool Session::Modified() const {
  if (SavedSnapshot) return !(Now() == *SavedSnapshot);
  return LastAccepted.has_value();
}

SessionRun Session::Restore(size_t at) {
  HistoryAt = at;
  ++Depth;
  State.OrderSpinArmed = 0;
  CurrentChoices = History[at].Made;
  TypedTexts = History[at].Texts;
  Pending |= ChangedChoices | ChangedTyped | ChangedHistory | ChangedFile;
  SessionRun answer = RunArmed(RunFromTable, {}, false);
  --Depth;
  Notify(0);
  State.OrderSpinArmed = 1;
  return answer;
}

SessionRun Session::Undo() {
  if (!CanUndo()) return {};
  return Restore(HistoryAt - 1);
}

SessionRun Session::Redo() {
  if (!CanRedo()) return {};
  return Restore(HistoryAt + 1);
}

}  // namespace kalvorin::core
