// Stand-ins for the stores of later subsystems: the saturation caches and
// envelope (saturation), the Helmholtz and ideal-gas caches and equation stores
// (equations of state), the departure cache and pair tables (mixture models)
// and the transport pair tables. Each is replaced when its store is built.
#include "library/setup/setup_hooks.h"

namespace valmeko {

void ResetSaturationState(int) {}
void ResetHelmholtzCache() {}
void ResetIdealGasCaches() {}
void ResetDepartureCache() {}
void EmptyEquationStores() {}
void EmptySaturationStores() {}
void EmptyMixtureStores() {}
void EmptyTransportStores() {}
void ClearPengRobinsonTerms(std::size_t) {}
void SetIdealGasForm(std::size_t, int) {}
void EmptyReversePolishStore() {}

}  // namespace valmeko
