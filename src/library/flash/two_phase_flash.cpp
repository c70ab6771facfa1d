// General two-phase flash: saturation bounds at the first given property, the
// lever rule for a pure fluid, and otherwise an iteration on the pressure (T
// given) or the temperature (P or D given) through TPFL2 or TDFL2.
#include "library/flash/two_phase_flash.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "library/eos/limits_check.h"
#include "library/flash/density_first_bounds.h"
#include "library/flash/density_solver.h"
#include "library/services/flash_flags.h"
#include "library/flash/quality_codes.h"
#include "library/flash/tie_line_kvalues.h"
#include "library/flash/input_codes.h"
#include "library/saturation/two_phase_pure.h"
#include "library/flash/iteration_history.h"
#include "library/flash/mixture_calls.h"
#include "library/flash/phase_split.h"
#include "library/flash/td_flash.h"
#include "library/flash/tp_flash.h"
#include "library/flash/two_phase_isobar_store.h"
#include "library/saturation/saturation.h"
#include "library/services/errors.h"
#include "library/services/lib_flags.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

constexpr int kMaxPasses = 40;
// Loosest residual (quality, or h, s, e over the span of the bounds) a
// two-phase state is accepted with: the phases then close the balance of z
// and reproduce h and s well within 1e-7.
constexpr double kLoosestTolerance = 1e-8;
constexpr double kBalance = 1e-9;         // largest miss of the balance of z a quality residual may leave
constexpr double kLoosestQuality = 1e-6;  // and the largest quality residual at all
constexpr double kCaloricMiss = 1e-7;     // relative miss of h, s or e a caloric residual may leave
// At given P the miss shows in T through the glide: 1e-7 of h is up to 2e-6 K
// for a glide of 5 K (R448A), 3e-8 keeps T within 1e-6 K (above kLowPressure,
// where the splits resolve the vapour fraction well enough).
constexpr double kCaloricMissAtPressure = 3e-8;
constexpr double kTemperatureMiss = 1e-7;  // K, the largest miss in T a caloric residual at given P may leave
constexpr double kGasConstantMolar = 8.314462618;  // J/(mol K), sets the scale of small h and s
constexpr int kMaxFailedPasses = 6;  // failed splits in a row before the iteration gives up
constexpr double kSecantZone = 0.05;  // residual below which the iteration takes full secant steps
// Pressure (kPa) below which the iteration keeps its cautious steps: there the
// splits resolve the vapour fraction to some 1e-7 only, and the faster steps
// ran into more failed splits (R454C at 120 K, 0.001 kPa).
constexpr double kLowPressure = 1.0;
// Below kLowPressure the phases between the bounds' tie lines start the first
// split only at start qualities this far inside (0, 1); next to a saturated end
// the split can go to another solution from them. An iteration so started
// whose residual after kBoundsStartPasses passes is still over kNotClosingIn
// of the first pass's runs again from the saturation points of two trial
// compositions.
constexpr double kLowPressureInside = 0.05;
constexpr int kBoundsStartPasses = 10;
constexpr double kNotClosingIn = 0.5;
constexpr int kCustomText = 777;  // sub-code: the second text is the whole message body
constexpr int kMaxKnown = 2 + kIsobarStatesPerSlot + kMaxPasses;  // the ends, the kept states and every pass
// Relative distance of a pressure whose kept states, mapped on this one's
// glide, place the first pass (a coil's pressures lie some 1e-4 apart).
constexpr double kNeighbourPressure = 0.02;
// A kept pressure's states count as near the root when one of them, mapped,
// misses the given value by less than this fraction of the span; and a start
// is extrapolated from two kept pressures at most this many times their
// distance beyond the nearer.
constexpr double kMappedNearRoot = 1e-2;
constexpr double kLongestReach = 3.0;
// Known points of the residual a start at given P is interpolated through.
constexpr int kFitPoints = 5;

// Saturation bounds of one call (arguments 7 to 14 of ABFL2).
struct Bounds {
  double& tbub;
  double& tdew;
  double& pbub;
  double& pdew;
  double& Dlbub;
  double& Dvdew;
  CompVec& ybub;
  CompVec& xdew;
};

// The outputs of one call.
struct State {
  double& T;
  double& P;
  double& Dl;
  double& Dv;
  CompVec& x;
  CompVec& y;
  double& q;
  int& ierr;
  std::string& herr;
};

struct Ab2 {
  std::string ncode, tag;
  char c1 = ' ', c2 = ' ';
  int ia = 0, ib = 0;
  double a2 = 0.0, b2 = 0.0, Dg = 0.0;
  const CompVec* z = nullptr;
  int kq = 1;
  int icomp = 0;
  double Tcs = 0.0, Pcs = 0.0, Dcs = 0.0, Tmin = 0.0;
  double tol = 1e-8, scale = 1.0;
  double q_raw = 0.5;  // start quality before it is clamped into (0, 1)
  double bounds_span = 1.0;  // relative span of the saturation bounds
  bool bubble_estimated = false;
  double r_bubble = 0.0;  // residual of the second property at the bubble point
  // Both saturated ends with their residuals, when the iteration has them
  // and they are neither near the critical point nor below kLowPressure.
  bool ends_known = false;
  bool low_pressure = false;  // bounds below kLowPressure
  bool bounds_start = false;   // below kLowPressure, the first split started from the bounds
  bool trial_start = false;    // below kLowPressure, the first split started from two trial compositions
  // Below kLowPressure, started from the bounds: the K-values between their
  // tie lines, which place each pass by a vapour fraction, and the bracket of
  // the root in that fraction with the last successful pass.
  bool kvalue_steps = false;
  bool kvalues_refused = false;  // the run after one they did not bring to the root: from the tie lines alone
  TieLineKValues kvalues;
  double model_low = 0.0, model_high = 1.0;
  bool model_last_set = false;
  double model_last_q = 0.0, model_last_f = 0.0;
  double x_bubble = 0.0, x_dew = 0.0, r_dew = 0.0;
  IterState it;
  CompVec xsave{}, ysave{};
  // At given P with h, s or e: the states kept at this pressure, and the
  // points of the residual known so far (the ends, those states and the
  // passes) when there are such states.
  const TwoPhaseIsobarStore::Slot* isobar = nullptr;
  const TwoPhaseState* repeat = nullptr;  // the kept state of a flash given the same value
  struct Known {
    double x = 0.0, f = 0.0;
  };
  std::array<Known, kMaxKnown> known{};
  int n_known = 0;
  // Or, with no state kept at this pressure, those of a nearby pressure,
  // mapped on this one's glide: approximate points of the residual, which
  // place the first pass and give the slope of the step after it.
  const TwoPhaseIsobarStore::Slot* neighbour = nullptr;
  std::array<Known, 2 + kIsobarStatesPerSlot> mapped{};
  std::array<double, 2 + kIsobarStatesPerSlot> mapped_q{};  // fraction of the glide of each mapped state
  int n_mapped = 0;
  double neighbour_start = 0.0;  // the first pass's temperature from the nearby pressures
};

void add_known(Ab2& a, double x, double f) {
  if (a.n_known < kMaxKnown) a.known[static_cast<std::size_t>(a.n_known++)] = {x, f};
}

double hsep(const Ab2& a, double T, double D, const CompVec& comp) {
  double v = 0.0;
  HSEPRP(a.ib, T, D, comp, v);
  return v;
}

double mass_quality(double q, const CompVec& x, const CompVec& y) {
  double qm = 0.0, wl = 0.0, wv = 0.0;
  CompVec xm{}, ym{};
  int ierr = 0;
  std::string herr;
  QMASS(q, x, y, qm, xm, ym, wl, wv, ierr, herr);
  return qm;
}

void record(Ab2& a, double v, double r) {
  a.it.xh[hist::kNewest] = v;
  a.it.fh[hist::kNewest] = r;
  double x = v;
  ITERPRED(iterpred::kRecord, 0, 0, a.it.xh, a.it.fh, x, 0, a.it.count, a.it.haveNeg, a.it.havePos);
}

