#pragma once

// The inputs of one design run as the tests state them: the choices, the requirement
// texts as typed (with the comma of a Russian locale), analog unless a sampling frequency
// text is given.

#include "core/design_run.h"
#include "engine/types.h"

namespace kalvorin::core::testing {

inline RunInputs Inputs(engine::FilterKind kind, engine::Approximation approx, engine::Realization realization,
                        engine::ToleranceSystem system, const char* first, const char* second, const char* f1,
                        const char* f2, const char* f3 = "", const char* f4 = "", const char* fs = "0") {
  RunInputs in;
  in.Current = Choices{kind, approx, realization, system};
  in.Texts.First.Text = first;
  in.Texts.Second.Text = second;
  in.Texts.F1 = f1;
  in.Texts.F2 = f2;
  in.Texts.F3 = f3;
  in.Texts.F4 = f4;
  in.Texts.SamplingFrequency = fs;
  in.Separator = ',';
  return in;
}

}  // namespace kalvorin::core::testing
