#include "core/report/report.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <ostream>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/descriptions.h"
#include "engine/band_geometry.h"

namespace kalvorin::core {

namespace {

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
  constexpr int Kinds = engine::FilterKindCount;
  constexpr int Numbers = engine::MaxVariantCount + 1;  // 0..11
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
  // The names are quoted once, in the order of the fields.
  static const std::vector<std::string> quotedNames = [] {
    std::vector<std::string> names;
    engine::ForEachDesignStateField([&](const char* name, auto) { names.push_back(EscapedString(name) + ":"); });
    return names;
  }();
  w.BeginObject();
  std::size_t index = 0;
  engine::ForEachDesignStateField([&](const char*, auto field) {
    w.RawKey(quotedNames[index++]);
    if constexpr (std::is_same_v<decltype(field), int engine::DesignState::*>) {
      w.Integer(state.*field);
    } else {
      w.Number(state.*field);
    }
  });
  w.EndObject();
}

void WriteVariantJson(JsonWriter& w, const VariantReport& variant, engine::FilterKind kind, bool withDescription, FilterForm form,
                      bool withCells) {
  // Written for every row of every answer: the names go out already quoted.
  w.BeginObject();
  w.RawKey(R"("number":)");
  w.Integer(variant.Number);
  w.RawKey(R"("available":)");
  w.Bool(variant.Available);
  if (withCells) {
    w.RawKey(R"("cells":)");
    w.BeginArray();
    for (const std::string& cell : variant.Cells) w.String(cell);
    w.EndArray();
  }
  w.RawKey(R"("ripple_dB":)");
  OptionalNumber(w, variant.Ripple_dB);
  w.RawKey(R"("attenuation_dB":)");
  OptionalNumber(w, variant.Attenuation_dB);
  w.RawKey(R"("edges":)");
  if (variant.Edges) {
    NumberArray(w, *variant.Edges);
  } else {
    w.Null();
  }
  if (withDescription) {
    w.RawKey(R"("description":)");
    w.Raw(EscapedDescription(variant.Number, engine::ListIndex(kind)));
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
  if (report.BandstopOffer) {
    w.Key("bandstopOptimum");
    w.BeginObject();
    w.Key("prototypeOrder");
    w.Integer(report.BandstopOffer->PrototypeOrder);
    w.Key("order");
    w.Integer(report.BandstopOffer->Order);
    w.Key("edges");
    NumberArray(w, report.BandstopOffer->Edges);
    w.EndObject();
  }
  w.Key("variants");
  w.BeginArray();
  const bool full = report.Fields == AnswerFields::Full;
  for (const VariantReport& variant : report.Variants)
    WriteVariantJson(w, variant, report.FilterKind, full, report.Form, full);
  w.EndArray();
  if (full) {
    w.Key("state");
    WriteStateJson(w, report.State);
  }
  w.EndObject();
}

void WriteOrderJson(JsonWriter& w, const OrderOutcome& order) {
  w.BeginObject();
  w.Key("minimalOrder");
  w.Integer(order.MinimalOrder);
  w.Key("exactOrder");
  w.Number(order.ExactOrder);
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
  if (report.BandstopOffer) out << report.BandstopOffer->Hint << '\n';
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
  if (report.Form == FilterForm::Sos) return WriteSectionsCsv(out, report);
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
    case OutputFormat::Header: out << report.HeaderText; return;
  }
}

}  // namespace kalvorin::core
