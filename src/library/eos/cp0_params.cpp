/*
 * Holds the calling thread's ideal-gas store and clears its caches or term counts in bulk. Both
 * act on that thread's copy alone.
 */
#include "library/eos/cp0_params.h"

#include "library/setup/setup_blocks.h"
#include "library/setup/setup_hooks.h"

namespace valmeko {

thread_local constinit Cp0Parms CP0PARMS;

void ResetIdealGasCaches() {
  ++CONSTEPOCH.count;
  Cp0Parms& p = CP0PARMS;
  p.tcp0last.fill(0.0);
  p.t0cp0last.fill(0.0);
  p.cp0last.fill(0.0);
  p.hcp0last.fill(0.0);
  p.scp0last.fill(0.0);
  p.tdcp0last.fill(0.0);
  p.intcp0last.fill(0);
  // Zero marks the reference parts in cp0ref as absent, so they need no clearing themselves.
  p.t0cp0ref.fill(0.0);
  p.tph0last.fill(0.0);
  p.ph0last.fill({});
}

void SetIdealGasForm(std::size_t icomp, int form) {
  if (icomp < 1 || icomp > kMaxComponents) return;
  CP0PARMS.icp0mod[icomp] = form;
}

void EmptyIdealGasTerms() {
  Cp0Parms& p = CP0PARMS;
  for (auto* counts : {&p.ncp0poly, &p.ncp0exp, &p.ncp0cosh, &p.ncp0sinh, &p.nph0log, &p.nph0pow,
                       &p.nph0pe, &p.nph0cosh, &p.nph0sinh}) {
    // Coefficients stay in place; with zero counts no term is in use.
    counts->fill(0);
  }
}

}  // namespace valmeko
