// The line iteration of the saturation at given density (SATD): secant steps
// along the saturation line (or the melting or sublimation line) in
// temperature, else in pressure, on ln(D/Dsat) of the branch, finished by a
// few polishing steps or by a bracketed root where the secant steps fail next
// to the line's top.
#include "library/saturation/saturation_density_line.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "library/auxiliary/melting.h"
#include "library/eos/logp.h"
#include "library/flash/density_solver.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/saturation/saturation_cache.h"
#include "library/saturation/saturation_density_work.h"
#include "library/saturation/saturation_internal.h"
#include "library/services/arithmetic.h"
#include "library/services/errors.h"
#include "library/services/false_position.h"
#include "library/services/message_numbers.h"
#include "library/setup/fluid_codes.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace satd {
namespace {

// Near the line's top, where D moves some 1e2 times faster than T in
// relative terms, the bracket closes to the rounding of T instead [K].
constexpr double kTopRootWidth = 1e-12;
// |ln(D/Dsat)| at which the line iteration stops in its first passes (it
// loosens later by tenfold steps).
constexpr double kLineTolerance = 1e-7;
// Halvings of the interval between the last saturated point below the line's
// top and a failure above it (from some 0.1 K to kBracketedRootWidth).
constexpr int kTopBisections = 40;
// |ln(D/Dsat)| of a state answered on the melting line.
constexpr double kMeltingLineMiss = 1e-9;

// The saturated density of r on branch c.kr.
double on_branch(const SatDCall& c, const SatDResult& r) { return c.kr == kPhaseLiquid ? r.dl : r.dv; }

NearestOnBranch& nearest_of(SatDCall& c, int kr) { return kr == kPhaseLiquid ? c.nearest_bubble : c.nearest_dew; }

// Keeps a blend's saturated state r of branch c.kr whose density of the
// feed's phase is dsat when it lies closer to D than those kept.
void note_nearest(SatDCall& c, const SatDResult& r, double dsat) {
  if (c.icomp != 0 || (c.kr != kPhaseLiquid && c.kr != kPhaseVapour)) return;
  NearestOnBranch& n = nearest_of(c, c.kr);
  const double f = std::abs(LOGP(DIVZ(c.d, dsat)));
  if (n.found && f >= n.f) return;
  n = {true, f, r};
}

}  // namespace

double LineIteration::saturated_density(double v, SatDResult& r, int& ierr, std::string& herr) const {
  ierr = 0;
  if (c.kr == kPhaseMelting) return melting_density(v, r, ierr, herr);
  (by_pressure ? r.p : r.t) = v;
  // r.t holds a temperature met before, never a start value.
  const SatKind kind = static_cast<SatKind>(c.kr);
  // A blend's polishing steps come closer than the saturation store matches
  // a T (1e-9 K) or P: its recall would answer the phases of the point
  // before, whose liquid then misses D by some 1e-14 and P(T, D) the
  // saturation pressure by up to 1e-6 of it near the triple point. (A pure
  // fluid's saturated liquid of D is taken as D where P(T, D) resolves the
  // saturation pressure, by the density flashes themselves.)
  if (c.icomp == 0 && (c.kr == kPhaseLiquid || c.kr == kPhaseVapour))
    SatCacheForgetOther(c.icomp, c.kr + (by_pressure ? kKindAtPOffset : 0), c.z, v);
  const SatState held{r.t, r.p, r.dl, r.dv, r.x, r.y, ierr};
  const SatState sat = by_pressure ? SaturationAtP(v, c.z, kind, herr, std::nullopt, held)
                                   : SaturationAtT(v, c.z, kind, herr, held);
  r.t = sat.t, r.p = sat.p, r.dl = sat.dl, r.dv = sat.dv, r.x = sat.x, r.y = sat.y;
  ierr = sat.ierr;
  // Within its rounding of the top SATT answers a pure fluid's critical
  // point (the file's, where the equation's lies elsewhere): no point of
  // either branch.
  if (c.icomp > 0 && (c.kr == kPhaseLiquid || c.kr == kPhaseVapour) && ierr == 0 && r.dl == r.dv) {
    ierr = kFailedWithoutMessage;
  }
  const double dsat = c.kr == kPhaseLiquid ? r.dl : r.dv;
  if (!StopsTheCall(ierr) && dsat > 0.0) note_nearest(c, r, dsat);
  return dsat;
}

