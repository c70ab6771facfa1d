#pragma once
// The library's entry for transport properties and its before and after checks.
#include <string>

#include "library/setup/compositions.h"

namespace valmeko {

// TRNPURE: set by the before-checks of every transport call: use the pure
// fluid's own viscosity correlation, its own conductivity correlation (else
// extended corresponding states).
struct TrnPure {
  bool eta = false;
  bool tcx = false;
};
extern thread_local constinit TrnPure TRNPURE;

// Viscosity eta [uPa s] and thermal conductivity tcx [W/(m K)] at T [K], D
// [mol/dm3] and composition x; -9999990 for a value not calculated.
void TRNPRP(double T, double D, const CompVec& x, double& eta, double& tcx, int& ierr, std::string& herr);

// Mode 1: range checks and precedence of the results after the calculation;
// any other mode: availability, unsupported mixtures and the choice of method.
void TRNCHK(int mode, int icomp, double T, double D, const CompVec& x, double& eta, double& tcx, int& ierr,
            int& ierrEta, int& ierrTcx, int& ierrEcs, std::string& herr, std::string& herrEta,
            std::string& herrTcx, std::string& herrEcs);

// First and second derivatives of viscosity and conductivity in T and D by
// central differences: deta/dD, deta/dT, d2eta/dD2, d2eta/dT2, 0, dtcx/dD,
// dtcx/dT, d2tcx/dD2, d2tcx/dT2, 0.
struct TransportDerivatives {
  double detadd = 0, detadt = 0, d2etadd2 = 0, d2etadt2 = 0, unused1 = 0;
  double dtcxdd = 0, dtcxdt = 0, d2tcxdd2 = 0, d2tcxdt2 = 0, unused2 = 0;
};
void TRNDRV(double T, double D, const CompVec& x, TransportDerivatives& d);

}  // namespace valmeko
