#pragma once
// Characteristic curves of a fluid: for a density D [mol/dm3] and composition
// x, the temperature T [K] at which a simple property of the real fluid equals
// its ideal-gas value. T holds the start value on entry (0 for the default:
// 1.5 times the reducing temperature, 10 times for the Joule inversion curve)
// and the curve temperature on return. Newton's method on T; when it does not
// converge in 100 steps, or the density lies beyond the curve, T = 300 K and
// error 151.
#include <string>

#include "library/setup/compositions.h"

namespace valmeko {

// Ideal curve, Z = 1. A negative start value is rejected with error 151.
void IDCRV(double D, const CompVec& x, double& T, int& ierr, std::string& herr);
// Boyle curve, (dZ/dD)_T = 0; a negative start value takes the default.
void BLCRV(double D, const CompVec& x, double& T, int& ierr, std::string& herr);
// Joule-Thomson inversion curve, (dT/dP)_h = 0. A negative start value is rejected with error 151.
void JTCRV(double D, const CompVec& x, double& T, int& ierr, std::string& herr);
// Joule inversion curve, (dT/dD)_e = 0; a negative start value takes the default.
void JICRV(double D, const CompVec& x, double& T, int& ierr, std::string& herr);

}  // namespace valmeko
