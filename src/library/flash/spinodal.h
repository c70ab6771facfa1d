#pragma once
// Spinodals: the densities at which an isotherm of the equation of state has
// zero slope, dP/dD = 0.
#include <string>

#include "library/services/arithmetic.h"

namespace valmeko {

// Liquid spinodal at T [K]: the lowest density [mol/dm3] the liquid branch
// reaches (d2P/dD2 > 0 there). Error kTemperatureAboveCritical above Tc of a pure
// fluid, kSpinodalNotConverged when the search fails (D = Dc then), warning
// kSpinodalNotFound at a point of zero curvature.
void LIQSPNDL(double T, const CompVec& z, double& D, int& ierr, std::string& herr);

// Vapour spinodal at T [K]: the highest density the vapour branch reaches
// (d2P/dD2 < 0 there). Errors as LIQSPNDL.
void VAPSPNDL(double T, const CompVec& z, double& D, int& ierr, std::string& herr);

}  // namespace valmeko
