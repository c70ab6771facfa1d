#pragma once
// First estimates of mixture bubble and dew points and of a two-phase split
// from Wilson-type vapour pressures of the components (critical constants and
// acentric factors); no equation-of-state evaluation.
#include <string>

#include "library/setup/compositions.h"

namespace valmeko {

// kind 1 bubble pressure, 2 dew pressure (into f); 3 bubble residual, 4 split
// residual at vapour fraction vf (f); 5 incipient vapour, 6 split liquid (xy);
// -1 vapour pressures, -2 d ln Ps/dT, -3 saturation temperatures at P (xy).
// T <= 0, or P <= 0 for kinds 3..6 and -3, leaves f and xy unchanged. ierr is always 0.
void KVALEST(int kind, double T, double P, double vf, const CompVec& z, double& f, CompVec& xy, int& ierr,
             std::string& herr);

// kind kBubbleAtT or kDewAtT: P at T; kBubbleAtP or kDewAtP: T at P
// (phase_codes.h). Returns P or T and the incipient phase (y for a bubble
// point, x for a dew point); the other phase is z.
// ierr kFailedWithoutMessage when the estimate is not usable.
void SATKEST(int kind, double& T, double& P, const CompVec& z, CompVec& x, CompVec& y, int& ierr,
             std::string& herr);

// Two-phase split x, y of z at T and P; 321 outside the estimated envelope
// (x = y = z), 999 when the split did not converge.
void SAT0EST(double T, double P, const CompVec& z, CompVec& x, CompVec& y, int& ierr, std::string& herr);

}  // namespace valmeko
