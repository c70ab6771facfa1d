// The temperature-pressure-density flash's first step: the given pair checked
// and a state that needs no saturation search (a dilute vapour, a state above
// the saturation range) sent straight to its single phase.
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

// Lowest compressibility factor P/(D R T) of a blend's vapour below its lowest
// dew pressure (R404A's dew point at 161 K, 0.73 kPa: 0.998).
constexpr double kDiluteCompressibility = 0.99;
// Density [mol/dm3] below which a vapour at T is solved without its
// saturation, and the share of the ancillary's saturated vapour density that
// a pure fluid's density must stay below for that.
constexpr double kDiluteDensity = 1e-10;
constexpr double kAncillaryShare = 0.5;
// Relative gap of two pressures of one state from two flashes.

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

}  // namespace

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

namespace {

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

}  // namespace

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

}  // namespace tpdfl
}  // namespace valmeko
