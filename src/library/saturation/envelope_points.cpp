#include "library/saturation/envelope_points.h"

#include <cmath>
#include <cstddef>

#include "library/flash/flash_flags.h"
#include "library/setup/lib_flags.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {

thread_local constinit EnvelopePointsCmn ENVPOINTSCMN;

namespace {

// Blends only, with the caches on (as the saturation cache), and with the
// switches that steer the solvers of a walk (the phase roots chosen, the
// envelope tracer) at their defaults.
bool store_applies(int kph) {
  const FlashFlags& f = FLASHFLAGS;
  return FLDCONST.nc >= 2 && LIBFLAGS.lcache2 && (kph == 1 || kph == 2) && f.rootx == 0 && f.rooty == 0 &&
         f.envtrace == 0;
}

EnvelopePointsCmn::Key key_of(const CompVec& z, int kph) {
  return {true, kph, LIBFLAGS.imixmodel, CONSTEPOCH.count, z};
}

// Equal bit for bit on the loaded components (a NaN never matches).
bool matches(const EnvelopePointsCmn::Key& k, const CompVec& z, int kph) {
  if (!k.used || k.kph != kph || k.model != LIBFLAGS.imixmodel || k.epoch != CONSTEPOCH.count) return false;
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    if (!(k.z[i] == z[i])) return false;
  }
  return true;
}

}  // namespace

bool RecallEnvelopeAnswer(double t, const CompVec& z, int kph, int& reach, KeptEnvelopePoint& point,
                          EnvelopeTop& top) {
  if (!store_applies(kph)) return false;
  for (const EnvelopePointsCmn::Answer& a : ENVPOINTSCMN.answers) {
    if (a.point.t == t && matches(a.key, z, kph)) {
      reach = a.reach, point = a.point, top = a.top;
      return true;
    }
  }
  return false;
}

void KeepEnvelopeAnswer(double t, const CompVec& z, int kph, int reach, const KeptEnvelopePoint& point,
                        const EnvelopeTop& top) {
  if (!store_applies(kph) || !std::isfinite(t)) return;
  EnvelopePointsCmn::Answer& a = ENVPOINTSCMN.answers[static_cast<std::size_t>(ENVPOINTSCMN.next)];
  ENVPOINTSCMN.next = (ENVPOINTSCMN.next + 1) % kEnvelopePointsKept;
  a = {key_of(z, kph), reach, point, top};
  a.point.t = t;
}

void ResetEnvelopePoints() { ENVPOINTSCMN = EnvelopePointsCmn{}; }

}  // namespace valmeko