// Saturation bounds at the first given property. False after error 223 or 224.
bool saturation_bounds(Ab2& a, Bounds& b, State& s) {
  const CompVec& z = *a.z;
  CompVec scratch_y{};
  double scratch = 0.0;
  int ierr = 0;
  if (a.c1 == 'T') {
    SATT(s.T, z, 1, b.pbub, b.Dlbub, b.Dvdew, b.xdew, b.ybub, ierr, s.herr);
    b.pdew = b.pbub;
    if (ierr > 0) return ERRSET(223, 0, a.tag, s.herr, 0.0, 0.0, 0.0, s.ierr, s.herr), false;
    if (a.icomp == 0) {
      SATT(s.T, z, 2, b.pdew, scratch, b.Dvdew, b.xdew, scratch_y, ierr, s.herr);
      if (ierr > 0) return ERRSET(224, 0, a.tag, s.herr, 0.0, 0.0, 0.0, s.ierr, s.herr), false;
    }
  } else if (a.c1 == 'P') {
    b.tbub = 300.0;
    SATP(s.P, z, 1, b.tbub, b.Dlbub, b.Dvdew, b.xdew, b.ybub, ierr, s.herr);
    if (ierr >= 100 && LIBFLAGS.iwater > 0) {
      double p = s.P;
      int ierr_est = 0, ierr_d = 0;
      std::string herr_est;
      SATKEST(3, b.tbub, p, z, b.xdew, b.ybub, ierr_est, herr_est);
      TPRHO(b.tbub, s.P, b.xdew, 1, 0, b.Dlbub, ierr_d, herr_est);
      a.bubble_estimated = true;
      ierr = ierr_est;
    }
    b.tdew = b.tbub;
    if (ierr > 100) return ERRSET(223, 0, a.tag, s.herr, 0.0, 0.0, 0.0, s.ierr, s.herr), false;
    if (a.icomp == 0) {
      b.tdew = 300.0;
      SATP(s.P, z, 2, b.tdew, scratch, b.Dvdew, b.xdew, scratch_y, ierr, s.herr);
      if (ierr > 100) return ERRSET(224, 0, a.tag, s.herr, 0.0, 0.0, 0.0, s.ierr, s.herr), false;
    }
  } else {
    int kr = 0;
    SATD(a.Dg, z, 0, kr, b.tbub, s.P, b.Dlbub, b.Dvdew, b.xdew, b.ybub, ierr, s.herr);
    if (b.Dvdew > b.Dlbub) std::swap(b.Dvdew, b.Dlbub);
    if (ierr >= 100 || b.tbub == 0.0) {
      b.tbub = a.Tcs;
    } else if (std::abs(a.Dg - b.Dlbub) < 0.01) {
      s.ierr = 999;
    }
    s.ierr = ierr >= 100 ? ierr : s.ierr;
    b.tdew = b.tbub;
  }
  return true;
}

// The phases of a state on its bubble (or dew) point: the bulk phase has the
// saturated density of z, the incipient phase its own density at the same T
// and P (the bounds keep only the bulk phases' densities).
void saturated_end_densities(const std::string& tag, const Bounds& b, bool bubble, State& s) {
  s.Dl = b.Dlbub, s.Dv = b.Dvdew;
  double& incipient = bubble ? s.Dv : s.Dl;
  double D = 0.0;
  int ierr = 0;
  std::string herr;
  TPRHO(s.T, s.P, bubble ? s.y : s.x, bubble ? 2 : 1, 0, D, ierr, herr);
  if (ierr >= 100 || !(D > 0.0)) {
    ERRSET(bubble ? 223 : 224, 0, tag, herr, 0.0, 0.0, 0.0, s.ierr, s.herr);
    return;
  }
  incipient = D;
}

enum class Go { kIterate, kExit, kNoConvergence };

// Initial quality and the residuals at the bubble (rb) and dew (rd) sides.
Go initial_quality(Ab2& a, const Bounds& b, State& s, double& rb, double& rd) {
  s.q = a.c2 == 'Q' ? a.b2 : 0.5;
  if (a.c2 == 'P') {
    rb = 1.0 - s.T / b.tbub, rd = 1.0 - s.T / b.tdew;
    if (std::abs(b.tdew - b.tbub) > 1.0) s.q = (s.T - b.tbub) / (b.tdew - b.tbub);
  } else if (a.c2 == 'Q') {
    const double qm = a.kq == 2 ? mass_quality(a.b2, b.xdew, b.ybub) : a.b2;
    rb = qm, rd = qm - 1.0;
  } else {
    const double hb = hsep(a, b.tbub, s.Dl, *a.z), hd = hsep(a, b.tdew, s.Dv, *a.z), dh = hd - hb;
    if (std::abs(dh) > 1e7) {
      s.q = 0.5;
      return Go::kNoConvergence;
    }
    a.scale = std::abs(dh) >= 1.0 ? dh : 1.0;
    rb = (a.b2 - hb) / a.scale, rd = (a.b2 - hd) / a.scale;
    if (std::abs(dh) > 0.001) s.q = (a.b2 - hb) / dh;
  }
  a.q_raw = s.q;
  if (s.q > 1.0) {
    s.q = s.q / 100.0 + 0.95;
    if (s.q > 1.0) s.q = 0.99;
  } else if (s.q < 0.0) {
    s.q = s.q / 100.0 + 0.05;
    if (s.q < 0.0) s.q = 0.01;
  }
  return Go::kIterate;
}

// True when the bounds hold both incipient phases (the dew point's liquid and
// the bubble point's vapour).
bool incipient_phases_known(const Bounds& b) {
  double x_sum = 0.0, y_sum = 0.0;
  for (int i = 1; i <= FLDCONST.nc; ++i) x_sum += b.xdew[i], y_sum += b.ybub[i];
  return std::abs(x_sum - 1.0) < 1e-6 && std::abs(y_sum - 1.0) < 1e-6;
}

// True near the critical point (the dew point's vapour denser than
// kNearCriticalDensities of the bubble point's liquid) when the bounds hold
// both incipient phases.
bool near_critical_bounds(const Bounds& b) {
  return b.Dvdew > kNearCriticalDensities * b.Dlbub && incipient_phases_known(b);
}

// Below kLowPressure, the first split from the K-values between the bounds'
// tie lines: the pressure (or temperature) at which they split z at the start
// quality, and that split's phases.
bool estimate_from_kvalues(Ab2& a, const Bounds& b, State& s, double& iterate) {
  const bool temperature_given = a.c1 == 'T';
  const double bubble = temperature_given ? b.pbub : b.tbub, dew = temperature_given ? b.pdew : b.tdew;
  double value = 0.0;
  if (!MakeTieLineKValues(temperature_given, bubble, dew, *a.z, b.ybub, b.xdew, a.kvalues) ||
      !TieLineIterate(a.kvalues, *a.z, s.q, value))
    return false;
  TieLinePhases(a.kvalues, *a.z, value, s.q, s.x, s.y);
  (temperature_given ? s.P : s.T) = iterate = value;
  a.kvalue_steps = true;
  return true;
}

// First estimate of the phases from the bounds alone: the phases interpolated
// between the bubble and dew points' tie lines at the start quality, with the
// bulk phases' densities, and for T given the pressure interpolated between
// the bubble and dew pressures (the temperature for P given already is). The
// split converges from these about as fast as from the saturation points of
// two trial compositions, which cost more than a pass of the iteration (near
// the critical point, several passes). Below kLowPressure the K-values
// between the tie lines place the first pass instead, unless a run from them
// has failed. False when the bounds lack an incipient phase.
bool estimate_from_bounds(Ab2& a, const Bounds& b, State& s, double& iterate) {
  if (a.icomp != 0 || a.bubble_estimated || !incipient_phases_known(b)) return false;
  if (a.low_pressure && (a.trial_start || !(s.q > kLowPressureInside && s.q < 1.0 - kLowPressureInside)))
    return false;
  if (!(b.Dlbub > 0.0) || !(b.Dvdew > 0.0)) return false;
  s.Dl = b.Dlbub, s.Dv = b.Dvdew;
  if (a.low_pressure && !a.kvalues_refused && estimate_from_kvalues(a, b, s, iterate)) return true;
  PHSPL2(1, 1, s.q, *a.z, b.xdew, b.ybub, s.x, s.y);
  if (a.c1 == 'T') s.P = iterate = (1.0 - s.q) * b.pbub + s.q * b.pdew;
  return true;
}

