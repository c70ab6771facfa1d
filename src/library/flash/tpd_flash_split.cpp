// The temperature-pressure-density flash's two phases at the given density:
// the general two-phase flash, a split iterated to the density, two liquids,
// and a saturated end's pressure.
#include "library/flash/tpd_flash_work.h"

#include <algorithm>
#include <cmath>

#include "library/eos/pressure.h"
#include "library/flash/input_codes.h"
#include "library/flash/mixture_calls.h"
#include "library/flash/near_critical_split.h"
#include "library/flash/phase_stability.h"
#include "library/flash/pressure_caloric_newton.h"
#include "library/flash/quality_codes.h"
#include "library/flash/quality_flash.h"
#include "library/flash/single_phase_flash.h"
#include "library/flash/tp_flash.h"
#include "library/properties/pressure.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/saturation/two_phase_pure.h"
#include "library/services/errors.h"
#include "library/services/false_position.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace tpdfl {
namespace {

constexpr int kSplitPasses = 30;
constexpr int kSplitHalvings = 8;
constexpr double kSplitBalance = 1e-9;  // largest miss of the balance of z a split at given D may leave
constexpr double kUpperDewSecond = 1.0001;  // second pressure of a split without a bubble point, of the first
// The search for the TP flash's state of density D along an isotherm or an
// isobar: its first step and its farthest reach, relative to the start; the
// relative width of a closed bracket; and what a state found must meet: a
// single phase the density D (|ln(D_TP/D)|) to what the TP flash resolves
// next to the critical point (R410A's liquid at the top of its envelope:
// 1.2e-12 at the pressure P(T, D) itself; two roots of P at T never lie that
// close), a split the balance of z at its lever rule's fraction
// (kTightBalance while the bracket is open, kSplitBalance once it has
// closed).
constexpr double kFirstSearchStep = 1e-6;
constexpr double kFarthestSearchStep = 0.25;
constexpr int kSearchPasses = 60;
constexpr double kClosedSearch = 1e-15;
constexpr double kSingleDensity = 1e-9;
constexpr double kTightBalance = 1e-12;
// Relative gap of the temperature solved from P and D to the TP flash's
// within which both are one single phase (not another root at P and D).
constexpr double kSameTemperature = 1e-9;

}  // namespace

// A blend's single phase taken after its split failed: unless the
// tangent-plane test finds it stable, the split's error stands.
bool unstable_single(TpdWork& w) {
  if (phase_stability(w.T, w.P, w.z, w.D) == PhaseStability::kStable) return false;
  w.ierr = 0;
  report(w, w.split_code, w.code + "FLSH", " ", 0.0);
  return true;
}

// The general two-phase flash of a mixture from the start densities in Dl, Dv.
Go split(TpdWork& w) {
  w.split_tried = true;
  if (StopsTheCall(w.dew_code) || StopsTheCall(w.bubble_code)) w.ksat = kSatBoundsComputed;
  double dl_start = w.Dl, dv_start = w.Dv, T = w.T, P = w.P;
  const double given = w.mode == kGivenTD ? w.T : w.P;
  ABFL2(w.code, given, w.D, w.z, kQualityMolar, w.ksat, w.Tb, w.Td, w.Pb, w.Pd, dl_start, dv_start, w.ybub, w.xdew, T,
        P, w.Dl, w.Dv, w.x, w.y, w.q, w.split_code, w.herr);
  w.ierr = w.split_code;
  // A split started on the stability test alone that fails is decided again
  // by the bubble and dew points: a compressed liquid or a vapour is single
  // phase, and the pressure tested below is then the dew pressure, not the
  // ideal-gas start.
  if (StopsTheCall(w.split_code) && w.unbounded_split) {
    w.unbounded_split = false;
    w.ksat = kSatBoundsSupplied, w.ierr = 0, w.q = kQualitySupercritical;
    return Go::kSaturationBounds;
  }
  // A split tried on the stability test for a density beyond the bubble or
  // the dew point that fails leaves the single phase the bounds decided.
  if (w.split_code == kFailedWithoutMessage || (StopsTheCall(w.split_code) && w.outside_bounds)) return Go::kSingle;
  // Without a dew point at P (far below the components' triple points) a
  // failed split leaves the single phase, kept only where it is stable.
  if (StopsTheCall(w.split_code) && w.mode == kGivenPD && StopsTheCall(w.dew_code) && !w.stable_single_only) {
    w.stable_single_only = true;
    return Go::kSingle;
  }
  if (StopsTheCall(w.split_code) && w.P > 0.9 * w.Pmax) return Go::kSingle;
  if (w.mode == kGivenTD) w.P = P;
  else w.T = T;
  if (w.near_critical && StopsTheCall(w.split_code)) w.ierr = w.split_code = kTemperatureAboveCritical;
  if (w.split_code == kTemperatureAboveCritical && w.check_code == 0) return Go::kSingle;
  return Go::kQuality;
}

