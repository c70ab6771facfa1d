// The temperature-pressure-density flash's placing of the state against the
// saturation estimates and the dew and bubble points at the given T or P.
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

namespace {

// The quick decision from the saturation estimates (pure fluids, or with
// envelope splines). kSaturationBounds when it decides nothing.
Go estimate_decision(TpdWork& w) {
  const int ityp = w.mode == kGivenTD ? kGuessGivenT : kGuessGivenP;
  double scratch_h = 0.0, scratch_s = 0.0, scratch_d = 0.0;
  int bubble = 0, dew = 0;
  std::string text;
  SATGUESS(kPhaseLiquid, ityp, kGuessUsual, 0, w.z, w.Tb, w.Pb, w.Dl, scratch_h, scratch_s, w.Dv, w.ybub, bubble, text);
  if (w.icomp == 0 || w.pseudo_pure)
    SATGUESS(kPhaseVapour, ityp, kGuessUsual, 0, w.z, w.Td, w.Pd, w.Dv, scratch_h, scratch_s, scratch_d, w.xdew, dew,
             text);
  if (bubble != 0 || dew != 0) return Go::kSaturationBounds;
  if (w.pseudo_pure) w.tol = 0.0;
  if (w.splines) w.tol = 0.05;
  bool margin = false;
  if (w.mode == kGivenTD) margin = (w.Tmax - w.T) / w.Tmax > w.tol / 10.0;
  else if (w.mode == kGivenPD) margin = (w.Pmax - w.P) / w.Pmax > w.tol;
  if ((w.D - w.Dl) / w.Dl > w.tol && margin) return Go::kSingle;
  if ((w.Dv - w.D) / w.Dv > w.tol && margin) return Go::kSingle;
  if (w.pseudo_pure) {
    report(w, kPseudoPureTwoPhase, "TPDFLSH", " ", 0.0);
    return Go::kFinish;
  }
  if (w.icomp == 0 && (w.Dl - w.D) / w.Dl > w.tol && (w.D - w.Dv) / w.Dv > w.tol && margin) {
    w.ierr = 0, w.q = 0.5;
    return Go::kSplit;
  }
  return Go::kSaturationBounds;
}

// A blend at a temperature without a bubble point is single phase at T and D
// where no dew point exists at T either (at or above kEnvelopeTopReach times
// the critical-point estimate, or as the envelope's kept tops and failures
// know), or where the tangent-plane test at its own pressure finds it stable.
// Between the critical point and the highest temperature of the envelope
// (R407C: 359.29 to 359.34 K) the envelope has two dew points at T, and the
// states between them split. The dew point at T is not asked: it costs as
// much as the test, and the saturation points it leaves kept would start
// later calls elsewhere.
bool single_without_bubble_point(const TpdWork& w) {
  if (!(w.T < kEnvelopeTopReach * w.Tc)) return true;
  EnvelopeTop top;
  if (KnownAboveEnvelopeAtT(w.T, w.z, kPhaseVapour, top) || KnownWithoutDewPointAtT(w.T, w.z)) return true;
  double P = 0.0;
  PRESTD(w.T, w.D, w.z, P);
  return phase_stability(w.T, P, w.z, w.D, w.D > w.Dmax) == PhaseStability::kStable;
}

// Mode 1, a blend above its critical temperature estimate (no water, no
// warning of the state check): a state is single phase where no bubble point
// exists at T and single_without_bubble_point says so. The bubble point is
// then asked for first; the dew point above the critical temperature is the
// costly one (a walk along the envelope that may end without an answer), and
// the tangent-plane test at the state's own pressure stands in for it.
bool single_above_critical(TpdWork& w) {
  if (w.mode != kGivenTD || w.icomp > 0 || !(w.T > w.Tc) || w.check_code != 0 || LIBFLAGS.iwater != 0) return false;
  // Above the bubble points' top, as an earlier walk found it, no bubble
  // point exists; what the failed call would return is not used.
  EnvelopeTop top;
  if (KnownAboveEnvelopeAtT(w.T, w.z, kPhaseLiquid, top)) {
    if (!single_without_bubble_point(w)) return false;
    w.bubble_code = kTemperatureAboveCritical;
    return true;
  }
  double dbulk = 0.0, qs = 0.0, Tb = w.Tb, Pb = w.Pb, Dl = 0.0, Dinc = 0.0;
  CompVec xbub{}, ybub{};
  int code = 0;
  std::string message = w.message;
  SattpWithFailureStore(Tb, Pb, w.z, kBubbleAtT, kSattpNoStart, dbulk, Dl, Dinc, xbub, ybub, qs, code, message);
  if (!StopsTheCall(code) || !single_without_bubble_point(w)) return false;
  w.Tb = Tb, w.Pb = Pb, w.Dl = Dl, w.Dinc = Dinc, w.xbub = xbub, w.ybub = ybub, w.bubble_code = code;
  w.message = message;
  return true;
}

// A pure fluid whose saturation at T or P failed: below its triple point, or
// so near its critical point that no saturation state is found. A state the
// ancillaries put clearly outside the saturated densities is single phase,
// without a saturated state to take an extended quality from.
Go pure_without_saturation(TpdWork& w) {
  // Below the end of the saturation line at the lower temperature limit the
  // only stable fluid phase at P is the vapour (the saturation pressure
  // exceeds P at every T of the range): the state is solved as a single phase and kept if it lies on the
  // vapour's branch. The ancillaries are not asked: extrapolated below the
  // triple point their densities are no bounds (a liquid density of 0.1
  // mol/dm3 for R134a at 1e-3 of its triple-point pressure).
  if (w.mode == kGivenPD && !w.pseudo_pure && w.P < LowLimitSaturationPressure(w.icomp, w.z)) {
    w.no_saturation = w.vapour_below_triple = true;
    w.Dl = w.Dv = 0.0;  // the failed saturation's states are no saturated phases
    return Go::kSingle;
  }
  const Go quick = w.pseudo_pure ? Go::kSaturationBounds : estimate_decision(w);
  if (quick == Go::kSingle) {
    w.no_saturation = true;
    return Go::kSingle;
  }
  // Between the equation's own critical point and the file's (R123: the
  // equation's lies 1e-3 K and 10 kPa below) no saturation exists at T or P,
  // and the margins of the estimates decide nothing. The state is solved as a
  // single phase and kept where the saturation at its T places it outside the
  // dome (single_phase checks it).
  if (!w.pseudo_pure) {
    w.no_saturation = w.outside_equation_dome = true;
    w.Dl = w.Dv = 0.0;  // the failed saturation's states are no saturated phases
    return Go::kSingle;
  }
  report(w, kDewPointFailed, w.code + "FLSH", w.message, 0.0);
  return Go::kFinish;
}

}  // namespace

