/*
 * A small per-thread ring of computed ranges, searched by exact key and overwritten oldest first.
 */
#include "library/flash/pressure_flash_range_store.h"

#include "library/setup/setup_blocks.h"

namespace valmeko {

thread_local constinit PressureFlashRangeStore PBRANGESTORE;

namespace {

bool same_key(const PressureFlashRangeStore::Entry& e, char letter, const CompVec& z, double tmin, double tmax) {
  // Entries of an earlier epoch stay in their slots but no longer match.
  if (!e.used || e.letter != letter || e.epoch != CONSTEPOCH.count || e.tmin != tmin || e.tmax != tmax) return false;
  for (std::size_t i = 1; i < z.size(); ++i) {
    if (e.z[i] != z[i]) return false;
  }
  return true;
}

}  // namespace

const PressureFlashRange* FindPressureFlashRange(char letter, const CompVec& z, double tmin, double tmax) {
  for (const auto& e : PBRANGESTORE.entry) {
    // The pointer leads into the store itself, so a later keep that reaches this slot changes what
    // it shows.
    if (same_key(e, letter, z, tmin, tmax)) return &e.range;
  }
  return nullptr;
}

void KeepPressureFlashRange(char letter, const CompVec& z, double tmin, double tmax, const PressureFlashRange& range) {
  auto& e = PBRANGESTORE.entry[PBRANGESTORE.next];
  // With four slots the fifth key kept replaces the first; a key kept twice takes two.
  PBRANGESTORE.next = (PBRANGESTORE.next + 1) % PBRANGESTORE.entry.size();
  e = {true, letter, CONSTEPOCH.count, tmin, tmax, z, range};
}

}  // namespace valmeko