// A pure fluid given the density of a saturated end (see SaturatedEndPressure);
// the saturation pressure is the vapour's, which its density fixes exactly.
// A two-phase state takes it the same way, from its liquid density.
// A blend's liquid at the bubble point's density takes the bubble pressure
// the same way: at very low pressure P(T, D) of that liquid misses it by far
// more than the flash's tolerance.
void saturated_end_pressure(TpdWork& w, double D) {
  if (w.mode == kGivenTD && w.icomp == 0 && w.bubble_code == 0 && w.q == 0.0 && w.Pb > 0.0) {
    w.P = SaturatedEndPressure(w.T, D, w.z, w.P, w.Pb);
    return;
  }
  if (w.mode != kGivenTD || w.icomp == 0 || w.pseudo_pure || !(w.Dv > 0.0)) return;
  double psat = 0.0;
  PRESTD(w.T, w.Dv, w.z, psat);
  w.P = SaturatedEndPressure(w.T, D, w.z, w.P, psat);
}

// The TP flash's state at T and P: its bulk density, and its two phases
// when it splits (solved: the flash answered without an error).
struct TpSplit {
  double T = 0.0, P = 0.0, D = 0.0, Dl = 0.0, Dv = 0.0, q = 0.0;
  CompVec x{}, y{};
  bool solved = false, split = false;
};

TpSplit tp_state(const CompVec& z, double T, double P) {
  TpSplit r;
  r.T = T, r.P = P;
  double e = 0, h = 0, s = 0, Cv = 0, Cp = 0, sound = 0;
  int ierr = 0;
  std::string herr;
  TPFLSH(T, P, z, r.D, r.Dl, r.Dv, r.x, r.y, r.q, e, h, s, Cv, Cp, sound, ierr, herr);
  r.solved = !StopsTheCall(ierr) && r.D > 0.0;
  r.split = ierr == 0 && r.q > 0.0 && r.q < 1.0 && r.D > 0.0;
  return r;
}

TpSplit tp_split(const TpdWork& w, double P) { return tp_state(w.z, w.T, P); }

// The largest miss of the balance of z by the phases of a split at vapour
// fraction q.
double balance_miss(const CompVec& z, const TpSplit& c, double q) {
  double miss = 0.0;
  for (int i = 1; i <= FLDCONST.nc; ++i) miss = std::max(miss, std::abs(z[i] - (1.0 - q) * c.x[i] - q * c.y[i]));
  return miss;
}

// The vapour fraction of a split's phases whose bulk density is D (lever rule
// on specific volumes).
double density_fraction(double D, const TpSplit& c) { return (1.0 / D - 1.0 / c.Dl) / (1.0 / c.Dv - 1.0 / c.Dl); }

