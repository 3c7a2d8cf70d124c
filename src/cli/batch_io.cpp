#include "cli/batch_io.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <istream>
#include <ostream>

#include <sys/uio.h>
#include <unistd.h>

namespace kalvorin::cli {

namespace {

// Input is read in blocks of this size; a line may span any number of them.
constexpr std::size_t BlockBytes = 64 * 1024;

}  // namespace

long StreamSource::Read(char* buffer, std::size_t size) {
  std::streambuf* in = in_.rdbuf();
  if (in == nullptr) return -1;
  // sgetn would wait until it has all size bytes; what is buffered is taken at once, and
  // only an empty buffer waits, for at least one byte.
  std::streamsize available = in->in_avail();
  if (available <= 0) {
    // A file buffer reports a failed read by throwing from its underflow.
    try {
      if (std::char_traits<char>::eq_int_type(in->sgetc(), std::char_traits<char>::eof())) return 0;
    } catch (const std::ios_base::failure&) {
      return -1;
    }
    available = std::max<std::streamsize>(in->in_avail(), 1);
  }
  const std::streamsize wanted = std::min<std::streamsize>(available, static_cast<std::streamsize>(size));
  return static_cast<long>(in->sgetn(buffer, wanted));
}

bool StreamSource::Ready() {
  std::streambuf* in = in_.rdbuf();
  return in == nullptr || in->in_avail() != 0;
}

bool ByteSink::WriteRuns(std::span<const std::string_view> runs) {
  for (std::string_view run : runs) {
    if (!Write(run)) return false;
  }
  return true;
}

bool DescriptorSink::Write(std::string_view bytes) {
  const std::string_view runs[] = {bytes};
  return WriteRuns(runs);
}

// At most this many runs a writev; the kernel's limit (IOV_MAX) is 1024.
constexpr std::size_t RunsPerWrite = 512;

bool DescriptorSink::WriteRuns(std::span<const std::string_view> runs) {
  std::vector<iovec> pieces;
  std::size_t next = 0;  // the first run not yet in pieces
  while (true) {
    if (pieces.empty()) {
      for (; next < runs.size() && pieces.size() < RunsPerWrite; ++next) {
        if (runs[next].empty()) continue;
        pieces.push_back({const_cast<char*>(runs[next].data()), runs[next].size()});
      }
      if (pieces.empty()) return true;
    }
    const ssize_t n = writev(fd_, pieces.data(), static_cast<int>(pieces.size()));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // Drop what was written: whole pieces, then the front of a partly written one.
    std::size_t done = static_cast<std::size_t>(n);
    std::size_t i = 0;
    for (; i < pieces.size() && done >= pieces[i].iov_len; ++i) done -= pieces[i].iov_len;
    pieces.erase(pieces.begin(), pieces.begin() + static_cast<std::ptrdiff_t>(i));
    if (!pieces.empty()) {
      pieces.front().iov_base = static_cast<char*>(pieces.front().iov_base) + done;
      pieces.front().iov_len -= done;
    }
  }
}

bool StreamSink::Write(std::string_view bytes) {
  out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out_.flush();
  return static_cast<bool>(out_);
}

LineReader::LineReader(ByteSource& source, std::size_t maxLineBytes)
    : source_(source), maxLineBytes_(maxLineBytes), buffer_(BlockBytes) {}

bool LineReader::Fill() {
  if (ended_) return false;
  if (begin_ == end_) begin_ = end_ = 0;
  if (end_ == buffer_.size()) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  const long n = source_.Read(buffer_.data() + end_, buffer_.size() - end_);
  if (n <= 0) {
    ended_ = true;
    failed_ = n < 0;
    return false;
  }
  end_ += static_cast<std::size_t>(n);
  return true;
}

bool LineReader::LineReady() {
  if (ended_ || std::memchr(buffer_.data() + begin_, '\n', end_ - begin_) != nullptr) return true;
  return source_.Ready();
}

bool LineReader::Next(BatchLine& line) {
  line.Text.clear();
  line.TooLong = false;
  std::size_t length = 0;  // bytes of the line so far, kept or not
  bool any = false;        // whether the line has begun (a byte or its newline)
  while (true) {
    if (begin_ == end_ && !Fill()) break;
    any = true;
    const char* first = buffer_.data() + begin_;
    const auto* newline = static_cast<const char*>(std::memchr(first, '\n', end_ - begin_));
    const std::size_t piece = newline ? static_cast<std::size_t>(newline - first) : end_ - begin_;
    length += piece;
    if (length > maxLineBytes_) {
      line.TooLong = true;
      line.Text.clear();
      line.Text.shrink_to_fit();
    } else {
      line.Text.append(first, piece);
    }
    begin_ += piece;
    if (newline) {
      ++begin_;
      break;
    }
  }
  if (!any) return false;
  if (!line.TooLong && !line.Text.empty() && line.Text.back() == '\r') line.Text.pop_back();  // CRLF input
  return true;
}

}  // namespace kalvorin::cli
