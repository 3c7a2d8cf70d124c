#pragma once

// The one-sentence explanation of each variant, shown when the user clicks a variant's
// number. Variants 4 to 7 mean different things for lowpass/highpass and for
// bandpass/bandstop, so their text depends on the filter kind shown at that moment.

#include <string_view>

namespace kalvorin::core {

// The description of variant 1..11 for the filter kind (list index 0..3); empty for a
// variant the kind does not have (8..11 of lowpass and highpass) or a number out of range.
std::string_view VariantDescription(int variant, int filterKindIndex);

}  // namespace kalvorin::core
