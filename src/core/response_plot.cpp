/*
 * Turns a filter requirement and a set of variants into a picture ready to draw: axis ranges and
 * titles, curves, edge marks, the tolerance mask and notes. The overload that takes a design state
 * makes the variant rows and their filters and hands them to the main builder. The builder starts
 * from an empty picture, fixes the frequency axis, samples a curve or collects roots for each
 * available variant, and only then fits the value axis. The mask comes last because it is cut to
 * the finished axes. Nothing is kept between calls; separate helpers serve an existing picture or
 * axis with cursor text, tick steps and labels.
 */
#include "core/response_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <future>
#include <numbers>
#include <limits>

#include "core/filter_curves.h"
#include "core/messages.h"
#include "core/requirement.h"
#include "core/variant_filter.h"
#include "core/variant_rows.h"
#include "engine/band_geometry.h"

namespace kalvorin::core {

namespace {

// Marks the open end of a band, and is the starting value of the searches for a minimum or
// maximum: a result still infinite means that nothing finite was found.
constexpr double Infinity = std::numeric_limits<double>::infinity();

// A band of the requirement; an open end is infinite.
struct Band {
  MaskBand Kind;
  double Low;
  double High;
};

// From the roles of the kind's edges: below the first edge and above the last lie bands
// of their roles, and between two edges of one role lies a band of it (between edges of
// different roles, a transition band).
std::vector<Band> BandsOf(const PlotRequirement& r) {
  // With edges 800, 1000, 2000, 2500 and the roles stop, pass, pass, stop, the bands are a
  // stopband up to 800, a passband from 1000 to 2000 and a stopband from 2500. The gaps 800 to
  // 1000 and 2000 to 2500 have edges of different roles and give no band.
  const engine::FilterKindDescriptor& kind = engine::DescriptorOf(r.FilterKind);
  const auto n = static_cast<std::size_t>(kind.EdgeCount);
  const std::vector<double>& e = r.Edges;
  // A requirement with too few edges has no bands, so the mask built from it is empty and the
  // group delay range falls back to its default.
  if (e.size() < n) return {};
  auto band = [](engine::EdgeRole role) {
    return role == engine::EdgeRole::Passband ? MaskBand::Passband : MaskBand::Stopband;
  };
  std::vector<Band> bands{{band(kind.Roles[0]), -Infinity, e[0]}};
  for (std::size_t i = 0; i + 1 < n; ++i) {
    if (kind.Roles[i] == kind.Roles[i + 1]) bands.push_back({band(kind.Roles[i]), e[i], e[i + 1]});
  }
  bands.push_back({band(kind.Roles[n - 1]), e[n - 1], Infinity});
  return bands;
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
    // For 800 to 2500 the margin is 170, which gives 630 to 2670 before the cut to the full range.
    const double margin = 0.1 * (high - low);
    r = {low - margin, high + margin};
  }
  // The cut matters where the passband runs to an end of the axis: a lowpass detail starts at
  // full.Min, and its margin would otherwise go below zero on a linear axis.
  return {std::max(r.Min, full.Min), std::min(r.Max, full.Max)};
}

// The response of a filter on a grid, split over the processor's cores when the work is
// large: an order-1000 filter on 1000 frequencies sums two million root factors, several
// times the 50 ms an order change may take on one core. The evaluation is a pure function
// of its inputs, so the parts are independent; each thread evaluates one contiguous slice
// of the grid and the slices are joined in order, so the result is the same as one call.
FilterResponse ResponseOnGrid(const VariantFilter& filter, const std::vector<double>& grid) {
  const std::size_t roots = filter.Exact.Zeros.Count() + filter.Exact.Poles.Count();
  // Below this amount of work one direct call does it, without the cost of slicing and joining.
  if (roots * grid.size() < ParallelCurveWork) return ResponseOf(filter, grid);
  std::vector<FilterResponse> parts =
      CurveInSlices(grid.size(), roots * grid.size(), [&filter, &grid](std::size_t begin, std::size_t count) {
        const auto from = grid.begin() + static_cast<std::ptrdiff_t>(begin);
        return ResponseOf(filter, std::vector<double>(from, from + static_cast<std::ptrdiff_t>(count)));
      });
  // With a single slice there is nothing to join, so its arrays are moved instead of copied.
  if (parts.size() == 1) return std::move(parts.front());
  FilterResponse all;
  for (const FilterResponse& r : parts) {
    // The four arrays run parallel by index, so each must be joined in the same slice order.
    all.Frequency.insert(all.Frequency.end(), r.Frequency.begin(), r.Frequency.end());
    all.Attenuation_dB.insert(all.Attenuation_dB.end(), r.Attenuation_dB.begin(), r.Attenuation_dB.end());
    all.Phase_rad.insert(all.Phase_rad.end(), r.Phase_rad.begin(), r.Phase_rad.end());
    all.GroupDelay.insert(all.GroupDelay.end(), r.GroupDelay.begin(), r.GroupDelay.end());
  }
  return all;
}

}  // namespace

