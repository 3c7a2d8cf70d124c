#include "core/requirement_input.h"

#include <cstddef>

#include "core/format_number.h"
#include "engine/band_geometry.h"

namespace kalvorin::core {

std::string JoinNames(std::span<const std::string_view> names) {
  std::string joined;
  for (std::string_view name : names) {
    if (!joined.empty()) joined += '|';
    joined += name;
  }
  return joined;
}

std::string CellText(const std::string& text, const std::optional<double>& number) {
  // A number's text is never empty: an empty text beside a number is one left to be made.
  return number && text.empty() ? ShortestNumberText(*number) : text;
}

std::string EdgeText(const RequirementInput& requirement, int i) {
  const auto index = static_cast<std::size_t>(i);
  if (index >= requirement.Edges.size()) return std::string();
  return CellText(requirement.Edges[index], index < requirement.EdgeNumbers.size() ? requirement.EdgeNumbers[index]
                                                                                  : std::nullopt);
}

int EdgeCount(engine::FilterKind kind) { return engine::HasFourEdges(kind) ? 4 : 2; }

std::optional<HeaderLayout> HeaderLayoutOf(std::string_view text) {
  if (text == "c") return HeaderLayout::C;
  if (text == "cmsis-f32") return HeaderLayout::CmsisF32;
  if (text == "cmsis-q15") return HeaderLayout::CmsisQ15;
  if (text == "cmsis-q31") return HeaderLayout::CmsisQ31;
  return std::nullopt;
}

long ResponseValuesOf(const RequirementInput& requirement) {
  if (!requirement.Filter.ResponsePoints) return 0;
  const long variants = requirement.Filter.Variant ? 1 : engine::DescriptorOf(requirement.FilterKind).VariantCount;
  return variants * *requirement.Filter.ResponsePoints;
}

std::optional<AnswerFields> AnswerFieldsOf(std::string_view text) {
  for (std::size_t i = 0; i < AnswerFieldsNames.size(); ++i) {
    if (text == AnswerFieldsNames[i]) return static_cast<AnswerFields>(i);
  }
  return std::nullopt;
}

}  // namespace kalvorin::core
