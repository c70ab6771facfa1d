#pragma once
// Critical point of a composition and the extreme points of its two-phase
// envelope.
#include <string>

#include "library/services/arithmetic.h"

namespace valmeko {

// Critical temperature [K], pressure [kPa] and density [mol/dm3] of x: a pure
// component's constants, a mixture's estimate from the mixture model (codes
// 313..330 of that estimate come back negated, as warnings). Values that are
// not positive become 100 K, 1 kPa and 1 mol/dm3.
void CRITMX(const CompVec& x, double& tc, double& pc, double& dc, int& ierr, std::string& herr);

// Maximum-temperature point of the envelope of x (a pure fluid: its critical
// point). Error 331 when the envelope splines are not available; warning -361
// when the point is not known for x (T = 300, P = D = 0 then).
void MAXT(const CompVec& x, double& t, double& p, double& d, int& ierr, std::string& herr);

// Maximum-pressure point of the envelope; as MAXT, with warning -362.
void MAXP(const CompVec& x, double& t, double& p, double& d, int& ierr, std::string& herr);

}  // namespace valmeko