// Fresh estimate of the phases at the current iterate (T or P first).
void estimate_phases(Ab2& a, Bounds& b, State& s, int k, double qp, double Tp, double& iterate) {
  const CompVec& z = *a.z;
  double c = qp < 0.1 ? 0.02 : 0.002;
  if (k % 2 == 0) c = -c;
  if (k > 0) {
    s.q = (1.0 + c * k * k * k) * qp;
    if (s.q <= 0.0 || s.q >= 1.0) s.q = (1.0 - c * k * k) * qp;
  }
  int ierr = 0;
  std::string herr;
  if (a.c1 != 'D' && near_critical_bounds(b)) {
    // Phases interpolated between the bubble and dew points' tie lines: near
    // the critical point the K-value estimate at (T, P) is far enough off to
    // send the split to a saturated end.
    PHSPL2(1, 1, s.q, z, b.xdew, b.ybub, s.x, s.y);
  } else {
    SAT0EST(s.T, s.P, z, s.x, s.y, ierr, herr);
    if (ierr > 0) PHSPL2(1, 1, s.q, z, b.xdew, b.ybub, s.x, s.y);
  }
  double v1 = 0.0, v2 = 0.0, dl1 = 0.0, dv1 = 0.0, dl2 = 0.0, dv2 = 0.0;
  CompVec scratch{};
  int err1 = 0, err2 = 0;
  if (a.c1 == 'T') {
    SATT(s.T, s.x, 1, v1, dl1, dv1, scratch, b.ybub, err1, herr);
    if (err1 < 100) SATT(s.T, s.y, 2, v2, dl2, dv2, b.xdew, scratch, err2, herr);
    s.P = (1.0 - s.q) * v1 + s.q * v2;
    iterate = s.P;
  } else {
    double p = s.P;
    v1 = v2 = 300.0;
    SATP(s.P, s.x, 1, v1, dl1, dv1, scratch, b.ybub, err1, herr);
    if (err1 >= 100) SATKEST(3, v1, p, s.x, scratch, b.ybub, ierr, herr);
    SATP(s.P, s.y, 2, v2, dl2, dv2, b.xdew, scratch, err2, herr);
    if (err2 >= 100) SATKEST(4, v2, p, s.y, b.xdew, scratch, ierr, herr);
    s.T = (1.0 - s.q) * v1 + s.q * v2;
    if (k > 0 && err1 >= 100) s.T = (1.0 + (k % 3 == 0 ? 0.005 : -0.005) * k) * Tp;
    iterate = s.T;
  }
  auto guard = [](double& d, double fallback, int err) {
    if (d <= 1e-20 || d > 100.0 || err >= 100) d = fallback;
  };
  guard(dl1, b.Dlbub, err1), guard(dv1, b.Dvdew, err1);
  guard(dl2, b.Dlbub, err2), guard(dv2, b.Dvdew, err2);
  s.Dl = 1.0 / ((1.0 - s.q) / dl1 + s.q / dl2);
  s.Dv = 1.0 / ((1.0 - s.q) / dv1 + s.q / dv2);
}

void flash_at(const Ab2& a, State& s) {
  if (a.c1 == 'D') {
    TDFL2(s.T, a.Dg, *a.z, s.P, s.Dl, s.Dv, s.x, s.y, s.q, s.ierr, s.herr);
  } else {
    TPFL2(s.T, s.P, *a.z, s.Dl, s.Dv, s.x, s.y, s.q, s.ierr, s.herr);
  }
}

double residual(const Ab2& a, const State& s) {
  if (a.c2 == 'P') return 1.0 - s.P / a.b2;
  if (a.c2 == 'Q') return a.b2 - (a.kq == 2 ? mass_quality(s.q, s.x, s.y) : s.q);
  return (a.b2 - (1.0 - s.q) * hsep(a, s.T, s.Dl, s.x) - s.q * hsep(a, s.T, s.Dv, s.y)) / a.scale;
}

// A failed flash: move the quality (and for T given the temperature) away from
// the last successful pass.
void recover(Ab2& a, State& s, int k, double qp, double Tp, double& iterate) {
  double c = qp < 0.1 ? 0.002 : 0.0002;
  if (k % 2 == 0) c = -c;
  s.q = (1.0 + c * k * k * k) * qp;
  if (s.q <= 0.0 || s.q >= 1.0) s.q = std::abs((1.0 - c * k * k) * qp);
  for (int n = 0; n < 10 && s.q >= 1.0; ++n) s.q *= 0.5;
  PHSPL2(1, 1, s.q, *a.z, a.xsave, a.ysave, s.x, s.y);
  if (a.c1 != 'T') {
    s.T = (1.0 - c * k) * Tp;
    if (std::abs(a.it.fh[hist::kNewest]) < 1e-4 && s.q > 0.9999 && s.q < 1.0) {
      s.T *= 1.0 - 100.0 * (1.0 - s.q);
      PHSPL2(1, 1, s.q, *a.z, a.xsave, a.ysave, s.x, s.y);
      flash_at(a, s);
    }
    iterate = s.T;
  }
  double factor = 1.01;
  if (k < 3 && s.ierr > 0)
    ITERPRED(iterpred::kRescale, 0, 0, a.it.xh, a.it.fh, factor, 0, a.it.count, a.it.haveNeg, a.it.havePos);
}

// The temperatures of a blend's two-phase states at given pressure lie between
// its bubble and dew points. Steps of the iteration (secants near the steep
// bubble end, the restarts after a failed flash) may leave that span, where no
// split exists; they are brought back to the middle of the narrowest span
// known from the successful passes.
struct TemperatureSpan {
  bool active = false;
  double low = 0.0, high = 0.0, r_low = 0.0;
  TemperatureSpan(const Ab2& a, const Bounds& b)
      : active(a.c1 == 'P' && a.icomp == 0 && !a.bubble_estimated && b.tdew > b.tbub && a.r_bubble != 0.0),
        low(b.tbub), high(b.tdew), r_low(a.r_bubble) {}
  void narrow(double T, double f) {
    if (!active || T <= low || T >= high || f == 0.0) return;
    if ((f > 0.0) == (r_low > 0.0)) low = T;
    else high = T;
  }
  void keep_inside(double& T) const {
    if (active && (T <= low || T >= high)) T = 0.5 * (low + high);
  }
};

// Residual a pass is accepted with. A quality residual dq leaves the balance
// of z off by dq max|y_i - x_i|: where the phases differ little (a
// near-azeotrope, whose split resolves q to some 1e-6 only) a larger dq
// still closes the balance to 1e-9.
double accepted_residual(const Ab2& a, const State& s) {
  if (a.c2 == 'P') return a.tol;
  if (a.c2 != 'Q') {
    // h, s or e over the span of the bounds: a miss of kCaloricMiss of the
    // value itself (or of R T, R) is well inside what the state must reproduce.
    const double size = std::max(std::abs(a.b2), a.c2 == 'S' ? kGasConstantMolar : kGasConstantMolar * s.T);
    const double miss = a.c1 == 'P' && !a.low_pressure ? kCaloricMissAtPressure : kCaloricMiss;
    double accepted = std::min(kLoosestQuality, miss * size / std::abs(a.scale));
    // The residual is a fraction of the span between the saturated ends, over
    // which T moves by the glide: near the critical point that span is small
    // against h or s itself (R455A at 4493 kPa: s 144, span 6.8 J/(mol K),
    // glide 1.7 K, a miss of 3e-8 of s was 1.1e-6 K).
    if (a.c1 == 'P' && !a.low_pressure) accepted = std::min(accepted, kTemperatureMiss / (a.bounds_span * s.T));
    return std::max(a.tol, accepted);
  }
  double gap = 0.0;
  for (int i = 1; i <= FLDCONST.nc; ++i) gap = std::max(gap, std::abs(s.y[i] - s.x[i]));
  return gap > 0.0 ? std::max(a.tol, std::min(kLoosestQuality, kBalance / gap)) : a.tol;
}

// The last successful pass: iterate and residual.
struct Pass {
  bool set = false;
  double x = 0.0, f = 0.0;
};

// Close to the root the residual is smooth in the iterate, and a full secant
// step through the last two passes converges superlinearly; the predictor
// shortens every small step by a quarter and so converges only linearly (a
// factor of four per pass, some 14 passes from the bounds to 1e-9).
// The step stays within the bracket of the root once there is one.
void full_secant(const Pass& last, const IterState& it, double current, double f, double& next) {
  if (!last.set || !(std::abs(f) < kSecantZone) || f == last.f) return;
  const double x = current - f * (current - last.x) / (f - last.f);
  if (!std::isfinite(x) || x <= 0.0 || std::abs(x - current) > 2.0 * std::abs(current - last.x)) return;
  if (it.haveNeg && it.havePos) {
    const double lo = std::min(it.xh[hist::kNegBest], it.xh[hist::kPosBest]);
    const double hi = std::max(it.xh[hist::kNegBest], it.xh[hist::kPosBest]);
    if (x <= lo || x >= hi) return;
  }
  next = x;
}

