#pragma once

// The response picture of the design a session has on screen: the session's plotted
// variants (the selected one first), each drawn from the row the table shows and the
// filter the session holds for it. The rows are never computed again here and a filter is
// synthesized only when the session has none for that variant of that design yet, so a
// click on a variant, a change of view and a redraw in new colours cost the evaluation of
// the curves alone.

#include <optional>

#include "core/quantized_plot.h"
#include "core/response_plot.h"
#include "core/session.h"

namespace kalvorin::core {

// The picture of the plotted variants in the given view, with the quantized curve of the
// overlay (quantized_plot.h) when one is given; the empty picture when the session shows
// no design.
ResponsePicture SessionPicture(Session& session, PlotView view, FrequencyScale scale, const PlotOptions& options = {},
                               const std::optional<QuantizedOverlay>& overlay = std::nullopt);

}  // namespace kalvorin::core
