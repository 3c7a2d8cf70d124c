#include "cli/batch.h"

#include <iostream>
#include <istream>
#include <new>
#include <ostream>

#include <unistd.h>

#include "cli/core_names.h"
#include "core/requirement_object.h"

namespace kalvorin::cli {

namespace {

// Answers are written when this much has gathered, or sooner when the input has nothing
// more ready.
constexpr std::size_t FlushBytes = 64 * 1024;

void AppendError(std::string& out, long lineNumber, std::string_view message) {
  JsonWriter w(out);
  w.BeginObject();
  w.Key("line");
  w.Integer(lineNumber);
  w.Key("error");
  w.String(message);
  w.EndObject();
}

}  // namespace

void AppendAnswer(std::string& out, std::string_view line, long lineNumber, bool& designed, core::AnswerFields fields,
                  const Reserve* reserve) {
  designed = false;
  // The answer is JSON, which shows no requirement cell: a number's text is made only
  // where something asks for it.
  core::RequirementReading reading =
      core::ReadRequirementObject(line, core::ObjectSource::BatchLine, core::NumberTexts::OnDemand);
  if (!reading.Value) return AppendError(out, lineNumber, reading.Message);
  RequirementInput& input = *reading.Value;
  // A line that does not say what its answer holds answers in the batch's form, checked
  // with its other keys as if the line had said it.
  if (!input.Fields && fields != core::AnswerFields::Full) {
    input.Fields = fields;
    if (auto fault = core::CombinationFault(input)) return AppendError(out, lineNumber, *fault);
  }
  if (input.FieldsOrFull() == core::AnswerFields::Order) {
    const core::OrderOutcome order = core::RunOrderEstimate(RunInputsOf(input));
    if (!order.Accepted) return AppendError(out, lineNumber, order.Message);
    designed = true;
    JsonWriter w(out);
    return WriteOrderJson(w, order);
  }
  if (input.Ladder) {
    const LadderOutcome ladder = DesignLadder(input);
    if (!ladder.Report) return AppendError(out, lineNumber, ladder.Message);
    designed = true;
    JsonWriter w(out);
    return WriteLadderJson(w, *ladder.Report);
  }
  if (const long values = core::ResponseValuesOf(input); values > 0 && reserve != nullptr) (*reserve)(values);
  DesignOutcome outcome = Design(input);
  if (!outcome.Report) return AppendError(out, lineNumber, outcome.Message);
  designed = true;
  AppendReportJson(out, *outcome.Report);
}

void AppendAnswer(std::string& out, const BatchLine& line, long lineNumber, bool& designed, core::AnswerFields fields,
                  const Reserve* reserve) {
  designed = false;
  if (line.TooLong) return AppendError(out, lineNumber, core::TooLongMessage());
  // The last net: a line whose answer cannot be allocated is answered as such, and the
  // batch goes on with the next.
  const std::size_t before = out.size();
  try {
    AppendAnswer(out, line.Text, lineNumber, designed, fields, reserve);
  } catch (const std::bad_alloc&) {
    designed = false;
    out.resize(before);
    AppendError(out, lineNumber, "not enough memory to answer this line");
  }
}

BatchSummary RunBatch(ByteSource& in, ByteSink& out, int jobs, core::AnswerFields fields) {
  if (jobs > 1) {
    return RunParallelBatch(in, out, jobs,
                            [fields](std::string& answer, const BatchLine& line, long lineNumber, bool& designed,
                                     const Reserve& reserve) { AppendAnswer(answer, line, lineNumber, designed, fields, &reserve); });
  }
  BatchSummary summary;
  LineReader reader(in);
  BatchLine line;
  std::string answers;  // whole answer lines not yet written
  auto flush = [&] {
    if (!answers.empty() && !out.Write(answers)) summary.OutputFailed = true;
    answers.clear();
    return !summary.OutputFailed;
  };
  while (true) {
    // A caller that waits for the answers before it writes more gets them now.
    if ((answers.size() >= FlushBytes || !reader.LineReady()) && !flush()) return summary;
    if (!reader.Next(line)) break;
    ++summary.Lines;
    bool designed = false;
    AppendAnswer(answers, line, summary.Lines, designed, fields);
    answers += '\n';
    ++(designed ? summary.Designed : summary.Errors);
  }
  summary.InputFailed = reader.Failed();
  flush();
  return summary;
}

BatchSummary RunBatch(std::istream& in, std::ostream& out, int jobs, core::AnswerFields fields) {
  StreamSource source(in);
  // The process's standard output is written through its descriptor: no copy into the
  // stream's buffer, and the answers of many chunks handed to the kernel in one writev.
  if (&out == &std::cout) {
    out.flush();
    DescriptorSink sink(STDOUT_FILENO);
    return RunBatch(source, sink, jobs, fields);
  }
  StreamSink sink(out);
  return RunBatch(source, sink, jobs, fields);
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