// The iterate as a quadratic in the residual through three passes (x, f),
// at residual 0; NaN when two residuals coincide.
double inverse_quadratic(double x0, double f0, double x1, double f1, double x2, double f2) {
  if (f0 == f1 || f0 == f2 || f1 == f2) return std::nan("");
  return x0 * f1 * f2 / ((f0 - f1) * (f0 - f2)) + x1 * f0 * f2 / ((f1 - f0) * (f1 - f2)) +
         x2 * f0 * f1 / ((f2 - f0) * (f2 - f1));
}

// With both saturated ends known, the step through the current pass, the
// one before (or at the first pass the other end) and the end of opposite
// residual: the iterate as a quadratic in the residual converges faster than
// the secant, and at the first pass, where there is no secant yet, it leaves
// the second pass some hundred times closer to the root than the shared
// predictor's shortened step. Taken only where it falls between the current
// pass and the nearest iterate of opposite residual.
void quadratic_step(const Ab2& a, const Pass& last, double current, double f, double& next) {
  if (!a.ends_known || f == 0.0 || (a.r_bubble > 0.0) == (a.r_dew > 0.0)) return;
  if (last.set && !(std::abs(f) < kSecantZone)) return;
  const bool bubble_opposite = (a.r_bubble > 0.0) != (f > 0.0);
  const double x_end = bubble_opposite ? a.x_bubble : a.x_dew, f_end = bubble_opposite ? a.r_bubble : a.r_dew;
  const double x_near = last.set ? last.x : (bubble_opposite ? a.x_dew : a.x_bubble);
  const double f_near = last.set ? last.f : (bubble_opposite ? a.r_dew : a.r_bubble);
  const double x = inverse_quadratic(x_end, f_end, x_near, f_near, current, f);
  double other = x_end;  // nearest iterate of opposite residual
  if (last.set && (last.f > 0.0) != (f > 0.0)) other = last.x;
  if (std::isfinite(x) && x > std::min(current, other) && x < std::max(current, other)) next = x;
}

// Below kLowPressure, started from the bounds: the step in the vapour fraction
// at which the bounds' K-values split z. The residual is nearly linear in that
// fraction where it bends sharply in the pressure (the splits' own vapour
// fraction follows the K-values' one closely): from the first pass the
// residual's own change (a fraction of the span of the saturated ends), then
// the secant through the last two passes, kept inside the bracket of the root.
// False when the step leads beyond a saturated end, or the K-values place no
// split: there they do not describe the splits (a second liquid branch, R503
// or R508B near 120 K).
bool kvalue_step(Ab2& a, double current, double f, double& next) {
  double q = 0.0;
  if (!TieLineQuality(a.kvalues, *a.z, current, q)) return false;
  // The residual has the bubble point's sign where the fraction lies below the root.
  ((f > 0.0) == (a.r_bubble > 0.0) ? a.model_low : a.model_high) = q;
  double q_next = q + (a.r_bubble > 0.0 ? f : -f);
  if (a.model_last_set && f != a.model_last_f) q_next = q - f * (q - a.model_last_q) / (f - a.model_last_f);
  a.model_last_set = true, a.model_last_q = q, a.model_last_f = f;
  if (!(q_next > 0.0 && q_next < 1.0)) return false;
  if (!(q_next > a.model_low && q_next < a.model_high)) q_next = 0.5 * (a.model_low + a.model_high);
  double value = 0.0;
  if (!TieLineIterate(a.kvalues, *a.z, q_next, value)) return false;
  next = value;
  return true;
}

// The iterate from the known points of the residual: the inverse quadratic
// through the nearest point of each sign and the next nearest, where it
// falls between the first two; the secant between them otherwise. NaN
// without points of both signs.
double from_points(const Ab2::Known* known, int count) {
  int neg = -1, pos = -1;
  const auto size = [known](int i) { return std::abs(known[i].f); };
  for (int i = 0; i < count; ++i) {
    const double f = known[i].f;
    if (f == 0.0) return known[i].x;
    int& side = f < 0.0 ? neg : pos;
    if (side < 0 || size(i) < size(side)) side = i;
  }
  if (neg < 0 || pos < 0) return std::nan("");
  int third = -1;
  for (int i = 0; i < count; ++i) {
    if (i != neg && i != pos && (third < 0 || size(i) < size(third))) third = i;
  }
  const auto& n = known[neg];
  const auto& p = known[pos];
  double x = std::nan("");
  if (third >= 0) {
    const auto& t = known[third];
    x = inverse_quadratic(n.x, n.f, p.x, p.f, t.x, t.f);
  }
  if (!(x > std::min(n.x, p.x) && x < std::max(n.x, p.x))) x = n.x - n.f * (p.x - n.x) / (p.f - n.f);
  return x;
}

// The iterate as a polynomial in the residual through the known points
// nearest to the root (the nearest of each sign and the next nearest, up to
// kFitPoints), where it falls between the nearest of each sign; from_points
// otherwise. The temperature is a smooth function of h, s or e across the
// glide: through up to five points the first pass lands within the accepted
// residual in a third more of a coil's flashes than through three.
double from_known_points(const Ab2& a) {
  const Ab2::Known* known = a.known.data();
  const int count = a.n_known;
  std::array<int, kFitPoints> pick{};
  int n_pick = 0;
  const auto nearest = [&](auto admit) {
    int best = -1;
    for (int i = 0; i < count; ++i) {
      if (!admit(known[i].f) || std::find(pick.begin(), pick.begin() + n_pick, i) != pick.begin() + n_pick) continue;
      if (best < 0 || std::abs(known[i].f) < std::abs(known[best].f)) best = i;
    }
    return best;
  };
  const int neg = nearest([](double f) { return f < 0.0; }), pos = nearest([](double f) { return f > 0.0; });
  if (neg < 0 || pos < 0) return from_points(known, count);
  pick[0] = neg, pick[1] = pos, n_pick = 2;
  while (n_pick < kFitPoints) {
    const int next = nearest([](double) { return true; });
    if (next < 0) break;
    pick[static_cast<std::size_t>(n_pick++)] = next;
  }
  double x = 0.0;
  for (int m = 0; m < n_pick; ++m) {
    const Ab2::Known& pm = known[pick[static_cast<std::size_t>(m)]];
    double weight = 1.0;
    for (int k = 0; k < n_pick; ++k) {
      const double fk = known[pick[static_cast<std::size_t>(k)]].f;
      if (k != m) weight *= fk / (fk - pm.f);
    }
    x += weight * pm.x;
  }
  const double lo = std::min(known[neg].x, known[pos].x), hi = std::max(known[neg].x, known[pos].x);
  return x > lo && x < hi ? x : from_points(known, count);
}

// Slope of the residual at x from the mapped points: the derivative of the
// quadratic through the three nearest to x. NaN when fewer than three.
double mapped_slope(const Ab2& a, double x) {
  if (a.n_mapped < 3) return std::nan("");
  std::array<int, 3> near{-1, -1, -1};
  const auto distance = [&a, x](int m) { return std::abs(a.mapped[static_cast<std::size_t>(m)].x - x); };
  for (int& pick : near) {
    for (int i = 0; i < a.n_mapped; ++i) {
      if (i == near[0] || i == near[1]) continue;
      if (pick < 0 || distance(i) < distance(pick)) pick = i;
    }
  }
  const auto& p0 = a.mapped[static_cast<std::size_t>(near[0])];
  const auto& p1 = a.mapped[static_cast<std::size_t>(near[1])];
  const auto& p2 = a.mapped[static_cast<std::size_t>(near[2])];
  if (p0.x == p1.x || p0.x == p2.x || p1.x == p2.x) return std::nan("");
  // Derivative at x of the Lagrange quadratic through the three points.
  return p0.f * ((x - p1.x) + (x - p2.x)) / ((p0.x - p1.x) * (p0.x - p2.x)) +
         p1.f * ((x - p0.x) + (x - p2.x)) / ((p1.x - p0.x) * (p1.x - p2.x)) +
         p2.f * ((x - p0.x) + (x - p1.x)) / ((p2.x - p0.x) * (p2.x - p1.x));
}

