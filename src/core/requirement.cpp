#include "core/requirement.h"

#include <cmath>
#include <optional>

#include "core/format_number.h"
#include "core/messages.h"
#include "core/number_text.h"

namespace kalvorin::core {

namespace {

// The accepted range of one tolerance value (both bounds allowed) and the message for a
// value outside it. The bounds are the decibel limits 1e-7 .. 7 dB and 3 .. 150 dB
// carried over to each system and rounded; the messages quote rounder numbers still.
struct Range {
  double Low;
  double High;
  std::string_view Message;
};

constexpr Range PassbandRanges[4] = {
    {1e-7, 7.0, messages::RangeDA},
    {1.55e-8, 0.55, messages::RangeDp},
    {5.7e-9, 0.3824, messages::RangeD1},
    {0.00015, 2.0029, messages::RangeE1},
};

constexpr Range StopbandRanges[4] = {
    {3.0, 150.0, messages::RangeA0},
    {3.16227e-8, 0.7079458, messages::RangeDs},
    {3.16227e-8, 0.7079458, messages::RangeD2},
    {0.99762283, 31622776.0, messages::RangeE2},
};

bool Inside(const Range& r, double v) { return v >= r.Low && v <= r.High; }

CheckResult Reject(std::string_view message) {
  CheckResult r;
  r.Message = std::string(message);
  return r;
}

// The first edge of v that is not positive or not above the edge before it, as the
// message the checks of the typed edges give for it; nothing when the edges ascend.
std::optional<std::string_view> EdgeOrderFault(const Requirement& v, bool fourEdges) {
  if (!(v.F1 > 0.0)) return messages::F1AboveZero;
  if (!(v.F2 > v.F1)) return messages::F2AboveF1;
  if (!fourEdges) return std::nullopt;
  if (!(v.F3 > v.F2)) return messages::F3AboveF2;
  if (!(v.F4 > v.F3)) return messages::F4AboveF3;
  return std::nullopt;
}

// A cell's value: its number when it came as one, else its text read (ConversionError when
// the text is not a number).
double Value(const std::optional<double>& number, std::string_view text, char separator) {
  return number ? *number : ParseNumber(text, separator);
}

}  // namespace

CheckResult CheckRequirement(const RequirementTexts& texts, const Choices& choices, char separator,
                             const RequirementNumbers& numbers) {
  const auto system = static_cast<std::size_t>(engine::ListIndex(choices.ToleranceSystem));
  const bool fourEdges = HasFourEdges(choices.FilterKind);
  const bool digital = choices.Realization == engine::Realization::Digital;
  Requirement v;
  try {
    if (!numbers.First && texts.First.Text.empty()) return Reject(messages::AskDA);
    v.First = numbers.First ? *numbers.First : CellValue(texts.First, separator);
    if (!Inside(PassbandRanges[system], v.First)) return Reject(PassbandRanges[system].Message);

    if (!numbers.Second && texts.Second.Text.empty()) return Reject(messages::AskA0);
    v.Second = numbers.Second ? *numbers.Second : CellValue(texts.Second, separator);
    if (!Inside(StopbandRanges[system], v.Second)) return Reject(StopbandRanges[system].Message);

    // Compared in dB in every system: a stopband attenuation not above the passband
    // ripple describes no filter.
    const DecibelPair db = ToDecibels(choices.ToleranceSystem, v.First, v.Second);
    if (!(db.A0 > db.dA)) return Reject(messages::A0AboveDA);

    if (!numbers.F1 && texts.F1.empty()) return Reject(messages::AskF1);
    v.F1 = Value(numbers.F1, texts.F1, separator);
    // Every band edge is a positive frequency; the band mapping divides by F1.
    if (!(v.F1 > 0.0)) return Reject(messages::F1AboveZero);

    if (!numbers.F2 && texts.F2.empty()) return Reject(messages::AskF2);
    v.F2 = Value(numbers.F2, texts.F2, separator);
    if (!(v.F2 > v.F1)) return Reject(messages::F2AboveF1);

    if (fourEdges) {
      if (!numbers.F3 && texts.F3.empty()) return Reject(messages::AskF3);
      v.F3 = Value(numbers.F3, texts.F3, separator);
      if (!(v.F3 > v.F2)) return Reject(messages::F3AboveF2);
      if (!numbers.F4 && texts.F4.empty()) return Reject(messages::AskF4);
      v.F4 = Value(numbers.F4, texts.F4, separator);
      if (!(v.F4 > v.F3)) return Reject(messages::F4AboveF3);
    }

    if (digital) {
      // An empty field is a missing value, asked for like an empty cell above.
      if (!numbers.SamplingFrequency && texts.SamplingFrequency.empty()) return Reject(messages::SamplingAboveZero);
      v.SamplingFrequency = Value(numbers.SamplingFrequency, texts.SamplingFrequency, separator);
      if (!(v.SamplingFrequency > 0.0)) return Reject(messages::SamplingAboveZero);
      if (fourEdges && !(0.5 * v.SamplingFrequency > v.F4)) return Reject(messages::F4BelowHalfSampling);
      if (!fourEdges && !(0.5 * v.SamplingFrequency > v.F2)) return Reject(messages::F2BelowHalfSampling);
      v.F1 = PreWarp(v.F1, v.SamplingFrequency);
      v.F2 = PreWarp(v.F2, v.SamplingFrequency);
      if (fourEdges) {
        v.F3 = PreWarp(v.F3, v.SamplingFrequency);
        v.F4 = PreWarp(v.F4, v.SamplingFrequency);
      }
      // The engine designs the warped edges. Typed edges that ascend can come out of the
      // warp equal (1000 and 1000.0000000000001 at Fs = 10000 give one double) or, the
      // lowest, as 0 (π·F/Fs below the smallest double); such edges describe no filter,
      // and a design run must not accept what an order change then cannot design. They
      // get the message the same edges would get when typed.
      if (const auto fault = EdgeOrderFault(v, fourEdges)) return Reject(*fault);
    }
  } catch (const ConversionError& e) {
    return Reject(e.Message());
  }
  CheckResult r;
  r.Accepted = true;
  r.Value = v;
  return r;
}

SamplingCheck CheckSamplingFrequency(std::string_view text, const Choices& choices,
                                     const engine::DesignState& state, char separator) {
  SamplingCheck r;
  // Nothing typed: the value is missing, and there is nothing to compare with the edges.
  if (text.empty()) {
    r.Messages.emplace_back(messages::SamplingAboveZero);
    return r;
  }
  const double f = ParseNumber(text, separator);
  const double F2 = UnWarp(state.F2, state.SamplingFrequency);
  const double F4 = UnWarp(state.F4, state.SamplingFrequency);
  if (choices.Realization == engine::Realization::Digital && f <= 0.0) r.Messages.emplace_back(messages::SamplingAboveZero);
  // The edge and half the frequency by their numbers, so the user sees what is compared.
  const auto withNumbers = [&](std::string_view message, const char* edge, double F) {
    std::string text(message);
    text += messages::HalfSamplingNumbersOpen;
    text += edge;
    text += messages::HalfSamplingNumbersIs;
    text += FormatNumber(F, separator);
    text += messages::HalfSamplingNumbersHalf;
    text += FormatNumber(0.5 * f, separator);
    text += messages::HalfSamplingNumbersClose;
    return text;
  };
  if (HasFourEdges(choices.FilterKind) && !(0.5 * f > F4))
    r.Messages.push_back(withNumbers(messages::DialogF4AboveHalfSampling, "F4", F4));
  if (!HasFourEdges(choices.FilterKind) && !(0.5 * f > F2))
    r.Messages.push_back(withNumbers(messages::DialogF2AboveHalfSampling, "F2", F2));
  r.Accepted = r.Messages.empty();
  r.Value = f;
  return r;
}

}  // namespace kalvorin::core
