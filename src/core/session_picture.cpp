/*
 * Pairs each plotted variant's row with its filter, has the curves built from these pairs, then
 * adds the quantized curve if its variant was drawn.
 */
#include "core/session_picture.h"

#include <algorithm>
#include <vector>

namespace kalvorin::core {

ResponsePicture SessionPicture(Session& session, PlotView view, FrequencyScale scale, const PlotOptions& options,
                               const std::optional<QuantizedOverlay>& overlay) {
  const std::optional<Choices>& designed = session.Designed();
  if (!designed) return EmptyPicture(view, scale);
  const std::vector<VariantRow>& rows = session.Rows();
  std::vector<PlottedVariant> plotted;
  for (int number : session.Plotted()) {
    const auto row = std::find_if(rows.begin(), rows.end(), [number](const VariantRow& r) { return r.Number == number; });
    if (row == rows.end()) continue;
    // Pointers, not copies: the rows are not touched here, and a filter stays valid until the
    // design changes, even while later turns synthesize others.
    plotted.push_back({&*row, &session.FilterOf(number)});
  }
  ResponsePicture picture =
      BuildResponsePicture(PlotRequirementOf(session.State, designed->FilterKind), plotted, view, scale, options);
  if (overlay) {
    // Checked first because FilterOf could otherwise synthesize a filter for a variant that has no
    // curve.
    const bool drawn = std::any_of(picture.Series.begin(), picture.Series.end(),
                                   [&](const PlotSeries& s) { return s.Variant == overlay->Variant; });
    if (drawn) AddQuantizedSeries(picture, session.State, *designed, session.FilterOf(overlay->Variant), *overlay);
  }
  return picture;
}

}  // namespace kalvorin::core
