#pragma once
// Composition derivatives of the residual Helmholtz energy of a mixture
// (PHIDERV) and the store MIXDERIV that holds them for the phase-equilibrium,
// critical-point and interface routines.
//
// Conventions: d/dx_i treats all mole fractions as independent variables;
// n d/dn_i is taken at constant temperature, total volume and the other mole
// numbers. Matrices are indexed [first][second] as the comment of each entry
// names the roles.
#include <string>

#include "library/limits.h"
#include "library/setup/compositions.h"
#include "platform/one_based.h"

namespace valmeko {

using MixVector = platform::OneBased<double, kMaxComponents>;
using MixMatrix = platform::OneBased2<double, kMaxComponents, kMaxComponents>;

// Full-level contents; vector entries per component i. tau = Tr/T, delta = rho/rhor.
struct MixDeriv {
  MixVector daddn{};       // delta n d(dalpha_r/ddelta)/dn_i
  MixMatrix d2adnn{};      // [i][j]: n d2(n alpha_r)/dn_i dn_j
  MixVector d2addn{};      // delta d/ddelta [n dalpha_r/dn_i]
  MixVector d2adtn{};      // tau d/dtau [n dalpha_r/dn_i]
  MixVector d2adbn{};      // d/dT [d(n alpha_r)/dn_i] at constant V and n [1/K]
  MixVector dadxitv{};     // dalpha_r/dx_i at constant T and rho
  MixVector daddxitv{};    // delta d(dalpha_r/ddelta)/dx_i at constant T and rho
  MixVector dtdn{};        // (1/Tr) n dTr/dn_i
  MixVector dvdn{};        // rhor n dvr/dn_i
  MixVector dadxi{};       // dalpha_r/dx_i at constant tau and delta
  MixVector dpdn{};        // n dP/dn_i at constant T and V [kPa]
  MixVector daddx{};       // delta d2alpha_r/ddelta dx_i
  MixVector dadtx{};       // tau d2alpha_r/dtau dx_i
  MixMatrix d2adxn{};      // [i][j]: d[n dalpha_r/dn_i]/dx_j at constant tau and delta
  MixMatrix d2adxntv{};    // [j][i]: d[d(n alpha_r)/dn_i]/dx_j at constant T and rho
  MixMatrix dadxij{};      // [i][j]: d2alpha_r/dx_i dx_j
  MixMatrix dlnphiidxj{};  // [j][i]: d ln phi_i/dx_j at constant T and P
  MixMatrix ddrdxn{};      // [i][j]: d[n drhor/dn_i]/dx_j [mol/dm3]
  MixMatrix dtrdxn{};      // [i][j]: d[n dTr/dn_i]/dx_j [K]
  MixVector dpdxi{};       // dP/dx_i at constant T and rho [kPa]
  MixVector xlnfi{};       // ln(x_i phi_i)
  MixVector dphidp{};      // d ln phi_i/dP at constant T and n [1/kPa]
  MixVector dphidt{};      // d ln phi_i/dT at constant P and n [1/K]
  MixMatrix dphidxj{};     // [j][i]: d ln(x_i phi_i)/dx_j at constant T and P
  MixVector dlnfinidt{};   // d ln f_i/dT at constant V and n [1/K]
  MixVector dlnfinidv{};   // n d ln f_i/dV at constant T and n [mol/dm3]
  MixMatrix dphidnj{};     // [i][j]: n d ln phi_i/dn_j at constant T and P
  MixVector dmurdt{};      // d mu_i^r/dT at constant P and n [J/(mol K)]
  MixVector dddn{};        // n drho/dn_i at constant T and P [mol/dm3]
};
extern thread_local constinit MixDeriv MIXDERIV;

// PHIDERV's levels.
inline constexpr int kFirstLevel = 1;  // the first order: dtdn, dvdn, dadxi of MIXDERIV
inline constexpr int kFullLevel = 2;   // the full set (as is any level but kFirstLevel)

// Composition derivatives at T [K], rho [mol/dm3] and x, at the given level.
// dadn(i) = n dalpha_r/dn_i and dnadn(i) = d(n alpha_r)/dn_i, both 0 for
// components of zero fraction. No entry of MIXDERIV over the components in
// use keeps a value of an earlier state: what a call does not write is 0.
// A Peng-Robinson mixture is handed whole to PHIDERVPR (full level). Error 321
// for the full level of a pure composition or Z <= 0; errors of RDXHMX end the
// call with that error.
void PHIDERV(int level, double T, double rho, const CompVec& x, CompVec& dadn, CompVec& dnadn, int& ierr,
             std::string& herr);

}  // namespace valmeko