PlotRequirement PlotRequirementOf(const engine::DesignState& s, engine::FilterKind kind) {
  PlotRequirement r;
  r.FilterKind = kind;
  r.dA = s.dA;
  r.A0 = s.A0;
  r.SamplingFrequency = s.SamplingFrequency;
  // The edges are put back in ascending order on the scale of the sampling frequency, which
  // FrequencyRange relies on: it takes the first as the lowest, the last as the highest, and half
  // the sampling frequency as the end of a digital axis.
  r.Edges = {UnWarp(s.F1, s.SamplingFrequency), UnWarp(s.F2, s.SamplingFrequency)};
  if (HasFourEdges(kind)) {
    r.Edges.push_back(UnWarp(s.F3, s.SamplingFrequency));
    r.Edges.push_back(UnWarp(s.F4, s.SamplingFrequency));
  }
  return r;
}

// The full range runs from 0, or a tenth of the lowest edge on a logarithmic axis, to half the
// sampling frequency. For edges 800 to 2500 and Fs 8000 that is 0 to 4000, or 80 to 4000
// logarithmic. Without a sampling frequency the upper end is 5000 linear or 25000 logarithmic.
Range FrequencyRange(const PlotRequirement& r, FrequencyScale scale, PlotView view) {
  // Without edges there is nothing to scale by; this range is positive, so it suits a logarithmic
  // axis too.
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
    // The detail includes the transition band, up to the stopband edge, so that the curve can be
    // seen leaving the passband. Two edges must be present here; only the bandpass case checks its
    // count.
    case engine::FilterKind::Lowpass: return Widened(full.Min, e[1], scale, full);
    case engine::FilterKind::Highpass: return Widened(e[0], full.Max, scale, full);
    case engine::FilterKind::Bandpass: return e.size() == 4 ? Widened(e[0], e[3], scale, full) : full;
    // A bandstop has passbands at both ends of the axis, so there is no narrower range that holds
    // them.
    case engine::FilterKind::Bandstop: return full;
  }
  return full;
}

Range AttenuationRange(const PlotRequirement& r, PlotView view) {
  if (view == PlotView::PassbandDetail) {
    const double dA = r.dA > 0.0 ? r.dA : 1.0;
    return {-0.1 * dA, 1.3 * dA};
  }
  // Room above A0 to see how far a variant's stopband goes past it, in whole tens.
  const double A0 = r.A0 > 0.0 ? r.A0 : 40.0;
  // A0 = 45 gives 45 + 22.5 = 67.5, rounded up to 70, and a lower end of -1.75. Up to A0 = 40 the
  // fixed 20 dB of headroom is the larger one; above it the half of A0 takes over.
  const double top = CeilTo(A0 + std::max(20.0, 0.5 * A0), 10.0);
  return {-0.025 * top, top};
}

