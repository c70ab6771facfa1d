#pragma once
// The enthalpy-entropy flash of a blend on the enthalpy: its single phase
// beyond the envelope's bounds, else the search on the pressure along its
// isentrope.
#include "library/flash/hs_flash_work.h"

namespace valmeko {
namespace hsfl {

// A stable single phase of the work's state that lies beyond the envelope's
// bounds b (T at or above Tmax, or its pressure P at or above Pmax): the
// only state of its h and s. P is the phase's pressure (0 without a state).
bool beyond_the_envelope(const HsWork& w, const Bounds& b, double& P);

// A blend's given h below that of any state in its equation's range (the
// liquid at its lowest temperature and its dew pressure there, less a margin
// of 1e-6 of its scale): true with error kInputOutsideLimits set in w. The
// search would otherwise walk the pressure-entropy flash through states below
// the range, and refuse there after 0.2 to 0.5 s.
bool below_lowest_enthalpy(HsWork& w);

// The blend's state of the work's h and s into w (ierr
// kEnthalpyEntropyUnsolved where the search finds none).
void solve_blend(HsWork& w, const Bounds& b);

}  // namespace hsfl
}  // namespace valmeko
