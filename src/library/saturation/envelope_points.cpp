#include "library/saturation/envelope_points.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "library/eos/critical.h"
#include "library/saturation/envelope.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation_cache.h"
#include "library/services/flash_flags.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {

thread_local constinit platform::LazyBlock<EnvelopePointsCmn> ENVPOINTSCMN;
thread_local constinit FailedFirstPointsCmn FIRSTFAILCMN;
thread_local constinit FirstPointRangeCmn FIRSTRANGECMN;
thread_local constinit ShortWalksCmn SHORTWALKCMN;

namespace {


// Blends only, with the caches on (as the saturation cache) and no envelope
// splines (the solver would start from them).
bool store_applies(int kph) {
  return FLDCONST.nc >= 2 && LIBFLAGS.lcache2 && (kph == kPhaseLiquid || kph == kPhaseVapour) &&
         !EnvelopeSplinesAvailable();
}

// The switches the solver's calls read (they run with the fall-back switch
// off, and in tracing mode they ask neither the routines at given pressure
// nor the flash, which read the other switches).
std::array<int, kFirstPointSwitches> current_switches() {
  const FlashFlags& f = FLASHFLAGS;
  return {AtOuterLevel() ? 0 : 1, f.envtrace, f.ignorebounds, f.boundsskip};
}

// Equal bit for bit on the loaded components (a NaN never matches).
bool matches(const EnvelopePointsCmn::Key& k, const CompVec& z, int kph) {
  if (!k.used || k.kph != kph || k.model != LIBFLAGS.imixmodel || k.epoch != CONSTEPOCH.count ||
      k.switches != current_switches() || k.rootx != FLASHFLAGS.rootx || k.rooty != FLASHFLAGS.rooty)
    return false;
  return SameComposition(k.z, z, FLDCONST.nc);
}

bool same_failure(const FailedFirstPointsCmn::Failure& f, double t, const CompVec& z, int kph) {
  return f.used && f.t == t && f.kph == kph && f.model == LIBFLAGS.imixmodel && f.epoch == CONSTEPOCH.count &&
         f.switches == current_switches() && SameComposition(f.z, z, FLDCONST.nc);
}

bool same_range(const FirstPointRangeCmn::Range& r, const CompVec& z, int kph) {
  return r.used && r.kph == kph && r.model == LIBFLAGS.imixmodel && r.epoch == CONSTEPOCH.count &&
         SameComposition(r.z, z, FLDCONST.nc);
}

const FirstPointRangeCmn::Range* find_range(const CompVec& z, int kph) {
  for (const FirstPointRangeCmn::Range& r : FIRSTRANGECMN.ranges) {
    if (same_range(r, z, kph)) return &r;
  }
  return nullptr;
}

// Starts fail next to the critical point, and also far below it where a
// component's liquid is extrapolated, with starts converging in between: only
// the first bound the range of failing starts.
constexpr double kNearCriticalStart = 0.9;  // fraction of the critical temperature estimate

// The critical temperature estimate of z; 0 when there is none.
double critical_estimate(const CompVec& z) {
  double tc = 0.0, pc = 0.0, dc = 0.0;
  int ierr = 0;
  std::string herr;
  CRITMX(z, tc, pc, dc, ierr, herr);
  return ierr <= 0 ? tc : 0.0;
}

bool near_critical_start(double t, const CompVec& z) {
  const double tc = critical_estimate(z);
  return tc > 0.0 && t >= kNearCriticalStart * tc;
}

FirstPointRangeCmn::Range& range_for(const CompVec& z, int kph) {
  for (FirstPointRangeCmn::Range& r : FIRSTRANGECMN.ranges) {
    if (same_range(r, z, kph)) return r;
  }
  FirstPointRangeCmn::Range& r = FIRSTRANGECMN.ranges[static_cast<std::size_t>(FIRSTRANGECMN.next)];
  FIRSTRANGECMN.next = (FIRSTRANGECMN.next + 1) % kFirstPointRangesKept;
  r = {true, kph, LIBFLAGS.imixmodel, CONSTEPOCH.count, z, 0.0, 0.0};
  return r;
}

bool same_walk(const ShortWalksCmn::Walk& w, double t, const CompVec& z, int kph, const KeptEnvelopePoint& from) {
  return w.used && w.t == t && SamePoint(w.from, from) && w.kph == kph && w.model == LIBFLAGS.imixmodel &&
         w.epoch == CONSTEPOCH.count && w.switches == current_switches() && w.rootx == FLASHFLAGS.rootx &&
         w.rooty == FLASHFLAGS.rooty && SameComposition(w.z, z, FLDCONST.nc);
}

// One call of the saturation cache for the point of the kind at t: a recall
// looks it up, a store with an error code marks its slot not valid; gives
// whether it was found.
bool sat_cache_call(int mode, double t, const CompVec& z, int kph, int code) {
  int icomp = 0;
  PURECMP(z, icomp);
  double tt = t, p = 0.0, d = 0.0, dl = 0.0, dv = 0.0, q = 0.0;
  CompVec x{}, y{};
  int found = 0;
  SATCACHE(mode, icomp, kph, tt, p, d, dl, dv, q, x, y, z, code, found);
  return found != 0;
}

// The solver's call answers from the saturation cache's point of the kind at t when it holds one.
bool cache_holds(double t, const CompVec& z, int kph) { return sat_cache_call(kSatCacheRecall, t, z, kph, 0); }

// The walk's first start would be answered from the saturation cache.
bool first_start_cached(double t, const CompVec& z, int kph) { return cache_holds(t - kNearestWalkStart, z, kph); }

// The saturation cache as a call left it differs from its start at most in
// the slot of kind k.
bool only_slot_changed(const SatCacheState& start, const SatCacheState& left, std::size_t k) {
  if (left.cache.dlref != start.cache.dlref || left.cache.dvref != start.cache.dvref) return false;
  for (std::size_t other = 1; other <= kSatCacheKinds; ++other) {
    if (other != k && !SameSatCacheSlot(start, left, other)) return false;
  }
  return true;
}

// The slot's content as the start held it, with the valid word it was left with.
bool only_valid_word_changed(const SatCacheState& start, const SatCacheState& left, std::size_t k) {
  SatCacheState revalidated = start;
  revalidated.valid[k - 1] = left.valid[k - 1];
  return SameSatCacheSlot(revalidated, left, k);
}

// The saturation cache's slot of the kind and the fall-back switch as a
// failing solve at t leaves them.
void mark_failed_start(double t, const CompVec& z, int kph) {
  sat_cache_call(kSatCacheStore, t, z, kph, kIterationNotConverged);
  FLASHFLAGS.satfallback = 0;
}

SatCacheSlot slot_of(const SatCacheState& state, int kph) {
  const auto k = static_cast<std::size_t>(kph);
  const SatCacheCmn& c = state.cache;
  return {kph, state.valid[k - 1], c.icomp[k], c.t[k], c.p[k], c.dl[k], c.dv[k], c.z[k], c.x[k], c.y[k]};
}

void leave_slot(const SatCacheSlot& slot, bool written) {
  const auto k = static_cast<std::size_t>(slot.kind);
  FLASHFLAGS.satcachevalid[k - 1] = slot.valid;
  if (!written) return;
  SatCacheCmn& c = SATCACHECMN;
  c.icomp[k] = slot.icomp;
  c.t[k] = slot.t, c.p[k] = slot.p, c.dl[k] = slot.dl, c.dv[k] = slot.dv;
  c.z[k] = slot.z, c.x[k] = slot.x, c.y[k] = slot.y;
}

// A start of either kind for z failed next to the critical point at or below
// t plus kFailingStartsNear.
bool starts_fail_near(double t, const CompVec& z) {
  for (const int kph : {kPhaseLiquid, kPhaseVapour}) {
    const FirstPointRangeCmn::Range* r = find_range(z, kph);
    if (r != nullptr && r->lowest_failure > 0.0 && t >= r->lowest_failure - kFailingStartsNear) return true;
  }
  return false;
}

// The solver's start at t lies where its starts fail (see FirstPointBeyondReach).
bool beyond_reach(const FirstPointRangeCmn::Range* r, double t, const CompVec& z, int kph) {
  return r != nullptr && r->lowest_failure > 0.0 && t >= r->lowest_failure - kFailingBand &&
         t > r->highest_success && !cache_holds(t, z, kph);
}

// A start at t above every convergence of its kind, which the saturation
// cache does not answer, is taken as failing: its kind's slot is marked as a
// failing solve marks it.
bool taken_as_failing(double t, const CompVec& z, int kph) {
  const FirstPointRangeCmn::Range* own = find_range(z, kph);
  if ((own != nullptr && !(t > own->highest_success)) || cache_holds(t, z, kph)) return false;
  mark_failed_start(t, z, kph);
  return true;
}

}  // namespace

