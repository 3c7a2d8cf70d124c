#pragma once

// The session tests' worked example: the README's digital Zolotarev-Cauer bandpass,
// 1 dB / 40 dB, 800/1000/2000/2500 Hz at 8000 Hz, designed at N = 4 (the box shows 8),
// and the requirement texts a test types.

#include <gtest/gtest.h>

#include "core/session.h"
#include "engine/types.h"

namespace kalvorin::core::testing {

inline RequirementTexts Texts(const char* first, const char* second, const char* f1, const char* f2,
                              const char* f3 = "", const char* f4 = "", const char* fs = "0") {
  RequirementTexts t;
  t.First.Text = first;
  t.Second.Text = second;
  t.F1 = f1;
  t.F2 = f2;
  t.F3 = f3;
  t.F4 = f4;
  t.SamplingFrequency = fs;
  return t;
}

inline const RequirementTexts kWorked = Texts("1", "40", "800", "1000", "2000", "2500", "8000");
inline constexpr Choices kBandpassDigital{engine::FilterKind::Bandpass, engine::Approximation::ZolotarevCauer,
                                          engine::Realization::Digital, engine::ToleranceSystem::Decibels};

// A session that has accepted the worked example from the requirements dialog.
inline Session AcceptedWorked() {
  Session s('.');
  s.SetChoices(kBandpassDigital);
  const SessionRun run = s.Run(RunFromDialog, kWorked);
  EXPECT_TRUE(run.Designed) << run.Message;
  return s;
}

}  // namespace kalvorin::core::testing
