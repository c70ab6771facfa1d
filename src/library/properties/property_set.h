#pragma once
// The standard property set at temperature and density.
#include "library/services/arithmetic.h"

namespace valmeko {

// At T (K) and D (mol/dm3) for composition x: P (kPa), e and h (J/mol), s, Cv
// and Cp (J/(mol K)), w (m/s) and the Joule-Thomson coefficient hjt (K/kPa).
void PROPSTD(double T, double D, const CompVec& x, double& P, double& e, double& h, double& s, double& Cv,
             double& Cp, double& w, double& hjt);

}  // namespace valmeko
