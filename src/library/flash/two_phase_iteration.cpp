#include "library/flash/two_phase_iteration.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "library/flash/mixture_calls.h"
#include "library/flash/phase_split.h"
#include "library/flash/quality_flash.h"
#include "library/flash/td_flash.h"
#include "library/flash/tp_flash.h"
#include "library/flash/two_phase_balance.h"
#include "library/flash/two_phase_kept_states.h"
#include "library/flash/two_phase_low_pressure.h"
#include "library/flash/two_phase_start.h"
#include "library/flash/two_phase_steps.h"
#include "library/saturation/saturation.h"
#include "library/saturation/saturation_cache.h"
#include "library/services/arithmetic.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"

namespace valmeko {
namespace two_phase {
namespace {

constexpr int kMaxFailedPasses = 6;  // failed splits in a row before the iteration gives up
// Passes through which a caloric residual at given T is held to its density
// bound; a split that resolves q no better is then accepted as before.
constexpr int kDensityBoundPasses = 25;

// Residual pass j is accepted with.
double pass_tolerance(const Ab2& a, const State& s, int j) {
  const double accept = accepted_residual(a, s);
  const bool caloric = a.c2 == 'H' || a.c2 == 'S' || a.c2 == 'E';
  return a.c1 == 'T' && caloric && j <= kDensityBoundPasses ? std::min(accept, density_bound(s)) : accept;
}

// The split at T needs the saturation at T itself: where the saturation cache
// would answer T with the state of a nearby temperature, the split runs with
// the cache switched off (which leaves it as that answer would have).
void flash_at(const Ab2& a, State& s) {
  if (a.c1 == 'D') {
    const bool cache = LIBFLAGS.lcache2;
    if (SatCacheAnswersOther(a.icomp, static_cast<int>(SatKind::kBubblePoint), *a.z, s.T) ||
        SatCacheAnswersOther(a.icomp, static_cast<int>(SatKind::kDewPoint), *a.z, s.T)) {
      LIBFLAGS.lcache2 = false;
    }
    TDFL2(s.T, a.Dg, *a.z, s.P, s.Dl, s.Dv, s.x, s.y, s.q, s.ierr, s.herr);
    LIBFLAGS.lcache2 = cache;
  } else {
    TPFL2(s.T, s.P, *a.z, s.Dl, s.Dv, s.x, s.y, s.q, s.ierr, s.herr);
  }
}

double residual(const Ab2& a, const State& s) {
  if (a.c2 == 'P') return 1.0 - s.P / a.b2;
  if (a.c2 == 'Q') return a.b2 - (a.kq == kQualityMass ? mass_quality(s.q, s.x, s.y) : s.q);
  double liquid = 0.0, vapour = 0.0;
  phase_values(a, s, liquid, vapour);
  return (a.b2 - (1.0 - s.q) * liquid - s.q * vapour) / a.scale;
}

// A failed flash: move the quality (and for T given the temperature) away from
// the last successful pass.
void recover(Ab2& a, State& s, int k, double qp, double Tp, double& iterate) {
  double c = qp < 0.1 ? 0.002 : 0.0002;
  if (k % 2 == 0) c = -c;
  s.q = (1.0 + c * k * k * k) * qp;
  if (s.q <= 0.0 || s.q >= 1.0) s.q = std::abs((1.0 - c * k * k) * qp);
  for (int n = 0; n < 10 && s.q >= 1.0; ++n) s.q *= 0.5;
  PHSPL2(kPhaseSplitEstimate, 1, s.q, *a.z, a.xsave, a.ysave, s.x, s.y);
  if (a.c1 != 'T') {
    s.T = (1.0 - c * k) * Tp;
    if (std::abs(a.it.fh[hist::kNewest]) < 1e-4 && s.q > 0.9999 && s.q < 1.0) {
      s.T *= 1.0 - 100.0 * (1.0 - s.q);
      PHSPL2(kPhaseSplitEstimate, 1, s.q, *a.z, a.xsave, a.ysave, s.x, s.y);
      flash_at(a, s);
    }
    iterate = s.T;
  }
  double factor = 1.01;
  if (k < 3 && s.ierr > 0)
    ITERPRED(iterpred::kRescale, iterpred::kKeepPositive, iterpred::kStallLoose, a.it.xh, a.it.fh, factor, 0,
             a.it.count, a.it.haveNeg, a.it.havePos);
}

// What the passes carry from one to the next.
struct Passes {
  Passes(const Ab2& a, const Bounds& b, const State& s) : P0(s.P), T0(s.T), Tp(s.T), qp(s.q), span_T(a, b) {}
  const double P0, T0;  // the start
  double Tp, qp;        // temperature and quality of the last successful pass
  int k = 0;            // failed splits in a row
  int reestimate = -1;  // >= 1: the phases are estimated afresh (T or P given) before the next pass
  TemperatureSpan span_T;
  Pass last;
  double retry_at = 0.0;  // temperature of the pass after a failed split, 0 for a fresh estimate
  double first_f = 0.0;   // magnitude of the first successful pass's residual
  Split prior;            // the last successful split not accepted
  Split nearest;          // the successful split of the smallest residual
};

// The tolerance of pass j, the iterate into T or P, and (T or P given) the
// phases' start compositions at the first pass and when they are asked for.
void begin_pass(Ab2& a, Bounds& b, State& s, Passes& p, int j, double& iter_value) {
  TOLX10(a.tol, j, 10, 15, 22, 30, 35);
  TOLX10(a.balance, j, 10, 15, 22, 30, 35);
  a.tol = std::min(a.tol, kLoosestTolerance);
  if (a.c1 == 'T') s.P = iter_value;
  else s.T = iter_value;
  if (a.c1 != 'D' && (j == 1 || p.reestimate >= 1)) {
    if (j == 1 && a.isobar != nullptr) estimate_from_isobar(a, s, iter_value);
    else if (j == 1 && a.neighbour != nullptr) estimate_from_neighbour(a, b, s, iter_value);
    else if (j == 1 && estimate_from_bounds(a, b, s, iter_value)) a.bounds_start = a.low_pressure;
    else estimate_phases(a, b, s, p.k, p.qp, p.Tp, iter_value);
    p.reestimate = 0;
    if (p.retry_at > 0.0) s.T = iter_value = p.retry_at;
  }
  p.retry_at = 0.0;
}

// The split of the pass, its quality brought into [0, 1] when it lies just
// outside; on a saturated end the incipient phase is estimated and, inside
// the dome, the split repeated from it.
void split(const Ab2& a, State& s) {
  flash_at(a, s);
  // Given the density and h, s or e, the split stands as TDFL2 left it: a quality just
  // outside [0, 1] is the lever rule's smooth continuation beyond a
  // saturated end, which reflected into [0, 1] would fold the residual onto
  // itself around the end (where the states just inside it lie); and TDFL2
  // starts each split afresh, so a saturated end needs no estimate of the
  // incipient phase, which would replace the phase the residual counts.
  if (a.caloric_at_density) return;
  if (s.q > -1e-6 && s.q < 0.0) s.q = std::abs(s.q);
  if (s.q > 1.0 && s.q < 1.000001) s.q = 2.0 - s.q;
  // TDFL2 ends a split on a saturated end with that point's own incipient
  // phase: an estimate in its place leaves phases out of equilibrium.
  if (a.c1 == 'D' && !StopsTheCall(s.ierr)) return;
  if (s.q == 0.0 || s.q == 1.0) {
    int ierr = 0;
    std::string herr;
    SAT0EST(s.T, s.P, *a.z, s.x, s.y, ierr, herr);
    if (ierr > 0) PHSPL2(kPhaseSplitEstimate, 1, s.q, *a.z, a.xsave, a.ysave, s.x, s.y);
    if (NONZERO(s.q)) flash_at(a, s);
  }
}

// A bracket collapsed while the residual is still large: rescale. Within
// the narrow span of a near-azeotrope the bracket must first shrink to a
// matching fraction of that span.
void rescale_collapsed_bracket(Ab2& a, int j, double iter_value) {
  const double span = DIVZ(a.it.xh[hist::kNegBest] - a.it.xh[hist::kPosBest], iter_value);
  if (std::abs(span) < std::min(1e-8, 1e-5 * a.bounds_span) && std::abs(a.it.fh[hist::kNewest]) > 1e-5) {
    double factor = 1.01;
    ITERPRED(iterpred::kRescale, iterpred::kKeepPositive, iterpred::kStallLoose, a.it.xh, a.it.fh, factor, j,
             a.it.count, a.it.haveNeg, a.it.havePos);
  }
}

// The iterate after a failed split of the iterate tried.
void after_failed_split(const Ab2& a, State& s, Passes& p, double tried, double& iter_value) {
  if (a.c1 == 'P') iter_value = 1.0001 * s.T;
  // A failed split between a successful pass and the root (a secant step
  // very close to a saturated end): halve the step rather than restart
  // from the middle of the span.
  if (a.c1 == 'P' && p.last.set && p.span_T.active) p.retry_at = iter_value = 0.5 * (p.last.x + tried);
  // Given D and P, no split at D exists above the top of the two-phase
  // states at D, which lies above the root: the span is halved below it.
  if (p.span_T.at_density && tried > p.span_T.low) {
    p.span_T.high = std::min(p.span_T.high, tried);
    iter_value = 0.5 * (p.span_T.low + p.span_T.high);
  }
  p.span_T.keep_inside(iter_value);
  if (a.c1 != 'D') ++p.reestimate, s.q = p.qp;
}

// A caloric residual that no longer moves at an iterate near zero: the
// bracket is dropped and the passes start again from the start's P (T
// given) or T. True when they do.
bool restart_when_stalled(Ab2& a, Passes& p, double f, double& iter_value) {
  if (a.c2 == 'P' || a.c2 == 'Q' || !(std::abs(f - a.it.fh[hist::kNewest]) < 1e-10 && iter_value < 1e-10))
    return false;
  ++p.reestimate;
  a.it.haveNeg = a.it.havePos = false;
  a.it.fh[hist::kNegBest] = -1e20, a.it.fh[hist::kPosBest] = 1e20;
  if (a.c1 == 'T') iter_value = p.P0;
  else a.it.xh[hist::kOlder] = p.T0;
  p.k = 0;
  return true;
}

// Whether pass j's residual f is accepted; `placed`: the first pass of a
// density and pressure, placed inside the span of the bounds.
bool accepted(const Ab2& a, const State& s, int j, double f, bool placed) {
  // A first pass placed by the states kept at this or a nearby pressure is
  // a step of the iteration already: its split is accepted as any other.
  return std::abs(f) < pass_tolerance(a, s, j) && (j > 1 || a.isobar != nullptr || a.neighbour != nullptr || placed);
}

// The state the iteration leaves, with residual f, kept for the flashes that
// follow at this pressure.
void keep_state(const Ab2& a, const State& s, double f) {
  if (a.ends_known && a.c1 == 'P' && a.c2 != 'Q' && a.c2 != 'P' && s.ierr == 0) {
    const IsobarEnds ends{a.x_bubble, a.x_dew, a.b2 - a.r_bubble * a.scale, a.b2 - a.r_dew * a.scale};
    KeepIsobarState(s.P, *a.z, a.ib, ends, {a.b2, s.T, a.b2 - f * a.scale, s.q, s.Dl, s.Dv, s.x, s.y});
  }
}

// The step through the points known at this pressure or mapped from a
// nearby one, in place of the predictor's.
void known_points_step(Ab2& a, const Bounds& b, int j, double current, double f, double& iter_value) {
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
}

// Given D and P: the temperature at the quality the density has between
// the bubble and dew densities of P, along the glide.
double bracketed_start(const Ab2& a, const Bounds& b) {
  const double q = (1.0 / a.Dg - 1.0 / b.Dlbub) / (1.0 / b.Dvdew - 1.0 / b.Dlbub);
  return b.tbub + std::clamp(q, 0.0, 1.0) * (b.tdew - b.tbub);
}

// The next iterate after successful pass j with residual f. False when the
// K-value steps give up.
bool next_iterate(Ab2& a, const Bounds& b, const State& s, Passes& p, int j, double f, double& iter_value) {
  if (p.first_f == 0.0) p.first_f = std::abs(f);
  p.span_T.narrow(s.T, f);
  a.it.xh[hist::kNewest] = iter_value;
  a.it.fh[hist::kNewest] = f;
  const double current = iter_value;
  ITERPRED(iterpred::kPredict, iterpred::kKeepPositive, iterpred::kStallLoose, a.it.xh, a.it.fh, iter_value, j,
           a.it.count, a.it.haveNeg, a.it.havePos);
  // Given the density, the second pass steps 5 % down, but not below the
  // equation's lowest temperature, where the saturation is the melting line.
  if (a.c1 == 'D' && j == 1) iter_value = 0.95 * current < a.Tmin ? 0.5 * (current + a.Tmin) : 0.95 * current;
  // Given D and P the span of the bounds keeps the secant on the dome.
  if (a.c1 != 'D' || a.caloric_at_density || p.span_T.at_density) full_secant(p.last, a.it, current, f, iter_value);
  if (a.c1 != 'D') quadratic_step(a, p.last, current, f, iter_value);
  known_points_step(a, b, j, current, f, iter_value);
  if (a.kvalue_steps && !kvalue_step(a, current, f, iter_value)) return false;
  p.last = {true, current, f};
  p.span_T.keep_inside(iter_value);
  p.k = 0;
  return true;
}

// The split of an accepted pass, to fall back on (a State's split fields,
// apart from the residual-keeping two_phase::Split of the last passes).
struct SplitSnapshot {
  double T, q, Dl, Dv;
  CompVec x, y;
  int ierr;
  std::string herr;
  explicit SplitSnapshot(const State& s) : T(s.T), q(s.q), Dl(s.Dl), Dv(s.Dv), x(s.x), y(s.y), ierr(s.ierr), herr(s.herr) {}
  void restore(State& s) const { s.T = T, s.q = q, s.Dl = Dl, s.Dv = Dv, s.x = x, s.y = y, s.ierr = ierr, s.herr = herr; }
};

// The splits of two passes near the root, taken at zero residual from the
// one nearer to it (s holds that one on return). Where the residual is noisy
// on the scale of the final miss (a near-azeotrope near a saturated end,
// whose tiny composition gap leaves the split's quality some 1e-8 off), no
// single split may hold the value, but the state between two does. Returns
// the residual left, or NaN with s holding the nearer split when the two do
// not place the root.
double between_splits(const Ab2& a, const Split& one, const Split& other, State& s) {
  const bool one_nearer = std::abs(one.f) <= std::abs(other.f);
  const Split& nearer = one_nearer ? one : other;
  take_split(nearer, s);
  if (a.low_pressure || !interpolated_split(a, one_nearer ? other : one, nearer.f, s)) return std::nan("");
  return residual(a, s);
}

// Steps on the isobar after an accepted pass, at most.
constexpr int kFinalSteps = 3;

// Up to kFinalSteps more steps on the isobar from pass j, accepted with
// residual f: each to the iterate of the last passes, split there. The first
// split that holds the value is taken, or else the state between it and the
// nearest split before when that holds the value; failing both, the split
// nearest to the root (the accepted pass when no step comes nearer). Returns
// the residual left.
double final_step(Ab2& a, const Bounds& b, State& s, Passes& p, int j, double f, double& iter_value) {
  SplitSnapshot nearest_split(s);
  Split nearest = kept_split(s, f);
  double r = f;  // residual of the split in s
  for (int step = 0; step < kFinalSteps; ++step) {
    if (!next_iterate(a, b, s, p, j + step, r, iter_value) || iter_value == s.T) break;
    s.T = iter_value;
    split(a, s);
    if (StopsTheCall(s.ierr)) break;
    r = residual(a, s);
    if (!wants_final_step(a, s, r)) return r;
    const SplitSnapshot stepped(s);
    const Split this_split = kept_split(s, r);
    const double between = between_splits(a, nearest, this_split, s);
    if (std::isfinite(between) && !wants_final_step(a, s, between)) return between;
    stepped.restore(s);
    if (std::abs(r) < std::abs(nearest.f)) nearest = this_split, nearest_split = stepped;
  }
  nearest_split.restore(s);
  return nearest.f;
}

// Pass j, accepted with residual f, misses the value by more than an answer
// may: the state between its split and the one before at zero residual
// (phases off equilibrium by the product of the two residuals, no split) is
// taken when it holds the value, else the steps of final_step follow.
// Below kLowPressure the passes are accepted further from the root and the
// steps between them are long: there the interpolated phases were off
// equilibrium by up to 5e-9, and only single splits are taken. Returns the
// residual left.
double close_on_isobar(Ab2& a, const Bounds& b, State& s, Passes& p, int j, double f, double& iter_value) {
  const SplitSnapshot accepted_split(s);
  if (!a.low_pressure && interpolated_split(a, p.prior, f, s)) {
    const double g = residual(a, s);
    if (!wants_final_step(a, s, g)) return g;
    accepted_split.restore(s);
  }
  return final_step(a, b, s, p, j, f, iter_value);
}

// Where the glide all but vanishes (R507A at 73 kPa: 1e-10 K) the passes
// meet one temperature whose splits scatter in the vapour fraction by 1e-6,
// none within the tolerance: the split nearest the root closes on the value
// by its phases' lever (true, the state in s and kept) when that holds.
bool closed_at_nearest_split(const Ab2& a, State& s, const Passes& p) {
  if (!p.nearest.set) return false;
  take_split(p.nearest, s);
  if (closed_by_lever(a, s) && !misses_value(a, s, residual(a, s))) {
    s.ierr = 0;
    s.herr.clear();
    keep_state(a, s, residual(a, s));
    return true;
  }
  return false;
}

}  // namespace

Go iterate(Ab2& a, Bounds& b, State& s, double& iter_value) {
  Passes p(a, b, s);
  if (p.span_T.at_density) iter_value = bracketed_start(a, b);
  for (int j = 1; j <= kMaxPasses; ++j) {
    if (a.bounds_start && j > kBoundsStartPasses && !(std::abs(a.it.fh[hist::kNewest]) <= kNotClosingIn * p.first_f))
      break;
    begin_pass(a, b, s, p, j, iter_value);
    const double tried = iter_value;
    split(a, s);
    if (StopsTheCall(s.ierr)) {
      // Near the critical point every failed split costs the full effort of
      // the saturation routine and the substitution; a run of them means the
      // iteration has left the region where a split exists.
      // (Given D and P each failed split halves the span instead.)
      if (++p.k > kMaxFailedPasses && !p.span_T.at_density) break;
      recover(a, s, p.k, p.qp, p.Tp, iter_value);
    }
    rescale_collapsed_bracket(a, j, iter_value);
    if (StopsTheCall(s.ierr)) {
      after_failed_split(a, s, p, tried, iter_value);
      continue;
    }
    p.qp = s.q, p.Tp = s.T;
    a.xsave = s.x, a.ysave = s.y;
    const double f = residual(a, s);
    if (caloric_at_pressure(a) && (!p.nearest.set || std::abs(f) < std::abs(p.nearest.f))) p.nearest = kept_split(s, f);
    if (restart_when_stalled(a, p, f, iter_value)) continue;
    if (accepted(a, s, j, f, p.span_T.at_density)) {
      double r = wants_final_step(a, s, f) ? close_on_isobar(a, b, s, p, j, f, iter_value) : f;
      if (wants_final_step(a, s, r) && closed_by_lever(a, s)) r = residual(a, s);
      if (misses_value(a, s, r)) break;
      keep_state(a, s, r);
      return Go::kExit;
    }
    if (interpolated_at_quality(a, p.prior, f, s)) return Go::kExit;
    p.prior = kept_split(s, f);
    if (!next_iterate(a, b, s, p, j, f, iter_value)) break;
  }
  if (closed_at_nearest_split(a, s, p)) return Go::kExit;
  s.q = p.qp;
  return Go::kNoConvergence;
}

}  // namespace two_phase
}  // namespace valmeko
