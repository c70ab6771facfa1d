// The temperature-pressure flash: classifies the state against the saturation
// estimates and points, then returns a density root or a two-phase split.
#include "library/flash/argument_checks.h"
#include "library/flash/tp_flash.h"
#include "library/flash/tp_flash_work.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "library/eos/critical.h"
#include "library/eos/gas_constant.h"
#include "library/eos/limits_check.h"
#include "library/eos/logp.h"
#include "library/eos/reducing.h"
#include "library/eos/residual_dispatch.h"
#include "library/flash/density_solver.h"
#include "library/flash/iteration_history.h"
#include "library/flash/mixture_calls.h"
#include "library/flash/phase_stability.h"
#include "library/flash/quality_codes.h"
#include "library/properties/caloric.h"
#include "library/properties/state_checks.h"
#include "library/saturation/equation_loop.h"
#include "library/saturation/mixture_estimates.h"
#include "library/saturation/mixture_saturation.h"
#include "library/saturation/near_critical_coexistence.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/saturation/saturation_cache.h"
#include "library/services/errors.h"
#include "library/services/flash_flags.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace tpfl {

// One saturation point of SATTP at copies of T and P (kBubbleAtT .. kDewAtP).
void saturation_point(TpWork& w, int kind, double& t, double& p, double& dl, double& dv, CompVec& xs, CompVec& ys,
                      int& ierr) {
  t = w.T, p = w.P;
  double dbulk = 0.0, qs = 0.0;
  SATTP(t, p, w.z, kind, kSattpNoStart, dbulk, dl, dv, xs, ys, qs, ierr, w.herr);
}

}  // namespace tpfl

using namespace tpfl;

