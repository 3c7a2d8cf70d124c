#pragma once

// One descriptor per approximation: everything the rest of the program asks of an
// approximation that is not its mathematics. Its words, the order formulas it shares (its
// family), its lowpass prototype, which edges of the filter its prototype's Ω = 1 lands
// on, which tolerances the prototype takes, and the scipy.signal function that designs the
// same filter. The mathematics itself lives with its family (order.h, characteristic.h,
// margins.h) and in its prototype (prototype.cpp).
//
// A new approximation is a new enumerator in types.h, a descriptor here and its
// mathematics; DescriptorOf names every enumerator, so one without a descriptor does not
// compile under -Werror (-Wswitch).

#include <array>
#include <string_view>

#include "engine/types.h"

namespace kalvorin::engine {

struct Zpk;
struct PrototypeSpec;

// The family t of the order formulas: the two Chebyshev kinds share every one of them.
enum ApproximationFamily : int { ButterworthFamily = 1, ChebyshevFamily = 2, EllipticFamily = 3 };

// What scipy.signal's critical frequencies Wn are for the approximation's function: the
// reference edges themselves, or (butter) the half-power frequencies.
enum class ScipyCriticalFrequencies { ReferenceEdges, HalfPower };

// The analog lowpass prototypes (prototype.h), each of order N with its reference edge at 1.
Zpk ButterworthPrototype(const PrototypeSpec& spec);
Zpk ChebyshevPrototype(const PrototypeSpec& spec);
Zpk InverseChebyshevPrototype(const PrototypeSpec& spec);
Zpk EllipticPrototype(const PrototypeSpec& spec);
// The attenuation the Zolotarev-Cauer prototype reaches from Ωs on (prototype.h).
long double EllipticStopbandAttenuation(const PrototypeSpec& spec);

struct ApproximationDescriptor {
  Approximation Value;
  std::string_view Word;         // the command line's and the requirement file's name
  std::string_view RussianName;  // the approximation selector's entry
  ApproximationFamily Family;
  Zpk (*Prototype)(const PrototypeSpec& spec);
  // The band whose edges the prototype's Ω = 1 lands on: the passband edges, or for the
  // inverse Chebyshev filter the stopband edges. The prototype is pinned there to that
  // band's tolerance (R at a passband edge, A at a stopband edge).
  EdgeRole Reference;
  bool TakesRipple;       // the prototype takes the passband ripple R
  bool TakesAttenuation;  // the prototype takes the stopband attenuation A
  // The stopband attenuation its prototype reaches when the order, the ripple and the
  // selectivity fix it (the degree equation of the elliptic prototype: εs/εp = 1/k1 of N
  // and Ωs), so that a row's A and the filter's may differ by the row's rounding; null
  // where the prototype is pinned to the row's A or takes none, and the filter reports
  // the row's A.
  long double (*FixedStopbandAttenuation)(const PrototypeSpec& spec);
  // The part-of-band variants whose rows it shows: those that move a passband edge (6 of
  // lowpass and highpass, 8, 9 and 10 of the band kinds) and those that move a stopband
  // edge (7 of lowpass and highpass, 11). Butterworth's rows are absent through its
  // results instead: no variant set runs for it (PartOfBandSearches).
  bool PassbandEdgeVariants;
  bool StopbandEdgeVariants;
  // Whether DesignFilter runs the part-of-band variant searches for it; without them its
  // part-of-band results are absent. They follow its family's characteristic function
  // (characteristic.h), which is asked only for an approximation that searches.
  bool PartOfBandSearches;
  std::string_view ScipyFunction;
  ScipyCriticalFrequencies ScipyWn;
};

// In the order of the approximation list.
inline constexpr std::array<ApproximationDescriptor, ApproximationCount> Approximations = {{
    {Approximation::Butterworth, "butterworth", "Баттерворта", ButterworthFamily, &ButterworthPrototype,
     EdgeRole::Passband, true, false, nullptr, true, true, false, "butter", ScipyCriticalFrequencies::HalfPower},
    {Approximation::Chebyshev, "chebyshev", "Чебышева", ChebyshevFamily, &ChebyshevPrototype, EdgeRole::Passband,
     true, false, nullptr, true, false, true, "cheby1", ScipyCriticalFrequencies::ReferenceEdges},
    {Approximation::InverseChebyshev, "inverse-chebyshev", "Инверсный Чебышева", ChebyshevFamily,
     &InverseChebyshevPrototype, EdgeRole::Stopband, false, true, nullptr, false, true, true, "cheby2",
     ScipyCriticalFrequencies::ReferenceEdges},
    {Approximation::ZolotarevCauer, "zolotarev-cauer", "Золотарёва-Кауэра", EllipticFamily, &EllipticPrototype,
     EdgeRole::Passband, true, true, &EllipticStopbandAttenuation, true, true, true,
     "ellip",
     ScipyCriticalFrequencies::ReferenceEdges},
}};

constexpr const ApproximationDescriptor& DescriptorOf(Approximation approximation) {
  switch (approximation) {
    case Approximation::Butterworth: return Approximations[0];
    case Approximation::Chebyshev: return Approximations[1];
    case Approximation::InverseChebyshev: return Approximations[2];
    case Approximation::ZolotarevCauer: return Approximations[3];
  }
  return Approximations[0];  // not reached: every enumerator is named above
}

constexpr bool DescribedInListOrder() {
  for (int i = 0; i < ApproximationCount; ++i) {
    const Approximation a = ApproximationFromIndex(i);
    if (Approximations[static_cast<std::size_t>(i)].Value != a || DescriptorOf(a).Value != a) return false;
  }
  return true;
}
static_assert(DescribedInListOrder(), "each approximation's descriptor sits at its list index");

constexpr bool SearchesHaveACharacteristic() {
  for (const ApproximationDescriptor& d : Approximations)
    if (d.PartOfBandSearches && d.Family == ButterworthFamily) return false;
  return true;
}
static_assert(SearchesHaveACharacteristic(), "the part-of-band searches need a family characteristic (characteristic.h)");

// The approximation family t of an approximation.
constexpr int FamilyOf(Approximation approximation) { return DescriptorOf(approximation).Family; }

// The two approximations that share the Chebyshev polynomial (and every order formula).
constexpr bool IsChebyshevFamily(Approximation approximation) { return FamilyOf(approximation) == ChebyshevFamily; }

}  // namespace kalvorin::engine
