#include "engine/characteristic.h"

#include <cmath>
#include <numbers>

#include "engine/hyperbolic.h"

namespace kalvorin::engine {

// Both in double arithmetic: the margins need their results to about 1e-13 relative, and
// the extended-precision transcendental functions would cost several times more in the
// inner loops of the searches.
long double LogCosh(long double y) {
  double yd = static_cast<double>(y);
  if (yd < 0.0) yd = -yd;
  return yd - std::numbers::ln2 + std::log1p(std::exp(-2.0 * yd));
}

long double DecibelsOfOnePlusExp(long double z) {
  const double zd = static_cast<double>(z);
  constexpr double dbPerNeper = 10.0 / std::numbers::ln10;
  if (zd > 0.0) return dbPerNeper * (zd + std::log1p(std::exp(-zd)));
  return dbPerNeper * std::log1p(std::exp(zd));
}

long double LogCharacteristicSquared(const TrialDesign& d, CharacteristicForm form, double f) {
  const double omegaX = PrototypeFrequency(d.FilterKind, f, d.Edges);
  const long double n = static_cast<long double>(d.N);
  if (IsChebyshevFamily(d.Approximation)) {
    if (form == CharacteristicForm::Inverse) {
      return 2.0L * LogCosh(n * Arccosh(d.OmegaSel)) - 2.0L * LogCosh(n * Arccosh(d.OmegaSel / omegaX));
    }
    return 2.0L * LogCosh(n * Arccosh(omegaX));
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
  if (approximation == Approximation::Butterworth) return n * std::log(static_cast<long double>(omega));
  if (IsChebyshevFamily(approximation)) return LogCosh(n * Arccosh(omega));
  const double m = 1.0 / (omega * omega);
  return -ZolotarevProductLogs(m, -2.0L * std::log(static_cast<long double>(omega)), N, 0.0L, false,
                               EllipticForm::Reference)
              .LnK1;
}

}  // namespace kalvorin::engine
