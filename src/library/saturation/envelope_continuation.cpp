// Continuation along a blend's envelope towards its critical point: each step
// starts from the previous point of the same kind.
#include "library/saturation/envelope_continuation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "library/eos/pressure.h"
#include "library/properties/fugacities.h"
#include "library/saturation/envelope_density_walk.h"
#include "library/saturation/envelope_points.h"
#include "library/saturation/envelope_walk_store.h"
#include "library/saturation/kvalue_saturation.h"
#include "library/saturation/mixture_saturation.h"
#include "library/saturation/phase_codes.h"
#include "library/services/flash_flags.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

constexpr double kSmallestStep = 1e-3;                // K
constexpr double kSmallestPressureStep = 1e-6;        // relative
constexpr int kMaxSolves = 40;
// Liquid-to-vapour density ratio above which the solvers' tolerances hold.
constexpr double kFarFromCritical = 5.0;
constexpr double kRefineAbove = 1e-9;      // mismatch of a point that is refined
constexpr double kAcceptable = 1e-6;       // mismatch of a point that is no saturation point
constexpr double kLooseFugacities = 1e-8;  // fugacities of a point far from the critical point that is refined
// Liquid-to-vapour density ratio below which a point is next to the critical
// point: an envelope that cannot be followed further from there ends there.
constexpr double kNextToCritical = 1.1;
// A step in T aims this much beyond the temperature where the envelope's
// tangent reaches the sought pressure, so that the step passes it.
constexpr double kAimBeyond = 1.2;
// Liquid-to-vapour density ratio below which the closing of the phases tells
// where the envelope ends, and the share of the way there a step goes when
// the pressure sought lies clearly above the end's (by kAboveEnd, relative).
constexpr double kClosing = 1.5;
constexpr double kTowardsEnd = 0.9;
constexpr double kAboveEnd = 1.005;
// A step in T that goes beyond this multiple of the distance to where the
// closing phases put the envelope's end fails: the estimate misses the end
// by up to some 20 % of that distance.
constexpr double kPastEnd = 2.0;
// The share of the way to that limit that a walk in T steps where its next
// step would pass it: nine tenths of the way to the end the phases put.
constexpr double kShareOfLimit = 0.45;
// The same, beyond where the phases' density ratio less 1, drawn straight
// through two points, reaches 0: it falls ever faster towards the end, so
// that line passes the end.
constexpr double kPastLine = 1.1;

// Next to the critical point (dl/dv - 1)^2 falls to zero at the envelope's
// end at a rate, per unit of T/T_end, of some 150 to 330 for the refrigerant
// blends (the bubble and dew lines alike); the first step in T from a point
// whose phases close aims at where the fastest rate puts the end. Along the
// envelope P rises over that distance by some 4.7 % times (dl/dv - 1)^2: a
// pressure above that is not sought straight from the point, where the solver
// falls into the trivial solution after up to 20 passes.
constexpr double kFastestClosing = 400.0;
constexpr double kClosingRise = 0.05;
constexpr double kClosingLaw = 2.0;  // density ratio below which that holds

using EnvelopePoint = KeptEnvelopePoint;

// Two phases, the denser one the liquid, of different composition.
bool distinct(const EnvelopePoint& pt) {
  if (pt.dl <= pt.dv) return false;
  double apart = 0.0;
  for (int i = 1; i <= FLDCONST.nc; ++i) apart = std::max(apart, std::abs(pt.x[i] - pt.y[i]));
  return apart >= kSameComposition;
}

// Within kCriticalRounding of the critical point the fugacities no longer
// tell the states apart: the K-value iteration at given pressure, with the
// phase densities as variables, wanders there along the near-null direction
// of its Newton matrix (by up to 1e-4 in ln D) and stops, or not, on states
// of equal fugacities to their rounding, so that the top a walk at given P
// found there moved by tens of Pa with the walk's path. Such a point is no
// point of a walk at given P: the line ends there. (At given T the steps of
// a walk and the states it reaches there hold, as before.)
bool within_critical_rounding(const EnvelopePoint& pt) { return std::abs(std::log(pt.dl / pt.dv)) < kCriticalRounding; }

