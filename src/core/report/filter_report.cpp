// The filter blocks of the table and CSV forms, and the scipy statements: what --filter
// and --response add after the design table. They print what core computed.

#include <algorithm>
#include <complex>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "core/report/report.h"
#include "core/format_number.h"
#include "core/report/coefficient_table.h"
#include "core/messages.h"
#include "core/realization_text.h"

namespace kalvorin::core {
namespace {

namespace messages = core::messages;

// One block of rows per selected variant: its sections, or its zeros, poles and gain, then
// its response. The first column is the variant number. A variant without a filter gets
// one row with its reason. Coefficients, roots and response values are in their shortest
// round-trip form: a script that reads the table gets the exact doubles.
// With sectionsApart the sections (and the reason of a variant without a filter) are left
// out: the sections' CSV holds them in one block of its own.
std::vector<std::vector<std::string>> FilterRows(const VariantReport& v, FilterForm form, bool sectionsApart = false) {
  std::vector<std::vector<std::string>> rows;
  const std::string number = std::to_string(v.Number);
  const core::VariantFilter& f = *v.Filter;
  if (!f.Available) {
    if (!sectionsApart) rows.push_back({number, f.Reason});
    return rows;
  }
  // The coefficients window's tables (coefficient_table.h), each row after the number.
  auto withFirst = [](std::string first, const std::vector<std::string>& cells) {
    std::vector<std::string> row{std::move(first)};
    row.insert(row.end(), cells.begin(), cells.end());
    return row;
  };
  if (form == FilterForm::Sos && !sectionsApart) {
    const TextTable sections = SectionTable(f);
    rows.push_back(withFirst(std::string(messages::CaptionVariant), sections.Captions));
    if (!f.SectionsReason.empty()) rows.push_back({number, f.SectionsReason});
    for (const auto& row : sections.Rows) rows.push_back(withFirst(number, row));
  } else if (form == FilterForm::Zpk) {
    rows.push_back({std::string(messages::CaptionVariant), std::string(messages::CaptionGain),
                    std::string(messages::CaptionLog10Gain)});
    rows.push_back({number, GainText(f), ShortestNumberText(f.Log10Gain)});
    const TextTable roots = RootTable(f);
    rows.push_back(withFirst(std::string(messages::CaptionVariant), roots.Captions));
    for (const auto& row : roots.Rows) rows.push_back(withFirst(number, row));
  }
  // The time responses: a caption, then a row per sample (n, t, the value); an analog
  // impulse response's Dirac weight first, a response without samples its reason.
  for (int which = 0; which < 2; ++which) {
    const std::optional<core::TimeResponse>& t = which == 0 ? v.Impulse : v.Step;
    if (!t) continue;
    if (!t->Available) {
      rows.push_back({number, t->Reason});
      continue;
    }
    const std::vector<double>& values = which == 0 ? t->Impulse : t->Step;
    if (which == 0 && !t->Digital)
      rows.push_back({std::string(messages::CaptionVariant), std::string(messages::CaptionDirac), ShortestNumberText(t->DiracWeight)});
    rows.push_back({std::string(messages::CaptionVariant), std::string(messages::CaptionSample),
                    std::string(messages::CaptionTime),
                    std::string(which == 0 ? messages::CaptionImpulse : messages::CaptionStep)});
    for (std::size_t i = 0; i < values.size(); ++i)
      rows.push_back({number, std::to_string(i), ShortestNumberText(static_cast<double>(i) * t->Interval),
                      ShortestNumberText(values[i])});
  }
  if (v.Quantized && v.Quantized->Available) {
    // The rounded sections: their shifts and integers, then what the rounding did.
    const core::QuantizedVariant& q = *v.Quantized;
    std::vector<std::string> caption{std::string(messages::CaptionVariant)};
    for (std::string& c : core::IntegerSectionCaptions()) caption.push_back(std::move(c));
    rows.push_back(std::move(caption));
    for (std::vector<std::string>& r : core::IntegerSectionRows(q.Cascade)) {
      r.insert(r.begin(), number);
      rows.push_back(std::move(r));
    }
  }
  if (v.Response) {
    const core::FilterResponse& r = *v.Response;
    rows.push_back({std::string(messages::CaptionVariant), std::string(messages::CaptionFrequency),
                    std::string(messages::CaptionAttenuation), std::string(messages::CaptionPhase),
                    std::string(messages::CaptionGroupDelay)});
    for (std::size_t i = 0; i < r.Frequency.size(); ++i) {
      rows.push_back({number, ShortestNumberText(r.Frequency[i]), ShortestNumberText(r.Attenuation_dB[i]), ShortestNumberText(r.Phase_rad[i]),
                      ShortestNumberText(r.GroupDelay[i])});
    }
  }
  return rows;
}

// The verdict on the rounded sections, one row after the variant's block (apart from it,
// so that its long text does not widen the block's columns).
std::vector<std::vector<std::string>> QuantizedSummary(const VariantReport& v) {
  if (!v.Filter || !v.Quantized || !v.Quantized->Available) return {};
  const core::QuantizedVariant& q = *v.Quantized;
  std::string summary = core::RealizationSummary(q, '.', q.ShortestAsked);
  for (std::size_t at = summary.find('\n'); at != std::string::npos; at = summary.find('\n', at)) summary.replace(at, 1, "; ");
  return {{std::to_string(v.Number),
           std::string(messages::CaptionWordLength) + std::to_string(q.Cascade.WordLength) + "; " + summary}};
}

void WriteRoots(JsonWriter& w, const std::vector<std::complex<double>>& roots) {
  w.BeginArray();
  for (const std::complex<double>& r : roots) {
    w.BeginArray();
    w.Number(r.real());
    w.Number(r.imag());
    w.EndArray();
  }
  w.EndArray();
}

void WriteNumbers(JsonWriter& w, const std::vector<double>& values) { w.NumberArray(values); }

void WriteFilterObject(JsonWriter& w, const core::VariantFilter& f) {
  w.BeginObject();
  w.Key("domain");
  w.String(f.Digital ? "z" : "s");
  w.Key("fs");
  if (f.Digital) {
    w.Number(f.SamplingFrequency);
  } else {
    w.Null();
  }
  w.Key("zeros");
  WriteRoots(w, f.Zeros);
  w.Key("poles");
  WriteRoots(w, f.Poles);
  w.Key("gain");
  if (f.Gain) {
    w.Number(*f.Gain);
  } else {
    w.Null();
  }
  w.Key("log10Gain");
  w.Number(f.Log10Gain);
  w.Key("sos");
  if (f.SectionsReason.empty()) {
    w.BeginArray();
    for (const auto& section : f.Sections) {
      w.BeginArray();
      for (double c : section) w.Number(c);
      w.EndArray();
    }
    w.EndArray();
  } else {
    w.Null();
    w.Key("sosReason");
    w.String(f.SectionsReason);
  }
  w.EndObject();
}

// "quantized" (null for a variant that cannot be rounded) and, with --wordlength min,
// "minimalWordLength" (null when not even 32 bits meet the requirement).
void WriteQuantizedMembers(JsonWriter& w, const core::QuantizedVariant& q) {
  w.Key("quantized");
  if (!q.Available) {
    w.Null();
  } else {
    w.BeginObject();
    w.Key("wordLength");
    w.Integer(q.Cascade.WordLength);
    w.Key("sections");
    w.BeginArray();
    for (const auto& c : q.Cascade.Integers) {
      w.BeginArray();
      for (std::int32_t x : c) w.Integer(x);
      w.EndArray();
    }
    w.EndArray();
    w.Key("shifts");
    w.BeginArray();
    for (int shift : q.Cascade.Shifts) w.Integer(shift);
    w.EndArray();
    w.Key("stable");
    w.Bool(q.Cascade.Stable);
    w.Key("worstDeviation_dB");
    w.Number(q.WorstDeviation_dB);
    w.Key("meetsRequirement");
    w.Bool(q.MeetsRequirement);
    w.EndObject();
  }
  if (q.ShortestAsked) {
    w.Key("minimalWordLength");
    if (q.ShortestWordLength) {
      w.Integer(*q.ShortestWordLength);
    } else {
      w.Null();
    }
  }
}

}  // namespace

// Nothing for a variant whose filter was not asked for, so a design without the filter
// options prints exactly what it printed before.
void WriteFilterMembers(JsonWriter& w, const VariantReport& variant, FilterForm form) {
  if (!variant.Filter) return;
  const core::VariantFilter& f = *variant.Filter;
  if (form != FilterForm::None) {
    w.Key("filter");
    if (f.Available) {
      WriteFilterObject(w, f);
    } else {
      w.Null();
    }
  }
  if (variant.Quantized) WriteQuantizedMembers(w, *variant.Quantized);
  if (variant.Response) {
    w.Key("response");
    if (f.Available) {
      const core::FilterResponse& r = *variant.Response;
      w.BeginObject();
      w.Key("frequency");
      WriteNumbers(w, r.Frequency);
      w.Key("attenuation_dB");
      WriteNumbers(w, r.Attenuation_dB);
      w.Key("phase_rad");
      WriteNumbers(w, r.Phase_rad);
      w.Key("groupDelay");
      WriteNumbers(w, r.GroupDelay);
      w.EndObject();
    } else {
      w.Null();
    }
  }
  for (int which = 0; which < 2; ++which) {
    const std::optional<core::TimeResponse>& t = which == 0 ? variant.Impulse : variant.Step;
    if (!t) continue;
    w.Key(which == 0 ? "impulse" : "step");
    if (!t->Available) {
      w.Null();
      if (f.Available) {
        w.Key(which == 0 ? "impulseReason" : "stepReason");
        w.String(t->Reason);
      }
      continue;
    }
    w.BeginObject();
    w.Key("interval");
    w.Number(t->Interval);
    w.Key("decayed");
    w.Bool(t->Decayed);
    if (which == 0 && !t->Digital) {
      w.Key("dirac");
      w.Number(t->DiracWeight);
    }
    w.Key("values");
    WriteNumbers(w, which == 0 ? t->Impulse : t->Step);
    w.EndObject();
  }
  if (!f.Available) {
    w.Key("filterReason");
    w.String(f.Reason);
  }
}

// Each selected variant's block after an empty line, its own columns aligned; every row
// starts with the variant's number.
void WriteFilterTables(std::ostream& out, const DesignReport& report) {
  for (const VariantReport& v : report.Variants) {
    if (!v.Filter) continue;
    out << '\n';
    WriteAlignedRows(out, FilterRows(v, report.Form));
    WriteAlignedRows(out, QuantizedSummary(v));
  }
}

// The same records after an empty record.
void WriteFilterCsv(std::ostream& out, const DesignReport& report) {
  for (const VariantReport& v : report.Variants) {
    if (!v.Filter) continue;
    out << "\r\n";
    WriteCsvRows(out, FilterRows(v, report.Form));
    WriteCsvRows(out, QuantizedSummary(v));
  }
}

void WriteSectionsCsv(std::ostream& out, const DesignReport& report) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> caption{std::string(messages::CaptionVariant)};
  for (std::string& c : SectionTable(VariantFilter{}).Captions) caption.push_back(std::move(c));
  rows.push_back(std::move(caption));
  for (const VariantReport& v : report.Variants) {
    if (!v.Filter || !v.Filter->Available) continue;
    for (std::vector<std::string>& row : SectionTable(*v.Filter).Rows) {
      row.insert(row.begin(), std::to_string(v.Number));
      rows.push_back(std::move(row));
    }
  }
  WriteCsvRows(out, rows);
  for (const VariantReport& v : report.Variants) {
    if (!v.Filter) continue;
    const std::vector<std::vector<std::string>> further = FilterRows(v, report.Form, true);
    const std::vector<std::vector<std::string>> summary = QuantizedSummary(v);
    if (further.empty() && summary.empty()) continue;
    out << "\r\n";
    WriteCsvRows(out, further);
    WriteCsvRows(out, summary);
  }
}

std::vector<std::string> SectionsCsvNotes(const DesignReport& report) {
  std::vector<std::string> notes;
  for (const VariantReport& v : report.Variants) {
    if (!v.Filter) continue;
    const std::string& reason = v.Filter->Available ? v.Filter->SectionsReason : v.Filter->Reason;
    if (!reason.empty()) notes.push_back("variant " + std::to_string(v.Number) + ": " + reason);
  }
  return notes;
}

void WriteScipy(std::ostream& out, const DesignReport& report) {
  for (const std::string& line : report.ScipyLines) out << line << '\n';
}

}  // namespace kalvorin::core
