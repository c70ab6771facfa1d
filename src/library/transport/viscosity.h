#pragma once
// Viscosity of one component slot at temperature T [K] and density D
// [mol/dm3], in uPa s: eta = eta0(T) (1 + B1(T) D) + etaR(T, D), each part by
// the slot's viscosity model code ("VS0" to "VS7", "ECS").
#include <string>

namespace valmeko {

// Total viscosity; for components 1..20 also rows 1-4 of ETAPARTS.
void ETAKT(int icomp, double T, double D, double& eta, int& ierr, std::string& herr);
// Dilute-gas viscosity (0 for icomp <= 0).
void ETAK0(int icomp, double T, double& eta0, int& ierr, std::string& herr);
// Initial-density coefficient B1 [dm3/mol] (0 for icomp < 1; "ECS" gives ierr kFailedWithoutMessage).
void ETAK1(int icomp, double T, double& B1, int& ierr, std::string& herr);
// Residual viscosity (0 for icomp < 1; "ECS" gives ierr kFailedWithoutMessage).
void ETAKR(int icomp, double T, double D, double& etaR, int& ierr, std::string& herr);
// Dilute-gas viscosity for the conductivity routines: ETAK0, or ETAKR at D = 0
// when that is not positive.
void ETADIL(int icomp, double T, double& eta0, int& ierr, std::string& herr);
// Excess viscosity eta - eta0 for the corresponding-states routines.
void ETAEXC(int icomp, double T, double D, double& etax, int& ierr, std::string& herr);
// The code and message of ETAEXC(icomp, T, D) alone: the term-group and
// friction forms ("VS1" to "VS6") report none, so only the other models are evaluated.
void ExcessViscosityCode(int icomp, double T, double D, int& ierr, std::string& herr);

// Collision-integral dilute-gas viscosity of form iform (0 the corresponding-
// states Lennard-Jones parameters, 2 the "VS2" form, 1 and 3-6 the general
// form with first power-sum term ifirst); 0 for T <= 0 or T > 1e8.
double ETA0CI(int icomp, int iform, int ifirst, double T);

// Residual viscosity of the term-group forms "VS1", "VS2", "VS3", "VS5", "VS6".
double ETARES(int icomp, double T, double D);
// Residual viscosity of the friction-theory form "VS4".
double ETAFRIC(int icomp, double T, double D);

// Fluid-specific correlations of "VS0": the complete viscosity.
double ETA0HC(int icomp, double T, double D, int& ierr, std::string& herr);
// Water.
double ETAH2O(int icomp, double T, double D);

}  // namespace valmeko