// The liquid on the melting line at t; the initial point (at the triple
// point) always takes the component's melting equation.
double LineIteration::melting_density(double t, SatDResult& r, int& ierr, std::string& herr, bool initial) const {
  r.t = t;
  const int w = initial ? 0 : water_kind(c.icomp);
  if (w > 0 && c.d < dsat0) {
    double tw = t, p2 = 0.0;
    if (w == kFluidWater) {
      MELTH2O(tw, r.p, p2);
    } else {
      MELTD2O(tw, r.p, p2);
    }
  } else {
    MELTT(t, c.z, r.p, ierr, herr);
  }
  if (r.p <= 0.0) {
    ierr = kFailedWithoutMessage;
    return 0.0;
  }
  double d = (w > 0 && c.d > dsat0) ? dsat0 + 5.0 : FLDCONST.dtpn[slot(c.icomp)];
  DensityInto(t, r.p, c.z, valmeko::Root::kLiquid, DensityStart::kFromD, d, ierr, herr);
  r.dl = r.dv = d;
  r.x = r.y = c.z;
  return d;
}

namespace {

// Step D8.1: the first point on the line and its residual f.
void first_line_point(LineIteration& it, double& t, SatDResult& r, double& f) {
  SatDCall& c = it.c;
  int ierr = 0;
  std::string herr;
  double dsat = 0.0;
  const double ttp = c.icomp > 0 ? FLDCONST.ttpn[slot(c.icomp)] : 0.0;
  const bool water = water_kind(c.icomp) > 0;
  if (c.kr == kPhaseMelting) {
    t = water ? c.tmin + 1e-10 : ttp;
    dsat = it.melting_density(t, r, ierr, herr, true);
    it.dsat0 = dsat;
  } else if (c.kr == kPhaseSublimation) {
    t = ttp;
    dsat = FLDCONST.dtpv[slot(c.icomp)];
  } else {
    for (int k = 1; k <= 5; ++k) {
      dsat = it.saturated_density(t, r, ierr, herr);
      if (!StopsTheCall(ierr)) break;
      t *= 0.999;
    }
  }
  f = LOGP(DIVZ(c.d, dsat));
}

// A converged line iteration still leaves up to 1e-7 in ln D, which on the
// steep liquid side is 1e-4 K: a few secant steps from the last two points,
// kept while they improve, put the state on the given density.
void polish(const LineIteration& it, double v0, double f0, double v, double f, SatDResult& r) {
  SatDResult best = r;
  double fbest = std::abs(f);
  for (int k = 1; k <= 4 && fbest > 1e-15 && f != f0; ++k) {
    const double vn = v - f * (v - v0) / (f - f0);
    SatDResult trial = r;
    int e = 0;
    std::string eh;
    const double dsat = it.saturated_density(vn, trial, e, eh);
    if (e != 0 || dsat <= 0.0) break;
    v0 = v, f0 = f;
    v = vn, f = LOGP(DIVZ(it.c.d, dsat));
    if (std::abs(f) >= fbest) break;
    best = trial;
    fbest = std::abs(f);
  }
  r = best;
}

}  // namespace

// The root of f = ln(D/Dsat(T)) between ta and tb (f of opposite signs) by
// regula falsi with the Illinois halving: near water's density maximum the
// whole dip of f is of the order of the line iteration's tolerance, and near
// the top of the line the steep f breaks the secant steps, so the bracket is
// kept to the end. r takes the state of the point with the smallest |f|.
Outcome bracketed_root(const LineIteration& it, double ta, double fa, double tb, double fb, SatDResult& r,
                       double width) {
  SatDResult best = r;
  double fbest = std::numeric_limits<double>::infinity();
  FalsePosition<> br{{ta, fa}, {tb, fb}};
  const auto resolved = [&](const FalsePosition<>& s) {
    return !(fbest > kBracketedRootResolved) || !(std::abs(s.b.x - s.a.x) > width);
  };
  const auto evaluate = [&](double t, BracketEnd<>& n) {
    SatDResult trial = r;
    int e = 0;
    std::string eh;
    const double dsat = it.saturated_density(t, trial, e, eh);
    if (e != 0 || dsat <= 0.0) return false;
    n = {t, LOGP(DIVZ(it.c.d, dsat))};
    if (std::abs(n.f) < fbest) best = trial, fbest = std::abs(n.f);
    return true;
  };
  if (SolveByFalsePosition(br, kBracketedRootSteps, resolved, evaluate) == FalsePositionEnd::kFailed) {
    return Outcome::kFailed;
  }
  r = best;
  return Outcome::kConverged;
}

