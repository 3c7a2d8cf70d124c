#pragma once

// The batch on several threads: the lines of the input answered in parallel, the
// answers written in input order. What an answer is, is the caller's (batch.h): the
// pipeline only cuts, schedules and joins.

#include <functional>
#include <string>

#include "cli/batch_io.h"

namespace kalvorin::cli {

// Before an answer that holds response values is made, the answerer calls reserve with
// their number (points times variants); reserve may wait until the answers in flight
// leave room for them.
using Reserve = std::function<void(long values)>;

// Appends the answer to one input line (numbered from 1), without the newline, and says
// whether it was a design. Called on any of the threads, for different lines at once.
using LineAnswer =
    std::function<void(std::string& out, const BatchLine& line, long lineNumber, bool& designed, const Reserve& reserve)>;

// The response values that the answers being made and not yet written may hold together,
// about 100 bytes each (the numbers and their text): this bounds the batch's memory,
// whatever the jobs. The oldest chunk not yet written may always go on, so the batch
// never waits for itself; its own lines may add up to one chunk's lines of answers at
// the limit per answer (MaxResponseValues). A line is the last of its chunk when it
// names a response, so that such a chunk usually holds one of them.
inline constexpr long ResponseValuesInFlight = 4000000;

// The batch on jobs threads: a serial reader cuts the input into chunks of lines, the
// chunks are answered in parallel, each into a text of its own, and a serial writer hands
// those texts to the sink in input order, many chunks in one gathered write. At most a
// few chunks per thread are in flight, so memory stays bounded whatever the input's
// length. A chunk ends early where the input has nothing more ready, and its answers are
// written as soon as it and every chunk before it are done: a caller that writes one
// line and waits gets its answer. The response values in flight are bounded by
// ResponseValuesInFlight.
BatchSummary RunParallelBatch(ByteSource& in, ByteSink& out, int jobs, const LineAnswer& answer,
                              long responseValuesInFlight = ResponseValuesInFlight);

// The number of threads --jobs means when it is not given: the hardware's.
int DefaultJobs();

}  // namespace kalvorin::cli
