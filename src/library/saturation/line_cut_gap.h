#pragma once
// The densities that no saturated state of a pure fluid has where its line
// is cut at Tmax before the liquid and vapour meet: between the two
// densities at the cut end. Where the file's critical temperature lies below
// the equation's own the gap is wide (R13: 4.29 to 6.79 mol/dm3), and the
// searches of a saturated state of such a density fail after some hundred
// saturation solves.

namespace valmeko {

// Whether density d [mol/dm3] of pure component icomp, whose line ends at
// tmax, lies in that gap. The cut end is solved on first need and kept per
// component.
bool InLineCutGap(int icomp, double tmax, double dmax, double d);

// The density [mol/dm3] at the top of pure component icomp's line, which
// parts its liquid branch from its vapour branch: the equation's own critical
// density (where the isotherm's inflection has dP/dD = 0). The file's critical
// density dmax may lie well off it (SO2: 8.195 against 8.078 mol/dm3, with
// saturated liquids between), and is returned where that point is not found.
// Solved on first need and kept per component with the cut end.
double LineTopDensity(int icomp, double tmax, double dmax);

// The temperature [K] of that top, the equation's own critical temperature,
// solved with it; 0 where that point is not found.
double LineTopTemperature(int icomp, double tmax, double dmax);

// Forgets the kept cut ends and tops (part of the saturation stores' reset).
void ResetLineCutEnds();

}  // namespace valmeko
