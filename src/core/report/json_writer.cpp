#include "core/report/json_writer.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace kalvorin::core {

namespace {

constexpr char ReplacementCharacter[] = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// The bytes of a well-formed UTF-8 sequence that starts with lead (Unicode's table of
// well-formed byte sequences): its length, and the range the second byte must lie in
// (the later ones are always 80..BF). Length 0 for a byte that starts no sequence.
struct SequenceShape {
  int Length = 0;
  unsigned char SecondLow = 0x80;
  unsigned char SecondHigh = 0xBF;
};

SequenceShape ShapeOf(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF};
  if (lead == 0xE0) return {3, 0xA0, 0xBF};
  if (lead == 0xED) return {3, 0x80, 0x9F};  // no surrogates
  if (lead >= 0xE1 && lead <= 0xEF) return {3, 0x80, 0xBF};
  if (lead == 0xF0) return {4, 0x90, 0xBF};
  if (lead == 0xF4) return {4, 0x80, 0x8F};  // nothing above U+10FFFF
  if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF};
  return {};
}

void AppendControl(std::string& out, unsigned char c) {
  constexpr char Hex[] = "0123456789abcdef";
  switch (c) {
    case '\b': out += "\\b"; return;
    case '\t': out += "\\t"; return;
    case '\n': out += "\\n"; return;
    case '\f': out += "\\f"; return;
    case '\r': out += "\\r"; return;
    default:
      out += "\\u00";
      out += Hex[c >> 4];
      out += Hex[c & 0xF];
  }
}

}  // namespace

void AppendEscaped(std::string& out, std::string_view text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  std::size_t i = 0;
  while (i < size) {
    // A run of bytes that need nothing is copied at once.
    std::size_t run = i;
    while (run < size && bytes[run] >= 0x20 && bytes[run] < 0x80 && bytes[run] != '"' && bytes[run] != '\\') ++run;
    out.append(text.data() + i, run - i);
    i = run;
    if (i == size) break;
    const unsigned char c = bytes[i];
    if (c < 0x80) {
      if (c == '"' || c == '\\') {
        out += '\\';
        out += static_cast<char>(c);
      } else {
        AppendControl(out, c);
      }
      ++i;
      continue;
    }
    // A multi-byte sequence: copied when well-formed; otherwise the bytes up to the one
    // that breaks it become one U+FFFD, and that byte starts afresh (a byte that starts
    // no sequence is consumed with its U+FFFD).
    const SequenceShape shape = ShapeOf(c);
    if (shape.Length == 0) {
      out += ReplacementCharacter;
      ++i;
      continue;
    }
    int good = 1;
    while (good < shape.Length && i + static_cast<std::size_t>(good) < size) {
      const unsigned char next = bytes[i + static_cast<std::size_t>(good)];
      const unsigned char low = good == 1 ? shape.SecondLow : 0x80;
      const unsigned char high = good == 1 ? shape.SecondHigh : 0xBF;
      if (next < low || next > high) break;
      ++good;
    }
    if (good == shape.Length) {
      out.append(text.data() + i, static_cast<std::size_t>(good));
    } else {
      out += ReplacementCharacter;
    }
    i += static_cast<std::size_t>(good);
  }
}

std::string EscapedString(std::string_view text) {
  std::string json = "\"";
  AppendEscaped(json, text);
  json += '"';
  return json;
}

void JsonWriter::BeforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (depth_ == 0) return;
  const std::uint64_t bit = std::uint64_t{1} << (depth_ - 1);
  if (hasMembers_ & bit) out_ += ',';
  hasMembers_ |= bit;
}

void JsonWriter::Open(char bracket) {
  BeforeValue();
  out_ += bracket;
  // Past MaxDepth the commas of the deeper levels share the last bit; no answer nests
  // that deep.
  if (depth_ < MaxDepth) ++depth_;
  hasMembers_ &= ~(std::uint64_t{1} << (depth_ - 1));
}

void JsonWriter::Close(char bracket) {
  out_ += bracket;
  if (depth_ > 0) --depth_;
}