namespace {

// Fractions of the estimated critical temperature and pressure above which a
// blend state is first tested for stability.
constexpr double kNearCriticalT = 0.97, kNearCriticalP = 0.9;
// A blend state at least this factor above the ideal-solution (Wilson) bubble
// pressure is first tried as a liquid. The estimate lies within about 4 % of
// the dew and bubble pressures of the usual blends, so that a vapour state
// seldom pays for a bubble point it does not need.
constexpr double kLiquidTrialMargin = 1.05;
// A stored bubble (dew) point bounds the bubble (dew) pressure of states up
// to this far below (above) its temperature, K, whose pressure lies beyond
// its own by this factor (the composition matches it to 1e-9 only).
constexpr double kStoredPointReach = 1.0;
constexpr double kStoredPointMargin = 1.000001;
constexpr double kSaturatedLiquidEnd = 1e-6;  // a single-phase quality below it is the saturated liquid
// Margin factor of a blend's phase tests against its bubble and dew points,
// within which a state counts as outside the envelope: the resolution of
// those points. SATTP's bubble and dew pressures at given T and temperatures
// at given P agree to about 1e-11, and the splits of states inside the lines
// put the lines there to about 1e-10. (A margin of 1e-7 answered states up to
// that far inside as a metastable single phase.)
constexpr double kMixtureMargin = 1.0 + 1e-10;

void set_bounds(TpWork& w) {
  int ierr = 0;
  PURECMP(w.z, w.icomp);
  w.pseudo_pure = w.icomp > 0 && LIBFLAGS.ppfflag[w.icomp] == 1;
  w.x = w.z, w.y = w.z;
  if (w.icomp > 0) {
    w.x = CompVec{}, w.y = CompVec{};
    w.x[w.icomp] = w.y[w.icomp] = 1.0;
  }
  w.margin = FLDCONST.nc > 1 && w.icomp == 0 ? kMixtureMargin : 1.0;
  SATMAXTP(w.icomp, w.z, w.Tsx, w.Psx, w.Dsx, ierr, w.inner);
  double tmin = 0.0, tmax = 0.0, pmax = 0.0;
  MODLIMIT("EOS", w.z, tmin, tmax, w.Dmax, pmax);
  if (w.icomp > 0) {
    PureCriticalPoint(w.icomp, w.Tc, w.Pc, w.Dc);
  } else {
    CRITMX(w.z, w.Tc, w.Pc, w.Dc, ierr, w.inner);
  }
  w.kind = w.T < w.Tc ? kBubbleAtT : kBubbleAtP;
  w.Tb = w.Td = w.T;
  w.Pb = w.Pd = w.P;
}

// Quick classification of a single component from the saturation estimates.
Next quick_estimate(TpWork& w, int& kd) {
  const double tq = w.pseudo_pure ? 0.0 : 0.01;
  double t = w.T, dscratch = 0.0, dscratch2 = 0.0, dother = 0.0;
  CompVec xother{};
  int ierr_b = 0, ierr_d = 0;
  SATGUESS(kPhaseLiquid, kGuessGivenT, kGuessUsual, 0, w.z, t, w.Pb, w.Dl, dscratch, dscratch2, dother, xother, ierr_b,
           w.inner);
  w.Pd = w.P;
  if (w.pseudo_pure) {
    t = w.T;
    SATGUESS(kPhaseVapour, kGuessGivenT, kGuessUsual, 0, w.z, t, w.Pd, w.Dv, dscratch, dscratch2, dother, xother,
             ierr_d, w.inner);
    if (std::abs(w.Dl - w.Dv) < 1e-8) w.near_critical = true;
  }
  w.Pb = ONEIFZ(w.Pb);
  w.Pd = ONEIFZ(w.Pd);
  if (StopsTheCall(ierr_b) || StopsTheCall(ierr_d) || w.near_critical) return Next::kDetailed;
  if ((w.P - w.Pb) / w.Pb >= tq) {
    kd = kPhaseLiquid;
    return Next::kDensity;
  }
  if ((w.Pd - w.P) / w.Pd >= tq) {
    kd = kPhaseVapour;
    return Next::kDensity;
  }
  if (w.P < w.Pb * (1.0 - tq) && w.P > w.Pd * (1.0 + tq)) {
    kd = kPhaseVapour;
    return Next::kTwoPhase;
  }
  return Next::kDetailed;
}

Next bubble_point(TpWork& w, int& kd) {
  double t = 0.0, p = 0.0, dl = 0.0, dv = 0.0;
  CompVec xs{}, ys{};
  int ierr = 0;
  saturation_point(w, w.kind, t, p, dl, dv, xs, ys, ierr);
  if (StopsTheCall(ierr)) {
    w.kind = kBubbleAtT + kBubbleAtP - w.kind;  // the bubble point of the other given variable
    saturation_point(w, w.kind, t, p, dl, dv, xs, ys, ierr);
  }
  if (!StopsTheCall(ierr)) {
    w.Tb = t, w.Pb = p, w.Dl = dl, w.ybub = ys;
  }
  const bool coincide = std::abs(w.Tb - w.Td) < 1e-8 && std::abs(w.Pb - w.Pd) < 1e-8;
  if (coincide && w.near_critical) return Next::kTwoPhase;
  w.near_critical = false;
  if (StopsTheCall(ierr)) return Next::kTwoPhase;
  if ((w.kind <= kDewAtT && w.P > w.Pb / w.margin) || (w.kind >= kBubbleAtP && w.margin * w.Tb > w.T)) {
    kd = kPhaseLiquid;
    return Next::kDensity;
  }
  return Next::kTwoPhase;
}

// A pure fluid (not pseudo-pure) without a saturation state at T or P: a
// few files put their critical point above their equation's own (R123: 1e-3
// K and 10 kPa), and between the two no saturation exists. Where the
// isotherm crosses P once (it has no loop, or P lies outside the loop's range
// of pressures) the state is that root, a single phase, on the branch (kd)
// the isotherm puts it on.
bool outside_equation_loop(const TpWork& w, int& kd) {
  bool liquid_side = false;
  if (w.pseudo_pure || !SingleRootOnIsotherm(w.T, w.z, w.Dmax, w.P, liquid_side)) return false;
  kd = liquid_side ? kPhaseLiquid : kPhaseVapour;
  return true;
}

// A pure fluid (not pseudo-pure) above the end of its line but below its
// equation's own critical temperature (R40: 416.3 to 418.63 K), where the
// isotherm holds a loop: of its two outer roots at P the liquid's is the
// stable one at or above the loop's coexistence pressure, the vapour's below
// it (the pseudo-saturation line of the density solver chose the vapour's up
// to some 0.2 % above that pressure). Each is solved from the coexisting
// phase's density on its side (the vapour's scaled by pressure), from where
// the branch rises to it without a turn. False where T has no such loop.
bool root_by_equation_loop(TpWork& w, int& kd) {
  if (w.icomp < 1 || w.pseudo_pure) return false;
  const std::optional<LoopCoexistence> loop = LoopAboveLineEnd(w.icomp, w.Tsx, w.Dsx, w.T);
  if (!loop) return false;
  kd = w.P >= loop->p ? kPhaseLiquidBranch : kPhaseVapour;
  w.Dl = loop->dl, w.Dv = loop->dv, w.Pd = loop->p;
  return true;
}

// The detailed test with the accurate dew and bubble points.
Next saturation_test(TpWork& w, int& kd) {
  const bool single = w.icomp > 0;
  if (FLASHFLAGS.satfallback != 0) {
    kd = kPhaseLiquid;
    return single ? Next::kDensity : bubble_point(w, kd);
  }
  double t = 0.0, p = 0.0, dl = 0.0, dv = 0.0;
  CompVec xs{}, ys{};
  int ierr = 0;
  saturation_point(w, w.kind + 1, t, p, dl, dv, xs, ys, ierr);
  if (StopsTheCall(ierr) && ierr != kPressureAboveCritical) {
    w.kind = kBubbleAtT + kBubbleAtP - w.kind;
    saturation_point(w, w.kind + 1, t, p, dl, dv, xs, ys, ierr);
  }
  if (ierr == kPressureAboveCritical) {
    kd = kPhaseVapour;
    return Next::kDensity;
  }
  if (StopsTheCall(ierr)) {
    if (single && outside_equation_loop(w, kd)) return Next::kDensity;
    if (single) {
      ERRSET(kDewPointFailed, 0, "TPFLSH", w.herr, 0.0, 0.0, 0.0, w.ierr, w.herr);
      return Next::kFinish;
    }
    if (w.T < w.Tsx - 5.0) w.Pd = w.Psx;
    kd = kPhaseLiquid;
    return bubble_point(w, kd);
  }
  w.Td = t, w.Pd = p, w.Dv = dv, w.xdew = xs;
  if ((w.kind <= kBubbleAtT && w.margin * w.Pd > w.P) || (w.kind >= kDewAtT && w.T > w.Td / w.margin)) {
    kd = kPhaseVapour;
    return Next::kDensity;
  }
  kd = kPhaseLiquid;
  return single ? Next::kDensity : bubble_point(w, kd);
}

// Whether the unstable verdict of stable_near_critical stands: the root it
// tested is the only root of z at (T, P) or the one of lowest Gibbs energy.
// The density solver may give one root for both kinds where the isotherm has
// two (the pseudo-saturation line decides above the critical-point
// estimate), and a metastable root is unstable next to a stable one (a
// compressed liquid's vapour-like root). Asked only where the verdict
// overrules the saturation points.
bool proven_unstable(TpWork& w) {
  if (!w.unstable) return false;
  double gt = 0.0, p = 0.0, e = 0.0, h = 0.0, s = 0.0;
  PEHSG(w.T, w.D_tested, w.z, p, e, h, s, gt);
  for (Root root : {Root::kLiquidBranch, Root::kVapourBranch}) {
    int ierr = 0;
    std::string herr;
    double D = 0.0, g = 0.0;
    DensityInto(w.T, w.P, w.z, root, DensityStart::kNone, D, ierr, herr);
    if (StopsTheCall(ierr) || !(D > 0.0) || std::abs(D - w.D_tested) <= 1e-8 * D) continue;
    PEHSG(w.T, D, w.z, p, e, h, s, g);
    if (g < gt) w.unstable = false;
  }
  return w.unstable;
}

// Where the near-critical test stayed within the spread of the gas
// constants, the bubble and dew points at T decide instead whether a state
// the saturation test put out as one phase lies between them (R455A 0.03 K
// below its critical point, 0.02 kPa inside its bubble line, where no dew
// point lies at P); they are then the points of its split.
bool inside_by_points(TpWork& w) {
  if (!w.within_spread) return false;
  TpWork points = w;
  if (!points_at_temperature(points)) return false;
  take_points(points, w);
  return true;
}

// Density root by TPRHO with the retries; false when every attempt failed.
bool density_root(TpWork& w, int kd, double start) {
  std::string& inner = w.inner;
  int ierr = 0;
  w.D = start;
  const Root root = RootOfCode(kd);
  DensityInto(w.T, w.P, w.z, root, StartFromD(start > 0.0), w.D, ierr, inner);
  if (!StopsTheCall(ierr) && w.D > w.Dmax) DensityInto(w.T, w.P, w.z, root, DensityStart::kNone, w.D, ierr, inner);
  if (StopsTheCall(ierr)) DensityInto(w.T, w.P, w.z, root, DensityStart::kNone, w.D, ierr, inner);
  if (StopsTheCall(ierr)) DensityInto(w.T, w.P, w.z, OtherRoot(root), DensityStart::kNone, w.D, ierr, inner);
  if (!StopsTheCall(ierr)) return true;
  if (w.T > w.Tsx) {
    ERRSET(kSupercriticalDensityNotConverged, 0, "TPFLSH", inner, 0.0, 0.0, 0.0, w.ierr, w.herr);
  } else {
    ERRSET(kDensityNotConverged, 0, "TPFLSH", inner, 0.0, 0.0, 0.0, w.ierr, w.herr);
  }
  return false;
}

void single_phase_result(TpWork& w) {
  w.Dl = w.Dv = w.D;
  if (w.T < w.Tsx) {
    if (w.D <= 0.0) w.Dl = w.Dv = w.Dsx;
    w.q = kNoQuality;
  }
  if (w.pseudo_pure) {
    double pb = w.Pb > 0.0 ? w.Pb : w.Psx;
    double pd = w.Pd > 0.0 ? w.Pd : w.Psx;
    if (pd > pb) std::swap(pb, pd);
    if (NONZERO(pd - pb) && NONZERO(w.P)) w.q = (1.0 / w.P - 1.0 / pb) / (1.0 / pd - 1.0 / pb);
  }
  w.q = cleaned_single_phase_quality(w.q, kSaturatedLiquidEnd);
}

// Steps after the density root: the two-phase test of CHECKSTATE, then the
// single-phase result. Returns kTwoPhase when a mixture state should be split.
Next density_step(TpWork& w, int kd, bool use_start) {
  w.ierr = 0;
  double start = 0.0;
  if (use_start) start = kd == kPhaseVapour ? w.P * w.Dv / w.Pd : w.Dl;
  if (!density_root(w, kd, start)) return Next::kFinish;
  double dtest = 0.0;
  CHECKSTATE(kPhaseNotGiven, kPhaseNotGiven, w.T, w.D, w.z, dtest, w.ierr, w.herr);
  if (!w.two_phase_failed && StopsTheCall(w.ierr) && w.icomp == 0) return Next::kTwoPhase;
  // A pure fluid's phase was chosen by its saturation pressure (only SATTP's
  // fall-back takes the liquid root untested): the state stands, and a check
  // that still finds it two-phase is a warning on it (a compressed liquid next
  // to the triple point, where d2P/dTdD < 0).
  if (w.icomp > 0 && !w.two_phase_failed && FLASHFLAGS.satfallback == 0) StateCheckAsWarning(w.ierr, w.herr);
  single_phase_result(w);
  return Next::kFinish;
}

// Near and above the estimated critical point a blend's bubble and dew points
// may not exist, and the saturation routines then fail slowly or end on the
// trivial solution. There a stable single phase is recognised first by the
// tangent-plane test: true when the state is returned as single-phase (w.D),
// false when the detailed saturation test must decide.
bool stable_near_critical(TpWork& w) {
  if (w.T < kNearCriticalT * w.Tc && w.P < kNearCriticalP * w.Pc) return false;
  int ierr = 0;
  std::string herr;
  double Dliq = 0.0, Dvap = 0.0;
  DensityInto(w.T, w.P, w.z, Root::kLiquid, DensityStart::kNone, Dliq, ierr, herr);
  if (StopsTheCall(ierr)) Dliq = 0.0;
  DensityInto(w.T, w.P, w.z, Root::kVapour, DensityStart::kNone, Dvap, ierr, herr);
  if (StopsTheCall(ierr)) Dvap = 0.0;
  double D = Dliq > 0.0 ? Dliq : Dvap;
  if (Dliq > 0.0 && Dvap > 0.0 && std::abs(Dliq - Dvap) > 1e-8 * Dliq) {
    // Two roots: the one of lower Gibbs energy is the candidate phase.
    double p = 0.0, e = 0.0, h = 0.0, s = 0.0, gl = 0.0, gv = 0.0;
    PEHSG(w.T, Dliq, w.z, p, e, h, s, gl);
    PEHSG(w.T, Dvap, w.z, p, e, h, s, gv);
    if (gv < gl) D = Dvap;
  }
  // The trial of the phase that would form from D first: liquid-like for a
  // vapour-like root, below the critical density.
  const PhaseStability stability =
      D > 0.0 ? phase_stability(w.T, w.P, w.z, D, D < w.Dc, kNearEnvelopeDistance) : PhaseStability::kUndecided;
  w.unstable = stability == PhaseStability::kUnstable;
  w.within_spread = stability == PhaseStability::kWithinSpread;
  w.D_tested = D;
  if (stability != PhaseStability::kStable) return false;
  w.D = D;
  single_phase_result(w);
  return true;
}

// The outputs of a finished call, for a trial that ran on a copy of the work.
void take_result(const TpWork& from, TpWork& to) {
  to.D = from.D, to.Dl = from.Dl, to.Dv = from.Dv, to.q = from.q;
  to.x = from.x, to.y = from.y;
  to.ierr = from.ierr;
  to.herr = from.herr;
}

// Below the critical region a blend's bubble pressure rises with temperature,
// so a state at most kStoredPointReach below the temperature of the stored
// bubble point of its composition, and above that point's pressure, lies
// above its own bubble pressure: it is a compressed liquid without a bubble
// point at its own T. The liquid root starts from the stored liquid density.
bool above_stored_bubble_point(TpWork& w) {
  SatCachePoint s;
  if (!SatCacheLastPoint(0, kBubbleAtT, w.z, s)) return false;
  if (!(w.T <= s.t && s.t - w.T <= kStoredPointReach && w.P > kStoredPointMargin * s.p && s.dl > 0.0)) return false;
  w.Tb = s.t, w.Pb = s.p, w.Dl = s.dl;
  return true;
}

// Whether density d lies below the liquid root at (T, P) on the rising part
// of the isotherm (P(T, d) < P, dP/dD > 0), from where the density solver
// climbs to the root. A saturated liquid some kelvin warmer lies there; tens
// of kelvin warmer its density falls where the colder isotherm turns down,
// and the solver from it spends every pass before its retry from its own
// start. The state is evaluated as the solver's first pass evaluates it (the
// start through its logarithm, the same orders), so that the term caches then
// hold what that pass forms.
bool rising_liquid_start(const TpWork& w, double d) {
  double tred = 0.0, dred = 0.0;
  REDTD(w.z, tred, dred);
  const double D = std::exp(LOGP(d));
  std::array<double, 3> phi{};
  PHIRXS(kDensityOrders, tred / w.T, D / dred, w.z, phi);
  const double rt = GASCONST.rxgas * w.T;
  return rt * (1.0 + 2.0 * phi[0] + phi[1]) > 0.0 && rt * (1.0 + phi[0]) * D < w.P;
}

// Likewise a state colder than the stored bubble point at given P of its
// composition, at that point's very pressure (the caller solved it just
// before, as a liquid's property routine does with the bubble point at P),
// lies above its own bubble pressure. The margin covers the composition's
// match as above. The liquid root starts from the stored liquid density
// within kStoredPointReach of the point, as above, and farther where that
// density climbs to the root; else from the solver's own start.
bool below_stored_bubble_temperature(TpWork& w) {
  SatCachePoint s;
  if (!SatCacheLastPoint(0, kBubbleAtP, w.z, s)) return false;
  if (!(s.p == w.P && kStoredPointMargin * w.T < s.t && s.dl > 0.0)) return false;
  w.Tb = s.t, w.Pb = s.p;
  const bool usable = s.t - w.T <= kStoredPointReach || rising_liquid_start(w, s.dl);
  w.Dl = usable ? s.dl : 0.0;
  return true;
}

// Likewise the dew pressure rises with temperature: a state at most
// kStoredPointReach above the temperature of the stored dew point of its
// composition, and below that point's pressure, lies below its own dew
// pressure and is a superheated vapour; the vapour root starts from the
// stored vapour density scaled by pressure.
bool below_stored_dew_point(TpWork& w, int& kd) {
  if (w.icomp != 0 || FLASHFLAGS.satfallback != 0 || w.kind != kBubbleAtT) return false;
  if (w.T >= kNearCriticalT * w.Tc || w.P >= kNearCriticalP * w.Pc) return false;
  SatCachePoint s;
  if (!SatCacheLastPoint(0, kDewAtT, w.z, s)) return false;
  if (!(w.T >= s.t && w.T - s.t <= kStoredPointReach && kStoredPointMargin * w.P < s.p && s.dv > 0.0)) return false;
  w.Td = s.t, w.Pd = s.p, w.Dv = s.dv;
  kd = kPhaseVapour;
  return true;
}

// A blend state well below its critical point that a stored bubble point
// shows to be a compressed liquid, or that the ideal-solution estimate puts
// well above its bubble pressure, is first tried as a liquid from its bubble
// point alone. At one temperature the dew pressure lies below the bubble
// pressure, so the dew point that the detailed test computes first cannot
// change the answer for a state above the bubble point, and the liquid root
// (which the start density does not decide) is the same. The trial runs on a
// copy: when it does not end as a single-phase liquid (no bubble point, a
// state below it, or a root that the state check finds inside the envelope)
// the detailed test decides as before (meeting the stored bubble point again).
bool liquid_above_bubble_point(TpWork& w) {
  if (w.icomp != 0 || FLASHFLAGS.satfallback != 0 || w.kind != kBubbleAtT) return false;
  if (w.T >= kNearCriticalT * w.Tc || w.P >= kNearCriticalP * w.Pc) return false;
  TpWork trial = w;
  if (!above_stored_bubble_point(trial) && !below_stored_bubble_temperature(trial)) {
    double pb_estimate = 0.0;
    CompVec unused{};
    int e = 0;
    std::string h;
    KVALEST(kKvalBubblePressure, w.T, 0.0, 0.0, w.z, pb_estimate, unused, e, h);
    if (!(w.P > kLiquidTrialMargin * pb_estimate)) return false;
    double t = 0.0, p = 0.0, dl = 0.0, dv = 0.0;
    CompVec xs{}, ys{};
    int ierr = 0;
    saturation_point(trial, kBubbleAtT, t, p, dl, dv, xs, ys, ierr);
    if (ierr != 0 || !(trial.P > p / trial.margin)) return false;
    trial.Tb = t, trial.Pb = p, trial.Dl = dl, trial.ybub = ys;
  }
  if (density_step(trial, kPhaseLiquid, true) != Next::kFinish) return false;
  take_result(trial, w);
  return true;
}

void classify(TpWork& w) {
  set_bounds(w);
  if (w.T <= 0.0 || w.P < 0.0) {
    ERRSET(kInputNotPositive, 0, "TPFLSH", " ", 0.0, 0.0, 0.0, w.ierr, w.herr);
    return;
  }
  // The ideal-gas densities below take the gas constant of z, not the one
  // the saturation bounds' evaluations left in force.
  if (!StandardGasConstantInForce()) SETRGAS(w.z);
  if (w.P < 1e-10) {
    w.D = w.P / (GASCONST.rxgas * w.T);
    return;
  }
  int kd = kPhaseLiquid;
  Next next = Next::kDetailed;
  const bool above = w.icomp > 0 ? w.T > w.Tsx : (w.T > w.Tsx && w.P > w.Psx);
  bool use_start = !above;
  if (above) {
    next = Next::kDensity;
    use_start = root_by_equation_loop(w, kd);
  } else {
    w.D = w.P / (GASCONST.rxgas * w.T);
    if (w.icomp > 0) next = quick_estimate(w, kd);
    if (w.icomp == 0 && stable_near_critical(w)) return;
    if (next == Next::kDetailed && liquid_above_bubble_point(w)) return;
    if (next == Next::kDetailed && below_stored_dew_point(w, kd)) next = Next::kDensity;
    if (next == Next::kDetailed) next = saturation_test(w, kd);
    // Next to the top of the envelope the dew point at T or P may lie on the
    // far branch of the line, or be missing where the bubble line still
    // bounds the dome (above the dew line's highest pressure, below the
    // bubble line's): the single phase it gives is overruled by an unstable
    // state, or by the points at T where the test cannot decide.
    w.overruled =
        next == Next::kDensity && w.T < kEnvelopeTopReach * w.Tc && (proven_unstable(w) || inside_by_points(w));
    if (w.overruled) next = Next::kTwoPhase;
  }
  bool from_check = false;
  while (next != Next::kFinish) {
    if (next == Next::kTwoPhase) {
      next = two_phase_attempt(w, from_check);
    } else {
      next = density_step(w, kd, use_start);
      from_check = next == Next::kTwoPhase;
    }
  }
}

// Quality code of a single-phase state from the saturation bounds.
void quality_code(TpWork& w) {
  w.q = valmeko::quality_code(w.q, w.T, w.P, w.D, w.Tsx, w.Psx, w.Dsx, UnorderedDensity::kSuperheated);
  // The bounds are the top of the saturation iteration, which for a blend is
  // not its critical point: a state they put on the liquid side but that is
  // less dense than the critical density is vapour-like, and is called
  // superheated.
  if (w.q == kQualitySubcooled && w.D < w.Dc) w.q = kQualitySuperheated;
}

}  // namespace

