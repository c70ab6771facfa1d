// Next to the critical point the isotherm's loop is shallow (its depth falls
// as (Tc - T)^1.5) and narrow (as (Tc - T)^0.5), the Jacobian of equal
// pressure and Gibbs energy is nearly singular, and the spinodal routines stop
// searching 1e-5 K below the file's Tc. Here every unknown is bracketed
// instead: the inflection point, the spinodals on either side of it, and the
// pressure between the spinodals' pressures (the liquid spinodal's is the
// loop's lowest, the vapour's its highest), across which the liquid's Gibbs
// energy falls from above the vapour's to below it.
//
// The balance is gl - gv = integral of (z - zp) / D^2 dD from Dv to Dl
// (Maxwell's equal areas; z, g of coexistence_phase.h). As the difference of
// g it carries the rounding of alpha_r, some 1e-16 of a value of order one,
// which swamps the balance within about 1e-9 Tc of the critical point; as the
// integral, whose integrand vanishes at both ends, only the rounding of z over
// the narrow gap, so that the pressure is found until the loop itself is lost.
// The integral is taken by eight-point Gauss-Legendre quadrature, exact to the
// rounding while the gap is narrow; a wide gap takes the difference of g.
#include "library/saturation/near_critical_coexistence.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "library/eos/reducing.h"
#include "library/saturation/coexistence_phase.h"
#include "library/services/false_position.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

constexpr int kMaxWidenings = 60;     // doublings of a step that seeks a sign change
constexpr int kMaxRootSteps = 100;    // steps of a bracketed root search
constexpr double kInflectionStep = 0.01;  // first relative step from the start towards the inflection
constexpr double kSpinodalStep = 1e-6;    // first relative step from the inflection towards a spinodal
constexpr double kDensityWidth = 1e-13;   // relative bracket at which an inflection or spinodal is found
constexpr double kRootStep = 1e-15;       // relative Newton step at which a branch density is found
constexpr double kPressureWidth = 1e-15;  // relative bracket at which the pressure is found
constexpr double kNarrowGap = 1e-2;       // relative spinodal gap below which the balance is the integral
// Newton's iteration on a coexisting pair: its steps, the step in ln D below
// which the pair is resolved, the largest step it takes, and the relative gap
// (Dl - Dv)/Dv below which its balances are the integrals of s (the
// eight-point rule is exact to the rounding there; wider gaps take the
// differences of z and g).
constexpr int kPairSteps = 8;
constexpr double kPairResolved = 1e-13;
constexpr double kPairLargestStep = 0.05;
constexpr double kPairNarrowGap = 0.1;
// The same gap where the terms not analytic at the critical density are
// taken apart and the rule integrates only the smooth rest (water's, CO2's).
// Its error there grows as some 13th power of the gap: 2e-15 in ln D at
// 0.134, 3e-12 (water) and 1.3e-11 (CO2) at 0.26, 5e-11 at 0.325. Beyond it
// the differences' rounding (some 1e-11) is the smaller error; below it the
// differences leave up to 1e-9 (water 1e-2 K below its top).
constexpr double kPairNarrowGapSmooth = 0.26;
// Relative difference of z, and difference of g, that a pair's rounding
// explains: the differences at the polished pair stay within it.
constexpr double kPairRounding = 1e-12;

// Eight-point Gauss-Legendre nodes and weights on [-1, 1], the positive half.
constexpr std::array<double, 4> kNodes{0.1834346424956498, 0.5255324099163290, 0.7966664774136267,
                                       0.9602898564975363};
constexpr std::array<double, 4> kWeights{0.3626837833783620, 0.3137066458778873, 0.2223810344533745,
                                         0.1012285362903763};

struct Isotherm {
  double tau = 0.0, dred = 0.0;
  const CompVec& x;
  bool failed = false;  // an evaluation gave no finite values

  PhaseState at(double d, bool with_t = false) {
    PhaseState st;
    if (!(d > 0.0) || !EvaluatePhase(tau, dred, d, x, with_t, st)) failed = true;
    return st;
  }

