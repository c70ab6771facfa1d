#pragma once
// Refrigerant property access used by the correlations: look-up-table states,
// volumes and transport properties, wrappers and composition conversions, in
// their final signatures. Until the property access arrives these are served
// by stand-ins (property_access_standin.cpp) that report failure: BBLTTB
// returns IERR = -1 and the routines without an error code return NaN.
#include "correlations/neighbour_blocks.h"

namespace condenser {

// Viscosity ETA (Pa s) and conductivity TCX (kW/(m K)) at T, P and molar volume
// V of composition Z; KPH 0 liquid, otherwise vapour.
void TRNPTB(const platform::OneBased<int, kMaxRefrigerantComponents>& ICOMP, double T, double P, double V,
            const CompVec& Z, double& ETA, double& TCX, int KPH);

// Liquid-branch and vapour-branch molar volumes (L/mol) at P and T.
void TPVOLTB(double P, double T, const CompVec& Z, double& VL, double& VV);

// State at P (kPa) and molar enthalpy H (J/mol).
void HPINTB(double P, double H, const CompVec& Z, double& T, double& Q, CompVec& X, CompVec& Y, double& VL, double& VV,
            double& HL, double& HV);

// Bubble (LBUB true, X given) or dew (LBUB false, Y given) point at T.
void BBLTTB(double T, CompVec& X, CompVec& Y, double& P, double& VL, double& VV, bool LBUB, int& IERR);

// State at T and molar volume v: iflag 1 gives h only, any other h, cv, cp, w.
void HTVW(int iflag, double T, double v, const CompVec& z, double& h, double& cv, double& cp, double& w);

// Critical point of composition z: Tc (K), Pc (kPa), vc (L/mol).
void CRITW(const CompVec& z, double& Tc, double& Pc, double& vc);

// s = sum of a(i) b(i) over the refrigerant components.
void DOTPRD(const CompVec& a, const CompVec& b, double& s);

// Mass quality of molar quality q with phase compositions x, y.
double QMOLMS(double q, const CompVec& x, const CompVec& y);

}  // namespace condenser
