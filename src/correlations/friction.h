#pragma once
// Frictional pressure drop of the refrigerant in straight tube: two-phase
// (Mueller-Steinhagen-Heck) and single-phase forms, the Fanning friction factor
// by correlation code, and a two-phase friction multiplier.
//
// Units: mass flux G kg/(m2 s), lengths m, drops kPa, viscosity Pa s, molar
// volumes L/mol, molar masses g/mol (molar mass / molar volume = kg/m3), molar
// enthalpy J/mol, temperature K, pressure kPa.
#include "props/access/host_blocks.h"

namespace condenser {

// Fanning friction factor at Reynolds number RE by correlation code: 501
// Blasius, 502 Haaland-type, 503 Filonenko-type, 504 Blasius / extended form.
// Code 0 is taken as 501 and written back; unknown codes give the 501 form.
double FFRICT(double RE, int& ICODE);

// Code of the two-phase form of DPF2PX.
inline constexpr int kTwoPhaseForm = 110;

// Two-phase drop DP over length L between qualities X1 and X2; phase
// properties at mean pressure PM and mean molar enthalpy HM.
void DPF2PH(double G, double L, double DI, int ISUR, double X1, double X2, double HM, double PM, double& DP);

// The same from given phase compositions XL, YV, molar volumes VL, VV and
// component molar masses WM; ICODE2 110 selects the two-phase form, any other
// code gives 0. Arguments 4, 7 and 12 are not read.
void DPF2PX(int ICODE2, double G, const CompVec& WM, const CompVec& unused_z, const CompVec& XL, const CompVec& YV,
            double unused_wmx, double P, double T, double X1, double X2, double unused_vm, double VL, double VV,
            double DI, double L, int ISUR, double& DP);

// Single-phase liquid drop with properties at the mean of the inlet (T1, P1)
// and outlet (T2, P2) states. Arguments 5 and 8 are not read.
void DPF1PH(double G, double L, double DI, int ISUR, double unused_a, double T1, double P1, double unused_b, double T2,
            double P2, double& DP);

// Single-phase drop from viscosity VIS, molar volume V and molar mass WMX.
void DPF1PX(double G, double L, double DI, double VIS, double V, double WMX, int ISUR, double& DP);

// Momentum pressure change between specific volume V1 (m3/kg) and the
// homogeneous volume at quality X.
void DPMOMX(double G, double V1, double WMX, double X, double VL, double VV, double& DP);

// A power-law group (0.57 Z^0.07).
double PWRLAW(double A1, double A2, double A3, double A4, double A5, double A6, double A7, double A8);

// Square of a two-phase friction multiplier at quality X; XTT returns the
// Martinelli parameter (not set when X <= 0 or X > 1, where the result is 1).
double PHILM(double P, double X, double T, const CompVec& XL, const CompVec& Y, double VL, double VV, double& XTT);

// Building blocks of the routines above, on given properties.

// Viscosity (Pa s) of phase KPH (kLiquidPhase, kVapourPhase) of composition x
// at T, P and molar volume v, from the property access.
double phase_viscosity(double T, double P, double v, const CompVec& x, int KPH);

// Micro-fin factor of surface kind 2 for tube inner diameter DI (m).
double micro_fin_drop_factor(double DI);

// Two-phase gradient form: drop (kPa) over L at mean quality x from densities
// (kg/m3) and viscosities (Pa s) of the phases, without a surface factor.
double two_phase_friction_drop(double G, double L, double DI, double rho_l, double rho_v, double mu_l, double mu_v,
                               double x);

// Single-phase straight-tube drop (kPa) with the code-501 friction factor,
// including the floored micro-fin factor of surface kind 2.
double single_phase_friction_drop(double G, double L, double DI, double mu, double rho, int ISUR);

}  // namespace condenser
