#pragma once
// Property sets with derivatives at temperature T [K], molar density D
// [mol/dm3] and composition x. Outputs are numbered as listed; units are
// those of the library (kPa, mol/dm3, K, J/mol, J/(mol K), m/s). T <= 0 or
// D < 0 leaves the outputs as the caller set them (D3PROP gives -9999990).
// At zero density quantities that diverge there are -9999960; outputs not
// computed are -9999990. Divisions by (dP/dD)_T, (dP/dT)_D or (dD/dT)_P give
// the guarded value of DIVZ (1e20) where these vanish (spinodals, critical point).
#include "library/setup/compositions.h"
#include "platform/one_based.h"

namespace valmeko {

// 1 (dP/dD)_T, 2 (dP/dT)_D, 3 (d2P/dD2)_T, 4 (d2P/dT2)_D, 5 d2P/dDdT, 6 (dD/dP)_T,
// 7 (dD/dT)_P, 8 (d2D/dP2)_T, 9 (d2D/dT2)_P, 10 d2D/dPdT, 11 (dT/dP)_D, 12 (dT/dD)_P,
// 13 (d2T/dP2)_D, 14 (d2T/dD2)_P, 15 d2T/dPdD. Nothing is written when there is no model.
using PvtDerivatives = platform::OneBased<double, 15>;
void PVTDRV(double T, double D, const CompVec& x, PvtDerivatives& d);

// 1 P, 2 e, 3 h, 4 s, 5 cv, 6 cp, 7 w, 8 Z, 9 Joule-Thomson coefficient, 10 Helmholtz
// energy, 11 Gibbs energy, 12 isothermal compressibility [1/kPa], 13 volume expansivity
// [1/K], 14 (dP/dD)_T, 15 (d2P/dD2)_T, 16 (dP/dT)_D, 17 (dD/dT)_P, 18 (dD/dP)_T,
// 19 (d2P/dT2)_D, 20 d2P/dDdT, 21 and 22 reserved (-9999990).
using PropertySet = platform::OneBased<double, 22>;
void PRPSET(double T, double D, const CompVec& x, PropertySet& p);

// 1 isothermal compressibility, 2 volume expansivity, 3 isentropic expansion
// coefficient, 4 isothermal expansion coefficient, 5 adiabatic compressibility,
// 6 adiabatic bulk modulus, 7 isothermal bulk modulus, 8 isothermal throttling
// coefficient (dh/dP)_T, 9 internal pressure, 10 D cp (dP/dD)_T / (dP/dT)_D.
using DerivedCoefficients = platform::OneBased<double, 10>;
void PRPDRV(double T, double D, const CompVec& x, DerivedCoefficients& c);

// Enthalpy derivatives: 1 (dh/dT)_D, 2 (dh/dT)_P, 3 (dh/dD)_T, 4 (dh/dD)_P, 5 (dh/dP)_T, 6 (dh/dP)_D.
using CaloricDerivatives = platform::OneBased<double, 6>;
void JTPROP(double T, double D, const CompVec& x, CaloricDerivatives& dh);

// Entropy derivatives in the same order as JTPROP.
void THCOEF(double T, double D, const CompVec& x, CaloricDerivatives& ds);

// Thermodynamic curvature scalar [dm3 per molecule].
void D3PROP(double T, double D, const CompVec& x, double& curvature);

}  // namespace valmeko