// The first point, a few kelvin below, by the mixture solver from its own
// estimates, in its tracing mode (no fall-back to the slower routines). A
// start that failed before, or that lies where the solver's starts of its
// kind or of the other kind fail, fails without the solver; so does a start
// of a walk to a pressure (at_pressure) next to the critical point.
bool first_point(double t, const CompVec& z, int kph, bool at_pressure, EnvelopePoint& pt) {
  EnvelopePoint trial{t};
  double d = 0.0, q = 0.0;
  int ierr = 0;
  std::string herr;
  {
    SwitchGuard tracing(FLASHFLAGS.envtrace, 1);
    if (KnownFirstPointFailure(t, z, kph) || FirstPointBeyondReach(t, z, kph)) return false;
    const FirstPointStart start = StartFirstPoint(t, z, kph);
    if (FirstPointBeyondOtherKind(t, z, kph) || (at_pressure && FirstPointNextToCritical(t, z, kph))) {
      KeepFirstPointFailure(t, z, kph, start);
      return false;
    }
    SATTP(trial.t, trial.p, z, kph, kSattpNoStart, d, trial.dl, trial.dv, trial.x, trial.y, q, ierr, herr);
    if (ierr > 0) KeepFirstPointFailure(t, z, kph, start);
    else KeepFirstPointSuccess(t, z, kph, start);
  }
  if (ierr > 0 || !distinct(trial)) return false;
  pt = trial;
  return true;
}

// The point at the trial's t (given = kTemperatureGiven) or p from the trial's
// other values, by the K-value solver with the two phase densities as
// variables, which stays well conditioned close to the critical point where
// the pressure no longer tells the phases apart. The given value is kept as
// it was (the solver hands back exp(ln t)).
bool solve_by_densities(EnvelopePoint& trial, const CompVec& z, int kph, int given) {
  const double t = trial.t, p = trial.p;
  int ierr = 0;
  std::string herr;
  SATGV(trial.t, trial.p, z, kph == kPhaseLiquid ? 0.0 : 1.0, 0.0, kIterateOnDensities, given, kNoSplineStart, trial.dl,
        trial.dv, trial.x, trial.y, ierr, herr);
  if (given == kTemperatureGiven) trial.t = t;
  else trial.p = p;
  return ierr <= 0 && distinct(trial) && (given == kTemperatureGiven || !within_critical_rounding(trial));
}

// The next point at t from the previous one.
bool next_point(double t, const CompVec& z, int kph, EnvelopePoint& pt) {
  EnvelopePoint trial = pt;
  trial.t = t;
  if (!solve_by_densities(trial, z, kph, kTemperatureGiven)) return false;
  pt = trial;
  return true;
}

// Largest relative difference of the phase fugacities; 1 when they cannot be
// evaluated.
double fugacity_mismatch(const EnvelopePoint& pt, const CompVec& z) {
  CompVec fl{}, fv{};
  int ierr_l = 0, ierr_v = 0;
  std::string herr;
  FUGX(pt.t, pt.dl, pt.x, fl, ierr_l, herr);
  FUGX(pt.t, pt.dv, pt.y, fv, ierr_v, herr);
  if (ierr_l > 0 || ierr_v > 0) return 1.0;
  double worst = 0.0;
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    if (z[i] <= 0.0) continue;
    if (!(fv[i] > 0.0)) return 1.0;
    worst = std::max(worst, std::abs(fl[i] / fv[i] - 1.0));
  }
  return worst;
}

// The same, and the relative differences of the phase pressures from p.
double mismatch(const EnvelopePoint& pt, const CompVec& z) {
  if (pt.p <= 0.0) return 1.0;
  double pl = 0.0, pv = 0.0;
  PRESTD(pt.t, pt.dl, pt.x, pl);
  PRESTD(pt.t, pt.dv, pt.y, pv);
  return std::max({fugacity_mismatch(pt, z), std::abs(pl / pt.p - 1.0), std::abs(pv / pt.p - 1.0)});
}

// The point at p from pt, its neighbour on the envelope; it must hold to the
// refinement's tolerance.
bool point_at_pressure(double p, const CompVec& z, int kph, EnvelopePoint& pt) {
  EnvelopePoint trial = pt;
  trial.p = p;
  if (!solve_by_densities(trial, z, kph, kPressureGiven) || mismatch(trial, z) > kRefineAbove) return false;
  pt = trial;
  return true;
}

