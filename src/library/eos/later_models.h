#pragma once
// Routines and stores of the mixture models, the extended-corresponding-states
// and Peng-Robinson models, the auxiliary equations, the saturation envelope and
// the transport models that the dispatch, the critical-point routines and the
// range checks call, with their final signatures. Until their own subsystems
// provide them, stand-ins (later_models_standin.cpp) give each one's failure
// result.
#include <string>

#include "library/mixture/hmx_model.h"  // HMXSUM, RDXHMX, CRTHMX moved there; include it directly
#include "library/services/arithmetic.h"

namespace valmeko {

// AGA8 mixture model.
double AGASUM(int itau, int idel, double tau, double delta, const CompVec& x);

// Reads of other subsystems' stores, until those stores exist.
// A stored point of the phase envelope (which 0: critical point, 1: maximum
// temperature, 2: maximum pressure): available is false without envelope splines; xenv is
// the composition the splines were built for; status non-zero when the tracer
// did not find the point.

// The two low-temperature reference densities of the saturation cache
// (liquid, vapour; 0 after a library reset), which SATLOWREF fills.
double& LowReferenceLiquidDensity();
double& LowReferenceVapourDensity();
void EnvelopeExtremePoint(int which, bool& available, CompVec& xenv, double& t, double& p, double& d,
                          int& status);

}  // namespace valmeko
