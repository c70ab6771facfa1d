// Emptying the equation stores at the start of every set-up.
#include "library/eos/cp0_params.h"
#include "library/eos/feq_terms.h"
#include "library/eos/reverse_polish.h"
#include "library/setup/setup_hooks.h"

namespace valmeko {

// The ideal-gas and Helmholtz terms and the reverse-Polish store.
void EmptyEquationStores() {
  EmptyIdealGasTerms();
  EmptyHelmholtzTerms();
  EmptyReversePolishStore();
}

}  // namespace valmeko
