#pragma once
// Newton iteration on temperature and density together for a single-phase
// state of given pressure and enthalpy, entropy or internal energy: both
// residuals and the four derivatives (dP/dT, dP/dD, dy/dT, dy/dD) come from
// one evaluation of the reduced Helmholtz derivatives, without a full
// property set per step.
#include "library/setup/compositions.h"

namespace valmeko {

// Solves P(T, D) = P and y(T, D) = b, y named by letter ('H', 'S' or 'E'),
// from the start T [K], D [mol/dm3]. True when the state reproduces P to
// 1e-11 relative (or D to the last digits where the fluid is stiff) and b to
// 1e-11 of max(|b|, R T) (R for the entropy), with (dP/dD)_T > 0 there; then
// T and D hold the state. False leaves T and D as they were.
bool PressureCaloricNewton(char letter, double P, double b, const CompVec& x, double& T, double& D);

}  // namespace valmeko
