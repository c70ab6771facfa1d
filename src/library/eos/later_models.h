#pragma once
// The phase-envelope store, which the critical-point routines call, with its
// final signature. Until it is built, a stand-in (later_models_standin.cpp)
// gives its failure result.
#include <string>

#include "library/services/arithmetic.h"

namespace valmeko {

// A stored point of the phase envelope (which 0: critical point, 1: maximum
// temperature, 2: maximum pressure): available is false without envelope splines; xenv is
// the composition the splines were built for; status non-zero when the tracer
// did not find the point.

void EnvelopeExtremePoint(int which, bool& available, CompVec& xenv, double& t, double& p, double& d,
                          int& status);

}  // namespace valmeko
