#pragma once
// TEMPORARY: saturation at given density and the two-phase temperature-density
// flash, which the two-phase flash calls and whose own groups are not in the
// tree yet. Each declaration goes when its own header lands; the stand-ins
// live in flash_pending_standin.cpp.
#include <string>

#include "library/setup/compositions.h"

namespace valmeko {

// Saturation state whose liquid or vapour density equals D.
void SATD(double D, const CompVec& z, int kph, int& kr, double& T, double& P, double& Dl, double& Dv, CompVec& x,
          CompVec& y, int& ierr, std::string& herr);

// Two-phase state of a mixture at T and density D; a negative T starts from
// the results of the last successful call.
void TDFL2(double T, double D, const CompVec& z, double& P, double& Dl, double& Dv, CompVec& x, CompVec& y,
           double& q, int& ierr, std::string& herr);

}  // namespace valmeko
