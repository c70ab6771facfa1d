#pragma once
// Blend bubble and dew points at given temperature next to the critical
// point, as the continuation along the envelope found them. Each such point
// costs a walk of tens of millions of instructions (a first point a few kelvin
// below from the mixture solver's own estimates, then steps), and the flashes
// at one temperature ask for the same point again and again after other
// calls have replaced it in the saturation cache. The walk's answer depends
// on T, the composition and the equation of state only, so a kept answer is
// the walk's own, bit for bit. Kept per thread, by the exact bits of T and the
// composition, the kind, the mixture model and the set-up epoch (CONSTEPOCH),
// only with the caches on and the solvers' switches at their defaults;
// emptied with the saturation stores.
#include <array>
#include <cstdint>

#include "library/saturation/envelope_tops.h"
#include "library/setup/compositions.h"

namespace valmeko {

// The answers of the walks at given T: the bubble and dew points of some 30
// temperatures, as many as a grid of flashes meets next to the critical point.
inline constexpr int kEnvelopePointsKept = 64;

// A point of the envelope: T [K], P [kPa], phase densities [mol/dm3] and
// compositions (the feed's phase equal to z).
struct KeptEnvelopePoint {
  double t = 0.0, p = 0.0, dl = 0.0, dv = 0.0;
  CompVec x{}, y{};
};

struct EnvelopePointsCmn {
  struct Key {
    bool used = false;
    int kph = 0;    // 1 bubble, 2 dew point
    int model = 0;  // mixture model number of the set-up
    std::uint64_t epoch = 0;
    CompVec z{};
  };
  struct Answer {
    Key key;
    int reach = 0;  // EnvelopeReach of the walk
    KeptEnvelopePoint point;
    EnvelopeTop top;
  };
  std::array<Answer, kEnvelopePointsKept> answers{};
  int next = 0;  // entry written next (the oldest)
};
extern thread_local constinit EnvelopePointsCmn ENVPOINTSCMN;

// The kept answer of the walk to t of kind kph for z: reach (an EnvelopeReach
// value), the point for a reached one, the top for one that ended below t.
bool RecallEnvelopeAnswer(double t, const CompVec& z, int kph, int& reach, KeptEnvelopePoint& point,
                          EnvelopeTop& top);
void KeepEnvelopeAnswer(double t, const CompVec& z, int kph, int reach, const KeptEnvelopePoint& point,
                        const EnvelopeTop& top);

// Forgets every point (a new set-up, new mixing parameters, a library reset).
void ResetEnvelopePoints();

}  // namespace valmeko
