#pragma once

// What one design gives the command line to print: the order, the table's captions and
// cells as the desktop shows them, the numbers behind each variant row, and the whole
// design record. The writers print it in one of three formats; they compute nothing.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/names.h"
#include "core/variant_filter.h"
#include "engine/design_state.h"

namespace kalvorin::cli {

// JSON objects keep their keys in the order they were written.
using Json = nlohmann::ordered_json;

struct VariantReport {
  int Number = 0;                            // 1..11
  bool Available = false;                    // false: every cell is the unavailable mark
  std::vector<std::string> Cells;            // tolerance 1, tolerance 2, F1, F2[, F3, F4]
  std::optional<double> RippleDB;            // the row's ripple before conversion to the shown system
  std::optional<double> AttenuationDB;
  std::optional<std::vector<double>> Edges;  // the row's edges in the user's frequency unit
  std::string Description;
  // The filter of the variant, set for the variants --variant selects when --filter or
  // --response asked for it: available, or not with its reason.
  std::optional<core::VariantFilter> Filter;
  std::optional<core::FilterResponse> Response;
};

struct DesignReport {
  int MinimalOrder = 0;                      // as the order box shows it: N, or 2N for the band kinds
  int Order = 0;                             // likewise
  int PrototypeOrder = 0;                    // N
  std::vector<std::string> Captions;         // "Вариант", the two tolerance captions, "F1".. ("F4")
  std::vector<std::string> RequirementCells; // "Исходный", then the requirement's own texts
  std::vector<VariantReport> Variants;       // 7 for lowpass and highpass, 11 for the band kinds
  engine::DesignState State;
  FilterForm Form = FilterForm::None;        // what --filter asked for
  std::vector<std::string> ScipyLines;       // --format scipy: one statement (or note) a variant
};

enum class OutputFormat { Table, Csv, Json, Scipy };

// Every field of DesignState by its name.
Json StateToJson(const engine::DesignState& state);

// The JSON object of one design (the --format json object and one --batch answer).
Json ReportToJson(const DesignReport& report);

// The order line, then the caption row, the requirement row and the variant rows,
// each column padded to its widest cell (counted in characters, not bytes).
void WriteTable(std::ostream& out, const DesignReport& report);

// The caption row, the requirement row and the variant rows as RFC 4180 records.
void WriteCsv(std::ostream& out, const DesignReport& report);

// A JSON value on one line, UTF-8 texts as they are, every floating number in its
// shortest round-trip form.
std::string DumpJson(const Json& value);

// One JSON object on one line.
void WriteJson(std::ostream& out, const DesignReport& report);

void WriteReport(std::ostream& out, const DesignReport& report, OutputFormat format);

// The pieces of the writers: the design table alone, the CSV records of a table, and
// the filter blocks that follow the design in table and CSV form (filter_report.cpp).
void WriteDesignTable(std::ostream& out, const DesignReport& report);
void WriteCsvRecords(std::ostream& out, const std::vector<std::vector<std::string>>& rows);
void WriteFilterTables(std::ostream& out, const DesignReport& report);
void WriteFilterCsv(std::ostream& out, const DesignReport& report);
// --format scipy: the report's ScipyLines, one a line.
void WriteScipy(std::ostream& out, const DesignReport& report);

// One RFC 4180 field: quoted when it holds a comma, a double quote, CR or LF, with
// every double quote doubled.
std::string CsvField(const std::string& text);

}  // namespace kalvorin::cli
