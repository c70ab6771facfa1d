// Emptying the transport stores at the start of every set-up.
#include "library/setup/setup_hooks.h"
#include "library/transport/conductivity_store.h"

namespace valmeko {

// The conductivity limits and the enhancement limits tell the readers whether
// a slot already holds a section; a new load must not see the last one's.
void EmptyTransportStores() {
  TCXDATA->tmin.fill(0.0);
  TCXDATA->tmax.fill(0.0);
  TCXDATA->pmax.fill(0.0);
  TCXDATA->dmax.fill(0.0);
  for (auto& row : TKDATA->limits) row.fill(0.0);
}

}  // namespace valmeko
