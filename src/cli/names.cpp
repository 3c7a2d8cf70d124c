#include "cli/names.h"

#include <cstddef>

namespace kalvorin::cli {

std::string JoinNames(const std::array<std::string_view, 4>& names) {
  std::string joined;
  for (std::string_view name : names) {
    if (!joined.empty()) joined += '|';
    joined += name;
  }
  return joined;
}

int EdgeCount(int kindIndex) { return kindIndex >= 2 ? 4 : 2; }

std::string EdgeText(const RequirementInput& requirement, int i) {
  const auto index = static_cast<std::size_t>(i);
  return index < requirement.Edges.size() ? requirement.Edges[index] : std::string();
}

std::string OrderRangeError(const std::string& order) {
  return "order " + order + " is outside 0.." + std::to_string(MaxShownOrder);
}

std::optional<std::string> ShapeError(const RequirementInput& requirement) {
  const int count = EdgeCount(requirement.KindIndex);
  if (requirement.Edges.size() > static_cast<std::size_t>(count)) {
    return std::string(KindNames[static_cast<std::size_t>(requirement.KindIndex)]) + " takes " +
           std::to_string(count) + " edges (" + (count == 2 ? "F1,F2" : "F1,F2,F3,F4") + "), got " +
           std::to_string(requirement.Edges.size());
  }
  if (requirement.Order && (*requirement.Order < 0 || *requirement.Order > MaxShownOrder)) {
    return OrderRangeError(std::to_string(*requirement.Order));
  }
  return std::nullopt;
}

}  // namespace kalvorin::cli
