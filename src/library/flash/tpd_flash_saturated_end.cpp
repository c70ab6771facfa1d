// The temperature-pressure-density flash's states on a saturated end: a single
// phase within the margin of a saturated density taken as that end, with the
// incipient phase of a blend's saturation point.
#include <algorithm>
#include <cmath>

#include "library/auxiliary/ancillary.h"
#include "library/eos/critical.h"
#include "library/eos/gas_constant.h"
#include "library/eos/limits_check.h"
#include "library/eos/pressure.h"
#include "library/flash/argument_checks.h"
#include "library/flash/density_solver.h"
#include "library/flash/input_codes.h"
#include "library/flash/lowest_dew_point.h"
#include "library/flash/mixture_calls.h"
#include "library/flash/phase_stability.h"
#include "library/flash/pressure_caloric_newton.h"
#include "library/flash/quality_codes.h"
#include "library/flash/quality_flash.h"
#include "library/flash/saturated_end.h"
#include "library/flash/single_phase_flash.h"
#include "library/flash/td_flash.h"
#include "library/flash/tp_flash.h"
#include "library/flash/tpd_flash_work.h"
#include "library/flash/two_phase_flash.h"
#include "library/properties/pressure.h"
#include "library/properties/state_checks.h"
#include "library/saturation/envelope_tops.h"
#include "library/saturation/mixture_saturation.h"
#include "library/saturation/near_critical_coexistence.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/sattp_dependencies.h"
#include "library/saturation/saturation.h"
#include "library/saturation/saturation_failures.h"
#include "library/saturation/two_phase_pure.h"
#include "library/services/arithmetic.h"
#include "library/services/errors.h"
#include "library/services/flash_flags.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace tpdfl {

// Whether the state's density lies on the bubble (dew) end of the saturation
// points at T or P, at that point's pressure (OnSaturatedEnd).
bool on_end(const TpdWork& w, SaturatedEnd end) {
  const bool given_T = w.mode == kGivenTD;
  if (end == SaturatedEnd::kDew) return OnSaturatedEnd(end, w.D, w.Dv, given_T ? w.T : w.Td, given_T ? w.Pd : w.P, w.z);
  // A pure fluid's bubble point is its dew point.
  const bool blend = w.icomp == 0;
  return OnSaturatedEnd(end, w.D, w.Dl, given_T ? w.T : (blend ? w.Tb : w.Td), given_T ? (blend ? w.Pb : w.Pd) : w.P,
                        w.z);
}

// A single phase that the saturation points at T or P placed beyond a
// saturated end, by no more than kSaturatedEndMargin and at the point's
// pressure (on_end), is that end as much as a density short of it by as much
// is: the last bits would otherwise choose between the saturated phase and
// the single phase at its boundary (q a rounding below 0 or above 1, without
// the incipient phase). q becomes 0 or 1; the incipient phase comes with it
// (blend_end_phases; a pure fluid keeps its saturated densities).
void onto_saturated_end(TpdWork& w) {
  if (w.pseudo_pure || w.no_saturation || w.stable_single_only || !w.dew_asked || StopsTheCall(w.dew_code) ||
      !(std::abs(w.q) < kQualityCodeMagnitude))
    return;
  const bool bubble_point = w.icomp > 0 || (w.Dinc > 0.0 && !StopsTheCall(w.bubble_code));
  if (w.q < 0.0 && bubble_point && on_end(w, SaturatedEnd::kBubble)) {
    w.q = 0.0;
  } else if (w.q > 1.0 && on_end(w, SaturatedEnd::kDew)) {
    w.q = 1.0;
  }
}

// A blend's single phase that the saturation bounds placed on a saturated
// end (q exactly 0 or 1, its density within kSaturatedEndMargin of the
// saturated one) is that saturation point: its own phase of density D at z,
// the other phase the incipient one of the same point, not the opposite
// point's own phase (the bubble liquid at a dew end, the dew vapour at a
// bubble end), whose pressure is another. Given P, the dew end takes the dew temperature: the
// incipient liquid's P(T, D) follows T by MPa/K, the vapour's own by a few
// kPa/K.
void blend_end_phases(TpdWork& w) {
  if (w.icomp != 0 || !w.outside_bounds) return;
  if (w.q == 0.0 && w.Dinc > 0.0 && !StopsTheCall(w.bubble_code)) {
    w.Dl = w.D, w.x = w.z;
    w.Dv = w.Dinc, w.y = w.ybub;
  } else if (w.q == 1.0 && w.Dl_dew > 0.0) {
    if (w.mode == kGivenPD) w.T = w.Td;
    w.Dv = w.D, w.y = w.z;
    w.Dl = w.Dl_dew, w.x = w.xdew;
  }
}

}  // namespace tpdfl
}  // namespace valmeko
