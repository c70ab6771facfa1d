#pragma once
// Surface tension of a saturated liquid [N/m]: the fluid file's "ST1" model
// for a pure fluid, the parachor rule for a mixture.
#include <string>

#include "library/setup/compositions.h"

namespace valmeko {

// At T for composition x; dl the saturated-liquid density (overwritten for a mixture).
void STNSAT(double t, double& dl, const CompVec& x, double& sigma, int& ierr, std::string& herr);
// x liquid and y vapour composition; for a mixture with either density
// <= 1e-20 the densities and y are first taken from the saturation routine.
void STN(double t, double& dl, double& dv, const CompVec& x, CompVec& y, double& sigma, int& ierr,
         std::string& herr);
void STNCOR(double t, double dl, double dv, const CompVec& x, const CompVec& y, double& sigma, int& ierr,
            std::string& herr);
// The ST1 sum of component icomp at tau = 1 - T/Tc, without range checks.
void STNK(int icomp, double tau, double& sigma, int& ierr, std::string& herr);

}  // namespace valmeko