Range GroupDelayRange(const PlotRequirement& r, const std::vector<double>& f, const std::vector<double>& delay) {
  const std::vector<Band> bands = BandsOf(r);
  auto inPassband = [&](double x) {
    return std::any_of(bands.begin(), bands.end(),
                       [x](const Band& b) { return b.Kind == MaskBand::Passband && x >= b.Low && x <= b.High; });
  };
  // Both start at 0, so the range contains zero even when the delays lie far above it: delays of 2
  // to 5 give 0 to 6, and delays of -1 to 5 give -1 to 6.2.
  double largest = 0.0;
  double smallest = 0.0;
  const std::size_t n = std::min(f.size(), delay.size());
  for (std::size_t i = 0; i < n; ++i) {
    // Only the passband sets the scale; a delay peak in a transition band or a stopband may run
    // off the plot.
    if (!std::isfinite(delay[i]) || !inPassband(f[i])) continue;
    largest = std::max(largest, delay[i]);
    smallest = std::min(smallest, delay[i]);
  }
  // Reached when no finite passband sample exists or the delays are all zero; the axis still needs
  // a height.
  if (!(largest > smallest)) return {0.0, 1.0};
  return {smallest, smallest + 1.2 * (largest - smallest)};
}

// The mask marks where the curve must not go: in a passband, attenuation above dA; in a stopband,
// attenuation below A0. With dA = 1, A0 = 40 and an axis from -1.5 to 60, the passband area spans
// 1 to 60 and the stopband area -1.5 to 40.
std::vector<MaskRegion> ToleranceMask(const PlotRequirement& r, Range frequency, Range value) {
  std::vector<MaskRegion> mask;
  for (const Band& b : BandsOf(r)) {
    const double f0 = std::max(b.Low, frequency.Min);
    const double f1 = std::min(b.High, frequency.Max);
    // Skips a band that lies outside the visible frequencies; the infinite ends of open bands have
    // been cut to the axis by now.
    if (!(f1 > f0)) continue;
    double v0 = value.Min, v1 = value.Max;
    if (b.Kind == MaskBand::Passband)
      v0 = std::max(r.dA, value.Min);
    else
      v1 = std::min(r.A0, value.Max);
    // Nothing is left to draw when the limit lies beyond the visible values, for example a dA
    // above the top of the axis.
    if (!(v1 > v0)) continue;
    // Five points for four corners: the first is repeated so that the outline closes.
    mask.push_back({b.Kind, {f0, f1, f1, f0, f0}, {v0, v0, v1, v1, v0}});
  }
  return mask;
}

// Points are spaced evenly in frequency or in its logarithm: three points from 100 to 10000 are
// 100, 1000, 10000 on a logarithmic grid. The result is ascending and without duplicates, which
// the binary search in CursorReadout needs.
std::vector<double> FrequencyGrid(Range frequency, FrequencyScale scale, int points,
                                  const std::vector<double>& include) {
  std::vector<double> grid;
  // At least two points, since the step below divides by n - 1.
  const int n = std::max(points, 2);
  grid.reserve(static_cast<std::size_t>(n) + include.size());
  // The logarithm needs a positive lower end; a range from 0 gets linear spacing even if a
  // logarithmic scale is asked for.
  const bool logarithmic = scale == FrequencyScale::Logarithmic && frequency.Min > 0.0;
  const double a = logarithmic ? std::log(frequency.Min) : frequency.Min;
  const double b = logarithmic ? std::log(frequency.Max) : frequency.Max;
  for (int i = 0; i < n; ++i) {
    const double t = a + (b - a) * static_cast<double>(i) / static_cast<double>(n - 1);
    grid.push_back(logarithmic ? std::exp(t) : t);
  }
  // The ends exactly, whatever exp(log(x)) gives.
  grid.front() = frequency.Min;
  // Must be set before the extra frequencies are appended, while the last element is still the
  // upper end.
  grid.back() = frequency.Max;
  for (double f : include)
    if (f >= frequency.Min && f <= frequency.Max) grid.push_back(f);
  std::sort(grid.begin(), grid.end());
  // Removes only neighbours that are exactly equal, so the sort has to come first. An edge that
  // falls on a grid point, or is both a required and a variant edge, is kept once.
  grid.erase(std::unique(grid.begin(), grid.end()), grid.end());
  return grid;
}