// The phase densities of pt lie within kNextToCritical of each other. A step
// that fails from such a point ends the envelope there: closer steps fail in
// turn or gain a few millikelvin at most.
bool next_to_critical(const EnvelopePoint& pt) { return pt.dl < kNextToCritical * pt.dv; }

// (dl/dv - 1)^2 of pt.
double closing_square(const EnvelopePoint& pt) { return std::pow(pt.dl / pt.dv - 1.0, 2); }

// Next to the critical point the phase densities close as the square root of
// the distance in T (the equation of state is analytic there): (dl/dv - 1)^2
// falls linearly to zero at the end of the envelope. Its temperature from two
// points, 0 when their phases do not close. The same holds along the line in
// P, where T no longer rises (closing_end with the pressures).
double closing_end(double before_at, const EnvelopePoint& before, double at, const EnvelopePoint& pt) {
  const double a = closing_square(before), b = closing_square(pt);
  if (!(a > b)) return 0.0;
  return at + (at - before_at) * b / (a - b);
}

double envelope_end(const EnvelopePoint& before, const EnvelopePoint& pt) {
  return closing_end(before.t, before, pt.t, pt);
}

// The temperature beyond which a step in T from pt fails, from pt and the
// point before it (infinite when their phases do not close).
double step_limit(const EnvelopePoint& before, const EnvelopePoint& pt) {
  const double a = before.dl / before.dv - 1.0, b = pt.dl / pt.dv - 1.0;
  if (!(a > b)) return std::numeric_limits<double>::infinity();
  const double line = pt.t + kPastLine * (pt.t - before.t) * b / (a - b);
  if (!(pt.dl < kClosing * pt.dv)) return line;
  return std::min(line, pt.t + kPastEnd * (envelope_end(before, pt) - pt.t));
}

// The first step in T from low: kWalkStartOffsets[0], or less where low's
// phases close.
double first_step(const EnvelopePoint& low) {
  const double step = kWalkStartOffsets[0];
  if (!(low.dl < kClosingLaw * low.dv)) return step;
  return std::min(step, closing_square(low) * low.t / kFastestClosing);
}

// p lies clearly above where the envelope's closing phases put its end, seen
// from low alone.
bool above_closing(double p, const EnvelopePoint& low) {
  return low.dl < kClosingLaw * low.dv && p > low.p * (1.0 + kClosingRise * closing_square(low));
}

// The envelope ends at low, next to the critical point: true with high the
// point at p when that is still reached straight from low, up the envelope
// (not tried for a p clearly above low's: the end lies within millikelvin).
bool ends_at(double p, const CompVec& z, int kph, const EnvelopePoint& low, EnvelopePoint& high) {
  if (p > kAboveEnd * low.p) return false;
  high = low;
  return point_at_pressure(p, z, kph, high) && high.t > low.t;
}

// Steps in P from low, past the dew points' highest temperature, where they
// run on to higher pressures at lower temperatures: the point at p straight
// (a first step no longer than the rise low's closing phases leave to the
// end, see kClosingRise), or halved steps towards it, none at or beyond a
// pressure that failed. False when the steps can no longer advance or the
// closing phases put the line's end clearly below p.
bool bracket_beyond_turn(double p, const CompVec& z, int kph, int& solves, EnvelopePoint& low, EnvelopePoint& high) {
  double step = std::min(p - low.p, kClosingRise * closing_square(low) * low.p);
  double p_failed = std::numeric_limits<double>::infinity();
  while (solves < kMaxSolves) {
    EnvelopePoint trial = low;
    trial.p = std::min(p, low.p + step);
    if (trial.p >= p_failed) trial.p = 0.5 * (low.p + p_failed);
    ++solves;
    const bool at_p = trial.p == p;
    if (at_p ? !point_at_pressure(p, z, kph, trial) : !solve_by_densities(trial, z, kph, kPressureGiven)) {
      if (next_to_critical(low)) return false;
      p_failed = trial.p;
      step = 0.5 * (trial.p - low.p);
      if (step < kSmallestPressureStep * p) return false;
      continue;
    }
    if (at_p) {
      high = trial;
      return true;
    }
    const double p_end = trial.dl < kClosing * trial.dv ? closing_end(low.p, low, trial.p, trial) : 0.0;
    step = 2.0 * (trial.p - low.p);
    low = trial;
    if (p > kAboveEnd * p_end && p_end > 0.0) return false;
  }
  return false;
}

