#include "library/flash/lowest_dew_point.h"

#include <string>

#include "library/eos/limits_check.h"
#include "library/saturation/saturation_cache.h"
#include "library/saturation/saturation_failures.h"
#include "library/services/flash_flags.h"
#include "library/services/message_numbers.h"

namespace valmeko {

std::optional<SatState> LowestDewPoint(const CompVec& z) {
  int icomp = 0;
  PURECMP(z, icomp);
  if (icomp != 0) return std::nullopt;
  double tmin = 0.0, tmax = 0.0, dmax = 0.0, pmax = 0.0;
  MODLIMIT("EOS", z, tmin, tmax, dmax, pmax);
  // The saturation store is left as the call found it: the next dew point at
  // T would otherwise start from this one, not from its own last point.
  const SatCacheState found = CurrentSatCacheState();
  std::string herr;
  const SatState dew = SaturationAtT(tmin, z, SatKind::kDewPoint, herr);
  SATCACHECMN = found.cache;
  FLASHFLAGS.satcachevalid = found.valid;
  if (StopsTheCall(dew.ierr)) return std::nullopt;
  return dew;
}

}  // namespace valmeko