// The first pass from the states kept at the pressure: the temperature from
// the known points, the phases interpolated in temperature between the two
// kept states nearest to it (the split's Newton iteration then starts some
// 1e-5 off rather than 1e-3), or those of the one state kept.
void estimate_from_isobar(const Ab2& a, State& s, double& iterate) {
  const TwoPhaseState* first = nullptr;
  const TwoPhaseState* second = nullptr;
  for (int i = 0; i < a.isobar->count; ++i) {
    const TwoPhaseState& kept = a.isobar->states[static_cast<std::size_t>(i)];
    const double d = std::abs(kept.T - iterate);
    if (first == nullptr || d < std::abs(first->T - iterate)) {
      second = first, first = &kept;
    } else if (second == nullptr || d < std::abs(second->T - iterate)) {
      second = &kept;
    }
  }
  s.T = iterate;
  s.x = first->x, s.y = first->y, s.Dl = first->Dl, s.Dv = first->Dv, s.q = first->q;
  if (second == nullptr || second->T == first->T) return;
  const double w = (iterate - first->T) / (second->T - first->T);
  if (!(std::abs(w) <= 2.0)) return;  // no extrapolation far beyond the two
  const auto between = [w](double u, double v) { return u + w * (v - u); };
  CompVec x{}, y{};
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    x[i] = between(first->x[i], second->x[i]);
    y[i] = between(first->y[i], second->y[i]);
    if (!(x[i] > 0.0 && x[i] < 1.0 && y[i] > 0.0 && y[i] < 1.0) && (*a.z)[i] > 0.0) return;
  }
  const double Dl = between(first->Dl, second->Dl), Dv = between(first->Dv, second->Dv);
  const double q = between(first->q, second->q);
  if (!(Dl > Dv && Dv > 0.0 && q > 0.0 && q < 1.0)) return;
  s.x = x, s.y = y, s.Dl = Dl, s.Dv = Dv, s.q = q;
}

// The first pass from a nearby pressure's kept states: the phases of the one
// nearest in its fraction of the glide.
void estimate_from_neighbour(const Ab2& a, const Bounds& b, State& s, double& iterate) {
  const double theta = (iterate - b.tbub) / (b.tdew - b.tbub);
  int nearest = -1;
  for (int i = 0; i < a.neighbour->count; ++i) {
    const auto d = [&a, theta](int m) { return std::abs(a.mapped_q[static_cast<std::size_t>(m + 2)] - theta); };
    if (nearest < 0 || d(i) < d(nearest)) nearest = i;
  }
  const TwoPhaseState& kept = a.neighbour->states[static_cast<std::size_t>(nearest)];
  s.T = iterate;
  s.x = kept.x, s.y = kept.y, s.Dl = kept.Dl, s.Dv = kept.Dv, s.q = kept.q;
}

Go iterate(Ab2& a, Bounds& b, State& s, double& iter_value) {
  const double P0 = s.P, T0 = s.T;
  double Tp = s.T, qp = s.q;
  int k = 0, reestimate = -1;
  TemperatureSpan span_T(a, b);
  Pass last;
  double retry_at = 0.0;  // temperature of the pass after a failed split, 0 for a fresh estimate
  double first_f = 0.0;   // magnitude of the first successful pass's residual
  for (int j = 1; j <= kMaxPasses; ++j) {
    if (a.bounds_start && j > kBoundsStartPasses && !(std::abs(a.it.fh[hist::kNewest]) <= kNotClosingIn * first_f))
      break;
    TOLX10(a.tol, j, 10, 15, 22, 30, 35);
    a.tol = std::min(a.tol, kLoosestTolerance);
    if (a.c1 == 'T') s.P = iter_value;
    else s.T = iter_value;
    if (a.c1 != 'D' && (j == 1 || reestimate >= 1)) {
      if (j == 1 && a.isobar != nullptr) estimate_from_isobar(a, s, iter_value);
      else if (j == 1 && a.neighbour != nullptr) estimate_from_neighbour(a, b, s, iter_value);
      else if (j == 1 && estimate_from_bounds(a, b, s, iter_value)) a.bounds_start = a.low_pressure;
      else estimate_phases(a, b, s, k, qp, Tp, iter_value);
      reestimate = 0;
      if (retry_at > 0.0) s.T = iter_value = retry_at;
    }
    retry_at = 0.0;
    const double tried = iter_value;
    flash_at(a, s);
    if (s.q > -1e-6 && s.q < 0.0) s.q = std::abs(s.q);
    if (s.q > 1.0 && s.q < 1.000001) s.q = 2.0 - s.q;
    if (s.q == 0.0 || s.q == 1.0) {
      int ierr = 0;
      std::string herr;
      SAT0EST(s.T, s.P, *a.z, s.x, s.y, ierr, herr);
      if (ierr > 0) PHSPL2(1, 1, s.q, *a.z, a.xsave, a.ysave, s.x, s.y);
      if (NONZERO(s.q)) flash_at(a, s);
    }
    if (s.ierr >= 100) {
      // Near the critical point every failed split costs the full effort of
      // the saturation routine and the substitution; a run of them means the
      // iteration has left the region where a split exists.
      if (++k > kMaxFailedPasses) break;
      recover(a, s, k, qp, Tp, iter_value);
    }
    // A bracket collapsed while the residual is still large: rescale. Within
    // the narrow span of a near-azeotrope the bracket must first shrink to a
    // matching fraction of that span.
    const double span = DIVZ(a.it.xh[hist::kNegBest] - a.it.xh[hist::kPosBest], iter_value);
    if (std::abs(span) < std::min(1e-8, 1e-5 * a.bounds_span) && std::abs(a.it.fh[hist::kNewest]) > 1e-5) {
      double factor = 1.01;
      ITERPRED(iterpred::kRescale, 0, 0, a.it.xh, a.it.fh, factor, j, a.it.count, a.it.haveNeg, a.it.havePos);
    }
    if (s.ierr >= 100) {
      if (a.c1 == 'P') iter_value = 1.0001 * s.T;
      // A failed split between a successful pass and the root (a secant step
      // very close to a saturated end): halve the step rather than restart
      // from the middle of the span.
      if (a.c1 == 'P' && last.set && span_T.active) retry_at = iter_value = 0.5 * (last.x + tried);
      span_T.keep_inside(iter_value);
      if (a.c1 != 'D') ++reestimate, s.q = qp;
      continue;
    }
    qp = s.q, Tp = s.T;
    a.xsave = s.x, a.ysave = s.y;
    const double f = residual(a, s);
    if (a.c2 != 'P' && a.c2 != 'Q' && std::abs(f - a.it.fh[hist::kNewest]) < 1e-10 && iter_value < 1e-10) {
      ++reestimate;
      a.it.haveNeg = a.it.havePos = false;
      a.it.fh[hist::kNegBest] = -1e20, a.it.fh[hist::kPosBest] = 1e20;
      if (a.c1 == 'T') iter_value = P0;
      else a.it.xh[hist::kOlder] = T0;
      k = 0;
      continue;
    }
    // A first pass placed by the states kept at this or a nearby pressure is
    // a step of the iteration already: its split is accepted as any other.
    if (std::abs(f) < accepted_residual(a, s) && (j > 1 || a.isobar != nullptr || a.neighbour != nullptr)) {
      if (a.ends_known && a.c1 == 'P' && a.c2 != 'Q' && a.c2 != 'P' && s.ierr == 0) {
        const IsobarEnds ends{a.x_bubble, a.x_dew, a.b2 - a.r_bubble * a.scale, a.b2 - a.r_dew * a.scale};
        KeepIsobarState(s.P, *a.z, a.ib, ends, {a.b2, s.T, a.b2 - f * a.scale, s.q, s.Dl, s.Dv, s.x, s.y});
      }
      return Go::kExit;
    }
    if (first_f == 0.0) first_f = std::abs(f);
    span_T.narrow(s.T, f);
    a.it.xh[hist::kNewest] = iter_value;
    a.it.fh[hist::kNewest] = f;
    const double current = iter_value;
    ITERPRED(iterpred::kPredict, 0, 0, a.it.xh, a.it.fh, iter_value, j, a.it.count, a.it.haveNeg, a.it.havePos);
    if (a.c1 == 'D' && j == 1) iter_value = 0.95 * current;
    if (a.c1 != 'D') full_secant(last, a.it, current, f, iter_value);
    if (a.c1 != 'D') quadratic_step(a, last, current, f, iter_value);
    if (a.isobar != nullptr) {
      add_known(a, current, f);
      const double x = from_known_points(a);
      if (std::isfinite(x)) iter_value = x;
    }
    if (a.neighbour != nullptr && j == 1) {
      // A Newton step with the mapped points' slope.
      const double slope = mapped_slope(a, current);
      const double x = current - f / slope;
      if (std::isfinite(x) && x > b.tbub && x < b.tdew) iter_value = x;
    }
    if (a.kvalue_steps && !kvalue_step(a, current, f, iter_value)) break;
    last = {true, current, f};
    span_T.keep_inside(iter_value);
    k = 0;
  }
  s.q = qp;
  return Go::kNoConvergence;
}

