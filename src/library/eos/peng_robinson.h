#pragma once
// The Peng-Robinson cubic equation of state with volume translation: its
// per-component constants (PRCONST, filled by RDPRFL and PRVTC, switched on
// and off by SETPRM, see setup/section_readers.h) and the reduced residual
// Helmholtz energy of a component or a mixture.
//
// alpha_r = ln(v / (v + c - b))
//         + a / (2 sqrt(2) b R T) ln((v + c + (1 - sqrt 2) b) / (v + c + (1 + sqrt 2) b)),
// with b_i = 0.0778 R Tc_i / Pc_i, a_i = 0.45724 R^2 Tc_i^2 / Pc_i (1 + kappa_i (1 - sqrt(T / Tc_i)))^2,
// kappa_i = 0.37464 + 1.54226 w_i - 0.26992 w_i^2, a = sum x_i x_j sqrt(a_i a_j) (1 - kij),
// b = sum x_i b_i, c = sum x_i c_i (0 for the three-parameter form, model 53).
// The model's volume is the molar volume v plus c.
#include <cstdint>
#include <string>

#include "library/limits.h"
#include "library/setup/compositions.h"
#include "platform/one_based.h"

namespace valmeko {

inline constexpr std::size_t kPrCoefficients = 20;
// The gas constant of the model, J/(mol K).
inline constexpr double kPrGasConstant = 8.3144598;

using ComponentVector = platform::OneBased<double, kMaxComponents>;

struct PrConst {
  ComponentVector pcpr{};   // critical pressure of the model [kPa]
  ComponentVector tcpr{};   // critical temperature of the model [K]
  ComponentVector acnpr{};  // acentric factor of the model
  // Coefficient 1 is the volume-translation constant c [dm3/mol]; 2..20 are kept as read.
  platform::OneBased2<double, kMaxComponents, kPrCoefficients> prcoef{};
};
extern thread_local constinit PrConst PRCONST;

// tau^itau delta^idel d^(itau+idel) alpha_r / dtau^itau ddelta^idel of component
// icomp (1..20) alone, at tau = Tred/T and delta = D/Dred with its own reducing
// values. Orders (0..3, 0..3) as the table of the model gives them (the mixed
// orders (1,2), (2,1), (2,2) are 0). 0 for delta <= 1e-10, tau <= 0 or |a| > 1e5;
// NaN for a component number outside 1..20.
double PHIPRK(int icomp, int itau, int idel, double tau, double delta);
// The same for composition x with the linear reducing values of REDLIN (a pure
// composition uses its component's own values).
double PHIPR(int itau, int idel, double tau, double delta, const CompVec& x);

// Linear reducing temperature [K] and density [mol/dm3] of composition x:
// mole-fraction means of the reducing temperatures and volumes; 100 K and
// 10 mol/dm3 when either mean vanishes.
void REDLIN(const CompVec& x, double& tred, double& dred);

// d/dT of 2 sum_j x_j a_ij for component i (1..nc) at T [K], from the critical
// attractions ac and the kappa of the components: the temperature derivative of
// the composition derivative of the attraction sum.
double DAPRDT(const CompVec& x, int i, double T, const ComponentVector& ac, const ComponentVector& kappa);
// da/dT and d2a/dT2 of the mixture attraction a. Their second argument is their
// loop counter over the components and is left at nc + 1 (1 when nc < 1).
double DAPRT1(const CompVec& x, int& i, double T, const ComponentVector& ac, const ComponentVector& kappa);
double D2APRT(const CompVec& x, int& i, double T, const ComponentVector& ac, const ComponentVector& kappa);

// Composition derivatives of the residual Helmholtz energy of the Peng-Robinson
// mixture at T [K], D [mol/dm3] and x: dnadn(i) = d(n alpha_r)/dn_i and dadn(i)
// = n d(alpha_r)/dn_i; with iderv != 0 also the fugacity, pressure, volume and
// chemical-potential derivatives of MIXDERIV. kVolumeBelowCovolume when the
// translated volume does not exceed the co-volume.
void PHIDERVPR(int iderv, double T, double D, const CompVec& x, ComponentVector& dadn, ComponentVector& dnadn,
               int& ierr, std::string& herr);

// Liquid-like and vapour-like densities [mol/dm3] of the model at T [K], P [kPa].
// A root whose molar volume does not exceed the volume translation has no
// density (the translated one would be negative or infinite) and is returned as 0.
void PRRHO(double T, double P, const CompVec& x, double& Dl, double& Dv);

// The model is in use for x at T [K] with an attraction parameter beyond the
// cut-off (|a| > 1e5 kPa dm6/mol2), where its residual part is taken as 0: the
// state evaluated is that of the ideal gas.
bool PrAttractionBeyondCutoff(double T, const CompVec& x);
// Estimate of the pair parameter kij of components i and j; h is not read.
void PRKIJ(int i, int j, double h, double& kij, int& ierr, std::string& herr);

}  // namespace valmeko
