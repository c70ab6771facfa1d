#pragma once
// Whether a pure fluid's single phase is the stable root of its isotherm at
// its own pressure: above the fluid file's critical temperature the equation
// may still hold a loop (its own critical point lies higher: R40 2.3 K,
// R114 1.8 K), where P(T, D) = P has three roots, the middle one unstable
// (dP/dD < 0) and at most one of the outer two of lowest Gibbs energy. The
// saturation routines end at the file's critical temperature and cannot
// judge such a state; the isotherm itself does.
#include "library/setup/compositions.h"

namespace hunt {

// How far the single phase at (T [K], D [mol/dm3]) of the pure composition x,
// of pressure P [kPa], lies from being the stable root at (T, P): 1 when its
// own dP/dD is not positive; else the largest amount by which another root of
// P(T, D') = P (D' up to dmax, found on a scan of the isotherm) has a lower
// Gibbs energy, relative to R T; 0 when none has.
double unstable_root_depth(double T, double D, double P, const valmeko::CompVec& x, double dmax);

}  // namespace hunt
