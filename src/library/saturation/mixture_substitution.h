#pragma once
// Bubble and dew points of a mixture by successive substitution on the
// composition of the incipient phase, with a predictor on the outer variable
// (pressure at given temperature, temperature at given pressure). These are
// the fall-backs of SATT and SATP for mixtures, used when the Newton solver
// is not called (SATTP's own fall-back) or has failed.
#include <string>

#include "library/setup/compositions.h"

namespace valmeko {

// Iteration bounds of the call (SATMAXTP).
struct SatBounds {
  double tmax = 0.0, pmax = 0.0, dmax = 0.0;
};

// Bubble (kph 1) or dew (kph 2) point pressure p at temperature t, with the
// phase densities dl, dv and compositions x (liquid), y (vapour). Returns 0 on
// success, else the SATT error: 124 no convergence, 121 a trivial solution at
// or above tmax.
int SaturationBySubstitutionAtT(double t, const CompVec& z, int kph, const SatBounds& bounds, double& p, double& dl,
                                double& dv, CompVec& x, CompVec& y);

// Bubble (kph 1) or dew (kph 2) point temperature t at pressure p. With
// caller_start, t, dl, dv, x and y hold the caller's start values. Returns 0 on
// success, else the SATP error: 144 no convergence, 141 a trivial solution at
// or above pmax.
int SaturationBySubstitutionAtP(double p, const CompVec& z, int kph, const SatBounds& bounds, bool caller_start,
                                double& t, double& dl, double& dv, CompVec& x, CompVec& y);

}  // namespace valmeko
