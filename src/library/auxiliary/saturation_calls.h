#pragma once
// Routines of the saturation and flash subsystems that the auxiliary equations
// call: the pseudo-critical point of a composition, saturation at given
// temperature, saturation start values and the root finder.
#include <string>

#include "library/setup/compositions.h"

namespace valmeko {

// Critical (code >= 0) or triple-point (code < 0) temperature [K], pressure
// [kPa] and density [mol/dm3] of composition z: the component's constants, or
// mole-fraction averages for a mixture.
void CRITLMIX(int code, const CompVec& z, double& tc, double& pc, double& dc, int& ierr, std::string& herr);

// Saturation at temperature t of composition z (kph 1 bubble, 2 dew, -1/-2 for
// the pure-fluid branch choices): pressure, densities and phase compositions.
void SATT(double t, const CompVec& z, int kph, double& p, double& dl, double& dv, CompVec& x, CompVec& y,
          int& ierr, std::string& herr);

// First estimate of a saturation state from one given variable (ityp 1 T, 2 P, 3 D, ...).
void SATGUESS(int kph, int ityp, int iopt, int unused, const CompVec& z, double& t, double& p, double& d,
              double& h, double& s, double& d2, CompVec& xinc, int& ierr, std::string& herr);

// Temperature (ivar 1) or density (ivar 0) at which the function named by code
// (or property iprop) reaches target; see the root finder for the modes.
void ROOTFIND(const std::string& code, int iprop, int iprop2, double target, const CompVec& x, int spare, int nder,
              int ivar, int istart, int ivtr, int iftr, double& t, double& d, double& value, int& ierr,
              std::string& herr);

// Density [mol/dm3] at temperature t and pressure p (kph 1 liquid, 2 vapour;
// kguess 1 when d holds a start value).
void TPRHO(double t, double p, const CompVec& z, int kph, int kguess, double& d, int& ierr, std::string& herr);

}  // namespace valmeko
