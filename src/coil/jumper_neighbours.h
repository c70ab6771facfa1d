#pragma once
// What the jumper pressure drops need from the driver's refrigerant blocks,
// the property access and the friction correlations, in the signatures those
// layers give them. Until they are in the tree, jumper_neighbours_standin.cpp
// serves them: the routines report failure by returning NaN, as the property
// routines without an error code do. Remove both files when the owners' own
// headers arrive.
#include "library/limits.h"
#include "platform/one_based.h"

namespace condenser {

using CompVec = platform::OneBased<double, valmeko::kMaxComponents>;

// REFCOMP: the refrigerant's composition (driver).
struct RefComp {
  CompVec WM{};       // component molar masses, g/mol
  double PCH = 0.0;   // critical pressure of the composition, kPa
  CompVec XMOLE{};    // overall mole fractions
  double WMIX = 0.0;  // mixture molar mass, g/mol
};
extern RefComp REFCOMP;

// HOSTNC: refrigerant component count and component list (look-up table reader).
struct HostNc {
  int NC = 0;
  platform::OneBased<int, valmeko::kMaxComponents> ICOMP{};
};
extern HostNc HOSTNC;

// State at P (kPa) and molar enthalpy H (J/mol).
void HPINTB(double P, double H, const CompVec& Z, double& T, double& Q, CompVec& X, CompVec& Y, double& VL,
            double& VV, double& HL, double& HV);

// Viscosity ETA (Pa s) and conductivity TCX (kW/(m K)) at T, P, molar volume V; KPH 0 liquid, else vapour.
void TRNPTB(const platform::OneBased<int, valmeko::kMaxComponents>& ICOMP, double T, double P, double V,
            const CompVec& Z, double& ETA, double& TCX, int KPH);

// Mass quality of molar quality q with phase compositions x, y.
double QMOLMS(double q, const CompVec& x, const CompVec& y);

// Single-phase straight-tube drop (kPa) from viscosity, molar volume and molar mass.
void DPF1PX(double G, double L, double DI, double VIS, double V, double WMX, int ISUR, double& DP);

// Two-phase straight-tube drop (kPa) from given phase compositions and volumes; ICODE2 110.
void DPF2PX(int ICODE2, double G, const CompVec& WM, const CompVec& unused_z, const CompVec& XL, const CompVec& YV,
            double unused_wmx, double P, double T, double X1, double X2, double unused_vm, double VL, double VV,
            double DI, double L, int ISUR, double& DP);

// Frictional drop (kPa) of a tube length at mass flow WR and specific volume V (m3/kg).
double DPTUBE(double WR, double L, double D, double V, double VIS, int ISUR);

// Jumper drop of the tube-side relations: friction DPF, second part DPA, total DPT.
void DPJMPF(double WR, double REC1, double Q, double XA, double XB, double V, double VIS, double L, double D,
            int ISUR, double& DPF, double& DPA, double& DPT, double& RE, double& RC);

}  // namespace condenser
