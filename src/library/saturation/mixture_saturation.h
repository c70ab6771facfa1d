#pragma once
// Mixture saturation routines that SATT and SATP hand true mixtures to. The
// bubble- and dew-point solver SATTP and the K-value estimate SATKEST are
// declared with the flash routines that share them.
#include <string>

#include "library/flash/mixture_calls.h"
#include "library/setup/compositions.h"

namespace valmeko {

// General saturation at vapour fraction vf by K-values.
void SATGV(double& t, double& p, const CompVec& z, double vf, double b, int ipv, int ityp, int isp, double& dl,
           double& dv, CompVec& x, CompVec& y, int& ierr, std::string& herr);

}  // namespace valmeko