void TPFLSH(double T, double P, const CompVec& z, double& D, double& Dl, double& Dv, CompVec& x, CompVec& y,
            double& q, double& e, double& h, double& s, double& Cv, double& Cp, double& w, int& ierr,
            std::string& herr) {
  if (FLASHFLAGS.tpfl2nest > 0) return;
  TpWork work(T, P, z);
  // The message is formed in the caller's string (emptied first), which keeps
  // its storage from call to call.
  work.herr.swap(herr);
  work.herr.clear();
  const bool usable = InputsUsable("TPFLSH", {Temperature(T), Pressure(P)}, z, work.ierr, work.herr);
  if (!usable) {
    // No fluid loaded, or inputs no state has: no values, only the error.
    ClearOutputs(D, Dl, Dv, x, y, q, e, h, s, Cv, Cp, w);
    ierr = work.ierr;
    herr.swap(work.herr);
    return;
  }
  {
    NestingGuard nested;
    classify(work);
  }
  if (AtOuterLevel()) FLSHCHK("TP", T, work.D, P, z, work.ierr, work.herr);
  quality_code(work);
  double p_bulk = P, q_out = 0.0;
  TWOPHP(kBulkDensity, work.ierr, work.q, T, p_bulk, work.D, work.Dl, work.Dv, z, work.x, work.y, q_out, e, h, s, Cv,
         Cp, w);
  D = work.D, Dl = work.Dl, Dv = work.Dv, x = work.x, y = work.y, q = work.q;
  ierr = work.ierr;
  herr.swap(work.herr);
}

}  // namespace valmeko