// The iteration, and below kLowPressure, where it started from the bounds and
// did not converge, once more from the start: from the bounds' tie lines alone
// where their K-values placed the passes, and then with the trial compositions.
Go iterate_from_start(Ab2& a, Bounds& b, State& s, double iter_value) {
  if (!a.low_pressure) return iterate(a, b, s, iter_value);
  const Ab2 start = a;
  const double T = s.T, P = s.P, Dl = s.Dl, Dv = s.Dv, q = s.q;
  const CompVec x = s.x, y = s.y, ybub = b.ybub, xdew = b.xdew;
  const int ierr = s.ierr;
  const std::string herr = s.herr;
  const auto run_again = [&]() {
    s.T = T, s.P = P, s.Dl = Dl, s.Dv = Dv, s.q = q, s.x = x, s.y = y, s.ierr = ierr, s.herr = herr;
    b.ybub = ybub, b.xdew = xdew;
    double value = iter_value;
    return iterate(a, b, s, value);
  };
  double value = iter_value;
  Go result = iterate(a, b, s, value);
  if (result != Go::kExit && a.kvalue_steps) {
    a = start;
    a.kvalues_refused = true;
    result = run_again();
  }
  if (result == Go::kExit || !a.bounds_start) return result;
  a = start;
  a.trial_start = true;
  return run_again();
}

void no_convergence(Ab2& a, const Bounds& b, State& s, double P0, double T0) {
  s.x = *a.z, s.y = *a.z;
  s.Dl = b.Dlbub, s.Dv = b.Dvdew;
  if (a.c1 == 'T') s.P = P0;
  if (a.c1 == 'P') s.T = T0;
  // Even within 0.5 % of a saturation boundary the state left here (x = y = z
  // with the saturated densities) is no state of the blend: an error.
  ERRSET(226, 0, a.tag, " ", 0.0, 0.0, 0.0, s.ierr, s.herr);
}

// The states kept at a nearby pressure, mapped on this pressure's glide: a
// state's fraction of the glide in temperature and in value kept. The ends
// are mapped points too, exact ones. Returns the number of points.
int mapped_points(const Ab2& a, const TwoPhaseIsobarStore::Slot& slot, double rb, double rd, Ab2::Known* points,
                  double* fractions) {
  const IsobarEnds& e = slot.ends;
  const double vb = a.b2 - rb * a.scale, vd = a.b2 - rd * a.scale;
  points[0] = {a.x_bubble, rb}, points[1] = {a.x_dew, rd};
  fractions[0] = 0.0, fractions[1] = 1.0;
  int n = 2;
  for (int i = 0; i < slot.count; ++i) {
    const TwoPhaseState& kept = slot.states[static_cast<std::size_t>(i)];
    const double theta = (kept.T - e.t_bubble) / (e.t_dew - e.t_bubble);
    const double phi = (kept.value - e.v_bubble) / (e.v_dew - e.v_bubble);
    const double T = a.x_bubble + theta * (a.x_dew - a.x_bubble), v = vb + phi * (vd - vb);
    fractions[n] = theta;
    points[n++] = {T, (a.b2 - v) / a.scale};
  }
  return n;
}

// Smallest residual of the mapped states (the ends excluded).
double nearest_mapped_residual(const Ab2::Known* points, int count) {
  double f = 1.0;
  for (int i = 2; i < count; ++i) f = std::min(f, std::abs(points[i].f));
  return f;
}

// The first temperature from the mapped points of the nearest pressure alone
// misses by a fraction of the glide that grows with the distance of the
// pressures (some 4e-5 of the span at 0.25 %): the mapping is exact at the
// kept pressure. Mapped from a second kept pressure as well, the two
// temperatures extrapolated to this pressure cancel that first-order miss,
// where both kept pressures hold a state near the root (the interpolation
// between their states then adds no miss of its own) and the extrapolation
// does not reach far beyond them.
double two_pressure_start(const Ab2& a, double P, double rb, double rd, double t_nearest) {
  const TwoPhaseIsobarStore::Slot* second = NeighbourIsobar(P, *a.z, a.ib, kNeighbourPressure, a.neighbour);
  if (second == nullptr) return t_nearest;
  std::array<Ab2::Known, 2 + kIsobarStatesPerSlot> points{};
  std::array<double, 2 + kIsobarStatesPerSlot> fractions{};
  const int n = mapped_points(a, *second, rb, rd, points.data(), fractions.data());
  const double t_second = from_points(points.data(), n);
  const double p1 = a.neighbour->p, p2 = second->p;
  const bool near_root = nearest_mapped_residual(a.mapped.data(), a.n_mapped) < kMappedNearRoot &&
                         nearest_mapped_residual(points.data(), n) < kMappedNearRoot;
  if (!std::isfinite(t_second) || !near_root || std::abs(P - p2) > kLongestReach * std::abs(p1 - p2))
    return t_nearest;
  const double t = ((P - p2) * t_nearest - (P - p1) * t_second) / (p1 - p2);
  return t > a.x_bubble && t < a.x_dew ? t : t_nearest;
}

void neighbour_points(Ab2& a, const State& s, double rb, double rd) {
  a.neighbour = NeighbourIsobar(s.P, *a.z, a.ib, kNeighbourPressure);
  if (a.neighbour == nullptr) return;
  a.n_mapped = mapped_points(a, *a.neighbour, rb, rd, a.mapped.data(), a.mapped_q.data());
  const double x = from_points(a.mapped.data(), a.n_mapped);
  if (!std::isfinite(x) || !(x > a.x_bubble && x < a.x_dew)) {
    a.neighbour = nullptr, a.n_mapped = 0;
    return;
  }
  a.neighbour_start = two_pressure_start(a, s.P, rb, rd, x);
}

// The states kept at the pressure, with the ends, as known points of the
// residual (none when no state is kept, or the points do not bracket the root).
void isobar_points(Ab2& a, const State& s, double rb, double rd) {
  const IsobarEnds ends{a.x_bubble, a.x_dew, a.b2 - rb * a.scale, a.b2 - rd * a.scale};
  a.isobar = IsobarStates(s.P, *a.z, a.ib, ends);
  if (a.isobar == nullptr || a.isobar->count == 0) {
    a.isobar = nullptr;
    neighbour_points(a, s, rb, rd);
    return;
  }
  add_known(a, a.x_bubble, rb);
  add_known(a, a.x_dew, rd);
  for (int i = 0; i < a.isobar->count; ++i) {
    const TwoPhaseState& kept = a.isobar->states[static_cast<std::size_t>(i)];
    add_known(a, kept.T, (a.b2 - kept.value) / a.scale);
    if (kept.given == a.b2) a.repeat = &kept;
  }
  if (!std::isfinite(from_known_points(a))) a.isobar = nullptr, a.repeat = nullptr, a.n_known = 0;
}

