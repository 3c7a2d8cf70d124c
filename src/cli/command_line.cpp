#include "cli/command_line.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <malloc.h>

#include "cli/batch.h"
#include "cli/core_names.h"
#include "core/bounded_file.h"
#include "core/requirement_file.h"
#include "core/requirement_object.h"
#include "core/text_excerpt.h"
#include "core/variant_filter.h"
#include "engine/band_geometry.h"

#ifndef KALVORIN_VERSION
#define KALVORIN_VERSION "unknown"
#endif

namespace kalvorin::cli {

namespace {

constexpr const char* UsageText =
    "usage: kalvorin-cli --kind KIND --approx APPROX [--system SYSTEM]\n"
    "                    --passband VALUE --stopband VALUE --edges F1,F2[,F3,F4]\n"
    "                    [--fs FS] [--order N | --ladder K] [--format table|json|csv|scipy]\n"
    "                    [--wordlength B|min] [--format c|cmsis-f32|cmsis-q15|cmsis-q31]\n"
    "                    [--variant V] [--filter zpk|sos] [--response POINTS]\n"
    "                    [--fields full|numbers|order]\n"
    "       kalvorin-cli --open FILE [--format FORMAT] [--wordlength B|min]\n"
    "                    [--variant V] [--filter zpk|sos] [--response POINTS]\n"
    "                    [--impulse N|auto] [--step N|auto]\n"
    "                    [--fields full|numbers|order]\n"
    "       kalvorin-cli --batch [FILE] [--jobs N] [--fields full|numbers|order]\n"
    "       kalvorin-cli --help | --version\n";

constexpr const char* HelpFooter =
    "Numbers are read and written with '.' as the decimal separator. The option values\n"
    "are the texts of the requirement cells: a missing or empty tolerance or edge gets\n"
    "the table's own message, exactly as the desktop program shows it. An --order\n"
    "below the minimal order designs at the minimal order, as the order box does, and\n"
    "says so on standard error (exit status 0); so does an odd --order of a bandpass\n"
    "or bandstop, whose box steps by 2: it designs the next even order.\n"
    "\n"
    "--ladder K designs the requirement at the minimal order and at each of the K\n"
    "orders the order box offers above it (step 2 for bandpass and bandstop) and shows\n"
    "per order what it buys: the balanced pair of variant 1, the least ripple of\n"
    "variant 2, the greatest attenuation of variant 3 and the edges of variants 4 and\n"
    "5. With --approx all, for all four approximations.\n"
    "\n"
    "--batch reads one JSON object per line with the keys kind, approx, system,\n"
    "passband, stopband, edges (an array) and optionally fs, order and ladder; values may be\n"
    "JSON numbers or strings. Each answer line is the design's JSON object, or\n"
    "{\"line\": n, \"error\": \"...\"} for a line that cannot be designed. A summary\n"
    "goes to standard error. --jobs N designs N lines at once (default: one per\n"
    "hardware thread); the answers stay in input order. The keys variant, filter,\n"
    "response and wordlength mean what the options of the same names do; \"version\" (a saved file's)\n"
    "is taken too. A line that is not such an object gets the same message as the file\n"
    "or the option would.\n"
    "\n"
    "--open FILE designs the requirement the desktop program saved (a .kalvorin.json\n"
    "file: the keys of a batch line and \"version\") and prints what the same\n"
    "requirement given as options prints; --format, --variant, --filter and --response\n"
    "apply. A file that is not a regular file, is larger than 1 MiB or is not a sound\n"
    "requirement object gets its message on standard error (exit status 1).\n"
    "\n"
    "--filter zpk|sos adds the filter of every variant (or of --variant V) to the JSON\n"
    "object of that variant (domain, fs, zeros, poles, gain, log10Gain, sos), or prints\n"
    "its zeros and poles or its second-order sections after the table. --response\n"
    "POINTS adds the attenuation (dB), phase (rad) and group delay (s) at POINTS\n"
    "frequencies, logarithmic from a decade below the lowest edge to a decade above the\n"
    "highest or to fs/2. --format scipy prints a scipy.signal statement that builds the\n"
    "same filter: output='sos' with fs for a digital design, output='zpk' (z, p, k =)\n"
    "with analog=True for an analog one (scipy cannot cut every analog filter into\n"
    "sections). --impulse and --step add the impulse and the step response: N samples,\n"
    "or auto (until the tail is below -120 dB of the peak); digital from the sections at\n"
    "1/fs, analog exactly at a step of 1/20 of the fastest pole's period (\"interval\",\n"
    "\"decayed\", \"values\", and an analog impulse's \"dirac\" weight).\n"
    "A variant shown as ******* has no filter, nor has one whose filter\n"
    "would miss its row at its edges by more than 1e-6 dB, be unstable or leave the\n"
    "double range: \"filter\": null with its \"filterReason\", or, for --variant V, its\n"
    "reason on standard error and status 1. POINTS times the variants whose response\n"
    "is asked for is at most 1000000.\n"
    "\n"
    "--fields chooses what a JSON answer (--format json, --batch; batch key fields)\n"
    "holds: full, the whole object (the default); numbers, the same object without the\n"
    "cells, the descriptions and the state (not for a ladder); order, only\n"
    "{\"minimalOrder\": M, \"exactOrder\": e} (e the real order the requirement\n"
    "needs, doubled for bandpass and bandstop as M is), computed without the\n"
    "variants, so with no order, ladder, variant, filter or response. With --batch,\n"
    "--fields is the form of every line that names none.\n"
    "\n"
    "--wordlength B|min with --filter sos adds to each variant's JSON its sections rounded\n"
    "to B-bit integers (4..32), peak-scaled so that no section's output exceeds the\n"
    "input's full scale: \"quantized\" (wordLength, sections [b0,b1,b2,a1,a2], shifts,\n"
    "stable, worstDeviation_dB, meetsRequirement), and with min each variant's shortest\n"
    "word length, \"minimalWordLength\" (the first from 4 up that meets the requirement).\n"
    "--format c prints the C99 header of --variant V (float and double sections, and\n"
    "with --wordlength the fixed-point integers and kernel); cmsis-f32, cmsis-q15 and\n"
    "cmsis-q31 the coefficients in CMSIS-DSP's biquad layouts. Digital designs only.\n"
    "\n"
    "Exit status: 0 success; 1 a rejected requirement or a text that is not a number\n"
    "(its message on standard error); 2 a usage error.\n";

// The help starts with the same synopsis a usage error shows.
class HelpFormatter : public CLI::Formatter {
 public:
  std::string make_usage(const CLI::App*, std::string) const override { return std::string("\n") + UsageText; }
};

// A fault of the command itself, reported with the usage text.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

int ReportUsageError(std::ostream& err, const std::string& what) {
  err << "kalvorin-cli: " << what << '\n' << UsageText << "Run 'kalvorin-cli --help' for every option.\n";
  return ExitUsage;
}

// A value of the requirement object given as an option: read by the object's own reader,
// so that it gets the verdict and message it gets in a batch line or a file.
void Take(std::optional<std::string> fault) {
  if (fault) throw UsageError(*fault);
}

OutputFormat FormatOf(const std::string& text) {
  if (text == "table") return OutputFormat::Table;
  if (text == "json") return OutputFormat::Json;
  if (text == "csv") return OutputFormat::Csv;
  if (text == "scipy") return OutputFormat::Scipy;
  if (core::HeaderLayoutOf(text)) return OutputFormat::Header;
  throw UsageError("unknown format \"" + core::TextExcerpt(text) + "\" (expected table|json|csv|scipy|c|cmsis-f32|cmsis-q15|cmsis-q31)");
}

// "1000,2000,,4000" -> {"1000", "2000", "", "4000"}: each piece is one edge cell.
std::vector<std::string> SplitAtCommas(const std::string& text) {
  std::vector<std::string> pieces;
  std::string::size_type start = 0;
  while (true) {
    const auto comma = text.find(',', start);
    pieces.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return pieces;
    start = comma + 1;
  }
}

int RunBatchCommand(const std::string& file, int jobs, core::AnswerFields fields, std::istream& in, std::ostream& out,
                    std::ostream& err) {
  std::ifstream opened;
  std::istream* input = &in;
  if (!file.empty() && file != "-") {
    // A directory opens like a file but cannot be read as one: it is refused here, with a
    // missing or unreadable file.
    std::error_code ignored;
    if (!std::filesystem::is_directory(file, ignored)) opened.open(file, std::ios::binary);
    if (!opened.is_open()) {
      return ReportUsageError(err, "cannot open the batch file \"" + core::TextExcerpt(file) + "\"");
    }
    input = &opened;
  }
  // Large blocks (the text of a long response) are mapped and returned to the system when
  // freed. By default the C library raises this threshold after such a free, up to 32 MiB,
  // and every thread's heap then keeps the largest answers it made: with many threads the
  // batch would hold many times the memory its answers in flight need.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  const BatchSummary summary = RunBatch(*input, out, jobs, fields);
  err << SummaryText(summary) << '\n';
  return (summary.InputFailed || summary.OutputFailed) ? ExitRejected : ExitSuccess;
}

// The exit status once the output is written: 1 when it could not be.
int FinishOutput(std::ostream& out, std::ostream& err) {
  out.flush();
  if (!out) {
    err << "kalvorin-cli: writing the output failed\n";
    return ExitRejected;
  }
  return ExitSuccess;
}

int RunLadderCommand(const RequirementInput& requirement, OutputFormat format, std::ostream& out, std::ostream& err) {
  const LadderOutcome outcome = DesignLadder(requirement);
  if (!outcome.Report) {
    err << outcome.Message << '\n';
    return ExitRejected;
  }
  WriteLadder(out, *outcome.Report, format);
  return FinishOutput(out, err);
}

int RunDesignCommand(const RequirementInput& requirement, OutputFormat format, std::ostream& out, std::ostream& err) {
  if (requirement.Ladder) return RunLadderCommand(requirement, format, out, err);
  if (requirement.FieldsOrFull() == core::AnswerFields::Order) {
    const core::OrderOutcome order = core::RunOrderEstimate(RunInputsOf(requirement));
    if (!order.Accepted) {
      err << order.Message << '\n';
      return ExitRejected;
    }
    std::string text;
    JsonWriter w(text);
    WriteOrderJson(w, order);
    out << text << '\n';
    return FinishOutput(out, err);
  }
  const DesignOutcome outcome = Design(requirement);
  if (!outcome.Report) {
    err << outcome.Message << '\n';
    return ExitRejected;
  }
  // The one variant asked for by number has no filter: its reason, nothing else.
  if (const auto& v = requirement.Filter.Variant) {
    for (const VariantReport& variant : outcome.Report->Variants) {
      if (variant.Number == *v && variant.Filter && !variant.Filter->Available) {
        err << "kalvorin-cli: variant " << *v << ": " << variant.Filter->Reason << '\n';
        return ExitRejected;
      }
    }
  }
  // As the order box does, an order below the minimal one designs at the minimal order;
  // the command line says so, since nothing else shows it.
  if (outcome.OrderRaised) {
    err << "kalvorin-cli: order raised to the minimal order " << outcome.Report->MinimalOrder << '\n';
  }
  if (outcome.OrderRounded) {
    err << "kalvorin-cli: order raised to the next even order " << outcome.Report->Order << '\n';
  }
  // The sections' CSV holds numbers only: why a variant has no records goes beside it.
  if (format == OutputFormat::Csv && outcome.Report->Form == core::FilterForm::Sos) {
    for (const std::string& note : core::SectionsCsvNotes(*outcome.Report)) err << "kalvorin-cli: " << note << '\n';
  }
  WriteReport(out, *outcome.Report, format);
  return FinishOutput(out, err);
}

}  // namespace

int RunCommandLine(int argc, const char* const* argv, std::istream& in, std::ostream& out, std::ostream& err) {
  CLI::App app("Sizes a frequency-selective filter: the minimal order and the design variants, by\n"
               "the same design, checks, messages and numbers as the desktop program.",
               "kalvorin-cli");
  app.formatter(std::make_shared<HelpFormatter>());
  app.footer(HelpFooter);
  app.set_version_flag("--version", std::string("kalvorin-cli ") + KALVORIN_VERSION);
  app.get_formatter()->column_width(26);

  std::string kind, approx, system = "dA,A0", format = "table", batchFile;
  std::string passband, stopband, edges, fs;
  std::string order, ladder;
  auto* kindOption = app.add_option("--kind", kind, JoinNames(KindNames))->type_name("KIND");
  auto* approxOption =
      app.add_option("--approx", approx, JoinNames(ApproximationNames) + " (all: with --ladder)")->type_name("APPROX");
  auto* systemOption =
      app.add_option("--system", system, JoinNames(SystemNames) + ": system of the tolerances (dA,A0)")
          ->type_name("SYSTEM");
  auto* passbandOption = app.add_option("--passband", passband, "first tolerance: dA, Dp, D1 or E1")->type_name("VALUE");
  auto* stopbandOption = app.add_option("--stopband", stopband, "second tolerance: A0, Ds, D2 or E2")->type_name("VALUE");
  auto* edgesOption = app.add_option("--edges", edges, "band edges; F3, F4 for bandpass and bandstop")
                          ->type_name("F1,F2[,F3,F4]");
  auto* fsOption = app.add_option("--fs", fs, "sampling frequency of a digital design (else analog)")->type_name("FS");
  auto* orderOption =
      app.add_option("--order", order, "order as shown: N, or 2N for the band kinds (<= 1000)")->type_name("N");
  auto* ladderOption =
      app.add_option("--ladder", ladder, "the order ladder: the minimal order and K box steps above it")
          ->type_name("K");
  auto* formatOption =
      app.add_option("--format", format, "table (default), json, csv or scipy; c, cmsis-f32, cmsis-q15, cmsis-q31")
          ->type_name("FORMAT");
  std::string wordLength;
  auto* wordLengthOption =
      app.add_option("--wordlength", wordLength, "4..32 or min: the sections rounded, with --filter sos or --format c")
          ->type_name("B");
  std::string variant, filter, response, impulse, step;
  auto* variantOption =
      app.add_option("--variant", variant, "the variant (1..11) of --filter, --response, --format scipy")
          ->type_name("V");
  auto* filterOption = app.add_option("--filter", filter, "zpk or sos: the filter of the variant(s)")->type_name("FORM");
  auto* responseOption =
      app.add_option("--response", response, "the response at POINTS frequencies")->type_name("POINTS");
  std::string fields;
  auto* fieldsOption =
      app.add_option("--fields", fields,
                     "what a JSON answer holds: full (default), numbers (no cells, descriptions, state) "
                     "or order (the minimal and exact order alone, no variants)")
          ->type_name("FIELDS");
  auto* impulseOption =
      app.add_option("--impulse", impulse, "the impulse response: N samples, or auto")->type_name("N");
  auto* stepOption = app.add_option("--step", step, "the step response: N samples, or auto")->type_name("N");
  int jobs = 0;
  // The range is said in the text, as the other options say theirs; the validator's own
  // description would append ":INT in [1 - 1024]" to the option's name.
  auto* jobsOption = app.add_option("--jobs", jobs, "with --batch: lines designed at once, 1..1024 (default: hardware threads)")
                         ->type_name("N")
                         ->check(CLI::Range(1, 1024).description(""));
  std::string openFile;
  auto* openOption =
      app.add_option("--open", openFile, "design the requirement saved in FILE (.kalvorin.json)")->type_name("FILE");
  auto* batchOption =
      app.add_option("--batch", batchFile, "JSON Lines in and out; '-' or none: standard input")
          ->type_name("[FILE]")
          ->expected(0, 1);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
      app.exit(e, out, err);  // --help or --version
      return ExitSuccess;
    }
    return ReportUsageError(err, e.what());
  }

  if (batchOption->count() > 0) {
    for (const CLI::Option* option : {kindOption, approxOption, systemOption, passbandOption, stopbandOption,
                                      edgesOption, fsOption, orderOption, ladderOption, formatOption,
                                      variantOption, filterOption, responseOption, wordLengthOption, openOption, impulseOption,
                                      stepOption}) {
      if (option->count() > 0) return ReportUsageError(err, "--batch takes its requirements from the lines, not " + option->get_name());
    }
    RequirementInput form;
    if (fieldsOption->count() > 0) {
      if (auto fault = core::ReadRequirementKey("fields", fields, form)) return ReportUsageError(err, *fault);
    }
    return RunBatchCommand(batchFile, jobsOption->count() > 0 ? jobs : DefaultJobs(), form.FieldsOrFull(), in, out,
                           err);
  }
  if (jobsOption->count() > 0) return ReportUsageError(err, "--jobs is for --batch");

  const bool opening = openOption->count() > 0;
  if (opening) {
    for (const CLI::Option* option : {kindOption, approxOption, systemOption, passbandOption, stopbandOption,
                                      edgesOption, fsOption, orderOption, ladderOption}) {
      if (option->count() > 0) return ReportUsageError(err, "--open takes the requirement from the file, not " + option->get_name());
    }
  }

  try {
    RequirementInput requirement;
    if (opening) {
      // The file is read as the desktop opens it; every refusal is the file's message.
      const core::BoundedFileRead file = core::ReadBoundedFile(openFile, core::MaxObjectBytes);
      std::string reason = file.Reason;
      if (file.Content) {
        core::RequirementReading reading = core::ReadRequirementObject(*file.Content, core::ObjectSource::File);
        if (reading.Value) requirement = std::move(*reading.Value);
        reason = std::move(reading.Message);
      }
      if (!reason.empty()) {
        err << core::FileMessage(openFile, reason) << '\n';
        return ExitRejected;
      }
    } else {
      if (kindOption->count() == 0) throw UsageError("--kind is required");
      if (approxOption->count() == 0) throw UsageError("--approx is required");
      Take(core::ReadRequirementKey("kind", kind, requirement));
      Take(core::ReadRequirementKey("approx", approx, requirement));
      Take(core::ReadRequirementKey("system", system, requirement));
    }
    const OutputFormat outputFormat = FormatOf(format);
    if (!opening) {
      Take(core::ReadRequirementKey("passband", passband, requirement));
      Take(core::ReadRequirementKey("stopband", stopband, requirement));
      if (edgesOption->count() > 0) Take(core::ReadRequirementEdges(SplitAtCommas(edges), requirement));
      if (fsOption->count() > 0) Take(core::ReadRequirementKey("fs", fs, requirement));
      if (orderOption->count() > 0) Take(core::ReadRequirementKey("order", order, requirement));
      if (ladderOption->count() > 0) Take(core::ReadRequirementKey("ladder", ladder, requirement));
    }
    if (variantOption->count() > 0) Take(core::ReadRequirementKey("variant", variant, requirement));
    if (filterOption->count() > 0) Take(core::ReadRequirementKey("filter", filter, requirement));
    if (responseOption->count() > 0) Take(core::ReadRequirementKey("response", response, requirement));
    if (impulseOption->count() > 0) Take(core::ReadRequirementKey("impulse", impulse, requirement));
    if (stepOption->count() > 0) Take(core::ReadRequirementKey("step", step, requirement));
    requirement.Filter.Scipy = outputFormat == OutputFormat::Scipy;
    if (outputFormat == OutputFormat::Header) requirement.Filter.Header = core::HeaderLayoutOf(format);
    if (wordLengthOption->count() > 0) Take(core::ReadRequirementKey("wordlength", wordLength, requirement));
    if (requirement.Filter.Header) {
      if (!requirement.Filter.Variant) throw UsageError("--format " + format + " prints the header of one --variant V");
      if (requirement.Filter.Form != core::FilterForm::None || requirement.Filter.ResponsePoints)
        throw UsageError("--format " + format + " takes neither --filter nor --response");
    }
    if (fieldsOption->count() > 0) {
      Take(core::ReadRequirementKey("fields", fields, requirement));
      if (requirement.FieldsOrFull() != core::AnswerFields::Full && outputFormat != OutputFormat::Json) {
        throw UsageError("--fields " + fields + " is for JSON answers: --format json or --batch");
      }
    }
    Take(core::CombinationFault(requirement));
    return RunDesignCommand(requirement, outputFormat, out, err);
  } catch (const UsageError& e) {
    return ReportUsageError(err, e.what());
  }
}

}  // namespace kalvorin::cli