  // The share of the terms not analytic at the critical density at d, of an
  // equation known to have them.
  PhaseState nonanalytic(double d) {
    PhaseState share;
    if (!EvaluateNonanalyticShare(tau, dred, d, x, share)) failed = true;
    return share;
  }
};

// Regula falsi with the Illinois halving on f between a and b, where fa and
// fb have opposite signs, until the bracket is rel_width of its value wide.
template <class F>
double bracketed_root(F f, double a, double fa, double b, double fb, double rel_width) {
  FalsePosition<> br{{a, fa}, {b, fb}};
  const auto found = [&](const FalsePosition<>& s) {
    return s.a.f == 0.0 || s.b.f == 0.0 || std::abs(s.b.x - s.a.x) <= rel_width * std::abs(s.b.x);
  };
  const auto evaluate = [&](double x, BracketEnd<>& n) {
    n = {x, f(x)};
    return true;
  };
  SolveByFalsePosition(br, kMaxRootSteps, found, evaluate);
  return br.a.f == 0.0 ? br.a.x : br.b.f == 0.0 ? br.b.x : 0.5 * (br.a.x + br.b.x);
}

// From d, steps of rel (doubling) upwards (dir 1) or downwards (dir -1) until
// the value of f changes its sign from f(d) = fd; a and b then bracket it.
template <class F>
bool widen(F f, double d, double fd, int dir, double rel, double& a, double& fa, double& b, double& fb) {
  a = b = d, fa = fb = fd;
  for (int k = 0; k < kMaxWidenings && (fb < 0.0) == (fd < 0.0); ++k, rel *= 2.0) {
    a = b, fa = fb;
    b = dir > 0 ? d * (1.0 + rel) : d / (1.0 + rel);
    fb = f(b);
  }
  return (fb < 0.0) != (fd < 0.0);
}

// The root of f on one side of d, where f(d) = fd.
template <class F>
bool root_beside(F f, double d, double fd, int dir, double rel, double& root) {
  if (fd == 0.0) return root = d, true;
  double a = 0.0, fa = 0.0, b = 0.0, fb = 0.0;
  if (!widen(f, d, fd, dir, rel, a, fa, b, fb)) return false;
  root = bracketed_root(f, a, fa, b, fb, kDensityWidth);
  return true;
}

// The loop of the isotherm: its inflection, its spinodals and their z, and
// densities beyond which every branch root at a z between those lies.
struct Loop {
  double di = 0.0, dls = 0.0, dvs = 0.0;
  double zls = 0.0, zvs = 0.0;     // the loop's lowest and highest z
  double dl_top = 0.0, dv_bottom = 0.0;
};

// The inflection point of the isotherm, searched from d_start.
bool find_inflection(Isotherm& iso, double d_start, double& di) {
  if (!(d_start > 0.0)) return false;
  const auto q = [&](double d) { return iso.at(d).q; };
  const double q0 = q(d_start);
  // q rises through zero at the inflection: below it on the liquid side.
  return root_beside(q, d_start, q0, q0 > 0.0 ? -1 : 1, kInflectionStep, di) && !iso.failed;
}

Isotherm isotherm_at(double T, const CompVec& x) {
  double tred = 0.0, dred = 0.0;
  REDTD(x, tred, dred);
  return Isotherm{tred / T, dred, x};
}

// The spinodals on either side of the inflection loop.di, whose dP/dD there
// is si < 0, and their z.
bool find_spinodals(Isotherm& iso, double si, Loop& loop) {
  const auto s = [&](double d) { return iso.at(d).s; };
  if (!(si < 0.0)) return false;
  if (!root_beside(s, loop.di, si, 1, kSpinodalStep, loop.dls) ||
      !root_beside(s, loop.di, si, -1, kSpinodalStep, loop.dvs)) {
    return false;
  }
  loop.zls = iso.at(loop.dls).z;
  loop.zvs = iso.at(loop.dvs).z;
  return !iso.failed;
}

