// What a library reset and a new set-up clear of the saturation stores.
#include <cmath>
#include <cstddef>

#include "library/saturation/density_saturation_memo.h"
#include "library/saturation/envelope.h"
#include "library/saturation/envelope_points.h"
#include "library/saturation/envelope_tops.h"
#include "library/saturation/envelope_walk_store.h"
#include "library/saturation/line_cut_gap.h"
#include "library/saturation/saturation_cache.h"
#include "library/saturation/saturation_extremes.h"
#include "library/saturation/saturation_failures.h"
#include "library/saturation/start_estimate_memo.h"
#include "library/setup/reset.h"
#include "library/setup/setup_blocks.h"
#include "library/setup/setup_hooks.h"

namespace valmeko {

thread_local constinit SatExtCmn SATEXTCMN;

bool ExtremeOf(const SaturationExtreme& e, const CompVec& z) {
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (!(std::abs(e.z[k] - z[k]) <= 1e-9)) return false;
  }
  return true;
}

void ResetSaturationExtremes(int level) {
  const SatExtCmn fresh;
  SATEXTCMN.hmax = fresh.hmax;
  SATEXTCMN.emax = fresh.emax;
  for (int k = 0; k < 3; ++k) SATEXTCMN.sext[k] = fresh.sext[k];
  SATEXTCMN.mixtyp = 0;
  if (level < kResetEnvelope) return;
  SATEXTCMN.envcritical = fresh.envcritical;
  SATEXTCMN.envtmaxpt = fresh.envtmaxpt;
  SATEXTCMN.envpmaxpt = fresh.envpmaxpt;
  SATEXTCMN.envcrit = 0;
}

// Level 0 forgets the envelope's extreme densities, the failed replies, the
// tops of the envelopes walked, the points they reached at given T and the
// walks at given P, the last start estimate, the last saturation at given
// density, the extremes along the saturation line, the cut ends of pure
// fluids' lines and the mixture's low-temperature reference; level 1 and
// above also drop the envelope splines and points.
void ResetSaturationState(int level) {
  SATSPLNCMN.density_tmax = 0.0;
  SATSPLNCMN.density_tmin = 0.0;
  SATCACHECMN.dlref = 0.0;
  SATCACHECMN.dvref = 0.0;
  ResetSatFailures();
  ResetEnvelopeTops();
  ResetEnvelopePoints();
  ResetEnvelopeWalks();
  ResetStartEstimateMemo();
  ResetDensitySaturationMemo();
  ResetLineCutEnds();
  ResetSaturationExtremes(level);
  if (level < kResetEnvelope) return;
  SATSPLNCMN.node_count = 0;
  SATSPLNCMN.available = 0;
  SATSPLNCMN.composition.fill(0.0);
}

void EmptySaturationStores() { ResetSaturationState(kResetEnvelope); }

}  // namespace valmeko
