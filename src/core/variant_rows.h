#pragma once

// The variant rows of the result table as pure computations: from DesignState and the
// current choices to the texts of each row's cells, with the exact numbers behind them.
//
// A row has the cells: first tolerance, second tolerance, F1, F2, and for bandpass and
// bandstop F3, F4. The tolerances are shown in the selected system (converted from the
// row's ripple and attenuation in dB), the edges un-warped for a digital design
// (f = atan(w)·Fs/π) and written through FormatNumber. A variant the engine did not
// produce, or that the approximation excludes, shows "*******" in every cell; so does a
// row with a value that is not finite, or with a ripple too small to define a filter
// (below the normal double range).
//
// Lowpass and highpass have variants 1..7, bandpass and bandstop 1..11.

#include <optional>
#include <string>
#include <vector>

#include "core/requirement.h"
#include "engine/band_geometry.h"
#include "engine/design_state.h"

namespace kalvorin::core {

// What a row computation reads besides DesignState.
struct RowContext {
  engine::FilterKind FilterKind = engine::FilterKind::Bandpass;
  engine::Approximation Approximation = engine::Approximation::ZolotarevCauer;
  engine::ToleranceSystem ToleranceSystem = engine::ToleranceSystem::Decibels;  // the system to show
  char Separator = ',';
  // False: the rows carry their numbers only and no cell texts (Cells stays empty), for a
  // reader that shows none of them: an answer of numbers, a filter built from a row.
  bool WithCells = true;
};

struct VariantRow {
  int Number = 0;          // 1..11
  bool Available = false;  // false: every cell is "*******"
  // 4 cells (lowpass, highpass) or 6 (bandpass, bandstop): tolerance 1, tolerance 2,
  // F1, F2[, F3, F4]; none when the context asked for no cells.
  std::vector<std::string> Cells;
  // The exact numbers behind the two tolerance cells (in the shown system), for the
  // re-expression of a switch of systems; empty when the row is not available.
  std::optional<double> FirstExact;
  std::optional<double> SecondExact;
  // The row's ripple and attenuation in dB and its edges as shown (un-warped); set only
  // when Available.
  double Ripple_dB = 0.0;
  double Attenuation_dB = 0.0;
  std::vector<double> Edges;
  // The same edges as the design record stores them (pre-warped for a digital design),
  // the edges the filter of the variant is built on; set only when Available.
  std::vector<double> StoredEdges;
};

// The rows one by one. ShowVariant8 .. ShowVariant11 give nothing for lowpass and
// highpass.
VariantRow ShowVariant1(const engine::DesignState& state, const RowContext& ctx);
VariantRow ShowVariant2(const engine::DesignState& state, const RowContext& ctx);
VariantRow ShowVariant3(const engine::DesignState& state, const RowContext& ctx);
VariantRow ShowVariant4(const engine::DesignState& state, const RowContext& ctx);
VariantRow ShowVariant5(const engine::DesignState& state, const RowContext& ctx);
VariantRow ShowVariant6(const engine::DesignState& state, const RowContext& ctx);
VariantRow ShowVariant7(const engine::DesignState& state, const RowContext& ctx);
std::optional<VariantRow> ShowVariant8(const engine::DesignState& state, const RowContext& ctx);
std::optional<VariantRow> ShowVariant9(const engine::DesignState& state, const RowContext& ctx);
std::optional<VariantRow> ShowVariant10(const engine::DesignState& state, const RowContext& ctx);
std::optional<VariantRow> ShowVariant11(const engine::DesignState& state, const RowContext& ctx);

// All rows of the filter kind, in variant order (7 or 11).
std::vector<VariantRow> ShowVariants(const engine::DesignState& state, const RowContext& ctx);

// --- The geometry the rows use (stored, possibly pre-warped, edge values) ---

// p·q/x: the mirror of x about the geometric centre √(p·q).
double GeometricMirror(double p, double q, double x);

using engine::BandEdges;

// A bandpass row with passband P2..P3: the requirement's stopband edge that binds
// (engine::HarderStopEdgeOf of F1, P2, P3, F4) is kept, the other is its mirror.
BandEdges SymmetrizeBandpass(const engine::DesignState& state, double P2, double P3);
// A bandstop row with passbands ending at P1 and beginning at P4: likewise for F2, F3.
BandEdges SymmetrizeBandstop(const engine::DesignState& state, double P1, double P4);

// k, 0 < k <= 1, by which both passband edges widen symmetrically about the passband's
// geometric centre until the binding stopband edge lies at AchievedSelectivity (bandpass
// and bandstop; closed form for analog and digital designs).
double SymmetricWideningFactor(const engine::DesignState& state, engine::FilterKind kind);

}  // namespace kalvorin::core
