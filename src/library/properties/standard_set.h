#pragma once
// The standard property set at temperature T [K], molar density D [mol/dm3]
// and composition x: P [kPa], e, h [J/mol], s, cv, cp [J/(mol K)], speed of
// sound w [m/s] and Joule-Thomson coefficient hjt [K/kPa]. T <= 0, T > 1e15
// or D < 0 leaves the outputs as the caller set them. w is 0 where the state
// is mechanically unstable; s is -9999960 below 1e-40 mol/dm3.
#include "library/setup/compositions.h"

namespace valmeko {

void PROPSTD(double T, double D, const CompVec& x, double& P, double& e, double& h, double& s, double& cv,
             double& cp, double& w, double& hjt);

// Heat capacities alone, as PROPSTD gives them.
void CPCVTD(double T, double D, const CompVec& x, double& cv, double& cp);
// The same, and (dP/dD)_T [kPa dm3/mol] as PDERD gives it, from the same evaluation.
void CPCVTD(double T, double D, const CompVec& x, double& cv, double& cp, double& dPdD);

}  // namespace valmeko
