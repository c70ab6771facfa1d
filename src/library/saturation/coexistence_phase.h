#pragma once
// One phase of a pure fluid on an isotherm, in the reduced quantities of the
// coexistence solvers: with u = ln D,
//   z = P/(R T) = D (1 + a01),              dz/du = D s,  d2z/du2 = D (s + q),
//   g = G/(R T) - (its T-only part) = u + a00 + a01,   dg/du = s,  d2g/du2 = q,
// where s = 1 + 2 a01 + a02 and q = 2 a01 + 4 a02 + a03. Only alpha_r and its
// delta derivatives enter, so g carries none of the ideal-gas part's constants.
#include "library/setup/compositions.h"

namespace valmeko {

struct PhaseState {
  double d = 0.0;      // density, mol/dm3
  double z = 0.0;      // P / (R T), mol/dm3
  double g = 0.0;      // G / (R T) less its part that depends on T alone
  double s = 0.0;      // dg/du = (dP/dD)_T / (R T)
  double q = 0.0;      // ds/du
  double a10 = 0.0, a11 = 0.0;  // tau derivatives, at given pressure only
};

// The phase at tau = Tred/T and density d (dred the reducing density); with_t
// adds a10 and a11. The density orders come from one pass of the term sums.
// False when a value is not finite.
bool EvaluatePhase(double tau, double dred, double d, const CompVec& x, bool with_t, PhaseState& st);

// The share of z, g and s at the same state that the terms of x's equation
// not analytic at its critical density give (water's and CO2's), into
// share.z, share.g and share.s: D a01, a00 + a01 and 2 a01 + a02 of those terms
// alone (no ideal-gas part). False where the equation has no such terms (the
// share 0) or a value is not finite.
bool EvaluateNonanalyticShare(double tau, double dred, double d, const CompVec& x, PhaseState& share);

}  // namespace valmeko
