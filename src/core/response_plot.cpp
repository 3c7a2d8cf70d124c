#include "core/response_plot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/messages.h"
#include "core/requirement.h"
#include "core/variant_rows.h"

namespace kalvorin::core {

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();

// A band of the requirement; an open end is infinite.
struct Band {
  MaskBand Kind;
  double Low;
  double High;
};

std::vector<Band> BandsOf(const PlotRequirement& r) {
  const std::vector<double>& e = r.Edges;
  if (e.size() < 2) return {};
  switch (r.FilterKind) {
    case 0: return {{MaskBand::Passband, -Infinity, e[0]}, {MaskBand::Stopband, e[1], Infinity}};
    case 1: return {{MaskBand::Stopband, -Infinity, e[0]}, {MaskBand::Passband, e[1], Infinity}};
    default: break;
  }
  if (e.size() < 4) return {};
  const MaskBand outer = r.FilterKind == 2 ? MaskBand::Stopband : MaskBand::Passband;
  const MaskBand inner = r.FilterKind == 2 ? MaskBand::Passband : MaskBand::Stopband;
  return {{outer, -Infinity, e[0]}, {inner, e[1], e[2]}, {outer, e[3], Infinity}};
}

// Rounds up to the next multiple of step.
double CeilTo(double x, double step) { return std::ceil(x / step) * step; }

// How far the passband detail reaches past its band edges: a tenth of the span
// (linear) or a factor of 1.1 (logarithmic).
Range Widened(double low, double high, FrequencyScale scale, Range full) {
  Range r;
  if (scale == FrequencyScale::Logarithmic) {
    r = {low / 1.1, high * 1.1};
  } else {
    const double margin = 0.1 * (high - low);
    r = {low - margin, high + margin};
  }
  return {std::max(r.Min, full.Min), std::min(r.Max, full.Max)};
}

}  // namespace

PlotRequirement PlotRequirementOf(const engine::DesignState& s, int filterKindIndex) {
  PlotRequirement r;
  r.FilterKind = filterKindIndex;
  r.dA = s.dA;
  r.A0 = s.A0;
  r.SamplingFrequency = s.SamplingFrequency;
  r.Edges = {UnWarp(s.F1, s.SamplingFrequency), UnWarp(s.F2, s.SamplingFrequency)};
  if (HasFourEdges(engine::FilterKindFromIndex(filterKindIndex))) {
    r.Edges.push_back(UnWarp(s.F3, s.SamplingFrequency));
    r.Edges.push_back(UnWarp(s.F4, s.SamplingFrequency));
  }
  return r;
}

Range FrequencyRange(const PlotRequirement& r, FrequencyScale scale, PlotView view) {
  if (r.Edges.empty()) return {1.0, 10.0};
  const double lowest = r.Edges.front();
  const double highest = r.Edges.back();
  const bool digital = r.SamplingFrequency > 0.0;
  Range full;
  if (scale == FrequencyScale::Logarithmic)
    full = {lowest / 10.0, digital ? r.SamplingFrequency / 2.0 : highest * 10.0};
  else
    full = {0.0, digital ? r.SamplingFrequency / 2.0 : 2.0 * highest};
  if (view != PlotView::PassbandDetail) return full;

  const std::vector<double>& e = r.Edges;
  switch (r.FilterKind) {
    case 0: return Widened(full.Min, e[1], scale, full);
    case 1: return Widened(e[0], full.Max, scale, full);
    case 2: return e.size() == 4 ? Widened(e[0], e[3], scale, full) : full;
    default: return full;
  }
}

Range AttenuationRange(const PlotRequirement& r, PlotView view) {
  if (view == PlotView::PassbandDetail) {
    const double dA = r.dA > 0.0 ? r.dA : 1.0;
    return {-0.1 * dA, 1.3 * dA};
  }
  // Room above A0 to see how far a variant's stopband goes past it, in whole tens.
  const double A0 = r.A0 > 0.0 ? r.A0 : 40.0;
  const double top = CeilTo(A0 + std::max(20.0, 0.5 * A0), 10.0);
  return {-0.025 * top, top};
}

