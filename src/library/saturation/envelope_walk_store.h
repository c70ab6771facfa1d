#pragma once
// Walks along a blend's envelope kept for the same request. The flashes at a
// pressure or temperature next to the critical point ask for the same bubble
// or dew point again, often a thousand calls apart (a pressure flash and the
// quality flash at its pressure; the density, enthalpy and quality flashes of
// one isotherm), and each request walked the envelope again from a cold start
// a few kelvin below (1-30 ms). A walk is a function of its request: the
// pressure or temperature, kind, start estimate and composition, the mixture
// model and the constants in force. Its
// reply is kept with the saturation store's slot as the walk left it (the
// walk's first point is solved at given T and stays there), so that a kept
// reply leaves the calls after it the same store as the walk did. Per thread;
// emptied with the saturation stores and whenever the constants change.
#include <array>
#include <cstdint>

#include "library/saturation/envelope_continuation.h"
#include "library/saturation/saturation_cache.h"
#include "library/saturation/saturation_failures.h"
#include "library/setup/compositions.h"

namespace valmeko {

// The request and reply of one walk at given pressure or temperature (see
// SaturationByContinuationAtP and SaturationByContinuationAtT): on kReached t
// or p (the one not given), dl, dv, x, y hold the point, on kAbove top the last
// point reached; broke_off tells a dew-point walk at given pressure that
// stopped short away from the critical point.
struct EnvelopeWalk {
  bool given_t = false;
  double given = 0.0, t_guess = 0.0;  // the T [K] or P [kPa] sought; the start estimate of a walk at given P
  int kph = 0;
  EnvelopeReach reach = EnvelopeReach::kFailed;
  double t = 0.0, p = 0.0, dl = 0.0, dv = 0.0;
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
// other pressures, and to a temperature after up to some 80 at others.
inline constexpr int kWalksAtPressureKept = 48;
inline constexpr int kWalksAtTemperatureKept = 96;
inline constexpr int kWalkSwitches = 10;       // switches of the request (see envelope_walk_store.cpp)

struct EnvelopeWalkCmn {
  struct Entry {
    bool used = false;
    std::array<int, kWalkSwitches> context{};  // mixture model and the switches that may change a walk
    std::uint64_t epoch = 0;
    CompVec z{};
    EnvelopeWalk walk;
    SatCacheSlot left;
  };
  std::array<Entry, kWalksAtPressureKept> at_pressure{};
  std::array<Entry, kWalksAtTemperatureKept> at_temperature{};
  int next_at_pressure = 0, next_at_temperature = 0;  // entries written next (the oldest)
};
extern thread_local constinit EnvelopeWalkCmn ENVWALKCMN;

// True when the same walk (the request in walk, and z) was kept: walk
// then holds its reply, and the saturation store's slot is left as the walk
// left it.
bool RecallEnvelopeWalk(const CompVec& z, EnvelopeWalk& walk);

// Keeps a walk's reply; `found` is the saturation store as the walk found it.
// A walk that changed more than one slot of it is not kept.
void KeepEnvelopeWalk(const CompVec& z, const EnvelopeWalk& walk, const SatCacheState& found);

// Forgets every walk (a new set-up, new mixing parameters, a library reset).
void ResetEnvelopeWalks();

}  // namespace valmeko
