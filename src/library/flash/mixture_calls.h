#pragma once
// Mixture saturation and fugacity routines that the two-phase flashes call.
// Until the mixture-saturation group is built they are stand-ins
// (mixture_calls_standin.cpp) that report their failure codes.
#include <string>

#include "library/setup/compositions.h"

namespace valmeko {

// Bubble or dew point of a mixture (kind 1 bubble P at T, 2 dew P at T, 3
// bubble T at P, 4 dew T at P) or, with kind 0, the two-phase split at T and P.
// iguess 1 starts from the values passed in.
void SATTP(double& T, double& P, const CompVec& z, int kind, int iguess, double& D, double& Dl, double& Dv,
           CompVec& x, CompVec& y, double& q, int& ierr, std::string& herr);

// First estimate of the phase compositions of a two-phase split at T and P.
void SAT0EST(double T, double P, const CompVec& z, CompVec& x, CompVec& y, int& ierr, std::string& herr);

// K-value estimate of one bubble or dew point (kinds as SATTP), returning the
// T or P not given and the liquid and vapour compositions.
void SATKEST(int kind, double& T, double& P, const CompVec& z, CompVec& x, CompVec& y, int& ierr,
             std::string& herr);

// Fugacity of each component [kPa] at T and D; -9999970 where not computed.
void FUGX(double T, double D, const CompVec& x, CompVec& f, int& ierr, std::string& herr);

}  // namespace valmeko
