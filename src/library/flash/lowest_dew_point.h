#pragma once
// A blend's dew point at the lowest temperature of its equation's range: the
// lowest pressure and the lowest vapour density of any saturation state in
// that range. A dilute state below either is placed as a vapour without a
// saturation search at its own density or pressure: below the range those
// searches walk along the line until they fail (some 50 to 300 ms).
#include <optional>

#include "library/saturation/saturation.h"
#include "library/setup/compositions.h"

namespace valmeko {

// Of the envelope's top (Dmax, Pmax): a blend's density or pressure below it
// is dilute enough to be held against the lowest dew point.
inline constexpr double kDiluteShare = 1e-3;

// The dew point of blend z at the lowest temperature of its equation's range
// (its t); nothing for a pure fluid, or when it is not found. Along the dew
// line the pressure and the vapour's density rise with T from there, and the
// bubble line lies above it, so no saturation state in the range has a lower
// pressure or a lower vapour density. The saturation store is left as the
// call found it.
std::optional<SatState> LowestDewPoint(const CompVec& z);

}  // namespace valmeko
