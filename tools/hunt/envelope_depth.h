#pragma once
// Where a blend's state lies against its bubble and dew lines at its own
// temperature: the random-state hunt judges by this depth whether a single
// phase that the tangent-plane test calls unstable, or a split that TPFLSH
// calls one phase, lies on a line within what the saturation resolves.
#include "library/setup/compositions.h"

namespace hunt {

// Saturation at T [K] of the kind kph (bubble or liquid side, dew) by SATT:
// P [kPa] and the saturated densities [mol/dm3]; false without one.
bool saturation_at(double T, const valmeko::CompVec& z, int kph, double& P, double& Dl, double& Dv);

// How far P lies inside z's dew and bubble pressures at T (relative;
// negative outside, 1 where neither is found). Where one is refused (a bubble
// liquid denser than the equation's limit, R417A and R438A next to their
// lowest temperatures, whose dew points at T are found) the depth from the
// other alone bounds it from above.
double depth_inside(double T, double P, const valmeko::CompVec& z);

}  // namespace hunt