WalkStart StartWalk(double t, const CompVec& z, int kph, const KeptEnvelopePoint& from) {
  if (!store_applies(kph) || (from.t == 0.0 && first_start_cached(t, z, kph))) return {};
  return {true, FLASHFLAGS.rootx, FLASHFLAGS.rooty, CurrentSatCacheState(), from};
}

bool FirstStartsFailNear(double t, const CompVec& z, int kph) {
  return store_applies(kph) && starts_fail_near(t - kNearestWalkStart, z) && !first_start_cached(t, z, kph);
}

bool KeptWalkStart(double t, const CompVec& z, int kph, KeptEnvelopePoint& point) {
  if (!FirstStartsFailNear(t, z, kph)) return false;
  bool found = false;
  for (const EnvelopePointsCmn::Answer& a : ENVPOINTSCMN->answers) {
    if (!matches(a.key, z, kph)) continue;
    if (!(a.point.t < t && a.point.t >= t - kNearestWalkStart) || (found && a.point.t <= point.t)) continue;
    point = a.point;
    found = true;
  }
  return found;
}

bool RecallEnvelopePoint(double t, const CompVec& z, int kph, const KeptEnvelopePoint& from,
                         KeptEnvelopePoint& point) {
  if (!store_applies(kph)) return false;
  for (const EnvelopePointsCmn::Answer& a : ENVPOINTSCMN->answers) {
    if (a.point.t != t || !SamePoint(a.key.from, from) || !matches(a.key, z, kph)) continue;
    if (from.t == 0.0 && first_start_cached(t, z, kph)) return false;
    point = a.point;
    FLASHFLAGS.rootx = a.rootx, FLASHFLAGS.rooty = a.rooty;
    return true;
  }
  return false;
}

