#pragma once
// The top of a blend's envelope as the continuation along the envelope last
// found it (EnvelopeReach::kAbove), at given pressure and at given
// temperature. A bubble or dew point asked for beyond it has no solution;
// without this store each such request at a new pressure or temperature
// would walk the envelope again, at full price, to give the same answer. Kept per
// composition, mixture model and kind (bubble or dew point), per thread;
// emptied with the saturation stores.
#include <array>
#include <cstdint>

#include "library/setup/compositions.h"

namespace valmeko {

// The last point of the envelope reached: T [K], P [kPa] and the mean of its
// phase densities [mol/dm3], next to the critical point.
struct EnvelopeTop {
  double t = 0.0, p = 0.0, d = 0.0;
};

// The bubble and dew tops of 4 blends at given pressure, and as many at given
// temperature.
inline constexpr int kEnvelopeTopsKept = 16;

// The variable a walk was given: the top it found bounds that variable.
enum class EnvelopeGiven { kPressure, kTemperature };

struct EnvelopeTopCmn {
  struct Entry {
    bool used = false;
    EnvelopeGiven given = EnvelopeGiven::kPressure;
    int kph = 0;    // 1 bubble, 2 dew point
    int model = 0;  // mixture model number of the set-up
    std::uint64_t epoch = 0;  // CONSTEPOCH of the set-up (tops at given T)
    // What the entry bounds: a top, or (dew points at given T) a dew point
    // that failed.
    enum class Bound { kTop, kNoPoint } bound = Bound::kTop;
    CompVec z{};
    EnvelopeTop top;
  };
  std::array<Entry, kEnvelopeTopsKept> entry{};
  int next = 0;  // entry written next (the oldest)
};
extern thread_local constinit EnvelopeTopCmn ENVTOPCMN;

// True when the envelope of composition z is known to end below p [kPa] for
// kind kph (1 bubble, 2 dew point): p lies above the kept top of the kind by
// more than 1e-3 of p; top then holds it. A dew point is refused only by the
// dew line's own top, which it names (it lies below the bubble points' top
// where the envelope's highest pressure is on the bubble side).
bool KnownAboveEnvelope(double p, const CompVec& z, int kph, EnvelopeTop& top);

// Keeps the top a continuation of kind kph at given pressure ended at (the
// highest, when one is kept already).
void KeepEnvelopeTop(const CompVec& z, int kph, const EnvelopeTop& top);

// The same at given temperature t [K]: true when t lies above the kept top of
// the kind (the bubble points end at the critical point, the dew points at
// the highest temperature of the envelope) by more than 1e-3 of t; top then
// holds it. The kinds are kept apart: between the critical point and the
// highest temperature of the envelope a dew point exists, a bubble point not.
bool KnownAboveEnvelopeAtT(double t, const CompVec& z, int kph, EnvelopeTop& top);

// How a walk along the envelope to t [K] above a kept top would end. It starts
// from a point at most kFarthestWalkStart below t: when every start lies
// above the top by the margin, it cannot start (kNoStart); when its farthest
// start lies kSureWalkStart below the top or more, it ends short at the top
// (kAbove, with top); in between it is walked (kUnknown), as below the top.
inline constexpr double kFarthestWalkStart = 48.0;  // K
inline constexpr double kNearestWalkStart = 3.0;    // K: a walk tries this start first
inline constexpr double kSureWalkStart = 5.0;       // K
// The starts a walk tries in turn, below the sought temperature [K].
inline constexpr double kWalkStartOffsets[] = {kNearestWalkStart, 6.0, 12.0, 24.0, kFarthestWalkStart};
enum class KnownReach { kUnknown, kAbove, kNoStart };
KnownReach KnownReachAtT(double t, const CompVec& z, int kph, EnvelopeTop& top);

// Keeps the top a continuation of kind kph at given temperature ended at (the
// hottest, when one is kept already).
void KeepEnvelopeTopAtT(const CompVec& z, int kph, const EnvelopeTop& top);

// Above the bubble points' top (the critical point) the dew points of a blend
// whose glide is wide end at the envelope's highest temperature, away from the
// critical point, where the walk breaks off without a top. A dew point that
// every method failed to find at t [K] above the bubble points' kept top (by
// 1e-3 of t) is kept (the lowest such t); a dew point asked for above it by
// more than 1e-3 of t is known to fail the same way. (Above the highest
// temperature of the dew line, where it turns towards the critical point,
// the walk at given T ends at that temperature as the line's top, kept as
// above.)
void KeepDewPointFailureAtT(const CompVec& z, double t);
bool KnownWithoutDewPointAtT(double t, const CompVec& z);

// Forgets every top (a new set-up, new mixing parameters, a library reset).
void ResetEnvelopeTops();

}  // namespace valmeko
