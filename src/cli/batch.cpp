#include "cli/batch.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <set>

#include "cli/design.h"

namespace kalvorin::cli {

namespace {

const std::set<std::string, std::less<>> KnownKeys = {"kind", "approx", "system", "passband", "stopband",
                                                      "edges", "fs",   "order"};

// The shortest text that reads back as exactly this double ("1000", "0.1", "1e-07").
std::string ShortestText(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// The cell text a JSON value stands for, or nothing when it is neither a number nor a string.
std::optional<std::string> CellText(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number_unsigned()) return std::to_string(value.get<std::uint64_t>());
  if (value.is_number_integer()) return std::to_string(value.get<std::int64_t>());
  if (value.is_number_float()) return ShortestText(value.get<double>());
  return std::nullopt;
}

// The order a batch value gives: a JSON number without a fractional part, or a text of
// decimal digits with an optional sign. Nothing for anything else.
std::optional<double> OrderNumber(const Json& value) {
  if (value.is_number()) {
    const double d = value.get<double>();
    if (std::floor(d) != d) return std::nullopt;
    return d;
  }
  if (!value.is_string()) return std::nullopt;
  const std::string text = value.get<std::string>();
  const std::size_t digits = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
  if (text.size() == digits || text.find_first_not_of("0123456789", digits) != std::string::npos) return std::nullopt;
  double d = 0.0;
  const char* first = text.data() + (text[0] == '+' ? 1 : 0);
  std::from_chars(first, text.data() + text.size(), d);
  return d;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string ErrorLine(long lineNumber, const std::string& message) {
  return DumpJson(Json{{"line", lineNumber}, {"error", message}});
}

}  // namespace

std::variant<RequirementInput, std::string> RequirementFromJson(const Json& object) {
  if (!object.is_object()) return std::string("not a JSON object");
  for (const auto& item : object.items()) {
    if (!KnownKeys.contains(item.key())) return "unknown key " + Quoted(item.key());
  }
  for (const char* key : {"kind", "approx", "system", "passband", "stopband", "edges"}) {
    if (!object.contains(key)) return "missing key " + Quoted(key);
  }

  RequirementInput requirement;
  struct Choice {
    const char* key;
    const std::array<std::string_view, 4>& names;
    int index;
  };
  Choice choices[] = {{"kind", KindNames, 0}, {"approx", ApproximationNames, 0}, {"system", SystemNames, 0}};
  for (Choice& choice : choices) {
    const Json& value = object.at(choice.key);
    const auto index = value.is_string() ? IndexOfName(choice.names, value.get<std::string>()) : std::nullopt;
    if (!index) return std::string(choice.key) + " must be one of " + JoinNames(choice.names);
    choice.index = *index;
  }
  requirement.FilterKind = engine::FilterKindFromIndex(choices[0].index);
  requirement.Approximation = engine::ApproximationFromIndex(choices[1].index);
  requirement.ToleranceSystem = engine::ToleranceSystemFromIndex(choices[2].index);

  for (auto [key, text] : {std::pair<const char*, std::string*>{"passband", &requirement.Passband},
                           std::pair<const char*, std::string*>{"stopband", &requirement.Stopband}}) {
    const auto cell = CellText(object.at(key));
    if (!cell) return std::string(key) + " must be a number or a string";
    *text = *cell;
  }

  const Json& edges = object.at("edges");
  if (!edges.is_array()) return std::string("edges must be an array");
  for (const Json& edge : edges) {
    const auto cell = CellText(edge);
    if (!cell) return std::string("every edge must be a number or a string");
    requirement.Edges.push_back(*cell);
  }

  if (const auto fs = object.find("fs"); fs != object.end() && !fs->is_null()) {
    const auto cell = CellText(*fs);
    if (!cell) return std::string("fs must be a number or a string");
    requirement.SamplingFrequency = *cell;
  }
  if (const auto order = object.find("order"); order != object.end() && !order->is_null()) {
    const auto value = OrderNumber(*order);
    if (!value) return std::string("order must be a whole number");
    if (*value < 0 || *value > MaxShownOrder) return OrderRangeError(order->dump());
    requirement.Order = static_cast<int>(*value);
  }

  if (auto shape = ShapeError(requirement)) return *shape;
  return requirement;
}

std::string AnswerLine(const std::string& line, long lineNumber, bool& designed) {
  designed = false;
  Json object;
  try {
    object = Json::parse(line);
  } catch (const Json::parse_error& e) {
    return ErrorLine(lineNumber, "not valid JSON at byte " + std::to_string(e.byte));
  }
  auto requirement = RequirementFromJson(object);
  if (auto* reason = std::get_if<std::string>(&requirement)) return ErrorLine(lineNumber, *reason);

  DesignOutcome outcome = Design(std::get<RequirementInput>(requirement));
  if (!outcome.Report) return ErrorLine(lineNumber, outcome.Message);
  designed = true;
  return DumpJson(ReportToJson(*outcome.Report));
}

BatchSummary RunBatch(std::istream& in, std::ostream& out) {
  BatchSummary summary;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();  // CRLF input
    ++summary.Lines;
    bool designed = false;
    out << AnswerLine(line, summary.Lines, designed) << '\n';
    ++(designed ? summary.Designed : summary.Errors);
    if (!out) {
      summary.OutputFailed = true;
      return summary;
    }
  }
  summary.InputFailed = in.bad();
  out.flush();
  if (!out) summary.OutputFailed = true;
  return summary;
}

std::string SummaryText(const BatchSummary& summary) {
  auto count = [](long n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); };
  std::string text = "kalvorin-cli: " + count(summary.Lines, "line", "lines") + ", " +
                     count(summary.Designed, "designed", "designed") + ", " + count(summary.Errors, "error", "errors");
  if (summary.InputFailed) text += "; reading the input failed";
  if (summary.OutputFailed) text += "; writing the output failed";
  return text;
}

}  // namespace kalvorin::cli
