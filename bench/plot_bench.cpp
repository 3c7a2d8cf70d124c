// Speed of a picture of the response pane once the design is on screen: what a change of
// view, of the frequency scale or a click back on a variant drawn before costs. The
// session's picture draws the rows on screen and the filters the session keeps; the
// picture of a design record alone computes the rows and synthesizes every filter again,
// as the pane did before it drew from the session. A Zolotarev-Cauer bandpass and
// bandstop of 1 Hz transitions (1 dB / 40 dB, 999, 1000, 2000, 2001 Hz at 8000 Hz, the
// design of the plot's update-time measurement) at prototype orders 12 (the minimal one)
// and 500 (the highest the order box admits), variants 1 and 3 plotted, in the
// attenuation and the group-delay view.

#include <benchmark/benchmark.h>

#include "core/response_plot.h"
#include "core/session.h"
#include "core/session_picture.h"

namespace {

using namespace kalvorin;

// The session with the worked design of kind state.range(0) (list index 2 or 3) at the
// box value of prototype order state.range(1), variants 1 and 3 plotted, each filter
// already synthesized once.
core::Session SessionOf(const benchmark::State& state) {
  core::Session s('.');
  s.SetChoices(core::Choices{engine::FilterKindFromIndex(static_cast<int>(state.range(0))),
                             engine::Approximation::ZolotarevCauer, engine::Realization::Digital,
                             engine::ToleranceSystem::Decibels});
  core::RequirementTexts t;
  t.First.Text = "1";
  t.Second.Text = "40";
  t.F1 = "999";
  t.F2 = "1000";
  t.F3 = "2000";
  t.F4 = "2001";
  t.SamplingFrequency = "8000";
  s.Run(core::RunFromDialog, t);
  s.ChangeOrder(2 * static_cast<int>(state.range(1)));
  s.ClickVariant(3, true);
  core::SessionPicture(s, core::PlotView::Attenuation, core::FrequencyScale::Logarithmic);
  return s;
}

core::PlotView ViewOf(const benchmark::State& state) {
  return state.range(2) == 0 ? core::PlotView::Attenuation : core::PlotView::GroupDelay;
}

// Arguments: the kind's list index, the prototype order, the view (0 attenuation, 1 group delay).
void BM_SessionPicture(benchmark::State& state) {
  core::Session s = SessionOf(state);
  for (auto _ : state) {
    core::ResponsePicture p = core::SessionPicture(s, ViewOf(state), core::FrequencyScale::Logarithmic);
    benchmark::DoNotOptimize(p);
  }
}

void BM_RecordPicture(benchmark::State& state) {
  core::Session s = SessionOf(state);
  for (auto _ : state) {
    core::ResponsePicture p =
        core::BuildResponsePicture(s.State, *s.Designed(), s.Plotted(), ViewOf(state), core::FrequencyScale::Logarithmic);
    benchmark::DoNotOptimize(p);
  }
}

void Arguments(benchmark::internal::Benchmark* b) {
  for (int kind : {2, 3})
    for (int order : {12, 500})
      for (int view : {0, 1}) b->Args({kind, order, view});
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_SessionPicture)->Apply(Arguments);
BENCHMARK(BM_RecordPicture)->Apply(Arguments);

}  // namespace
