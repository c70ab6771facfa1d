#pragma once
// Phase compositions from a vapour fraction, without property evaluations.
#include "library/setup/compositions.h"

namespace valmeko {

// Vapour density, as a fraction of the liquid's, above which a blend's two
// phases lie next to the critical point: there they differ little in
// composition and change fast with T and P.
inline constexpr double kNearCriticalDensities = 0.2;

// PHSPLT's modes.
inline constexpr int kPhaseSplitEstimate = 1;  // compositions from the vapour fraction
inline constexpr int kPhaseSplitRepair = 2;    // compositions whose lever rule left (-1, 2) repaired

// kPhaseSplitEstimate: liquid x and vapour y at vapour fraction q between the
// bubble point (x = z, vapour ya) and the dew point (liquid xa, y = z); q
// outside [0, 1] becomes 0.95 or 0.05 and is written back (k is not read).
// kPhaseSplitRepair: repairs the compositions xa, ya whose lever rule on
// component k has left (-1, 2); q returns the repaired lever-rule fraction.
// Components of y that a pass does not rescale keep what y holds on entry.
// Any other mode changes nothing.
void PHSPLT(int mode, int k, double& q, const CompVec& z, const CompVec& xa, const CompVec& ya, CompVec& x,
            CompVec& y);
// The same routine under the name the flashes use.
void PHSPL2(int mode, int k, double& q, const CompVec& z, const CompVec& xa, const CompVec& ya, CompVec& x,
            CompVec& y);

}  // namespace valmeko
