#pragma once
// The general two-phase flash of a blend below kLowPressure, where its splits
// resolve the vapour fraction only loosely and the residual bends sharply
// near the saturated ends: the K-values between the bounds' tie lines place
// the passes, and a run that does not close in starts again.
#include "library/flash/two_phase_work.h"

namespace valmeko {
namespace two_phase {

// Pressure (kPa) below which the iteration keeps its cautious steps: there the
// splits resolve the vapour fraction to some 1e-7 only, and faster steps end
// in more failed splits.
inline constexpr double kLowPressure = 1.0;
// Below kLowPressure the phases between the bounds' tie lines start the first
// split only at start qualities this far inside (0, 1); next to a saturated end
// the split can go to another solution from them. An iteration so started
// whose residual after kBoundsStartPasses passes is still over kNotClosingIn
// of the first pass's runs again from the saturation points of two trial
// compositions.
inline constexpr double kLowPressureInside = 0.05;
inline constexpr int kBoundsStartPasses = 10;
inline constexpr double kNotClosingIn = 0.5;

// Below kLowPressure, the first split from the K-values between the bounds'
// tie lines: the pressure (or temperature) at which they split z at the start
// quality, and that split's phases.
bool estimate_from_kvalues(Ab2& a, const Bounds& b, State& s, double& iterate);

// Below kLowPressure, started from the bounds: the step in the vapour fraction
// at which the bounds' K-values split z. The residual is nearly linear in that
// fraction where it bends sharply in the pressure (the splits' own vapour
// fraction follows the K-values' one closely): from the first pass the
// residual's own change (a fraction of the span of the saturated ends), then
// the secant through the last two passes, kept inside the bracket of the root.
// False when the step leads beyond a saturated end, or the K-values place no
// split: there they do not describe the splits (where the blend has a second
// liquid branch).
bool kvalue_step(Ab2& a, double current, double f, double& next);

// The iteration, and below kLowPressure, where it started from the bounds and
// did not converge, once more from the start: from the bounds' tie lines alone
// where their K-values placed the passes, and then with the trial compositions.
Go iterate_from_start(Ab2& a, Bounds& b, State& s, double iter_value);

}  // namespace two_phase
}  // namespace valmeko
