#pragma once
// The AGA8 mixture model, which the dispatch calls, with its final signature.
// Until it is built, a stand-in (later_models_standin.cpp) gives its failure
// result.
#include <string>

#include "library/services/arithmetic.h"

namespace valmeko {

// AGA8 mixture model.
double AGASUM(int itau, int idel, double tau, double delta, const CompVec& x);

}  // namespace valmeko
