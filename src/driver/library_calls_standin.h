#pragma once
// TEMPORARY: property-library routines the driver's subcooling loop calls that
// the library does not offer yet. Delete this header and its source once the
// saturation and flash routines are built; their own headers take over.
#include <string>

#include "library/services/arithmetic.h"

namespace valmeko {

// Saturation state at pressure P (kPa) for composition z; kph 1 bubble point,
// 2 dew point: temperature T (K), phase densities Dl, Dv (mol/dm3) and phase
// compositions x, y.
void SATP(double P, const CompVec& z, int kph, double& T, double& Dl, double& Dv, CompVec& x, CompVec& y, int& ierr,
          std::string& herr);

// State at temperature T (K) and pressure P (kPa) for composition z: bulk and
// phase densities (mol/dm3), phase compositions, molar quality q (-998
// subcooled, 998 superheated, 999 supercritical outside the two-phase region),
// energy e and enthalpy h (J/mol), entropy s, heat capacities Cv, Cp
// (J/(mol K)) and speed of sound w (m/s).
void TPFLSH(double T, double P, const CompVec& z, double& D, double& Dl, double& Dv, CompVec& x, CompVec& y,
            double& q, double& e, double& h, double& s, double& Cv, double& Cp, double& w, int& ierr,
            std::string& herr);

}  // namespace valmeko
