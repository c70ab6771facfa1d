#pragma once
// The rounding of P(T, D) as the equation forms it.
#include "library/services/arithmetic.h"

namespace valmeko {

// Spread [kPa] of P(T, D) about its slope in T over the 16 temperatures each
// side of T, 1e-15 T apart. A stiff liquid's P = R T D (1 + delta dalpha_r/
// ddelta) carries the rounding of its Helmholtz sum magnified by R T D / P:
// near the triple point R22's scatters by up to 1e-12 of D dP/dD, most
// fluids' by 1e-14 to 5e-14.
double PressureRounding(double T, double D, const CompVec& x);

}  // namespace valmeko
