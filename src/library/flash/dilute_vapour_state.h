#pragma once
// A vapour dilute enough to be an ideal gas to within its residual part (a
// blend far below its lowest dew pressure): the state of given pressure and
// enthalpy, entropy or internal energy without the single-phase flash's
// density iteration, which closes in on such a density from the liquid's side
// over many orders of magnitude.
#include "library/setup/compositions.h"

namespace valmeko {

// The state of P [kPa] and b (letter 'H', 'S' or 'E') from the start T [K]:
// T from b along the ideal gas's isobar D = P/(R T), then Newton on T and D
// together (PressureCaloricNewton). True when that converges; then T and D
// hold the state. False leaves T and D as they were.
bool DiluteVapourState(char letter, double P, double b, const CompVec& x, double& T, double& D);

}  // namespace valmeko
