#pragma once
// Density from temperature and pressure.
#include <string>

#include "library/eos/residual_dispatch.h"
#include "library/setup/compositions.h"

namespace valmeko {

// The residual orders of each pass of TPRHO's iteration: a caller that
// evaluates a state before handing it to TPRHO as its start asks these, so
// that the term caches then hold what the first pass forms.
inline constexpr DerivativeOrders kDensityOrders{{{0, 1}, {0, 2}, {0, 3}}};

// Density D at temperature T and pressure P; kph 1 liquid, 2 vapour; kguess 1 when D holds a first guess.
void TPRHO(double T, double P, const CompVec& x, int kph, int kguess, double& D, int& ierr, std::string& herr);

}  // namespace valmeko
