#pragma once
// Saturation routines that other subsystems call. Until the saturation
// subsystem is built they are stand-ins (saturation_standin.cpp) that report
// non-convergence.
#include <string>

#include "library/setup/compositions.h"

namespace valmeko {

// Saturation state at temperature t for composition z; kph 1 bubble point, 2 dew point.
void SATT(double t, const CompVec& z, int kph, double& p, double& dl, double& dv, CompVec& x, CompVec& y,
          int& ierr, std::string& herr);

// Starting values on the saturation line.
void SATGUESS(int kph, int ityp, int iopt, int unused, const CompVec& z, double& t, double& p, double& d,
              double& h, double& s, double& d2, CompVec& xinc, int& ierr, std::string& herr);

// Critical (code >= 0) or lowest triple-point (code < 0) values of composition z.
void CRITLMIX(int code, const CompVec& z, double& tc, double& pc, double& dc, int& ierr, std::string& herr);

}  // namespace valmeko