// Steps in T along the envelope from low (below p), each aimed by the
// envelope's slope beyond the temperature of p but not beyond where the
// closing phases put the envelope's end (with p clearly above that end, short
// of it; the first step from closing phases, see first_step), until a
// point passes p (then high holds it and low the last point below; high is
// the point at p when reached straight). A dew step that fails from a point
// whose phases close (below kClosing) at or beyond a temperature that failed
// before has met the line's highest temperature: the steps go on in P (the
// bubble points rise in T up to the critical point). False when the steps can no longer advance (the envelope
// ends at its critical point: a step fails next to it or, with p clearly
// above the end, a point next to it is reached, and nearer ones gain
// millikelvin) or the pressure turns back.
bool bracket_pressure(double p, const CompVec& z, int kph, int& solves, EnvelopePoint& low, EnvelopePoint& high) {
  double step = first_step(low), slope = 0.0, t_end = 0.0, t_close = 0.0;
  double t_failed = std::numeric_limits<double>::infinity();
  while (solves < kMaxSolves) {
    double next = low.t + step;
    if (slope > 0.0) next = std::min(next, low.t + kAimBeyond * (p - low.p) / slope);
    if (t_close - low.t >= kSmallestStep) next = std::min(next, t_close);
    if (t_end - low.t >= kSmallestStep) next = std::min(next, low.t + kTowardsEnd * (t_end - low.t));
    EnvelopePoint trial = low;
    ++solves;
    if (!next_point(next, z, kph, trial)) {
      // Next to the critical point a failing step ends the envelope.
      if (next_to_critical(low)) return ends_at(p, z, kph, low, high);
      if (kph == kPhaseVapour && next >= t_failed && low.dl < kClosing * low.dv)
        return bracket_beyond_turn(p, z, kph, solves, low, high);
      t_failed = std::min(t_failed, next);
      step = 0.5 * (next - low.t);
      if (step < kSmallestStep) return false;
      continue;
    }
    if (trial.p >= p) {
      high = trial;
      return true;
    }
    slope = (trial.p - low.p) / (trial.t - low.t);
    if (slope <= 0.0 && kph == kPhaseVapour) {
      // low lies past the dew points' highest temperature (a walk may start
      // there, from a kept point): the line runs on in P.
      return bracket_beyond_turn(p, z, kph, solves, low, high);
    }
    if (slope <= 0.0) return false;
    step = 2.0 * (trial.t - low.t);
    t_close = trial.dl < kClosingLaw * trial.dv ? envelope_end(low, trial) : 0.0;
    t_end = trial.dl < kClosing * trial.dv ? t_close : 0.0;
    const double p_end = trial.p + slope * (t_close - trial.t);
    if (p < kAboveEnd * p_end) t_end = 0.0;
    low = trial;
    if (t_end > 0.0 && next_to_critical(low)) return false;
    // Next to the critical point with p above the end: steps closer gain
    // millikelvin.
    if (t_close > 0.0 && p > p_end && next_to_critical(low)) return ends_at(p, z, kph, low, high);
  }
  return false;
}

// Where the solver's first starts have failed next to the critical point
// (each at the full price of a failing solve), a walk to p starts from the point of its kind
// kept nearest below p, a few per cent lower on the same envelope, as a walk
// at given T does (envelope_points.h); from then holds that point, which keys
// the walk's reply. Elsewhere the first starts stand: the failures they meet
// tell the walks after them where not to start.
bool kept_walk_start(double p, const CompVec& z, int kph, double t_guess, EnvelopePoint& from) {
  return FirstStartsFailNear(t_guess, z, kph) && NearestKeptWalkBelow(p, z, kph, from);
}

// A walk's last point lies short of its line's top by as much as its steps
// left (up to some 5 kPa, or 1 mK): the top is located between that point
// and the value sought beyond it (T or P as given) by halving, each trial
// solved from the highest point reached, to kTopResolution of the value, so
// that the top named does not depend on where a walk stopped: kAbove with pt
// the highest point reached. Where every trial was reached, the walk stopped
// short of a value that lies on the line (next to the critical point a long
// step fails where short ones go on): the value itself is solved from the
// highest point, kReached with pt that point; kFailed (pt untouched) when
// that fails too.
constexpr double kTopResolution = 1e-9;  // relative
constexpr int kMaxTopSolves = 40;

