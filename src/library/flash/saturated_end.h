#pragma once
// Whether a single phase is a saturated end: the saturated liquid of a bubble
// point or the saturated vapour of a dew point, whichever flash found it.
#include "library/setup/compositions.h"

namespace valmeko {

// How far a density may lie from a saturated end's and still be that end,
// either side of it: mol/dm3 at the bubble end, relative to the vapour's
// density at the dew end (near a triple point Dv may lie below 1e-9
// mol/dm3). The saturation points resolve the saturated densities no better:
// a bubble point found at P is some ulps lighter than the same point found
// at T.
inline constexpr double kSaturatedEndMargin = 1e-12;

// Which end of the saturation line a single phase is tested against.
enum class SaturatedEnd { kBubble, kDew };

// Whether the phase of density D at Tsat is the saturated one of the point
// (Tsat, Psat): its pressure there is Psat within 1e-9 or what P(T, D)
// resolves (SaturatedEndPressure). A stiff liquid's density within
// kSaturatedEndMargin of the saturated one may still lie far above Psat at a
// low pressure (propane at 87.67 K: 1e-12 mol/dm3 is 2 % of its 4e-7 kPa).
bool AtSaturationPressure(double Tsat, double D, const CompVec& z, double Psat);

// Whether a single phase of density D and composition z is the given end of
// the saturation point (Tsat, Psat) whose phase of composition z has the
// density Dsat: D within kSaturatedEndMargin of Dsat, either side, and its
// pressure at Tsat that point's (AtSaturationPressure). False without a
// saturated density (Dsat not positive). Which side of Dsat the last bits put
// D on says nothing about the state: a flash labels such a phase as that end
// (q 0 or 1 with the incipient phase), not as the single phase at its
// boundary.
bool OnSaturatedEnd(SaturatedEnd end, double D, double Dsat, double Tsat, double Psat, const CompVec& z);

}  // namespace valmeko
