#pragma once
// TEMPORARY: saturation at given density, which the two-phase flash calls and
// whose own group is not in the tree yet. The declaration goes when its own
// header lands; the stand-in lives in flash_pending_standin.cpp.
#include <string>

#include "library/setup/compositions.h"

namespace valmeko {

// Saturation state whose liquid or vapour density equals D.
void SATD(double D, const CompVec& z, int kph, int& kr, double& T, double& P, double& Dl, double& Dv, CompVec& x,
          CompVec& y, int& ierr, std::string& herr);

}  // namespace valmeko
