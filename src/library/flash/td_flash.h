#pragma once
// Flashes at given temperature and density (and pressure and density): the
// two-phase worker and the complete flash that decides the phase.
#include <string>

#include "library/setup/compositions.h"

namespace valmeko {

// Two-phase state at temperature T [K] and overall density D [mol/dm3]:
// pressure, phase densities and compositions and the molar vapour fraction q.
// For a mixture the pressure is iterated through TPFL2 until the bulk density
// equals D; a pure fluid gives its saturation state at T with q from the lever
// rule on specific volumes. A negative T asks for the results of the last call
// that ended without an error that stops the call as start values; T is then
// set to its magnitude. Errors kInputNotPositive (D <= 0 or T = 0) and
// kTwoPhaseNotConverged (D outside the bubble-dew densities, no convergence).
void TDFL2(double& T, double D, const CompVec& z, double& P, double& Dl, double& Dv, CompVec& x, CompVec& y,
           double& q, int& ierr, std::string& herr);

// Complete state from two of T [K], P [kPa] and D [mol/dm3]: mode 1 T and D
// given (P returned), mode 2 T and P (handed to TPFLSH), mode 3 P and D (T
// returned). q is the molar vapour fraction or a quality code; e, h, s, Cv,
// Cp, w are those of the bulk state.
void TPDFLSH(double& T, double& P, double& D, const CompVec& z, int mode, double& Dl, double& Dv, CompVec& x,
             CompVec& y, double& q, double& e, double& h, double& s, double& Cv, double& Cp, double& w, int& ierr,
             std::string& herr);

void TDFLSH(double T, double D, const CompVec& z, double& P, double& Dl, double& Dv, CompVec& x, CompVec& y,
            double& q, double& e, double& h, double& s, double& Cv, double& Cp, double& w, int& ierr,
            std::string& herr);
void PDFLSH(double P, double D, const CompVec& z, double& T, double& Dl, double& Dv, CompVec& x, CompVec& y,
            double& q, double& e, double& h, double& s, double& Cv, double& Cp, double& w, int& ierr,
            std::string& herr);

}  // namespace valmeko
