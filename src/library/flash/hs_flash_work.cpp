/*
 * Runs the single-phase flash on the search's shared HsWork and judges whether a pressure-entropy
 * flash failed or a state meets the given h and s.
 */
#include "library/flash/hs_flash_work.h"

#include <algorithm>
#include <cmath>

#include "library/flash/single_phase_flash.h"
#include "library/properties/evaluation.h"
#include "library/services/message_numbers.h"

namespace valmeko {
namespace hsfl {

void single_phase(HsWork& w, int kguess) {
  double p_scratch = 0.0;
  ABFL1(w.energy ? "SE" : "SH", w.s, w.h, *w.z, 0, kguess, 0.0, 0.0, w.T, p_scratch, w.D, w.ierr, w.herr);
}

bool no_state(int ierr) { return StopsTheCall(ierr) || ierr == kEntropyBelowMinimum; }

bool reproduces(const HsWork& w, double h, double s, double tolerance) {
  // R T and R keep the tolerances above zero when h or s is near zero.
  return std::abs(h - w.h) <= tolerance * std::max(std::abs(w.h), GasConstant() * w.T) &&
         std::abs(s - w.s) <= tolerance * std::max(std::abs(w.s), GasConstant());
}

}  // namespace hsfl
}  // namespace valmeko
