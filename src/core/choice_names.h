#pragma once

// The words by which the command line and the saved-requirement file name the choices of
// the desktop's selectors. Position i is list index i of the selector (filter kind,
// approximation, tolerance system).

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "engine/approximation.h"
#include "engine/band_geometry.h"

namespace kalvorin::core {

// The words of the kinds and of the approximations are their descriptors'
// (engine/band_geometry.h, engine/approximation.h).
inline constexpr std::array<std::string_view, engine::FilterKindCount> KindNames = [] {
  std::array<std::string_view, engine::FilterKindCount> words{};
  for (std::size_t i = 0; i < words.size(); ++i) words[i] = engine::FilterKinds[i].Word;
  return words;
}();
inline constexpr std::array<std::string_view, engine::ApproximationCount> ApproximationNames = [] {
  std::array<std::string_view, engine::ApproximationCount> words{};
  for (std::size_t i = 0; i < words.size(); ++i) words[i] = engine::Approximations[i].Word;
  return words;
}();
inline constexpr std::array<std::string_view, engine::ToleranceSystemCount> SystemNames = {"dA,A0", "Dp,Ds", "D1,D2",
                                                                                          "E1,E2"};

// The index of name in names, compared without regard to ASCII case; nothing when the
// name is none of them.
std::optional<int> IndexOfName(std::span<const std::string_view> names, std::string_view name);

}  // namespace kalvorin::core
