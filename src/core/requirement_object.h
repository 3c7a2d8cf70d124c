#pragma once

// The requirement object: one JSON object that states a requirement and what to make of
// it, read by one reader for every place it comes from — a kalvorin-cli batch line, a
// saved requirement file (".kalvorin.json") and the command line's options — so that the
// same object gets the same verdict and the same message wherever it is given.
//
//   {"kind": "bandpass", "approx": "zolotarev-cauer", "system": "dA,A0", "passband": 1,
//    "stopband": "40", "edges": [800, 1000, 2000, 2500], "fs": 8000, "order": 12,
//    "variant": 1, "filter": "sos", "response": 100}
//
// The reader parses the text straight into a RequirementInput, no tree of the object
// built: a plain object (printable ASCII strings without escapes, numbers, arrays of
// these — nearly every batch line) by its own scanner, anything else by nlohmann's event
// interface, which gives every refusal of the text. A JSON number in a cell is kept as
// its number beside its text, and the checker takes that number (requirement.h). It
// refuses, each with its message (messages.h), in this order:
//   text:   longer than MaxObjectBytes; a file of nothing but blanks; not JSON; nested
//           deeper than MaxObjectNesting; a number beyond the double range; a key of the object named twice; not an object
//   keys:   a key the reader does not know; a required key missing
//   values: each key's value, in the order of the key table (requirement_object.cpp)
//   whole:  keys that do not go together (a variant without a filter, a ladder with an
//           order, ...)
// Whether the requirement itself is sound (dA in range, F2 above F1, ...) is the
// checker's business (requirement.h), not the reader's.
//
// A new key is one entry of the key table in requirement_object.cpp (its name, whether it
// is required, the function that reads its value into RequirementInput) and the field it
// fills (requirement_input.h); an option of the command line reads its text through ReadRequirementKey.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/requirement_input.h"

namespace kalvorin::core {

// The longest text the reader takes: far above any requirement (a few hundred bytes).
inline constexpr std::size_t MaxObjectBytes = std::size_t{1} << 20;
// Nesting deeper than any requirement needs (an object holding one array) is refused
// while parsing, long before the parser's own stack grows with it.
inline constexpr int MaxObjectNesting = 16;

// Where an object comes from, for the two rules that differ: a saved file must say which
// version of the format it is written in, and an empty file is refused as empty.
enum class ObjectSource { BatchLine, File };

struct RequirementReading {
  std::optional<RequirementInput> Value;
  std::string Message;  // the reason, when Value is empty
};

// Whether the text of a cell that came as a fractional number is made while reading
// (Made), or left empty to be made when asked for (OnDemand: CellText and EdgeText of
// requirement_input.h), for a reader that mostly needs only the number (the batch).
enum class NumberTexts { Made, OnDemand };

// Reads one requirement object from its text.
RequirementReading ReadRequirementObject(std::string_view text, ObjectSource source = ObjectSource::BatchLine,
                                         NumberTexts numberTexts = NumberTexts::Made);

// One key's value given as a text (a command-line option): read by the same rule as the
// key's value in an object, into `into`. The reason when it cannot be; an unknown key is
// a fault of the caller. "edges" takes the texts of the edges, one an element.
std::optional<std::string> ReadRequirementKey(std::string_view key, std::string_view text, RequirementInput& into);
std::optional<std::string> ReadRequirementEdges(const std::vector<std::string>& edges, RequirementInput& into);

// The checks of the whole object once every key is read: keys that do not go together.
std::optional<std::string> CombinationFault(const RequirementInput& requirement);

// The reason for a text longer than MaxObjectBytes.
std::string TooLongMessage();

}  // namespace kalvorin::core
