#pragma once
// Reducing temperature and density of a composition.
#include "library/services/arithmetic.h"

namespace valmeko {

// Tred [K] and Dred [mol/dm3] of composition x: a pure component's own values,
// a mixture's from its mixing rule; 300 K and 1 mol/dm3 replace values that are
// not positive. Also sets GASCONST.rxgas to the gas constant of x (for a
// mixture only while the GERG-2008/AGA8 or the standard gas constant is in force;
// otherwise it is left as it stands).
void REDTD(const CompVec& x, double& tred, double& dred);

}  // namespace valmeko
