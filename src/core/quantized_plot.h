#pragma once

// The quantized response over the exact one in the response picture: when the desktop
// has a word length set, the shown variant's sections rounded to it (quantized_filter.h)
// are drawn as one more curve on the frequencies of the variant's exact curve, named
// "Вариант V, B бит". Only the attenuation views take it; the group delay view and an
// analog design are left as they are.

#include <optional>

#include "core/requirement.h"
#include "core/response_plot.h"
#include "core/variant_filter.h"
#include "engine/design_state.h"

namespace kalvorin::core {

struct QuantizedOverlay {
  int Variant = 1;
  int WordLength = 16;  // MinWordLength..MaxWordLength; 0: the variant's shortest
};

// Appends the overlay's curve to the picture, after the curves it holds, from the filter
// of the overlay's variant (the one the picture's curve of it was drawn from); nothing
// when the picture has no curve of that variant or the variant cannot be quantized.
void AddQuantizedSeries(ResponsePicture& picture, const engine::DesignState& state, const Choices& choices,
                        const VariantFilter& filter, const QuantizedOverlay& overlay);
// The same with the variant's filter synthesized from the record, for a caller that holds
// no filter of it.
void AddQuantizedSeries(ResponsePicture& picture, const engine::DesignState& state, const Choices& choices,
                        const QuantizedOverlay& overlay);

}  // namespace kalvorin::core
