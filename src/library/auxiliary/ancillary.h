#pragma once
// Saturation ancillary equations: explicit fits of the vapour pressure and of
// the saturated liquid and vapour densities of each component as functions of
// temperature, their temperature derivatives and their mixture forms.
// T in K, pressure in kPa, density in mol/dm3.
#include <string>

#include "library/setup/compositions.h"

namespace valmeko {

// Ancillary kinds a check or an evaluation is asked for.
enum class AncillaryEquation { kPressure, kLiquidDensity, kVapourDensity };

// Shared checks at the start of the single-component routines: result preset
// to the critical value (0 for the derivative), error 501 for a QKB code, 121
// above Tc + 1e-8 K, 143 for T <= 0 (the last wins). Returns true when the
// evaluation may go on.
bool ANCCHKT(int icomp, double t, const std::string& code, const std::string& tag, double preset_value,
             double& result, int& ierr, std::string& herr);

// Vapour pressure of component |icomp|; a negative icomp of a pseudo-pure fluid
// takes the liquid (bubble) pressure equation.
void PSATK(int icomp, double t, double& p, int& ierr, std::string& herr);
void DLSATK(int icomp, double t, double& d, int& ierr, std::string& herr);
void DVSATK(int icomp, double t, double& d, int& ierr, std::string& herr);
// dP/dT of the vapour-pressure equation of |icomp| (d2P/dT2 for a negative icomp).
void DPxSATK(int icomp, double t, double& dp, int& ierr, std::string& herr);

// ln P of the pressure equation that PSATK evaluates for icomp, and d(ln P)/dT,
// in one pass of the sum. Only the exponential forms below the reducing
// temperature, with the exponent under its cap; false for anything else
// (other forms, QKB codes, T outside (0, Tr), a component out of range).
bool LogPressureAncillary(int icomp, double t, double& lnp, double& dlnp_dt);

void PSATMX(double t, const CompVec& x, double& p, int& ierr, std::string& herr);
void DLSATMX(double t, const CompVec& x, double& d, int& ierr, std::string& herr);
void DVSATMX(double t, const CompVec& x, double& d, int& ierr, std::string& herr);

}  // namespace valmeko
