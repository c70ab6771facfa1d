#pragma once
// PASSCMN: read or overwrite one internal variable of the library by its
// name: fluid constants, equation-of-state terms, reducing parameters,
// Peng-Robinson constants and pair values, composition derivatives, model
// codes and a few switches.
#include <span>
#include <string>

namespace valmeko {

// hname (any letter case, cut at a NUL and at its first blank); iset 1 sets the
// variable from hvalue, ivalue, dvalue or avalue (by the variable's kind),
// anything else gets it (hvalue blanked, ivalue and dvalue 0 first). icomp:
// component 1..20 (slots 0..41 for "hdir"); jcomp the second component of
// "fprkij". avalue holds up to 56 equation-of-state terms, 20 values of the
// other arrays, 6 of "fprkij". Error 113 for a component number out of range
// (negative ones included), 601 for an unknown name. Every set, and a get of
// a cache switch, ends with a library reset at level 0.
void PASSCMN(const std::string& hname, int iset, int icomp, int jcomp, std::string& hvalue, int& ivalue,
             double& dvalue, std::span<double> avalue, int& ierr, std::string& herr);

}  // namespace valmeko