// Two phases at T whose bulk density is D, from the TP flash's split a and a
// second one at `second` times its pressure: the pressure of the split is
// iterated (secant) until the bulk density is met, and the vapour fraction
// then takes the lever rule's value, accepted while it closes the balance of
// z to kSplitBalance. False when the splits run out.
bool split_at_density(TpdWork& w, TpSplit a, double second) {
  TpSplit b = tp_split(w, second * a.P);
  for (int pass = 0; pass < kSplitPasses && a.split && b.split; ++pass) {
    const double fa = std::log(a.D / w.D), fb = std::log(b.D / w.D);
    if (!(std::abs(fb - fa) > 0.0)) return false;
    // A step beyond the region of two liquids is halved back towards b.
    double P = b.P - fb * (b.P - a.P) / (fb - fa);
    TpSplit c = tp_split(w, P > 0.0 ? P : 0.5 * b.P);
    for (int halving = 0; halving < kSplitHalvings && !c.split; ++halving) {
      P = 0.5 * (b.P + c.P);
      c = tp_split(w, P);
    }
    if (!c.split) return false;
    const double q = density_fraction(w.D, c);
    if (q > 0.0 && q < 1.0 && balance_miss(w.z, c, q) <= kSplitBalance) {
      w.P = c.P, w.Dl = c.Dl, w.Dv = c.Dv, w.x = c.x, w.y = c.y, w.q = q;
      return true;
    }
    a = b, b = c;
  }
  return false;
}

// A blend's liquid beyond the bubble point that the stability test still
// calls two-phase, and whose vapour-liquid split failed: at its own pressure
// the TP flash may split it into two liquids of lower Gibbs energy (some
// blends far below their components' triple points). The state is then the
// two liquids at the given density, or, when they cannot be found, the failed
// split's error stands. kQuality when it is single phase after all.
Go liquid_liquid(TpdWork& w) {
  if (w.mode != kGivenTD || w.icomp > 0 || !w.outside_bounds || !StopsTheCall(w.split_code) || !StopsTheCall(w.check_code))
    return Go::kQuality;
  const TpSplit here = tp_split(w, w.P);
  if (!here.split) return Go::kQuality;
  if (split_at_density(w, here, 0.9)) return Go::kFinish;
  report(w, w.split_code, w.code + "FLSH", " ", 0.0);
  return Go::kFinish;
}

bool settled_near_critical_point(TpdWork& w) {
  NewtonSplit s{w.T, w.P, w.Dl, w.Dv, w.q, w.x, w.y};
  if (!SplitSettledAtDensity(w.D, w.z, s)) return false;
  w.P = s.P, w.Dl = s.Dl, w.Dv = s.Dv, w.q = s.q, w.x = s.x, w.y = s.y;
  return true;
}

// A blend at a temperature with a dew point but no bubble point (near its
// critical point the envelope there is bounded by two dew points) whose split
// between the saturation points failed for want of the upper bound: when the
// TP flash (with its stability test) splits the single phase at its own
// pressure, the single phase is no equilibrium, and the split is iterated to
// the given density and settled there; when it cannot be found, the failed
// split's error stands, and when it cannot be settled, it is refused (226).
// kQuality when the single phase stays (no split at its pressure).
Go split_without_bubble_point(TpdWork& w) {
  if (w.mode != kGivenTD || w.icomp > 0 || !w.split_tried || !StopsTheCall(w.split_code)) return Go::kQuality;
  if (!w.dew_asked || StopsTheCall(w.dew_code) || !StopsTheCall(w.bubble_code)) return Go::kQuality;
  const TpSplit here = tp_split(w, w.P);
  if (!here.split) return Go::kQuality;
  if (split_at_density(w, here, kUpperDewSecond)) {
    w.ierr = 0;
    if (!settled_near_critical_point(w)) report(w, kTwoPhaseNotConverged, w.code + "FLSH", " ", 0.0);
    return Go::kFinish;
  }
  report(w, w.split_code == kFailedWithoutMessage ? kTwoPhaseNotConverged : w.split_code, w.code + "FLSH", " ", 0.0);
  return Go::kFinish;
}

