/*
 * Screens a phase by its density against the saturated one, then confirms it by the pressure
 * computed at Tsat, so phases far from the saturated density cost no pressure evaluation.
 */
#include "library/flash/saturated_end.h"

#include <cmath>

#include "library/eos/pressure.h"
#include "library/flash/pressure_caloric_newton.h"

namespace valmeko {
namespace {

// Relative gap of two pressures of one state.
constexpr double kSamePressure = 1e-9;

}  // namespace

bool AtSaturationPressure(double Tsat, double D, const CompVec& z, double Psat) {
  double P = 0.0;
  PRESTD(Tsat, D, z, P);
  // SaturatedEndPressure runs only when the plain comparison fails; getting exactly Psat back is
  // its yes.
  return std::abs(P - Psat) <= kSamePressure * Psat || SaturatedEndPressure(Tsat, D, z, P, Psat) == Psat;
}

bool OnSaturatedEnd(SaturatedEnd end, double D, double Dsat, double Tsat, double Psat, const CompVec& z) {
  // The negated comparisons also turn away NaN, which `<= 0.0` would let through.
  if (!(Dsat > 0.0) || !(Tsat > 0.0) || !(Psat > 0.0)) return false;
  const bool near = end == SaturatedEnd::kBubble
                        ? D >= Dsat - kSaturatedEndMargin && D <= Dsat + kSaturatedEndMargin
                        : D >= Dsat * (1.0 - kSaturatedEndMargin) && D <= Dsat * (1.0 + kSaturatedEndMargin);
  return near && AtSaturationPressure(Tsat, D, z, Psat);
}

}  // namespace valmeko