Range GroupDelayRange(const PlotRequirement& r, const std::vector<double>& f, const std::vector<double>& delay) {
  const std::vector<Band> bands = BandsOf(r);
  auto inPassband = [&](double x) {
    return std::any_of(bands.begin(), bands.end(),
                       [x](const Band& b) { return b.Kind == MaskBand::Passband && x >= b.Low && x <= b.High; });
  };
  double largest = 0.0;
  double smallest = 0.0;
  const std::size_t n = std::min(f.size(), delay.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (!std::isfinite(delay[i]) || !inPassband(f[i])) continue;
    largest = std::max(largest, delay[i]);
    smallest = std::min(smallest, delay[i]);
  }
  if (!(largest > smallest)) return {0.0, 1.0};
  return {smallest, smallest + 1.2 * (largest - smallest)};
}

std::vector<MaskRegion> ToleranceMask(const PlotRequirement& r, Range frequency, Range value) {
  std::vector<MaskRegion> mask;
  for (const Band& b : BandsOf(r)) {
    const double f0 = std::max(b.Low, frequency.Min);
    const double f1 = std::min(b.High, frequency.Max);
    if (!(f1 > f0)) continue;
    double v0 = value.Min, v1 = value.Max;
    if (b.Kind == MaskBand::Passband)
      v0 = std::max(r.dA, value.Min);
    else
      v1 = std::min(r.A0, value.Max);
    if (!(v1 > v0)) continue;
    mask.push_back({b.Kind, {f0, f1, f1, f0, f0}, {v0, v0, v1, v1, v0}});
  }
  return mask;
}

std::vector<double> FrequencyGrid(Range frequency, FrequencyScale scale, int points,
                                  const std::vector<double>& include) {
  std::vector<double> grid;
  const int n = std::max(points, 2);
  grid.reserve(static_cast<std::size_t>(n) + include.size());
  const bool logarithmic = scale == FrequencyScale::Logarithmic && frequency.Min > 0.0;
  const double a = logarithmic ? std::log(frequency.Min) : frequency.Min;
  const double b = logarithmic ? std::log(frequency.Max) : frequency.Max;
  for (int i = 0; i < n; ++i) {
    const double t = a + (b - a) * static_cast<double>(i) / static_cast<double>(n - 1);
    grid.push_back(logarithmic ? std::exp(t) : t);
  }
  // The ends exactly, whatever exp(log(x)) gives.
  grid.front() = frequency.Min;
  grid.back() = frequency.Max;
  for (double f : include)
    if (f >= frequency.Min && f <= frequency.Max) grid.push_back(f);
  std::sort(grid.begin(), grid.end());
  grid.erase(std::unique(grid.begin(), grid.end()), grid.end());
  return grid;
}

ResponsePicture EmptyPicture(PlotView view, FrequencyScale scale) {
  ResponsePicture p;
  p.View = view;
  p.Scale = scale;
  p.X = scale == FrequencyScale::Logarithmic ? Range{1.0, 10.0} : Range{0.0, 1.0};
  p.Y = view == PlotView::Attenuation ? Range{0.0, 60.0} : Range{0.0, 1.0};
  p.XTitle = std::string(messages::PlotAxisFrequency);
  p.YTitle = std::string(view == PlotView::GroupDelay ? messages::PlotAxisGroupDelay : messages::PlotAxisAttenuation);
  return p;
}

ResponsePicture BuildResponsePicture(const engine::DesignState& state, int kindIndex, int /*approximationIndex*/,
                                     const std::vector<int>& variants, PlotView view, FrequencyScale scale) {
  ResponsePicture p = EmptyPicture(view, scale);
  p.Empty = false;
  const PlotRequirement requirement = PlotRequirementOf(state, kindIndex);
  p.X = FrequencyRange(requirement, scale, view);
  if (view != PlotView::GroupDelay) {
    p.Y = AttenuationRange(requirement, view);
    p.Mask = ToleranceMask(requirement, p.X, p.Y);
  }
  for (int number : variants) {
    PlotSeries series;
    series.Variant = number;
    series.Name = std::string(messages::PlotVariant) + std::to_string(number);
    p.Series.push_back(std::move(series));
  }
  return p;
}

double TickStep(Range range, int count) {
  const double span = range.Max - range.Min;
  if (!(span > 0.0) || !std::isfinite(span) || count < 1) return 1.0;
  const double raw = span / count;
  const double decade = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0})
    if (m * decade >= raw) return m * decade;
  return 10.0 * decade;
}

double ClampForPlot(double value, double limit) {
  if (std::isnan(value)) return limit;
  return std::clamp(value, -limit, limit);
}

}  // namespace kalvorin::core
