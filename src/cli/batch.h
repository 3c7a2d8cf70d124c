#pragma once

// --batch: JSON Lines in, JSON Lines out. Every input line gets exactly one answer line,
// in order: the design's JSON object, or {"line": n, "error": "..."} for a line that is
// not a JSON object, lacks a key, names an unknown choice or whose requirement is
// rejected. One bad line never stops the batch.

#include <iosfwd>
#include <string>
#include <variant>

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

BatchSummary RunBatch(std::istream& in, std::ostream& out);

// "kalvorin-cli: 3 lines, 1 designed, 2 errors" and the like.
std::string SummaryText(const BatchSummary& summary);

}  // namespace kalvorin::cli
