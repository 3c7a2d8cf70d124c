#pragma once

// The one-sentence explanation of each variant, shown when the user clicks a variant's
// number. Variants 4 to 7 mean different things for lowpass/highpass and for
// bandpass/bandstop, so their text depends on the filter kind shown at that moment.

#include <string_view>

#include "engine/types.h"

namespace kalvorin::core {

// The description of variant 1..11 for the filter kind; empty for a variant the kind
// does not have (8..11 of lowpass and highpass) or a number out of range.
std::string_view VariantDescription(int variant, engine::FilterKind kind);

}  // namespace kalvorin::core
