#include "cli/report.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <ostream>
#include <string_view>

#include "core/descriptions.h"

namespace kalvorin::cli {

namespace {

// DesignState is a plain record without reflection, so its fields are listed here by
// hand, in the record's order. Six ints, 27 doubles, an int and a double make 256 bytes
// on the LP64 targets we build for; the check fails the build when a field is added, so
// that the list below is looked at again.
static_assert(sizeof(engine::DesignState) == 256, "DesignState changed: update StateFields");

struct StateField {
  std::string_view Name;
  int engine::DesignState::*Whole = nullptr;
  double engine::DesignState::*Real = nullptr;
};

using S = engine::DesignState;
constexpr StateField StateFields[] = {
    {"OrderSpinArmed", &S::OrderSpinArmed},
    {"ShownToleranceSystem", &S::ShownToleranceSystem},
    {"LastFilterKind", &S::LastFilterKind},
    {"LastApproximation", &S::LastApproximation},
    {"LastRealization", &S::LastRealization},
    {"ActiveInputGrid", &S::ActiveInputGrid},
    {"dA", nullptr, &S::dA},
    {"A0", nullptr, &S::A0},
    {"MinRippleDA", nullptr, &S::MinRippleDA},
    {"MaxAttenA0", nullptr, &S::MaxAttenA0},
    {"F1", nullptr, &S::F1},
    {"F2", nullptr, &S::F2},
    {"F3", nullptr, &S::F3},
    {"F4", nullptr, &S::F4},
    {"EdgeLimit1", nullptr, &S::EdgeLimit1},
    {"EdgeLimit2", nullptr, &S::EdgeLimit2},
    {"EdgeLimit3", nullptr, &S::EdgeLimit3},
    {"EdgeLimit4", nullptr, &S::EdgeLimit4},
    {"SearchResult1", nullptr, &S::SearchResult1},
    {"SearchResult2", nullptr, &S::SearchResult2},
    {"SearchResult3", nullptr, &S::SearchResult3},
    {"SearchResult4", nullptr, &S::SearchResult4},
    {"SearchMetric1", nullptr, &S::SearchMetric1},
    {"SearchMetric2", nullptr, &S::SearchMetric2},
    {"SearchMetric3", nullptr, &S::SearchMetric3},
    {"OptimResult1", nullptr, &S::OptimResult1},
    {"OptimResult2", nullptr, &S::OptimResult2},
    {"OptimMetric", nullptr, &S::OptimMetric},
    {"OptimResult3", nullptr, &S::OptimResult3},
    {"OptimResult4", nullptr, &S::OptimResult4},
    {"AchievedSelectivity", nullptr, &S::AchievedSelectivity},
    {"BalancedDA", nullptr, &S::BalancedDA},
    {"BalancedA0", nullptr, &S::BalancedA0},
    {"Order", &S::Order},
    {"SamplingFrequency", nullptr, &S::SamplingFrequency},
};

void OptionalNumber(JsonWriter& w, const std::optional<double>& value) {
  if (value) {
    w.Number(*value);
  } else {
    w.Null();
  }
}

// An array of numbers, such as a row's edges.
template <typename Numbers>
void NumberArray(JsonWriter& w, const Numbers& values) {
  w.BeginArray();
  for (double value : values) w.Number(value);
  w.EndArray();
}

// The descriptions are fixed texts written into every answer: each is escaped once, on
// first use, for every variant number of every kind (core's text for a number a kind
// does not have is empty).
const std::string& EscapedDescription(int number, int kindIndex) {
  constexpr int Kinds = 4;
  constexpr int Numbers = 12;  // 0..11
  static const auto table = [] {
    std::array<std::array<std::string, Numbers>, Kinds> escaped;
    for (int kind = 0; kind < Kinds; ++kind) {
      for (int n = 0; n < Numbers; ++n) {
        escaped[static_cast<std::size_t>(kind)][static_cast<std::size_t>(n)] =
            EscapedString(core::VariantDescription(n, engine::FilterKindFromIndex(kind)));
      }
    }
    return escaped;
  }();
  const int kind = std::clamp(kindIndex, 0, Kinds - 1);
  const int n = (number < 0 || number >= Numbers) ? 0 : number;
  return table[static_cast<std::size_t>(kind)][static_cast<std::size_t>(n)];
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

void WriteStateJson(JsonWriter& w, const engine::DesignState& state) {
  w.BeginObject();
  for (const StateField& field : StateFields) {
    w.Key(field.Name);
    if (field.Whole) {
      w.Integer(state.*field.Whole);
    } else {
      w.Number(state.*field.Real);
    }
  }
  w.EndObject();
}

void WriteVariantJson(JsonWriter& w, const VariantReport& variant, int kindIndex, bool withDescription, FilterForm form) {
  w.BeginObject();
  w.Key("number");
  w.Integer(variant.Number);
  w.Key("available");
  w.Bool(variant.Available);
  w.Key("cells");
  w.BeginArray();
  for (const std::string& cell : variant.Cells) w.String(cell);
  w.EndArray();
  w.Key("ripple_dB");
  OptionalNumber(w, variant.Ripple_dB);
  w.Key("attenuation_dB");
  OptionalNumber(w, variant.Attenuation_dB);
  w.Key("edges");
  if (variant.Edges) {
    NumberArray(w, *variant.Edges);
  } else {
    w.Null();
  }
  if (withDescription) {
    w.Key("description");
    w.Raw(EscapedDescription(variant.Number, kindIndex));
  }
  WriteFilterMembers(w, variant, form);
  w.EndObject();
}

void WriteReportJson(JsonWriter& w, const DesignReport& report) {
  w.BeginObject();
  w.Key("minimalOrder");
  w.Integer(report.MinimalOrder);
  w.Key("order");
  w.Integer(report.Order);
  w.Key("prototypeOrder");
  w.Integer(report.PrototypeOrder);
  if (report.BandstopOptimum) {
    w.Key("bandstopOptimum");
    w.BeginObject();
    w.Key("prototypeOrder");
    w.Integer(report.BandstopOptimum->PrototypeOrder);
    w.Key("order");
    w.Integer(report.BandstopOptimum->Order);
    w.Key("edges");
    NumberArray(w, report.BandstopOptimum->Edges);
    w.EndObject();
  }
  w.Key("variants");
  w.BeginArray();
  for (const VariantReport& variant : report.Variants)
    WriteVariantJson(w, variant, report.KindIndex, true, report.Form);
  w.EndArray();
  w.Key("state");
  WriteStateJson(w, report.State);
  w.EndObject();
}

void AppendReportJson(std::string& text, const DesignReport& report) {
  JsonWriter writer(text);
  WriteReportJson(writer, report);
}

void WriteTable(std::ostream& out, const DesignReport& report) {
  WriteDesignTable(out, report);
  WriteFilterTables(out, report);
}

void WriteDesignTable(std::ostream& out, const DesignReport& report) {
  out << "N = " << report.Order << '\n';
  WriteAlignedRows(out, TableRows(report));
  if (report.BandstopOptimum) out << report.BandstopOptimum->Hint << '\n';
}

void WriteAlignedRows(std::ostream& out, const std::vector<std::vector<std::string>>& rows) {
  std::vector<std::size_t> widths;
  for (const auto& row : rows) {
    if (widths.size() < row.size()) widths.resize(row.size(), 0);
    for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], DisplayWidth(row[c]));
  }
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
  WriteCsvRows(out, TableRows(report));
  WriteFilterCsv(out, report);
}

void WriteCsvRows(std::ostream& out, const std::vector<std::vector<std::string>>& rows) {
  for (const auto& row : rows) {
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (c > 0) out << ',';
      out << CsvField(row[c]);
    }
    out << "\r\n";
  }
}

void WriteJson(std::ostream& out, const DesignReport& report) {
  std::string text;
  AppendReportJson(text, report);
  text += '\n';
  out << text;
}

void WriteReport(std::ostream& out, const DesignReport& report, OutputFormat format) {
  switch (format) {
    case OutputFormat::Table: WriteTable(out, report); return;
    case OutputFormat::Csv: WriteCsv(out, report); return;
    case OutputFormat::Json: WriteJson(out, report); return;
    case OutputFormat::Scipy: WriteScipy(out, report); return;
  }
}

}  // namespace kalvorin::cli
