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
// The table routines answer from the look-up table when the table switch is
// 1 and the pressure lies inside it, and otherwise from the property library
// (library_wrappers.h, inverse_states.h).
#include <string>

#include "library/auxiliary/surface_tension.h"
#include "library/properties/standard_set.h"
#include "props/access/host_blocks.h"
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

// One of the two volumes of TPVOLTB: the liquid branch (liquid true) or the
// vapour branch, the same number TPVOLTB gives, without solving for the other
// branch. V is left as the caller set it where TPVOLTB leaves that volume.
void branch_volume_tp(double P, double T, const CompVec& Z, bool liquid, double& V);

// Transport properties from the property library, arguments as TRNPTB.
void TRNIN(const ComponentList& ICOMP, double T, double P, double V, const CompVec& Z, double& ETA, double& TCX,
           int KPH);

// Saturation at T from the property library: bubble point (LBUB true: X
// given) or dew point (LBUB false: Y given): pressure P and phase volumes VL,
// VV. IERR nonzero on a library failure.
void SATTW(double T, CompVec& X, CompVec& Y, double& P, double& VL, double& VV, bool LBUB, int& IERR);

// State at P and molar enthalpy H: temperature T, molar quality Q (0..1), phase
// compositions X, Y, phase volumes VL, VV and phase enthalpies HL, HV.
void HPINTB(double P, double H, const CompVec& Z, double& T, double& Q, CompVec& X, CompVec& Y, double& VL, double& VV,
            double& HL, double& HV);

// State at T and P: quality Q (-1e-5 subcooled liquid, 1.00001 superheated
// vapour, 1 above the critical pressure), phase compositions X, Y, mean and
// phase molar volumes V, VL, VV, mean and phase molar enthalpies H, HL, HV.
void TPINTB(double T, double P, const CompVec& Z, double& Q, CompVec& X, CompVec& Y, double& V, double& VL,
            double& VV, double& H, double& HL, double& HV);

// Liquid-branch and vapour-branch molar volumes at P and T and the isobaric
// molar heat capacity CP (J/(mol K)).
void TPVOL2TB(double P, double T, const CompVec& Z, double& VL, double& VV, double& CP);

// Subcooled-liquid molar volume V and isobaric molar heat capacity CP at P and T.
void LIQTPTB(double P, double T, const CompVec& Z, double& V, double& CP);

// Bubble point (LBUB true: X given, Y returned) or dew point (LBUB false: Y
// given, X returned) at P: temperature T and phase volumes VL, VV. IERR -1 on a
// library failure. P more than 10 kPa above the critical pressure throws
// CaseFailure in the interactive program (RUNMODE.IRUN 0); otherwise the
// message goes to the console and the call goes on.
void BBLPTB(double P, CompVec& X, CompVec& Y, double& T, double& VL, double& VV, bool LBUB, int& IERR);

// Saturated liquid (LBUB true) or saturated vapour (LBUB false) at P, with the
// composition rule of BBLPTB: temperature T, molar enthalpy H and VL, VV. P
// more than 10 kPa above the critical pressure throws CaseFailure.
void BBLPTH(double P, CompVec& X, CompVec& Y, double& T, double& H, double& VL, double& VV, bool LBUB);

// Bubble point (LBUB true: X given, the incipient vapour Y returned) or dew
// point (LBUB false: Y given, X returned) at T: pressure P and phase volumes VL,
// VV. On the library path the given composition is rewritten with the
// library's copy of it. IERR -1 on a library failure, else left unchanged or 0.
void BBLTTB(double T, CompVec& X, CompVec& Y, double& P, double& VL, double& VV, bool LBUB, int& IERR);

// HTVW's iflag: the enthalpy alone, or with cv, cp and the speed of sound (as
// does any value but kEnthalpyOnly).
inline constexpr int kEnthalpyOnly = 1;
inline constexpr int kFullProperties = 3;

// State at T and molar volume v of composition z: iflag kEnthalpyOnly gives the
// enthalpy h only (cv = cp = w = 0), kFullProperties h, cv, cp (J/(mol K)) and
// the speed of sound w (m/s).
void HTVW(int iflag, double T, double v, const CompVec& z, double& h, double& cv, double& cp, double& w);

// Critical point of composition z: Tc (K), Pc (kPa), vc = 1 / critical density (L/mol).
void CRITW(const CompVec& z, double& Tc, double& Pc, double& vc);

// Molar entropy (J/(mol K)) at T and molar volume v of composition z.
double STVW(double T, double v, const CompVec& z);

// State at P and molar quality Q, in the order of PXQIN (inverse_states.h).
void PXQTB(double P, double Q, const CompVec& Z, double& H, double& T, CompVec& X, CompVec& Y, double& V, double& VL,
           double& VV, double& HL, double& HV);

// State at P and mass quality W by iteration on the molar quality; the fourth
// argument is not read.
void PXQWTB(double P, double W, const CompVec& Z, double unused, double& H, double& T, CompVec& X, CompVec& Y,
            double& V, double& VL, double& VV, double& HL, double& HV);

// State at P and mass quality W by iteration on the enthalpy (nothing in the
// simulation calls it).
void PXQWTT(double P, double W, const CompVec& Z, double& H, double& T, CompVec& X, CompVec& Y, double& V, double& VL,
            double& VV, double& HL, double& HV);

// Specific enthalpy h (kJ/kg) and the vapour and liquid specific volumes VVM,
// VLM (m3/kg) of the saturated phases at P and mass quality w; WM the component
// molar masses, WMX the mixture molar mass (g/mol).
void PQSATIN(double T, double P, double w, const CompVec& z, const CompVec& WM, double WMX, double& h, double& VVM,
             double& VLM);

// Specific entropy s (kJ/(kg K)) at P and specific enthalpy h (kJ/kg) of XMOLE.
void SPHIN(double P, double h, double& s);

// Mass quality W and the phase specific volumes VLM, VVM (m3/kg) of molar
// quality Q with overall, liquid and vapour compositions Z, X, Y and phase
// molar volumes VL, VV; WM the component molar masses.
void QMASSD(const CompVec& WM, double Q, const CompVec& Z, const CompVec& X, const CompVec& Y, double VL, double VV,
            double& W, double& VLM, double& VVM);

// Mass fractions W of the NC mole fractions X with molar masses WM; slots NC+1
// to 5 of W are cleared.
void XMOLMS(int NC, const CompVec& X, const CompVec& WM, const ComponentList& ICOMP, CompVec& W);

// s = sum of a(i) b(i) over the refrigerant components 1..NC.
void DOTPRD(const CompVec& a, const CompVec& b, double& s);

// Mass quality of molar quality q with phase compositions x, y and the
// component molar masses WM of REFCOMP.
double QMOLMS(double q, const CompVec& x, const CompVec& y);

// Molar quality of mass quality w with phase compositions x, y (WM of REFCOMP).
double QMSMOL(double w, const CompVec& x, const CompVec& y);

}  // namespace condenser
