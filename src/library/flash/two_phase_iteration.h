#pragma once
// The iteration of the general two-phase flash on the pressure (T given) or
// the temperature (P or D given): one split per pass through TPFL2 or TDFL2,
// a residual of the second property, and a step to the next pass.
#include "library/flash/two_phase_work.h"

namespace valmeko {
namespace two_phase {

// Passes from iter_value (the pressure for T given, else the temperature) to
// a split whose residual is accepted (kExit, the state in s) or to the end of
// the passes (kNoConvergence, s.q the last successful pass's quality).
Go iterate(Ab2& a, Bounds& b, State& s, double& iter_value);

}  // namespace two_phase
}  // namespace valmeko
