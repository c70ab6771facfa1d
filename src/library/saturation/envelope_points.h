#pragma once
// Blend bubble and dew points at given temperature next to the critical
// point, as the continuation along the envelope found them. Each such point
// costs a walk of tens of millions of instructions (a first point a few kelvin
// below from the mixture solver's own estimates, then steps), and the flashes
// at one temperature ask for the same point again and again after other
// calls have replaced it in the saturation cache. The walk's answer depends
// on T, the composition and the equation of state only, so a kept answer is
// the walk's own, bit for bit. Kept per thread, by the exact bits of T and the
// composition, the kind, the mixture model, the set-up epoch (CONSTEPOCH) and
// the phase roots the K-value solver held at the start (FLASHFLAGS.rootx,
// rooty: the walk reads them and leaves them set, and a kept answer leaves
// them as the walk did), only with the caches on; emptied with the saturation
// stores. Only points reached are kept: a walk that ends short of T also
// leaves the saturation cache's slot of the kind as its first point left it,
// which a kept answer would not.
#include <array>
#include <cstdint>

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
    int rootx = 0, rooty = 0;  // phase roots of the K-value solver before the walk
    CompVec z{};
  };
  struct Answer {
    Key key;
    KeptEnvelopePoint point;
    int rootx = 0, rooty = 0;  // and after it
  };
  std::array<Answer, kEnvelopePointsKept> answers{};
  int next = 0;  // entry written next (the oldest)
};
extern thread_local constinit EnvelopePointsCmn ENVPOINTSCMN;

// The point at t of kind kph for z that a walk reached, when kept; the phase
// roots are then set as that walk left them.
bool RecallEnvelopePoint(double t, const CompVec& z, int kph, KeptEnvelopePoint& point);

// Keeps the point a walk reached at point.t, started with the phase roots
// rootx, rooty (the roots it left are read from FLASHFLAGS).
void KeepEnvelopePoint(const CompVec& z, int kph, int rootx, int rooty, const KeptEnvelopePoint& point);

// Forgets every point (a new set-up, new mixing parameters, a library reset).
void ResetEnvelopePoints();

}  // namespace valmeko
