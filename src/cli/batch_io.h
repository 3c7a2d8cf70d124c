#pragma once

// The two ends of --batch: input read in blocks and cut into lines of bounded length,
// output written in whole answer lines. A line longer than the limit is skipped to its
// newline without being kept, so memory stays bounded whatever the input holds.

#include <cstddef>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kalvorin::cli {

// The longest batch line that is read: 1 MiB, far above any requirement (a few hundred
// bytes). Counted without the newline.
inline constexpr std::size_t MaxLineBytes = std::size_t{1} << 20;

// Where batch input comes from.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to size bytes into buffer, waiting for at least one: the count, 0 at the end of
  // the input, -1 when reading failed.
  virtual long Read(char* buffer, std::size_t size) = 0;
  // Whether Read would return now, without waiting for a writer that has not written yet.
  virtual bool Ready() = 0;
};

// Where the answers go. Each Write is a run of whole answer lines, written in one piece.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // False when the bytes could not be written.
  virtual bool Write(std::string_view bytes) = 0;
  // Several runs, in order, as one write where the sink can (writev); by default one
  // Write each.
  virtual bool WriteRuns(std::span<const std::string_view> runs);
};

// A file descriptor as a sink (standard output of the batch): every write repeated until
// it is whole (a pipe or a signal may take part of it), runs gathered into one writev.
class DescriptorSink : public ByteSink {
 public:
  explicit DescriptorSink(int fd) : fd_(fd) {}
  bool Write(std::string_view bytes) override;
  bool WriteRuns(std::span<const std::string_view> runs) override;

 private:
  int fd_;
};

// A standard stream as a source: std::cin, a file opened for --batch, a string stream.
class StreamSource : public ByteSource {
 public:
  explicit StreamSource(std::istream& in) : in_(in) {}
  long Read(char* buffer, std::size_t size) override;
  bool Ready() override;

 private:
  std::istream& in_;
};

// A standard stream as a sink, flushed after every write so that nothing waits in its
// buffer behind a run of lines.
class StreamSink : public ByteSink {
 public:
  explicit StreamSink(std::ostream& out) : out_(out) {}
  bool Write(std::string_view bytes) override;

 private:
  std::ostream& out_;
};

// What a batch did: every line read is answered, by a design or an error.
struct BatchSummary {
  long Lines = 0;     // input lines read
  long Designed = 0;  // answered with a design
  long Errors = 0;    // answered with an error
  bool InputFailed = false;   // reading stopped on an input error, not at the end
  bool OutputFailed = false;  // an answer could not be written
};

// One input line: its bytes without the newline (and without a CR before it), or, when
// it was longer than MaxLineBytes, only that fact.
struct BatchLine {
  std::string Text;
  bool TooLong = false;
};

class LineReader {
 public:
  explicit LineReader(ByteSource& source, std::size_t maxLineBytes = MaxLineBytes);

  // The next line; false at the end of the input or when reading failed. A last line
  // without a newline is a line; an empty input has none.
  bool Next(BatchLine& line);

  // Whether Next would return without waiting for input that has not been written yet.
  bool LineReady();

  bool Failed() const { return failed_; }

 private:
  bool Fill();  // more bytes into the buffer; false at the end or on failure

  ByteSource& source_;
  std::size_t maxLineBytes_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool ended_ = false;
  bool failed_ = false;
};

}  // namespace kalvorin::cli
