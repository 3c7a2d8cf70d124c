#include "core/requirement_file.h"

#include <array>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "core/choice_names.h"
#include "core/format_number.h"
#include "core/messages.h"

namespace kalvorin::core {

namespace {

// Keys keep the order they were written in, so the file reads like the batch line.
using Json = nlohmann::ordered_json;

constexpr std::array<std::string_view, 9> KnownKeys = {"version", "kind",  "approx", "system", "passband",
                                                       "stopband", "edges", "fs",     "order"};
constexpr std::array<std::string_view, 7> RequiredKeys = {"version", "kind",     "approx", "system",
                                                          "passband", "stopband", "edges"};

// The file's texts use the point; a front end's use its separator. The two are swapped,
// not replaced, so that a text which is no number in one form is no number in the other.
std::string SwapSeparator(std::string_view text, char from, char to) {
  std::string out(text);
  if (from == to) return out;
  for (char& c : out) {
    if (c == from)
      c = to;
    else if (c == to)
      c = from;
  }
  return out;
}

std::string Quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

// A cell's text from a JSON string or number (a number stands for its shortest text).
std::optional<std::string> CellText(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number_integer()) return std::to_string(value.get<std::int64_t>());
  if (value.is_number_unsigned()) return std::to_string(value.get<std::uint64_t>());
  if (value.is_number_float()) return ShortestNumberText(value.get<double>());
  return std::nullopt;
}

// A whole number in the range of int, or nothing.
std::optional<int> WholeNumber(const Json& value) {
  if (!value.is_number()) return std::nullopt;
  const double d = value.get<double>();
  if (!std::isfinite(d) || std::floor(d) != d || d < 0 || d > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(d);
}

std::optional<ToleranceCell> ToleranceOf(const Json& value) {
  if (value.is_number() && std::isfinite(value.get<double>())) {
    const double x = value.get<double>();
    return ToleranceCell{ShortestNumberText(x), x};
  }
  if (value.is_string()) return ToleranceCell{value.get<std::string>(), std::nullopt};
  return std::nullopt;
}

Json ToleranceJson(const ToleranceCell& cell) {
  if (cell.Exact && std::isfinite(*cell.Exact)) return *cell.Exact;
  return cell.Text;
}

RequirementFileRead Rejected(std::string message) { return {std::nullopt, std::move(message)}; }

std::string BadValue(std::string_view key) { return std::string(messages::FileBadValue) + Quoted(key); }

}  // namespace

SavedRequirement SaveRequirement(const Choices& choices, const RequirementTexts& texts, char separator,
                                 std::optional<int> order) {
  SavedRequirement saved;
  saved.Current = choices;
  // The exact number counts only while the cell still shows the text made from it.
  auto tolerance = [separator](const ToleranceCell& cell) {
    const bool exact = cell.Exact && FormatNumber(*cell.Exact, separator) == cell.Text;
    return ToleranceCell{SwapSeparator(cell.Text, separator, '.'), exact ? cell.Exact : std::nullopt};
  };
  saved.First = tolerance(texts.First);
  saved.Second = tolerance(texts.Second);
  saved.Edges = {SwapSeparator(texts.F1, separator, '.'), SwapSeparator(texts.F2, separator, '.')};
  if (HasFourEdges(choices.FilterKind)) {
    saved.Edges.push_back(SwapSeparator(texts.F3, separator, '.'));
    saved.Edges.push_back(SwapSeparator(texts.F4, separator, '.'));
  }
  if (choices.Realization == engine::Realization::Digital) saved.SamplingFrequency = SwapSeparator(texts.SamplingFrequency, separator, '.');
  saved.Order = order;
  return saved;
}

RequirementTexts TextsOf(const SavedRequirement& saved, char separator) {
  auto tolerance = [separator](const ToleranceCell& cell) {
    if (cell.Exact) return ToleranceCell{FormatNumber(*cell.Exact, separator), cell.Exact};
    return ToleranceCell{SwapSeparator(cell.Text, '.', separator), std::nullopt};
  };
  auto edge = [&](std::size_t i) {
    return i < saved.Edges.size() ? SwapSeparator(saved.Edges[i], '.', separator) : std::string();
  };
  RequirementTexts texts;
  texts.First = tolerance(saved.First);
  texts.Second = tolerance(saved.Second);
  texts.F1 = edge(0);
  texts.F2 = edge(1);
  texts.F3 = edge(2);
  texts.F4 = edge(3);
  // An analog design's sampling frequency reads as 0, as the desktop's hidden edit holds.
  texts.SamplingFrequency = saved.SamplingFrequency ? SwapSeparator(*saved.SamplingFrequency, '.', separator) : "0";
  return texts;
}

std::string WriteRequirementFile(const SavedRequirement& saved) {
  Json object;
  object["version"] = RequirementFileVersion;
  object["kind"] = KindNames[static_cast<std::size_t>(saved.Current.FilterKind)];
  object["approx"] = ApproximationNames[static_cast<std::size_t>(saved.Current.Approximation)];
  object["system"] = SystemNames[static_cast<std::size_t>(saved.Current.ToleranceSystem)];
  object["passband"] = ToleranceJson(saved.First);
  object["stopband"] = ToleranceJson(saved.Second);
  object["edges"] = saved.Edges;
  if (saved.SamplingFrequency) object["fs"] = *saved.SamplingFrequency;
  if (saved.Order) object["order"] = *saved.Order;
  return object.dump(2) + "\n";
}

RequirementFileRead ReadRequirementFile(std::string_view content) {
  Json object;
  try {
    object = Json::parse(content);
  } catch (const Json::parse_error& e) {
    return Rejected(std::string(messages::FileNotJson) + std::to_string(e.byte) + ")");
  } catch (const Json::out_of_range&) {
    // A number token beyond the double range (1e400): well-formed JSON the reader cannot hold.
    return Rejected(std::string(messages::FileNumberOutOfRange));
  }
  if (!object.is_object()) return Rejected(std::string(messages::FileNotObject));
  for (const auto& item : object.items()) {
    bool known = false;
    for (std::string_view key : KnownKeys) known = known || key == item.key();
    if (!known) return Rejected(std::string(messages::FileUnknownKey) + Quoted(item.key()));
  }
  for (std::string_view key : RequiredKeys) {
    if (!object.contains(key)) return Rejected(std::string(messages::FileMissingKey) + Quoted(key));
  }

  // The version first: a newer file may mean other things by the same keys.
  const std::optional<int> version = WholeNumber(object.at("version"));
  if (!version || *version < 1) return Rejected(BadValue("version"));
  if (*version > RequirementFileVersion) {
    return Rejected(std::string(messages::FileNewerVersion) + std::to_string(*version) +
                    std::string(messages::FileNewerVersionMiddle) + std::to_string(RequirementFileVersion) +
                    std::string(messages::FileNewerVersionSuffix));
  }

  SavedRequirement saved;
  struct Choice {
    std::string_view key;
    const std::array<std::string_view, 4>& names;
    int index;
  };
  Choice choices[] = {{"kind", KindNames, 0}, {"approx", ApproximationNames, 0}, {"system", SystemNames, 0}};
  for (Choice& choice : choices) {
    const Json& value = object.at(choice.key);
    const auto index = value.is_string() ? IndexOfName(choice.names, value.get<std::string>()) : std::nullopt;
    if (!index) return Rejected(BadValue(choice.key));
    choice.index = *index;
  }
  saved.Current.FilterKind = engine::FilterKindFromIndex(choices[0].index);
  saved.Current.Approximation = engine::ApproximationFromIndex(choices[1].index);
  saved.Current.ToleranceSystem = engine::ToleranceSystemFromIndex(choices[2].index);

  const auto first = ToleranceOf(object.at("passband"));
  if (!first) return Rejected(BadValue("passband"));
  const auto second = ToleranceOf(object.at("stopband"));
  if (!second) return Rejected(BadValue("stopband"));
  saved.First = *first;
  saved.Second = *second;

  const Json& edges = object.at("edges");
  const std::size_t edgeCount = HasFourEdges(saved.Current.FilterKind) ? 4 : 2;
  if (!edges.is_array() || edges.size() > edgeCount) return Rejected(BadValue("edges"));
  for (const Json& edge : edges) {
    const auto text = CellText(edge);
    if (!text) return Rejected(BadValue("edges"));
    saved.Edges.push_back(*text);
  }

  if (const auto fs = object.find("fs"); fs != object.end() && !fs->is_null()) {
    const auto text = CellText(*fs);
    if (!text) return Rejected(BadValue("fs"));
    saved.SamplingFrequency = *text;
  }
  saved.Current.Realization = saved.SamplingFrequency ? engine::Realization::Digital : engine::Realization::Analog;

  if (const auto order = object.find("order"); order != object.end() && !order->is_null()) {
    const auto value = WholeNumber(*order);
    if (!value) return Rejected(BadValue("order"));
    saved.Order = *value;
  }
  return {std::move(saved), std::string()};
}

std::string FileMessage(std::string_view fileName, std::string_view reason) {
  return std::string(messages::FilePrefix) + std::string(fileName) + std::string(messages::FileSuffix) +
         std::string(reason);
}

}  // namespace kalvorin::core
