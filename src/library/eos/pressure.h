#pragma once
// Pressure at temperature and density.
#include "library/services/arithmetic.h"

namespace valmeko {

// P [kPa] = R T D (1 + delta dalpha_r/ddelta) at T [K] and D [mol/dm3] for
// composition x; R is left in GASCONST.rxgas. Returns without writing p when
// T <= 0 or D < 0. Without a model for x the result is a huge negative value.
void PRESTD(double t, double d, const CompVec& x, double& p);

}  // namespace valmeko