// Steps between the bounds and the exit. Returns false for the quiet early
// return of a "DP" state on the saturated-liquid density.
bool solve(Ab2& a, Bounds& b, State& s, int ksat) {
  XYINIT(a.icomp, *a.z, s.x, s.y);
  int ierr0 = 0;
  std::string herr0;
  SATMAXTP(a.icomp, *a.z, a.Tcs, a.Pcs, a.Dcs, ierr0, herr0);
  double tmax = 0.0, dmax = 0.0, pmax = 0.0;
  MODLIMIT("EOS", *a.z, a.Tmin, tmax, dmax, pmax);
  double x0 = 0.0;
  ITERPRED(iterpred::kReset, 0, 0, a.it.xh, a.it.fh, x0, 0, a.it.count, a.it.haveNeg, a.it.havePos);
  if (ksat != 1) {
    if (!saturation_bounds(a, b, s)) return true;
    if (s.ierr == 999 && a.ncode == "DP" && a.b2 > s.P) return false;
  }
  a.xsave = b.xdew, a.ysave = b.ybub;
  if (ISZERO(b.Dvdew)) b.Dvdew = 0.5 * a.Dcs;
  if (ISZERO(b.Dlbub)) b.Dlbub = 2.0 * a.Dcs;
  s.Dl = b.Dlbub > 0.0 ? b.Dlbub : 2.0 * a.Dcs;
  s.Dv = b.Dvdew > 0.0 ? b.Dvdew : 0.2 * a.Dcs;
  double xb = 0.0, xd = 0.0, d = 1e-8;
  const bool density_first = a.c1 == 'D' && a.ncode != "DP";
  if (a.c1 == 'T') {
    s.P = b.pbub, b.tbub = b.tdew = s.T;
    xb = b.pbub, xd = b.pdew, d = DIVZ(b.pbub, b.pdew) - 1.0;
  } else if (!density_first) {
    s.T = 0.5 * (b.tbub + b.tdew);
    xb = b.tbub, xd = b.tdew, d = b.tdew / b.tbub - 1.0;
  } else {
    s.T = b.tbub, b.tdew = b.tbub;
    s.x = b.xdew, s.y = b.ybub;
    a.it.xh[hist::kLowBound] = a.Tmin;
    a.it.xh[hist::kHighBound] = a.icomp > 0 ? std::min(1.01 * b.tbub, a.Tcs) : 1.01 * b.tbub;
    xb = xd = b.tbub;
    if (a.ncode == "DQ" && (std::abs(s.q) < 1e-12 || std::abs(s.q - 1.0) < 1e-9)) {
      if (s.q > 0.99 && a.Dg >= a.Dcs) ERRSET(223, 0, a.tag, s.herr, 0.0, 0.0, 0.0, s.ierr, s.herr);
      else if (s.q < 0.01 && a.Dg <= a.Dcs) ERRSET(224, 0, a.tag, s.herr, 0.0, 0.0, 0.0, s.ierr, s.herr);
      return true;
    }
  }
  if (std::abs(d) < 1e-8) d = 1e-8;
  a.bounds_span = std::abs(d);
  // Density-first states have no span of the bounds; their tolerance is fixed.
  // Otherwise a narrow span (a near-azeotrope) resolves the quality only to
  // some 1e-13 / d, but never looser than the states must reproduce.
  a.tol = density_first ? 1e-8 : std::max(1e-9, std::min(kLoosestTolerance, 1e-12 / d));
  double rb = 0.0, rd = 0.0;
  const double P0 = s.P, T0 = s.T;
  if (initial_quality(a, b, s, rb, rd) == Go::kNoConvergence) {
    no_convergence(a, b, s, P0, T0);
    return true;
  }
  const bool boundary = std::abs(rb) < a.tol || std::abs(rd) < a.tol;
  if (boundary && a.c2 != 'Q' && a.c2 != 'P' && (a.c1 == 'D' || a.icomp > 0)) {
    s.T = b.tbub;
    return true;
  }
  double iter_value = 0.0;
  if (a.c1 == 'D') {
    iter_value = 0.95 * b.tbub < a.Tmin ? 0.5 * (b.tbub + a.Tmin) : 0.95 * b.tbub;
    if (a.icomp == 0 && a.c2 != 'Q') {
      record(a, b.tbub, a.Dg < a.Dcs ? rd : rb);
      iter_value = b.tbub;
    }
  } else if (a.icomp > 0) {
    if (LIBFLAGS.ppfflag[a.icomp] != 1) {
      const bool caloric = a.c2 == 'H' || a.c2 == 'S' || a.c2 == 'E';
      if (caloric && (a.q_raw > 1.0 || a.q_raw < 0.0)) {
        // A value outside the saturated range gives the saturated end state,
        // not a made-up quality inside the dome.
        s.q = a.q_raw > 1.0 ? 1.0 : 0.0;
        ERRSET(-17, kCustomText, a.tag, "Input value lies outside the two-phase region; the saturated state "
               "is returned.", 0.0, 0.0, 0.0, s.ierr, s.herr);
      }
      return true;
    }
    if (a.c1 == 'P') QITER2(s.T, s.P, s.q, a.b2, a.ib, s.Dl, s.Dv, s.ierr, s.herr);
    else s.P = (1.0 - s.q) * b.pbub + s.q * b.pdew;
    return true;
  } else if (boundary) {
    const bool bubble = std::abs(rb) < a.tol;
    if (a.c1 == 'P') s.T = bubble ? b.tbub : b.tdew;
    else s.P = bubble ? b.pbub : b.pdew;
    s.x = bubble ? *a.z : b.xdew;
    s.y = bubble ? b.ybub : *a.z;
    s.q = bubble ? 0.0 : 1.0;
    s.ierr = 0;
    saturated_end_densities(a.tag, b, bubble, s);
    return true;
  } else {
    if (!(a.c1 == 'P' && a.bubble_estimated)) record(a, xb, rb);
    record(a, xd, rd);
    a.r_bubble = rb;
    // Near the critical point the residual bends too sharply between the ends
    // for a quadratic through them.
    a.low_pressure = (a.c1 == 'T' ? std::min(b.pbub, b.pdew) : s.P) < kLowPressure;
    a.ends_known = !(a.c1 == 'P' && a.bubble_estimated) && !near_critical_bounds(b) && !a.low_pressure;
    a.x_bubble = xb, a.x_dew = xd, a.r_dew = rd;
    if (a.ends_known && a.c1 == 'P' && a.c2 != 'Q' && a.c2 != 'P') isobar_points(a, s, rb, rd);
    if (a.isobar != nullptr) {
      s.T = iter_value = from_known_points(a);
    } else if (a.neighbour != nullptr) {
      s.T = iter_value = a.neighbour_start;
    } else if (a.c1 == 'T') {
      iter_value = 0.5 * (b.pbub + b.pdew);
    } else {
      // A narrow span (a near-azeotrope) is iterated all the same: its phases
      // differ in composition although their temperatures barely do.
      s.T = s.q * b.tdew + (1.0 - s.q) * b.tbub;
      iter_value = s.T;
    }
  }
  if (a.repeat != nullptr) {
    const TwoPhaseState& kept = *a.repeat;
    s.T = kept.T, s.q = kept.q, s.Dl = kept.Dl, s.Dv = kept.Dv, s.x = kept.x, s.y = kept.y;
    s.ierr = 0;
    s.herr.clear();  // as the split of a converged pass leaves it
    return true;
  }
  const double P_start = s.P, T_start = s.T;
  if (iterate_from_start(a, b, s, iter_value) == Go::kNoConvergence) no_convergence(a, b, s, P_start, T_start);
  return true;
}

}  // namespace

void XYINIT(int& icomp, const CompVec& z, CompVec& x, CompVec& y) {
  PURECMP(z, icomp);
  const int nc = FLDCONST.nc;
  for (int i = 1; i <= nc; ++i) {
    x[i] = icomp == 0 ? z[i] : 0.0;
    y[i] = x[i];
  }
  if (icomp > 0) x[icomp] = y[icomp] = 1.0;
}

void ABFL2(const std::string& ab, double a, double b, const CompVec& z, int kq, int ksat, double& tbub,
           double& tdew, double& pbub, double& pdew, double& Dlbub, double& Dvdew, CompVec& ybub, CompVec& xdew,
           double& T, double& P, double& Dl, double& Dv, CompVec& x, CompVec& y, double& q, int& ierr,
           std::string& herr) {
  Ab2 work;
  work.z = &z, work.kq = kq;
  GETINPUTS(ab, work.ncode, work.c1, work.c2, work.ia, work.ib, a, b, work.a2, work.b2, T, work.Dg, P, ierr, herr);
  if (ierr > 0) return;
  if (work.c2 == 'Q') q = work.b2;
  if (work.ncode == "TP") return TPFL2(T, P, z, Dl, Dv, x, y, q, ierr, herr);
  if (work.ncode == "TD") return TDFL2(T, work.Dg, z, P, Dl, Dv, x, y, q, ierr, herr);
  work.tag = work.ncode + "FL2";
  Bounds bounds{tbub, tdew, pbub, pdew, Dlbub, Dvdew, ybub, xdew};
  State state{T, P, Dl, Dv, x, y, q, ierr, herr};
  {
    NestingGuard nested;
    if (!solve(work, bounds, state, ksat)) return;
    if (q > 1.0 && q < 1.000001) q = 1.0;
    if (q > -1e-6 && q < 1e-100) q = 0.0;
    if (ierr >= 100) q = 999.0;
    if (work.c2 == 'Q') q = work.b2;
  }
  QCODE(T, P, work.Dg, work.Tcs, work.Pcs, work.Dcs, q);
  GETERRMSG(ierr, herr);
}

}  // namespace valmeko