namespace {

// The TP flash along the isotherm of the given T (the pressure free) or the
// isobar of the given P (the temperature free). The bulk density of its
// stable state rises with P and falls with T, through the two phases as
// well, so its log over D, signed to rise with the free variable, has one
// zero: the state.
struct DensitySearch {
  TpdWork& w;
  TpSplit at(double v) const { return w.mode == kGivenTD ? tp_state(w.z, w.T, v) : tp_state(w.z, v, w.P); }
  double variable(const TpSplit& c) const { return w.mode == kGivenTD ? c.P : c.T; }
  double residual(const TpSplit& c) const {
    const double f = std::log(c.D / w.D);
    return w.mode == kGivenTD ? f : -f;
  }
  // c taken as the state: a single phase of density D (given P, its
  // temperature solved again from P and D), or a split whose phases at the
  // lever rule's fraction close the balance of z to `balance`. False, w
  // untouched, otherwise.
  bool take(const TpSplit& c, double balance) const {
    if (!c.solved) return false;
    if (!c.split) return take_single(c);
    const double q = density_fraction(w.D, c);
    if (!(q > 0.0 && q < 1.0) || !(balance_miss(w.z, c, q) <= balance)) return false;
    w.T = c.T, w.P = c.P, w.Dl = c.Dl, w.Dv = c.Dv, w.x = c.x, w.y = c.y, w.q = q;
    return true;
  }
  bool take_single(const TpSplit& c) const {
    if (!(std::abs(std::log(c.D / w.D)) <= kSingleDensity)) return false;
    double T = c.T, P = c.P;
    if (w.mode == kGivenTD) {
      PRESTD(T, w.D, w.z, P);
    } else {
      double p_out = 0.0;
      int ierr = 0;
      std::string herr;
      DBFL1(w.D, w.P, w.z, "DP", T, p_out, ierr, herr);
      if (StopsTheCall(ierr) || !(std::abs(T - c.T) <= kSameTemperature * c.T)) return false;
    }
    w.T = T, w.P = P, w.Dl = w.Dv = 0.0, w.x = w.y = w.z, w.q = kNoQuality;
    return true;
  }
};

// The first point the TP flash solves: at start, or else at start moved by
// kFirstSearchStep of it, doubled in turn, to either side (next to the
// critical point the TP flash fails at some states and not at their
// neighbours: R410A at 4901.154 kPa fails 5e-14 K below where it answers).
bool first_solved(const DensitySearch& s, double start, TpSplit& a) {
  a = s.at(start);
  for (double step = kFirstSearchStep; !a.solved && step <= kFarthestSearchStep; step *= 2.0) {
    a = s.at(start * (1.0 + step));
    if (!a.solved) a = s.at(start * (1.0 - step));
  }
  return a.solved;
}

}  // namespace

bool state_by_tp_flash(TpdWork& w, double start) {
  const DensitySearch s{w};
  TpSplit a;
  if (!first_solved(s, start, a)) return false;
  if (s.take(a, kTightBalance)) return true;
  const double base = s.variable(a);
  double fa = s.residual(a), step = fa > 0.0 ? -kFirstSearchStep : kFirstSearchStep;
  TpSplit c;
  double fc = 0.0;
  for (;; step *= 2.0) {
    if (std::abs(step) > kFarthestSearchStep) return false;
    c = s.at(base * (1.0 + step));
    if (s.take(c, kTightBalance)) return true;
    if (!c.solved) continue;
    fc = s.residual(c);
    if ((fc > 0.0) != (fa > 0.0)) break;
    a = c, fa = fc;
  }
  bool taken = false;
  FalsePosition<TpSplit> br{{s.variable(a), fa, a}, {s.variable(c), fc, c}};
  const auto closed = [&](const FalsePosition<TpSplit>& b) {
    return taken || std::abs(b.b.x - b.a.x) <= kClosedSearch * std::abs(b.b.x);
  };
  const auto evaluate = [&](double v, BracketEnd<TpSplit>& n) {
    const TpSplit e = s.at(v);
    if (!e.solved) return false;
    taken = s.take(e, kTightBalance);
    n = {v, s.residual(e), e};
    return true;
  };
  SolveByFalsePosition(br, kSearchPasses, closed, evaluate);
  return taken || s.take(br.Closer().data, kSplitBalance);
}

}  // namespace tpdfl
}  // namespace valmeko
