/*
 * Keeps a small per-thread table of converged states, scanned linearly for an exact match of
 * pressure, property and composition. Lookups return pointers into the table itself, so a later
 * keep may overwrite what they point at. With LIBFLAGS.lcache2 off, lookups find nothing and
 * keeping does nothing. A use counter, not time, decides which pressure gives way when the table
 * is full.
 */
#include "library/flash/two_phase_isobar_store.h"

#include <algorithm>
#include <cmath>

#include "library/services/lib_flags.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {

thread_local constinit platform::LazyBlock<TwoPhaseIsobarStore> ISOBARSTORE;

namespace {

bool same_composition(const CompVec& a, const CompVec& b) {
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// The ends are left unchecked here, so KeepIsobarState can refill a slot whose ends have moved
// instead of adding a second one for the same key.
TwoPhaseIsobarStore::Slot* find(double P, const CompVec& z, int property) {
  if (!LIBFLAGS.lcache2) return nullptr;
  for (auto& slot : ISOBARSTORE->slots) {
    if (slot.used && slot.p == P && slot.property == property && same_composition(slot.z, z)) return &slot;
  }
  return nullptr;
}

}  // namespace

bool SameIsobarEnds(const IsobarEnds& a, const IsobarEnds& b) {
  // The bubble value's magnitude keeps the tolerance from vanishing when both ends nearly
  // coincide: values 200 and 200.001 give a span of 200, not 0.001.
  const double span = std::max(std::abs(a.v_dew - a.v_bubble), std::abs(a.v_bubble));
  return std::abs(a.t_bubble - b.t_bubble) <= 1e-9 && std::abs(a.t_dew - b.t_dew) <= 1e-9 &&
         std::abs(a.v_bubble - b.v_bubble) <= 1e-9 * span && std::abs(a.v_dew - b.v_dew) <= 1e-9 * span;
}

const TwoPhaseIsobarStore::Slot* IsobarStates(double P, const CompVec& z, int property, const IsobarEnds& ends) {
  TwoPhaseIsobarStore::Slot* slot = find(P, z, property);
  if (slot == nullptr || !SameIsobarEnds(slot->ends, ends)) return nullptr;
  slot->last_use = ++ISOBARSTORE->clock;
  return slot;
}

const TwoPhaseIsobarStore::Slot* NeighbourIsobar(double P, const CompVec& z, int property, double within,
                                                 const TwoPhaseIsobarStore::Slot* besides) {
  if (!LIBFLAGS.lcache2) return nullptr;
  const TwoPhaseIsobarStore::Slot* nearest = nullptr;
  for (const auto& slot : ISOBARSTORE->slots) {
    if (!slot.used || slot.count < 1 || slot.p == P || slot.property != property || &slot == besides) continue;
    // Written as a negation so that a NaN difference is rejected too.
    if (!(std::abs(slot.p - P) <= within * P) || !same_composition(slot.z, z)) continue;
    if (nearest == nullptr || std::abs(slot.p - P) < std::abs(nearest->p - P)) nearest = &slot;
  }
  return nearest;
}

void KeepIsobarState(double P, const CompVec& z, int property, const IsobarEnds& ends, const TwoPhaseState& state) {
  if (!LIBFLAGS.lcache2) return;
  TwoPhaseIsobarStore::Slot* slot = find(P, z, property);
  if (slot == nullptr) {
    auto& slots = ISOBARSTORE->slots;
    // An unused slot goes first, otherwise the one with the smallest last_use.
    slot = &*std::min_element(slots.begin(), slots.end(), [](const auto& a, const auto& b) {
      return a.used != b.used ? !a.used : a.last_use < b.last_use;
    });
    *slot = {};
    slot->used = true, slot->property = property, slot->p = P, slot->ends = ends, slot->z = z;
  } else if (!SameIsobarEnds(slot->ends, ends)) {
    // Zeroing both restarts the ring, so the first count entries are the valid ones.
    slot->ends = ends, slot->count = 0, slot->next = 0;
  }
  for (int i = 0; i < slot->count; ++i) {
    const TwoPhaseState& kept = slot->states[static_cast<std::size_t>(i)];
    if (kept.T == state.T || kept.given == state.given) return;  // a state met again
  }
  slot->states[static_cast<std::size_t>(slot->next)] = state;
  // After index 5 comes 0: a seventh state overwrites the first, and count stays 6.
  slot->next = (slot->next + 1) % kIsobarStatesPerSlot;
  slot->count = std::min(slot->count + 1, kIsobarStatesPerSlot);
  slot->last_use = ++ISOBARSTORE->clock;
}

void ResetIsobarStore() { ISOBARSTORE.reset(); }

}  // namespace valmeko
