#pragma once
// TEMPORARY: the two-phase temperature-density flash, which the two-phase
// flash calls and whose own group is not in the tree yet; its stand-in lives
// in flash_pending_standin.cpp. Saturation at given density (SATD) is declared
// in library/saturation/saturation.h.
#include <string>

#include "library/saturation/saturation.h"
#include "library/setup/compositions.h"

namespace valmeko {

// Two-phase state of a mixture at T and density D; a negative T starts from
// the results of the last successful call.
void TDFL2(double T, double D, const CompVec& z, double& P, double& Dl, double& Dv, CompVec& x, CompVec& y,
           double& q, int& ierr, std::string& herr);

}  // namespace valmeko