bool reach_value(double v, const CompVec& z, int kph, int given, EnvelopePoint& pt) {
  return given == kTemperatureGiven ? next_point(v, z, kph, pt) : point_at_pressure(v, z, kph, pt);
}

EnvelopeReach sharpened_top(double beyond, const CompVec& z, int kph, int given, EnvelopePoint& pt) {
  double reached = given == kTemperatureGiven ? pt.t : pt.p, failed = beyond;
  EnvelopePoint highest = pt;
  for (int k = 0; k < kMaxTopSolves && failed - reached > kTopResolution * failed; ++k) {
    const double mid = 0.5 * (reached + failed);
    EnvelopePoint trial = highest;
    if (reach_value(mid, z, kph, given, trial)) {
      highest = trial;
      reached = mid;
    } else {
      failed = mid;
    }
  }
  if (failed < beyond) {
    pt = highest;
    return EnvelopeReach::kAbove;
  }
  if (!reach_value(beyond, z, kph, given, highest)) return EnvelopeReach::kFailed;
  pt = highest;
  return EnvelopeReach::kReached;
}

// The continuation stopped at pt short of the value sought (beyond): the
// envelope ends there when pt is next to the critical point, and so does a
// dew line whose phases close where it turns (its highest T or P), with the
// top located as above; or the value is reached from there after all (pt
// then holds the point).
EnvelopeReach ended_short(double beyond, const CompVec& z, int kph, int given, EnvelopePoint& pt,
                          EnvelopeTop& top) {
  const bool turn = kph == kPhaseVapour && pt.dl < kClosing * pt.dv;
  if (!next_to_critical(pt) && !turn) return EnvelopeReach::kFailed;
  const EnvelopeReach reach = sharpened_top(beyond, z, kph, given, pt);
  if (reach == EnvelopeReach::kAbove) top = {pt.t, pt.p, 0.5 * (pt.dl + pt.dv)};
  return reach;
}

// The walk of SaturationByContinuationAtP, from a first point a few kelvin
// below t_guess (from itself when its T is not 0); broke_off tells a walk that
// started and stopped short away from the critical point, or past the dew
// points' highest temperature.
EnvelopeReach walk_to_pressure(double p, const CompVec& z, int kph, double t_guess, const EnvelopePoint& from,
                               double& t, double& dl, double& dv, CompVec& x, CompVec& y, EnvelopeTop& top,
                               bool& broke_off) {
  EnvelopePoint low = from, high;
  int solves = 0;
  bool started = from.t != 0.0;
  if (started) FLASHFLAGS.satfallback = 0;  // as the solver's first start leaves it
  for (double offset : kWalkStartOffsets) {
    if (started) break;
    ++solves;
    if (first_point(t_guess - offset, z, kph, true, low) && low.p < p) {
      started = true;
      break;
    }
  }
  if (!started) return EnvelopeReach::kFailed;
  // Straight to p from the first point when the solver gets there up the
  // envelope (a point at or below the first one lies on another branch) and
  // p is not clearly above where the first point's closing phases put the end;
  // otherwise steps in T (in P past the dew points' highest temperature) that
  // bracket p, and the point at p from the nearer end of the bracket.
  EnvelopePoint pt = low;
  if (above_closing(p, low) || !point_at_pressure(p, z, kph, pt) || pt.t <= low.t) {
    if (!bracket_pressure(p, z, kph, solves, low, high)) {
      // Short of p past the dew points' highest temperature the walk breaks
      // off: the envelope's top is then the bubble points'.
      const EnvelopeReach reach = ended_short(p, z, kph, kPressureGiven, low, top);
      broke_off = reach == EnvelopeReach::kFailed;
      if (reach != EnvelopeReach::kReached) return reach;
      high = low;  // the point at p
    }
    pt = p - low.p < high.p - p ? low : high;
    if (pt.p != p && !point_at_pressure(p, z, kph, pt)) {
      pt = p - low.p < high.p - p ? high : low;
      if (!point_at_pressure(p, z, kph, pt)) return EnvelopeReach::kFailed;
    }
  }
  t = pt.t, dl = pt.dl, dv = pt.dv, x = pt.x, y = pt.y;
  return EnvelopeReach::kReached;
}

}  // namespace

