#pragma once
// Air side of a finned-tube bank: Colburn j-factor correlations by fin type,
// the air-side hydraulic diameter, plate-fin efficiency and tube-to-fin
// contact conductance.
//
// Units: lengths m, air mass flow kg/s, viscosity Pa s, specific heat
// kJ/(kg K), conductivity kW/(m K), coefficients kW/(m2 K).

namespace condenser {

inline constexpr int kFinTypes = 4;

// True for the fin types 1..4 that AIRHTC has a correlation for. The coil
// description reader refuses any other type, so AIRHTC itself never asks.
bool fin_type_supported(int ifin);

// Air-side coefficient by fin type IFIN: 1 plain, 2, 3 and 4 the three
// louvre/slit patterns. DO tube outer diameter, ST tube pitch across the flow,
// SL row pitch, FP fin pitch, TF fin thickness, TL tube length, DH air-side
// hydraulic diameter (fin type 1 only), NR rows, WA air mass flow, VISA, CPA,
// TCXA air properties, NT tubes across the face. Unsupported IFIN gives 0.
// The first argument is not read.
double AIRHTC(double unused, double DO, double ST, double SL, double FP, double TF, double TL, double DH, int NR,
              int IFIN, double WA, double VISA, double CPA, double TCXA, double NT);

// Plain fins.
double JFIN1(double unused, double DO, double ST, double SL, double FP, double TF, double TL, double DH, int NR,
             double WA, double VISA, double CPA, double TCXA, double NT);

// Fin patterns with characteristic lengths LA and LB (m).
double JFIN2(double unused, double DO, double ST, double SL, double FP, double TF, double TL, double LA, double LB,
             int NR, double WA, double VISA, double CPA, double TCXA, double NT);
double JFIN3(double unused, double DO, double ST, double SL, double FP, double TF, double TL, double LA, double LB,
             int NR, double WA, double VISA, double CPA, double TCXA, double NT);
double JFIN4(double unused, double DO, double ST, double SL, double FP, double TF, double TL, double LA, double LB,
             int NR, double WA, double VISA, double CPA, double TCXA, double NT);
double JFIN0(double unused, double DO, double ST, double SL, double FP, double TF, double TL, double LA, double LB,
             int NR, double WA, double VISA, double CPA, double TCXA, double NT);

// Air-side hydraulic diameter (m) of coil slot ICOIL from COILGEO.
double DHAIR(int ICOIL);

// Efficiency of a plate fin on staggered tubes (equivalent circular fin):
// P1 tube pitch across the flow, P2 row pitch, D tube diameter at the fin root,
// TF fin thickness, KF fin conductivity, HA air-side coefficient. Tends to 1 as
// the fin parameter m r phi tends to 0.
double FINEFF(double P1, double P2, double D, double TF, double KF, double HA);

// Tube-to-fin contact conductance, kW/(m2 K), from tube outer diameter DO, fin
// pitch FP and fin thickness TF (an inch-pound fit).
double HCONT(double DO, double FP, double TF);

}  // namespace condenser
