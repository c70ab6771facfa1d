#pragma once
// Gas constant of a composition (GASCONST.rxgas).
#include "library/services/arithmetic.h"

namespace valmeko {

// Sets GASCONST.rxgas to the gas constant of composition x [J/(mol K)]:
// 8.314472 while GERG-2008 or AGA8 is in force, else 8.3144598 while the
// standard gas constant is in force for every fluid, else the pure component's
// own value, else the mole-fraction mean of the components' values (8.3144598
// when that mean is not positive).
void SETRGAS(const CompVec& x);

// SETRGAS that also returns the value in r.
void RGASMX(const CompVec& x, double& r);

}  // namespace valmeko