namespace {

// The latest points of a line iteration with a saturated state on either
// side of the root: f > 0 and f <= 0.
struct SidePoints {
  bool pos = false, neg = false;
  double tp = 0.0, fp = 0.0, tn = 0.0, fn = 0.0;

  void note(double t, double f) {
    if (f > 0.0) {
      pos = true, tp = t, fp = f;
    } else {
      neg = true, tn = t, fn = f;
    }
  }
  bool both() const { return pos && neg; }
};

// Where the equation's critical temperature lies below the file's, the
// saturation fails between the two: the secant steps of the line iteration
// overshoot the top of the line, and pulling back partway from each failure
// creeps towards a top it cannot pass. The root lies between the last point
// t_ok with a saturated state (f_ok on the near side) and the failure t_fail:
// bisection, failures taken as the far end, until a point beyond the root,
// then the bracket closed by regula falsi. kOpen (r unchanged) when the bracket
// narrows to kBracketedRootWidth without one: no saturated state of D lies
// within the resolution of the top.
Outcome past_the_top(const LineIteration& it, double t_ok, double f_ok, double t_fail, SatDResult& r) {
  SatDResult near = r;
  for (int k = 0; k < kTopBisections && t_fail - t_ok > kBracketedRootWidth; ++k) {
    const double t = 0.5 * (t_ok + t_fail);
    SatDResult trial = near;
    int e = 0;
    std::string eh;
    const double dsat = it.saturated_density(t, trial, e, eh);
    if (e != 0 || dsat <= 0.0) {
      t_fail = t;
      continue;
    }
    const double f = LOGP(DIVZ(it.c.d, dsat));
    if ((f > 0.0) == (f_ok > 0.0)) {
      t_ok = t, f_ok = f, near = trial;
      continue;
    }
    if (bracketed_root(it, t_ok, f_ok, t, f, trial, kTopRootWidth) != Outcome::kConverged) return Outcome::kOpen;
    r = trial;
    return Outcome::kConverged;
  }
  return Outcome::kOpen;
}

// The melting line's liquid need not grow denser with T: isobutane's is up to
// some 2e-4 lighter than at the triple point over the first 5 K above it, so
// for densities just above the triple point's the secant steps stall in that
// dip, where |ln(D/Dsat)| falls below the (loosened) tolerance with no root
// near. The root is closed from the latest points on either side of it
// (regula falsi); kOpen (r unchanged) without both or when it misses D.
Outcome melting_root(const LineIteration& it, const SidePoints& sides, SatDResult& r) {
  if (std::abs(LOGP(DIVZ(it.c.d, r.dl))) <= kMeltingLineMiss) return Outcome::kConverged;
  SatDResult b = r;
  if (!sides.both() || bracketed_root(it, sides.tn, sides.fn, sides.tp, sides.fp, b) != Outcome::kConverged ||
      !(std::abs(LOGP(DIVZ(it.c.d, b.dl))) <= kMeltingLineMiss)) {
    return Outcome::kOpen;
  }
  r = b;
  return Outcome::kConverged;
}

// The line iteration over temperature (by_pressure false) or pressure.
Outcome line_iteration(LineIteration& it, double v0, double f0, double v1, SatDResult& r, int& ierr,
                       std::string& herr) {
  SatDCall& c = it.c;
  IterState st;
  ResetHistory(st);
  double f = f0;
  double v = v0;
  if (it.by_pressure) {
    int e = 0;
    std::string eh;
    for (int k = 1; k <= 5; ++k) {
      const double dsat = it.saturated_density(v, r, e, eh);
      f = LOGP(DIVZ(c.d, dsat));
      if (!StopsTheCall(e) && dsat > 0.0) break;
      v *= 1.5;
    }
    v1 = v - (c.pm - v) / 10.0;
  }
  FeedHistory(st, iterpred::kRecord, v, f, 0);
  double last_ok = v, prev_ok = v, p_last = r.p, p_prev = r.p;
  double v_prev = v, f_prev = f;  // the last accepted point
  int n_ok = 0;
  // A pure fluid's line iteration over temperature closes on a bracket when a
  // step fails above a saturated point, or when the loosened tolerance left
  // D off. On a line cut at Tmax the densities whose root lies beyond the cut
  // were refused before (InLineCutGap): the others' roots lie below a failure.
  const bool bracketing = !it.by_pressure && c.icomp > 0 && (c.kr == kPhaseLiquid || c.kr == kPhaseVapour);
  const bool melting = c.kr == kPhaseMelting;
  SidePoints sides;
  if ((bracketing || melting) && f != 0.0) sides.note(v, f);
  SatDResult held = r;  // the state of the last accepted point
  v = v1;
  double tol = kLineTolerance;
  for (int pass = 1; pass <= 25; ++pass) {
    int e = 0;
    std::string eh;
    const double dsat = it.saturated_density(v, r, e, eh);
    const bool failed = it.by_pressure ? (StopsTheCall(e) || dsat <= 0.0) : (e != 0 || dsat <= 0.0);
    if (c.count_failures && StopsTheCall(e) && ++c.failures * FLDCONST.nc > 100) {
      ERRSET(kSaturationAtDNotConverged, 0, "SATD", "", c.d, 0.0, 0.0, ierr, herr);
      return Outcome::kFailed;
    }
    if (failed) {
      if (bracketing && n_ok > 0 && v > last_ok) {
        SatDResult b = held;
        const Outcome o = sides.both() ? bracketed_root(it, sides.tn, sides.fn, sides.tp, sides.fp, b, kTopRootWidth)
                                       : past_the_top(it, last_ok, f_prev, v, b);
        if (o == Outcome::kConverged &&
            (onto_given_density(c, b) || std::abs(LOGP(DIVZ(c.d, on_branch(c, b)))) <= kLineTolerance)) {
          r = b;
          return o;
        }
      }
      v = 0.8 * last_ok + 0.2 * v;
      continue;
    }
    prev_ok = last_ok, p_prev = p_last;
    last_ok = it.by_pressure ? r.p : r.t, p_last = r.p;
    ++n_ok;
    f = LOGP(DIVZ(c.d, dsat));
    held = r;
    if (bracketing || melting) sides.note(v, f);
    if (std::abs(f) < tol) {
      polish(it, v_prev, f_prev, v, f, r);
      if (melting) return melting_root(it, sides, r);
      const double miss = std::abs(LOGP(DIVZ(c.d, on_branch(c, r))));
      if (bracketing && sides.both() && miss > kLineTolerance) {
        SatDResult b = r;
        if (bracketed_root(it, sides.tn, sides.fn, sides.tp, sides.fp, b, kTopRootWidth) == Outcome::kConverged &&
            std::abs(LOGP(DIVZ(c.d, on_branch(c, b)))) < miss) {
          r = b;
        }
      }
      return Outcome::kConverged;
    }
    v_prev = v, f_prev = f;
    if (!it.by_pressure && pass > 10 && n_ok >= 2 && std::abs(f) > 0.01 && last_ok != prev_ok &&
        std::abs((p_last - p_prev) / (last_ok - prev_ok)) > 1000.0) {
      return Outcome::kOpen;  // steep line: iterate on the pressure instead
    }
    v = FeedHistory(st, iterpred::kPredict, v, f, pass);
    if (v <= 0.0) v = it.by_pressure ? 0.5 * last_ok : c.tmin;
    TOLX10(tol, pass, 10, 15, 20, 0, 0);
  }
  return Outcome::kOpen;
}

}  // namespace