namespace valmeko {
namespace {

// Wrappers with the pressure first: the bounds at P are kept by the caller.
void pressure_first(const char* code, double P, double b, const CompVec& z, int kq, int ksat, double& tbub,
                    double& tdew, double& Dlbub, double& Dvdew, CompVec& ybub, CompVec& xdew, double& T, double& Dl,
                    double& Dv, CompVec& x, CompVec& y, double& q, int& ierr, std::string& herr) {
  double pbub = 0.0, pdew = 0.0, p = P;
  ABFL2(code, P, b, z, kq, ksat, tbub, tdew, pbub, pdew, Dlbub, Dvdew, ybub, xdew, T, p, Dl, Dv, x, y, q, ierr,
        herr);
}

void temperature_first(const char* code, double T, double b, const CompVec& z, int kq, int ksat, double& pbub,
                       double& pdew, double& Dlbub, double& Dvdew, CompVec& ybub, CompVec& xdew, double& P,
                       double& Dl, double& Dv, CompVec& x, CompVec& y, double& q, int& ierr, std::string& herr) {
  double tbub = 0.0, tdew = 0.0, t = T;
  ABFL2(code, T, b, z, kq, ksat, tbub, tdew, pbub, pdew, Dlbub, Dvdew, ybub, xdew, t, P, Dl, Dv, x, y, q, ierr,
        herr);
}

// Density-first wrappers keep their bounds between calls in their own block.
void density_first(const char* code, double D, double b, const CompVec& z, int kq, double& T, double& P, double& Dl,
                   double& Dv, CompVec& x, CompVec& y, double& q, int& ierr, std::string& herr) {
  DensityFirstBounds& bounds = DENSITYBOUNDS;
  ABFL2(code, D, b, z, kq, 0, bounds.tbub, bounds.tdew, bounds.pbub, bounds.pdew, bounds.Dlbub, bounds.Dvdew,
        bounds.ybub, bounds.xdew, T, P, Dl, Dv, x, y, q, ierr, herr);
}

}  // namespace

void DPFL2(double P, double D, const CompVec& z, int ksat, double& tbub, double& tdew, double& Dlbub,
           double& Dvdew, CompVec& ybub, CompVec& xdew, double& T, double& Dl, double& Dv, CompVec& x, CompVec& y,
           double& q, int& ierr, std::string& herr) {
  double pbub = 0.0, pdew = 0.0, p = P;
  ABFL2("DP", D, P, z, 1, ksat, tbub, tdew, pbub, pdew, Dlbub, Dvdew, ybub, xdew, T, p, Dl, Dv, x, y, q, ierr,
        herr);
}
void PHFL2(double P, double h, const CompVec& z, int ksat, double& tbub, double& tdew, double& Dlbub,
           double& Dvdew, CompVec& ybub, CompVec& xdew, double& T, double& Dl, double& Dv, CompVec& x, CompVec& y,
           double& q, int& ierr, std::string& herr) {
  pressure_first("PH", P, h, z, 1, ksat, tbub, tdew, Dlbub, Dvdew, ybub, xdew, T, Dl, Dv, x, y, q, ierr, herr);
}
void PSFL2(double P, double s, const CompVec& z, int ksat, double& tbub, double& tdew, double& Dlbub,
           double& Dvdew, CompVec& ybub, CompVec& xdew, double& T, double& Dl, double& Dv, CompVec& x, CompVec& y,
           double& q, int& ierr, std::string& herr) {
  pressure_first("PS", P, s, z, 1, ksat, tbub, tdew, Dlbub, Dvdew, ybub, xdew, T, Dl, Dv, x, y, q, ierr, herr);
}
void PEFL2(double P, double e, const CompVec& z, int ksat, double& tbub, double& tdew, double& Dlbub,
           double& Dvdew, CompVec& ybub, CompVec& xdew, double& T, double& Dl, double& Dv, CompVec& x, CompVec& y,
           double& q, int& ierr, std::string& herr) {
  pressure_first("PE", P, e, z, 1, ksat, tbub, tdew, Dlbub, Dvdew, ybub, xdew, T, Dl, Dv, x, y, q, ierr, herr);
}
void PQFL2(double P, double q, const CompVec& z, int kq, int ksat, double& tbub, double& tdew, double& Dlbub,
           double& Dvdew, CompVec& ybub, CompVec& xdew, double& T, double& Dl, double& Dv, CompVec& x, CompVec& y,
           int& ierr, std::string& herr) {
  double q_out = 0.0;
  pressure_first("PQ", P, q, z, kq, ksat, tbub, tdew, Dlbub, Dvdew, ybub, xdew, T, Dl, Dv, x, y, q_out, ierr, herr);
}
void THFL2(double T, double h, const CompVec& z, int ksat, double& pbub, double& pdew, double& Dlbub,
           double& Dvdew, CompVec& ybub, CompVec& xdew, double& P, double& Dl, double& Dv, CompVec& x, CompVec& y,
           double& q, int& ierr, std::string& herr) {
  temperature_first("TH", T, h, z, 1, ksat, pbub, pdew, Dlbub, Dvdew, ybub, xdew, P, Dl, Dv, x, y, q, ierr, herr);
}
void TSFL2(double T, double s, const CompVec& z, int ksat, double& pbub, double& pdew, double& Dlbub,
           double& Dvdew, CompVec& ybub, CompVec& xdew, double& P, double& Dl, double& Dv, CompVec& x, CompVec& y,
           double& q, int& ierr, std::string& herr) {
  temperature_first("TS", T, s, z, 1, ksat, pbub, pdew, Dlbub, Dvdew, ybub, xdew, P, Dl, Dv, x, y, q, ierr, herr);
}
void TEFL2(double T, double e, const CompVec& z, int ksat, double& pbub, double& pdew, double& Dlbub,
           double& Dvdew, CompVec& ybub, CompVec& xdew, double& P, double& Dl, double& Dv, CompVec& x, CompVec& y,
           double& q, int& ierr, std::string& herr) {
  temperature_first("TE", T, e, z, 1, ksat, pbub, pdew, Dlbub, Dvdew, ybub, xdew, P, Dl, Dv, x, y, q, ierr, herr);
}
void TQFL2(double T, double q, const CompVec& z, int kq, int ksat, double& pbub, double& pdew, double& Dlbub,
           double& Dvdew, CompVec& ybub, CompVec& xdew, double& P, double& Dl, double& Dv, CompVec& x, CompVec& y,
           int& ierr, std::string& herr) {
  double q_out = 0.0;
  temperature_first("TQ", T, q, z, kq, ksat, pbub, pdew, Dlbub, Dvdew, ybub, xdew, P, Dl, Dv, x, y, q_out, ierr,
                    herr);
}
void DHFL2(double D, double h, const CompVec& z, double& T, double& P, double& Dl, double& Dv, CompVec& x,
           CompVec& y, double& q, int& ierr, std::string& herr) {
  density_first("DH", D, h, z, 1, T, P, Dl, Dv, x, y, q, ierr, herr);
}
void DSFL2(double D, double s, const CompVec& z, double& T, double& P, double& Dl, double& Dv, CompVec& x,
           CompVec& y, double& q, int& ierr, std::string& herr) {
  density_first("DS", D, s, z, 1, T, P, Dl, Dv, x, y, q, ierr, herr);
}
void DEFL2(double D, double e, const CompVec& z, double& T, double& P, double& Dl, double& Dv, CompVec& x,
           CompVec& y, double& q, int& ierr, std::string& herr) {
  density_first("DE", D, e, z, 1, T, P, Dl, Dv, x, y, q, ierr, herr);
}
void DQFL2(double D, double q, const CompVec& z, int kq, double& T, double& P, double& Dl, double& Dv, CompVec& x,
           CompVec& y, int& ierr, std::string& herr) {
  double q_out = 0.0;
  density_first("DQ", D, q, z, kq, T, P, Dl, Dv, x, y, q_out, ierr, herr);
}

}  // namespace valmeko
