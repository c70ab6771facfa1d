#pragma once
// Refrigerant property access of the simulation: states and volumes from the
// look-up table (or the property library where the table cannot answer),
// transport properties, the library wrappers in the simulation's units and the
// composition conversions.
//
// Units: T K, P kPa, molar enthalpy J/mol, molar volumes L/mol, molar masses
// g/mol. Compositions are mole fractions of refrigerant components 1..NC
// (HOSTNC); X and Y are the liquid and vapour phase compositions, Z the overall
// one.
//
// Until the property access is built these are served by stand-ins
// (property_access_standin.cpp) that report failure: BBLTTB returns IERR = -1,
// every other routine, having no error code, returns NaN results.
#include "driver/host_blocks.h"
#include "props/access/lookup_table_blocks.h"

namespace condenser {

// Phase selector KPH of TRNPTB.
inline constexpr int kLiquidPhase = 0;
inline constexpr int kVapourPhase = 1;  // any value other than kLiquidPhase

// Viscosity ETA (Pa s) and thermal conductivity TCX (kW/(m K)) at T, P and
// molar volume V of composition Z in phase KPH.
void TRNPTB(const ComponentList& ICOMP, double T, double P, double V, const CompVec& Z, double& ETA, double& TCX,
            int KPH);

// Liquid-branch and vapour-branch molar volumes VL, VV at P and T.
void TPVOLTB(double P, double T, const CompVec& Z, double& VL, double& VV);

// State at P and molar enthalpy H: temperature T, molar quality Q (0..1), phase
// compositions X, Y, phase volumes VL, VV and phase enthalpies HL, HV.
void HPINTB(double P, double H, const CompVec& Z, double& T, double& Q, CompVec& X, CompVec& Y, double& VL, double& VV,
            double& HL, double& HV);

// Bubble point (LBUB true: X given, the incipient vapour Y returned) or dew
// point (LBUB false: Y given, X returned) at T: pressure P and phase volumes VL,
// VV. On the library path the given composition is rewritten with the
// library's copy of it. IERR -1 on a library failure, else left unchanged or 0.
void BBLTTB(double T, CompVec& X, CompVec& Y, double& P, double& VL, double& VV, bool LBUB, int& IERR);

// State at T and molar volume v of composition z: iflag 1 gives the enthalpy h
// only (cv = cp = w = 0), any other value h, cv, cp (J/(mol K)) and the speed of
// sound w (m/s).
void HTVW(int iflag, double T, double v, const CompVec& z, double& h, double& cv, double& cp, double& w);

// Critical point of composition z: Tc (K), Pc (kPa), vc = 1 / critical density (L/mol).
void CRITW(const CompVec& z, double& Tc, double& Pc, double& vc);

// s = sum of a(i) b(i) over the refrigerant components 1..NC.
void DOTPRD(const CompVec& a, const CompVec& b, double& s);

// Mass quality of molar quality q with phase compositions x, y and the
// component molar masses WM of REFCOMP.
double QMOLMS(double q, const CompVec& x, const CompVec& y);

}  // namespace condenser