// Gives the axes shown when there is no curve, and the starting point of BuildResponsePicture,
// which replaces the ranges and may extend or replace the titles.
ResponsePicture EmptyPicture(PlotView view, FrequencyScale scale) {
  ResponsePicture p;
  p.View = view;
  p.Scale = scale;
  p.X = scale == FrequencyScale::Logarithmic ? Range{1.0, 10.0} : Range{0.0, 1.0};
  p.Y = view == PlotView::Attenuation ? Range{0.0, 60.0} : Range{0.0, 1.0};
  p.XTitle = std::string(messages::PlotAxisFrequency);
  switch (view) {
    case PlotView::Attenuation:
    case PlotView::PassbandDetail: p.YTitle = std::string(messages::PlotAxisAttenuation); break;
    case PlotView::GroupDelay: p.YTitle = std::string(messages::PlotAxisGroupDelay); break;
    case PlotView::Phase: p.YTitle = std::string(messages::PlotAxisPhaseRadians); break;
    case PlotView::PhaseDelay: p.YTitle = std::string(messages::PlotAxisPhaseDelay); break;
    case PlotView::PoleZero:
      p.X = {-1.0, 1.0};
      p.Y = {-1.0, 1.0};
      p.XTitle = std::string(messages::PlotAxisReal);
      p.YTitle = std::string(messages::PlotAxisImaginary);
      break;
    case PlotView::Impulse:
    case PlotView::Step:
      p.X = {0.0, 1.0};
      p.XTitle = std::string(messages::PlotAxisTime);
      p.YTitle = std::string(view == PlotView::Impulse ? messages::PlotAxisImpulse : messages::PlotAxisStep);
      break;
  }
  // The pole-zero and time views have no frequency axis, so a logarithmic scale asked for is
  // dropped.
  if (!OverFrequency(view)) p.Scale = FrequencyScale::Linear;
  return p;
}

// The margin is a fraction of the height, added at both ends: values from 0 to 10 with 0.05 give
// -0.5 to 10.5. Values that are not finite are passed over, so one pole on the grid cannot blow up
// the axis.
Range CurvesRange(const std::vector<PlotSeries>& series, double margin) {
  double lo = Infinity, hi = -Infinity;
  for (const PlotSeries& s : series)
    for (double v : s.Value)
      if (std::isfinite(v)) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
      }
  // The limits are still crossed when no finite value was seen.
  if (!(lo <= hi)) return {0.0, 1.0};
  if (!(hi > lo)) {
    // A flat curve is given height around its value: a constant 4 gives 2 to 6, and a constant 0
    // gives -0.5 to 0.5.
    const double half = lo != 0.0 ? 0.5 * std::fabs(lo) : 0.5;
    return {lo - half, hi + half};
  }
  const double pad = margin * (hi - lo);
  return {lo - pad, hi + pad};
}

// Raises the top of the axis when a variant does better than the base range can show. What counts
// is the lowest attenuation within each stopband and the marks, not the peaks: at a transmission
// zero the attenuation grows without bound. A floor of 62 dB over a base top of 60 gives 68.2,
// rounded up to 70, and the lower end follows as -1.75.
Range FittedAttenuationRange(const PlotRequirement& r, Range base, const std::vector<PlotSeries>& series) {
  double largest = 0.0;
  const std::vector<Band> bands = BandsOf(r);
  for (const PlotSeries& s : series) {
    for (double m : s.MarkValue)
      if (std::isfinite(m)) largest = std::max(largest, m);
    for (const Band& b : bands) {
      if (b.Kind != MaskBand::Stopband) continue;
      double floor = Infinity;
      const std::size_t n = std::min(s.F.size(), s.Value.size());
      for (std::size_t i = 0; i < n; ++i)
        if (s.F[i] >= b.Low && s.F[i] <= b.High && std::isfinite(s.Value[i])) floor = std::min(floor, s.Value[i]);
      if (std::isfinite(floor)) largest = std::max(largest, floor);
    }
  }
  const double top = std::max(base.Max, CeilTo(1.1 * largest, 10.0));
  if (top == base.Max) return base;
  return {-0.025 * top, top};
}

