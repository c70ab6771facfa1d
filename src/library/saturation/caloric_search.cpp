// Bounds, low end and density root search shared by the saturation routines
// at given enthalpy, energy and entropy.
#include "library/saturation/caloric_search.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "library/eos/limits_check.h"
#include "library/saturation/kvalue_saturation.h"
#include "library/saturation/mixture_saturation.h"
#include "library/saturation/near_critical_coexistence.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/saturation/saturation_internal.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/fluid_codes.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {

namespace {
constexpr double kDenseWater = 55.4;  // mol/dm3
}  // namespace

CaloricSearch::CaloricSearch(const CompVec& comp, bool water_rule) : z(comp) {
  PURECMP(z, icomp);
  int jerr = 0;
  std::string jherr;
  SATMAXTP(icomp, z, tmax, pmax, dmax, jerr, jherr);
  double tm = 0.0, dm = 0.0, pm = 0.0;
  MODLIMIT("EOS", z, tmin, tm, dm, pm);
  if (water_rule && water_kind() > 0) tmin = FLDCONST.ttpn[static_cast<std::size_t>(icomp)];
  limit = pure() ? 30 : 20;
}

bool CaloricSearch::pseudo_pure() const { return pure() && LIBFLAGS.ppfflag[static_cast<std::size_t>(icomp)] != 0; }

int CaloricSearch::water_kind() const {
  if (!pure()) return 0;
  const int id = FLDCONST.ifluidid[static_cast<std::size_t>(icomp)];
  return is_water_code(id) ? id : kNoFluidCode;
}

LowEnd MixtureLowEnd(const CaloricSearch& c, int max_rounds, double (*bubble_step)(double, double),
                     double (*dew_step)(double, double)) {
  LowEnd e{c.tmin, 0.0, c.tmin, 0.0};
  bool bubble = false, dew = false;
  for (int round = 1; (max_rounds == 0 || round <= max_rounds) && !(bubble && dew); ++round) {
    if (e.tl >= c.tmax || e.tv >= c.tmax) break;
    double p = 0.0, d = 0.0, dl = 0.0, dv = 0.0, q = 0.0;
    CompVec x{}, y{};
    int ierr = 0;
    std::string herr;
    if (!bubble) {
      double t = e.tl;
      SATTP(t, p, c.z, kBubbleAtT, kSattpNoStart, d, dl, dv, x, y, q, ierr, herr);
      bubble = ierr <= 0;
      if (bubble) e.dl = dl;
      else e.tl += bubble_step(e.tl, c.tmax);
    }
    if (!dew) {
      double t = e.tv;
      SATTP(t, p, c.z, kDewAtT, kSattpNoStart, d, dl, dv, x, y, q, ierr, herr);
      dew = ierr <= 0;
      if (dew) e.dv = dv;
      else e.tv += dew_step(e.tv, c.tmax);
    }
  }
  return e;
}

double CaloricValue(int code, double t, double d, const CompVec& z) {
  double v = 0.0;
  HSEPRP(code, t, d, z, v);
  return v;
}

void DensityRootSearch::Enter(double d, double value) { FeedHistory(st, iterpred::kRecord, d, value - target, 0); }

// A density beyond the line's ends comes back from SATD as the critical (or
// triple) point with kDensityOutOfRange: no point of the line, so r keeps its
// last point.
bool DensityRootSearch::Evaluate(double d, Result& r, double& f) {
  double dl = 0.0, dv = 0.0;
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
  Result point = r;
  if (splines) {
    SATGV(point.t, point.p, c.z, 0.0, d, kIterateOnPressure, kDensityGiven, kSplineStart, dl, dv, x, y, ierr, herr);
  } else {
    SATD(d, c.z, satd_kph, point.kr, point.t, point.p, dl, dv, x, y, ierr, herr);
  }
  if (StopsTheCall(ierr) || (!splines && ierr == kDensityOutOfRange)) return false;
  r = point;
  r.d = d;
  f = CaloricValue(code, r.t, d, c.z) - target;
  return true;
}

