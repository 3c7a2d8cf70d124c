#include "core/tolerance.h"

#include <cmath>
#include <numbers>

#include "core/format_number.h"
#include "core/messages.h"
#include "core/number_text.h"

namespace kalvorin::core {

namespace {

// ln 10, to turn powers and logarithms of ten into exp/expm1 and log/log1p, which keep
// the digits of tolerances close to 0 dB (1 - 10^(-x) and log10(1 - p) for tiny x, p
// would cancel to nothing).
constexpr double Ln10 = std::numbers::ln10;

// 10^(x) - 1 without cancellation for small x.
double Pow10Minus1(double x) { return std::expm1(x * Ln10); }
// log10(1 + x) without cancellation for small x.
double Log10OnePlus(double x) { return std::log1p(x) / Ln10; }

// Dp of a ripple of R dB: 1 - 10^(-R/20).
double DpOfDecibels(double R) { return -Pow10Minus1(-0.05 * R); }
// Dp of a ripple factor E: 1 - 1/sqrt(1 + E²) = 1 - (1 + E²)^(-1/2).
double DpOfRippleFactor(double E) { return -std::expm1(-0.5 * std::log1p(E * E)); }

}  // namespace

double ConvertPassbandValue(int code, double P) {
  switch (code) {
    case 12: return DpOfDecibels(P);
    case 13: { const double e = DpOfDecibels(P); return e / (2.0 - e); }
    case 14: return std::sqrt(Pow10Minus1(0.1 * P));
    case 21: return -20.0 * Log10OnePlus(-P);
    case 23: return P / (2.0 - P);
    // sqrt(1/(1 - P)² - 1) = sqrt(P·(2 - P)) / (1 - P)
    case 24: return std::sqrt(P * (2.0 - P)) / (1.0 - P);
    // -20·log10((1 - P)/(1 + P))
    case 31: return 20.0 * (Log10OnePlus(P) - Log10OnePlus(-P));
    case 32: return 2.0 * P / (1.0 + P);
    case 34: return 2.0 * std::sqrt(P) / (1.0 - P);
    case 41: return 10.0 * Log10OnePlus(P * P);
    case 42: return DpOfRippleFactor(P);
    case 43: { const double e = DpOfRippleFactor(P); return e / (2.0 - e); }
    default: return P;
  }
}

double ConvertStopbandValue(int code, double P, double S) {
  switch (code) {
    case 12: return std::pow(10.0, -0.05 * S);
    case 13: return 2.0 * std::pow(10.0, -0.05 * S) / (2.0 - DpOfDecibels(P));
    case 14: return std::sqrt(Pow10Minus1(0.1 * S));
    case 21: return -20.0 * std::log10(S);
    case 23: return 2.0 * S / (2.0 - P);
    // sqrt(1/S² - 1) = sqrt((1 - S)(1 + S)) / S
    case 24: return std::sqrt((1.0 - S) * (1.0 + S)) / S;
    // -20·log10(S/(1 + P))
    case 31: return -20.0 * std::log10(S) + 20.0 * Log10OnePlus(P);
    case 32: return S / (1.0 + P);
    // sqrt((1 + P)²/S² - 1) = sqrt((1 + P - S)(1 + P + S)) / S
    case 34: return std::sqrt((1.0 + P - S) * (1.0 + P + S)) / S;
    case 41: return 10.0 * Log10OnePlus(S * S);
    case 42: return 1.0 / std::sqrt(S * S + 1.0);
    case 43: return 2.0 / std::sqrt(S * S + 1.0) / (2.0 - DpOfRippleFactor(P));
    default: return S;
  }
}

DecibelPair ToDecibels(engine::ToleranceSystem system, double first, double second) {
  // The stopband value first: for "D1 , D2" it needs the unconverted D1.
  const int code = ConversionCode(system, engine::ToleranceSystem::Decibels);
  DecibelPair db;
  db.A0 = ConvertStopbandValue(code, first, second);
  db.dA = ConvertPassbandValue(code, first);
  return db;
}

ToleranceCaptions CaptionsFor(engine::ToleranceSystem system) {
  switch (system) {
    case engine::ToleranceSystem::DpDs: return {"Dp", "Ds", "     Dp", "     Ds"};
    case engine::ToleranceSystem::D1D2: return {"D1", "D2", "     D1", "     D2"};
    case engine::ToleranceSystem::E1E2: return {"E1", "E2", "     E1", "     E2"};
    case engine::ToleranceSystem::Decibels: break;
  }
  return {"dA, дБ", "A0, дБ", "dA, дБ", "A0, дБ"};
}

double CellValue(const ToleranceCell& cell, char separator) {
  if (cell.Exact && FormatNumber(*cell.Exact, separator) == cell.Text) return *cell.Exact;
  return ParseNumber(cell.Text, separator);
}

void ReexpressRow(RowKind kind, int code, ToleranceCell& passband, ToleranceCell& stopband,
                  char separator) {
  const bool variant = kind == RowKind::Variant;
  if (passband.Text.empty() || stopband.Text.empty()) return;
  if (variant && (passband.Text == messages::Unavailable || stopband.Text == messages::Unavailable)) return;

  const double P = CellValue(passband, separator);
  const double S = CellValue(stopband, separator);
  if (P == 0.0 && S == 0.0) return;

  const auto markUnavailable = [&] {
    passband = {std::string(messages::Unavailable), std::nullopt};
    stopband = {std::string(messages::Unavailable), std::nullopt};
  };
  // From "D1 , D2" a zero on one side gives no meaningful pair (D2 depends on D1).
  const bool fromD1D2 = code >= 31 && code <= 39;
  if (variant && fromD1D2 && (P == 0.0 || S == 0.0)) {
    markUnavailable();
    return;
  }

  const double newS = S != 0.0 ? ConvertStopbandValue(code, P, S) : S;
  const double newP = P != 0.0 ? ConvertPassbandValue(code, P) : P;
  if (variant && (!std::isfinite(newS) || !std::isfinite(newP))) {
    markUnavailable();
    return;
  }
  // A zero stays as it stands; in the requirement row a value with no finite image in
  // the new system keeps the user's text.
  if (S != 0.0 && std::isfinite(newS)) stopband = {FormatNumber(newS, separator), newS};
  if (P != 0.0 && std::isfinite(newP)) passband = {FormatNumber(newP, separator), newP};
}

}  // namespace kalvorin::core
