#pragma once
// The densities that no saturated state of a pure fluid has where its line
// is cut at Tmax before the liquid and vapour meet: between the two
// densities at the cut end. Where the file's critical temperature lies below
// the equation's own the gap is wide (R13: 4.29 to 6.79 mol/dm3), and the
// searches of a saturated state of such a density fail after some hundred
// saturation solves.

namespace valmeko {

// Whether density d [mol/dm3] of pure component icomp, whose line ends at
// tmax with the critical density dmax, lies in that gap. The cut end is
// solved on first need and kept per component.
bool InLineCutGap(int icomp, double tmax, double dmax, double d);

// Forgets the kept cut ends (part of the saturation stores' reset).
void ResetLineCutEnds();

}  // namespace valmeko
