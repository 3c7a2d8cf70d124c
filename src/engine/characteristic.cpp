#include "engine/characteristic.h"

#include <cmath>
#include <numbers>

#include "engine/approximation.h"
#include "engine/hyperbolic.h"

namespace kalvorin::engine {

long double LogCharacteristicSquared(const TrialDesign& d, CharacteristicForm form, double f) {
  const double omegaX = PrototypeFrequency(d.FilterKind, f, d.Edges);
  const long double n = static_cast<long double>(d.N);
  switch (DescriptorOf(d.Approximation).Family) {
    case ChebyshevFamily:
      if (form == CharacteristicForm::Inverse) {
        return 2.0L * LogCosh(n * Arccosh(d.OmegaSel)) - 2.0L * LogCosh(n * Arccosh(d.OmegaSel / omegaX));
      }
      return 2.0L * LogCosh(n * Arccosh(omegaX));
    case EllipticFamily: break;
    case ButterworthFamily: break;  // not asked: none of its approximations searches (PartOfBandSearches)
  }
  const double k = 1.0 / d.OmegaSel;
  const long double lnK = std::log(k);
  const long double X = static_cast<long double>(omegaX) * omegaX;
  const EllipticProductLogs logs = ZolotarevProductLogs(k * k, 2.0L * lnK, d.N, X, true, d.Form);
  if (d.N % 2 == 0) return logs.LnP2 - logs.LnK1;
  return 2.0 * std::log(omegaX) + lnK - logs.LnK1 + logs.LnP2;
}

long double LogDiscrimination(Approximation approximation, int N, double omega) {
  const long double n = static_cast<long double>(N);
  switch (DescriptorOf(approximation).Family) {
    case ButterworthFamily: return n * std::log(static_cast<long double>(omega));
    case ChebyshevFamily: return LogCosh(n * Arccosh(omega));
    case EllipticFamily: break;
  }
  const double m = 1.0 / (omega * omega);
  return -ZolotarevProductLogs(m, -2.0L * std::log(static_cast<long double>(omega)), N, 0.0L, false,
                               EllipticForm::Reference)
              .LnK1;
}

}  // namespace kalvorin::engine
