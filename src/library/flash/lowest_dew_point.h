#pragma once
// A blend's dew point at the lowest temperature of its equation's range: the
// lowest pressure and the lowest vapour density of any saturation state in
// that range. A dilute state below either is placed as a vapour without a
// saturation search at its own density or pressure: below the range those
// searches walk along the line until they fail (some 50 to 300 ms).
#include <array>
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
// pressure or a lower vapour density. It is solved without the saturation
// store (so that it does not depend on the calls before it, and leaves the
// store as it found it) and kept per composition: every dilute PD, PH and PS
// call of a blend asks for it.
std::optional<SatState> LowestDewPoint(const CompVec& z);

// The kept answers, the found and the not found alike; kept only while the
// saturation cache switch (lcache2) is on.
inline constexpr int kLowestDewPointSlots = 4;  // compositions
struct LowestDewPointStore {
  struct Entry {
    bool used = false;
    CompVec z{};
    std::optional<SatState> dew;
  };
  std::array<Entry, kLowestDewPointSlots> entries{};
  int next = 0;  // the slot a new composition takes
};
extern thread_local constinit LowestDewPointStore LOWDEWSTORE;

// Forgets every answer (library reset: new fluids, models or constants).
void ResetLowestDewPoints();

}  // namespace valmeko
