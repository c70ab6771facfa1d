#pragma once
// Static dielectric constant (relative permittivity) of a component and of a mixture.
#include <string>

#include "library/setup/compositions.h"

namespace valmeko {

// T in K, D in mol/dm3; de dimensionless (-9999990 when not computed).
void DEK(int icomp, double t, double d, double& de, int& ierr, std::string& herr);
// -9999990 when the value cannot be computed; no error output.
void DEMX(double t, double d, const CompVec& x, double& de);

}  // namespace valmeko
