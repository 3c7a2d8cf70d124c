#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <tbb/parallel_pipeline.h>
#include <tbb/task_arena.h>

#include "cli/parallel_batch.h"

namespace kalvorin::cli {

namespace {

// A chunk holds at most this many lines, or this many bytes of them: enough to keep the
// per-chunk overhead small against the designs, few enough that the threads share the
// work of a short batch.
constexpr std::size_t ChunkLines = 16;
constexpr std::size_t ChunkBytes = 256 * 1024;
// Chunks in flight per thread: enough that no thread waits for the serial ends.
constexpr int ChunksPerJob = 4;
// The answers of consecutive chunks go to the sink in one writev once this much has
// gathered (or sooner, where the input pauses or ends). Writes into one file do not run
// in parallel in the kernel (a regular file's writes hold its inode's lock), so writes at
// their offsets from the answering threads only make those threads wait for each other;
// one large write from the in-order stage keeps them answering.
constexpr std::size_t GatherBytes = 1024 * 1024;
// The most bytes a reused line keeps allocated.
constexpr std::size_t KeptCapacity = 16 * 1024;

struct Chunk {
  std::vector<BatchLine> Lines;
  std::size_t Count = 0;   // Lines[0..Count) are this chunk's
  long FirstLine = 0;      // the number of Lines[0]
  bool FlushAfter = false; // the input had nothing more ready after this chunk
  std::string Answers;     // whole answer lines
  long Designed = 0;
  long Errors = 0;
  long Sequence = 0;         // 0, 1, 2, ... in input order
  long Reserved = 0;         // response values reserved for its answers
};

// The response values of the answers in flight (ResponseValuesInFlight). A chunk waits for
// room unless it is the next one the in-order stage takes: everything before it has
// passed that stage, so nothing it could wait for comes first, and the batch never waits
// for itself. The values leave when the chunk's answers are written.
class ResponseGate {
 public:
  explicit ResponseGate(long capacity) : capacity_(capacity) {}

  void Reserve(Chunk& chunk, long values) {
    std::unique_lock<std::mutex> lock(mutex_);
    ++waiting_;
    room_.wait(lock, [&] { return chunk.Sequence == nextPlaced_ || inFlight_ + values <= capacity_; });
    --waiting_;
    inFlight_ += values;
    chunk.Reserved += values;
  }
  // The in-order stage took the chunk: the next one may go on.
  void Placed(const Chunk& chunk) {
    std::lock_guard<std::mutex> lock(mutex_);
    nextPlaced_ = chunk.Sequence + 1;
    if (waiting_ > 0) room_.notify_all();
  }
  // The chunk's answers are written: its values leave.
  void Written(Chunk& chunk) {
    std::lock_guard<std::mutex> lock(mutex_);
    inFlight_ -= chunk.Reserved;
    chunk.Reserved = 0;
    if (waiting_ > 0) room_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable room_;
  long capacity_;
  long inFlight_ = 0;
  long nextPlaced_ = 0;  // the sequence of the chunk the in-order stage takes next
  int waiting_ = 0;
};

// Whether a line may name a response: then it ends its chunk. (A key spelled with escapes
// is missed; the gate still bounds its memory, only less tightly.)
bool MayNameAResponse(const BatchLine& line) {
  return line.Text.find("\"response\"") != std::string::npos;
}

// Chunks are reused: the reader takes one, the writer gives it back.
class ChunkPool {
 public:
  std::unique_ptr<Chunk> Take() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (free_.empty()) return std::make_unique<Chunk>();
    std::unique_ptr<Chunk> chunk = std::move(free_.back());
    free_.pop_back();
    return chunk;
  }
  void Give(std::unique_ptr<Chunk> chunk) {
    // A long line's buffer is not kept for the next chunks: memory stays at what ordinary
    // lines need, however many long lines the input holds.
    for (BatchLine& line : chunk->Lines) {
      if (line.Text.capacity() > KeptCapacity) std::string().swap(line.Text);
    }
    if (chunk->Answers.capacity() > ChunkBytes) std::string().swap(chunk->Answers);
    chunk->Answers.clear();
    std::lock_guard<std::mutex> lock(mutex_);
    free_.push_back(std::move(chunk));
  }

