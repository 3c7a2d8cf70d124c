#include "core/quantized_plot.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/messages.h"
#include "core/quantized_filter.h"
#include "core/variant_filter.h"

namespace kalvorin::core {

void AddQuantizedSeries(ResponsePicture& picture, const engine::DesignState& state, const Choices& choices,
                        const VariantFilter& filter, const QuantizedOverlay& overlay) {
  if (picture.Empty || (picture.View != PlotView::Attenuation && picture.View != PlotView::PassbandDetail) ||
      state.SamplingFrequency <= 0.0)
    return;
  const auto exact = std::find_if(picture.Series.begin(), picture.Series.end(),
                                  [&](const PlotSeries& s) { return s.Variant == overlay.Variant; });
  if (exact == picture.Series.end()) return;
  const QuantizedVariant q = QuantizeVariant(state, choices, filter, overlay.WordLength, overlay.WordLength == 0);
  if (!q.Available) return;
  auto angles = [&](const std::vector<double>& f) {
    std::vector<double> theta;
    theta.reserve(f.size());
    for (double x : f) theta.push_back(2.0 * std::numbers::pi * x / state.SamplingFrequency);
    return theta;
  };
  PlotSeries series;
  series.Variant = overlay.Variant;
  series.Name = std::string(messages::PlotVariant) + std::to_string(overlay.Variant) +
                std::string(messages::PlotQuantizedSeparator) + std::to_string(q.Cascade.WordLength) +
                std::string(messages::PlotQuantizedBits);
  series.F = exact->F;
  series.Value = SectionAttenuation(q.Cascade.Values, angles(series.F));
  const double limit = 10.0 * std::max(std::fabs(picture.Y.Max), std::fabs(picture.Y.Min)) + 1.0;
  for (double& v : series.Value) v = ClampForPlot(v, limit);
  series.MarkF = exact->MarkF;
  series.MarkValue = SectionAttenuation(q.Cascade.Values, angles(series.MarkF));
  for (double& v : series.MarkValue) v = ClampForPlot(v, limit);
  picture.Series.push_back(std::move(series));
}

void AddQuantizedSeries(ResponsePicture& picture, const engine::DesignState& state, const Choices& choices,
                        const QuantizedOverlay& overlay) {
  if (picture.Empty || (picture.View != PlotView::Attenuation && picture.View != PlotView::PassbandDetail) ||
      state.SamplingFrequency <= 0.0)
    return;
  AddQuantizedSeries(picture, state, choices, FilterOfVariant(state, choices, overlay.Variant), overlay);
}

}  // namespace kalvorin::core
