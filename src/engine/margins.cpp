#include "engine/margins.h"

#include <cmath>

#include "engine/approximation.h"
#include "engine/design_state.h"
#include "engine/hyperbolic.h"

namespace kalvorin::engine {

namespace {

// A margin from z = ln(e2 r / s²): OverflowSentinel for an evaluation that is not finite.
double MarginOf(long double z, double Aref) {
  const double margin = static_cast<double>(DecibelsOfOnePlusExp(z) - Aref);
  return std::isfinite(margin) ? margin : OverflowSentinel;
}

bool NotANumberOrPositiveInfinity(long double lnR) { return std::isnan(lnR) || lnR == HUGE_VALL; }

double DirectLogMargin(const TrialDesign& d, double f, double Aref, double lnE2, long double lnS) {
  const long double lnR = LogCharacteristicSquared(d, CharacteristicForm::Direct, f);
  if (NotANumberOrPositiveInfinity(lnR) || !std::isfinite(lnS)) return OverflowSentinel;
  return MarginOf(lnE2 + lnR - 2.0L * lnS, Aref);
}

}  // namespace

double AttenuationMarginInverse(const TrialDesign& d, double f, double Aref, double e2) {
  return AttenuationMarginInverseLn(d, f, Aref, std::log(e2));
}

double AttenuationMarginInverseLn(const TrialDesign& d, double f, double Aref, double lnE2) {
  const long double lnR = LogCharacteristicSquared(d, CharacteristicForm::Inverse, f);
  if (NotANumberOrPositiveInfinity(lnR)) return OverflowSentinel;
  return MarginOf(lnE2 + lnR, Aref);
}

double AttenuationMarginDirectLog(const TrialDesign& d, double f, double Aref, double e2, long double lnS) {
  return DirectLogMargin(d, f, Aref, std::log(e2), lnS);
}

double PassbandMargin(const TrialDesign& d, double f, double Aref, double e2) {
  return PassbandMarginLn(d, f, Aref, std::log(e2));
}

double PassbandMarginLn(const TrialDesign& d, double f, double Aref, double lnE2) {
  long double lnRatio = 0.0L;  // ln(r / L²)
  switch (DescriptorOf(d.Approximation).Family) {
    case ChebyshevFamily: {
      const double omegaX = PrototypeFrequency(d.FilterKind, f, d.Edges);
      const long double n = static_cast<long double>(d.N);
      lnRatio = 2.0L * LogCosh(n * Arccosh(omegaX)) - 2.0L * LogCosh(n * Arccosh(d.OmegaSel));
      break;
    }
    case EllipticFamily: {
      // The characteristic of selectivity OmegaSel and the discrimination at OmegaSel share
      // the degree modulus k1 = 1/L: r = P²/k1 (even N) or X k P²/k1 (odd N), so
      // r/L² = P² k1, or X k P² k1.
      const double omegaX = PrototypeFrequency(d.FilterKind, f, d.Edges);
      const double k = 1.0 / d.OmegaSel;
      const long double lnK = std::log(k);
      const long double X = static_cast<long double>(omegaX) * omegaX;
      const EllipticProductLogs logs = ZolotarevProductLogs(k * k, 2.0L * lnK, d.N, X, true, d.Form);
      lnRatio = logs.LnP2 + logs.LnK1;
      if (d.N % 2 != 0) lnRatio += 2.0 * std::log(omegaX) + lnK;
      break;
    }
    case ButterworthFamily:
      return DirectLogMargin(d, f, Aref, lnE2, LogDiscrimination(d.Approximation, d.N, d.OmegaSel));
  }
  if (NotANumberOrPositiveInfinity(lnRatio)) return OverflowSentinel;
  return MarginOf(lnE2 + lnRatio, Aref);
}

}  // namespace kalvorin::engine
