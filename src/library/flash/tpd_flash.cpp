// Temperature-pressure-density flash: two of T, P and D given. The state is
// placed against the saturation estimates and the dew and bubble points at
// the given T or P, and solved as a single-phase state (pressure from the
// equation of state, or the temperature at given density and pressure) or a
// two-phase state (the pure-fluid lever rule or the general two-phase flash).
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

void report(TpdWork& w, int number, const std::string& tag, const std::string& text2, double value) {
  ERRSET(number, 0, tag, text2, value, 0.0, 0.0, w.ierr, w.herr);
}

int state_check(const TpdWork& w) {
  double dtest = 0.0;
  int code = 0;
  std::string text;
  CHECKSTATE(kPhaseNotGiven, kPhaseNotGiven, w.T, w.D, w.z, dtest, code, text);
  return code;
}

}  // namespace tpdfl

using namespace tpdfl;

namespace {

constexpr double kSaturatedLiquidEnd = 1e-6;  // a single-phase quality below it is the saturated liquid
constexpr int kBelowTriplePointSubcode = 4;     // the range message "Temperature below triple-point ..."
// Lowest compressibility factor P/(D R T) of a blend's vapour below its lowest
// dew pressure (R404A's dew point at 161 K, 0.73 kPa: 0.998).
constexpr double kDiluteCompressibility = 0.99;
// Density [mol/dm3] below which a vapour at T is solved without its
// saturation, and the share of the ancillary's saturated vapour density that
// a pure fluid's density must stay below for that.
constexpr double kDiluteDensity = 1e-10;
constexpr double kAncillaryShare = 0.5;
// Relative gap of two pressures of one state from two flashes.
constexpr double kSamePressure = 1e-9;


// Whether a density below kDiluteDensity lies below the saturated vapour's at
// T, so that the state is a vapour without a saturation search: a blend's
// always (its lowest dew points lie far above), a pure fluid's unless the
// vapour-density ancillary at T puts the saturated vapour within a factor
// 1/kAncillaryShare of D (it misses the equation's by 3.5 % at most; only
// isopentane's saturated vapour, 9.56e-11 mol/dm3 at 112.65 K, comes so
// near, and next to that temperature such a density may lie inside the dome).
bool dilute_vapour_at_temperature(const TpdWork& w) {
  if (w.icomp == 0 || w.pseudo_pure) return true;
  double dv = 0.0;
  int ierr = 0;
  std::string herr;
  DVSATK(w.icomp, w.T, dv, ierr, herr);
  return ierr != 0 || w.D < kAncillaryShare * dv;
}

Go start_temperature_density(TpdWork& w) {
  if (w.T <= 0.0 || w.D < 0.0) {
    w.P = 0.0;
    report(w, kInputNotPositive, "TPDFLSH", " ", 0.0);
    return Go::kFinish;
  }
  w.P = GASCONST.rxgas * w.T * w.D;
  // The pressure is the equation's: the ideal gas's misses it by B D, 2e-9
  // of it for isopentane at 112.65 K and 1e-10 mol/dm3 (B = -19.5 dm3/mol),
  // 3.5e-9 for R1224yd(Z) at 157.8 K.
  if (w.D < kDiluteDensity && dilute_vapour_at_temperature(w)) {
    PRESTD(w.T, w.D, w.z, w.P);
    return Go::kFinish;
  }
  if ((w.icomp > 0 && w.T > w.Tmax) || (w.splines && w.T >= w.Tmax + 1.0)) return Go::kSingle;
  w.tol = 0.01;
  // A pure fluid's phase is settled by its saturation at T alone.
  if (w.icomp > 0) return Go::kSaturationBounds;
  w.check_code = state_check(w);
  // CHECKSTATE errors past the ancillary-density one say "two-phase".
  if (w.check_code > kBetweenAncillaryDensities) {
    if (w.icomp == 0 && w.D < 2.0 * w.Dmax) {
      if (!w.splines) w.ksat = kSatBoundsComputed;
      w.ierr = 0, w.q = 0.5;
      w.Dl = w.Dv = 0.0;
      w.unbounded_split = true;
      return Go::kSplit;
    }
    return Go::kSaturationBounds;
  }
  if (!w.splines && w.check_code == 0 && w.T > w.Tmax && LIBFLAGS.iwater == 0) return Go::kSingle;
  return Go::kSaturationBounds;
}

// Mode 3, a blend below the pressure and the vapour density of its dew point
// at the lowest temperature of its range (LowestDewPoint): no saturation
// state in the range lies at P, and the dew and bubble points at P would walk
// along the lines below the range until they failed, the split after them
// too (some 0.3 s). The vapour found at P and D is the state when it lies in
// the range and the tangent-plane test finds it stable; without saturated
// phases at P it takes the quality code of its side. Otherwise (a state
// colder than the range) the saturation at P places it, from the same start.
bool dilute_vapour(TpdWork& w) {
  // Such a vapour is warmer than the ideal gas at P and D, less its
  // compressibility: a colder one lies below the range, or is two-phase.
  if (w.icomp != 0 || !(w.D < kDiluteShare * w.Dmax) || w.P < kDiluteCompressibility * GASCONST.rxgas * w.Tmin * w.D)
    return false;
  const std::optional<SatState> dew = LowestDewPoint(w.z);
  if (!dew || !(w.P < dew->p && w.D < dew->dv)) return false;
  double T = w.T, p_out = 0.0;
  int ierr = 0;
  std::string herr;
  DBFL1(w.D, w.P, w.z, "DP", T, p_out, ierr, herr);
  if (StopsTheCall(ierr) || T < dew->t || phase_stability(T, w.P, w.z, w.D) != PhaseStability::kStable) return false;
  w.T = T;
  w.dilute_vapour = w.no_saturation = true;
  return true;
}

Go start_pressure_density(TpdWork& w) {
  if (w.D <= 0.0 || w.P == 0.0 || std::isnan(w.P)) {
    w.T = 300.0;
    report(w, kNonPositiveDensityOrPressure, "TPDFLSH", " ", w.P / 1000.0);
    return Go::kFinish;
  }
  if (w.P < 0.0) {
    w.T = 300.0;
    return Go::kSingle;
  }
  // At very low density or pressure the ideal-gas law holds: the state is
  // solved as a single phase (the temperature iteration meets the ideal-gas
  // temperature in a few steps), its phase placed by the saturation at P.
  double T0 = 300.0;
  if (w.D < 1.0 && w.P < 1.0) T0 = w.P / (GASCONST.rxgas * w.D);
  double start = std::max(T0, 200.0);
  if (w.icomp > 0) start = std::max(start, FLDCONST.tmeos[w.icomp]);
  if (start > w.Tmax && w.Tmax > 50.0) start = std::trunc(w.Tmax - 10.0);
  w.T = start;
  if ((w.icomp > 0 && w.P > w.Pmax) || (w.splines && w.P >= w.Pmax + 10.0)) return Go::kSingle;
  w.tol = 0.02;
  if (dilute_vapour(w)) return Go::kSingle;
  return Go::kSaturationBounds;
}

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

// A pure fluid's single phase at (T, D) outside the dome of its equation: the
// isotherm crosses the state's P once (it has no loop, T lying above the
// equation's critical temperature, or P lies outside the loop's range), or
// the saturation at T puts D beyond the saturated liquid or vapour.
bool outside_dome_at_temperature(const TpdWork& w) {
  bool liquid_side = false;
  if (SingleRootOnIsotherm(w.T, w.z, w.Dmax, w.P, liquid_side)) return true;
  double p = 0.0, dl = 0.0, dv = 0.0;
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
  SATT(w.T, w.z, kPhaseLiquid, p, dl, dv, x, y, ierr, herr);
  return !StopsTheCall(ierr) && dl > dv && (w.D >= dl || w.D <= dv);
}

// A vapour solved below the triple-point pressure: a root off the vapour's
// branch at (T, P) is a stretched or superheated liquid, or lies inside the
// dome. No fluid state at or above the triple point has this P and D (the
// vapour at the triple-point temperature is the densest at P), so the state
// lies below the triple point, outside the equation's range: it is refused
// with the range error at the temperature the vapour-pressure ancillary gives
// at P, where the saturation line's extension would hold it. Without such a
// temperature the failed dew point's error stands.
bool off_vapour_branch(TpdWork& w) {
  double dv = 0.0;
  int ierr = 0;
  std::string herr;
  DensityInto(w.T, w.P, w.z, Root::kVapourBranch, DensityStart::kNone, dv, ierr, herr);
  if (!StopsTheCall(ierr) && std::abs(w.D - dv) <= 1e-6 * dv) return false;
  const double ttp = FLDCONST.ttpn[w.icomp];
  double t = 0.0, p = w.P, dl = 0.0, h = 0.0, s = 0.0, d2 = 0.0;
  CompVec xinc{};
  SATGUESS(kPhaseLiquid, kGuessGivenP, kGuessUsual, 0, w.z, t, p, dl, h, s, d2, xinc, ierr, herr);
  if (ierr == 0 && t > 0.0 && t < ttp) {
    w.T = t;
    ERRSET(kTemperatureOutOfRange, kBelowTriplePointSubcode, w.code + "FLSH", "below", t, ttp, 0.0, w.ierr, w.herr);
    return true;
  }
  report(w, kDewPointFailed, w.code + "FLSH", w.message, 0.0);
  return true;
}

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


// Water below its density maximum, where (dP/dT) at constant density is
// negative: P and D fix two liquid temperatures, and the temperature
// iteration (started above the critical temperature) meets the warmer one. A
// liquid hotter than its boiling point at P is superheated, no stable state.
// Below that point the liquid's pressure at this density only rises as it
// cools, so a stable temperature exists only where the density is the
// saturated liquid's to its last digits: the boiling point itself. False
// when there is none.
bool stable_liquid_temperature(TpdWork& w) {
  const bool pure = w.icomp > 0 && !w.pseudo_pure;
  const bool liquid = !w.outside_bounds;  // the saturation at P placed D beyond the saturated liquid
  if (!pure || !liquid || !w.dew_asked || StopsTheCall(w.dew_code) || !(w.T > w.Td)) return true;
  double dPdT = 0.0;
  PDERT(w.Td, w.D, w.z, dPdT);
  if (!(dPdT < 0.0)) return true;
  double P_boiling = 0.0;
  PRESTD(w.Td, w.D, w.z, P_boiling);
  if (SaturatedEndPressure(w.Td, w.D, w.z, P_boiling, w.P) != w.P) return false;
  w.T = w.Td;
  return true;
}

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

Go single_phase(TpdWork& w) {
  w.ierr = 0;
  if (w.mode == kGivenTD) {
    PRESTD(w.T, w.D, w.z, w.P);
  } else if (!w.dilute_vapour) {
    double p_out = 0.0;
    DBFL1(w.D, w.P, w.z, "DP", w.T, p_out, w.ierr, w.message);
    if (StopsTheCall(w.ierr)) {
      const bool supercritical = w.P > w.Pmax;
      const int number = supercritical ? kSupercriticalDensityNotConverged : kDensityNotConverged;
      report(w, number, w.code + "FLSH", w.message, 0.0);
      if (!supercritical) w.T = 300.0;
      return Go::kFinish;
    }
    if (w.vapour_below_triple && off_vapour_branch(w)) return Go::kFinish;
    if (w.stable_single_only && unstable_single(w)) return Go::kFinish;
    if (!stable_liquid_temperature(w)) {
      report(w, kOnlySuperheatedLiquidRoot, w.code + "FLSH", " ", w.D);
      return Go::kFinish;
    }
  }
  if (w.outside_equation_dome && !outside_dome_at_temperature(w)) {
    report(w, kDewPointFailed, w.code + "FLSH", w.message, 0.0);
    return Go::kFinish;
  }
  w.check_code = state_check(w);
  if (!w.split_tried && StopsTheCall(w.check_code)) return Go::kTwoPhase;
  if (liquid_liquid(w) == Go::kFinish) return Go::kFinish;
  if (split_without_bubble_point(w) == Go::kFinish) return Go::kFinish;
  if (w.T < w.Tmax) single_phase_quality(w.T, w.P, w.D, w.Tmax, w.Pmax, w.Dmax, w.Dl, w.Dv, w.q);
  // No saturation point at T or P (above the envelope): the states SATTP
  // returned are no saturated phases, and a quality between them would be a
  // number, not a code; the code comes from T, P and D.
  if (StopsTheCall(w.bubble_code) && (StopsTheCall(w.dew_code) || !w.dew_asked)) w.q = kNoQuality;
  if (w.no_saturation) w.q = kNoQuality;
  // A single phase taken after a split at P without a dew point: the split's
  // phase densities are no saturated phases (the vapour's may lie on D,
  // which made a vapour 0.07 K above R454B's envelope a dew point, q 1).
  if (w.stable_single_only) w.q = kNoQuality;
  w.q = cleaned_single_phase_quality(w.q, kSaturatedLiquidEnd);
  onto_saturated_end(w);
  const bool saturated_end = std::abs(w.q) < 1e-6 || std::abs(w.q - 1.0) < 1e-6;
  if (saturated_end) saturated_end_pressure(w, w.D);
  blend_end_phases(w);
  return Go::kQuality;
}

void pure_quality(TpdWork& w) {
  single_phase_quality(w.T, w.P, w.D, w.Tmax, w.Pmax, w.Dmax, w.Dl, w.Dv, w.q);
  if (!w.pseudo_pure || std::abs(w.Pb - w.Pd) <= 1e-12) return;
  w.q = 1.0 - (w.P - w.Pd) / (w.Pb - w.Pd);
  if (w.mode == kGivenPD && w.q > 0.0 && w.q < 1.0) {
    w.T = w.q * w.Td + (1.0 - w.q) * w.Tb;
    QITER2(w.T, w.P, w.q, w.D, kLetterQuality, w.Dl, w.Dv, w.ierr, w.herr);
  }
}

// Given P, the temperature found must give P back through the TD flash at
// T and D. Next to the critical point the TP flash may answer a split of
// nearly equal phases that is not the equilibrium (R407C at 4639.29 kPa,
// 0.02 K below its critical point: phases 0.1 % apart in density, q 0.978,
// where the TD flash at that T and D gives two phases at 4639.32 kPa).
bool temperature_gives_pressure(const TpdWork& w) {
  double T = w.T, P = 0.0, D = w.D, Dl = 0.0, Dv = 0.0, q = 0.0, e = 0.0, h = 0.0, s = 0.0, Cv = 0.0, Cp = 0.0,
         sound = 0.0;
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
  TPDFLSH(T, P, D, w.z, kGivenTD, Dl, Dv, x, y, q, e, h, s, Cv, Cp, sound, ierr, herr);
  return !StopsTheCall(ierr) && std::abs(P - w.P) <= kSamePressure * std::abs(w.P);
}

// A blend whose split failed (or whose single phase taken instead was not
// proved stable): the state is searched as the TP flash's state of density
// D, from the single phase's pressure at T and D, or from its temperature at
// P and D where that solves (else from the temperature in hand).
void search_after_failed_split(TpdWork& w) {
  double start = w.T;
  if (w.mode == kGivenTD) {
    PRESTD(w.T, w.D, w.z, start);
  } else {
    double T = w.T, p_out = 0.0;
    int ierr = 0;
    std::string herr;
    DBFL1(w.D, w.P, w.z, "DP", T, p_out, ierr, herr);
    if (!StopsTheCall(ierr)) start = T;
  }
  const double T0 = w.T, Dl0 = w.Dl, Dv0 = w.Dv, q0 = w.q;
  const CompVec x0 = w.x, y0 = w.y;
  if (!(start > 0.0) || !state_by_tp_flash(w, start)) return;
  if (w.mode == kGivenPD && !temperature_gives_pressure(w)) {
    w.T = T0, w.Dl = Dl0, w.Dv = Dv0, w.q = q0, w.x = x0, w.y = y0;
    return;
  }
  if (w.mode == kGivenTD && !settled_near_critical_point(w)) {
    report(w, kTwoPhaseNotConverged, w.code + "FLSH", " ", 0.0);
    return;
  }
  w.ierr = 0;
  w.herr.clear();
}

void run(TpdWork& w) {
  Go go = w.mode == kGivenTD ? start_temperature_density(w) : start_pressure_density(w);
  for (;;) {
    switch (go) {
      case Go::kSaturationBounds:
        go = saturation_bounds(w);
        break;
      case Go::kSingle:
        go = single_phase(w);
        break;
      case Go::kTwoPhase:
        w.ierr = 0, w.q = 0.5;
        if (w.icomp > 0) {
          pure_quality(w);
          // A single phase below 1e-10 mol/dm3 takes the code of its side,
          // a two-phase state its fraction: isopentane's saturated vapour
          // at 112.65 K is 9.56e-11 mol/dm3.
          if (w.D > 0.0 && !NONZERO(w.D)) w.q = LeverRuleQuality(w.D, w.Dl, w.Dv);
          saturated_end_pressure(w, w.Dl);
          go = Go::kFinish;
        } else {
          go = split(w);
        }
        break;
      case Go::kSplit:
        go = split(w);
        break;
      case Go::kQuality:
        if (w.icomp > 0) {
          // The lever rule between the saturated densities puts a state that
          // the single-phase step labelled an end a rounding inside it (q
          // 3e-18 for a liquid 1e-12 mol/dm3 short of the bubble density):
          // the end stays where the state lies on it (on_end).
          const double end = w.q;
          pure_quality(w);
          const bool on_line = end == 0.0 || end == 1.0;
          if (!w.pseudo_pure && on_line && on_end(w, end == 0.0 ? SaturatedEnd::kBubble : SaturatedEnd::kDew))
            w.q = end;
          onto_saturated_end(w);
        }
        go = Go::kFinish;
        break;
      case Go::kFinish:
        if (StopsTheCall(w.ierr) && w.icomp == 0 && w.split_tried) search_after_failed_split(w);
        if (w.ierr != 0 && w.herr.find_first_not_of(' ') == std::string::npos) w.herr = w.message;
        return;
    }
  }
}

}  // namespace