// Step D8: iteration along the saturation line.
Outcome along_line(SatDCall& c, SatDResult& r, int& ierr, std::string& herr) {
  LineIteration it{c};
  double t = r.t, f = 0.0;
  first_line_point(it, t, r, f);
  const double ttp = c.icomp > 0 ? FLDCONST.ttpn[slot(c.icomp)] : 0.0;
  const bool water = water_kind(c.icomp) > 0;
  double t1 = t;
  switch (c.kr) {
    case kPhaseMelting: t1 = (water ? 0.99 : 1.05) * ttp; break;
    case kPhaseSublimation: t1 = 0.95 * ttp; break;
    default:
      t1 = c.icomp == 0 ? 0.95 * t : std::max(t - (c.tm - t) / 10.0, 1.1 * c.tmin);
      // Water's colder root: from the triple point, where the saturated liquid
      // is lighter than D, the steps cannot cross the density maximum (nor
      // leave the line below the triple point).
      if (c.water_band) t1 = ttp;
      break;
  }
  Outcome o = line_iteration(it, t, f, t1, r, ierr, herr);
  if (o != Outcome::kOpen) return o;
  if (c.kr == kPhaseLiquid || c.kr == kPhaseVapour) {
    it.by_pressure = true;
    o = line_iteration(it, c.pm / 5.0, 0.0, 0.0, r, ierr, herr);
    if (o != Outcome::kOpen) return o;
  }
  ERRSET(kSaturationAtDNotConverged, 0, "SATD", "", c.d, 0.0, 0.0, ierr, herr);
  return Outcome::kFailed;
}

}  // namespace satd
}  // namespace valmeko
