#pragma once
// TEMPORARY STAND-IN: the transport entry of the property library, until the
// transport subsystem is built. TRNPRP reports error 1 with NaN results.
#include <string>

#include "library/setup/compositions.h"

namespace valmeko {

void TRNPRP(double T, double D, const CompVec& x, double& eta, double& tcx, int& ierr, std::string& herr);

}  // namespace valmeko