void TPDFLSH(double& T, double& P, double& D, const CompVec& z, int mode, double& Dl, double& Dv, CompVec& x,
             CompVec& y, double& q, double& e, double& h, double& s, double& Cv, double& Cp, double& w, int& ierr,
             std::string& herr) {
  if (mode == kGivenTP) return TPFLSH(T, P, z, D, Dl, Dv, x, y, q, e, h, s, Cv, Cp, w, ierr, herr);
  // Given P and D, signs are the routine's own test (error
  // kNonPositiveDensityOrPressure; a negative pressure of a stretched liquid
  // is a state).
  const bool usable = mode == kGivenTD ? InputsUsable("TPDFLSH", {Temperature(T), Density(D)}, z, ierr, herr)
                                : InputsUsable("TPDFLSH", {Finite("P", P), Finite("D", D)}, z, ierr, herr);
  if (!usable) {
    // The given pair stays as it came; the rest is not an answer.
    ClearOutputs(mode == kGivenTD ? P : T, Dl, Dv, x, y, q, e, h, s, Cv, Cp, w);
    return;
  }
  TpdWork work(T, P, D, z, mode);
  {
    NestingGuard nested;
    XYINIT(work.icomp, z, work.x, work.y);
    work.pseudo_pure = work.icomp > 0 && LIBFLAGS.ppfflag[work.icomp] == 1;
    work.splines = EnvelopeSplinesAvailable();
    int ierr0 = 0;
    std::string herr0;
    double pc = 0.0, dc = 0.0, tmax = 0.0, dmax = 0.0, pmax = 0.0;
    CRITMX(z, work.Tc, pc, dc, ierr0, herr0);
    SATMAXTP(work.icomp, z, work.Tmax, work.Pmax, work.Dmax, ierr0, herr0);
    MODLIMIT("EOS", z, work.Tmin, tmax, dmax, pmax);
    SETRGAS(z);
    work.Tb = work.Td = T;
    work.Pb = work.Pd = P;
    run(work);
  }
  if (AtOuterLevel()) FLSHCHK(work.code, T, D, P, z, work.ierr, work.herr);
  QCODE(T, P, D, work.Tmax, work.Pmax, work.Dmax, work.q);
  double q_mass = 0.0, p_work = P;
  TWOPHP(kBulkPlain, work.ierr, work.q, T, p_work, D, work.Dl, work.Dv, z, work.x, work.y, q_mass, e, h, s, Cv, Cp, w);
  Dl = work.Dl, Dv = work.Dv, x = work.x, y = work.y, q = work.q;
  ierr = work.ierr;
  herr = work.herr;
}

void TDFLSH(double T, double D, const CompVec& z, double& P, double& Dl, double& Dv, CompVec& x, CompVec& y,
            double& q, double& e, double& h, double& s, double& Cv, double& Cp, double& w, int& ierr,
            std::string& herr) {
  double t = T, d = D;
  TPDFLSH(t, P, d, z, kGivenTD, Dl, Dv, x, y, q, e, h, s, Cv, Cp, w, ierr, herr);
}

void PDFLSH(double P, double D, const CompVec& z, double& T, double& Dl, double& Dv, CompVec& x, CompVec& y,
            double& q, double& e, double& h, double& s, double& Cv, double& Cp, double& w, int& ierr,
            std::string& herr) {
  double p = P, d = D;
  TPDFLSH(T, p, d, z, kGivenPD, Dl, Dv, x, y, q, e, h, s, Cv, Cp, w, ierr, herr);
}

}  // namespace valmeko
