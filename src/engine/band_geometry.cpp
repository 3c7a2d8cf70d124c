#include "engine/band_geometry.h"

#include <cmath>

namespace kalvorin::engine {

double PrototypeFrequency(FilterKind kind, double f, const BandEdges& e) {
  switch (kind) {
    case FilterKind::Lowpass: return f / e.F1;
    case FilterKind::Highpass: return e.F2 / f;
    case FilterKind::Bandpass: return std::fabs((f * f - e.F2 * e.F3) / ((e.F3 - e.F2) * f));
    case FilterKind::Bandstop: break;
  }
  return (e.F4 - e.F1) * f / std::fabs(f * f - e.F1 * e.F4);
}

double StopEdgeFrequency(FilterKind kind, StopEdge edge, const BandEdges& e) {
  switch (kind) {
    case FilterKind::Lowpass: return e.F2;
    case FilterKind::Highpass: return e.F1;
    case FilterKind::Bandpass: return edge == StopEdge::Lower ? e.F1 : e.F4;
    case FilterKind::Bandstop: break;
  }
  return edge == StopEdge::Lower ? e.F2 : e.F3;
}

HarderStopEdge HarderStopEdgeOf(FilterKind kind, const BandEdges& e) {
  if (!HasFourEdges(kind)) {
    const StopEdge only = kind == FilterKind::Lowpass ? StopEdge::Upper : StopEdge::Lower;
    return {only, e.F2 / e.F1};
  }
  const double lower = PrototypeFrequency(kind, StopEdgeFrequency(kind, StopEdge::Lower, e), e);
  const double upper = PrototypeFrequency(kind, StopEdgeFrequency(kind, StopEdge::Upper, e), e);
  if (lower <= upper) return {StopEdge::Lower, lower};
  return {StopEdge::Upper, upper};
}

}  // namespace kalvorin::engine
