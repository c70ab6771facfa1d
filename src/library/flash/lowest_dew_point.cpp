#include "library/flash/lowest_dew_point.h"

#include <cstddef>
#include <string>

#include "library/eos/limits_check.h"
#include "library/saturation/saturation_failures.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {

thread_local constinit LowestDewPointStore LOWDEWSTORE;

namespace {

bool same_composition(const CompVec& a, const CompVec& b) {
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    if (a[static_cast<std::size_t>(i)] != b[static_cast<std::size_t>(i)]) return false;
  }
  return true;
}

// With the saturation cache switched off the search neither recalls nor
// starts from a kept point, nor stores one; no cache under that switch keeps a
// result under another state's key meanwhile (the ideal-gas caches keep no
// last temperature while it is off).
std::optional<SatState> solve(const CompVec& z) {
  double tmin = 0.0, tmax = 0.0, dmax = 0.0, pmax = 0.0;
  MODLIMIT("EOS", z, tmin, tmax, dmax, pmax);
  const bool cache = LIBFLAGS.lcache2;
  LIBFLAGS.lcache2 = false;
  std::string herr;
  const SatState dew = SaturationAtT(tmin, z, SatKind::kDewPoint, herr);
  LIBFLAGS.lcache2 = cache;
  if (StopsTheCall(dew.ierr)) return std::nullopt;
  return dew;
}

}  // namespace

std::optional<SatState> LowestDewPoint(const CompVec& z) {
  int icomp = 0;
  PURECMP(z, icomp);
  if (icomp != 0) return std::nullopt;
  if (!LIBFLAGS.lcache2) return solve(z);
  LowestDewPointStore& store = LOWDEWSTORE;
  for (const LowestDewPointStore::Entry& e : store.entries) {
    if (e.used && same_composition(z, e.z)) return e.dew;
  }
  LowestDewPointStore::Entry& e = store.entries[static_cast<std::size_t>(store.next)];
  store.next = (store.next + 1) % kLowestDewPointSlots;
  e = {true, z, solve(z)};
  return e.dew;
}

void ResetLowestDewPoints() { LOWDEWSTORE = LowestDewPointStore{}; }

}  // namespace valmeko
