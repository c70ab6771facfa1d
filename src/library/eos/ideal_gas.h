#pragma once
// The ideal-gas part of the equation of state: ideal-gas heat capacity and the
// reduced ideal-gas Helmholtz energy alpha0 with its derivatives, of one
// component or of a composition, from the coefficients in CP0PARMS.
//
// Derivative orders (itau, idel) select tau^itau delta^idel
// d^(itau+idel) alpha0 / dtau^itau ddelta^idel, orders 0 to 3, with
// tau = Tred/T and delta = D/Dred. These values do not depend on the reducing
// parameters chosen, so component and mixture values can be summed.
//
// Reference state: enthalpy and entropy are h = H - h0 and s = S - s0 (plus the
// residual parts), with the constants h0, s0 (and T0, D0) that the reference
// state stores in REFSTATE. In the heat-capacity form H and S are the
// integrals of cp0 from T0; in the Helmholtz form they are the form itself.
// After REFSTATE changes, call ResetIdealGasCaches() (setup_hooks.h).
//
// R is GASCONST.rxgas. The composition routines first set it to the gas
// constant of their composition (SETRGAS) unless the standard gas constant is
// in force for every fluid; callers that form R T alpha0 afterwards use it.
// Nothing is reported: outside their ranges the routines return 0.
#include "library/setup/compositions.h"

namespace valmeko {

// Heat-capacity form of component icomp at T [K]: cp0 [J/(mol K)], H = integral
// of cp0 dT from T0 [J/mol], S = integral of cp0/T dT from T0 [J/(mol K)] and
// Tdcp = T dcp0/dT [J/(mol K)]. All 0 for an index outside 1..20, T <= 0 or T > 1e20.
void CP0SUM(int icomp, double T, double& cp0, double& H, double& S, double& Tdcp);

// cp0 and Tdcp of CP0SUM alone (the same numbers), without the integrals.
void HeatCapacityTerms(int icomp, double T, double& cp0, double& Tdcp);

// Helmholtz form of component icomp at T [K] and D [mol/dm3], without the
// reference-state constants; 0 for an index outside 1..20, T <= 0, D < 0 or
// a component without Helmholtz-form terms.
double PHI0HF(int icomp, int itau, int idel, double T, double D);

// alpha0 derivative of composition x, including the mixing term x ln x.
double PHI0MX(int itau, int idel, double T, double D, const CompVec& x);

// alpha0 derivative of component icomp (1..20) alone; sets R to its gas constant.
double PHI0CK(int icomp, int itau, int idel, double T, double D);

// alpha0 derivative of the heat-capacity form of component icomp, whatever its
// ideal-gas model number; R as it stands.
double PHI0C1(int icomp, int itau, int idel, double T, double D);

// Ideal-gas heat capacity of composition x at T [K], J/(mol K).
double CP0MIX(double T, const CompVec& x);

// Ideal-gas heat capacity of component icomp (1..20) alone at T [K], J/(mol K).
double CP0CMP(int icomp, double T);

// Reference temperature T0 [K] and density D0 [mol/dm3] of the heat-capacity
// form of component icomp: those of REFSTATE, or 298.15 K and 0.001 mol/dm3
// while no reference state has been set (values of 0).
double IdealGasReferenceTemperature(int icomp);
double IdealGasReferenceDensity(int icomp);

}  // namespace valmeko
