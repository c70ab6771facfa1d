#include "library/saturation/envelope_tops.h"

#include <algorithm>
#include <cstddef>

#include "library/saturation/phase_codes.h"
#include "library/services/lib_flags.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {

thread_local constinit EnvelopeTopCmn ENVTOPCMN;

namespace {

// How far above a kept top a pressure or temperature must lie to be refused
// without a walk: walks from different start points end up to some 1e-4 of P
// (1e-5 of T) apart, next to the critical point.
constexpr double kBeyondTop = 1e-3;  // relative

// Blends only, with the caches on (as the saturation cache).
bool store_applies() { return FLDCONST.nc >= 2 && LIBFLAGS.lcache2; }

// The tops at given pressure predate the set-up epoch in their key; they are
// emptied with the saturation stores.
std::uint64_t epoch_of(EnvelopeGiven given) { return given == EnvelopeGiven::kTemperature ? CONSTEPOCH.count : 0; }

using Bound = EnvelopeTopCmn::Entry::Bound;

EnvelopeTopCmn::Entry* find(EnvelopeGiven given, const CompVec& z, int kph, Bound kind = Bound::kTop) {
  for (EnvelopeTopCmn::Entry& e : ENVTOPCMN.entry) {
    if (e.used && e.given == given && e.kph == kph && e.bound == kind && e.model == LIBFLAGS.imixmodel &&
        e.epoch == epoch_of(given) && SameComposition(e.z, z, FLDCONST.nc))
      return &e;
  }
  return nullptr;
}

EnvelopeTopCmn::Entry& new_entry() {
  EnvelopeTopCmn::Entry& e = ENVTOPCMN.entry[static_cast<std::size_t>(ENVTOPCMN.next)];
  ENVTOPCMN.next = (ENVTOPCMN.next + 1) % kEnvelopeTopsKept;
  return e;
}

double bound(EnvelopeGiven given, const EnvelopeTop& top) { return given == EnvelopeGiven::kPressure ? top.p : top.t; }

bool beyond(double v, EnvelopeGiven given, const EnvelopeTopCmn::Entry* e) {
  return e != nullptr && v > bound(given, e->top) * (1.0 + kBeyondTop);
}

void keep(EnvelopeGiven given, const CompVec& z, int kph, const EnvelopeTop& top) {
  if (!store_applies() || (kph != kPhaseLiquid && kph != kPhaseVapour)) return;
  if (EnvelopeTopCmn::Entry* e = find(given, z, kph)) {
    if (bound(given, top) > bound(given, e->top)) e->top = top;
    return;
  }
  new_entry() = {true, given, kph, LIBFLAGS.imixmodel, epoch_of(given), Bound::kTop, z, top};
}


}  // namespace

bool KnownAboveEnvelope(double p, const CompVec& z, int kph, EnvelopeTop& top) {
  if (!store_applies() || (kph != kPhaseLiquid && kph != kPhaseVapour)) return false;
  constexpr EnvelopeGiven given = EnvelopeGiven::kPressure;
  const EnvelopeTopCmn::Entry* own = find(given, z, kph);
  if (!beyond(p, given, own)) return false;
  top = own->top;
  return true;
}

void KeepEnvelopeTop(const CompVec& z, int kph, const EnvelopeTop& top) { keep(EnvelopeGiven::kPressure, z, kph, top); }

bool KnownAboveEnvelopeAtT(double t, const CompVec& z, int kph, EnvelopeTop& top) {
  if (!store_applies() || (kph != kPhaseLiquid && kph != kPhaseVapour)) return false;
  const EnvelopeTopCmn::Entry* own = find(EnvelopeGiven::kTemperature, z, kph);
  // The bubble points end at the critical point, whether followed in T or in
  // P: the top of a walk at given pressure bounds them in T too.
  if (own == nullptr && kph == kPhaseLiquid) own = find(EnvelopeGiven::kPressure, z, kPhaseLiquid);
  if (!beyond(t, EnvelopeGiven::kTemperature, own)) return false;
  top = own->top;
  return true;
}

KnownReach KnownReachAtT(double t, const CompVec& z, int kph, EnvelopeTop& top) {
  EnvelopeTop kept;
  if (!KnownAboveEnvelopeAtT(t, z, kph, kept)) return KnownReach::kUnknown;
  const double farthest_start = t - kFarthestWalkStart;
  if (farthest_start > kept.t * (1.0 + kBeyondTop)) return KnownReach::kNoStart;
  if (farthest_start > kept.t - kSureWalkStart) return KnownReach::kUnknown;
  top = kept;
  return KnownReach::kAbove;
}

void KeepEnvelopeTopAtT(const CompVec& z, int kph, const EnvelopeTop& top) {
  keep(EnvelopeGiven::kTemperature, z, kph, top);
}

// Keeps t as z's lowest temperature where the dew point failed.
void KeepDewPointFailureAtT(const CompVec& z, double t) {
  EnvelopeTop bubble;
  if (!KnownAboveEnvelopeAtT(t, z, kPhaseLiquid, bubble)) return;
  constexpr EnvelopeGiven given = EnvelopeGiven::kTemperature;
  if (EnvelopeTopCmn::Entry* e = find(given, z, kPhaseVapour, Bound::kNoPoint)) {
    e->top.t = std::min(e->top.t, t);
    return;
  }
  new_entry() = {true, given, 2, LIBFLAGS.imixmodel, epoch_of(given), Bound::kNoPoint, z, EnvelopeTop{t, 0.0, 0.0}};
}

bool KnownWithoutDewPointAtT(double t, const CompVec& z) {
  if (!store_applies()) return false;
  constexpr EnvelopeGiven given = EnvelopeGiven::kTemperature;
  return beyond(t, given, find(given, z, kPhaseVapour, Bound::kNoPoint));
}

void ResetEnvelopeTops() { ENVTOPCMN = EnvelopeTopCmn{}; }

}  // namespace valmeko
