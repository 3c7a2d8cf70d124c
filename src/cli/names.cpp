#include "cli/names.h"

#include <cstddef>

namespace kalvorin::cli {

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

}  // namespace

std::optional<int> IndexOfName(const std::array<std::string_view, 4>& names, std::string_view name) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (EqualIgnoringCase(names[i], name)) return static_cast<int>(i);
  }
  return std::nullopt;
}

std::string JoinNames(const std::array<std::string_view, 4>& names) {
  std::string joined;
  for (std::string_view name : names) {
    if (!joined.empty()) joined += '|';
    joined += name;
  }
  return joined;
}

int EdgeCount(engine::FilterKind kind) { return engine::HasFourEdges(kind) ? 4 : 2; }

std::string EdgeText(const RequirementInput& requirement, int i) {
  const auto index = static_cast<std::size_t>(i);
  return index < requirement.Edges.size() ? requirement.Edges[index] : std::string();
}

std::string OrderRangeError(const std::string& order) {
  return "order " + order + " is outside 0.." + std::to_string(MaxShownOrder);
}

std::optional<std::string> ShapeError(const RequirementInput& requirement) {
  const int count = EdgeCount(requirement.FilterKind);
  if (requirement.Edges.size() > static_cast<std::size_t>(count)) {
    return std::string(KindNames[static_cast<std::size_t>(engine::ListIndex(requirement.FilterKind))]) + " takes " +
           std::to_string(count) + " edges (" + (count == 2 ? "F1,F2" : "F1,F2,F3,F4") + "), got " +
           std::to_string(requirement.Edges.size());
  }
  if (requirement.Order && (*requirement.Order < 0 || *requirement.Order > MaxShownOrder)) {
    return OrderRangeError(std::to_string(*requirement.Order));
  }
  return std::nullopt;
}

}  // namespace kalvorin::cli