namespace {

// Whether a byte needs no escaping: printable ASCII other than '"' and '\'. Names and
// most cells are made of such bytes only, and go out in one piece.
bool IsPlainByte(unsigned char b) { return b >= 0x20 && b < 0x80 && b != '"' && b != '\\'; }

// "text" followed by suffix (":" after a name, nothing after a value), appended at once
// when it is short and plain.
void AppendQuoted(std::string& out, std::string_view text, std::string_view suffix) {
  constexpr std::size_t Short = 64;
  if (text.size() <= Short) {
    // Grown once and filled in place in one pass that also checks the bytes: names and
    // cells are a few bytes each, too short for a copy call to pay. A text that needs
    // escaping is taken back and written by the general rule.
    const std::size_t at = out.size();
    out.resize(at + text.size() + 2 + suffix.size());
    char* o = out.data() + at;
    *o++ = '"';
    bool plain = true;
    for (char c : text) {
      plain &= IsPlainByte(static_cast<unsigned char>(c));
      *o++ = c;
    }
    if (plain) {
      *o++ = '"';
      for (char c : suffix) *o++ = c;
      return;
    }
    out.resize(at);
  }
  out += '"';
  AppendEscaped(out, text);
  out += '"';
  out += suffix;
}

}  // namespace

void JsonWriter::Key(std::string_view name) {
  BeforeValue();
  AppendQuoted(out_, name, ":");
  afterKey_ = true;
}

void JsonWriter::RawKey(std::string_view quotedWithColon) {
  BeforeValue();
  out_ += quotedWithColon;
  afterKey_ = true;
}

void JsonWriter::String(std::string_view text) {
  BeforeValue();
  AppendQuoted(out_, text, "");
}

namespace {

// The longest text of one number: 24 characters ("-2.2250738585072014e-308") and ".0".
constexpr std::size_t LongestNumberText = 26;

// A whole number below 10^5 in magnitude is its integer digits and ".0": no shorter
// form exists (1e+04 is as long as 10000, and the fixed form wins a tie), so the
// integer conversion gives the same text faster. This is most of the record's marks.
bool SmallWhole(double x) {
  return std::fabs(x) < 1e5 && x == static_cast<double>(static_cast<int>(x)) && !(x == 0.0 && std::signbit(x));
}

// x as Number writes it, at p; returns the end.
char* PutNumber(char* p, double x) {
  if (!std::isfinite(x)) {
    std::memcpy(p, "null", 4);
    return p + 4;
  }
  if (SmallWhole(x)) {
    p = std::to_chars(p, p + 16, static_cast<int>(x)).ptr;
  } else {
    char* const begin = p;
    p = ShortestDigits(x, p);
    for (const char* c = begin; c != p; ++c) {
      if (*c == '.' || *c == 'e') return p;
    }
  }
  *p++ = '.';
  *p++ = '0';
  return p;
}

}  // namespace

void JsonWriter::Number(double x) {
  BeforeValue();
  if (!std::isfinite(x) || SmallWhole(x)) {
    char buffer[LongestNumberText];
    out_.append(buffer, PutNumber(buffer, x));
    return;
  }
  std::uint64_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  const auto index = static_cast<unsigned>((bits * 0x9E3779B97F4A7C15ull) >> (64 - RecentSlotsLog2));
  RecentNumber& slot = recent_[index];
  if ((recentFilled_ >> index & 1u) == 0 || slot.Bits != bits) {
    recentFilled_ |= 1u << index;
    slot.Bits = bits;
    slot.Length = static_cast<std::uint8_t>(PutNumber(slot.Text, x) - slot.Text);
  }
  out_.append(slot.Text, slot.Length);
}

void JsonWriter::NumberArray(std::span<const double> values) {
  BeforeValue();
  // Room for the typical text (17 digits, a sign, a point and a comma) at once, so that a
  // long array grows the string once instead of by doublings.
  out_.reserve(out_.size() + 2 + 20 * values.size());
  char block[4096];
  char* p = block;
  *p++ = '[';
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (static_cast<std::size_t>(block + sizeof block - p) < LongestNumberText + 2) {
      out_.append(block, p);
      p = block;
    }
    if (i > 0) *p++ = ',';
    p = PutNumber(p, values[i]);
  }
  *p++ = ']';
  out_.append(block, p);
}

void JsonWriter::Integer(std::int64_t n) {
  BeforeValue();
  char buffer[24];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, n).ptr;
  out_.append(buffer, end);
}

void JsonWriter::Bool(bool b) {
  BeforeValue();
  out_ += b ? "true" : "false";
}

void JsonWriter::Null() {
  BeforeValue();
  out_ += "null";
}

void JsonWriter::Raw(std::string_view json) {
  BeforeValue();
  out_ += json;
}

}  // namespace kalvorin::core
