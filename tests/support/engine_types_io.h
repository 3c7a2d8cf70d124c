#pragma once

// The engine's choice types written by their names, for test diagnostics and the names
// of parameterised cases ("Bandpass", "ZolotarevCauer"). The engine itself prints
// nothing, so this lives with the tests.

#include <ostream>
#include <string_view>

#include "engine/types.h"

namespace kalvorin::engine {

constexpr std::string_view NameOf(FilterKind kind) {
  constexpr std::string_view names[] = {"Lowpass", "Highpass", "Bandpass", "Bandstop"};
  return names[ListIndex(kind)];
}
constexpr std::string_view NameOf(Approximation approximation) {
  constexpr std::string_view names[] = {"Butterworth", "Chebyshev", "InverseChebyshev", "ZolotarevCauer"};
  return names[ListIndex(approximation)];
}
constexpr std::string_view NameOf(Realization realization) {
  constexpr std::string_view names[] = {"Analog", "Digital"};
  return names[ListIndex(realization)];
}
constexpr std::string_view NameOf(ToleranceSystem system) {
  constexpr std::string_view names[] = {"Decibels", "DpDs", "D1D2", "E1E2"};
  return names[ListIndex(system)];
}

inline std::ostream& operator<<(std::ostream& out, FilterKind v) { return out << NameOf(v); }
inline std::ostream& operator<<(std::ostream& out, Approximation v) { return out << NameOf(v); }
inline std::ostream& operator<<(std::ostream& out, Realization v) { return out << NameOf(v); }
inline std::ostream& operator<<(std::ostream& out, ToleranceSystem v) { return out << NameOf(v); }

// The choice types and their values by bare name, for the tables of the tests:
// `using namespace kalvorin::engine::choices;`.
namespace choices {
using engine::Approximation;
using engine::FilterKind;
using engine::Realization;
using engine::ToleranceSystem;
using enum FilterKind;
using enum Approximation;
using enum Realization;
using enum ToleranceSystem;
}  // namespace choices

}  // namespace kalvorin::engine
