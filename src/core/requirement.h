#pragma once

// The requirement checker: one for the main table, the requirements dialog and the
// command line. It reads texts (or the numbers behind them), checks them in a fixed
// order, stops at the first fault with its fixed message (messages.h), and on success
// gives the requirement as the engine designs it: the two tolerances in the shown
// system, the edges pre-warped for a digital design (w = tan(π·F/Fs), π·F formed first).
// It never touches DesignState; the design run stores an accepted requirement as a whole.
//
// Checks, in order (the first failing one gives its message):
//   1 dA text empty                      "Задайте dA"
//   2 dA outside the range of the system "Интервал dA от 1.e-7 до 7" (Dp, D1, E1 alike)
//   3 A0 text empty                      "Задайте A0"
//   4 A0 outside the range of the system "Интервал A0 от 3 до 150" (Ds, D2, E2 alike)
//   5 A0 in dB not above dA in dB        "A0 должно быть больше dA" (every system)
//   6 F1 empty / F1 <= 0                 "Задайте F1" / "Задайте F1>0"
//   7 F2 empty                           "Задайте F2"
//   8 F2 <= F1                           "F2 должно быть больше F1"
//   9 bandpass, bandstop: F3 empty, F3 <= F2, F4 empty, F4 <= F3
//  10 digital: Fs empty or Fs <= 0       "Задайте частоту дискретизации>0"
//  11 digital: Fs/2 <= F4 (bandpass, bandstop) or Fs/2 <= F2 (lowpass, highpass)
//  12 digital: the pre-warped edges checked as in 6, 8 and 9 (typed edges that ascend can
//     warp to equal doubles, or the lowest to 0), with the same messages
// A text that is not a number stops the check at that point with the conversion error.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/tolerance.h"
#include "engine/design_state.h"
#include "engine/transform.h"

namespace kalvorin::core {

// The current choices of the front end.
struct Choices {
  engine::FilterKind FilterKind = engine::FilterKind::Bandpass;
  engine::Approximation Approximation = engine::Approximation::ZolotarevCauer;
  engine::Realization Realization = engine::Realization::Digital;
  engine::ToleranceSystem ToleranceSystem = engine::ToleranceSystem::Decibels;
};

// True for bandpass and bandstop (the kinds with four edges).
using engine::HasFourEdges;

// The texts of one requirement: the requirement row of the table, the dialog's edits or
// the command line's values. F3 and F4 are read for bandpass and bandstop only. For an
// analog design the sampling-frequency text is not read (the sampling frequency is 0).
struct RequirementTexts {
  ToleranceCell First;   // dA, Dp, D1 or E1 (by the system)
  ToleranceCell Second;  // A0, Ds, D2 or E2
  std::string F1;
  std::string F2;
  std::string F3;
  std::string F4;
  std::string SamplingFrequency;
};

// The numbers behind the texts, where the requirement came as numbers (the JSON numbers of
// a batch line or a saved file): the checker takes such a number as it stands instead of
// reading its text, in the same place of the same order of checks. Each is the number its
// text reads as (a number's text is its shortest round-trip form), so the verdict and the
// message are those of the texts; a number is never an empty cell, and never a text that
// is not a number, so the conversion error, the one message that quotes a text, is only
// ever made from a text. Empty: the text is read, as the desktop's cells are.
struct RequirementNumbers {
  std::optional<double> First;
  std::optional<double> Second;
  std::optional<double> F1;
  std::optional<double> F2;
  std::optional<double> F3;
  std::optional<double> F4;
  std::optional<double> SamplingFrequency;
};

// An accepted requirement. First and Second are in the checked system (not yet dB).
// F3 and F4 are meaningful for bandpass and bandstop only. Edges are pre-warped when
// SamplingFrequency is not 0.
struct Requirement {
  double First = 0.0;
  double Second = 0.0;
  double F1 = 0.0;
  double F2 = 0.0;
  double F3 = 0.0;
  double F4 = 0.0;
  double SamplingFrequency = 0.0;
};

// The checker's answer: the requirement, or the one message to show (a check message
// or the conversion error).
struct CheckResult {
  bool Accepted = false;
  std::string Message;
  Requirement Value;
};

CheckResult CheckRequirement(const RequirementTexts& texts, const Choices& choices, char separator,
                             const RequirementNumbers& numbers = {});

// The pre-warp of an edge for the bilinear transform and its inverse (engine/transform.h).
using engine::PreWarp;
using engine::UnWarp;

// The quick check of the sampling-frequency dialog: a new sampling frequency (text)
// against the edges of the design in place (state F2, F4, un-warped when the stored
// sampling frequency is not 0). Every failing check gives its message, in order
// ("Задайте частоту дискретизации>0", "F4>частота дискретизации/2",
// "F2>частота дискретизации/2"; an empty text gives only the first); Accepted when none
// failed, with Value the new sampling frequency. Throws ConversionError when the text is
// not a number.
struct SamplingCheck {
  bool Accepted = false;
  std::vector<std::string> Messages;
  double Value = 0.0;
};
SamplingCheck CheckSamplingFrequency(std::string_view text, const Choices& choices,
                                     const engine::DesignState& state, char separator);

}  // namespace kalvorin::core
