// The two-phase temperature-density flash next to a blend's critical point:
// its answer, where it misses its own equations, is settled as the split at
// T whose bulk density is D (near_critical_split.h).
#include "library/flash/near_critical_split.h"
#include "library/flash/td_flash_two_phase_work.h"

namespace valmeko {
namespace td_two_phase {

void settle_next_to_critical_point(const TdWork& w, Outputs& o) {
  if (w.icomp != 0 || StopsTheCall(o.ierr)) return;
  NewtonSplit s{w.T, o.P, o.Dl, o.Dv, o.q, o.x, o.y};
  if (!SplitSettledAtDensity(w.D, *w.z, s)) return report(kTwoPhaseNotConverged, 0.0, o);
  o.P = s.P, o.Dl = s.Dl, o.Dv = s.Dv, o.q = s.q, o.x = s.x, o.y = s.y;
}

}  // namespace td_two_phase
}  // namespace valmeko
