#pragma once
// Newton iteration on the liquid and vapour densities of a pure fluid at one
// temperature together: equal pressure and equal Gibbs energy.
#include "library/setup/compositions.h"

namespace valmeko {

struct CoexistingPair {
  double dl = 0.0, dv = 0.0;  // liquid and vapour densities [mol/dm3]
  double pl = 0.0, pv = 0.0;  // P(T, dl) and P(T, dv) [kPa], to second order in the last step
};

// Solves P(T, Dl) = P(T, Dv) and G(T, Dl) = G(T, Dv) for the pure composition
// x from the start densities pair.dl > pair.dv, with the liquid kept above
// dl_min and the vapour below dv_max. Each step is Newton's with its
// second-order correction. True when the last step moved ln Dl and ln Dv by
// less than 1e-6 (the pair is then exact to the rounding of the Helmholtz sum,
// the next step being of the order of its cube) with (dP/dD)_T > 0 at both
// densities on the way; then pair holds the densities and their pressures,
// extrapolated over the last step. False (pair unchanged) when a
// step leaves the bounds, the isotherm is not rising at either density, or it
// does not settle within a few steps: the caller then takes its slower
// iteration.
bool CoexistenceNewton(double T, const CompVec& x, double dl_min, double dv_max, CoexistingPair& pair);

// The same at given pressure P [kPa], with T [K] a third unknown: from the
// start T and pair it solves P(T, Dl) = P(T, Dv) = P and equal Gibbs energies
// by Newton steps in ln T, ln Dl and ln Dv (their error falls as its square).
// True when the last step moved each by less than 1e-7 (the pair then misses
// P by about the square of that) with T kept below tmax; T and pair then hold
// the solution, with pl = pv = P. False (T and pair unchanged) as above.
bool CoexistenceNewtonAtP(double P, const CompVec& x, double dl_min, double dv_max, double tmax, double& T,
                          CoexistingPair& pair);

}  // namespace valmeko
