// Density flash with enthalpy, entropy or internal energy: the saturation
// state whose liquid or vapour density equals the given density decides
// between a single-phase state (value at or above that of the saturated
// phase) and a two-phase state at a lower temperature.
#include <algorithm>
#include <cmath>

#include "library/eos/limits_check.h"
#include "library/eos/pressure.h"
#include "library/flash/argument_checks.h"
#include "library/flash/caloric_flash.h"
#include "library/flash/input_codes.h"
#include "library/flash/isochore_search.h"
#include "library/flash/iteration_history.h"
#include "library/flash/lowest_dew_point.h"
#include "library/flash/mixture_calls.h"
#include "library/flash/phase_stability.h"
#include "library/flash/pressure_caloric_newton.h"
#include "library/flash/quality_codes.h"
#include "library/flash/quality_flash.h"
#include "library/flash/root_find.h"
#include "library/flash/single_phase_flash.h"
#include "library/flash/two_phase_flash.h"
#include "library/properties/state_checks.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/services/errors.h"
#include "library/services/flash_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/fluid_codes.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

constexpr double kGasConstant = 8.314462618;  // J/(mol K), the scale of small h, e and s
constexpr double kSaturatedValue = 1e-10;     // relative distance of a value from the saturated one
constexpr double kSameRoot = 1e-6;            // relative distance of two saturation temperatures taken as one
constexpr double kEndQuality = 1e-10;         // vapour fraction (or 1 - q) of a split at a saturated end

struct DbWork {
  double D = 0.0, b = 0.0;
  const CompVec* z = nullptr;
  std::string hab;
  char letter = 'H';
  int icode = kLetterEnthalpy;
  int icomp = 0;
  double Tmax = 0.0, Pmax = 0.0, Dmax = 0.0;
  int kr = 0;  // SATD's branch: a phase code
  double T_high = 0.0;  // highest temperature of a two-phase state at D: its saturation temperature, or Tmax
  double T_sat = 0.0, P_sat = 0.0;  // the saturation state whose liquid or vapour has the density D
  double Dl_start = 0.0, Dv_start = 0.0;
  CompVec w1{}, w2{};  // incipient vapour and incipient liquid compositions
  double T = 0.0, P = 0.0, Dl = 0.0, Dv = 0.0, q = kQualitySupercritical;
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
};

double value_at(const DbWork& w, double T, double D) {
  double v = 0.0;
  HSEPRP(w.icode, T, D, *w.z, v);
  return v;
}

void single_phase(DbWork& w) {
  double d = w.D;
  ABFL1(w.hab, w.D, w.b, *w.z, 0, kNoStartValues, 0.0, 0.0, w.T, w.P, d, w.ierr, w.herr);
}

// A saturated state's phase (liquid or vapour) at T and P meets D to some
// 1e-13, which in a stiff liquid moves P(T, D) by more than the equation
// resolves there: the phase is D itself where P(T, D) gives P within that
// resolution (as TD's saturated end). A blend's only at a saturation point
// (the phase at z): a split's phase differs from z by its trace of the other.
void phase_of_given_density(DbWork& w, bool liquid) {
  double P_own = 0.0;
  PRESTD(w.T, w.D, *w.z, P_own);
  if (SaturatedEndPressure(w.T, w.D, *w.z, P_own, w.P) == w.P) (liquid ? w.Dl : w.Dv) = w.D;
}

// A split with no more than a trace of vapour (of liquid) is the saturated
// liquid (vapour) of density D where P(T, D) gives its pressure. Near the
// triple point a split well inside the liquid line has such a trace as well
// (R22 at 135 K: q 8e-11 where D is 1e-4 below the saturated liquid, whose
// vapour is 8e-7 as dense): there P(T, D) is far from P (-188 kPa at a
// saturation pressure of 0.017 kPa), and the split stands.
void saturated_end(DbWork& w) {
  if (w.icomp == 0) return;
  if (std::abs(w.q) < kEndQuality) phase_of_given_density(w, true);
  if (std::abs(w.q - 1.0) < kEndQuality) phase_of_given_density(w, false);
}

