#pragma once
// A pure fluid's isotherms above the end of its saturation line, the fluid
// file's critical temperature, where the equation's own critical point lies
// higher (R40: 418.63 K against the file's 416.3 K; R114 1.78 K, R13 and R21
// 1.2 K above theirs): there the isotherm still holds a loop. Of the three
// roots at a pressure within it the middle one is unstable (dP/dD < 0) and
// of the outer two the one of higher Gibbs energy metastable; the densities
// between the loop's coexisting phases hold no stable single phase, and the
// library gives no saturation state above the line's end.
#include <optional>

#include "library/setup/compositions.h"

namespace valmeko {

// The phases of equal pressure p [kPa] and Gibbs energy on the loop at one
// temperature, densities dl > dv [mol/dm3].
struct LoopCoexistence {
  double p = 0.0, dl = 0.0, dv = 0.0;
};

// The loop's coexisting phases at T [K] of pure component icomp whose line
// ends at tmax [K] (critical density dmax [mol/dm3]): where T lies above tmax
// and below the equation's own critical temperature (LineTopTemperature),
// and the loop is resolved there (NearCriticalCoexistence); nothing
// elsewhere.
std::optional<LoopCoexistence> LoopAboveLineEnd(int icomp, double tmax, double dmax, double T);

// Whether the state at T [K] and D [mol/dm3] of composition x is a pure
// fluid's (not pseudo-pure) that lies strictly between the coexisting
// densities of such a loop: no stable single phase.
bool InsideLoopAboveLineEnd(double T, double D, const CompVec& x);

}  // namespace valmeko
