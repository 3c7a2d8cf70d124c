#include "cli/report.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <complex>
#include <ostream>

namespace kalvorin::cli {

namespace {

// DesignState is a plain record without reflection, so its fields are listed here by
// hand. Six ints, 27 doubles, an int and a double make 256 bytes on the LP64 targets we
// build for; the check fails the build when a field is added, so that the list below is
// looked at again.
static_assert(sizeof(engine::DesignState) == 256, "DesignState changed: update StateToJson");

Json OptionalNumber(const std::optional<double>& value) {
  return value ? Json(*value) : Json(nullptr);
}

// Characters of a UTF-8 text: every byte that does not continue a sequence starts one.
std::size_t DisplayWidth(const std::string& text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Every row of the table: captions, requirement, variants; the variant number first.
std::vector<std::vector<std::string>> TableRows(const DesignReport& report) {
  std::vector<std::vector<std::string>> rows;
  rows.push_back(report.Captions);
  rows.push_back(report.RequirementCells);
  for (const VariantReport& variant : report.Variants) {
    std::vector<std::string> row{std::to_string(variant.Number)};
    row.insert(row.end(), variant.Cells.begin(), variant.Cells.end());
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace

Json StateToJson(const engine::DesignState& s) {
  Json state = Json::object();
  state["OrderSpinArmed"] = s.OrderSpinArmed;
  state["ShownToleranceSystem"] = s.ShownToleranceSystem;
  state["LastFilterKind"] = s.LastFilterKind;
  state["LastApproximation"] = s.LastApproximation;
  state["LastRealization"] = s.LastRealization;
  state["ActiveInputGrid"] = s.ActiveInputGrid;
  state["dA"] = s.dA;
  state["A0"] = s.A0;
  state["MinRippleDA"] = s.MinRippleDA;
  state["MaxAttenA0"] = s.MaxAttenA0;
  state["F1"] = s.F1;
  state["F2"] = s.F2;
  state["F3"] = s.F3;
  state["F4"] = s.F4;
  state["EdgeLimit1"] = s.EdgeLimit1;
  state["EdgeLimit2"] = s.EdgeLimit2;
  state["EdgeLimit3"] = s.EdgeLimit3;
  state["EdgeLimit4"] = s.EdgeLimit4;
  state["SearchResult1"] = s.SearchResult1;
  state["SearchResult2"] = s.SearchResult2;
  state["SearchResult3"] = s.SearchResult3;
  state["SearchResult4"] = s.SearchResult4;
  state["SearchMetric1"] = s.SearchMetric1;
  state["SearchMetric2"] = s.SearchMetric2;
  state["SearchMetric3"] = s.SearchMetric3;
  state["OptimResult1"] = s.OptimResult1;
  state["OptimResult2"] = s.OptimResult2;
  state["OptimMetric"] = s.OptimMetric;
  state["OptimResult3"] = s.OptimResult3;
  state["OptimResult4"] = s.OptimResult4;
  state["AchievedSelectivity"] = s.AchievedSelectivity;
  state["BalancedDA"] = s.BalancedDA;
  state["BalancedA0"] = s.BalancedA0;
  state["Order"] = s.Order;
  state["SamplingFrequency"] = s.SamplingFrequency;
  return state;
}

namespace {

Json Pair(double re, double im) {
  Json p = Json::array();
  p.push_back(re);
  p.push_back(im);
  return p;
}

Json Roots(const std::vector<std::complex<double>>& roots) {
  Json list = Json::array();
  for (const std::complex<double>& r : roots) list.push_back(Pair(r.real(), r.imag()));
  return list;
}

Json FilterJson(const core::VariantFilter& f) {
  Json filter = Json::object();
  filter["domain"] = f.Digital ? "z" : "s";
  filter["fs"] = f.Digital ? Json(f.SamplingFrequency) : Json(nullptr);
  filter["zeros"] = Roots(f.Zeros);
  filter["poles"] = Roots(f.Poles);
  filter["gain"] = f.Gain ? Json(*f.Gain) : Json(nullptr);
  filter["log10Gain"] = f.Log10Gain;
  if (f.SectionsReason.empty()) {
    Json sos = Json::array();
    for (const auto& section : f.Sections) {
      Json row = Json::array();
      for (double c : section) row.push_back(c);
      sos.push_back(std::move(row));
    }
    filter["sos"] = std::move(sos);
  } else {
    filter["sos"] = nullptr;
    filter["sosReason"] = f.SectionsReason;
  }
  return filter;
}

Json ResponseJson(const core::FilterResponse& r) {
  Json response = Json::object();
  response["frequency"] = r.Frequency;
  response["attenuation_dB"] = r.Attenuation_dB;
  response["phase_rad"] = r.Phase_rad;
  response["groupDelay"] = r.GroupDelay;
  return response;
}

// "filter" and "response" of a selected variant; null with "filterReason" when the variant
// has no filter. Nothing for a variant that was not selected, so a design without --filter
// or --response prints exactly what it printed before.
void AddFilterMembers(Json& row, const VariantReport& variant, FilterForm form) {
  if (!variant.Filter) return;
  const core::VariantFilter& f = *variant.Filter;
  if (form != FilterForm::None) row["filter"] = f.Available ? FilterJson(f) : Json(nullptr);
  if (variant.Response) row["response"] = f.Available ? ResponseJson(*variant.Response) : Json(nullptr);
  if (!f.Available) row["filterReason"] = f.Reason;
}

}  // namespace

Json ReportToJson(const DesignReport& report) {
  // Built member by member: braced lists of pairs would copy every nested value once more.
  Json variants = Json::array();
  for (const VariantReport& variant : report.Variants) {
    Json row = Json::object();
    row["number"] = variant.Number;
    row["available"] = variant.Available;
    row["cells"] = variant.Cells;
    row["ripple_dB"] = OptionalNumber(variant.RippleDB);
    row["attenuation_dB"] = OptionalNumber(variant.AttenuationDB);
    row["edges"] = variant.Edges ? Json(*variant.Edges) : Json(nullptr);
    row["description"] = variant.Description;
    AddFilterMembers(row, variant, report.Form);
    variants.push_back(std::move(row));
  }
  Json design = Json::object();
  design["minimalOrder"] = report.MinimalOrder;
  design["order"] = report.Order;
  design["prototypeOrder"] = report.PrototypeOrder;
  design["variants"] = std::move(variants);
  design["state"] = StateToJson(report.State);
  return design;
}

namespace {

// The shortest text that reads back as exactly x (std::to_chars guarantees the fewest
// digits), with ".0" added to a whole number so that it stays a floating value for the
// reader.
void AppendShortest(std::string& text, double x) {
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, x).ptr;
  const std::string_view digits(buffer, static_cast<std::size_t>(end - buffer));
  text += digits;
  if (digits.find_first_of(".e") == std::string_view::npos) text += ".0";
}

// The library writes every double so that it reads back exactly, but its digit
// algorithm gives one digit too many for a few values in a thousand. Each floating
// token of its text (outside strings, with a point or an exponent) is read back and
// written again in the shortest form; integers, strings and the rest are copied.
bool StartsToken(char c) { return c == '"' || c == '-' || (c >= '0' && c <= '9'); }
bool InNumber(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; }

std::string ShortestFloats(const std::string& dumped) {
  std::string text;
  text.reserve(dumped.size());
  std::size_t i = 0;
  while (i < dumped.size()) {
    // Copy up to the next string or number.
    std::size_t next = i;
    while (next < dumped.size() && !StartsToken(dumped[next])) ++next;
    text.append(dumped, i, next - i);
    i = next;
    if (i == dumped.size()) break;
    if (dumped[i] == '"') {
      // A string, escapes included, up to its closing quote.
      std::size_t close = i + 1;
      while (close < dumped.size() && dumped[close] != '"') close += dumped[close] == '\\' ? 2 : 1;
      close = std::min(close + 1, dumped.size());
      text.append(dumped, i, close - i);
      i = close;
      continue;
    }
    std::size_t end = i;
    while (end < dumped.size() && InNumber(dumped[end])) ++end;
    const std::string_view token(dumped.data() + i, end - i);
    double x = 0.0;
    if (token.find_first_of(".eE") != std::string_view::npos &&
        std::from_chars(token.data(), token.data() + token.size(), x).ec == std::errc()) {
      AppendShortest(text, x);
    } else {
      text += token;
    }
    i = end;
  }
  return text;
}

}  // namespace

std::string DumpJson(const Json& value) {
  // Texts are UTF-8 already; a byte sequence that is not (possible only in a text typed
  // on the command line) is replaced rather than failing the whole answer. A double that
  // is not finite has no JSON form; the library writes it as null.
  return ShortestFloats(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

void WriteTable(std::ostream& out, const DesignReport& report) {
  WriteDesignTable(out, report);
  WriteFilterTables(out, report);
}

void WriteDesignTable(std::ostream& out, const DesignReport& report) {
  const auto rows = TableRows(report);
  std::vector<std::size_t> widths;
  for (const auto& row : rows) {
    if (widths.size() < row.size()) widths.resize(row.size(), 0);
    for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], DisplayWidth(row[c]));
  }
  out << "N = " << report.Order << '\n';
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t c = 0; c < row.size(); ++c) {
      line += row[c];
      if (c + 1 < row.size()) line.append(widths[c] - DisplayWidth(row[c]) + 2, ' ');
    }
    out << line << '\n';
  }
}

std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

void WriteCsv(std::ostream& out, const DesignReport& report) {
  WriteCsvRecords(out, TableRows(report));
  WriteFilterCsv(out, report);
}

void WriteCsvRecords(std::ostream& out, const std::vector<std::vector<std::string>>& rows) {
  for (const auto& row : rows) {
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (c > 0) out << ',';
      out << CsvField(row[c]);
    }
    out << "\r\n";
  }
}

void WriteJson(std::ostream& out, const DesignReport& report) { out << DumpJson(ReportToJson(report)) << '\n'; }

void WriteReport(std::ostream& out, const DesignReport& report, OutputFormat format) {
  switch (format) {
    case OutputFormat::Table: WriteTable(out, report); return;
    case OutputFormat::Csv: WriteCsv(out, report); return;
    case OutputFormat::Json: WriteJson(out, report); return;
    case OutputFormat::Scipy: WriteScipy(out, report); return;
  }
}

}  // namespace kalvorin::cli
