#pragma once
// Thermal conductivity [W/(m K)] of one component slot at temperature T [K]
// and density D [mol/dm3]: dilute-gas part + background part + critical
// enhancement, each by the slot's conductivity model code.
#include <optional>
#include <string>

#include "library/setup/compositions.h"

namespace valmeko {

// The sum of the three parts; for components 1..20 also rows 5-7 of ETAPARTS.
// The error pair is that of the critical-enhancement step.
void TCXKT(int icomp, double T, double D, double& tcx, int& ierr, std::string& herr);
// The same, with the slot's viscosity at (T, D) when the caller has it from an
// ETAKT call that gave error 0 and no text (the enhancement needs it).
void TCXKT(int icomp, double T, double D, std::optional<double> eta, double& tcx, int& ierr, std::string& herr);
// Dilute-gas part alone ("ECS", "NUL", "QKB" give 0 with ierr kFailedWithoutMessage).
void TCXK0(int icomp, double T, double& tcx0, int& ierr, std::string& herr);
// Background part alone.
void TCXKB(int icomp, double T, double D, double& tcxb, int& ierr, std::string& herr);
// Dilute part of form 1, 2, 3, 5 or 7 (any other form, or T <= 0, gives 0).
double TCXDIL(int icomp, int form, double T);
// Background part of form 2, 3 or 5 (any other form, T <= 0 or D < 0 gives 0).
double TCXBG(int icomp, int form, double T, double D);

// Fluid-specific correlations of "TC0": the complete conductivity.
double TCX0HC(int icomp, double T, double D, int& ierr, std::string& herr);
double TCXHE(int icomp, double T, double D);
double TCXH2(int icomp, double T, double D);

// Critical enhancement of component slot icomp by its enhancement code.
void TCXKC(int icomp, double T, double D, double& tcxc, int& ierr, std::string& herr);
void TCXKC(int icomp, double T, double D, std::optional<double> eta, double& tcxc, int& ierr, std::string& herr);
// Empirical enhancement forms: kind 1 variant 0 "TK1", kind 2 variant 2 "TK2", kind 2 variant 4 "TK4".
double TCXKCT(int icomp, int kind, int variant, double T, double D);
// Critical enhancement of a mixture of composition x (the mixture-weighted crossover model).
double TCXM1C(double T, double D, const CompVec& x, int& ierr, std::string& herr);
// What the crossover model takes from the equation of state: cv, cp
// [J/(mol K)] and (dP/dD)_T [kPa dm3/mol] at (T, D), and (dP/dD)_T at its
// reference temperature and D.
struct CrossoverState {
  double cv = 0.0, cp = 0.0, dPdD = 0.0, dPdDref = 0.0;
};
CrossoverState CrossoverStateAt(double T, double D, const CompVec& x);
// TCXM1C of a mixture (x of two or more components) whose state at (T, D) the
// caller evaluated already, while the equation's tables were at that state.
double TCXM1C(double T, double D, const CompVec& x, const CrossoverState& known, int& ierr, std::string& herr);
// Correlation length [m] of the water formulation.
double XICRIT(double T, double D, int icomp);

// Viscosity [uPa s] kept by the corresponding-states routine for the mixture
// critical enhancement that follows it.
double& KeptMixtureViscosity();

}  // namespace valmeko
