#pragma once
// The temperature-pressure flash and its two-phase worker.
#include <string>

#include "library/setup/compositions.h"

namespace valmeko {

// Complete state at temperature T [K] and pressure P [kPa]: bulk density D,
// phase densities and compositions, quality q (molar vapour fraction, or
// 998 superheated, -998 subcooled, 999 supercritical) and e, h, s, Cv, Cp, w.
// Returns at once, writing nothing, while the flash lock count is raised.
void TPFLSH(double T, double P, const CompVec& z, double& D, double& Dl, double& Dv, CompVec& x, CompVec& y,
            double& q, double& e, double& h, double& s, double& Cv, double& Cp, double& w, int& ierr,
            std::string& herr);

// Vapour-liquid equilibrium of a mixture at T and P inside the two-phase
// region. Dl, Dv, x, y and q hold start values on entry and the result on exit.
void TPFL2(double T, double P, const CompVec& z, double& Dl, double& Dv, CompVec& x, CompVec& y, double& q,
           int& ierr, std::string& herr);

}  // namespace valmeko
