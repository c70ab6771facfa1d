#include "library/saturation/envelope_walk_store.h"

#include <algorithm>
#include <cstddef>

#include "library/services/flash_flags.h"
#include "library/services/lib_flags.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {

thread_local constinit platform::LazyObject<EnvelopeWalkCmn> ENVWALKCMN;

namespace {

// Blends only, with the caches on (as the saturation store).
bool store_applies() { return FLDCONST.nc >= 2 && LIBFLAGS.lcache2; }

// The mixture model and every switch the walk's saturation calls read.
std::array<int, kWalkSwitches> current_context() {
  const FlashFlags& f = FLASHFLAGS;
  return {LIBFLAGS.imixmodel, AtOuterLevel() ? 0 : 1, f.satfallback, f.sattguard, f.envtrace,
          f.tpfl2nest,        f.ignorebounds,        f.boundsskip,  f.rootx,     f.rooty};
}

// The one slot the walk changed (kind 0 when none); false when it changed more.
bool changed_slot(const SatCacheState& found, const SatCacheState& left, SatCacheSlot& slot) {
  slot = SatCacheSlot{};
  if (!(found.cache.dlref == left.cache.dlref && found.cache.dvref == left.cache.dvref)) return false;
  for (std::size_t k = 1; k <= kSatCacheKinds; ++k) {
    if (SameSatCacheSlot(found, left, k)) continue;
    if (slot.kind != 0) return false;
    const SatCacheCmn& c = left.cache;
    slot = {static_cast<int>(k), left.valid[k - 1], c.icomp[k], c.t[k], c.p[k], c.dl[k], c.dv[k],
            c.z[k], c.x[k], c.y[k]};
  }
  return true;
}

void leave_slot(const SatCacheSlot& slot) {
  if (slot.kind == 0) return;
  const auto k = static_cast<std::size_t>(slot.kind);
  FLASHFLAGS.satcachevalid[k - 1] = slot.valid;
  SATCACHECMN.icomp[k] = slot.icomp;
  SATCACHECMN.t[k] = slot.t, SATCACHECMN.p[k] = slot.p, SATCACHECMN.dl[k] = slot.dl, SATCACHECMN.dv[k] = slot.dv;
  SATCACHECMN.z[k] = slot.z, SATCACHECMN.x[k] = slot.x, SATCACHECMN.y[k] = slot.y;
}

// The phase roots are the last two switches of a context. A walk that reached
// its point ended on a solve with the phase densities as variables, which sets
// both roots from the densities it found and reads neither (the start point's
// Newton iteration does not read them either), so that its reply and the roots
// it leaves are the same whatever roots it found: such a walk is taken again
// under other roots. A walk that ended short may have left the roots it found.
bool same_context(const EnvelopeWalkCmn::Entry& e, const std::array<int, kWalkSwitches>& context) {
  const auto roots = static_cast<std::ptrdiff_t>(kWalkSwitches - 2);
  if (e.walk.reach != EnvelopeReach::kReached) return e.context == context;
  return std::equal(context.begin(), context.begin() + roots, e.context.begin());
}

}  // namespace

bool SamePoint(const KeptEnvelopePoint& a, const KeptEnvelopePoint& b) {
  return a.t == b.t && a.p == b.p && a.dl == b.dl && a.dv == b.dv && SameComposition(a.x, b.x, FLDCONST.nc) &&
         SameComposition(a.y, b.y, FLDCONST.nc);
}

bool RecallEnvelopeWalk(const CompVec& z, EnvelopeWalk& walk) {
  if (!store_applies()) return false;
  const std::array<int, kWalkSwitches> context = current_context();
  for (const EnvelopeWalkCmn::Entry& e : ENVWALKCMN->entry) {
    if (!e.used || e.epoch != CONSTEPOCH.count || !same_context(e, context)) continue;
    const EnvelopeWalk& w = e.walk;
    const bool same_request =
        w.p == walk.p && w.kph == walk.kph && w.t_guess == walk.t_guess && SamePoint(w.from, walk.from);
    if (!same_request || !SameComposition(e.z, z, FLDCONST.nc)) continue;
    walk = e.walk;
    leave_slot(e.left);
    FLASHFLAGS.rootx = e.rootx, FLASHFLAGS.rooty = e.rooty;
    return true;
  }
  return false;
}

bool NearestKeptWalkBelow(double p, const CompVec& z, int kph, KeptEnvelopePoint& point) {
  if (!store_applies()) return false;
  const std::array<int, kWalkSwitches> context = current_context();
  bool found = false;
  for (const EnvelopeWalkCmn::Entry& e : ENVWALKCMN->entry) {
    const EnvelopeWalk& w = e.walk;
    if (!e.used || e.epoch != CONSTEPOCH.count || !same_context(e, context) || w.kph != kph ||
        w.reach != EnvelopeReach::kReached)
      continue;
    if (!(w.p < p && w.p >= (1.0 - kNearestWalkBelow) * p) || (found && w.p <= point.p)) continue;
    if (!NearCriticalDensities(w.dl, w.dv) || !SameComposition(e.z, z, FLDCONST.nc)) continue;
    point = {w.t, w.p, w.dl, w.dv, w.x, w.y};
    found = true;
  }
  return found;
}

EnvelopeWalkStart StartEnvelopeWalk() {
  if (!store_applies()) return {};
  return {current_context(), CurrentSatCacheState()};
}

void KeepEnvelopeWalk(const CompVec& z, const EnvelopeWalk& walk, const EnvelopeWalkStart& start) {
  if (!store_applies()) return;
  const SatCacheState left = CurrentSatCacheState();
  SatCacheSlot slot;
  if (!changed_slot(start.found, left, slot)) return;
  EnvelopeWalkCmn::Entry& e = ENVWALKCMN->entry[static_cast<std::size_t>(ENVWALKCMN->next)];
  ENVWALKCMN->next = (ENVWALKCMN->next + 1) % kEnvelopeWalksKept;
  e.used = true;
  e.context = start.context;
  e.epoch = CONSTEPOCH.count;
  e.z = z;
  e.walk = walk;
  e.left = slot;
  e.rootx = FLASHFLAGS.rootx, e.rooty = FLASHFLAGS.rooty;
}

void ResetEnvelopeWalks() {
  if (EnvelopeWalkCmn* store = ENVWALKCMN.used()) *store = EnvelopeWalkCmn{};
}

}  // namespace valmeko