void two_phase(DbWork& w) {
  double tbub = w.T, tdew = w.T_high, pbub = w.P, pdew = w.P;
  ABFL2(w.hab, w.D, w.b, *w.z, kQualityMolar, kSatBoundsSupplied, tbub, tdew, pbub, pdew, w.Dl_start, w.Dv_start, w.w1,
        w.w2, w.T, w.P, w.Dl, w.Dv, w.x, w.y, w.q, w.ierr, w.herr);
  if (StopsTheCall(w.ierr)) return;
  if (w.q < 0.0 || w.q > 1.0)
    return (void)ERRSET(kTwoPhaseNotConverged, 0, w.hab + "FLSH", " ", 0.0, 0.0, 0.0, w.ierr, w.herr);
  saturated_end(w);
}

// Start values of a two-phase state close to the critical density for a
// value far below the critical one; false when the saturation search is needed.
// (The entropy at zero density is the property routine's undefined mark, a
// large negative number: every entropy below vc/2 starts at 0.35 Tmax.)
bool near_critical_start(DbWork& w) {
  const bool near = w.D > 0.5 * w.Dmax && w.D < 1.5 * w.Dmax;
  const double vc = near ? value_at(w, w.Tmax, w.Dmax) : -1e20;
  if (!((vc > 0.0 && w.b < 0.5 * vc) || (vc < 0.0 && w.b < 2.0 * vc))) return false;
  const double d = value_at(w, w.Tmax, 0.0) - vc;
  if (w.b >= vc - d) return false;
  const double f = std::max(0.35, 1.4 * d / (vc - w.b));
  w.T = f * w.Tmax;
  w.T_high = w.Tmax;
  w.Dl_start = w.Dmax / f;
  w.Dv_start = f * w.Dmax / 10.0;
  int ierr = 0;
  std::string herr;
  if (w.icomp > 0) {
    double scratch1 = 0.0, scratch2 = 0.0;
    SATGUESS(kPhaseNotGiven, kGuessGivenD, kGuessUsual, 0, *w.z, w.T, w.P, w.Dl_start, scratch1, scratch2, w.Dv_start,
             w.w1, ierr, herr);
  } else {
    SATKEST(kBubbleAtT, w.T, w.P, *w.z, w.w2, w.w1, ierr, herr);
  }
  return true;
}

// Zero density: T of the ideal gas from 300 K. False when the search fails.
bool zero_density(DbWork& w) {
  std::string herr;
  const RootResult r = root_find({.property = w.icode, .target = w.b}, *w.z, 300.0, w.D, herr);
  w.T = r.T;
  if (r.ierr > 0) return false;
  w.ierr = r.ierr, w.herr = herr;
  PRESTD(w.T, w.D, *w.z, w.P);
  return true;
}

// Whether the value lies on that of the saturated phase of D within what the
// saturation temperature of D resolves (some 1e-11 of T on the vapour side).
bool on_saturation(const DbWork& w, double vsat) {
  const double size = std::max(std::abs(w.b), w.letter == 'S' ? kGasConstant : kGasConstant * w.T);
  return std::abs(w.b - vsat) <= kSaturatedValue * size;
}

// A single-phase state on the saturation line is the saturated state: the
// phase of density D at its end, the other phase incipient, both as the
// saturation of D solved them with its temperature and pressure. (The
// single-phase T reproduces the value as well, but a stiff liquid's pressure
// from T and D follows T by some MPa/K, which near the triple point is many
// times the saturation pressure.)
void mark_saturated(DbWork& w) {
  const bool liquid = w.kr != kPhaseVapour;
  w.T = w.T_sat, w.P = w.P_sat;
  w.q = liquid ? 0.0 : 1.0;
  w.Dl = w.Dl_start, w.Dv = w.Dv_start;
  phase_of_given_density(w, liquid);
  if (w.icomp == 0) {
    w.x = liquid ? *w.z : w.w2;
    w.y = liquid ? w.w1 : *w.z;
  }
}

