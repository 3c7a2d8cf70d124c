#pragma once

// --batch: JSON Lines in, JSON Lines out. Every input line gets exactly one answer line,
// in order: the design's JSON object, or {"line": n, "error": "..."} for a line that is
// longer than 1 MiB, not JSON, nested too deep, not a JSON object, names a key twice,
// lacks a key, names an unknown choice or whose requirement is rejected. One bad line
// never stops the batch.

#include <iosfwd>
#include <string>
#include <variant>

#include "cli/batch_io.h"
#include "cli/names.h"
#include "cli/report.h"

namespace kalvorin::cli {

struct BatchSummary {
  long Lines = 0;     // input lines read
  long Designed = 0;  // answered with a design
  long Errors = 0;    // answered with an error
  bool InputFailed = false;   // reading stopped on an input error, not at the end
  bool OutputFailed = false;  // an answer could not be written
};

// The requirement of one batch object. Its values may be JSON numbers or strings; a
// number stands for its shortest round-trip text. Returns the reason when the object
// cannot be read as a requirement.
std::variant<RequirementInput, std::string> RequirementFromJson(const Json& object);

// The answer to one input line (numbered from 1), as one line of JSON without the newline.
std::string AnswerLine(const std::string& line, long lineNumber, bool& designed);
std::string AnswerLine(const BatchLine& line, long lineNumber, bool& designed);

// The error text of a line longer than MaxLineBytes.
std::string TooLongText();

// Reads lines until the end of the input, answers each in order. Answers are written in
// runs of whole lines: when 64 KiB have gathered and whenever the input has nothing more
// ready, so a caller that writes a line and waits gets its answer.
BatchSummary RunBatch(ByteSource& in, ByteSink& out);
BatchSummary RunBatch(std::istream& in, std::ostream& out);

// "kalvorin-cli: 3 lines, 1 designed, 2 errors" and the like.
std::string SummaryText(const BatchSummary& summary);

}  // namespace kalvorin::cli