void KeepEnvelopePoint(const CompVec& z, int kph, const WalkStart& start, const KeptEnvelopePoint& point) {
  if (!start.applies || !store_applies(kph) || !std::isfinite(point.t)) return;
  EnvelopePointsCmn::Answer& a = ENVPOINTSCMN->answers[static_cast<std::size_t>(ENVPOINTSCMN->next)];
  ENVPOINTSCMN->next = (ENVPOINTSCMN->next + 1) % kEnvelopePointsKept;
  a = {{true, kph, LIBFLAGS.imixmodel, CONSTEPOCH.count, current_switches(), start.rootx, start.rooty, z, start.from},
       point, FLASHFLAGS.rootx, FLASHFLAGS.rooty};
}

FirstPointStart StartFirstPoint(double t, const CompVec& z, int kph) {
  if (!store_applies(kph)) return {};
  return {true, cache_holds(t, z, kph), CurrentSatCacheState()};
}

bool KnownFirstPointFailure(double t, const CompVec& z, int kph) {
  if (!store_applies(kph)) return false;
  for (const FailedFirstPointsCmn::Failure& f : FIRSTFAILCMN.failures) {
    if (!same_failure(f, t, z, kph)) continue;
    if (cache_holds(t, z, kph)) return false;
    mark_failed_start(t, z, kph);
    return true;
  }
  return false;
}

bool FirstPointBeyondReach(double t, const CompVec& z, int kph) {
  if (!store_applies(kph) || !beyond_reach(find_range(z, kph), t, z, kph)) return false;
  mark_failed_start(t, z, kph);
  return true;
}

bool WalkStartsBeyondReach(double t, const CompVec& z, int kph) {
  if (!store_applies(kph)) return false;
  const FirstPointRangeCmn::Range* r = find_range(z, kph);
  for (const double offset : kWalkStartOffsets) {
    if (!beyond_reach(r, t - offset, z, kph)) return false;
  }
  return true;
}