// Reduces a long curve to the lowest and highest sample of each column, so that narrow peaks
// survive where plain skipping would lose them. The first and last points are kept as they are. x
// must be ascending. With 2000 columns, curves of up to 8000 points are left alone, and 10000
// points shrink to about 4000.
void ThinForDrawing(std::vector<double>& x, std::vector<double>& y, int buckets) {
  const std::size_t n = std::min(x.size(), y.size());
  if (buckets < 1 || n <= 4 * static_cast<std::size_t>(buckets)) return;
  const double x0 = x.front(), span = x[n - 1] - x.front();
  // Columns are found by dividing by the span, so a curve without width is left as it is.
  if (!(span > 0.0)) return;
  std::vector<double> tx, ty;
  tx.reserve(4 * static_cast<std::size_t>(buckets) + 2);
  ty.reserve(tx.capacity());
  tx.push_back(x[0]);
  ty.push_back(y[0]);
  std::size_t i = 1;
  while (i + 1 < n) {
    const auto column = static_cast<long>((x[i] - x0) / span * buckets);
    std::size_t lo = i, hi = i, j = i;
    // The first pass always matches its own column, so j moves at least one sample on and the
    // outer loop ends. The last sample is left out here because it is added after the loop.
    for (; j + 1 < n && static_cast<long>((x[j] - x0) / span * buckets) == column; ++j) {
      if (y[j] < y[lo]) lo = j;
      if (y[j] > y[hi]) hi = j;
    }
    // The two extremes go out in the order of their positions, not of their values, which keeps x
    // ascending.
    tx.push_back(x[std::min(lo, hi)]);
    ty.push_back(y[std::min(lo, hi)]);
    if (lo != hi) {
      tx.push_back(x[std::max(lo, hi)]);
      ty.push_back(y[std::max(lo, hi)]);
    }
    i = j;
  }
  tx.push_back(x[n - 1]);
  ty.push_back(y[n - 1]);
  x = std::move(tx);
  y = std::move(ty);
}

// In the pole-zero view the nearest root of the plotted variants is described; in the others, each
// curve is read at its own sample nearest to x, without interpolation. The text is empty when
// there is nothing to read.
std::string CursorReadout(const ResponsePicture& p, double x, double y) {
  auto number = [](double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", v);
    return std::string(text);
  };
  std::string out;
  if (p.View == PlotView::PoleZero) {
    double best = Infinity;
    for (const PlotSeries& s : p.Series)
      for (int kind = 0; kind < 2; ++kind)
        for (const PlotRoot& r : kind == 0 ? s.Zeros : s.Poles) {
          const double d = std::hypot(r.Re - x, r.Im - y);
          // The strict comparison keeps the first root found on a tie; within a variant the zeros
          // come before the poles.
          if (!(d < best)) continue;
          best = d;
          out = s.Name + ", " + std::string(kind == 0 ? messages::PlotCursorZero : messages::PlotCursorPole) + ": " +
                number(r.Re) + (r.Im < 0.0 ? " − " : " + ") + number(std::fabs(r.Im)) + "j";
          if (r.Multiplicity > 1) out += " (×" + std::to_string(r.Multiplicity) + ")";
        }
    return out;
  }
  for (const PlotSeries& s : p.Series) {
    // The curve must be non-empty for the step back below, and its arrays of equal length for the
    // shared index.
    if (s.F.empty() || s.Value.size() != s.F.size()) continue;
    const auto it = std::lower_bound(s.F.begin(), s.F.end(), x);
    std::size_t i = static_cast<std::size_t>(it - s.F.begin());
    // Chooses the nearer neighbour: with samples at 100 and 200, x = 140 reads 100, and the
    // midpoint 150 reads 200. Past the last sample the index steps back to it.
    if (i == s.F.size() || (i > 0 && x - s.F[i - 1] < s.F[i] - x)) --i;
    // The heading shows the first curve's sample position; another curve may be read at a slightly
    // different one, since each variant's own edges are in its grid.
    if (out.empty()) out = p.XTitle + " " + number(s.F[i]);
    out += ";  " + s.Name + ": " + number(s.Value[i]);
  }
  return out;
}