// A pure fluid (not pseudo-pure) is placed by the saturation of its equation
// at T or P: its ancillaries miss the saturated densities by more than any
// margin a decision could allow (some per cent near the critical point), and
// the extended quality of a single-phase state is measured between the same
// saturated densities. Other fluids take the quick decision of the estimates
// first.
Go saturation_bounds(TpdWork& w) {
  const bool pure = w.icomp > 0 && !w.pseudo_pure;
  if (!pure && (w.icomp > 0 || w.splines)) {
    const Go quick = estimate_decision(w);
    if (quick != Go::kSaturationBounds) return quick;
  }
  if (single_above_critical(w)) return Go::kSingle;
  double dbulk = 0.0, qs = 0.0;
  CompVec ys{};
  w.dew_asked = true;
  {
    SwitchGuard skip(FLASHFLAGS.boundsskip, 1);
    SattpWithFailureStore(w.Td, w.Pd, w.z, w.mode == kGivenTD ? kDewAtT : kDewAtP, kSattpNoStart, dbulk, w.Dl, w.Dv,
                          w.xdew, ys, qs, w.dew_code, w.message);
  }
  if (w.mode == kGivenPD) w.T = w.Td;
  else w.P = w.Pd;
  if (!StopsTheCall(w.dew_code)) w.Dl_dew = w.Dl;
  if (StopsTheCall(w.dew_code)) {
    if (w.icomp > 0) return pure_without_saturation(w);
    if (w.mode == kGivenPD || w.T < w.Tmax - 5.0) w.Pd = 0.0;
  }
  // The vapour side is compared relative to Dv: near a triple point Dv itself
  // may lie below 1e-9 mol/dm3.
  w.outside_bounds = w.D <= w.Dv * (1.0 + kSaturatedEndMargin) && w.Pd > 0.0;
  if (w.outside_bounds) return Go::kSingle;
  if (w.icomp > 0) return w.D >= w.Dl - kSaturatedEndMargin ? Go::kSingle : Go::kTwoPhase;
  w.ierr = 0;
  SattpWithFailureStore(w.Tb, w.Pb, w.z, w.mode == kGivenTD ? kBubbleAtT : kBubbleAtP, kSattpNoStart, dbulk, w.Dl,
                        w.Dinc, w.xbub, w.ybub, qs, w.bubble_code, w.message);
  if (0.05 * w.Dl > std::abs(w.Dl - w.Dinc) && w.dew_code == kSaturationAtTNotConverged && w.bubble_code == 0)
    w.near_critical = true;
  w.outside_bounds = !StopsTheCall(w.bubble_code) && w.D >= w.Dl - kSaturatedEndMargin;
  if (!StopsTheCall(w.bubble_code)) return w.outside_bounds ? Go::kSingle : Go::kTwoPhase;
  // Neither point exists at T: the envelope ends at its critical point below T.
  if (w.mode == kGivenTD && w.bubble_code == kTemperatureAboveCritical && w.dew_code == kTemperatureAboveCritical)
    return Go::kSingle;
  // Neither point exists at P: the pressure lies above the envelope's top.
  if (w.mode == kGivenPD && ((w.bubble_code == kPressureAboveCritical && w.dew_code == kPressureAboveCritical) || w.P > w.Pmax))
    return Go::kSingle;
  if (w.mode == kGivenTD && w.T > w.Tc && w.check_code == 0 && LIBFLAGS.iwater == 0 && single_without_bubble_point(w))
    return Go::kSingle;
  return Go::kTwoPhase;
}

}  // namespace tpdfl
}  // namespace valmeko
