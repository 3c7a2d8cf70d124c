#pragma once

// What the response pane of the desktop program draws, as plain numbers: the frequency
// and value ranges of each view, the tolerance mask of the requirement as polygons, and
// the frequency grid the curves are evaluated on. The pane only turns these into series.
//
// Frequencies are in the unit of the band edges, un-warped for a digital design. The
// attenuation is in dB, positive = attenuated, as the table shows it. The mask is the
// region a curve must not enter:
//   passband  attenuation above dA, from dA to the top of the view
//   stopband  attenuation below A0, from the bottom of the view to A0
// over the requirement's bands by kind (F1 < F2 < F3 < F4):
//   lowpass   passband up to F1,          stopband from F2
//   highpass  stopband up to F1,          passband from F2
//   bandpass  stopbands up to F1, from F4, passband F2..F3
//   bandstop  passbands up to F1, from F4, stopband F2..F3
// each band reaching the end of the frequency range where it is open.

#include <string>
#include <vector>

#include "core/requirement.h"
#include "core/variant_filter.h"
#include "core/variant_rows.h"
#include "engine/design_state.h"

namespace kalvorin::core {

enum class FrequencyScale { Logarithmic, Linear };

// The views: the attenuation over the whole range, the passband detail (the ripple at a
// scale where dA fills the view), the group delay, the unwrapped phase and the phase
// delay over frequency; the zeros and poles in their plane; the impulse and the step
// response over time.
enum class PlotView { Attenuation, PassbandDetail, GroupDelay, Phase, PhaseDelay, PoleZero, Impulse, Step };

// The views over frequency (the others are the pole-zero plane and the time responses).
inline bool OverFrequency(PlotView view) {
  return view != PlotView::PoleZero && view != PlotView::Impulse && view != PlotView::Step;
}

// How a view shows its values, as the user chose.
struct PlotOptions {
  bool PhaseInDegrees = false;
  // The group and phase delay of a digital design in samples (times Fs) instead of seconds.
  bool DelayInSamples = false;
  int TimeSamples = 0;            // AutoLength (filter_curves.h) or a number of samples
  // The cap of an automatic length on screen: the response of an order-1000 filter whose
  // poles are 1e-4 from the circle takes 10^5 samples to decay, more than a redraw may
  // spend (a length set by the user is not capped).
  int TimeAutoCap = 1 << 13;
};

// The requirement a plot is drawn against.
struct PlotRequirement {
  engine::FilterKind FilterKind = engine::FilterKind::Bandpass;
  double dA = 0.0;                 // dB
  double A0 = 0.0;                 // dB
  std::vector<double> Edges;       // F1, F2[, F3, F4], un-warped
  double SamplingFrequency = 0.0;  // 0 analog
};

// The stored requirement of the last accepted design (dA, A0 in dB, edges un-warped).
PlotRequirement PlotRequirementOf(const engine::DesignState& state, engine::FilterKind kind);

struct Range {
  double Min = 0.0;
  double Max = 1.0;
};

// The frequency range of a view. Logarithmic: from a decade below the lowest edge to a
// decade above the highest, a digital design to Fs/2. Linear: from 0 to Fs/2 (digital) or
// to twice the highest edge (analog). The passband detail keeps to the passband and its
// transition bands (lowpass up to F2, highpass from F1, bandpass F1..F4; bandstop, whose
// passbands lie at both ends, the whole range).
Range FrequencyRange(const PlotRequirement& requirement, FrequencyScale scale, PlotView view);

// The value range of an attenuation view: 0 dB (a little below) to well above A0, or,
// for the passband detail, a little below 0 to a little above dA.
Range AttenuationRange(const PlotRequirement& requirement, PlotView view);

// The value range of the group delay view: 0 to a little above the largest delay over
// the requirement's passband (outside it the delay of a sharp filter peaks at the band
// edges and would flatten the passband to a line); [0, 1] when there is no delay.
Range GroupDelayRange(const PlotRequirement& requirement, const std::vector<double>& frequencies,
                      const std::vector<double>& delays);

enum class MaskBand { Passband, Stopband };

// One forbidden region: a closed polygon (the first point repeated at the end). The
// regions are rectangles: points 0, 1 are the lower edge, points 3, 2 the upper one.
struct MaskRegion {
  MaskBand Band = MaskBand::Passband;
  std::vector<double> F;
  std::vector<double> Value;
};

// The mask of the requirement within the given ranges (regions outside the frequency
// range are left out, the others cut to it).
std::vector<MaskRegion> ToleranceMask(const PlotRequirement& requirement, Range frequency, Range value);

// `points` frequencies over the range, evenly spaced on the scale, with the frequencies
// of `include` that lie inside the range added (so a curve passes exactly through the
// band edges), ascending, without duplicates. A logarithmic range must start above 0.
std::vector<double> FrequencyGrid(Range frequency, FrequencyScale scale, int points,
                                  const std::vector<double>& include);

// A root of the pole-zero view: its place and how often it is repeated.
struct PlotRoot {
  double Re = 0.0;
  double Im = 0.0;
  int Multiplicity = 1;
};

// One curve of the picture: a variant's values over the grid (frequency, or time for the
// time responses), and the marks at the variant's own edges (its attenuation there). In
// the pole-zero view a variant has its zeros and poles instead of a curve.
struct PlotSeries {
  int Variant = 0;
  std::string Name;  // "Вариант 3"
  std::vector<double> F;
  std::vector<double> Value;
  std::vector<double> MarkF;
  std::vector<double> MarkValue;
  std::vector<PlotRoot> Zeros;
  std::vector<PlotRoot> Poles;
};

// Everything one view shows.
struct ResponsePicture {
  bool Empty = true;  // no design yet: the grid and the hint only
  PlotView View = PlotView::Attenuation;
  FrequencyScale Scale = FrequencyScale::Logarithmic;
  Range X{1.0, 10.0};
  Range Y{0.0, 1.0};
  std::string XTitle;
  std::string YTitle;
  std::vector<MaskRegion> Mask;       // none in the group delay view
  std::vector<PlotSeries> Series;     // in the order the variants were given
  std::vector<std::string> Notes;     // one line per variant that has no filter (or a remark)
  bool UnitCircle = false;            // the pole-zero view of a digital design
};

// The points of one curve.
inline constexpr int PlotPoints = 1000;

// The picture before any design: default ranges, the titles, no mask, no curve.
ResponsePicture EmptyPicture(PlotView view, FrequencyScale scale);

// One variant of a picture: its row as the table shows it and its filter
// (variant_filter.h), both made by whoever holds the design. The picture only reads them:
// the desktop's session synthesizes each filter once per design and variant, and every
// view, the coefficients window and the table's checks share it. Neither may be null.
struct PlottedVariant {
  const VariantRow* Row = nullptr;
  const VariantFilter* Filter = nullptr;
};

// The picture of the variants (in the order they are to be drawn) against the
// requirement: each variant's filter evaluated on PlotPoints frequencies of the view's
// range plus the requirement's and the row's edges, so every curve passes exactly through
// its row's values there. The attenuation views mark the row's edges; a variant without
// a filter gets a note with the reason instead of a curve. A logarithmic range of less
// than a decade (the passband detail of a band kind) is drawn on a linear axis.
//
// Every view fits what it draws: the attenuation view reaches a little above the largest
// attenuation a variant guarantees (each curve's least attenuation in each stopband of
// the requirement and its edge marks) and never below the requirement's own range, so the
// mask stays; the delays, the phase and the time responses span their whole curves; the
// pole-zero plane holds every root (and the unit circle of a digital design).
ResponsePicture BuildResponsePicture(const PlotRequirement& requirement, const std::vector<PlottedVariant>& variants,
                                     PlotView view, FrequencyScale scale, const PlotOptions& options = {});

// The same for a design record alone, with no holder of its rows and filters (a script,
// a test): the rows of the record are computed with the given choices and the filter of
// each variant (numbers 1..11; one without a row is left out) is synthesized here, every
// call anew. The desktop draws from its session instead (session_picture.h).
ResponsePicture BuildResponsePicture(const engine::DesignState& state, const Choices& choices,
                                     const std::vector<int>& variants, PlotView view, FrequencyScale scale,
                                     const PlotOptions& options = {});

// The range of the values of all curves, widened by `margin` of its span on both sides
// (a flat or empty set of curves gets a unit span around its value).
Range CurvesRange(const std::vector<PlotSeries>& series, double margin);

// The attenuation range that keeps the requirement's view and holds what each variant
// guarantees: the top is at least `base`'s and, rounded up to tens, a tenth above the
// largest of the edge marks and of each curve's least attenuation in a stopband.
Range FittedAttenuationRange(const PlotRequirement& requirement, Range base, const std::vector<PlotSeries>& series);

// The curve thinned for drawing on about `buckets` columns: the first and the last point
// of the curve and, in each column of x, the points of its least and its greatest value
// (in their order), so no peak of a long time response is lost between pixels.
void ThinForDrawing(std::vector<double>& x, std::vector<double>& y, int buckets);

// What the cursor reads at (x, y), in the view's values: the x of the curves and, for each
// variant, the value of its point nearest in x ("Частота 1000: Вариант 1: 0.79 …"); in the
// pole-zero view the root nearest to (x, y), with its multiplicity. Empty when nothing
// is drawn.
std::string CursorReadout(const ResponsePicture& picture, double x, double y);

// The labels of a logarithmic axis over [min, max]: 1, 2 and 5 times the powers of ten
// inside it (only the decades when the range spans more than four of them, and the
// ends themselves when no label falls inside).
std::vector<double> LogAxisLabels(Range range);

// A step of 1, 2 or 5 times a power of ten that divides the range into about `count`
// intervals (the grid lines of a linear axis).
double TickStep(Range range, int count);

// The value a curve shows for a value the view cannot hold (an attenuation of a zero
// on the axis, a value that is not finite): clamped into [-limit, limit].
double ClampForPlot(double value, double limit);

}  // namespace kalvorin::core
