#pragma once
// Critical point of a composition and the extreme points of its two-phase
// envelope.
#include <string>

#include "library/services/arithmetic.h"

namespace valmeko {

// Critical temperature [K], pressure [kPa] and density [mol/dm3] of x: a pure
// component's constants, a mixture's estimate from the mixture model (an
// estimate, IsCriticalEstimate, comes back negated, as a warning). Values that
// are not positive become 100 K, 1 kPa and 1 mol/dm3.
void CRITMX(const CompVec& x, double& tc, double& pc, double& dc, int& ierr, std::string& herr);

// CRITMX of pure component icomp (1..41) without its message: the same
// constants and floors, for callers that discard ierr and herr.
void PureCriticalPoint(int icomp, double& tc, double& pc, double& dc);

// CRITMX's floors: a value that is not positive becomes 100 K, 1 kPa or 1 mol/dm3.
void CriticalFloors(double& tc, double& pc, double& dc);

// Maximum-temperature point of the envelope of x (a pure fluid: its critical
// point). Error kSplinesNotAvailable when the envelope splines are not
// available; warning kMaxTemperatureUnknown when the point is not known for x
// (T = 300, P = D = 0 then).
void MAXT(const CompVec& x, double& t, double& p, double& d, int& ierr, std::string& herr);

// Maximum-pressure point of the envelope; as MAXT, with warning
// kMaxPressureUnknown.
void MAXP(const CompVec& x, double& t, double& p, double& d, int& ierr, std::string& herr);

// Critical point of x from the equation of state: the smallest eigenvalue of
// the stability matrix and the cubic form driven to zero by Newton steps in T
// and P. tc, pc, dc hold the start (replaced by the CRITMX estimate when tc is
// not in (0, 5000] K) and the result. kIterationNotConverged when no attempt
// converges; a failure of the fugacity routine is returned as it reported it.
void CRTPNT(const CompVec& x, double& tc, double& pc, double& dc, int& ierr, std::string& herr);

// Density [mol/dm3] of zero d2P/dD2 on the isotherm t [K], by Halley steps
// from d (at most 30). d is left at the density of the last evaluation, or at
// the first step that is not positive (the search failed); the result is d.
double DINFLECT(const CompVec& x, double t, double& d);

// Critical point as the inflection point of an isotherm where dP/dD is also
// zero, by secant steps in T from the CRITMX estimate. On convergence t, d and
// p hold the point; otherwise p is not written. Nothing is reported (ierr 0).
void CRTINFL(const CompVec& x, double& d, double& p, double& t, int& ierr, std::string& herr);

}  // namespace valmeko
