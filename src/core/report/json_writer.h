#pragma once

// A streaming JSON writer: values go straight into a caller's string, which may be
// reused from answer to answer, with no tree in between. Commas and colons are the
// writer's business; the caller says what comes next.
//
//   JsonWriter w(text);
//   w.BeginObject(); w.Key("order"); w.Integer(4); w.Key("edges"); w.BeginArray();
//   w.Number(1000.0); w.EndArray(); w.EndObject();        // {"order":4,"edges":[1000.0]}
//
// The text is that of nlohmann::json's dump() on one line, byte for byte: strings with
// UTF-8 passed through and only '"', '\', and the control characters escaped (\b \t \n
// \f \r, the others as \u00xx), a byte sequence that is not UTF-8 replaced by U+FFFD;
// integers in decimal; every double in its shortest round-trip form (std::to_chars), with
// ".0" after a whole number so that it reads back as a floating value, and null for one
// that is not finite.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/format_number.h"

namespace kalvorin::core {

// text as the contents of a JSON string (without the quotes), appended to out.
void AppendEscaped(std::string& out, std::string_view text);

// text as a whole JSON string value, quotes included: for texts written many times,
// escaped once and then given to JsonWriter::Raw.
std::string EscapedString(std::string_view text);

class JsonWriter {
 public:
  explicit JsonWriter(std::string& out) : out_(out) {}

  void BeginObject() { Open('{'); }
  void EndObject() { Close('}'); }
  void BeginArray() { Open('['); }
  void EndArray() { Close(']'); }

  // A member's name; the member's value is the next thing written.
  void Key(std::string_view name);

  void String(std::string_view text);
  void Number(double x);
  // An array of numbers, each as Number writes it, formatted straight into a block on the
  // stack and appended a block at a time: for the long arrays (a response), where the
  // per-value bookkeeping of Number would cost as much as the digits.
  void NumberArray(std::span<const double> values);
  void Integer(std::int64_t n);
  void Bool(bool b);
  void Null();
  // A member's name already in JSON form with its colon ("\"order\":"): for the fixed
  // names written into every answer.
  void RawKey(std::string_view quotedWithColon);
  // A value already in JSON form (a string escaped by EscapedString, a number text).
  void Raw(std::string_view json);

  // The whole text so far: complete once every Begin has had its End.
  const std::string& Text() const { return out_; }

 private:
  // Deeper than any answer goes; the writer keeps one bit of state per level.
  static constexpr int MaxDepth = 64;

  void BeforeValue();
  void Open(char bracket);
  void Close(char bracket);

  // The texts of the last numbers written, by their bits: an answer repeats many of its
  // numbers (a row's ripple and edges are also fields of the design record), and the
  // shortest digits are the dearest part of writing one.
  // A slot holds a text only once its bit in recentFilled_ is set, so that a writer made
  // for a short answer (an order alone) does not first fill every slot.
  struct RecentNumber {
    std::uint64_t Bits;
    std::uint8_t Length;
    char Text[ShortestBufferSize + 2];
  };
  static constexpr int RecentSlotsLog2 = 5;
  RecentNumber recent_[1 << RecentSlotsLog2];
  std::uint32_t recentFilled_ = 0;
  static_assert((1 << RecentSlotsLog2) <= 32, "one bit of recentFilled_ a slot");

  std::string& out_;
  int depth_ = 0;
  std::uint64_t hasMembers_ = 0;  // bit d: the container at depth d has a member already
  bool afterKey_ = false;
};

}  // namespace kalvorin::core