// The loop around the inflection loop.di, whose dP/dD there is si.
bool loop_at_inflection(Isotherm& iso, double si, Loop& loop) {
  if (!find_spinodals(iso, si, loop)) return false;
  if (!(loop.zls > 0.0 && loop.zvs > loop.zls)) return false;
  const auto above_zvs = [&](double d) { return iso.at(d).z - loop.zvs; };
  const auto above_zls = [&](double d) { return iso.at(d).z - loop.zls; };
  double a = 0.0, fa = 0.0, fb = 0.0;
  const double rel = 2.0 * (loop.dls - loop.dvs) / loop.di;
  return widen(above_zvs, loop.dls, loop.zls - loop.zvs, 1, rel, a, fa, loop.dl_top, fb) &&
         widen(above_zls, loop.dvs, loop.zvs - loop.zls, -1, rel, a, fa, loop.dv_bottom, fb);
}

bool find_loop(Isotherm& iso, double d_start, Loop& loop) {
  return find_inflection(iso, d_start, loop.di) && loop_at_inflection(iso, iso.at(loop.di).s, loop);
}

// The density of one branch at z = zp between lo and hi (z - zp changes sign
// there), by Newton steps kept inside the bracket: dz/dD = s.
PhaseState branch_density(Isotherm& iso, double zp, double lo, double hi) {
  double d = 0.5 * (lo + hi);
  PhaseState st;
  for (int step = 0; step < kMaxRootSteps && !iso.failed; ++step) {
    st = iso.at(d);
    const double f = st.z - zp;
    (f > 0.0 ? hi : lo) = d;
    double next = st.s > 0.0 ? d - f / st.s : 0.5 * (lo + hi);
    if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
    if (f == 0.0 || std::abs(next - d) <= kRootStep * d) break;
    d = next;
  }
  return st;
}

// Integral of (z - zp) / D^2 from dv to dl.
double equal_area(Isotherm& iso, double zp, double dv, double dl) {
  const double mid = 0.5 * (dl + dv), half = 0.5 * (dl - dv);
  double sum = 0.0;
  for (std::size_t i = 0; i < kNodes.size(); ++i) {
    for (const double side : {-1.0, 1.0}) {
      const double d = mid + side * half * kNodes[i];
      sum += kWeights[i] * (iso.at(d).z - zp) / (d * d);
    }
  }
  return sum * half;
}

struct Pair {
  PhaseState l, v;
};

Pair pair_at(Isotherm& iso, const Loop& loop, double zp) {
  return {branch_density(iso, zp, loop.dls, loop.dl_top), branch_density(iso, zp, loop.dv_bottom, loop.dvs)};
}

// gl - gv at zp: positive below the coexistence pressure, negative above.
double balance(Isotherm& iso, const Loop& loop, double zp) {
  const Pair pair = pair_at(iso, loop, zp);
  if ((loop.dls - loop.dvs) / loop.di < kNarrowGap) return equal_area(iso, zp, pair.v.d, pair.l.d);
  return pair.l.g - pair.v.g;
}

// The balances of the pair (dl, dv): (zl - zv, gl - gv), and the
// derivatives s at both ends.
struct PairBalance {
  double rz = 0.0, rg = 0.0;
  PhaseState l, v;
};

// Next to the top zl - zv and gl - gv are differences of nearly equal values
// whose rounding (some 1e-15) moves the pair by that over (dP/dD)/(R T),
// which vanishes at the top. As the integrals over the gap of dz = s dD and
// dg = s dD / D they carry only the rounding of s times the narrow gap.
// Adds the eight-point rule's integrals of s and s / D from a to b to b.rz
// and b.rg; of s less the share of the terms not analytic at the critical
// density where smooth is set.
void add_integrals(Isotherm& iso, double a, double b, bool smooth, PairBalance& sums) {
  const double mid = 0.5 * (a + b), half = 0.5 * (b - a);
  double rz = 0.0, rg = 0.0;
  for (std::size_t i = 0; i < kNodes.size(); ++i) {
    for (const double side : {-1.0, 1.0}) {
      const double d = mid + side * half * kNodes[i];
      double s = iso.at(d).s;
      if (smooth) s -= iso.nonanalytic(d).s;
      rz += kWeights[i] * s;
      rg += kWeights[i] * s / d;
    }
  }
  sums.rz += rz * half;
  sums.rg += rg * half;
}

