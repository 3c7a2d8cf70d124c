#pragma once

// What one design gives a writer to print (kalvorin-cli's answers, the desktop's exported
// files): the order, the table's captions and cells as the desktop shows them, the numbers behind each variant row, and the whole
// design record, and the filters of the variants when they were asked for. The writers
// print it in one of four formats; they compute nothing.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "core/quantized_filter.h"
#include "core/report/json_writer.h"
#include "core/requirement_input.h"
#include "core/filter_curves.h"
#include "core/variant_filter.h"
#include "core/bandstop_offer.h"
#include "core/design_run.h"
#include "engine/design_state.h"

namespace kalvorin::core {

struct VariantReport {
  int Number = 0;                            // 1..11
  bool Available = false;                    // false: every cell is the unavailable mark
  std::vector<std::string> Cells;            // tolerance 1, tolerance 2, F1, F2[, F3, F4]
  std::optional<double> Ripple_dB;           // the row's ripple before conversion to the shown system
  std::optional<double> Attenuation_dB;
  std::optional<std::vector<double>> Edges;  // the row's edges in the user's frequency unit
  std::string_view Description;             // one of core's fixed texts
  // The filter of the variant, set for the variants --variant selects when --filter,
  // --response or --format scipy asked for it: available, or not with its reason.
  std::optional<core::VariantFilter> Filter;
  std::optional<core::FilterResponse> Response;
  // --impulse and --step: the variant's time responses (filter_curves.h).
  std::optional<core::TimeResponse> Impulse;
  std::optional<core::TimeResponse> Step;
  // The sections rounded to a word length, when --wordlength asked for them.
  std::optional<core::QuantizedVariant> Quantized;
};

struct DesignReport {
  engine::FilterKind FilterKind = engine::FilterKind::Lowpass;
  int MinimalOrder = 0;                      // as the order box shows it: N, or 2N for the band kinds
  int Order = 0;                             // likewise
  int PrototypeOrder = 0;                    // N
  std::vector<std::string> Captions;         // "Вариант", the two tolerance captions, "F1".. ("F4")
  std::vector<std::string> RequirementCells; // "Исходный", then the requirement's own texts
  std::vector<VariantReport> Variants;       // 7 for lowpass and highpass, 11 for the band kinds
  engine::DesignState State;
  FilterForm Form = FilterForm::None;        // what --filter asked for
  std::vector<std::string> ScipyLines;       // --format scipy: one statement (or note) a variant
  std::string HeaderText;                    // --format c|cmsis-*: the header of the variant
  // Bandstop only, and only when passband edges moved inward give a lower order than the
  // minimal one: that order and the edges (core's offer).
  std::optional<core::BandstopOffer> BandstopOffer;
  // What the JSON object holds: every member, or (Numbers) no cells, descriptions or state.
  AnswerFields Fields = AnswerFields::Full;
};

enum class OutputFormat { Table, Csv, Json, Scipy, Header };

// Every field of DesignState by its name, as one JSON object.
void WriteStateJson(JsonWriter& writer, const engine::DesignState& state);

// One variant row as a JSON object; the description (of this kind's variant) only when
// asked for.
// With the filter members of a variant whose filter or response was asked for.
void WriteVariantJson(JsonWriter& writer, const VariantReport& variant, engine::FilterKind kind, bool withDescription,
                      FilterForm form = FilterForm::None, bool withCells = true);

// The JSON object of one design (the --format json object and one --batch answer).
void WriteReportJson(JsonWriter& writer, const DesignReport& report);

// The JSON object of the order alone (--fields order): {"minimalOrder": M, "exactOrder": e}.
void WriteOrderJson(JsonWriter& writer, const OrderOutcome& order);

// The same object appended to text, on one line without a newline.
void AppendReportJson(std::string& text, const DesignReport& report);

// The order line, then the caption row, the requirement row and the variant rows,
// each column padded to its widest cell (counted in characters, not bytes); then, when
// there is a lower-order bandstop offer, its hint line.
void WriteTable(std::ostream& out, const DesignReport& report);
void WriteDesignTable(std::ostream& out, const DesignReport& report);  // without the filter blocks

// Rows of cells, each column padded to its widest cell (counted in characters).
void WriteAlignedRows(std::ostream& out, const std::vector<std::vector<std::string>>& rows);

// Rows of cells as RFC 4180 records.
void WriteCsvRows(std::ostream& out, const std::vector<std::vector<std::string>>& rows);

// The caption row, the requirement row and the variant rows as RFC 4180 records, then
// the filter blocks asked for; with the sections asked for (FilterForm::Sos), the
// sections' CSV (WriteSectionsCsv) instead.
void WriteCsv(std::ostream& out, const DesignReport& report);

// The CSV of the sections: one caption record "Вариант,Звено,b0,b1,b2,a0,a1,a2", then
// every section of the selected variants as numbers alone (variant, section, b0 .. a2),
// so that numpy.loadtxt(path, delimiter=',', skiprows=1) reads the whole file as one
// matrix; the variant rows are a file of their own (the CSV without a filter). A variant
// without sections has no record (SectionsCsvNotes says why). The further blocks asked
// for (the rounded sections, the responses) follow after the sections, each variant's
// after an empty record, as in the CSV with the table.
void WriteSectionsCsv(std::ostream& out, const DesignReport& report);
// "variant N: reason" for each selected variant whose sections the sections' CSV lacks.
std::vector<std::string> SectionsCsvNotes(const DesignReport& report);

// One JSON object on one line.
void WriteJson(std::ostream& out, const DesignReport& report);

void WriteReport(std::ostream& out, const DesignReport& report, OutputFormat format);

// The pieces of the writers: the filter blocks that
// follow the design in table and CSV form, and the scipy lines (filter_report.cpp).
void WriteFilterTables(std::ostream& out, const DesignReport& report);
void WriteFilterCsv(std::ostream& out, const DesignReport& report);
// "filter", "response" and "filterReason" of a variant whose filter was asked for.
void WriteFilterMembers(JsonWriter& writer, const VariantReport& variant, FilterForm form);
// --format scipy: the report's ScipyLines, one a line.
void WriteScipy(std::ostream& out, const DesignReport& report);

// One RFC 4180 field: quoted when it holds a comma, a double quote, CR or LF, with
// every double quote doubled.
std::string CsvField(const std::string& text);

}  // namespace kalvorin::core
