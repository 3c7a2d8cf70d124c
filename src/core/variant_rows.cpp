#include "core/variant_rows.h"

#include <cfloat>
#include <cmath>
#include <string>

#include "core/format_number.h"
#include "core/messages.h"
#include "core/tolerance.h"
#include "engine/approximation.h"
#include "engine/band_geometry.h"
#include "engine/edge_scale.h"

namespace kalvorin::core {

namespace {

using engine::DesignState;
using engine::NoResult;
using engine::OverflowSentinel;

using engine::Approximation;
using engine::FilterKind;

std::size_t CellCount(FilterKind kind) { return HasFourEdges(kind) ? 6 : 4; }

VariantRow Unavailable(int number, const RowContext& ctx) {
  VariantRow row;
  row.Number = number;
  row.Available = false;
  if (ctx.WithCells) row.Cells.assign(CellCount(ctx.FilterKind), std::string(messages::Unavailable));
  return row;
}

// One row from its ripple R and attenuation A (dB) and its edges as stored (pre-warped for
// a digital design): the tolerance pair in the shown system, the edges turned back to the
// user's frequency scale, every number through FormatNumber. A row whose numbers are not
// all finite, that carries the engine's overflow sentinel (a result that left the double
// range at a high order), whose ripple is below the normal double range (a zero or
// subnormal ripple defines no filter), or with an edge that is not a positive frequency
// (one of the marks -1, -100, -100 - N of a search not made or failed), is shown as
// unavailable instead.
//
// The rows are computed on the record at the engine's scale (edge_scale.h: its edges and
// every frequency result divided by 2^e, as the engine designed them), where the
// products of the band geometry stay in range; each row's edges are multiplied by 2^e
// here, before they are un-warped and written.
VariantRow MakeRow(int number, double R, double A, std::vector<double> edges, const DesignState& state,
                   const RowContext& ctx, int e) {
  const int code = ConversionCode(engine::ToleranceSystem::Decibels, ctx.ToleranceSystem);
  const double first = ConvertPassbandValue(code, R);
  const double second = ConvertStopbandValue(code, R, A);
  if (!std::isfinite(R) || !std::isfinite(A) || !(R >= DBL_MIN) || A == OverflowSentinel ||
      !std::isfinite(first) || !std::isfinite(second))
    return Unavailable(number, ctx);
  for (double& f : edges) {
    if (!(f > 0.0)) return Unavailable(number, ctx);
    if (e != 0) f = std::ldexp(f, e);  // most records are at the user's scale already
    if (!std::isfinite(f)) return Unavailable(number, ctx);
  }
  std::vector<double> stored = edges;
  for (double& f : edges) {
    f = UnWarp(f, state.SamplingFrequency);
    if (!std::isfinite(f)) return Unavailable(number, ctx);
  }
  VariantRow row;
  row.Number = number;
  row.Available = true;
  row.Ripple_dB = R;
  row.Attenuation_dB = A;
  row.FirstExact = first;
  row.SecondExact = second;
  if (ctx.WithCells) {
    row.Cells.reserve(2 + edges.size());
    row.Cells.push_back(FormatNumber(first, ctx.Separator));
    row.Cells.push_back(FormatNumber(second, ctx.Separator));
    for (double f : edges) row.Cells.push_back(FormatNumber(f, ctx.Separator));
  }
  row.Edges = std::move(edges);
  row.StoredEdges = std::move(stored);
  return row;
}

std::vector<double> Edges(const BandEdges& e) { return {e.F1, e.F2, e.F3, e.F4}; }

// Variants 1 to 3 share their edges: the requirement's own, symmetrized for band kinds.
std::vector<double> NominalEdges(const DesignState& s, FilterKind kind) {
  switch (kind) {
    case FilterKind::Bandpass: return Edges(SymmetrizeBandpass(s, s.F2, s.F3));
    case FilterKind::Bandstop: return Edges(SymmetrizeBandstop(s, s.F1, s.F4));
    default: return {s.F1, s.F2};
  }
}

}  // namespace

double GeometricMirror(double p, double q, double x) { return p * q / x; }

namespace {

// The binding stopband edge of the stored requirement with the passband edges replaced.
bool UpperStopEdgeBinds(FilterKind kind, const BandEdges& edges) {
  return engine::HarderStopEdgeOf(kind, edges).Edge == engine::StopEdge::Upper;
}

}  // namespace

BandEdges SymmetrizeBandpass(const DesignState& s, double P2, double P3) {
  if (UpperStopEdgeBinds(FilterKind::Bandpass, {s.F1, P2, P3, s.F4}))
    return {GeometricMirror(P2, P3, s.F4), P2, P3, s.F4};
  return {s.F1, P2, P3, GeometricMirror(P2, P3, s.F1)};
}

BandEdges SymmetrizeBandstop(const DesignState& s, double P1, double P4) {
  if (UpperStopEdgeBinds(FilterKind::Bandstop, {P1, s.F2, s.F3, P4}))
    return {P1, GeometricMirror(P1, P4, s.F3), s.F3, P4};
  return {P1, s.F2, GeometricMirror(P1, P4, s.F2), P4};
}

// With the passband product fixed (a·b = F2·F3 for bandpass, F1·F4 for bandstop), the
// condition that the binding stopband edge sits at prototype frequency ON is a quadratic
// in k, k² - 2c·k - r = 0, whose root in (0, 1] is k = c + √(c² + r). This is plain algebra
// on the stored edges, so it holds unchanged for pre-warped (digital) edges.
double SymmetricWideningFactor(const DesignState& s, FilterKind kind) {
  const double ON = s.AchievedSelectivity;
  const bool upperBinds = UpperStopEdgeBinds(kind, {s.F1, s.F2, s.F3, s.F4});
  double c = 0.0;
  double r = 0.0;
  if (kind == FilterKind::Bandpass) {
    const double P = s.F2 * s.F3;
    r = s.F3 / s.F2;
    c = upperBinds ? (P - s.F4 * s.F4) / (2.0 * s.F2 * s.F4 * ON) : (s.F1 * s.F1 - P) / (2.0 * s.F1 * s.F2 * ON);
  } else {
    const double P = s.F1 * s.F4;
    r = s.F1 / s.F4;
    c = upperBinds ? ON * (s.F3 * s.F3 - P) / (2.0 * s.F3 * s.F4) : ON * (P - s.F2 * s.F2) / (2.0 * s.F2 * s.F4);
  }
  return c + std::sqrt(c * c + r);
}

namespace {

VariantRow Variant1(const DesignState& s, const RowContext& ctx, int e) {
  return MakeRow(1, s.BalancedDA, s.BalancedA0, NominalEdges(s, ctx.FilterKind), s, ctx, e);
}

VariantRow Variant2(const DesignState& s, const RowContext& ctx, int e) {
  return MakeRow(2, s.MinRippleDA, s.A0, NominalEdges(s, ctx.FilterKind), s, ctx, e);
}

VariantRow Variant3(const DesignState& s, const RowContext& ctx, int e) {
  return MakeRow(3, s.dA, s.MaxAttenA0, NominalEdges(s, ctx.FilterKind), s, ctx, e);
}

// The edge limits themselves, not symmetrized: the widest passband (lowpass, highpass),
// the narrowest transitions (bandpass, bandstop).
VariantRow Variant4(const DesignState& s, const RowContext& ctx, int e) {
  std::vector<double> edges;
  switch (ctx.FilterKind) {
    case FilterKind::Lowpass: edges = {s.EdgeLimit1, s.F2}; break;
    case FilterKind::Highpass: edges = {s.F1, s.EdgeLimit2}; break;
    case FilterKind::Bandpass: edges = {s.EdgeLimit1, s.F2, s.F3, s.EdgeLimit4}; break;
    default: edges = {s.F1, s.EdgeLimit2, s.EdgeLimit3, s.F4}; break;
  }
  return MakeRow(4, s.dA, s.A0, std::move(edges), s, ctx, e);
}

VariantRow Variant5(const DesignState& s, const RowContext& ctx, int e) {
  std::vector<double> edges;
  switch (ctx.FilterKind) {
    case FilterKind::Lowpass: edges = {s.F1, s.EdgeLimit2}; break;
    case FilterKind::Highpass: edges = {s.EdgeLimit1, s.F2}; break;
    case FilterKind::Bandpass: edges = Edges(SymmetrizeBandpass(s, s.EdgeLimit2, s.F3)); break;
    default: edges = Edges(SymmetrizeBandstop(s, s.EdgeLimit1, s.F4)); break;
  }
  return MakeRow(5, s.dA, s.A0, std::move(edges), s, ctx, e);
}

VariantRow Variant6(const DesignState& s, const RowContext& ctx, int e) {
  const bool withoutPassbandVariants = !engine::DescriptorOf(ctx.Approximation).PassbandEdgeVariants;
  switch (ctx.FilterKind) {
    case FilterKind::Lowpass:
      if (s.SearchMetric1 == NoResult || s.SearchResult1 == 0.0 || withoutPassbandVariants) return Unavailable(6, ctx);
      return MakeRow(6, s.SearchMetric1, s.A0, {s.SearchResult1, s.F2}, s, ctx, e);
    case FilterKind::Highpass:
      if (s.SearchMetric1 == NoResult || s.SearchResult2 == 0.0 || withoutPassbandVariants) return Unavailable(6, ctx);
      return MakeRow(6, s.SearchMetric1, s.A0, {s.F1, s.SearchResult2}, s, ctx, e);
    case FilterKind::Bandpass:
      return MakeRow(6, s.dA, s.A0, Edges(SymmetrizeBandpass(s, s.F2, s.EdgeLimit3)), s, ctx, e);
    default:
      return MakeRow(6, s.dA, s.A0, Edges(SymmetrizeBandstop(s, s.F1, s.EdgeLimit4)), s, ctx, e);
  }
}

VariantRow Variant7(const DesignState& s, const RowContext& ctx, int e) {
  const bool withoutStopbandVariants = !engine::DescriptorOf(ctx.Approximation).StopbandEdgeVariants;
  switch (ctx.FilterKind) {
    case FilterKind::Lowpass:
      if (s.SearchMetric2 == NoResult || s.SearchResult2 == 0.0 || withoutStopbandVariants) return Unavailable(7, ctx);
      return MakeRow(7, s.dA, s.SearchMetric2, {s.F1, s.SearchResult2}, s, ctx, e);
    case FilterKind::Highpass:
      if (s.SearchMetric2 == NoResult || s.SearchResult1 == 0.0 || withoutStopbandVariants) return Unavailable(7, ctx);
      return MakeRow(7, s.dA, s.SearchMetric2, {s.SearchResult1, s.F2}, s, ctx, e);
    case FilterKind::Bandpass: {
      const double k = SymmetricWideningFactor(s, ctx.FilterKind);
      return MakeRow(7, s.dA, s.A0, Edges(SymmetrizeBandpass(s, k * s.F2, s.F3 / k)), s, ctx, e);
    }
    default: {
      const double k = SymmetricWideningFactor(s, ctx.FilterKind);
      return MakeRow(7, s.dA, s.A0, Edges(SymmetrizeBandstop(s, s.F1 / k, k * s.F4)), s, ctx, e);
    }
  }
}

std::optional<VariantRow> Variant8(const DesignState& s, const RowContext& ctx, int e) {
  if (!HasFourEdges(ctx.FilterKind)) return std::nullopt;
  const bool bandstop = ctx.FilterKind == FilterKind::Bandstop;
  if (s.SearchMetric1 == NoResult || s.SearchResult2 == 0.0 || !engine::DescriptorOf(ctx.Approximation).PassbandEdgeVariants ||
      (bandstop && s.SearchResult1 == 0.0))
    return Unavailable(8, ctx);
  if (bandstop) return MakeRow(8, s.SearchMetric1, s.A0, Edges(SymmetrizeBandstop(s, s.SearchResult1, s.F4)), s, ctx, e);
  return MakeRow(8, s.SearchMetric1, s.A0, Edges(SymmetrizeBandpass(s, s.SearchResult2, s.F3)), s, ctx, e);
}

std::optional<VariantRow> Variant9(const DesignState& s, const RowContext& ctx, int e) {
  if (!HasFourEdges(ctx.FilterKind)) return std::nullopt;
  const bool bandstop = ctx.FilterKind == FilterKind::Bandstop;
  if (s.SearchMetric3 == NoResult || !engine::DescriptorOf(ctx.Approximation).PassbandEdgeVariants ||
      (bandstop ? s.SearchResult4 == 0.0 : s.SearchResult3 == 0.0))
    return Unavailable(9, ctx);
  if (bandstop) return MakeRow(9, s.SearchMetric3, s.A0, Edges(SymmetrizeBandstop(s, s.F1, s.SearchResult4)), s, ctx, e);
  return MakeRow(9, s.SearchMetric3, s.A0, Edges(SymmetrizeBandpass(s, s.F2, s.SearchResult3)), s, ctx, e);
}

std::optional<VariantRow> Variant10(const DesignState& s, const RowContext& ctx, int e) {
  if (!HasFourEdges(ctx.FilterKind)) return std::nullopt;
  const bool bandstop = ctx.FilterKind == FilterKind::Bandstop;
  if (s.OptimMetric == NoResult || !engine::DescriptorOf(ctx.Approximation).PassbandEdgeVariants ||
      (bandstop ? (s.OptimResult3 == 0.0 || s.OptimResult4 == 0.0) : (s.OptimResult1 == 0.0 || s.OptimResult2 == 0.0)))
    return Unavailable(10, ctx);
  if (bandstop)
    return MakeRow(10, s.OptimMetric, s.A0, Edges(SymmetrizeBandstop(s, s.OptimResult3, s.OptimResult4)), s, ctx, e);
  return MakeRow(10, s.OptimMetric, s.A0, Edges(SymmetrizeBandpass(s, s.OptimResult1, s.OptimResult2)), s, ctx, e);
}

// The engine has chosen the binding edge; the sign of SearchResult1 (bandpass) or
// SearchResult2 (bandstop) tells which, and the other stopband edge is its mirror about
// the fixed passband's geometric centre.
std::optional<VariantRow> Variant11(const DesignState& s, const RowContext& ctx, int e) {
  if (!HasFourEdges(ctx.FilterKind)) return std::nullopt;
  const bool bandstop = ctx.FilterKind == FilterKind::Bandstop;
  if (s.SearchMetric2 == NoResult || !engine::DescriptorOf(ctx.Approximation).StopbandEdgeVariants ||
      (bandstop ? (s.SearchResult4 == 0.0 || s.SearchResult3 == 0.0 || s.SearchResult2 == 0.0)
                : (s.SearchResult4 == 0.0 || s.SearchResult1 == 0.0)))
    return Unavailable(11, ctx);
  std::vector<double> edges;
  if (bandstop) {
    if (s.SearchResult2 >= 0.0)
      edges = {s.F1, s.SearchResult2, GeometricMirror(s.F1, s.F4, s.SearchResult2), s.F4};
    else
      edges = {s.F1, GeometricMirror(s.F1, s.F4, s.SearchResult3), s.SearchResult3, s.F4};
  } else {
    if (s.SearchResult1 >= 0.0)
      edges = {s.SearchResult1, s.F2, s.F3, GeometricMirror(s.F2, s.F3, s.SearchResult1)};
    else
      edges = {GeometricMirror(s.F2, s.F3, s.SearchResult4), s.F2, s.F3, s.SearchResult4};
  }
  return MakeRow(11, s.dA, s.SearchMetric2, std::move(edges), s, ctx, e);
}

// The record at the engine's scale: the edges and every frequency result divided by 2^e
// (the marks of absent results stay), and that e.
struct NormalizedRecord {
  DesignState State;
  int Exponent = 0;
};
NormalizedRecord Normalized(const DesignState& s, FilterKind kind) {
  NormalizedRecord n{s, engine::EdgeScaleExponent(kind, s.F1, s.F2, s.F3, s.F4)};
  const int e = -n.Exponent;
  if (e == 0) return n;
  DesignState& t = n.State;
  for (double* f : {&t.F1, &t.F2, &t.F3, &t.F4}) *f = std::ldexp(*f, e);
  for (double* f : {&t.EdgeLimit1, &t.EdgeLimit2, &t.EdgeLimit3, &t.EdgeLimit4}) *f = engine::ScaledLimit(*f, e);
  for (double* f : {&t.SearchResult1, &t.SearchResult2, &t.SearchResult3, &t.SearchResult4, &t.OptimResult1,
                    &t.OptimResult2, &t.OptimResult3, &t.OptimResult4})
    *f = engine::ScaledFrequency(*f, e);
  return n;
}

template <class Row>
auto AtEngineScale(Row row, const DesignState& s, const RowContext& ctx) {
  const NormalizedRecord n = Normalized(s, ctx.FilterKind);
  return row(n.State, ctx, n.Exponent);
}

}  // namespace

VariantRow ShowVariant1(const DesignState& s, const RowContext& ctx) { return AtEngineScale(Variant1, s, ctx); }
VariantRow ShowVariant2(const DesignState& s, const RowContext& ctx) { return AtEngineScale(Variant2, s, ctx); }
VariantRow ShowVariant3(const DesignState& s, const RowContext& ctx) { return AtEngineScale(Variant3, s, ctx); }
VariantRow ShowVariant4(const DesignState& s, const RowContext& ctx) { return AtEngineScale(Variant4, s, ctx); }
VariantRow ShowVariant5(const DesignState& s, const RowContext& ctx) { return AtEngineScale(Variant5, s, ctx); }
VariantRow ShowVariant6(const DesignState& s, const RowContext& ctx) { return AtEngineScale(Variant6, s, ctx); }
VariantRow ShowVariant7(const DesignState& s, const RowContext& ctx) { return AtEngineScale(Variant7, s, ctx); }
std::optional<VariantRow> ShowVariant8(const DesignState& s, const RowContext& ctx) {
  return AtEngineScale(Variant8, s, ctx);
}
std::optional<VariantRow> ShowVariant9(const DesignState& s, const RowContext& ctx) {
  return AtEngineScale(Variant9, s, ctx);
}
std::optional<VariantRow> ShowVariant10(const DesignState& s, const RowContext& ctx) {
  return AtEngineScale(Variant10, s, ctx);
}
std::optional<VariantRow> ShowVariant11(const DesignState& s, const RowContext& ctx) {
  return AtEngineScale(Variant11, s, ctx);
}

std::vector<VariantRow> ShowVariants(const DesignState& state, const RowContext& ctx) {
  const NormalizedRecord n = Normalized(state, ctx.FilterKind);
  const DesignState& s = n.State;
  const int e = n.Exponent;
  // Pushed one by one: a braced list would copy every row out of its initializer.
  std::vector<VariantRow> rows;
  rows.reserve(engine::MaxVariantCount);
  for (auto* show : {&Variant1, &Variant2, &Variant3, &Variant4, &Variant5, &Variant6, &Variant7})
    rows.push_back(show(s, ctx, e));
  for (auto* show : {&Variant8, &Variant9, &Variant10, &Variant11})
    if (std::optional<VariantRow> row = show(s, ctx, e)) rows.push_back(std::move(*row));
  return rows;
}

}  // namespace kalvorin::core
