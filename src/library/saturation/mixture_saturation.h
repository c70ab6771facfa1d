#pragma once
// Bubble and dew points of a mixture at given temperature or pressure, and
// the two-phase split at given temperature and pressure (SATTP). The K-value
// saturation SATGV and the estimates come with it for the pure-fluid
// saturation routines that hand mixtures over.
#include <string>

#include "library/saturation/kvalue_saturation.h"
#include "library/saturation/mixture_estimates.h"
#include "library/setup/compositions.h"

namespace valmeko {

// Largest |x_i - y_i| of two phases that are one.
inline constexpr double kSameComposition = 1e-7;

// SATTP's iGuess: the start values its caller gives.
inline constexpr int kSattpNoStart = 0;         // none: SATTP makes its own estimates
inline constexpr int kSattpStartGiven = 1;      // T or P, x, y, Dl, Dv hold start values
inline constexpr int kSattpStartUnchecked = 2;  // the same, without the input checks
// A negative iGuess skips the estimates but passes no densities to the density
// solver.

// iFlash (sign ignored): 0 split at T and P, 1 bubble point at T, 2 dew point
// at T, 3 bubble point at P, 4 dew point at P. With start values a density
// below 1e-100 counts as not given. Returns the sought T or P, D (Dl for 1 and
// 3, Dv for 2 and 4, the bulk density for 0), the phase densities and
// compositions and the vapour fraction q. A true mixture is solved by Newton
// steps on the fugacity equalities; a pure fluid, a Peng-Robinson mixture or a
// failed iteration is answered by SATT, SATP or TPFLSH. Errors: 159 bad
// iFlash; 151 no convergence; those of the fall-back.
void SATTP(double& T, double& P, const CompVec& z, int iFlash, int iGuess, double& D, double& Dl, double& Dv,
           CompVec& x, CompVec& y, double& q, int& ierr, std::string& herr);

// A blend's bubble or dew point (mode 1 to 4 as iFlash) found by a
// substitution, which holds the fugacities only to its own looser tolerance:
// finished by SATTP's Newton iteration from it. True when finished (the
// arguments then hold the exact point next to it) or when its fugacities
// already agree to 1e-6; false when the point is no equilibrium.
bool FinishBlendSaturation(int mode, const CompVec& z, double& T, double& P, double& Dl, double& Dv, CompVec& x,
                           CompVec& y);

// The bubble or dew point (mode 1 to 4 as iFlash) of the blend z by one
// attempt of SATTP's Newton iteration from start values next to it (T or P,
// x, y, Dl, Dv), without the stored points. The point's own phase is the
// given x (a bubble point) or y (a dew point) as it stands, which may differ
// from z: the iteration moves only the incipient phase and the sought T or
// P. True when it converged within 1e-3 of the start to a point that passes
// SATTP's final tests and whose liquid, polished to the point's pressure as
// SATTP's are, is the liquid's root there (the arguments then hold it); the
// arguments are left as they were otherwise.
bool NewtonSaturationFrom(int mode, const CompVec& z, double& T, double& P, double& Dl, double& Dv, CompVec& x,
                          CompVec& y);

// True when SATTP of this kind (1 to 4) without start values will start from
// the last point of its kind for the blend z, found near the given T or P and
// clear of the critical point: the call then needs no estimate of whether to
// follow the envelope, nor start values.
bool SattpStartsClearOfCritical(int kind, double T, double P, const CompVec& z);

}  // namespace valmeko
