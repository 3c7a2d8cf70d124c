#include "core/session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/messages.h"
#include "core/requirement_file.h"
#include "core/variant_filter.h"
#include "engine/types.h"
#include "support/engine_types_io.h"
#include "worked_session.h"

namespace {

using namespace kalvorin::core;
using namespace kalvorin::engine::choices;
using namespace kalvorin::core::testing;

// Records what the observers were told, one entry per notification.
struct Recorder {
  std::vector<std::uint32_t> Told;
  explicit Recorder(Session& s) {
    s.Observe([this](std::uint32_t changes) { Told.push_back(changes); });
  }
};

TEST(Session, DialogAcceptanceBecomesTheTypedRequirementAndUnlocksOrderEntry) {
  Session s = AcceptedWorked();
  EXPECT_TRUE(s.OrderEntryUnlocked());
  EXPECT_EQ(s.Typed().F4, "2500");
  EXPECT_EQ(s.Typed().SamplingFrequency, "8000");
  EXPECT_EQ(s.State.Order, 4);
  EXPECT_EQ(s.ShownOrder(), 8);
  EXPECT_EQ(s.OrderBox().Minimum, 8);
  ASSERT_TRUE(s.Accepted().has_value());
  EXPECT_EQ(s.Accepted()->Texts.F1, "800");
  EXPECT_EQ(s.LastDigitalSamplingText(), "8000");
  EXPECT_EQ(s.Rows().size(), 11u);
  EXPECT_EQ(s.State.OrderSpinArmed, 1);
}

TEST(Session, TableRunBeforeTheDialogKeepsOrderEntryLocked) {
  Session s('.');
  s.SetChoices(kBandpassDigital);
  s.SetTyped(kWorked);
  const SessionRun run = s.Run(RunFromTable);
  EXPECT_TRUE(run.Designed);
  EXPECT_FALSE(s.OrderEntryUnlocked());
  ASSERT_TRUE(run.Note.has_value());
  EXPECT_EQ(*run.Note, std::string(messages::OrderLockedTip));
}

// A rejected new requirement: of the same choices the rows of the last accepted one stay,
// stale; of other choices they go and order entry waits for the shown choices.
struct RejectCase {
  const char* name;
  Choices choices;
  bool rowsShown;
  bool stale;
  bool locked;
  const char* note;
};
const RejectCase kRejects[] = {
    {"sameChoices", kBandpassDigital, true, true, false, "RowsOfLastAcceptedRequirement"},
    {"otherKind", {FilterKind::Lowpass, ZolotarevCauer, Digital, Decibels}, false, false, true,
     "RowsOfOtherChoicesCleared"},
};

class SessionReject : public ::testing::TestWithParam<RejectCase> {};

TEST_P(SessionReject, RowsAndLock) {
  const RejectCase& c = GetParam();
  Session s = AcceptedWorked();
  s.SetChoices(c.choices);
  RequirementTexts bad = kWorked;
  bad.F2 = "700";  // below F1
  s.SetTyped(bad);
  const SessionRun run = s.Run(RunFromTable);
  EXPECT_FALSE(run.Designed);
  EXPECT_EQ(run.Message, std::string(messages::F2AboveF1));
  EXPECT_EQ(s.RowsShown(), c.rowsShown);
  EXPECT_EQ(s.RowsStale(), c.stale);
  EXPECT_EQ(s.OrderLocked(), c.locked);
  EXPECT_EQ(s.Designed().has_value(), c.rowsShown);
  const std::string expected = std::string(c.note) == "RowsOfOtherChoicesCleared"
                                   ? std::string(messages::RowsOfOtherChoicesCleared)
                                   : std::string(messages::RowsOfLastAcceptedRequirement);
  EXPECT_EQ(run.Note.value_or(""), expected);
}

INSTANTIATE_TEST_SUITE_P(Table, SessionReject, ::testing::ValuesIn(kRejects),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(Session, FilterIsSynthesizedOncePerDesignAndVariant) {
  Session s = AcceptedWorked();
  const int before = s.SynthesisCount();
  const VariantFilter first = s.FilterOf(3);
  const VariantFilter again = s.FilterOf(3);
  EXPECT_EQ(s.SynthesisCount(), before + 1);
  ASSERT_TRUE(first.Available) << first.Reason;
  // The cached filter is the one the variant's own synthesis gives.
  const VariantFilter direct = FilterOfVariant(s.State, kBandpassDigital, 3);
  ASSERT_EQ(first.Sections.size(), direct.Sections.size());
  for (size_t i = 0; i < direct.Sections.size(); ++i) EXPECT_EQ(first.Sections[i], direct.Sections[i]);
  EXPECT_EQ(again.Sections, first.Sections);
  // Another order is another design: the filter is made again, and differs.
  s.ChangeOrder(10);
  EXPECT_EQ(s.State.Order, 5);
  const VariantFilter higher = s.FilterOf(3);
  EXPECT_EQ(s.SynthesisCount(), before + 2);
  EXPECT_NE(higher.Sections.size(), first.Sections.size());
}

// Which commands keep the design on screen, and with it the filters already synthesized
// (the same objects, nothing made again), and which make a new one. A view that asked for
// variant 3 before the command asks again after it.
struct KeepCase {
  const char* name;
  void (*command)(Session& s);
  bool keeps;
};
const KeepCase kKeeps[] = {
    {"clickAnotherVariantAndBack", [](Session& s) { s.ClickVariant(5, false), s.ClickVariant(3, false); }, true},
    {"overlayAndDropAVariant", [](Session& s) { s.ClickVariant(7, true), s.ClickVariant(7, true); }, true},
    {"otherToleranceSystem", [](Session& s) { s.SetChoices({Bandpass, ZolotarevCauer, Digital, DpDs}); }, true},
    {"typedButNotRun", [](Session& s) { s.SetTyped(Texts("0.5", "40", "800", "1000", "2000", "2500", "8000")); },
     true},
    {"rejectedOfTheSameChoices",
     [](Session& s) {
       s.SetTyped(Texts("1", "40", "800", "700", "2000", "2500", "8000"));
       EXPECT_FALSE(s.Run(RunFromTable).Designed);
     },
     true},
    {"orderChange", [](Session& s) { EXPECT_TRUE(s.ChangeOrder(10).Designed); }, false},
    {"sameRequirementRunAgain", [](Session& s) { EXPECT_TRUE(s.Run(RunFromTable).Designed); }, false},
    {"rejectedOfAnotherKind",
     [](Session& s) {
       s.SetChoices({Lowpass, ZolotarevCauer, Digital, Decibels});
       s.SetTyped(Texts("1", "40", "800", "700", "", "", "8000"));
       EXPECT_FALSE(s.Run(RunFromTable).Designed);
     },
     false},
};

class SessionDesignKept : public ::testing::TestWithParam<KeepCase> {};

TEST_P(SessionDesignKept, FiltersLiveAsLongAsTheirDesign) {
  const KeepCase& c = GetParam();
  Session s = AcceptedWorked();
  const std::uint64_t design = s.DesignNumber();
  const VariantFilter* cached = &s.FilterOf(3);
  ASSERT_TRUE(cached->Available) << cached->Reason;
  const int made = s.SynthesisCount();
  c.command(s);
  EXPECT_EQ(s.DesignNumber() == design, c.keeps);
  if (c.keeps) {
    EXPECT_EQ(&s.FilterOf(3), cached);
    EXPECT_EQ(s.SynthesisCount(), made);
  } else if (s.RowsShown()) {
    // The new design's filter is made from the new rows, once.
    const VariantFilter& again = s.FilterOf(3);
    EXPECT_EQ(s.SynthesisCount(), made + 1);
    EXPECT_EQ(&s.FilterOf(3), &again);
    EXPECT_EQ(s.SynthesisCount(), made + 1);
  } else {
    // No rows: nothing of the design before is handed out as the filter of a variant.
    EXPECT_EQ(s.SynthesisCount(), made);
    EXPECT_FALSE(s.Designed().has_value());
  }
}

INSTANTIATE_TEST_SUITE_P(Table, SessionDesignKept, ::testing::ValuesIn(kKeeps),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(Session, OrderChangeIsIgnoredWhileDisarmed) {
  Session s = AcceptedWorked();
  s.Observe([&s](std::uint32_t changes) {
    // An observer setting the order box up during a run must not start another run.
    if (changes & ChangedAccepted) {
      EXPECT_FALSE(s.ChangeOrder(12).Designed);
    }
  });
  RequirementTexts t = kWorked;
  t.First.Text = "0.5";
  s.SetTyped(t);
  EXPECT_TRUE(s.Run(RunFromTable).Designed);
  EXPECT_EQ(s.ShownOrder(), s.OrderBox().Minimum);
}

TEST(Session, ObserversAreToldOncePerCommandWithWhatChanged) {
  Session s = AcceptedWorked();
  Recorder r(s);
  s.ClickVariant(3, false);
  s.ClickVariant(5, true);
  s.ChangeOrder(10);
  ASSERT_EQ(r.Told.size(), 3u);
  EXPECT_EQ(r.Told[0], static_cast<std::uint32_t>(ChangedSelection));
  EXPECT_EQ(s.Plotted(), (std::vector<int>{3, 5}));
  EXPECT_TRUE(r.Told[2] & ChangedDesign);
  EXPECT_FALSE(r.Told[2] & ChangedAccepted);
}

// The plotted variants: a click selects one alone, with Ctrl adds or takes away (never
// the last one); a design of fewer variants drops those it has not.
struct ClickCase {
  const char* name;
  std::vector<std::pair<int, bool>> clicks;
  std::vector<int> plotted;
};
const ClickCase kClicks[] = {
    {"alone", {{3, false}}, {3}},
    {"added", {{3, false}, {9, true}}, {3, 9}},
    {"takenAway", {{3, false}, {9, true}, {3, true}}, {9}},
    {"lastStays", {{9, false}, {9, true}}, {9}},
};
class SessionClick : public ::testing::TestWithParam<ClickCase> {};
TEST_P(SessionClick, Plotted) {
  Session s = AcceptedWorked();
  for (const auto& [variant, add] : GetParam().clicks) s.ClickVariant(variant, add);
  EXPECT_EQ(s.Plotted(), GetParam().plotted);
}
INSTANTIATE_TEST_SUITE_P(Table, SessionClick, ::testing::ValuesIn(kClicks),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(Session, LowpassDesignDropsVariantsBeyondSeven) {
  Session s = AcceptedWorked();
  s.ClickVariant(9, false);
  s.ClickVariant(2, true);
  s.SetChoices({FilterKind::Lowpass, ZolotarevCauer, Digital, Decibels});
  s.SetTyped(Texts("1", "40", "800", "1000", "", "", "8000"));
  EXPECT_TRUE(s.Run(RunFromTable).Designed);
  EXPECT_EQ(s.Plotted(), std::vector<int>{2});
  EXPECT_EQ(s.VariantCount(), 7);
}

// Digital bandstop Butterworth 800/1000/2000/2500 at 8000 Hz: the offer of F4 = 2306.153641
// at order 22, taken, is the requirement, also for what it is saved as.
TEST(Session, TakenOfferIsTheAcceptedRequirement) {
  Session s('.');
  s.SetChoices({FilterKind::Bandstop, Butterworth, Digital, Decibels});
  ASSERT_TRUE(s.Run(RunFromDialog, kWorked).Designed);
  EXPECT_EQ(s.ShownOrder(), 26);
  ASSERT_TRUE(s.Offer().has_value());
  EXPECT_TRUE(s.TakeOffer().Designed);
  EXPECT_EQ(s.Typed().F4, "2306.153641");
  EXPECT_EQ(s.Accepted()->Texts.F4, "2306.153641");
  EXPECT_EQ(s.ShownOrder(), 22);
  EXPECT_EQ(s.ToSave().Edges[3], "2306.153641");
  EXPECT_FALSE(s.Offer().has_value());
}

TEST(Session, UndoAndRedoBringBackAcceptedRequirements) {
  Session s = AcceptedWorked();
  EXPECT_FALSE(s.CanUndo());
  RequirementTexts wider = kWorked;
  wider.F4 = "3000";
  s.SetTyped(wider);
  ASSERT_TRUE(s.Run(RunFromTable).Designed);
  const int widerOrder = s.State.Order;
  EXPECT_TRUE(s.CanUndo());
  EXPECT_FALSE(s.CanRedo());

  EXPECT_TRUE(s.Undo().Designed);
  EXPECT_EQ(s.Typed().F4, "2500");
  EXPECT_EQ(s.State.Order, 4);
  EXPECT_TRUE(s.CanRedo());
  EXPECT_FALSE(s.CanUndo());

  EXPECT_TRUE(s.Redo().Designed);
  EXPECT_EQ(s.Typed().F4, "3000");
  EXPECT_EQ(s.State.Order, widerOrder);

  // A new requirement after an undo drops what could be redone.
  s.Undo();
  RequirementTexts other = kWorked;
  other.Second.Text = "50";
  s.SetTyped(other);
  ASSERT_TRUE(s.Run(RunFromTable).Designed);
  EXPECT_FALSE(s.CanRedo());
  s.Undo();
  EXPECT_EQ(s.Typed().Second.Text, "40");
}

TEST(Session, UndoRestoresTheChoicesToo) {
  Session s = AcceptedWorked();
  s.SetChoices({FilterKind::Bandpass, Chebyshev, Digital, Decibels});
  ASSERT_TRUE(s.Run(RunFromTable).Designed);
  s.Undo();
  EXPECT_EQ(s.Current().Approximation, ZolotarevCauer);
  EXPECT_EQ(s.State.LastApproximation, kalvorin::engine::ListIndex(ZolotarevCauer));
}

TEST(Session, RejectedRequirementIsNoStepOfTheHistory) {
  Session s = AcceptedWorked();
  RequirementTexts bad = kWorked;
  bad.F1.clear();
  s.SetTyped(bad);
  EXPECT_FALSE(s.Run(RunFromTable).Designed);
  EXPECT_FALSE(s.CanUndo());
}

const char* const kWorkedFile =
    R"({"version":1,"kind":"bandpass","approx":"zolotarev-cauer","system":"dA,A0","passband":"1",)"
    R"("stopband":"40","edges":["800","1000","2000","2500"],"fs":"8000"})";

TEST(Session, OpeningAFileIsOneCall) {
  Session s('.');
  Recorder r(s);
  const Session::OpenAnswer answer = s.Open("worked.kalvorin.json", kWorkedFile);
  ASSERT_TRUE(answer.Opened) << answer.Message;
  EXPECT_TRUE(answer.Run.Designed);
  ASSERT_EQ(r.Told.size(), 1u);
  EXPECT_TRUE(r.Told[0] & ChangedChoices);
  EXPECT_TRUE(r.Told[0] & ChangedDesign);
  EXPECT_TRUE(s.OrderEntryUnlocked());
  EXPECT_EQ(s.Current().Approximation, ZolotarevCauer);
  EXPECT_EQ(s.Typed().F4, "2500");
  EXPECT_EQ(s.ShownOrder(), 8);
  EXPECT_EQ(s.FileName(), "worked.kalvorin.json");
  EXPECT_FALSE(s.Modified());
  EXPECT_EQ(s.State.OrderSpinArmed, 1);
}

// The order of a file, as the box takes it: within its range and on its steps, so the
// order shown is the order designed.
struct FileOrderCase {
  const char* name;
  int order;
  int shown;
  const char* note;  // what opening says of the order: "even", "minimal" or nothing
};
const FileOrderCase kFileOrders[] = {
    {"higher", 14, 14, ""},
    // An odd order of a band kind is the next even one, as a command line's --order is.
    {"oddBandOrder", 13, 14, "even"},
    {"belowMinimal", 4, 8, "minimal"},
    {"atTheBoxMaximum", 999, 1000, "even"},
};
class SessionFileOrder : public ::testing::TestWithParam<FileOrderCase> {};
TEST_P(SessionFileOrder, ShownIsDesigned) {
  std::string file = kWorkedFile;
  file.insert(file.size() - 1, ",\"order\":" + std::to_string(GetParam().order));
  Session s('.');
  const Session::OpenAnswer answer = s.Open("f.kalvorin.json", file);
  ASSERT_TRUE(answer.Opened) << answer.Message;
  EXPECT_EQ(s.ShownOrder(), GetParam().shown);
  EXPECT_EQ(2 * s.State.Order, GetParam().shown);
  // The change is said, with the order designed.
  const std::string said = GetParam().note;
  const std::string expected = said == "even"      ? std::string(messages::FileOrderMadeEven)
                               : said == "minimal" ? std::string(messages::FileOrderBelowMinimal)
                                                   : std::string();
  EXPECT_EQ(answer.OrderNote, expected.empty() ? expected : expected + std::to_string(GetParam().shown));
}
INSTANTIATE_TEST_SUITE_P(Table, SessionFileOrder, ::testing::ValuesIn(kFileOrders),
                         [](const auto& i) { return std::string(i.param.name); });

// The typing in the order box ends: an odd band order typed (designed meanwhile at the
// even order below) becomes the even order above, designed and said; every other value
// was designed as typed and stays. Reference: the worked bandpass, minimal box order 8.
struct TypedOrderCase {
  const char* name;
  FilterKind kind;
  int typed;  // the box's value when the typing ended
  int shown;  // the box's order after it, 2N of the design (N for lowpass)
  bool said;  // the note BoxOrderMadeEven + shown
};
const TypedOrderCase kTypedOrders[] = {
    {"oddBandpassGoesUp", FilterKind::Bandpass, 11, 12, true},
    {"oddBandstopGoesUp", FilterKind::Bandstop, 9, 10, true},
    {"oddBelowTheMaximumGoesToIt", FilterKind::Bandpass, 999, 1000, true},
    {"evenBandOrderStays", FilterKind::Bandpass, 10, 10, false},
    {"oddLowpassOrderStays", FilterKind::Lowpass, 7, 7, false},
};
class SessionTypedOrder : public ::testing::TestWithParam<TypedOrderCase> {};
TEST_P(SessionTypedOrder, EndsAtTheOrderDesigned) {
  const TypedOrderCase& c = GetParam();
  Session s('.');
  s.SetChoices({c.kind, ZolotarevCauer, Digital, Decibels});
  RequirementTexts t = c.kind == FilterKind::Lowpass ? Texts("1", "40", "1000", "1500", "", "", "8000") : kWorked;
  ASSERT_TRUE(s.Run(RunFromDialog, t).Designed);
  ASSERT_LT(s.OrderBox().Minimum, c.typed);
  s.ChangeOrder(c.typed);
  const std::vector<VariantRow> asTyped = s.Rows();
  Recorder r(s);
  const SessionRun run = s.FinishOrderEntry(c.typed);
  EXPECT_EQ(run.Designed, c.said);
  EXPECT_EQ(s.ShownOrder(), c.shown);
  EXPECT_EQ(s.State.Order, c.kind == FilterKind::Lowpass ? c.shown : c.shown / 2);
  const std::string note = std::string(messages::BoxOrderMadeEven) + std::to_string(c.shown);
  EXPECT_EQ(run.Note.value_or(""), c.said ? note : "");
  if (c.said) {
    EXPECT_EQ(s.Note().value_or(""), note);
    ASSERT_EQ(r.Told.size(), 1u);
    EXPECT_TRUE(r.Told[0] & ChangedDesign);
    EXPECT_TRUE(r.Told[0] & ChangedNote);
    // The rows are those a step of the box to that order gives.
    Session stepped('.');
    stepped.SetChoices(s.Current());
    ASSERT_TRUE(stepped.Run(RunFromDialog, t).Designed);
    stepped.ChangeOrder(c.shown);
    ASSERT_EQ(s.Rows().size(), stepped.Rows().size());
    for (size_t i = 0; i < s.Rows().size(); ++i) EXPECT_EQ(s.Rows()[i].Cells, stepped.Rows()[i].Cells) << i;
  } else {
    EXPECT_TRUE(r.Told.empty());
    ASSERT_EQ(s.Rows().size(), asTyped.size());
    for (size_t i = 0; i < asTyped.size(); ++i) EXPECT_EQ(s.Rows()[i].Cells, asTyped[i].Cells) << i;
  }
}
INSTANTIATE_TEST_SUITE_P(Table, SessionTypedOrder, ::testing::ValuesIn(kTypedOrders),
                         [](const auto& i) { return std::string(i.param.name); });

// An order the box cannot hold is refused as the batch refuses it (it was opened at 1000).
TEST(Session, FileOrderAboveTheBoxIsRefusedAsInTheBatch) {
  std::string file = kWorkedFile;
  file.insert(file.size() - 1, ",\"order\":1000000000");
  Session s('.');
  const Session::OpenAnswer answer = s.Open("f.kalvorin.json", file);
  EXPECT_FALSE(answer.Opened);
  EXPECT_EQ(answer.Message,
            "недопустимое значение ключа \"order\": ожидается целое число от 0 до 1000, а не \"1000000000\"");
}

TEST(Session, RefusedFileChangesNothing) {
  Session s = AcceptedWorked();
  Recorder r(s);
  std::string file = kWorkedFile;
  file.replace(file.find("\"800\""), 5, "\"3000\"");  // F1 above F2
  const Session::OpenAnswer answer = s.Open("bad.kalvorin.json", file);
  EXPECT_FALSE(answer.Opened);
  EXPECT_EQ(answer.Message, std::string(messages::F2AboveF1));
  EXPECT_TRUE(r.Told.empty());
  EXPECT_EQ(s.Typed().F1, "800");
  EXPECT_EQ(s.FileName(), "");
}

TEST(Session, ModifiedFollowsTheRequirementAgainstTheFile) {
  Session s('.');
  EXPECT_FALSE(s.Modified());
  ASSERT_TRUE(s.Open("w.kalvorin.json", kWorkedFile).Opened);
  EXPECT_FALSE(s.Modified());
  RequirementTexts t = s.Typed();
  t.F4 = "2600";
  s.SetTyped(t);
  EXPECT_TRUE(s.Modified());
  t.F4 = "2500";
  s.SetTyped(t);
  EXPECT_FALSE(s.Modified());
  s.ChangeOrder(10);
  EXPECT_TRUE(s.Modified());
  s.Saved("other.kalvorin.json");
  EXPECT_FALSE(s.Modified());
  EXPECT_EQ(s.FileName(), "other.kalvorin.json");
  EXPECT_EQ(s.ToSave().Order, 10);
}

TEST(Session, NewWorkIsModifiedBeforeAnyFile) {
  Session s = AcceptedWorked();
  EXPECT_TRUE(s.Modified());
}

TEST(Session, SamplingFrequencyIsCheckedBeforeItIsTyped) {
  Session s = AcceptedWorked();
  Session::SamplingAnswer refused = s.SetSamplingFrequency("4000");
  EXPECT_FALSE(refused.Accepted);
  ASSERT_FALSE(refused.Messages.empty());
  EXPECT_EQ(s.Typed().SamplingFrequency, "8000");
  Session::SamplingAnswer taken = s.SetSamplingFrequency("16000");
  EXPECT_TRUE(taken.Accepted);
  EXPECT_TRUE(taken.Run.Designed);
  EXPECT_EQ(s.Typed().SamplingFrequency, "16000");
  EXPECT_EQ(s.State.SamplingFrequency, 16000.0);
  EXPECT_EQ(s.LastDigitalSamplingText(), "16000");
}

TEST(Session, CancelledSwitchToDigitalGoesBackToTheRowsRealization) {
  Session s('.');
  s.SetChoices({FilterKind::Bandpass, ZolotarevCauer, Analog, Decibels});
  ASSERT_TRUE(s.Run(RunFromDialog, Texts("1", "40", "800", "1000", "2000", "2500")).Designed);
  s.SetChoices({FilterKind::Bandpass, ZolotarevCauer, Digital, Decibels});
  s.CancelRealizationChange();
  EXPECT_EQ(s.Current().Realization, Analog);
}

TEST(Session, DesignedToSaveLeavesTheMinimalOrderOut) {
  Session s = AcceptedWorked();
  EXPECT_FALSE(s.DesignedToSave().Order.has_value());
  s.ChangeOrder(12);
  ASSERT_TRUE(s.DesignedToSave().Order.has_value());
  EXPECT_EQ(*s.DesignedToSave().Order, 12);
}

}  // namespace
