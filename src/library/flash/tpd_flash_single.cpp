// The temperature-pressure-density flash's single phase: its pressure from the
// equation of state, or its temperature at the given density and pressure,
// checked against the saturation that placed it, and its quality code.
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

constexpr double kSaturatedLiquidEnd = 1e-6;  // a single-phase quality below it is the saturated liquid
constexpr int kBelowTriplePointSubcode = 4;     // the range message "Temperature below triple-point ..."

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

}  // namespace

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

}  // namespace tpdfl
}  // namespace valmeko