// The rule is exact to the rounding only for a smooth s. Terms not analytic
// at the critical density (water's, CO2's) are not: their theta vanishes
// just beyond the coexisting densities (for CO2 within them), where their
// Delta^b comes close to a branch point, and their powers of |delta - 1| are
// not smooth at the reducing density; the rule left the pair up to 1e-8 in
// ln D off (2e-6 for CO2). Their share of z and g is some 1e-6 and smaller
// at the pair: its differences at the ends carry a rounding far below the
// integrals', and the rule takes only the rest of s, smooth across the gap.
// False where the equation has no such terms.
bool add_nonanalytic_differences(Isotherm& iso, double dl, double dv, PairBalance& b) {
  PhaseState l, v;
  if (!EvaluateNonanalyticShare(iso.tau, iso.dred, dl, iso.x, l) ||
      !EvaluateNonanalyticShare(iso.tau, iso.dred, dv, iso.x, v)) {
    return false;
  }
  b.rz = l.z - v.z;
  b.rg = l.g - v.g;
  return true;
}

PairBalance pair_balance(Isotherm& iso, double dl, double dv) {
  PairBalance b{0.0, 0.0, iso.at(dl), iso.at(dv)};
  if (dl - dv < kPairNarrowGapSmooth * dv && add_nonanalytic_differences(iso, dl, dv, b)) {
    add_integrals(iso, dv, dl, true, b);
  } else if (dl - dv >= kPairNarrowGap * dv) {
    b.rz = b.l.z - b.v.z;
    b.rg = b.l.g - b.v.g;
  } else if (dv < iso.dred && iso.dred < dl) {
    // Sixteen points where the gap holds the reducing density.
    add_integrals(iso, dv, iso.dred, false, b);
    add_integrals(iso, iso.dred, dl, false, b);
  } else {
    add_integrals(iso, dv, dl, false, b);
  }
  return b;
}

// Whether the plain differences of z and g at the pair (l, v) hold to their
// rounding. The eight-point rule is exact only for a smooth s: an equation
// whose terms are not analytic at its critical density (water's) leaves the
// differences off by more than their rounding.
bool holds_plainly(Isotherm& iso, double l, double v, double& zv) {
  const PhaseState liquid = iso.at(l), vapour = iso.at(v);
  zv = vapour.z;
  return !iso.failed && std::abs(liquid.z - vapour.z) <= kPairRounding * vapour.z &&
         std::abs(liquid.g - vapour.g) <= kPairRounding;
}

}  // namespace

bool PolishCoexistingPair(double T, const CompVec& x, double& p, double& dl, double& dv) {
  Isotherm iso = isotherm_at(T, x);
  double l = dl, v = dv, last = kPairLargestStep;
  for (int step = 0; step < kPairSteps; ++step) {
    const PairBalance b = pair_balance(iso, l, v);
    if (iso.failed || !(b.l.s > 0.0 && b.v.s > 0.0)) return false;
    // Newton's step in ln Dl and ln Dv: d(zl - zv) = Dl sl ul - Dv sv uv,
    // d(gl - gv) = sl ul - sv uv.
    const double gap = v - l;
    const double ul = (b.rz - v * b.rg) / (b.l.s * gap), uv = (b.rz - l * b.rg) / (b.v.s * gap);
    const double size = std::max(std::abs(ul), std::abs(uv));
    if (!(size < kPairLargestStep)) return false;
    l *= std::exp(ul);
    v *= std::exp(uv);
    if (!(l > v)) return false;
    // Resolved, or the steps no longer shrink as Newton's do: the rounding.
    if (size < kPairResolved || size > 0.5 * last) break;
    last = size;
  }
  double zv = 0.0;
  if (!holds_plainly(iso, l, v, zv)) return false;
  p = zv * GASCONST.rxgas * T;
  dl = l;
  dv = v;
  return true;
}