bool NearCriticalDensities(double dl, double dv) { return dl <= kFarFromCritical * dv; }

EnvelopeReach SaturationByContinuationAtP(double p, const CompVec& z, int kph, double t_guess, double& t, double& dl,
                                          double& dv, CompVec& x, CompVec& y, EnvelopeTop& top) {
  if (kph != kPhaseLiquid && kph != kPhaseVapour) return EnvelopeReach::kFailed;
  if (KnownAboveEnvelope(p, z, kph, top)) return EnvelopeReach::kAbove;
  // A walk made before for the same request is not made again: the walk from
  // the solver's first start when kept, else the walk from a kept walk below p
  // where starts fail, else the first one.
  EnvelopeWalk walk;
  walk.p = p, walk.t_guess = t_guess, walk.kph = kph;
  bool recalled = RecallEnvelopeWalk(z, walk);
  if (!recalled && kept_walk_start(p, z, kph, t_guess, walk.from)) recalled = RecallEnvelopeWalk(z, walk);
  if (!recalled) {
    const EnvelopeWalkStart start = StartEnvelopeWalk();
    walk.reach = walk_to_pressure(p, z, kph, t_guess, walk.from, walk.t, walk.dl, walk.dv, walk.x, walk.y,
                                  walk.top, walk.broke_off);
    KeepEnvelopeWalk(z, walk, start);
  }
  const EnvelopeReach reach = walk.reach;
  const bool broke_off = walk.broke_off;
  if (reach == EnvelopeReach::kReached) t = walk.t, dl = walk.dl, dv = walk.dv, x = walk.x, y = walk.y;
  if (reach == EnvelopeReach::kAbove) top = walk.top;
  if (reach == EnvelopeReach::kAbove) KeepEnvelopeTop(z, kph, top);
  if (reach != EnvelopeReach::kFailed || kph != kPhaseVapour || !broke_off) return reach;
  // The dew points end at the envelope's highest temperature, short of the
  // critical point: above the bubble points' top there is no dew point either.
  double tb = 0.0, dlb = 0.0, dvb = 0.0;
  CompVec xb{}, yb{};
  EnvelopeTop bubble_top;
  if (SaturationByContinuationAtP(p, z, kPhaseLiquid, t_guess, tb, dlb, dvb, xb, yb, bubble_top) != EnvelopeReach::kAbove)
    return reach;
  top = bubble_top;
  KeepEnvelopeTop(z, kph, top);
  return EnvelopeReach::kAbove;
}

bool RefineSaturationAtT(double t, const CompVec& z, int kph, double& p, double& dl, double& dv, CompVec& x,
                         CompVec& y) {
  if ((kph != kPhaseLiquid && kph != kPhaseVapour) || !NearCriticalDensities(dl, dv)) return true;
  EnvelopePoint pt{t, p, dl, dv, x, y};
  const double before = mismatch(pt, z);
  if (before <= kRefineAbove) return true;
  if (next_point(t, z, kph, pt) && mismatch(pt, z) < before) {
    p = pt.p, dl = pt.dl, dv = pt.dv, x = pt.x, y = pt.y;
    return mismatch(pt, z) <= kAcceptable;
  }
  return before <= kAcceptable;
}

bool RefineSaturationAtP(double p, const CompVec& z, int kph, double& t, double& dl, double& dv, CompVec& x,
                         CompVec& y) {
  if (kph != kPhaseLiquid && kph != kPhaseVapour) return true;
  EnvelopePoint pt{t, p, dl, dv, x, y};
  if (!NearCriticalDensities(dl, dv)) {
    // Far from the critical point the solvers' point stands; one whose
    // fugacities are loose (T some 1e-5 K off) is refined where that succeeds.
    double apart = fugacity_mismatch(pt, z);
    if (apart > kLooseFugacities && point_at_pressure(p, z, kph, pt)) {
      t = pt.t, dl = pt.dl, dv = pt.dv, x = pt.x, y = pt.y;
      apart = fugacity_mismatch(pt, z);
    }
    // A point whose fugacities stay far apart (an incipient phase of no
    // composition, from the substitution) is no saturation point.
    return apart <= kAcceptable;
  }
  if (mismatch(pt, z) <= kRefineAbove) return true;
  if (!point_at_pressure(p, z, kph, pt)) return false;
  t = pt.t, dl = pt.dl, dv = pt.dv, x = pt.x, y = pt.y;
  return true;
}

