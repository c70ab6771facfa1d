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

// What P(T, D) resolves [kPa]: twice the rounding above plus the last digit
// of D times its stiffness D dP/dD [kPa]. The 33 samples span only the middle
// of the scatter: 400 of them span 1.2 to 2.2 times more at R22's and R123's
// liquids near their triple points, and SATT's own liquid leaves P(T, Dl)
// within 1.41 roundings of the vapour's pressure (20 fluids, 300
// temperatures each up to 0.7 Tc).
double PressureResolution(double T, double D, const CompVec& x, double stiffness);

}  // namespace valmeko