std::vector<double> LogAxisLabels(Range range) {
  // A 1–2–5 value this close (relative) outside the range is at its end: a range whose
  // end is such a value, rounded on its way, keeps its label.
  constexpr double LabelAtEnd = 1e-12;
  std::vector<double> labels;
  // A logarithmic axis needs a positive, finite, non-empty range; otherwise there are no labels.
  if (!(range.Min > 0.0) || !(range.Max > range.Min) || !std::isfinite(range.Max)) return labels;
  const int first = static_cast<int>(std::floor(std::log10(range.Min)));
  const int last = static_cast<int>(std::ceil(std::log10(range.Max)));
  // From 80 to 4000 the exponents run from 1 to 4, a difference of 3, so the labels are 100, 200,
  // 500, 1000, 2000. Over more than four decades the twos and fives are left out to avoid
  // crowding.
  const bool decadesOnly = last - first > 4;
  for (int e = first; e <= last; ++e) {
    for (double m : {1.0, 2.0, 5.0}) {
      if (decadesOnly && m != 1.0) continue;
      // The value as its decimal text reads, not the product's rounding (2·10⁻³).
      const double v = std::stod(std::to_string(static_cast<int>(m)) + "e" + std::to_string(e));
      if (v >= range.Min * (1.0 - LabelAtEnd) && v <= range.Max * (1.0 + LabelAtEnd)) labels.push_back(v);
    }
  }
  // A narrow range such as 2.1 to 4.9 holds no such value; its ends are labelled instead.
  if (labels.empty()) labels = {range.Min, range.Max};
  return labels;
}

namespace {

// The time axis of a response: samples times its interval.
std::vector<double> TimesOf(const TimeResponse& t) {
  std::vector<double> x(t.Impulse.size());
  // Multiplying the index, rather than adding up the interval, keeps rounding errors from building
  // up along a long response.
  for (std::size_t i = 0; i < x.size(); ++i) x[i] = static_cast<double>(i) * t.Interval;
  return x;
}

std::string ShortNumber(double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", x);
  return text;
}

// Thinned curves are drawn on this many columns: more than the pixels of a wide plot.
constexpr int DrawingColumns = 2000;

}  // namespace

