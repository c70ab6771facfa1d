#include "library/saturation/envelope_points.h"

#include <cmath>
#include <cstddef>

#include "library/flash/flash_flags.h"
#include "library/setup/lib_flags.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {

thread_local constinit EnvelopePointsCmn ENVPOINTSCMN;

namespace {

// Blends only, with the caches on (as the saturation cache).
bool store_applies(int kph) { return FLDCONST.nc >= 2 && LIBFLAGS.lcache2 && (kph == 1 || kph == 2); }

// Equal bit for bit on the loaded components (a NaN never matches).
bool matches(const EnvelopePointsCmn::Key& k, const CompVec& z, int kph) {
  if (!k.used || k.kph != kph || k.model != LIBFLAGS.imixmodel || k.epoch != CONSTEPOCH.count ||
      k.rootx != FLASHFLAGS.rootx || k.rooty != FLASHFLAGS.rooty)
    return false;
  return SameComposition(k.z, z, FLDCONST.nc);
}

}  // namespace

bool RecallEnvelopePoint(double t, const CompVec& z, int kph, KeptEnvelopePoint& point) {
  if (!store_applies(kph)) return false;
  for (const EnvelopePointsCmn::Answer& a : ENVPOINTSCMN.answers) {
    if (a.point.t == t && matches(a.key, z, kph)) {
      point = a.point;
      FLASHFLAGS.rootx = a.rootx, FLASHFLAGS.rooty = a.rooty;
      return true;
    }
  }
  return false;
}

void KeepEnvelopePoint(const CompVec& z, int kph, int rootx, int rooty, const KeptEnvelopePoint& point) {
  if (!store_applies(kph) || !std::isfinite(point.t)) return;
  EnvelopePointsCmn::Answer& a = ENVPOINTSCMN.answers[static_cast<std::size_t>(ENVPOINTSCMN.next)];
  ENVPOINTSCMN.next = (ENVPOINTSCMN.next + 1) % kEnvelopePointsKept;
  a = {{true, kph, LIBFLAGS.imixmodel, CONSTEPOCH.count, rootx, rooty, z}, point, FLASHFLAGS.rootx,
       FLASHFLAGS.rooty};
}

void ResetEnvelopePoints() { ENVPOINTSCMN = EnvelopePointsCmn{}; }

}  // namespace valmeko
