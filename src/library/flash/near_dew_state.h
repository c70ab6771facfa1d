#pragma once
// A mixture's two-phase state just inside its dew line at given pressure.
#include "library/flash/quality_secant.h"
#include "library/setup/compositions.h"

namespace valmeko {

// Relative distance of a caloric value from the dew point's within which a
// pressure flash takes a mixture's state from the dew point: the general
// two-phase iteration, started from the bubble and dew temperatures, leaves
// the vapour fraction there some 1e-9 uncertain, and from 1e-7 in, where the
// single-phase flash still finds a vapour, that vapour is supersaturated.
inline constexpr double kNearDew = 1e-5;

// The state at P [kPa] whose property named by letter ('H', 'S' or 'E') is b,
// where b lies below the dew point's value (within kNearDew of it): the dew
// point itself when it holds b to 1e-12, else the secant on the vapour
// fraction from the dew point, holding b to 1e-12 (or 1e-9 where the quality
// flash's end at 1e-8 leaves no closer state). False when b does not lie
// below the dew point's value or a flash fails.
bool NearDewTwoPhase(double P, char letter, double b, const CompVec& z, QualityState& state);

}  // namespace valmeko
