#include "library/saturation/envelope_points.h"

#include <cmath>
#include <cstddef>

#include "library/setup/lib_flags.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {

thread_local constinit EnvelopePointsCmn ENVPOINTSCMN;

namespace {

// Blends only, with the caches on (as the saturation cache).
bool store_applies(int kph) { return FLDCONST.nc >= 2 && LIBFLAGS.lcache2 && (kph == 1 || kph == 2); }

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

template <typename Entry, std::size_t N>
Entry& oldest(std::array<Entry, N>& entries, int& next) {
  Entry& e = entries[static_cast<std::size_t>(next)];
  next = (next + 1) % static_cast<int>(N);
  return e;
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
  EnvelopePointsCmn::Answer& a = oldest(ENVPOINTSCMN.answers, ENVPOINTSCMN.next_answer);
  a = {key_of(z, kph), reach, point, top};
  a.point.t = t;
}

bool NearestFirstPoint(double t, const CompVec& z, int kph, double within, KeptEnvelopePoint& point) {
  if (!store_applies(kph)) return false;
  const EnvelopePointsCmn::First* nearest = nullptr;
  for (const EnvelopePointsCmn::First& f : ENVPOINTSCMN.firsts) {
    const double gap = std::abs(f.point.t - t);
    if (!(gap <= within) || gap == 0.0 || !matches(f.key, z, kph)) continue;
    if (nearest == nullptr || gap < std::abs(nearest->point.t - t)) nearest = &f;
  }
  if (nearest == nullptr) return false;
  point = nearest->point;
  return true;
}

void KeepFirstPoint(const CompVec& z, int kph, const KeptEnvelopePoint& point) {
  if (!store_applies(kph)) return;
  oldest(ENVPOINTSCMN.firsts, ENVPOINTSCMN.next_first) = {key_of(z, kph), point};
}

void ResetEnvelopePoints() { ENVPOINTSCMN = EnvelopePointsCmn{}; }

}  // namespace valmeko
