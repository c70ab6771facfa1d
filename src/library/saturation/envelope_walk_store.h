#pragma once
// Walks along a blend's envelope at given pressure kept for the same request.
// A pressure flash and the quality flash at the same pressure ask for the same
// near-critical bubble or dew point, often a thousand calls apart, and
// without this store each request would walk the envelope again from a cold
// start a few kelvin below. A walk is a function of its request: the pressure, kind, start
// estimate and composition, the kept point it starts from (a walk next to the
// critical point may start from a kept walk below instead of the solver's
// first start), the mixture model, the constants in force and the switches its
// saturation calls read. Its reply is kept with what it leaves behind: the
// saturation store's slot (the solver's first point is solved at given T and
// stays there) and the K-value solver's phase roots, so that a
// kept reply leaves the calls after it the state the walk did. A walk that
// reached its point sets the phase roots without reading them, so it is taken
// again whatever roots the request finds. Per thread;
// emptied with the saturation stores and whenever the constants change.
// (The walks at given T keep their points in envelope_points.h.)
#include <array>
#include <cstdint>

#include "library/saturation/envelope_continuation.h"
#include "library/saturation/saturation_cache.h"
#include "library/saturation/saturation_failures.h"
#include "library/setup/compositions.h"
#include "platform/lazy_block.h"

namespace valmeko {

// A point of the envelope: T [K], P [kPa], phase densities [mol/dm3] and
// compositions (the feed's phase equal to z).
struct KeptEnvelopePoint {
  double t = 0.0, p = 0.0, dl = 0.0, dv = 0.0;
  CompVec x{}, y{};
};

// The same point, bit for bit on the loaded components.
bool SamePoint(const KeptEnvelopePoint& a, const KeptEnvelopePoint& b);

// The request and reply of one walk at given pressure (see
// SaturationByContinuationAtP): on kReached t, dl, dv, x, y hold the point, on
// kAbove top the last point reached; broke_off tells a dew-point walk that
// stopped short away from the critical point.
struct EnvelopeWalk {
  double p = 0.0, t_guess = 0.0;  // the pressure sought [kPa] and the start estimate [K]
  int kph = 0;
  KeptEnvelopePoint from{};  // the kept point the walk started from; T 0 for a first start of the solver
  EnvelopeReach reach = EnvelopeReach::kFailed;
  double t = 0.0, dl = 0.0, dv = 0.0;
  CompVec x{}, y{};
  EnvelopeTop top;
  bool broke_off = false;
};

// One slot of the saturation store (kinds 1..4) as a walk left it.
struct SatCacheSlot {
  int kind = 0;   // 0: the walk changed no slot
  int valid = 0;  // the store's valid word of the kind
  int icomp = 0;
  double t = 0.0, p = 0.0, dl = 0.0, dv = 0.0;
  CompVec z{}, x{}, y{};
};

// A sweep over a grid of states returns to a pressure after some 40 walks at
// other pressures.
inline constexpr int kEnvelopeWalksKept = 48;
inline constexpr int kWalkSwitches = 10;  // switches of the request (see envelope_walk_store.cpp)

struct EnvelopeWalkCmn {
  struct Entry {
    bool used = false;
    std::array<int, kWalkSwitches> context{};  // mixture model and the switches that may change a walk
    std::uint64_t epoch = 0;
    CompVec z{};
    EnvelopeWalk walk;
    SatCacheSlot left;
    int rootx = 0, rooty = 0;  // the K-value solver's phase roots as the walk left them
  };
  std::array<Entry, kEnvelopeWalksKept> entry{};
  int next = 0;  // entry written next (the oldest)
};
extern thread_local constinit platform::LazyObject<EnvelopeWalkCmn> ENVWALKCMN;

// True when the same walk (the request in walk, and z) was kept: walk then
// holds its reply, and the saturation store's slot and the phase roots are
// left as the walk left them.
bool RecallEnvelopeWalk(const CompVec& z, EnvelopeWalk& walk);

// The point of the walk of kind kph for z, kept for the same switches, that
// reached the pressure nearest below p, by at most kNearestWalkBelow of p,
// next to the critical point (NearCriticalDensities).
inline constexpr double kNearestWalkBelow = 0.05;
bool NearestKeptWalkBelow(double p, const CompVec& z, int kph, KeptEnvelopePoint& point);

// What a walk found on its start: the switches of its request and the
// saturation store.
struct EnvelopeWalkStart {
  std::array<int, kWalkSwitches> context{};
  SatCacheState found{};
};
EnvelopeWalkStart StartEnvelopeWalk();

// Keeps a walk's reply, made from `start`. A walk that changed more than one
// slot of the saturation store is not kept.
void KeepEnvelopeWalk(const CompVec& z, const EnvelopeWalk& walk, const EnvelopeWalkStart& start);

// Forgets every walk (a new set-up, new mixing parameters, a library reset).
void ResetEnvelopeWalks();

}  // namespace valmeko
