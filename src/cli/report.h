#pragma once

// What one design gives the command line to print: the order, the table's captions and
// cells as the desktop shows them, the numbers behind each variant row, and the whole
// design record. The writers print it in one of three formats; they compute nothing.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "cli/json_writer.h"
#include "engine/design_state.h"

namespace kalvorin::cli {

struct VariantReport {
  int Number = 0;                            // 1..11
  bool Available = false;                    // false: every cell is the unavailable mark
  std::vector<std::string> Cells;            // tolerance 1, tolerance 2, F1, F2[, F3, F4]
  std::optional<double> Ripple_dB;           // the row's ripple before conversion to the shown system
  std::optional<double> Attenuation_dB;
  std::optional<std::vector<double>> Edges;  // the row's edges in the user's frequency unit
  std::string_view Description;             // one of core's fixed texts
};

struct DesignReport {
  int KindIndex = 0;                         // the filter kind's list index 0..3
  int MinimalOrder = 0;                      // as the order box shows it: N, or 2N for the band kinds
  int Order = 0;                             // likewise
  int PrototypeOrder = 0;                    // N
  std::vector<std::string> Captions;         // "Вариант", the two tolerance captions, "F1".. ("F4")
  std::vector<std::string> RequirementCells; // "Исходный", then the requirement's own texts
  std::vector<VariantReport> Variants;       // 7 for lowpass and highpass, 11 for the band kinds
  engine::DesignState State;
};

enum class OutputFormat { Table, Csv, Json };

// Every field of DesignState by its name, as one JSON object.
void WriteStateJson(JsonWriter& writer, const engine::DesignState& state);

// The JSON object of one design (the --format json object and one --batch answer).
void WriteReportJson(JsonWriter& writer, const DesignReport& report);

// The same object appended to text, on one line without a newline.
void AppendReportJson(std::string& text, const DesignReport& report);

// The order line, then the caption row, the requirement row and the variant rows,
// each column padded to its widest cell (counted in characters, not bytes).
void WriteTable(std::ostream& out, const DesignReport& report);

// The caption row, the requirement row and the variant rows as RFC 4180 records.
void WriteCsv(std::ostream& out, const DesignReport& report);

// One JSON object on one line.
void WriteJson(std::ostream& out, const DesignReport& report);

void WriteReport(std::ostream& out, const DesignReport& report, OutputFormat format);

// One RFC 4180 field: quoted when it holds a comma, a double quote, CR or LF, with
// every double quote doubled.
std::string CsvField(const std::string& text);

}  // namespace kalvorin::cli
