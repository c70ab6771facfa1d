#pragma once
// Fugacities, chemical potentials and fugacity coefficients of the components
// at temperature T [K], molar density rho [mol/dm3] and composition x. Outputs
// are written for components 1..nc.
#include <string>

#include "library/setup/compositions.h"

namespace valmeko {

// Fugacities f [kPa] from the analytic composition derivatives; a pure
// composition, or an error above 100 of PHIDERV (kept in ierr, herr), takes
// FUGNUM. Error 151 (no text) for T <= 0 or rho < 1e-40 (f = 0) and for
// |f(1)| > 1e10 (f kept).
void FUGX(double T, double rho, const CompVec& x, CompVec& f, int& ierr, std::string& herr);

// Fugacities f [kPa] by central differences of n alpha_r in the mole numbers
// at constant volume; for a pure composition only that component's entry.
void FUGNUM(double T, double rho, const CompVec& x, CompVec& f);

// Chemical potentials mu [J/mol] on the library's reference state; -9999960
// where undefined (zero density, zero fraction) or when PHIDERV fails.
void CHMPOT(double T, double rho, const CompVec& x, CompVec& mu, int& ierr, std::string& herr);

// Fugacity coefficients f_i/(x_i P); 1 where not defined (zero fraction,
// zero density, non-positive pressure).
void FUGPHI(double T, double rho, const CompVec& x, CompVec& phi, int& ierr, std::string& herr);

}  // namespace valmeko
