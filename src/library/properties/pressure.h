#pragma once
// Pressure and its derivatives at temperature T [K], molar density D [mol/dm3]
// and composition x. P in kPa. Each call leaves the gas constant of x in
// GASCONST.rxgas. A state with T <= 0 or D < 0 leaves the outputs as the
// caller set them (PDERT and the virial routines write 0 there).
// Divisions by a derivative that vanishes (spinodal, critical point) give the
// guarded value of DIVZ (1e20), never an infinity.
#include "library/setup/compositions.h"

namespace valmeko {

void PDERD(double T, double D, const CompVec& x, double& dPdD);      // (dP/dD)_T
void PDERD2(double T, double D, const CompVec& x, double& d2PdD2);   // (d2P/dD2)_T
void PDERT(double T, double D, const CompVec& x, double& dPdT);      // (dP/dT)_D

// Pressure and every first derivative among P, D and T; the two derivatives of
// T are -9999960 at D <= 1e-20.
void PDERIV(double T, double D, const CompVec& x, double& P, double& dPdD, double& dPdT, double& dDdP,
            double& dDdT, double& dTdP, double& dTdD);

void B2VIR(double T, const CompVec& x, double& B);       // second virial coefficient [dm3/mol]
void B2VIRT(double T, const CompVec& x, double& dBdT);   // its temperature derivative

}  // namespace valmeko
