#pragma once

// The requirement as a command line, a batch line or a saved file states it: the selector
// indexes and the texts of the requirement cells, exactly as they were given, and what to
// make of it. The one reader that fills it is requirement_object.h.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/choice_names.h"
#include "core/order_box.h"
#include "core/report/filter_header.h"
#include "engine/types.h"

namespace kalvorin::core {

// The largest order the order box holds (as shown: N, or 2N for the band kinds).
inline constexpr int MaxShownOrder = OrderBoxMaximum;

// The word for every approximation at once, with a ladder.
inline constexpr std::string_view AllApproximationsName = "all";

// What a design adds for the filter of its variants ("variant", "filter", "response",
// "impulse", "step", and the command line's --format scipy).
enum class FilterForm { None, Zpk, Sos };
struct FilterRequest {
  std::optional<int> Variant;         // 1..11; empty: every variant
  FilterForm Form = FilterForm::None;
  std::optional<int> ResponsePoints;  // 1..MaxResponsePoints (variant_filter.h)
  bool Scipy = false;                 // --format scipy
  // --wordlength B|min (with --filter sos, or --format c): the sections rounded to B bits
  // (MinWordLength..MaxWordLength), or to each variant's shortest word length.
  std::optional<int> WordLength;
  bool ShortestWordLength = false;
  // --format c|cmsis-f32|cmsis-q15|cmsis-q31: the header of the --variant.
  std::optional<HeaderLayout> Header;
  // The impulse and the step response: a number of samples, or 0 for an automatic length
  // (filter_curves.h: until the tail is below −120 dB of the peak).
  std::optional<int> ImpulseSamples;
  std::optional<int> StepSamples;
  bool Quantized() const { return WordLength.has_value() || ShortestWordLength; }
  bool Any() const {
    return Form != FilterForm::None || ResponsePoints.has_value() || Scipy || Header.has_value() ||
           ImpulseSamples.has_value() || StepSamples.has_value();
  }
};

// What a JSON answer holds (--fields, the key "fields"): the whole answer; its numbers
// only (no cell texts, no descriptions, no design record); or the order alone (the
// minimal order and the exact order, with no variant searched at all).
enum class AnswerFields { Full, Numbers, Order };
inline constexpr std::array<std::string_view, 3> AnswerFieldsNames = {"full", "numbers", "order"};
// "full", "numbers" or "order"; otherwise nothing.
std::optional<AnswerFields> AnswerFieldsOf(std::string_view text);

// The most response values one answer holds: points times the variants whose response is
// asked for. An answer at the limit takes some tens of MB to make and to write, far below
// the machine, so that a line (or one line per thread) cannot exhaust it.
inline constexpr long MaxResponseValues = 1000000;

// A requirement as the object states it: the selector indexes and the texts of the
// requirement cells, exactly as they were given (a JSON number stands for its shortest
// round-trip text, which may be left to CellText to make), and what to make of it.
struct RequirementInput {
  engine::FilterKind FilterKind = engine::FilterKind::Lowpass;
  engine::Approximation Approximation = engine::Approximation::Butterworth;
  engine::ToleranceSystem ToleranceSystem = engine::ToleranceSystem::Decibels;
  std::string Passband;                           // the first tolerance cell
  std::string Stopband;                           // the second tolerance cell
  std::optional<double> PassbandNumber;           // the JSON number behind Passband, when it was one
  std::optional<double> StopbandNumber;           // likewise for Stopband
  std::vector<std::string> Edges;                 // F1, F2[, F3, F4]; missing ones are empty cells
  std::array<std::optional<double>, 4> EdgeNumbers;  // the JSON numbers behind Edges, where they were ones
  std::optional<std::string> SamplingFrequency;   // present: digital with this text
  std::optional<double> SamplingFrequencyNumber;  // the JSON number behind it, when it was one
  std::optional<int> Order;                       // the order as the order box shows it
  FilterRequest Filter;                           // the filters to add to the design
  std::optional<int> Ladder;                      // the order ladder, this many steps
  bool AllApproximations = false;                 // approx "all" (only with a ladder)
  std::optional<int> Version;                     // the saved file's format version
  std::optional<AnswerFields> Fields;             // what the JSON answer holds; empty: not said (full)
  AnswerFields FieldsOrFull() const { return Fields.value_or(AnswerFields::Full); }
};

// The response values the answer to a requirement holds: points times the variants whose
// response is asked for (0 without a response).
long ResponseValuesOf(const RequirementInput& requirement);

// "c", "cmsis-f32", "cmsis-q15", "cmsis-q31": the header layout of a --format.
std::optional<HeaderLayout> HeaderLayoutOf(std::string_view text);

// "a|b|c|d", for messages and usage texts.
std::string JoinNames(std::span<const std::string_view> names);

// The text of a cell: as given, or, for a number whose text was left to be made on demand
// (requirement_object.h), its shortest round-trip text.
std::string CellText(const std::string& text, const std::optional<double>& number);

// The text of the edge cell i (0 for F1), as CellText gives it, or empty when fewer were
// given.
std::string EdgeText(const RequirementInput& requirement, int i);

// How many band edges a filter kind takes: F1, F2 for lowpass and highpass, F1..F4 for
// bandpass and bandstop.
int EdgeCount(engine::FilterKind kind);

}  // namespace kalvorin::core