// The equilibrium state on the isochore from the TD flash, searched from
// T_start; error kTwoPhaseNotConverged when the search fails.
void on_isochore(DbWork& w, double T_start) {
  IsochoreState st;
  if (!IsochoreSearch(w.D, w.b, w.icode, *w.z, T_start, st)) {
    ERRSET(kTwoPhaseNotConverged, 0, w.hab + "FLSH", " ", 0.0, 0.0, 0.0, w.ierr, w.herr);
    return;
  }
  w.T = st.T, w.P = st.P, w.Dl = st.Dl, w.Dv = st.Dv, w.q = st.q, w.x = st.x, w.y = st.y;
  // The TD flash gives a single phase near the dome its extended quality;
  // here a single phase carries its quality code.
  if (w.q < 0.0 || w.q > 1.0) w.q = kQualitySupercritical;
}

// A density whose saturation state was not found (a blend's far below the
// lowest dew density of the envelope, or near its top; a pure fluid's
// refused by SATD): the state on the isochore is searched with the TD flash,
// from the temperature of the single phase at D and b where that solves. The
// failed saturation's temperature bounds nothing and its phases hold no D, so
// the two-phase flash is not started from them. A blend's single phase
// stands when the tangent-plane test finds it stable (that test cannot see a
// pure fluid's metastable phase: there the TD flash decides).
void without_saturation(DbWork& w) {
  const double T_failed = w.T;
  single_phase(w);
  const bool solved = !StopsTheCall(w.ierr);
  if (solved && w.icomp == 0 &&
      phase_stability(w.T, w.P, *w.z, w.D, w.D > w.Dmax) == PhaseStability::kStable)
    return;
  w.ierr = 0, w.herr.clear();
  on_isochore(w, solved ? w.T : T_failed);
}

// A blend's density below that of its dew point at the lowest temperature of
// the equation's range: no saturation state in the range has this density,
// and the saturation at D would iterate along the line below the range before
// it failed (some 100 ms at 1e-11 mol/dm3). Asked only for dilute densities.
bool below_lowest_dew(const DbWork& w) {
  if (w.icomp != 0 || !(w.D > 0.0) || w.D >= kDiluteShare * w.Dmax) return false;
  const std::optional<SatState> dew = LowestDewPoint(*w.z);
  return dew && w.D < dew->dv;
}

// A value below that of the saturated phase of D: the two-phase state. A blend's
// split can fail where the value lies on the saturated one within rounding
// (the split's other phase vanishes): that state is the saturated one.
// Elsewhere a failed split leaves the state to the search along the isochore
// with the TD flash (next to a pure fluid's top, where the two-phase
// iteration from the saturation of D does not converge).
void two_phase_below(DbWork& w, double vsat, bool saturation_found) {
  const bool on_line = saturation_found && on_saturation(w, vsat);
  const DbWork saturated = w;
  two_phase(w);
  if (!StopsTheCall(w.ierr)) return;
  w = saturated;
  if (on_line) return mark_saturated(w);
  on_isochore(w, w.T);
}

// The saturation state of water whose liquid has density D, the colder of
// the two (kph kPhaseLiquidUnchecked) or the warmer (kPhaseNotGiven). False
// when none is found.
bool water_saturation(DbWork& w, int kph) {
  int ierr = 0, kr = kPhaseLiquid;
  std::string herr;
  SATD(w.D, *w.z, kph, kr, w.T, w.P, w.Dl_start, w.Dv_start, w.w2, w.w1, ierr, herr);
  w.T_high = w.T_sat = w.T, w.P_sat = w.P;
  return ierr <= 0 && kr == kPhaseLiquid;
}

