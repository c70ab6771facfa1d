#pragma once
// Excess properties of a mixture at temperature T [K] and pressure P [kPa]:
// the mixture's value less the mole-fraction-weighted values of its pure
// components at the same T and P, with the ideal mixing terms of entropy,
// Helmholtz and Gibbs energy taken out. Every part is evaluated with the
// common gas constant (the "R" switch of FLAGS is on during the call and
// restored afterwards).
#include <string>

#include "library/setup/compositions.h"

namespace valmeko {

// kph 0: the mixture state from the full flash (bulk values when two-phase);
// otherwise the density of phase kph (KPH convention) starting, when D < 0 on
// entry, from |D|. Out: D mixture density [mol/dm3], VE [dm3/mol], EE, HE, AE,
// GE [J/mol], SE [J/(mol K)]. A pure composition, T <= 0 or P <= 1e-6 gives
// zeros without any flash. A failed mixture flash ends the call with its error
// (VE, AE, GE 0); a failed component flash is reported but its values enter the sums.
void RELPROP(double T, double P, const CompVec& z, int kph, double& D, double& VE, double& EE, double& HE,
             double& SE, double& AE, double& GE, int& ierr, std::string& herr);

}  // namespace valmeko
