#include "core/report/design.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>

#include "core/descriptions.h"
#include "core/filter_curves.h"
#include "core/design_run.h"
#include "core/messages.h"
#include "core/number_text.h"
#include "core/quantized_filter.h"
#include "core/report/filter_header.h"
#include "core/report/scipy_statement.h"
#include "core/variant_filter.h"
#include "core/tolerance.h"

namespace kalvorin::core {

namespace {

// The command line reads and writes numbers with a point, whatever the locale.
constexpr char Separator = '.';

}  // namespace

core::RunInputs RunInputsOf(const RequirementInput& requirement) {
  core::RunInputs inputs;
  inputs.Separator = Separator;
  // Only the full answer prints the table's cells.
  inputs.WithCells = requirement.FieldsOrFull() == AnswerFields::Full;
  inputs.Current.FilterKind = requirement.FilterKind;
  inputs.Current.Approximation = requirement.Approximation;
  inputs.Current.ToleranceSystem = requirement.ToleranceSystem;
  inputs.Current.Realization =
      requirement.SamplingFrequency ? engine::Realization::Digital : engine::Realization::Analog;
  // A cell that came as a number is checked as that number; its text is not copied, since
  // the checker reads only the texts of the others.
  core::RequirementNumbers& numbers = inputs.Numbers;
  numbers.First = requirement.PassbandNumber;
  numbers.Second = requirement.StopbandNumber;
  numbers.F1 = requirement.EdgeNumbers[0];
  numbers.F2 = requirement.EdgeNumbers[1];
  numbers.F3 = requirement.EdgeNumbers[2];
  numbers.F4 = requirement.EdgeNumbers[3];
  numbers.SamplingFrequency = requirement.SamplingFrequencyNumber;
  if (!numbers.First) inputs.Texts.First = {requirement.Passband, std::nullopt};
  if (!numbers.Second) inputs.Texts.Second = {requirement.Stopband, std::nullopt};
  if (!numbers.F1) inputs.Texts.F1 = EdgeText(requirement, 0);
  if (!numbers.F2) inputs.Texts.F2 = EdgeText(requirement, 1);
  if (!numbers.F3) inputs.Texts.F3 = EdgeText(requirement, 2);
  if (!numbers.F4) inputs.Texts.F4 = EdgeText(requirement, 3);
  // An analog design shows "0" in the desktop's sampling-frequency edit.
  if (!numbers.SamplingFrequency) inputs.Texts.SamplingFrequency = requirement.SamplingFrequency.value_or("0");
  return inputs;
}

namespace {

// One run started by an event, as the desktop wraps it: the order box is disarmed while
// the run sets it up, and armed again afterwards.
core::RunOutcome GuardedRun(int mode, const core::RunInputs& inputs, engine::DesignState& state) {
  state.OrderSpinArmed = 0;
  core::RunOutcome outcome = core::RunDesign(mode, inputs, state);
  state.OrderSpinArmed = 1;
  return outcome;
}

}  // namespace

VariantReport VariantOf(const core::VariantRow& row, engine::FilterKind kind) {
  return VariantOf(core::VariantRow(row), kind);
}

VariantReport VariantOf(core::VariantRow&& row, engine::FilterKind kind) {
  VariantReport variant;
  variant.Number = row.Number;
  variant.Available = row.Available;
  variant.Cells = std::move(row.Cells);
  if (row.Available) {
    variant.Ripple_dB = row.Ripple_dB;
    variant.Attenuation_dB = row.Attenuation_dB;
    variant.Edges = std::move(row.Edges);
  }
  variant.Description = core::VariantDescription(row.Number, kind);
  return variant;
}

namespace {

std::vector<std::string> CaptionsOf(const RequirementInput& requirement) {
  const core::ToleranceCaptions tolerance = core::CaptionsFor(requirement.ToleranceSystem);
  std::vector<std::string> captions{std::string(core::messages::CaptionVariant), std::string(tolerance.TableFirst),
                                    std::string(tolerance.TableSecond)};
  for (int i = 0; i < EdgeCount(requirement.FilterKind); ++i) {
    captions.emplace_back(core::messages::CaptionEdges[i]);
  }
  return captions;
}

// The requirement row keeps the user's own texts, as the desktop's table does.
std::vector<std::string> RequirementCellsOf(const RequirementInput& requirement) {
  std::vector<std::string> cells{std::string(core::messages::CaptionRequirement),
                                 CellText(requirement.Passband, requirement.PassbandNumber),
                                 CellText(requirement.Stopband, requirement.StopbandNumber)};
  for (int i = 0; i < EdgeCount(requirement.FilterKind); ++i) cells.push_back(EdgeText(requirement, i));
  return cells;
}

// The filters of the selected variants (all, or the one of --variant), with their
// response and scipy statement when asked for. A variant number the kind does not have
// (8..11 of a lowpass or highpass) is the reason the design is not answered.
std::optional<std::string> AttachFilters(DesignReport& report, const RequirementInput& requirement) {
  const FilterRequest& request = requirement.Filter;
  core::Choices choices;
  choices.FilterKind = requirement.FilterKind;
  choices.Approximation = requirement.Approximation;
  choices.Realization = requirement.SamplingFrequency ? engine::Realization::Digital : engine::Realization::Analog;
  choices.ToleranceSystem = requirement.ToleranceSystem;
  if (request.Variant && *request.Variant > static_cast<int>(report.Variants.size())) {
    return "variant " + std::to_string(*request.Variant) + ": " + std::string(core::messages::FilterNoSuchVariant);
  }
  std::vector<double> grid;
  if (request.ResponsePoints) grid = core::DefaultResponseGrid(report.State, choices, *request.ResponsePoints);
  report.Form = request.Form;
  // Rounding to a word length, and the headers, are for the sections of a digital filter.
  if ((request.Quantized() || request.Header) && choices.Realization != engine::Realization::Digital) {
    return std::string(core::messages::QuantizeAnalog);
  }
  core::TypedEdges typed;
  if (request.Scipy) {
    const engine::DesignState& st = report.State;
    const double stored[] = {st.F1, st.F2, st.F3, st.F4};
    for (int i = 0; i < EdgeCount(requirement.FilterKind); ++i) {
      const std::optional<double> value = core::TryParseNumber(EdgeText(requirement, i), '.');
      if (!value) continue;
      typed.Typed.push_back(*value);
      typed.Stored.push_back(stored[i]);
    }
  }
  for (VariantReport& v : report.Variants) {
    if (request.Variant && v.Number != *request.Variant) continue;
    core::VariantFilter f = core::FilterOfVariant(report.State, choices, v.Number);
    if (request.ResponsePoints) v.Response = core::ResponseOf(f, grid);
    // One run gives both responses when they have one length.
    if (request.ImpulseSamples) v.Impulse = core::TimeResponseOf(f, *request.ImpulseSamples);
    if (request.StepSamples)
      v.Step = request.ImpulseSamples == request.StepSamples ? *v.Impulse : core::TimeResponseOf(f, *request.StepSamples);
    if (request.Scipy) {
      report.ScipyLines.push_back(f.Available ? core::ScipyStatement(f, choices, typed)
                                              : "# variant " + std::to_string(v.Number) + ": " + f.Reason);
    }
    if (request.Quantized() || request.Header) {
      v.Quantized = core::QuantizeVariant(report.State, choices, f, request.WordLength.value_or(0),
                                          request.ShortestWordLength);
    }
    if (request.Header && f.Available) {
      const core::QuantizedVariant& q = *v.Quantized;
      if (!q.Available) return "variant " + std::to_string(v.Number) + ": " + q.Reason;
      core::HeaderSubject subject;
      subject.Variant = v.Number;
      subject.SamplingFrequency = f.SamplingFrequency;
      subject.Sections = q.Scaled;
      if (request.Quantized()) {
        if (request.ShortestWordLength && !q.ShortestWordLength) {
          return "variant " + std::to_string(v.Number) + ": " + std::string(core::messages::QuantizeNoWordLength);
        }
        subject.Fixed = q.Cascade;
        subject.FixedMeetsRequirement = q.MeetsRequirement;
      }
      if (*request.Header == core::HeaderLayout::CmsisQ15 || *request.Header == core::HeaderLayout::CmsisQ31) {
        subject.CmsisMeetsRequirement =
            core::MeetsRequirementOf(report.State, choices, core::CmsisCascade(*request.Header, q.Scaled));
      }
      report.HeaderText = core::FilterHeader(*request.Header, subject);
    }
    v.Filter = std::move(f);
  }
  return std::nullopt;
}

}  // namespace

DesignOutcome Design(const RequirementInput& requirement) {
  const core::RunInputs inputs = RunInputsOf(requirement);
  engine::DesignState state;
  core::RunOutcome run = GuardedRun(core::RunFromTable, inputs, state);
  if (!run.Designed || !run.OrderBox) return {std::nullopt, run.Message};

  const core::OrderBoxSettings box = *run.OrderBox;
  bool orderRaised = false;
  bool orderRounded = false;
  DesignReport report;
  report.FilterKind = requirement.FilterKind;
  report.MinimalOrder = box.Value;
  if (requirement.Order) {
    // The order box holds only values from its minimum to its maximum, and, like the
    // desktop's box, starts an order-only run only when its value changes.
    const int value = core::AdmissibleBoxValue(*requirement.Order, box);
    orderRaised = *requirement.Order < box.Minimum;
    orderRounded = !orderRaised && value > *requirement.Order;
    if (value != box.Value) {
      state.Order = core::PrototypeOrderFromBox(value, requirement.FilterKind);
      run = GuardedRun(core::RunOrderOnly, inputs, state);
      if (!run.Designed) return {std::nullopt, run.Message};
    }
  }
  report.PrototypeOrder = state.Order;
  report.Order = core::HasFourEdges(requirement.FilterKind) ? 2 * state.Order : state.Order;
  report.Captions = CaptionsOf(requirement);
  report.RequirementCells = RequirementCellsOf(requirement);
  report.Variants.reserve(run.Rows.size());
  for (core::VariantRow& row : run.Rows) report.Variants.push_back(VariantOf(std::move(row), requirement.FilterKind));
  report.State = state;
  report.Fields = requirement.FieldsOrFull();
  report.BandstopOffer = std::move(run.BandstopOffer);
  if (requirement.Filter.Any()) {
    if (auto fault = AttachFilters(report, requirement)) return {std::nullopt, *fault, false};
  }
  return {std::move(report), std::string(), orderRaised, orderRounded};
}

}  // namespace kalvorin::core