bool PolishSaturationAtDensity(double D, const CompVec& x, bool liquid, double& T, double& p, double& d_other) {
  double t = T, o = d_other, last = kPairLargestStep;
  for (int step = 0; step < kPairSteps; ++step) {
    Isotherm iso = isotherm_at(t, x);
    const double l = liquid ? D : o, v = liquid ? o : D;
    const PairBalance b = pair_balance(iso, l, v);
    const PhaseState lt = iso.at(l, true), vt = iso.at(v, true);
    if (iso.failed || !(b.l.s > 0.0 && b.v.s > 0.0)) return false;
    // Newton's step in ln T and ln of the other density: at fixed D,
    // dz/d ln T = -D a11 and dg/d ln T = -(a10 + a11); the other phase's
    // column as in PolishCoexistingPair.
    const double jz_t = -(l * lt.a11 - v * vt.a11), jg_t = -((lt.a10 + lt.a11) - (vt.a10 + vt.a11));
    const double jz_o = liquid ? -v * b.v.s : l * b.l.s, jg_o = liquid ? -b.v.s : b.l.s;
    const double det = jz_t * jg_o - jz_o * jg_t;
    const double ut = (jz_o * b.rg - jg_o * b.rz) / det, uo = (jg_t * b.rz - jz_t * b.rg) / det;
    const double size = std::max(std::abs(ut), std::abs(uo));
    if (!(size < kPairLargestStep)) return false;
    t *= std::exp(ut);
    o *= std::exp(uo);
    if (!(liquid ? D > o : o > D)) return false;
    if (size < kPairResolved || size > 0.5 * last) break;
    last = size;
  }
  Isotherm iso = isotherm_at(t, x);
  double zv = 0.0;
  if (!holds_plainly(iso, liquid ? D : o, liquid ? o : D, zv)) return false;
  p = zv * GASCONST.rxgas * t;
  T = t;
  d_other = o;
  return true;
}

bool NearCriticalCoexistence(double T, const CompVec& x, double d_start, double& p, double& dl, double& dv) {
  Isotherm iso = isotherm_at(T, x);
  Loop loop;
  if (!find_loop(iso, d_start, loop) || iso.failed) return false;
  const auto f = [&](double zp) { return balance(iso, loop, zp); };
  const double below = f(loop.zls), above = f(loop.zvs);
  // Without a change of sign the balance is lost in the rounding.
  if (!(below > 0.0 && above < 0.0) || iso.failed) return false;
  const double zp = bracketed_root(f, loop.zls, below, loop.zvs, above, kPressureWidth);
  const Pair pair = pair_at(iso, loop, zp);
  if (iso.failed) return false;
  p = zp * GASCONST.rxgas * T;
  dl = pair.l.d;
  dv = pair.v.d;
  return true;
}

bool SingleRootOnIsotherm(double T, const CompVec& x, double d_start, double p, bool& liquid_side) {
  Isotherm iso = isotherm_at(T, x);
  const double zp = p / (GASCONST.rxgas * T);
  Loop loop;
  if (!find_inflection(iso, d_start, loop.di)) return false;
  const PhaseState inflection = iso.at(loop.di);
  if (iso.failed) return false;
  // A flat inflection (s = 0) is the critical point: no loop either.
  if (inflection.s >= 0.0) {
    liquid_side = zp > inflection.z;
    return true;
  }
  // Between the spinodals' pressures the isotherm has three roots. Next to
  // the equation's critical point their order may be lost in the rounding.
  if (!find_spinodals(iso, inflection.s, loop)) return false;
  liquid_side = zp > std::max(loop.zls, loop.zvs);
  return liquid_side || zp < std::min(loop.zls, loop.zvs);
}

}  // namespace valmeko