// Secant steps of the polish: next to an extreme of the value along the
// line (the vapour's entropy minimum, its enthalpy maximum) the two roots
// nearly meet and the secant gains only some 0.4 of the residual per step.
constexpr int kPolishSteps = 40;

// The history's prediction damps small steps, which leaves the converged
// root a little off; plain secant steps from the last two points, kept while
// they improve, put it on the target value.
void DensityRootSearch::Polish(double d0, double f0, double d, double f, Result& r) {
  Result best = r;
  double fbest = std::abs(f);
  for (int k = 1; k <= kPolishSteps && f != f0; ++k) {
    const double dn = d - f * (d - d0) / (f - f0);
    Result trial = r;
    double fn = 0.0;
    if (!(dn > 0.0) || !Evaluate(dn, trial, fn)) break;
    d0 = d, f0 = f, d = dn, f = fn;
    if (std::abs(f) >= fbest) break;
    best = trial;
    fbest = std::abs(f);
    if (fbest == 0.0) break;
  }
  r = best;
}

// Next to a pure fluid's top each point is a saturation solve of its own (the
// line's top on its own loop: within 1e-5 K of it some 50 to 600 times a
// point further down), while the value runs smoothly through the top in
// density. The history's
// prediction damps small steps to three quarters, so that it closes on the
// root by only a quarter of the residual per step; there the plain secant
// step is taken instead, kept inside the history's bracket (or, before one
// is held, to no more than twice the last step).
double DensityRootSearch::NextDensity(double d0, double f0, double d, double f, const Result& r,
                                      double predicted) const {
  if (!c.pure() || !(r.t > kTopBand * c.tmax) || f == f0) return predicted;
  const double secant = d - f * (d - d0) / (f - f0);
  if (!(secant > 0.0)) return predicted;
  if (st.haveNeg && st.havePos) {
    const double a = st.xh[hist::kNegBest], b = st.xh[hist::kPosBest];
    return secant > std::min(a, b) && secant < std::max(a, b) ? secant : predicted;
  }
  return std::abs(secant - d) <= 2.0 * std::abs(d - d0) ? secant : predicted;
}

DensityRootSearch::Result DensityRootSearch::Run(double d0, int first, int limit) {
  Result r;
  double d = d0, tol = 1e-6;
  double d_prev = 0.0, f_prev = 0.0;
  bool have_prev = false;
  for (int it = first; it <= limit; ++it) {
    if (water_restart && it == 20 && satd_kph == kPhaseNotGiven && d > kDenseWater && !splines) {
      // Ordinary and heavy water: the liquid above the density maximum has a
      // second, colder root near the triple point.
      const auto i = static_cast<std::size_t>(c.icomp);
      satd_kph = kPhaseLiquidUnchecked;
      d = 55.5;
      st.xh[hist::kNegBest] = FLDCONST.dtpn[i];
      st.fh[hist::kNegBest] = CaloricValue(code, FLDCONST.ttpn[i], FLDCONST.dtpn[i], c.z) - target;
      it = 1;
      limit = 19;
    }
    TOLX10(tol, it, 10, 15, 18, 0, 0);
    double f = 0.0;
    if (!Evaluate(d, r, f)) {
      d *= 0.9;
      continue;
    }
    double next = FeedHistory(st, iterpred::kPredict, d, f, it);
    if (have_prev) next = NextDensity(d_prev, f_prev, d, f, r, next);
    if (std::abs(f) < tol) {
      r.converged = true;
      if (have_prev) Polish(d_prev, f_prev, d, f, r);
      return r;
    }
    r.d = next;
    if (critical_stop && c.pure() && it > 10 && std::abs(r.t - c.tmax) < 1e-6 && std::abs(next - c.dmax) < 1.0) {
      r.converged = true;
      return r;
    }
    d_prev = d, f_prev = f, have_prev = true;
    d = next;
  }
  // A pure fluid pinned at the critical point: the bracket is as close as the
  // line allows.
  const double bracket = std::abs(st.xh[hist::kNegBest] - st.xh[hist::kPosBest]);
  r.converged = c.pure() && st.haveNeg && st.havePos && bracket < 0.1 && std::abs(r.t - c.tmax) < 0.01;
  return r;
}

}  // namespace valmeko
