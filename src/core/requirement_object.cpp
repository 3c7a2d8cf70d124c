#include "core/requirement_object.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <limits>
#include <type_traits>
#include <unordered_set>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/choice_names.h"
#include "core/format_number.h"
#include "core/filter_curves.h"
#include "core/messages.h"
#include "core/quantized_filter.h"
#include "core/requirement_file.h"
#include "core/text_excerpt.h"
#include "core/variant_filter.h"
#include "engine/band_geometry.h"

namespace kalvorin::core {

namespace {

using Json = nlohmann::json;

// One JSON value as the reader keeps it: a number keeps its type and value (no text is
// made of it unless a cell needs one), a string its text.
struct Scalar {
  enum class Type { Null, Boolean, Integer, Unsigned, Float, String } Kind = Type::Null;
  bool Boolean = false;
  std::int64_t Integer = 0;
  std::uint64_t Unsigned = 0;
  double Float = 0.0;
  std::string Text;
};

// The value of one key of the object: a scalar, or an array of scalars. Deeper values
// (an object, an array holding arrays or objects) are no value of any key; they are
// parsed for their syntax and their depth only.
struct KeyValue {
  bool NumberTextsOnDemand = false;  // a fractional number's text is left to CellText (requirement_input.h)
  bool Present = false;
  bool IsArray = false;
  bool Nested = false;  // an object, or an array with a container inside
  Scalar Value;
  std::vector<Scalar> Items;
  bool IsNull() const { return !IsArray && !Nested && Value.Kind == Scalar::Type::Null; }
};

bool IsNumber(const Scalar& s) {
  return s.Kind == Scalar::Type::Integer || s.Kind == Scalar::Type::Unsigned || s.Kind == Scalar::Type::Float;
}

// The text a number stands for: its shortest round-trip form, as the batch always gave it.
std::string NumberText(const Scalar& s) {
  switch (s.Kind) {
    case Scalar::Type::Integer: return std::to_string(s.Integer);
    case Scalar::Type::Unsigned: return std::to_string(s.Unsigned);
    case Scalar::Type::Float: return ShortestNumberText(s.Float);
    default: return std::string();
  }
}

double NumberValue(const Scalar& s) {
  switch (s.Kind) {
    case Scalar::Type::Integer: return static_cast<double>(s.Integer);
    case Scalar::Type::Unsigned: return static_cast<double>(s.Unsigned);
    default: return s.Float;
  }
}

// The number a cell holds when it came as a JSON number: the number its text reads as. The
// text of a zero has no sign (ShortestDigits), so neither has the number.
std::optional<double> CellNumber(const Scalar& s) {
  if (!IsNumber(s)) return std::nullopt;
  const double x = NumberValue(s);
  return x == 0.0 ? 0.0 : x;
}

// The cell text a value stands for, or nothing when it is neither a number nor a string.
// Empty for a fractional number when its text is made on demand: the shortest text of its
// double, which CellText(number) makes as NumberText does. (An integer's text is its
// digits, not always the shortest text of its double — 100000, not 1e+05 — and is made
// here.)
std::optional<std::string> CellText(const Scalar& s, bool onDemand) {
  if (s.Kind == Scalar::Type::String) return s.Text;
  if (onDemand && s.Kind == Scalar::Type::Float) return std::string();
  if (IsNumber(s)) return NumberText(s);
  return std::nullopt;
}

// How a message quotes a value: its JSON text (a string by its content), cut to the excerpt.
std::string Quoted(std::string_view text) { return "\"" + TextExcerpt(text) + "\""; }
std::string QuotedValue(const KeyValue& v) {
  if (v.Nested || v.IsArray) return Quoted(v.IsArray && !v.Nested ? "[…]" : "{…}");
  switch (v.Value.Kind) {
    case Scalar::Type::Null: return Quoted("null");
    case Scalar::Type::Boolean: return Quoted(v.Value.Boolean ? "true" : "false");
    case Scalar::Type::String: return Quoted(v.Value.Text);
    default: return Quoted(NumberText(v.Value));
  }
}

std::string BadValue(std::string_view key, std::string_view detail) {
  std::string message = std::string(messages::ObjectBadValue) + "\"" + std::string(key) + "\"";
  if (!detail.empty()) message += std::string(messages::ObjectBadValueDetail) + std::string(detail);
  return message;
}

// "ожидается целое число от lo до hi, а не "x"" (without the last part when quoted is empty).
std::string WholeNumberExpected(int lo, int hi, std::string_view quoted) {
  std::string text = std::string(messages::ObjectWholeNumberFrom) + std::to_string(lo) +
                     std::string(messages::ObjectWholeNumberTo) + std::to_string(hi);
  if (!quoted.empty()) text += std::string(messages::ObjectNotThis) + std::string(quoted);
  return text;
}

// A whole number in decimal digits with an optional sign, nothing else ("010" is ten, not
// octal eight; "0x3E8", "", "5.0" and " 5" are none); nothing when the text is not one or
// lies outside lo..hi.
std::optional<int> DecimalInRange(std::string_view text, bool signAllowed, int lo, int hi) {
  const std::size_t sign = (signAllowed && !text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
  const std::string_view digits = text.substr(sign);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  // Leading zeros say nothing; past them, more than nine digits is above every range here.
  const std::string_view significant = digits.substr(std::min(digits.find_first_not_of('0'), digits.size()));
  if (significant.size() > 9) return std::nullopt;
  int value = 0;
  for (char c : significant) value = 10 * value + (c - '0');
  if (sign == 1 && text[0] == '-') value = -value;
  if (value < lo || value > hi) return std::nullopt;
  return value;
}

// An order (and a ladder's steps): a JSON number without a fractional part, or a text
// read by the decimal rule, within 0..MaxShownOrder.
std::optional<int> OrderOf(const KeyValue& v) {
  if (v.IsArray || v.Nested) return std::nullopt;
  if (IsNumber(v.Value)) {
    const double d = NumberValue(v.Value);
    if (!std::isfinite(d) || std::floor(d) != d || d < 0 || d > MaxShownOrder) return std::nullopt;
    return static_cast<int>(d);
  }
  if (v.Value.Kind == Scalar::Type::String) return DecimalInRange(v.Value.Text, true, 0, MaxShownOrder);
  return std::nullopt;
}

// A count (variant, response points): a JSON integer, or a text of decimal digits.
std::optional<int> CountOf(const KeyValue& v, int lo, int hi) {
  if (v.IsArray || v.Nested) return std::nullopt;
  if (v.Value.Kind == Scalar::Type::Integer || v.Value.Kind == Scalar::Type::Unsigned)
    return DecimalInRange(NumberText(v.Value), false, lo, hi);
  if (v.Value.Kind == Scalar::Type::String) return DecimalInRange(v.Value.Text, false, lo, hi);
  return std::nullopt;
}

using Fault = std::optional<std::string>;

Fault ReadChoice(std::string_view key, std::span<const std::string_view> names, const KeyValue& v, int& index) {
  const auto found = (!v.IsArray && !v.Nested && v.Value.Kind == Scalar::Type::String) ? IndexOfName(names, v.Value.Text)
                                                                                          : std::nullopt;
  if (!found) return BadValue(key, QuotedValue(v) + std::string(messages::ObjectOneOf) + JoinNames(names));
  index = *found;
  return std::nullopt;
}

Fault ReadKind(const KeyValue& v, RequirementInput& r) {
  int index = 0;
  if (auto fault = ReadChoice("kind", KindNames, v, index)) return fault;
  r.FilterKind = engine::FilterKindFromIndex(index);
  return std::nullopt;
}

Fault ReadApprox(const KeyValue& v, RequirementInput& r) {
  if (!v.IsArray && !v.Nested && v.Value.Kind == Scalar::Type::String &&
      IndexOfName(std::array{AllApproximationsName}, v.Value.Text) == 0) {
    r.AllApproximations = true;
    return std::nullopt;
  }
  int index = 0;
  if (auto fault = ReadChoice("approx", ApproximationNames, v, index)) return fault;
  r.Approximation = engine::ApproximationFromIndex(index);
  return std::nullopt;
}

Fault ReadSystem(const KeyValue& v, RequirementInput& r) {
  int index = 0;
  if (auto fault = ReadChoice("system", SystemNames, v, index)) return fault;
  r.ToleranceSystem = engine::ToleranceSystemFromIndex(index);
  return std::nullopt;
}

Fault ReadTolerance(std::string_view key, const KeyValue& v, std::string& text, std::optional<double>& number) {
  const auto cell = (v.IsArray || v.Nested) ? std::nullopt : CellText(v.Value, v.NumberTextsOnDemand);
  if (!cell) return BadValue(key, messages::ObjectNumberOrText);
  text = *cell;
  number = CellNumber(v.Value);
  return std::nullopt;
}

Fault ReadPassband(const KeyValue& v, RequirementInput& r) {
  return ReadTolerance("passband", v, r.Passband, r.PassbandNumber);
}

Fault ReadStopband(const KeyValue& v, RequirementInput& r) {
  return ReadTolerance("stopband", v, r.Stopband, r.StopbandNumber);
}

// More edges than the kind has cells for cannot be put into the table at all.
Fault EdgeCountFault(const RequirementInput& r) {
  const int count = EdgeCount(r.FilterKind);
  if (r.Edges.size() <= static_cast<std::size_t>(count)) return std::nullopt;
  return BadValue("edges", std::string(messages::ObjectEdgesOf) +
                               std::string(KindNames[static_cast<std::size_t>(engine::ListIndex(r.FilterKind))]) +
                               " " + std::to_string(count) + std::string(messages::ObjectEdgesCount) +
                               (count == 2 ? "F1,F2" : "F1,F2,F3,F4") + std::string(messages::ObjectEdgesGiven) +
                               std::to_string(r.Edges.size()));
}

Fault ReadEdges(const KeyValue& v, RequirementInput& r) {
  if (!v.IsArray) return BadValue("edges", messages::ObjectEdgesArray);
  if (v.Nested) return BadValue("edges", messages::ObjectEdgeNumberOrText);
  r.Edges.clear();
  r.Edges.reserve(v.Items.size());
  r.EdgeNumbers = {};
  for (const Scalar& item : v.Items) {
    const auto cell = CellText(item, v.NumberTextsOnDemand);
    if (!cell) return BadValue("edges", messages::ObjectEdgeNumberOrText);
    if (r.Edges.size() < r.EdgeNumbers.size()) r.EdgeNumbers[r.Edges.size()] = CellNumber(item);
    r.Edges.push_back(*cell);
  }
  return EdgeCountFault(r);
}

Fault ReadSamplingFrequency(const KeyValue& v, RequirementInput& r) {
  if (v.IsNull()) return std::nullopt;
  const auto cell = (v.IsArray || v.Nested) ? std::nullopt : CellText(v.Value, v.NumberTextsOnDemand);
  if (!cell) return BadValue("fs", messages::ObjectNumberOrText);
  r.SamplingFrequency = *cell;
  r.SamplingFrequencyNumber = CellNumber(v.Value);
  return std::nullopt;
}

Fault ReadOrder(const KeyValue& v, RequirementInput& r) {
  if (v.IsNull()) return std::nullopt;
  const auto order = OrderOf(v);
  if (!order) return BadValue("order", WholeNumberExpected(0, MaxShownOrder, QuotedValue(v)));
  r.Order = *order;
  return std::nullopt;
}

Fault ReadVariant(const KeyValue& v, RequirementInput& r) {
  if (v.IsNull()) return std::nullopt;
  const auto variant = CountOf(v, 1, engine::MaxVariantCount);
  if (!variant) return BadValue("variant", WholeNumberExpected(1, engine::MaxVariantCount, QuotedValue(v)));
  r.Filter.Variant = *variant;
  return std::nullopt;
}

Fault ReadFilter(const KeyValue& v, RequirementInput& r) {
  if (v.IsNull()) return std::nullopt;
  const bool text = !v.IsArray && !v.Nested && v.Value.Kind == Scalar::Type::String;
  if (text && v.Value.Text == "zpk") {
    r.Filter.Form = FilterForm::Zpk;
  } else if (text && v.Value.Text == "sos") {
    r.Filter.Form = FilterForm::Sos;
  } else {
    return BadValue("filter", QuotedValue(v) + std::string(messages::ObjectOneOf) + "zpk|sos");
  }
  return std::nullopt;
}

Fault ReadResponse(const KeyValue& v, RequirementInput& r) {
  if (v.IsNull()) return std::nullopt;
  const auto points = CountOf(v, 1, MaxResponsePoints);
  if (!points) return BadValue("response", WholeNumberExpected(1, MaxResponsePoints, QuotedValue(v)));
  r.Filter.ResponsePoints = *points;
  return std::nullopt;
}

// The length of a time response: "auto" (AutoLength), or a whole number of samples from
// 1 to MaxTimeSamples.
Fault ReadTimeLength(std::string_view key, const KeyValue& v, std::optional<int>& into) {
  if (v.IsNull()) return std::nullopt;
  if (!v.IsArray && !v.Nested && v.Value.Kind == Scalar::Type::String && v.Value.Text == "auto") {
    into = AutoLength;
    return std::nullopt;
  }
  const auto samples = CountOf(v, 1, MaxTimeSamples);
  if (!samples) {
    return BadValue(key, WholeNumberExpected(1, MaxTimeSamples, "") + std::string(messages::ObjectOrAuto) +
                             std::string(messages::ObjectNotThis) + QuotedValue(v));
  }
  into = *samples;
  return std::nullopt;
}
Fault ReadImpulse(const KeyValue& v, RequirementInput& r) { return ReadTimeLength("impulse", v, r.Filter.ImpulseSamples); }
Fault ReadStep(const KeyValue& v, RequirementInput& r) { return ReadTimeLength("step", v, r.Filter.StepSamples); }

Fault ReadLadder(const KeyValue& v, RequirementInput& r) {
  if (v.IsNull()) return std::nullopt;
  const auto steps = OrderOf(v);
  if (!steps) return BadValue("ladder", WholeNumberExpected(0, MaxShownOrder, QuotedValue(v)));
  r.Ladder = *steps;
  return std::nullopt;
}

// The word length of the quantized sections: "min" (each variant's shortest), or a whole
// number of bits from MinWordLength to MaxWordLength.
Fault ReadWordLength(const KeyValue& v, RequirementInput& r) {
  if (v.IsNull()) return std::nullopt;
  if (!v.IsArray && !v.Nested && v.Value.Kind == Scalar::Type::String && v.Value.Text == "min") {
    r.Filter.ShortestWordLength = true;
    return std::nullopt;
  }
  const auto bits = CountOf(v, MinWordLength, MaxWordLength);
  if (!bits) {
    return BadValue("wordlength", WholeNumberExpected(MinWordLength, MaxWordLength, "") +
                                      std::string(messages::ObjectOrMin) + std::string(messages::ObjectNotThis) +
                                      QuotedValue(v));
  }
  r.Filter.WordLength = *bits;
  return std::nullopt;
}

// What the JSON answer holds: "full", "numbers" or "order".
Fault ReadFields(const KeyValue& v, RequirementInput& r) {
  if (v.IsNull()) return std::nullopt;
  const bool text = !v.IsArray && !v.Nested && v.Value.Kind == Scalar::Type::String;
  const auto fields = text ? AnswerFieldsOf(v.Value.Text) : std::nullopt;
  if (!fields) return BadValue("fields", QuotedValue(v) + std::string(messages::ObjectOneOf) + JoinNames(AnswerFieldsNames));
  r.Fields = *fields;
  return std::nullopt;
}

// The format version of a saved file: a whole number from 1 to this program's.
Fault ReadVersion(const KeyValue& v, RequirementInput& r) {
  if (v.IsArray || v.Nested || !IsNumber(v.Value)) return BadValue("version", {});
  const double d = NumberValue(v.Value);
  if (!std::isfinite(d) || std::floor(d) != d || d < 1 || d > std::numeric_limits<int>::max())
    return BadValue("version", {});
  const int version = static_cast<int>(d);
  if (version > RequirementFileVersion) {
    return std::string(messages::FileNewerVersion) + std::to_string(version) +
           std::string(messages::FileNewerVersionMiddle) + std::to_string(RequirementFileVersion) +
           std::string(messages::FileNewerVersionSuffix);
  }
  r.Version = version;
  return std::nullopt;
}

// The keys of the object, in the order their values are read (the version first: a newer
// file may mean other things by the same keys; the kind before the edges it counts).
struct KeyReader {
  std::string_view Name;
  bool Required;  // in every object (the version: in a saved file)
  Fault (*Read)(const KeyValue& value, RequirementInput& into);
};

constexpr KeyReader Keys[] = {
    {"version", false, ReadVersion},   {"kind", true, ReadKind},          {"approx", true, ReadApprox},
    {"system", true, ReadSystem},      {"passband", true, ReadPassband},  {"stopband", true, ReadStopband},
    {"edges", true, ReadEdges},        {"fs", false, ReadSamplingFrequency}, {"order", false, ReadOrder},
    {"variant", false, ReadVariant},   {"filter", false, ReadFilter},     {"response", false, ReadResponse},
    {"ladder", false, ReadLadder},     {"wordlength", false, ReadWordLength},
    {"impulse", false, ReadImpulse},   {"step", false, ReadStep},
    {"fields", false, ReadFields},
};
constexpr std::size_t KeyCount = std::size(Keys);
constexpr std::size_t VersionKey = 0;

int KeyIndex(std::string_view name) {
  for (std::size_t i = 0; i < KeyCount; ++i)
    if (Keys[i].Name == name) return static_cast<int>(i);
  return -1;
}

// The parser's events, gathered straight into the values of the known keys. Parsing
// stops at the first refusal (returning false stops nlohmann's parser), whose reason is
// kept.
class ObjectEvents {
 public:
  std::string Refusal;                 // a refusal found while parsing
  bool RootIsObject = false;
  std::optional<std::string> Unknown;  // the first unknown key, in the object's order
  KeyValue Values[KeyCount];

  bool null() { return Put(Scalar{}); }
  bool boolean(bool b) {
    Scalar s;
    s.Kind = Scalar::Type::Boolean;
    s.Boolean = b;
    return Put(std::move(s));
  }
  bool number_integer(Json::number_integer_t n) {
    Scalar s;
    s.Kind = Scalar::Type::Integer;
    s.Integer = n;
    return Put(std::move(s));
  }
  bool number_unsigned(Json::number_unsigned_t n) {
    Scalar s;
    s.Kind = Scalar::Type::Unsigned;
    s.Unsigned = n;
    return Put(std::move(s));
  }
  bool number_float(Json::number_float_t x, const Json::string_t&) {
    Scalar s;
    s.Kind = Scalar::Type::Float;
    s.Float = x;
    return Put(std::move(s));
  }
  bool string(Json::string_t& text) {
    Scalar s;
    s.Kind = Scalar::Type::String;
    s.Text = std::move(text);
    return Put(std::move(s));
  }
  bool String(std::string_view text) {
    if (!current_) return true;  // the value of an unknown key is not kept
    Scalar s;
    s.Kind = Scalar::Type::String;
    s.Text = std::string(text);
    return Put(std::move(s));
  }
  bool binary(Json::binary_t&) { return Put(Scalar{}); }

  bool start_object(std::size_t) {
    if (!Open()) return false;
    if (depth_ == 1) {
      RootIsObject = true;
    } else if (depth_ == 2 && current_) {
      current_->Present = true;
      current_->Nested = true;
    } else if (depth_ == 3 && current_) {
      current_->Nested = true;
    }
    return true;
  }
  bool end_object() {
    --depth_;
    if (depth_ == 1) current_ = nullptr;
    return true;
  }
  bool start_array(std::size_t) {
    if (!Open()) return false;
    if (depth_ == 2 && current_) {
      current_->Present = true;
      current_->IsArray = true;
      current_->Items.reserve(4);  // the edges: two or four, grown once
    } else if (depth_ == 3 && current_) {
      current_->Nested = true;
    }
    return true;
  }
  bool end_array() {
    --depth_;
    if (depth_ == 1) current_ = nullptr;
    return true;
  }

  bool key(Json::string_t& name) { return Key(name); }
  bool Key(std::string_view name) {
    if (depth_ != 1) return true;
    // The known keys seen are bits; only unknown ones are kept as texts.
    const int index = KeyIndex(name);
    // An unknown name goes into a hashed set: a line of a million bytes may name some
    // hundred thousand keys, and comparing each with every one before it would take
    // seconds.
    const bool seen = index >= 0 ? (knownSeen_ >> index & 1u) != 0 : !unknownSeen_.emplace(name).second;
    if (seen) {
      Refusal = std::string(messages::ObjectDuplicateKey) + Quoted(name) + std::string(messages::ObjectDuplicateKeySuffix);
      return false;
    }
    current_ = index >= 0 ? &Values[index] : nullptr;
    if (index >= 0) {
      knownSeen_ |= 1u << index;
    } else {
      if (!Unknown) Unknown = std::string(name);
    }
    return true;
  }

  template <typename Exception>
  bool parse_error(std::size_t position, const std::string&, const Exception& e) {
    // A number beyond the double range (1e400) is well-formed JSON the reader cannot hold.
    if constexpr (std::is_same_v<Exception, nlohmann::detail::out_of_range>) {
      Refusal = std::string(messages::ObjectNumberOutOfRange) + std::to_string(position) + ")";
    } else {
      Refusal = std::string(messages::ObjectNotJson) + std::to_string(e.byte) + ")";
    }
    return false;
  }

 private:
  bool Open() {
    if (depth_ >= MaxObjectNesting) {
      Refusal = std::string(messages::ObjectTooDeep);
      return false;
    }
    ++depth_;
    return true;
  }

  // A scalar where it lands: the value of a known key at the object's top level, or an
  // element of its array.
  bool Put(Scalar s) {
    if (!current_) return true;
    if (depth_ == 1) {
      current_->Present = true;
      current_->Value = std::move(s);
      current_ = nullptr;
    } else if (depth_ == 2 && current_->IsArray) {
      current_->Items.push_back(std::move(s));
    }
    return true;
  }

  int depth_ = 0;
  KeyValue* current_ = nullptr;
  std::uint32_t knownSeen_ = 0;  // bit i: Keys[i] was named
  std::unordered_set<std::string> unknownSeen_;
};
static_assert(KeyCount <= 32, "the known keys seen are the bits of one word");

// The plain form of an object, read without the general parser: what nearly every batch
// line is. It takes a subset of JSON — one object whose members' values are numbers,
// strings of printable ASCII without escapes, true, false, null, or arrays of these — and
// gives the events the general parser gives for the same text, in the same order, with
// the same values (a number without a fraction or exponent is an integer, signed when it
// has a minus, as that parser reads it; any other number is read by std::from_chars,
// correctly rounded as strtod is). At anything outside the subset — an escape, a byte
// beyond ASCII, a nested container, an integer beyond 64 bits, a number that is not a
// normal double, any fault of syntax — and at any refusal of the events, it gives up, and
// the general parser reads the text afresh: every refusal is that parser's, word for word.
class PlainObjectScanner {
 public:
  PlainObjectScanner(std::string_view text, ObjectEvents& events)
      : p_(text.data()), end_(text.data() + text.size()), events_(events) {}

  // True when the whole text was read and every event taken.
  bool Scan() {
    SkipBlanks();
    if (!Take('{') || !events_.start_object(0)) return false;
    SkipBlanks();
    if (Take('}')) return events_.end_object() && AtEnd();
    while (true) {
      std::string_view name;
      if (!PlainString(name) || !events_.Key(name)) return false;
      SkipBlanks();
      if (!Take(':')) return false;
      SkipBlanks();
      if (!Member()) return false;
      SkipBlanks();
      if (Take('}')) return events_.end_object() && AtEnd();
      if (!Take(',')) return false;
      SkipBlanks();
    }
  }

 private:
  bool AtEnd() {
    SkipBlanks();
    return p_ == end_;
  }
  void SkipBlanks() {
    while (p_ != end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r')) ++p_;
  }
  bool Take(char c) {
    if (p_ == end_ || *p_ != c) return false;
    ++p_;
    return true;
  }

  bool Member() {
    if (!Take('[')) return Scalar();
    if (!events_.start_array(0)) return false;
    SkipBlanks();
    if (Take(']')) return events_.end_array();
    while (true) {
      if (!Scalar()) return false;
      SkipBlanks();
      if (Take(']')) return events_.end_array();
      if (!Take(',')) return false;
      SkipBlanks();
    }
  }

  bool Scalar() {
    if (p_ == end_) return false;
    switch (*p_) {
      case '"': {
        std::string_view text;
        return PlainString(text) && events_.String(text);
      }
      case 't': return Word("true") && events_.boolean(true);
      case 'f': return Word("false") && events_.boolean(false);
      case 'n': return Word("null") && events_.null();
      default: return Number();
    }
  }

  bool Word(std::string_view word) {
    if (static_cast<std::size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) return false;
    p_ += word.size();
    return true;
  }

  // A string of printable ASCII (0x20..0x7F) without '"' and '\', its content at text.
  bool PlainString(std::string_view& text) {
    if (!Take('"')) return false;
    const char* first = p_;
    while (p_ != end_) {
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        text = std::string_view(first, static_cast<std::size_t>(p_ - first));
        ++p_;
        return true;
      }
      if (c < 0x20 || c >= 0x80 || c == '\\') return false;
      ++p_;
    }
    return false;
  }

  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

  // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?, JSON's number.
  bool Number() {
    const char* first = p_;
    const bool negative = Take('-');
    if (p_ == end_ || !IsDigit(*p_)) return false;
    if (*p_ == '0') {
      ++p_;
    } else {
      while (p_ != end_ && IsDigit(*p_)) ++p_;
    }
    const char* integerEnd = p_;
    bool floating = false;
    if (Take('.')) {
      floating = true;
      if (!Digits()) return false;
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
      floating = true;
      ++p_;
      if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (!Digits()) return false;
    }
    if (floating) {
      double x = 0.0;
      const std::from_chars_result r = std::from_chars(first, p_, x, std::chars_format::general);
      if (r.ec != std::errc() || r.ptr != p_ || !std::isnormal(x)) return false;
      return events_.number_float(x, empty_);
    }
    std::uint64_t magnitude = 0;
    for (const char* d = first + (negative ? 1 : 0); d != integerEnd; ++d) {
      const auto digit = static_cast<std::uint64_t>(*d - '0');
      if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return false;
      magnitude = 10 * magnitude + digit;
    }
    if (!negative) return events_.number_unsigned(magnitude);
    constexpr std::uint64_t lowest = std::uint64_t{1} << 63;  // |INT64_MIN|
    if (magnitude > lowest) return false;
    return events_.number_integer(magnitude == lowest ? std::numeric_limits<std::int64_t>::min()
                                                      : -static_cast<std::int64_t>(magnitude));
  }

  bool Digits() {
    const char* first = p_;
    while (p_ != end_ && IsDigit(*p_)) ++p_;
    return p_ != first;
  }

  const char* p_;
  const char* end_;
  ObjectEvents& events_;
  Json::string_t empty_;  // number_float's text argument, which the events do not read
};

RequirementReading Refused(std::string message) { return {std::nullopt, std::move(message)}; }

}  // namespace

std::string TooLongMessage() { return std::string(messages::ObjectTooLong); }

std::optional<std::string> CombinationFault(const RequirementInput& r) {
  if (r.Filter.Variant && !r.Filter.Any()) return std::string(messages::ObjectVariantAlone);
  if (r.Filter.Quantized() && r.Filter.Form != FilterForm::Sos && r.Filter.Header != HeaderLayout::C)
    return std::string(messages::ObjectWordLengthAlone);
  if (r.Ladder && r.Filter.Any()) return std::string(messages::ObjectLadderWithFilter);
  if (r.Ladder && r.Order) return std::string(messages::ObjectLadderWithOrder);
  if (r.AllApproximations && !r.Ladder) return std::string(messages::ObjectAllWithoutLadder);
  if (const long values = ResponseValuesOf(r); values > MaxResponseValues) {
    const long points = *r.Filter.ResponsePoints;
    return std::string(messages::ObjectResponseTooLarge) + std::to_string(values / points) + " x " +
           std::to_string(points) + std::string(messages::ObjectResponseTooLargeSuffix);
  }
  if (r.FieldsOrFull() == AnswerFields::Order && (r.Order || r.Ladder || r.Filter.Any()))
    return std::string(messages::ObjectFieldsOrderAlone);
  if (r.FieldsOrFull() == AnswerFields::Numbers && r.Ladder) return std::string(messages::ObjectFieldsNumbersLadder);
  return std::nullopt;
}

RequirementReading ReadRequirementObject(std::string_view text, ObjectSource source, NumberTexts numberTexts) {
  if (text.size() > MaxObjectBytes) return Refused(TooLongMessage());
  // A file with nothing in it but JSON's blanks says so, rather than "not JSON" at a byte
  // the user cannot see. (A blank batch line is the batch loop's business.)
  if (source == ObjectSource::File && text.find_first_not_of(" \t\r\n") == std::string_view::npos)
    return Refused(std::string(messages::FileEmpty));
  ObjectEvents events;
  if (!PlainObjectScanner(text, events).Scan()) {
    events = ObjectEvents();
    if (!Json::sax_parse(text, &events)) return Refused(std::move(events.Refusal));
  }
  if (!events.RootIsObject) return Refused(std::string(messages::ObjectNotObject));
  if (events.Unknown) return Refused(std::string(messages::ObjectUnknownKey) + Quoted(*events.Unknown));
  for (std::size_t i = 0; i < KeyCount; ++i) {
    const bool required = Keys[i].Required || (i == VersionKey && source == ObjectSource::File);
    if (required && !events.Values[i].Present)
      return Refused(std::string(messages::ObjectMissingKey) + Quoted(Keys[i].Name));
  }
  RequirementInput requirement;
  for (std::size_t i = 0; i < KeyCount; ++i) {
    if (!events.Values[i].Present) continue;
    events.Values[i].NumberTextsOnDemand = numberTexts == NumberTexts::OnDemand;
    if (auto fault = Keys[i].Read(events.Values[i], requirement)) return Refused(std::move(*fault));
  }
  if (auto fault = CombinationFault(requirement)) return Refused(std::move(*fault));
  return {std::move(requirement), std::string()};
}

std::optional<std::string> ReadRequirementKey(std::string_view key, std::string_view text, RequirementInput& into) {
  const int index = KeyIndex(key);
  if (index < 0) return std::string(messages::ObjectUnknownKey) + Quoted(key);
  KeyValue value;
  value.Present = true;
  value.Value.Kind = Scalar::Type::String;
  value.Value.Text = std::string(text);
  return Keys[index].Read(value, into);
}

std::optional<std::string> ReadRequirementEdges(const std::vector<std::string>& edges, RequirementInput& into) {
  KeyValue value;
  value.Present = true;
  value.IsArray = true;
  for (const std::string& edge : edges) {
    Scalar s;
    s.Kind = Scalar::Type::String;
    s.Text = edge;
    value.Items.push_back(std::move(s));
  }
  return ReadEdges(value, into);
}

}  // namespace kalvorin::core
