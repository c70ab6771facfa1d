// Stand-ins for the stores of later subsystems: the saturation caches and
// envelope (saturation), the Helmholtz and ideal-gas caches and equation stores
// (equations of state) and the transport pair tables. Each is replaced when its store is built.
#include "library/setup/setup_hooks.h"

#include "library/eos/cp0_params.h"
#include "library/eos/feq_terms.h"
#include "library/eos/reverse_polish.h"
#include "library/services/blocks_standin.h"

namespace valmeko {

// Of the saturation blocks only the envelope-spline state exists yet.
void ResetSaturationState(int level) {
  SATSPLNCMN.density_tmax = 0.0;
  SATSPLNCMN.density_tmin = 0.0;
  if (level < 1) return;
  SATSPLNCMN.node_count = 0;
  SATSPLNCMN.available = 0;
  SATSPLNCMN.composition.fill(0.0);
}
// The ideal-gas and Helmholtz terms and the reverse-Polish store.
void EmptyEquationStores() {
  EmptyIdealGasTerms();
  EmptyHelmholtzTerms();
  EmptyReversePolishStore();
}
void EmptySaturationStores() { ResetSaturationState(1); }
void EmptyTransportStores() {}

}  // namespace valmeko