// Water's saturated liquid has a density maximum (near 277 K): a liquid
// density above that of the triple point is saturated at two temperatures,
// T1 < T2. Below the value of the saturated liquid at T1 the state is a
// compressed liquid colder than T1, on it that saturated liquid, up to the
// value at T2 a liquid with a trace of vapour (D lies below the saturated
// liquid's density between T1 and T2), from there on a liquid warmer than
// T2. Where the two meet at the maximum (no T2 apart from T1), the states
// above T1 are searched on the isochore. False when D has no saturation temperature. (A liquid colder than
// its density's saturation temperature is two-phase everywhere else.)
bool water_liquid_band(DbWork& w) {
  DbWork cold = w, warm = w;
  if (!water_saturation(cold, kPhaseLiquidUnchecked)) return false;
  const double v_cold = value_at(cold, cold.T, w.D);
  const bool two_roots = water_saturation(warm, kPhaseNotGiven) && warm.T > (1.0 + kSameRoot) * cold.T;
  const double v_warm = two_roots ? value_at(warm, warm.T, w.D) : 0.0;
  if (w.b < v_cold || on_saturation(cold, v_cold)) {
    w = cold;
  } else if (!two_roots || (w.b < v_warm && !on_saturation(warm, v_warm))) {
    on_isochore(w, cold.T);
    return true;
  } else {
    w = warm;
  }
  const double vsat = value_at(w, w.T, w.D);
  single_phase(w);
  if (!StopsTheCall(w.ierr) && on_saturation(w, vsat)) mark_saturated(w);
  return true;
}

// The two-phase state from the near-critical estimates; false, with w as
// it was, where that start does not converge and the saturation of D is to
// be searched instead (R14's h at 1.25 Tmax, methane's s at 0.35 Tmax, below
// its triple point).
bool from_near_critical_start(DbWork& w) {
  const DbWork before = w;
  if (!near_critical_start(w)) return false;
  two_phase(w);
  if (!StopsTheCall(w.ierr)) return true;
  w = before;
  return false;
}

void solve(DbWork& w) {
  if (from_near_critical_start(w)) return;
  if (w.D < 0.0)
    return (void)ERRSET(kNonPositiveDensityOrPressure, 0, w.hab + "FLSH", " ", 0.0, 0.0, 0.0, w.ierr, w.herr);
  if (below_lowest_dew(w)) {
    w.T = w.Tmax;  // where a failed saturation at D leaves it
    return without_saturation(w);
  }
  if (w.icomp > 0 && is_water_code(FLDCONST.ifluidid[w.icomp]) && w.D > FLDCONST.dtpn[w.icomp] &&
      water_liquid_band(w))
    return;
  int ierr = 0;
  std::string herr;
  // SATD's liquid composition is the incipient liquid (w2) on the dew side,
  // its vapour composition the incipient vapour (w1) on the bubble side.
  if (w.D > 0.0) SATD(w.D, *w.z, kPhaseNotGiven, w.kr, w.T, w.P, w.Dl_start, w.Dv_start, w.w2, w.w1, ierr, herr);
  w.T_high = w.T_sat = w.T, w.P_sat = w.P;
  // SATD's kDensityOutOfRange below the critical density: D lies below the
  // saturated vapour's density at the triple point, a vapour at every
  // temperature. (The entropy of zero density is infinite.)
  if (w.D == 0.0 || (ierr == kDensityOutOfRange && w.D < w.Dmax)) {
    if (w.D > 0.0) return single_phase(w);
    if (w.icode == kLetterEntropy)
      return (void)ERRSET(kNonPositiveDensityOrPressure, 0, w.hab + "FLSH", " ", 0.0, 0.0, 0.0, w.ierr, w.herr);
    if (zero_density(w)) return;
    ierr = kFailedWithoutMessage;  // no saturation state at this density
  }
  // A pure fluid's density beyond its triple point's liquid lies on the
  // melting branch: no two-phase state, its limits are the triple point's.
  const bool beyond_triple_liquid = w.icomp > 0 && w.D > FLDCONST.dtpn[w.icomp];
  if (ierr > 0 && w.D > 0.0 && !beyond_triple_liquid) return without_saturation(w);
  if (ierr > 0 && beyond_triple_liquid) w.T = FLDCONST.ttpn[w.icomp];
  const double vsat = value_at(w, w.T, w.D);
  if (w.kr == kPhaseMelting && vsat - 1e-6 * std::abs(vsat) > w.b) {
    single_phase(w);
    ERRSET(kInputOutsideLimits, 0, w.hab, std::string(1, w.letter), w.b, vsat, 0.0, w.ierr, w.herr);
    return;
  }
  // A density on the melting branch has no two-phase state: a value within
  // the tolerance below that of its melting liquid is that liquid.
  if (w.b < vsat && w.kr != kPhaseMelting) return two_phase_below(w, vsat, ierr <= 0);
  single_phase(w);
  if (ierr <= 0 && !StopsTheCall(w.ierr) && on_saturation(w, vsat)) mark_saturated(w);
}

}  // namespace

