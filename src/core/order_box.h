#pragma once

// The order box: how a new-requirement run sets it up, and which prototype order its
// value stands for. The order shown is N for lowpass and highpass and 2N for bandpass and
// bandstop, whose box steps by 2.

#include "engine/types.h"

namespace kalvorin::core {

// The order box's maximum unless the minimal order needs more.
inline constexpr int OrderBoxMaximum = 1000;

// How the order box is set up after a new-requirement run: increment and minimum first,
// then the value. Value is the order as shown: N (lowpass, highpass) or 2N (bandpass,
// bandstop), even when it exceeds 1000; Maximum is 1000 or Value when that is larger.
struct OrderBoxSettings {
  int Increment = 1;
  int Minimum = 0;
  int Value = 0;
  int Maximum = OrderBoxMaximum;
};

OrderBoxSettings OrderBoxFor(int prototypeOrder, engine::FilterKind kind);

// The order a requested value designs, as the box holds it: the value within the box's
// minimum and maximum, and for the band kinds, whose box steps by 2 from an even minimum,
// an odd value taken up to the next even order (13 designs 14, never 12).
int AdmissibleBoxValue(int value, const OrderBoxSettings& box);

// The value an arrow step of the box reaches from value (steps > 0 up, < 0 down): a
// value off the box's grid (an odd order typed for a band kind) first goes to the grid
// line in the step's direction, which counts as one step, so that 13 steps up to 14 and
// down to 12, as the arrows never leave the grid; within the minimum and maximum.
int SteppedBoxValue(int value, int steps, const OrderBoxSettings& box);

// The prototype order for the order box's value: the value itself for lowpass and
// highpass, value/2 truncated for bandpass and bandstop.
int PrototypeOrderFromBox(int boxValue, engine::FilterKind kind);

}  // namespace kalvorin::core