// Row and Filter of each plotted variant must point to live objects for the whole call. A variant
// that cannot be drawn leaves a note with its reason and does not stop the others.
ResponsePicture BuildResponsePicture(const PlotRequirement& requirement, const std::vector<PlottedVariant>& variants,
                                     PlotView view, FrequencyScale scale, const PlotOptions& options) {
  ResponsePicture p = EmptyPicture(view, scale);
  p.Empty = false;
  const bool digital = requirement.SamplingFrequency > 0.0;
  const bool frequencyView = OverFrequency(view);
  if (frequencyView) {
    p.X = FrequencyRange(requirement, scale, view);
    // A logarithmic axis over less than a decade is nearly linear, and linear it is drawn.
    if (scale == FrequencyScale::Logarithmic && !(p.X.Max >= 10.0 * p.X.Min)) {
      // Both the local scale and the picture's must change, since the grid is spaced by one and
      // the axis drawn by the other. The range stays as computed: a detail of about 727 to 2750
      // keeps these ends.
      scale = FrequencyScale::Linear;
      p.Scale = scale;
    }
  } else {
    scale = FrequencyScale::Linear;
  }
  Range base;
  if (view == PlotView::Attenuation || view == PlotView::PassbandDetail) base = AttenuationRange(requirement, view);
  const bool delayView = view == PlotView::GroupDelay || view == PlotView::PhaseDelay;
  // A delay in samples is the delay in seconds times Fs.
  const double delayScale = delayView && digital && options.DelayInSamples ? requirement.SamplingFrequency : 1.0;
  if (delayView && digital)
    p.YTitle += options.DelayInSamples ? messages::PlotAxisSamplesSuffix : messages::PlotAxisSecondsSuffix;
  // A digital design's delay is in seconds; an analog one's in the reciprocal of the
  // edges' angular unit, which the program does not know (so its title has no unit).
  if (view == PlotView::Phase && options.PhaseInDegrees) p.YTitle = std::string(messages::PlotAxisPhaseDegrees);
  if ((view == PlotView::Impulse || view == PlotView::Step) && digital) p.XTitle = std::string(messages::PlotAxisTimeSeconds);
  p.UnitCircle = view == PlotView::PoleZero && digital;

  for (const PlottedVariant& plotted : variants) {
    const VariantRow* row = plotted.Row;
    const VariantFilter& filter = *plotted.Filter;
    const int number = row->Number;
    const std::string name = std::string(messages::PlotVariant) + std::to_string(number);
    if (!filter.Available) {
      p.Notes.push_back(name + std::string(messages::PlotNoteSeparator) + filter.Reason);
      continue;
    }
    PlotSeries series;
    series.Variant = number;
    series.Name = name;
    if (view == PlotView::PoleZero) {
      const PoleZeroPoints roots = PoleZeroOf(filter.Exact);
      for (const PlottedRoot& z : roots.Zeros) series.Zeros.push_back({z.Value.real(), z.Value.imag(), z.Multiplicity});
      for (const PlottedRoot& z : roots.Poles) series.Poles.push_back({z.Value.real(), z.Value.imag(), z.Multiplicity});
      p.Series.push_back(std::move(series));
      continue;
    }
    if (view == PlotView::Impulse || view == PlotView::Step) {
      const TimeResponse t = TimeResponseOf(filter, options.TimeSamples, options.TimeAutoCap, view == PlotView::Step);
      if (!t.Available) {
        p.Notes.push_back(name + std::string(messages::PlotNoteSeparator) + t.Reason);
        continue;
      }
      series.F = TimesOf(t);
      series.Value = view == PlotView::Impulse ? t.Impulse : t.Step;
      // Done before the curve is stored, so the axis and the cursor work on the thinned samples.
      // As the last point is kept, the end of the time axis is unaffected.
      ThinForDrawing(series.F, series.Value, DrawingColumns);
      // The note belongs to the automatic length only; with a length that was asked for, an
      // unfinished decay is no surprise.
      if (!t.Decayed && options.TimeSamples == AutoLength)
        p.Notes.push_back(name + std::string(messages::PlotNoteSeparator) + std::string(messages::PlotNoteNotDecayed));
      // A Dirac impulse has no finite height to draw, so its weight is told in a note beside the
      // curve.
      if (view == PlotView::Impulse && !t.Digital && t.DiracWeight != 0.0)
        p.Notes.push_back(name + std::string(messages::PlotNoteSeparator) + std::string(messages::PlotNoteDirac) +
                          ShortNumber(t.DiracWeight));
      p.Series.push_back(std::move(series));
      continue;
    }
    // Adding the required edges and the variant's own puts samples exactly on them, so the curve
    // is not cut short between two grid points where it meets the mask.
    std::vector<double> include = requirement.Edges;
    include.insert(include.end(), row->Edges.begin(), row->Edges.end());
    series.F = FrequencyGrid(p.X, scale, PlotPoints, include);
    // The phase views need no attenuation: the group delay only where f = 0 (the phase
    // delay's limit there).
    const bool phaseView = view == PlotView::Phase || view == PlotView::PhaseDelay;
    FilterResponse response;
    if (phaseView) {
      // PhaseDelay is handed one delay for each frequency; zeros fill the places it has no need
      // of, which spares the full response on the grid.
      response.GroupDelay.assign(series.F.size(), 0.0);
      if (view == PlotView::PhaseDelay && !series.F.empty() && series.F.front() == 0.0)
        response.GroupDelay.front() = ResponseOf(filter, {0.0}).GroupDelay.front();
    } else {
      response = ResponseOnGrid(filter, series.F);
    }
    switch (view) {
      case PlotView::GroupDelay:
        series.Value = response.GroupDelay;
        for (double& v : series.Value) v *= delayScale;
        break;
      case PlotView::Phase:
      case PlotView::PhaseDelay: {
        // The phase must be continuous before it is divided by frequency, or each jump of 2π would
        // show as a step in the delay.
        std::vector<double> phase = UnwrappedPhase(filter.Exact, series.F);
        if (view == PlotView::PhaseDelay) {
          series.Value = PhaseDelay(series.F, phase, response.GroupDelay);
          for (double& v : series.Value) v *= delayScale;
        } else {
          if (options.PhaseInDegrees)
            for (double& v : phase) v *= 180.0 / std::numbers::pi;
          series.Value = std::move(phase);
        }
        break;
      }
      default:
        series.Value = response.Attenuation_dB;
        series.MarkF = row->Edges;
        // The marks are evaluated at the variant's edges themselves rather than looked up on the
        // grid; FittedAttenuationRange then makes room for them.
        series.MarkValue = ResponseOf(filter, row->Edges).Attenuation_dB;
        break;
    }
    p.Series.push_back(std::move(series));
  }

  switch (view) {
    case PlotView::Attenuation: p.Y = FittedAttenuationRange(requirement, base, p.Series); break;
    case PlotView::PassbandDetail: p.Y = base; break;
    case PlotView::GroupDelay:
    case PlotView::PhaseDelay: {
      // The whole delay, from 0 (or below it, where a delay is negative).
      const Range r = CurvesRange(p.Series, 0.05);
      // Delays of 2 to 5 give 1.85 to 5.15 with the margin, and the lower end is then drawn down
      // to 0. A negative delay keeps its own lower end.
      p.Y = {std::min(0.0, r.Min), r.Max};
      if (p.Series.empty()) p.Y = {0.0, 1.0};
      break;
    }
    case PlotView::Phase:
    case PlotView::Impulse:
    case PlotView::Step: p.Y = CurvesRange(p.Series, 0.05); break;
    case PlotView::PoleZero: {
      // With a unit circle the box starts from -1 to 1, so the circle stays visible however close
      // to the origin the roots lie.
      double lo = p.UnitCircle ? -1.0 : Infinity, hi = p.UnitCircle ? 1.0 : -Infinity;
      for (const PlotSeries& s : p.Series)
        for (const auto* set : {&s.Zeros, &s.Poles})
          for (const PlotRoot& r : *set) {
            lo = std::min({lo, r.Re, r.Im});
            hi = std::max({hi, r.Re, r.Im});
          }
      // Covers an analog picture without roots, and one with nothing but roots at the origin.
      if (!(hi > lo)) {
        lo = -1.0;
        hi = 1.0;
      }
      // A square, centred box around every root: the pane keeps its aspect.
      const double half = 0.55 * std::max(hi - lo, 2.0 * std::max(std::fabs(lo), std::fabs(hi)));
      p.X = {-half, half};
      p.Y = {-half, half};
      break;
    }
  }
  if (view == PlotView::Impulse || view == PlotView::Step) {
    // The axis reaches to the end of the longest response; shorter ones stop earlier.
    double end = 0.0;
    for (const PlotSeries& s : p.Series)
      if (!s.F.empty()) end = std::max(end, s.F.back());
    p.X = {0.0, end > 0.0 ? end : 1.0};
  }
  // The mask is cut to the ranges of both axes, so it can only be built once the value axis has
  // been fitted to the curves.
  if (view != PlotView::Attenuation && view != PlotView::PassbandDetail) p.Mask.clear();
  else p.Mask = ToleranceMask(requirement, p.X, p.Y);
  return p;
}