 private:
  std::mutex mutex_;
  std::vector<std::unique_ptr<Chunk>> free_;
};

}  // namespace

int DefaultJobs() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

BatchSummary RunParallelBatch(ByteSource& in, ByteSink& out, int jobs, const LineAnswer& answerLine,
                              long responseValuesInFlight) {
  BatchSummary summary;
  LineReader reader(in);
  ChunkPool pool;
  ResponseGate gate(responseValuesInFlight);
  long nextSequence = 0;
  std::atomic<bool> outputFailed = false;
  // Chunks whose answers wait for one gathered write.
  std::vector<std::unique_ptr<Chunk>> gathered;
  std::size_t gatheredBytes = 0;
  auto writeGathered = [&] {
    if (!gathered.empty() && !outputFailed.load()) {
      std::vector<std::string_view> runs;
      runs.reserve(gathered.size());
      for (const auto& chunk : gathered) runs.emplace_back(chunk->Answers);
      if (!out.WriteRuns(runs)) outputFailed.store(true);
    }
    for (auto& chunk : gathered) {
      gate.Written(*chunk);
      pool.Give(std::move(chunk));
    }
    gathered.clear();
    gatheredBytes = 0;
  };

  // Serial, in order: the next lines of the input, up to where it has nothing more ready.
  auto read = [&](tbb::flow_control& control) -> Chunk* {
    if (outputFailed.load() || reader.Failed()) {
      control.stop();
      return nullptr;
    }
    std::unique_ptr<Chunk> chunk = pool.Take();
    chunk->Count = 0;
    chunk->FlushAfter = false;
    chunk->FirstLine = summary.Lines + 1;
    chunk->Sequence = nextSequence++;
    chunk->Reserved = 0;
    std::size_t bytes = 0;
    while (chunk->Count < ChunkLines && bytes < ChunkBytes) {
      if (chunk->Count > 0 && !reader.LineReady()) break;
      if (chunk->Lines.size() == chunk->Count) chunk->Lines.emplace_back();
      BatchLine& line = chunk->Lines[chunk->Count];
      if (!reader.Next(line)) break;
      bytes += line.Text.size();
      ++chunk->Count;
      ++summary.Lines;
      if (MayNameAResponse(line)) break;
    }
    if (chunk->Count == 0) {
      --nextSequence;
      pool.Give(std::move(chunk));
      control.stop();
      return nullptr;
    }
    // A caller that waits for these answers before it writes more gets them now.
    chunk->FlushAfter = !reader.LineReady();
    return chunk.release();
  };

  // Parallel: every line of the chunk answered, in order, into the chunk's text.
  auto answer = [&answerLine, &gate](Chunk* chunk) -> Chunk* {
    const Reserve reserve = [&](long values) { gate.Reserve(*chunk, values); };
    chunk->Designed = 0;
    chunk->Errors = 0;
    for (std::size_t i = 0; i < chunk->Count; ++i) {
      bool designed = false;
      answerLine(chunk->Answers, chunk->Lines[i], chunk->FirstLine + static_cast<long>(i), designed, reserve);
      chunk->Answers += '\n';
      ++(designed ? chunk->Designed : chunk->Errors);
    }
    return chunk;
  };

  // Serial, in order: the counts added up, and the answers given their place in the next
  // gathered write, which hands them to the kernel in place (writev: the chunks' own
  // texts, not copied into one).
  auto place = [&](Chunk* raw) {
    std::unique_ptr<Chunk> chunk(raw);
    // Every line read was answered, written or not: the counts add up to the lines.
    summary.Designed += chunk->Designed;
    summary.Errors += chunk->Errors;
    gate.Placed(*chunk);
    gatheredBytes += chunk->Answers.size();
    // Answers that hold reserved values are written at once: their values leave then.
    const bool flush = chunk->FlushAfter || gatheredBytes >= GatherBytes || chunk->Reserved > 0;
    gathered.push_back(std::move(chunk));
    if (flush) writeGathered();
  };

  tbb::task_arena arena(jobs);
  arena.execute([&] {
    tbb::parallel_pipeline(static_cast<std::size_t>(jobs * ChunksPerJob),
                           tbb::make_filter<void, Chunk*>(tbb::filter_mode::serial_in_order, read) &
                               tbb::make_filter<Chunk*, Chunk*>(tbb::filter_mode::parallel, answer) &
                               tbb::make_filter<Chunk*, void>(tbb::filter_mode::serial_in_order, place));
  });
  writeGathered();
  summary.InputFailed = reader.Failed();
  summary.OutputFailed = outputFailed.load();
  return summary;
}

}  // namespace kalvorin::cli
