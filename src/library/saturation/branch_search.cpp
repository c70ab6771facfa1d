// A pure fluid's saturation root found by temperature along one branch.
#include "library/saturation/branch_search.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "library/eos/critical.h"
#include "library/flash/input_codes.h"
#include "library/properties/evaluation.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/saturation/saturation_internal.h"
#include "library/services/false_position.h"

namespace valmeko {
namespace {

// The saturation solve stops where the equation's loop ends (up to some 1e-3
// below Tmax where the file's Tc lies above the equation's) or is lost in the
// rounding; the cut end is narrowed towards that limit to this width.
constexpr double kCutEndWidth = 1e-12;
// A density-search root meets its value to this share of the scale.
constexpr double kOnValue = 1e-9;
// Within this of Tmax [K] SATT answers the critical point itself (Dl = Dv =
// Dmax, the file's), which lies off the equation's line where the two differ.
constexpr double kCriticalResultBand = 1e-8;

struct BranchPoint {
  double t = 0.0, f = 0.0;
  DensityRootSearch::Result r;
};

// The search on a branch: its steps, the retries of a failed trial, and the
// width of a closed bracket in units of T.
constexpr int kBranchSteps = 200;
constexpr int kFailedTrialRetries = 4;
constexpr double kBracketUlps = 4e-16;

// Halvings of the distance to the critical temperature that a blend's
// liquid-side search by temperature tries before it leaves the value to the
// density search.
constexpr int kStepsToCritical = 6;

// The line a root search at the low end starts on.
SatKind low_kind_of(bool liquid) { return liquid ? SatKind::kBubblePoint : SatKind::kDewPoint; }

// The branch's saturated state at t and its residual; false when SATT fails.
bool branch_point(const CaloricSearch& c, int code, double v, SatKind kind, double t, BranchPoint& pt) {
  std::string herr;
  const SatState sat = SaturationAtT(t, c.z, kind, herr);
  if (StopsTheCall(sat.ierr)) return false;
  pt.t = t;
  const double d = kind == SatKind::kBubblePoint ? sat.dl : sat.dv;
  pt.r = DensityRootSearch::Result{true, static_cast<int>(kind), t, sat.p, d};
  pt.f = CaloricValue(code, t, pt.r.d, c.z) - v;
  return true;
}

// The value is met at the point p itself.
BranchRoot met_at(const BranchPoint& p, DensityRootSearch::Result& out) {
  out = p.r;
  return BranchRoot::kFound;
}

// Regula falsi with the Illinois halving, and a bisection whenever two steps
// have not halved the bracket, between lo and hi (residuals of opposite sign).
// It ends where the value is met to 1e-10 of its scale, or where the bracket
// is a few units in the last place of T wide; the bisections alone would take
// some 60 steps.
BranchRoot solve_on_branch(const CaloricSearch& c, int code, double v, SatKind kind, const BranchPoint& lo,
                           const BranchPoint& hi, DensityRootSearch::Result& out) {
  using End = BracketEnd<DensityRootSearch::Result>;
  const double resolved = kValueResolved * ValueScale(code, v, hi.t);
  // An end that meets the value is the root, also where the other end lies
  // on the same side (the value at the vapour's maximum).
  if (std::abs(hi.f) <= resolved) return met_at(hi, out);
  if (std::abs(lo.f) <= resolved) return met_at(lo, out);
  FalsePosition<DensityRootSearch::Result> br{{lo.t, lo.f, lo.r}, {hi.t, hi.f, hi.r}};
  double width = std::abs(hi.t - lo.t);
  int it = 0;
  const auto found = [&](const FalsePosition<DensityRootSearch::Result>& s) {
    return std::abs(s.Closer().f) <= resolved || std::abs(s.b.x - s.a.x) <= kBracketUlps * s.b.x;
  };
  const auto evaluate = [&](double t, End& n) {
    const double lo_t = br.a.x, hi_t = br.b.x;
    if (++it % 2 == 0) {
      if (std::abs(hi_t - lo_t) > 0.5 * width) t = 0.5 * (lo_t + hi_t);
      width = std::abs(hi_t - lo_t);
    }
    // Next to Tmax the saturation solve fails here and there: a trial that
    // fails moves halfway towards the colder end of the bracket.
    const double colder = std::min(lo_t, hi_t);
    BranchPoint mid;
    bool evaluated = branch_point(c, code, v, kind, t, mid);
    for (int retry = 1; retry <= kFailedTrialRetries && !evaluated; ++retry) {
      t = 0.5 * (t + colder);
      evaluated = branch_point(c, code, v, kind, t, mid);
    }
    n = {mid.t, mid.f, mid.r};
    return evaluated;
  };
  if (SolveByFalsePosition(br, kBranchSteps, found, evaluate) != FalsePositionEnd::kStopped) return BranchRoot::kFailed;
  out = br.Closer().data;
  return BranchRoot::kFound;
}

// The liquid and vapour at t; false when either saturation solve fails.
bool both_sides(const CaloricSearch& c, int code, double v, double t, BranchPoint& liquid, BranchPoint& vapour) {
  return branch_point(c, code, v, SatKind::kBubblePoint, t, liquid) &&
         branch_point(c, code, v, SatKind::kDewPoint, t, vapour);
}

// The cut end of the line: the liquid and vapour a hair below Tmax, where the
// saturation solve still converges. While v lies between the two ends, the
// end is moved by bisection towards the coldest temperature found failing,
// so that every state the solve gives is inside the cut.
bool cut_end(const CaloricSearch& c, int code, double v, BranchPoint& liquid, BranchPoint& vapour) {
  double failing = c.tmax - kCriticalResultBand;
  bool found = false;
  for (const double below : {1e-8, 3e-8, 1e-7, 3e-7, 1e-6, 1e-5, 1e-4, 1e-3}) {
    const double t = c.tmax * (1.0 - below);
    found = both_sides(c, code, v, t, liquid, vapour);
    if (found) break;
    failing = t;
  }
  if (!found) return false;
  while (liquid.f < 0.0 && vapour.f > 0.0 && failing - liquid.t > kCutEndWidth * c.tmax) {
    const double t = 0.5 * (liquid.t + failing);
    BranchPoint l, w;
    if (both_sides(c, code, v, t, l, w)) {
      liquid = l, vapour = w;
    } else {
      failing = t;
    }
  }
  return true;
}

}  // namespace

BranchRoot RootByTemperature(const CaloricSearch& c, int code, double v, int m, double t_low, double v_low,
                             const SaturationExtreme& top, DensityRootSearch::Result& out) {
  const SatKind low_kind = m == kPhaseVapour ? SatKind::kDewPoint : SatKind::kBubblePoint;
  BranchPoint low;
  if (!branch_point(c, code, v, low_kind, t_low, low)) low = BranchPoint{t_low, v_low - v, {}};
  const double resolved = kValueResolved * ValueScale(code, v, c.tmax);
  if (std::abs(low.f) <= resolved) return met_at(low, out);
  BranchPoint peak;
  const bool top_known = top.t > 0.0 && branch_point(c, code, v, SatKind::kDewPoint, top.t, peak);
  BranchPoint liquid_end, vapour_end;
  if (m == kPhaseVapour) {
    if (!top_known && !cut_end(c, code, v, liquid_end, vapour_end)) return BranchRoot::kFailed;
    const BranchPoint& high = top_known ? peak : vapour_end;
    // Both ends on one side of v: no root between them.
    if (std::min(low.f, high.f) > resolved || std::max(low.f, high.f) < -resolved) return BranchRoot::kNone;
    return solve_on_branch(c, code, v, SatKind::kDewPoint, low, high, out);
  }
  if (!cut_end(c, code, v, liquid_end, vapour_end)) return BranchRoot::kFailed;
  if (liquid_end.f >= 0.0) return solve_on_branch(c, code, v, SatKind::kBubblePoint, low, liquid_end, out);
  if (vapour_end.f > 0.0) return BranchRoot::kNone;  // between the cut ends
  if (!top_known || peak.f < -resolved) return BranchRoot::kFailed;
  return solve_on_branch(c, code, v, SatKind::kDewPoint, vapour_end, peak, out);
}

BranchRoot BlendRootByTemperature(const CaloricSearch& c, int code, double v, int m, double t_low,
                                  const SaturationExtreme& top, DensityRootSearch::Result& out) {
  const bool liquid = m == kPhaseLiquid;
  BranchPoint low, high, dew_below;
  if (!(top.t > t_low) || !branch_point(c, code, v, low_kind_of(liquid), t_low, low)) return BranchRoot::kNone;
  const double resolved = kValueResolved * ValueScale(code, v, top.t);
  if (std::abs(low.f) <= resolved) return met_at(low, out);
  if (low.f > 0.0) return BranchRoot::kNone;
  double tc = 0.0, pc = 0.0, dc = 0.0;
  int ierr = 0;
  std::string herr;
  if (liquid) CRITMX(c.z, tc, pc, dc, ierr, herr);
  double t = top.t;
  for (int step = 0; step <= (liquid ? kStepsToCritical : 0); ++step) {
    if (step > 0) t = tc - 0.5 * (tc - t);
    if (liquid) {
      // The bubble line below the critical point: its liquid on the dense side of the upper bound.
      if (!(t < tc) || !branch_point(c, code, v, SatKind::kBubblePoint, t, high) || high.r.d < c.dmax) break;
      if (high.f >= -resolved) return solve_on_branch(c, code, v, SatKind::kBubblePoint, low, high, out);
      low = high;
    }
    BranchPoint dew;
    if (!branch_point(c, code, v, SatKind::kDewPoint, t, dew) || dew.r.d >= c.dmax) break;
    // The vapour's value rises to its maximum at top and falls from there
    // towards the critical point.
    if (!liquid) {
      if (dew.f < -resolved) break;
      return solve_on_branch(c, code, v, SatKind::kDewPoint, low, dew, out);
    }
    if (step == 0) {
      if (dew.f < 0.0) break;  // above the line's maximum as the dew point there gives it
    } else if (dew.f <= resolved) {
      return solve_on_branch(c, code, v, SatKind::kDewPoint, dew_below, dew, out);
    }
    dew_below = dew;
  }
  return BranchRoot::kNone;
}

bool RootOnValue(const CaloricSearch& c, int code, double v, const DensityRootSearch::Result& r) {
  return RootNearValue(c, code, v, r, kOnValue);
}

bool RootNearValue(const CaloricSearch& c, int code, double v, const DensityRootSearch::Result& r, double share) {
  if (!r.converged || !(r.t < c.tmax) || !(r.d > 0.0)) return false;
  return std::abs(CaloricValue(code, r.t, r.d, c.z) - v) <= share * ValueScale(code, v, r.t);
}

bool RootAtTheTop(const CaloricSearch& c, const DensityRootSearch::Result& r) {
  return r.converged && !(r.t < c.tmax * (1.0 - kTopShare));
}

double ValueScale(int code, double v, double t) {
  return std::max(std::abs(v), code == kLetterEntropy ? GasConstant() : GasConstant() * t);
}

}  // namespace valmeko