ResponsePicture BuildResponsePicture(const engine::DesignState& state, const Choices& choices,
                                     const std::vector<int>& variants, PlotView view, FrequencyScale scale,
                                     const PlotOptions& options) {
  const RowContext context{choices.FilterKind, choices.Approximation, choices.ToleranceSystem, '.'};
  const std::vector<VariantRow> rows = ShowVariants(state, context);
  // The filters are made first and pointed to after, so no pointer sees its vector grow.
  std::vector<const VariantRow*> drawn;
  std::vector<VariantFilter> filters;
  for (int number : variants) {
    const auto row = std::find_if(rows.begin(), rows.end(), [number](const VariantRow& r) { return r.Number == number; });
    // A number with no row in this design is passed over without a note. The others are drawn in
    // the order they were asked for.
    if (row == rows.end()) continue;
    // The pointer goes into rows, which is not changed afterwards and outlives the call that uses
    // it.
    drawn.push_back(&*row);
    filters.push_back(FilterOfRow(state, choices, *row));
  }
  std::vector<PlottedVariant> plotted;
  for (std::size_t i = 0; i < drawn.size(); ++i) plotted.push_back({drawn[i], &filters[i]});
  return BuildResponsePicture(PlotRequirementOf(state, choices.FilterKind), plotted, view, scale, options);
}

// Finds the smallest step of the form 1, 2 or 5 times a power of ten that is not below span /
// count. A span of 60 with count 5 needs 12 and gets 20; with count 8 it needs 7.5 and gets 10,
// from the last return.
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
  // NaN needs its own case, as clamp would pass it through. Infinite values, such as the
  // attenuation at a transmission zero, end at the limit with their sign; the limit must not be
  // negative.
  if (std::isnan(value)) return limit;
  return std::clamp(value, -limit, limit);
}

}  // namespace kalvorin::core
