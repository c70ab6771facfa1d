#pragma once
// TEMPORARY: the flash at given temperature and entropy, which the critical-flow
// routines call and whose own group is not in the tree yet. The declaration
// and its stand-in (critical_flow_pending_standin.cpp) go when that group lands.
#include <string>

#include "library/setup/compositions.h"

namespace valmeko {

// State at temperature T [K] and molar entropy s [J/(mol K)] with the outputs
// of TPFLSH; where two density roots exist kr (1 or 2) chooses one.
void TSFLSH(double T, double s, const CompVec& z, int kr, double& P, double& D, double& Dl, double& Dv, CompVec& x,
            CompVec& y, double& q, double& e, double& h, double& Cv, double& Cp, double& w, int& ierr,
            std::string& herr);

}  // namespace valmeko
