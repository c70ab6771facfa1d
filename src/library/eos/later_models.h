#pragma once
// The AGA8 mixture model and the phase-envelope store, which the dispatch and
// the critical-point routines call, with their final signatures. Until they are
// built, stand-ins (later_models_standin.cpp) give each one's failure result.
#include <string>

#include "library/services/arithmetic.h"

namespace valmeko {

// AGA8 mixture model.
double AGASUM(int itau, int idel, double tau, double delta, const CompVec& x);


// A stored point of the phase envelope (which 0: critical point, 1: maximum
// temperature, 2: maximum pressure): available is false without envelope splines; xenv is
// the composition the splines were built for; status non-zero when the tracer
// did not find the point.

void EnvelopeExtremePoint(int which, bool& available, CompVec& xenv, double& t, double& p, double& d,
                          int& status);

}  // namespace valmeko
