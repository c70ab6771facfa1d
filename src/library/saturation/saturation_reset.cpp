// What a library reset and a new set-up clear of the saturation stores.
#include "library/saturation/saturation_cache.h"
#include "library/services/blocks_standin.h"
#include "library/setup/setup_hooks.h"

namespace valmeko {

// Level 0 forgets the envelope's extreme densities and the mixture's
// low-temperature reference; level 1 and above also drop the envelope splines.
void ResetSaturationState(int level) {
  SATSPLNCMN.density_tmax = 0.0;
  SATSPLNCMN.density_tmin = 0.0;
  SATCACHECMN.dlref = 0.0;
  SATCACHECMN.dvref = 0.0;
  if (level < 1) return;
  SATSPLNCMN.node_count = 0;
  SATSPLNCMN.available = 0;
  SATSPLNCMN.composition.fill(0.0);
}

void EmptySaturationStores() { ResetSaturationState(1); }

}  // namespace valmeko
