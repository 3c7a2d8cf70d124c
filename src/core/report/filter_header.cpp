#include "core/report/filter_header.h"

#include "core/format_number.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace kalvorin::core {
namespace {

using engine::Section;

// The shortest text that reads back as x, as a C floating constant: "0.5", "1e-07",
// "1.0" for a whole number (so that a float constant can take its suffix). A negative zero
// (a zero coefficient times a negative gain, or negated) is the 0 it equals.
template <typename T>
std::string CNumber(T x) {
  if (x == T(0)) x = T(0);
  char buffer[48];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, x).ptr;
  std::string text(buffer, end);
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

std::string FloatNumber(double x) { return CNumber(static_cast<float>(x)) + "f"; }

struct Names {
  std::string Prefix;  // kalvorin_v1
  std::string Macro;   // KALVORIN_V1
};

Names NamesOf(int variant) {
  return {"kalvorin_v" + std::to_string(variant), "KALVORIN_V" + std::to_string(variant)};
}

void Opening(std::ostringstream& out, const HeaderSubject& s, const Names& n, const char* what, const char* guardSuffix) {
  out << "/* " << what << "\n"
      << " * The filter of variant " << s.Variant << ", designed by Kalvorin: " << s.Sections.size()
      << " second-order sections, sampling frequency " << ShortestNumberText(s.SamplingFrequency) << ".\n"
      << " * The sections are scaled so that the gain from the input to every section's\n"
      << " * output peaks at 1 (the last one carries the rest of the filter's gain).\n"
      << " */\n"
      << "#ifndef " << n.Macro << guardSuffix << "_H\n"
      << "#define " << n.Macro << guardSuffix << "_H\n\n"
      << "#include <stdint.h>\n\n"
      << "#define " << n.Macro << "_SECTIONS " << s.Sections.size() << "\n\n";
}

void Closing(std::ostringstream& out, const Names& n, const char* guardSuffix) {
  out << "#endif /* " << n.Macro << guardSuffix << "_H */\n";
}

void WriteCLayout(std::ostringstream& out, const HeaderSubject& s) {
  const Names n = NamesOf(s.Variant);
  Opening(out, s, n, "Second-order sections in C99.", "");
  const std::string K = n.Macro + "_SECTIONS";
  out << "/* Each section {b0, b1, b2, a1, a2}:\n"
      << " *   H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2). */\n";
  out << "static const double " << n.Prefix << "_sos[" << K << "][5] = {\n";
  for (const Section& c : s.Sections) {
    out << "    {" << CNumber(c[0]) << ", " << CNumber(c[1]) << ", " << CNumber(c[2]) << ", " << CNumber(c[4]) << ", "
        << CNumber(c[5]) << "},\n";
  }
  out << "};\n\n";
  out << "static const float " << n.Prefix << "_sos_f[" << K << "][5] = {\n";
  for (const Section& c : s.Sections) {
    out << "    {" << FloatNumber(c[0]) << ", " << FloatNumber(c[1]) << ", " << FloatNumber(c[2]) << ", "
        << FloatNumber(c[4]) << ", " << FloatNumber(c[5]) << "},\n";
  }
  out << "};\n\n";
  for (const char* type : {"double", "float"}) {
    const bool isFloat = type[0] == 'f';
    const std::string array = n.Prefix + (isFloat ? "_sos_f" : "_sos");
    out << "/* One sample through the cascade in transposed direct form II; state[k] holds the\n"
        << " * two values of section k and starts at zero:\n"
        << " *   y = b0 x + s0,  s0 = b1 x - a1 y + s1,  s1 = b2 x - a2 y. */\n"
        << "static inline " << type << " " << n.Prefix << "_filter" << (isFloat ? "_f" : "") << "(" << type
        << " state[" << K << "][2], " << type << " x) {\n"
        << "    int k;\n"
        << "    for (k = 0; k < " << K << "; ++k) {\n"
        << "        const " << type << " *c = " << array << "[k];\n"
        << "        const " << type << " y = c[0] * x + state[k][0];\n"
        << "        state[k][0] = c[1] * x - c[3] * y + state[k][1];\n"
        << "        state[k][1] = c[2] * x - c[4] * y;\n"
        << "        x = y;\n"
        << "    }\n"
        << "    return x;\n"
        << "}\n\n";
  }
  if (s.Fixed) {
    const QuantizedCascade& q = *s.Fixed;
    out << "/* Fixed point: " << q.WordLength << "-bit two's-complement coefficients, each section's\n"
        << " * {b0, b1, b2, a1, a2} as integers with the value c / 2^F, F = " << n.Prefix << "_shift[k].\n"
        << " * The quantized filter is " << (q.Stable ? "stable" : "UNSTABLE");
    if (s.FixedMeetsRequirement) out << " and " << (*s.FixedMeetsRequirement ? "meets" : "does NOT meet") << " the requirement";
    out << ".\n */\n"
        << "#define " << n.Macro << "_WORD_LENGTH " << q.WordLength << "\n"
        << "#define " << n.Macro << "_SIGNAL_BITS " << SignalBits << "\n\n"
        << "static const int32_t " << n.Prefix << "_fixed[" << K << "][5] = {\n";
    for (const auto& c : q.Integers) {
      out << "    {" << c[0] << ", " << c[1] << ", " << c[2] << ", " << c[3] << ", " << c[4] << "},\n";
    }
    out << "};\n\n"
        << "static const int " << n.Prefix << "_shift[" << K << "] = {";
    for (std::size_t k = 0; k < q.Shifts.size(); ++k) out << (k ? ", " : "") << q.Shifts[k];
    out << "};\n\n";
    const long long full = 1LL << (SignalBits - 1);
    out << "/* A value saturated to the signal range [-2^23, 2^23 - 1]. */\n"
        << "static inline int32_t " << n.Prefix << "_saturate(int64_t v) {\n"
        << "    if (v > " << (full - 1) << ") return " << (full - 1) << ";\n"
        << "    if (v < -" << full << ") return -" << full << ";\n"
        << "    return (int32_t)v;\n"
        << "}\n\n"
        << "/* One sample through the cascade in direct form I on " << SignalBits << "-bit samples (held in\n"
        << " * int32_t); state[k] = {x[n-1], x[n-2], y[n-1], y[n-2]} of section k, from zero:\n"
        << " *   acc  = b0 x[n] + b1 x[n-1] + b2 x[n-2] - a1 y[n-1] - a2 y[n-2]   (64 bits, exact:\n"
        << " *          every product is below 2^54)\n"
        << " *   y[n] = saturate(floor((acc + 2^(F-1)) / 2^F))                     (round half up)\n"
        << " * The input is saturated to the signal range too. */\n"
        << "static inline int32_t " << n.Prefix << "_filter_fixed(int32_t state[" << K << "][4], int32_t input) {\n"
        << "    int32_t x = " << n.Prefix << "_saturate(input);\n"
        << "    int k;\n"
        << "    for (k = 0; k < " << K << "; ++k) {\n"
        << "        const int32_t *c = " << n.Prefix << "_fixed[k];\n"
        << "        const int F = " << n.Prefix << "_shift[k];\n"
        << "        int32_t *z = state[k];\n"
        << "        int64_t acc = (int64_t)c[0] * x + (int64_t)c[1] * z[0] + (int64_t)c[2] * z[1]\n"
        << "                    - (int64_t)c[3] * z[2] - (int64_t)c[4] * z[3];\n"
        << "        int32_t y;\n"
        << "        if (F > 0) {\n"
        << "            /* floor division by 2^F, written out for negative sums */\n"
        << "            acc += (int64_t)1 << (F - 1);\n"
        << "            acc = acc >= 0 ? (acc >> F) : -((-acc - 1) >> F) - 1;\n"
        << "        }\n"
        << "        y = " << n.Prefix << "_saturate(acc);\n"
        << "        z[1] = z[0];\n"
        << "        z[0] = x;\n"
        << "        z[3] = z[2];\n"
        << "        z[2] = y;\n"
        << "        x = y;\n"
        << "    }\n"
        << "    return x;\n"
        << "}\n\n";
  }
  Closing(out, n, "");
}

void WriteCmsis(std::ostringstream& out, HeaderLayout layout, const HeaderSubject& s) {
  const Names n = NamesOf(s.Variant);
  const char* suffix = layout == HeaderLayout::CmsisF32 ? "_CMSIS_F32" : layout == HeaderLayout::CmsisQ15 ? "_CMSIS_Q15" : "_CMSIS_Q31";
  Opening(out, s, n, "Biquad coefficients in the layout of the CMSIS-DSP biquad cascade functions.", suffix);
  const std::string K = n.Macro + "_SECTIONS";
  out << "/* The library's stages compute\n"
      << " *   y[n] = b0 x[n] + b1 x[n-1] + b2 x[n-2] + a1 y[n-1] + a2 y[n-2],\n"
      << " * so the a1, a2 below are the negated denominator coefficients of\n"
      << " *   H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2).\n";
  if (layout == HeaderLayout::CmsisF32) {
    out << " * Per stage {b0, b1, b2, a1, a2}: for arm_biquad_cascade_df1_init_f32 (state of\n"
        << " * 4 values per stage) and arm_biquad_cascade_df2T_init_f32 (2 per stage). */\n"
        << "#define " << n.Macro << "_NUM_STAGES " << s.Sections.size() << "\n\n"
        << "static const float " << n.Prefix << "_cmsis_f32[5 * " << K << "] = {\n";
    for (const Section& c : s.Sections) {
      out << "    " << FloatNumber(c[0]) << ", " << FloatNumber(c[1]) << ", " << FloatNumber(c[2]) << ", "
          << FloatNumber(-c[4]) << ", " << FloatNumber(-c[5]) << ",\n";
    }
    out << "};\n\n";
    Closing(out, n, suffix);
    return;
  }
  const QuantizedCascade q = CmsisCascade(layout, s.Sections);
  const int postShift = CmsisPostShift(layout, q);
  const bool q15 = layout == HeaderLayout::CmsisQ15;
  if (q15) {
    out << " * Per stage {b0, 0, b1, b2, a1, a2} (the zero pads for 16-bit SIMD loads), Q15 values\n"
        << " * scaled by 2^-postShift: for arm_biquad_cascade_df1_init_q15 with postShift =\n"
        << " * " << n.Macro << "_POST_SHIFT (state of 4 values per stage).\n";
  } else {
    out << " * Per stage {b0, b1, b2, a1, a2}, Q31 values scaled by 2^-postShift: for\n"
        << " * arm_biquad_cascade_df1_init_q31 with postShift = " << n.Macro << "_POST_SHIFT\n"
        << " * (state of 4 values per stage).\n";
  }
  out << " * A coefficient c stands for c * 2^(postShift - " << (q15 ? 15 : 31) << "). The quantized filter is "
      << (q.Stable ? "stable" : "UNSTABLE");
  if (s.CmsisMeetsRequirement) out << " and " << (*s.CmsisMeetsRequirement ? "meets" : "does NOT meet") << " the requirement";
  out << ". */\n"
      << "#define " << n.Macro << "_NUM_STAGES " << s.Sections.size() << "\n"
      << "#define " << n.Macro << "_POST_SHIFT " << postShift << "\n\n"
      << "static const " << (q15 ? "int16_t " : "int32_t ") << n.Prefix << (q15 ? "_cmsis_q15[6 * " : "_cmsis_q31[5 * ")
      << K << "] = {\n";
  for (const auto& c : q.Integers) {
    // Negating a rounded value is exact: the word is symmetric (|c| ≤ 2^(B−1) − 1).
    out << "    " << c[0] << ", ";
    if (q15) out << "0, ";
    out << c[1] << ", " << c[2] << ", " << -static_cast<long long>(c[3]) << ", " << -static_cast<long long>(c[4])
        << ",\n";
  }
  out << "};\n\n";
  Closing(out, n, suffix);
}

}  // namespace

QuantizedCascade CmsisCascade(HeaderLayout layout, const std::vector<Section>& scaled) {
  if (layout == HeaderLayout::CmsisQ15) return QuantizeCascadeCommonShift(scaled, 16, 15);
  return QuantizeCascadeCommonShift(scaled, 32, 31);
}

int CmsisPostShift(HeaderLayout layout, const QuantizedCascade& cascade) {
  const int fraction = layout == HeaderLayout::CmsisQ15 ? 15 : 31;
  return cascade.Shifts.empty() ? 0 : fraction - cascade.Shifts.front();
}

std::string FilterHeader(HeaderLayout layout, const HeaderSubject& subject) {
  std::ostringstream out;
  if (layout == HeaderLayout::C) {
    WriteCLayout(out, subject);
  } else {
    WriteCmsis(out, layout, subject);
  }
  return out.str();
}

}  // namespace kalvorin::core
