#pragma once

// The four tolerance systems and every conversion between them.
//
// A tolerance system is an engine::ToleranceSystem (the selector's items "dA , A0",
// "Dp , Ds", "D1 , D2", "E1 , E2"); DesignState::ShownToleranceSystem and the conversion
// codes use its number 1..4 (engine::SystemNumber). A conversion code is from·10 + to
// with from and to system numbers; the twelve codes with from != to convert, every other
// code returns the value unchanged.
//
//   dA = -20·log10(1 - Dp) = -20·log10((1 - D1)/(1 + D1)) = 10·log10(1 + E1²)
//   A0 = -20·log10(Ds)     = -20·log10(D2/(1 + D1))       = 10·log10(1 + E2²)
//
// dA and A0 are attenuations in dB; Dp, Ds amplitude tolerances with largest gain 1;
// D1, D2 amplitude tolerances about 1; E1, E2 the ripple factors εp, εs. Only D2 is
// coupled to the other value of its pair (through 1 + D1).

#include <optional>
#include <string>
#include <string_view>

#include "engine/types.h"

namespace kalvorin::core {

// The conversion code from system `from` to system `to`.
constexpr int ConversionCode(engine::ToleranceSystem from, engine::ToleranceSystem to) {
  return engine::SystemNumber(from) * 10 + engine::SystemNumber(to);
}

// P, a passband value in the source system of code, in the target system.
double ConvertPassbandValue(int code, double P);

// S, a stopband value in the source system of code, in the target system. P is the
// passband value of the same pair in the source system (D2 depends on D1).
double ConvertStopbandValue(int code, double P, double S);

// A tolerance pair in dB.
struct DecibelPair {
  double dA = 0.0;  // passband ripple, dB
  double A0 = 0.0;  // stopband attenuation, dB
};

// The requirement's two values in `system` converted to dB, as the design run does it
// (for "D1 , D2" A0 is formed from the unconverted D1).
DecibelPair ToDecibels(engine::ToleranceSystem system, double first, double second);

// Captions that follow the shown system: the two tolerance columns of the table and the
// two labels of the requirements dialog (the dialog labels of Dp, D1, E1 and of Ds, D2,
// E2 begin with five spaces).
struct ToleranceCaptions {
  std::string_view TableFirst;
  std::string_view TableSecond;
  std::string_view DialogFirst;
  std::string_view DialogSecond;
};
ToleranceCaptions CaptionsFor(engine::ToleranceSystem system);

// One tolerance cell as a front end keeps it: the text shown, and the exact number that
// text was made from. Exact is empty for a text the user typed (or edited since), and
// then the text is what counts. Re-expressing from Exact instead of the rounded text
// keeps a switch of systems from drifting the requirement.
struct ToleranceCell {
  std::string Text;
  std::optional<double> Exact;
};

// The number a cell stands for: Exact when the cell still shows the text made from it
// (FormatNumber(*Exact) == Text), otherwise the number of Text. Throws ConversionError
// when the text has to be read and is not a number.
double CellValue(const ToleranceCell& cell, char separator);

// Which row a re-expression works on: the requirement row or a variant row (only
// variant rows may show "*******").
enum class RowKind { Requirement, Variant };

// Rewrites the two tolerance cells of one row for a switch of the shown system by code:
//  - an empty cell (or, in a variant row, a "*******" cell) leaves the row as it is;
//  - both values 0 leave the row as it is;
//  - a variant row switched from "D1 , D2" with one value 0 shows "*******" in both cells;
//  - otherwise each non-zero value is converted (the stopband one with the passband
//    value of the pair) and written through FormatNumber with its new Exact; a zero
//    stays as it stands.
// A converted value that is not finite makes a variant row "*******"; in the requirement
// row that cell keeps the user's text. Throws ConversionError when a text that has to be
// read is not a number; the row is then unchanged.
void ReexpressRow(RowKind kind, int code, ToleranceCell& passband, ToleranceCell& stopband,
                  char separator);

}  // namespace kalvorin::core