void DBFLSH(double D, double b, const CompVec& z, const std::string& hab, double& T, double& P, double& Dl,
            double& Dv, CompVec& x, CompVec& y, double& q, double& e, double& h, double& s, double& Cv, double& Cp,
            double& w, int& ierr, std::string& herr) {
  DbWork work;
  work.D = D, work.b = b, work.z = &z, work.hab = hab.substr(0, 2);
  work.letter = work.hab.size() > 1 ? work.hab[1] : 'H';
  work.icode = work.letter == 'S' ? kLetterEntropy : (work.letter == 'E' ? kLetterEnergy : kLetterEnthalpy);
  work.T = T;
  // A negative density is the routine's own error kNonPositiveDensityOrPressure.
  if (!InputsUsable(work.hab + "FLSH", {Finite("D", D), ByLetter(work.letter, b)}, z, ierr, herr)) {
    ClearOutputs(T, P, Dl, Dv, x, y, q, e, h, s, Cv, Cp, w);
    return;
  }
  {
    NestingGuard nested;
    XYINIT(work.icomp, z, work.x, work.y);
    int ierr0 = 0;
    std::string herr0;
    SATMAXTP(work.icomp, z, work.Tmax, work.Pmax, work.Dmax, ierr0, herr0);
    work.kr = work.Dmax > D ? kPhaseVapour : kPhaseLiquid;
    work.w1 = work.w2 = z;
    solve(work);
  }
  if (AtOuterLevel()) FLSHCHK(work.hab, work.T, D, work.P, z, work.ierr, work.herr);
  QCODE(work.T, work.P, D, work.Tmax, work.Pmax, work.Dmax, work.q);
  double d = D, q_mass = 0.0;
  TWOPHP(kBulkPlain, work.ierr, work.q, work.T, work.P, d, work.Dl, work.Dv, z, work.x, work.y, q_mass, e, h, s, Cv, Cp,
         w);
  if (work.icode == kLetterEnthalpy) h = b;
  else if (work.icode == kLetterEntropy) s = b;
  else e = b;
  T = work.T, P = work.P, Dl = work.Dl, Dv = work.Dv, x = work.x, y = work.y, q = work.q;
  ierr = work.ierr;
  herr = work.herr;
}

void DHFLSH(double D, double h, const CompVec& z, double& T, double& P, double& Dl, double& Dv, CompVec& x,
            CompVec& y, double& q, double& e, double& s, double& Cv, double& Cp, double& w, int& ierr,
            std::string& herr) {
  double h_out = 0.0;
  DBFLSH(D, h, z, "DH", T, P, Dl, Dv, x, y, q, e, h_out, s, Cv, Cp, w, ierr, herr);
}

void DSFLSH(double D, double s, const CompVec& z, double& T, double& P, double& Dl, double& Dv, CompVec& x,
            CompVec& y, double& q, double& e, double& h, double& Cv, double& Cp, double& w, int& ierr,
            std::string& herr) {
  double s_out = 0.0;
  DBFLSH(D, s, z, "DS", T, P, Dl, Dv, x, y, q, e, h, s_out, Cv, Cp, w, ierr, herr);
}

void DEFLSH(double D, double e, const CompVec& z, double& T, double& P, double& Dl, double& Dv, CompVec& x,
            CompVec& y, double& q, double& h, double& s, double& Cv, double& Cp, double& w, int& ierr,
            std::string& herr) {
  double e_out = 0.0;
  DBFLSH(D, e, z, "DE", T, P, Dl, Dv, x, y, q, e_out, h, s, Cv, Cp, w, ierr, herr);
}

}  // namespace valmeko