bool FirstPointBeyondOtherKind(double t, const CompVec& z, int kph) {
  if (!store_applies(kph)) return false;
  const FirstPointRangeCmn::Range* other = find_range(z, kph == kPhaseLiquid ? kPhaseVapour : kPhaseLiquid);
  if (other == nullptr || other->lowest_failure <= 0.0 || !(t >= other->lowest_failure - kOtherKindBand)) return false;
  return taken_as_failing(t, z, kph);
}

bool FirstPointNextToCritical(double t, const CompVec& z, int kph) {
  if (!store_applies(kph)) return false;
  const double tc = critical_estimate(z);
  if (!(tc > 0.0) || !(t > tc - kCriticalStartMargin)) return false;
  return taken_as_failing(t, z, kph);
}

void KeepFirstPointSuccess(double t, const CompVec& z, int kph, const FirstPointStart& start) {
  if (!start.applies || start.answered || !store_applies(kph) || !std::isfinite(t)) return;
  FirstPointRangeCmn::Range& r = range_for(z, kph);
  r.highest_success = std::max(r.highest_success, t);
}

void KeepFirstPointFailure(double t, const CompVec& z, int kph, const FirstPointStart& start) {
  if (!start.applies || !store_applies(kph) || !std::isfinite(t)) return;
  const SatCacheState left = CurrentSatCacheState();
  const auto k = static_cast<std::size_t>(kph);
  // Only the slot of the kind's valid word went to 0.
  if (left.valid[k - 1] != 0 || !only_slot_changed(start.cache, left, k) ||
      !only_valid_word_changed(start.cache, left, k))
    return;
  FailedFirstPointsCmn::Failure& f = FIRSTFAILCMN.failures[static_cast<std::size_t>(FIRSTFAILCMN.next)];
  FIRSTFAILCMN.next = (FIRSTFAILCMN.next + 1) % kFailedFirstPointsKept;
  f = {true, t, kph, LIBFLAGS.imixmodel, CONSTEPOCH.count, current_switches(), z};
  if (start.answered || !near_critical_start(t, z)) return;
  FirstPointRangeCmn::Range& r = range_for(z, kph);
  if (r.lowest_failure <= 0.0 || t < r.lowest_failure) r.lowest_failure = t;
}

bool RecallShortWalk(double t, const CompVec& z, int kph, const KeptEnvelopePoint& from, EnvelopeReach& reach,
                     EnvelopeTop& top) {
  if (!store_applies(kph)) return false;
  for (const ShortWalksCmn::Walk& w : SHORTWALKCMN.walks) {
    if (!same_walk(w, t, z, kph, from)) continue;
    if (from.t == 0.0 && first_start_cached(t, z, kph)) return false;
    reach = w.reach;
    top = w.top;
    if (from.t == 0.0) leave_slot(w.left, w.slot_written);  // a walk from a kept point leaves the cache alone
    FLASHFLAGS.rootx = w.rootx_left, FLASHFLAGS.rooty = w.rooty_left;
    FLASHFLAGS.satfallback = 0;  // as the walk's solver calls leave it
    return true;
  }
  return false;
}

void KeepShortWalk(double t, const CompVec& z, int kph, const WalkStart& start, EnvelopeReach reach,
                   const EnvelopeTop& top) {
  if (!start.applies || !store_applies(kph) || !std::isfinite(t)) return;
  const SatCacheState left = CurrentSatCacheState();
  const auto k = static_cast<std::size_t>(kph);
  if (!only_slot_changed(start.cache, left, k)) return;
  ShortWalksCmn::Walk& w = SHORTWALKCMN.walks[static_cast<std::size_t>(SHORTWALKCMN.next)];
  SHORTWALKCMN.next = (SHORTWALKCMN.next + 1) % kShortWalksKept;
  w = {true,
       t,
       kph,
       LIBFLAGS.imixmodel,
       CONSTEPOCH.count,
       current_switches(),
       start.rootx,
       start.rooty,
       z,
       start.from,
       reach,
       top,
       FLASHFLAGS.rootx,
       FLASHFLAGS.rooty,
       !only_valid_word_changed(start.cache, left, k),
       slot_of(left, kph)};
}

void ResetEnvelopePoints() {
  ENVPOINTSCMN.reset();
  FIRSTFAILCMN = FailedFirstPointsCmn{};
  FIRSTRANGECMN = FirstPointRangeCmn{};
  SHORTWALKCMN = ShortWalksCmn{};
}

}  // namespace valmeko
