#include "core/session_picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/messages.h"
#include "core/variant_filter.h"
#include "engine/types.h"
#include "support/engine_types_io.h"
#include "worked_session.h"

namespace {

using namespace kalvorin::core;
using namespace kalvorin::engine::choices;
using namespace kalvorin::core::testing;

constexpr PlotView kViews[] = {PlotView::Attenuation, PlotView::PassbandDetail, PlotView::GroupDelay,
                               PlotView::Phase,       PlotView::PhaseDelay,     PlotView::PoleZero,
                               PlotView::Impulse,     PlotView::Step};

void ExpectSamePicture(const ResponsePicture& a, const ResponsePicture& b) {
  EXPECT_EQ(a.Empty, b.Empty);
  EXPECT_EQ(a.X.Min, b.X.Min);
  EXPECT_EQ(a.X.Max, b.X.Max);
  EXPECT_EQ(a.Y.Min, b.Y.Min);
  EXPECT_EQ(a.Y.Max, b.Y.Max);
  EXPECT_EQ(a.Notes, b.Notes);
  ASSERT_EQ(a.Series.size(), b.Series.size());
  for (std::size_t i = 0; i < a.Series.size(); ++i) {
    SCOPED_TRACE(a.Series[i].Name);
    EXPECT_EQ(a.Series[i].Variant, b.Series[i].Variant);
    EXPECT_EQ(a.Series[i].F, b.Series[i].F);
    EXPECT_EQ(a.Series[i].Value, b.Series[i].Value);
    EXPECT_EQ(a.Series[i].MarkF, b.Series[i].MarkF);
    EXPECT_EQ(a.Series[i].MarkValue, b.Series[i].MarkValue);
    EXPECT_EQ(a.Series[i].Zeros.size(), b.Series[i].Zeros.size());
    EXPECT_EQ(a.Series[i].Poles.size(), b.Series[i].Poles.size());
  }
}

// Every view of the plotted variants takes the filters the session holds: the first
// picture of a variant synthesizes its filter once (through the session), every further
// view, redraw, overlay and click on a variant drawn before takes it from there, and only
// a new design makes it again. Counted over the whole process (FiltersSynthesized), so a
// picture that made filters of its own, besides or instead of the session's, is caught.
TEST(SessionPicture, EachPlottedFilterIsSynthesizedOnceForEveryView) {
  Session s = AcceptedWorked();
  const int before = s.SynthesisCount();
  const std::uint64_t made = FiltersSynthesized();
  s.ClickVariant(3, false);
  s.ClickVariant(5, true);
  for (PlotView view : kViews) {
    for (FrequencyScale scale : {FrequencyScale::Logarithmic, FrequencyScale::Linear}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(view)) + (scale == FrequencyScale::Linear ? " linear" : " log"));
      const ResponsePicture p = SessionPicture(s, view, scale);
      EXPECT_EQ(p.Series.size(), 2u);
      EXPECT_EQ(s.SynthesisCount(), before + 2);
      EXPECT_EQ(FiltersSynthesized(), made + 2);
    }
  }
  const ResponsePicture overlaid =
      SessionPicture(s, PlotView::Attenuation, FrequencyScale::Linear, {}, QuantizedOverlay{3, 16});
  ASSERT_EQ(overlaid.Series.size(), 3u);
  EXPECT_EQ(overlaid.Series[2].Name, "Вариант 3, 16 бит");
  // A click on one of them alone and back to both.
  s.ClickVariant(5, false);
  EXPECT_EQ(SessionPicture(s, PlotView::GroupDelay, FrequencyScale::Linear).Series.size(), 1u);
  s.ClickVariant(3, true);
  EXPECT_EQ(SessionPicture(s, PlotView::Attenuation, FrequencyScale::Logarithmic).Series.size(), 2u);
  EXPECT_EQ(s.SynthesisCount(), before + 2);
  EXPECT_EQ(FiltersSynthesized(), made + 2);

  s.ChangeOrder(10);
  SessionPicture(s, PlotView::Attenuation, FrequencyScale::Logarithmic);
  SessionPicture(s, PlotView::PoleZero, FrequencyScale::Logarithmic);
  EXPECT_EQ(s.SynthesisCount(), before + 4);
  EXPECT_EQ(FiltersSynthesized(), made + 4);
}

// The session's picture is the picture of its design record: the same curves, marks,
// ranges and notes as the picture made from the record alone, in every view, for the
// plotted variants in their order, with the quantized curve where it is asked for.
TEST(SessionPicture, IsThePictureOfTheDesignOnScreen) {
  Session s = AcceptedWorked();
  s.ClickVariant(4, false);
  s.ClickVariant(1, true);
  s.ClickVariant(9, true);
  for (PlotView view : kViews) {
    for (FrequencyScale scale : {FrequencyScale::Logarithmic, FrequencyScale::Linear}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(view)) + (scale == FrequencyScale::Linear ? " linear" : " log"));
      ExpectSamePicture(SessionPicture(s, view, scale),
                        BuildResponsePicture(s.State, *s.Designed(), s.Plotted(), view, scale));
    }
  }
  ResponsePicture record = BuildResponsePicture(s.State, *s.Designed(), s.Plotted(), PlotView::Attenuation,
                                                FrequencyScale::Logarithmic);
  AddQuantizedSeries(record, s.State, *s.Designed(), QuantizedOverlay{4, 12});
  ExpectSamePicture(SessionPicture(s, PlotView::Attenuation, FrequencyScale::Logarithmic, {}, QuantizedOverlay{4, 12}),
                    record);
}

// A rejected requirement of the same choices leaves the rows of the last accepted one on
// screen, stale, while the record's searches are reset for the next run: the plot goes on
// drawing the rows on screen, curve for curve, and not rows made again from the record.
TEST(SessionPicture, RejectedRequirementKeepsTheCurvesOfTheRowsOnScreen) {
  Session s = AcceptedWorked();
  s.ClickVariant(4, false);
  s.ClickVariant(8, true);
  s.ClickVariant(11, true);
  const ResponsePicture accepted = SessionPicture(s, PlotView::Attenuation, FrequencyScale::Logarithmic);
  ASSERT_EQ(accepted.Series.size(), 3u);
  RequirementTexts bad = kWorked;
  bad.F2 = "700";  // below F1
  s.SetTyped(bad);
  EXPECT_FALSE(s.Run(RunFromTable).Designed);
  ASSERT_TRUE(s.RowsStale());
  ExpectSamePicture(SessionPicture(s, PlotView::Attenuation, FrequencyScale::Logarithmic), accepted);
  // Rows made again from the record would lose the searched variants' curves.
  const ResponsePicture remade = BuildResponsePicture(s.State, *s.Designed(), s.Plotted(), PlotView::Attenuation,
                                                      FrequencyScale::Logarithmic);
  EXPECT_LT(remade.Series.size(), accepted.Series.size());
}

TEST(SessionPicture, WithoutADesignIsTheEmptyPicture) {
  Session s('.');
  const ResponsePicture p = SessionPicture(s, PlotView::GroupDelay, FrequencyScale::Linear);
  EXPECT_TRUE(p.Empty);
  EXPECT_TRUE(p.Series.empty());
  EXPECT_EQ(s.SynthesisCount(), 0);
}

}  // namespace