namespace {

// The walk of SaturationByContinuationAtT: a first point a few kelvin below t
// (pt itself when from_kept), then steps in T up to it; a step that would pass
// the end the closing phases foretell goes most of the way there instead. On
// kReached pt holds the point at t, on kAbove top the last point reached.
EnvelopeReach walk_to_temperature(double t, const CompVec& z, int kph, bool from_kept, EnvelopePoint& pt,
                                  EnvelopeTop& top) {
  int solves = 0;
  bool started = from_kept;
  for (double offset : kWalkStartOffsets) {
    if (started) break;
    ++solves;
    started = first_point(t - offset, z, kph, false, pt);
  }
  if (!started) return EnvelopeReach::kFailed;
  if (from_kept) FLASHFLAGS.satfallback = 0;  // as the solver's first start leaves it
  double step = t - pt.t, limit = std::numeric_limits<double>::infinity();
  while (pt.t < t && solves < kMaxSolves) {
    double next = std::min(t, pt.t + step);
    if (next >= limit) {
      // The closing phases can put the end well short of where it lies (a
      // third of the way for R407C's bubble line): a step goes most of the way
      // to the end they put, and the walk ends where such a step gains less
      // than the smallest step.
      next = pt.t + kShareOfLimit * (limit - pt.t);
      if (next - pt.t < kSmallestStep) break;
    }
    ++solves;
    const EnvelopePoint before = pt;
    if (next_point(next, z, kph, pt)) {
      step *= 1.5;
      limit = step_limit(before, pt);
    } else if (next_to_critical(pt)) {
      // Next to the critical point a failing step passed the envelope's end.
      limit = next;
    } else {
      step *= 0.5;
      if (step < kSmallestStep) break;
    }
  }
  if (pt.t < t) return ended_short(t, z, kph, kTemperatureGiven, pt, top);
  return EnvelopeReach::kReached;
}

// The kept answer of the walk at t from the kept point from (of T 0: from the
// solver's first start): the point reached, or the reply of a walk that did
// not reach t.
bool recall_walk(double t, const CompVec& z, int kph, const EnvelopePoint& from, EnvelopePoint& pt,
                 EnvelopeReach& reach, EnvelopeTop& top) {
  if (RecallEnvelopePoint(t, z, kph, from, pt)) return true;
  return RecallShortWalk(t, z, kph, from, reach, top);
}

}  // namespace

EnvelopeReach SaturationByContinuationAtT(double t, const CompVec& z, int kph, double& p, double& dl, double& dv,
                                          CompVec& x, CompVec& y, EnvelopeTop& top) {
  if (kph != kPhaseLiquid && kph != kPhaseVapour) return EnvelopeReach::kFailed;
  switch (KnownReachAtT(t, z, kph, top)) {
    case KnownReach::kAbove: return EnvelopeReach::kAbove;
    case KnownReach::kNoStart: return EnvelopeReach::kFailed;
    case KnownReach::kUnknown: break;
  }
  // The walk from the solver's first start when its answer is kept, else the
  // walk from a kept point where starts fail, else the first one.
  EnvelopePoint pt, from;
  EnvelopeReach reach = EnvelopeReach::kReached;
  bool recalled = recall_walk(t, z, kph, from, pt, reach, top);
  const bool from_kept = !recalled && KeptWalkStart(t, z, kph, from);
  if (from_kept) recalled = recall_walk(t, z, kph, from, pt, reach, top);
  if (!recalled) {
    const WalkStart start = StartWalk(t, z, kph, from);
    if (from_kept) pt = from;
    reach = walk_to_temperature(t, z, kph, from_kept, pt, top);
    if (reach != EnvelopeReach::kReached) KeepShortWalk(t, z, kph, start, reach, top);
    else KeepEnvelopePoint(z, kph, start, pt);
  }
  if (reach == EnvelopeReach::kAbove) KeepEnvelopeTopAtT(z, kph, top);
  if (reach != EnvelopeReach::kReached) return reach;
  p = pt.p, dl = pt.dl, dv = pt.dv, x = pt.x, y = pt.y;
  return EnvelopeReach::kReached;
}

}  // namespace valmeko
