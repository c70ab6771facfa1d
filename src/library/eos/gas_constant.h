#pragma once
// Gas constant of a composition (GASCONST.rxgas).
#include "library/services/arithmetic.h"
#include "library/setup/lib_flags.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {

// Sets GASCONST.rxgas to the gas constant of composition x [J/(mol K)]:
// 8.31451 while AGA8 is in force (the value its equation is written with),
// 8.314472 while GERG-2008 is, else 8.3144598 while the
// standard gas constant is in force for every fluid, else the pure component's
// own value, else the mole-fraction mean of the components' values (8.3144598
// when that mean is not positive).
void SETRGAS(const CompVec& x);

// SETRGAS that also returns the value in r.
void RGASMX(const CompVec& x, double& r);

// True while the AGA8 model is in force.
inline bool Aga8InForce() { return (LIBFLAGS.aga8 & 1) != 0; }
// True while GERG-2008 or AGA8 is in force: their own gas constant applies.
inline bool GergOrAgaInForce() { return LIBFLAGS.gergactive || Aga8InForce(); }
// That gas constant: 8.31451 while AGA8 is in force, else GERG-2008's 8.314472.
inline double GergOrAgaGasConstant() { return Aga8InForce() ? kAga8GasConstant : kGergGasConstant; }
// True while the standard gas constant 8.3144598 is in force for every fluid
// (the standard switch is on and no fluid file kept its own value).
inline bool StandardGasConstantInForce() { return LIBFLAGS.rstandard && LIBFLAGS.runiform; }

}  // namespace valmeko
