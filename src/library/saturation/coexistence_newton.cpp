// Coexisting densities of a pure fluid at given temperature by steps on ln Dl
// and ln Dv together. At fixed T both conditions need only alpha_r and its
// delta derivatives at each density (z, g, s and q of coexistence_phase.h,
// u = ln D). The Jacobian of
// (zl - zv, gl - gv) has a closed-form inverse, and the second derivatives,
// which come from the same pass of the term sums, add the second-order
// correction of each Newton step: the error falls as its cube, so a start
// from the ancillary equations needs two or three evaluations of each phase.
// The tau tables of the Helmholtz sum are shared by both densities (same T).
//
// At given pressure T is a third unknown. With w = ln T, a10 and a11 give
//   dz/dw = -D a11,   dg/dw = -(a10 + a11)
// at fixed density, and the residuals are (zl - p/RT, zv - p/RT, gl - gv).
// Eliminating the density steps leaves one equation for the step in w whose
// coefficient, a10v - a10l + p/RT (1/Dv - 1/Dl), is the heat of vaporisation
// over RT (Clausius-Clapeyron): it keeps away from zero below the critical point.
#include "library/saturation/coexistence_newton.h"

#include <algorithm>
#include <cmath>

#include "library/eos/reducing.h"
#include "library/saturation/coexistence_phase.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

constexpr int kMaxSteps = 12;
// Step in ln D after which the pair is exact to the rounding of the Helmholtz
// sum: the next error is of the order of its cube.
constexpr double kLastStep = 1e-6;
// The same at given pressure, where the steps are Newton's alone.
constexpr double kLastStepAtP = 1e-7;
constexpr double kLargestStep = 0.5;  // in ln D: beyond it the start was no start

// A phase on the isotherm, rising there ((dP/dD)_T > 0).
bool evaluate(double tau, double dred, double d, const CompVec& x, bool with_t, PhaseState& st) {
  return EvaluatePhase(tau, dred, d, x, with_t, st) && st.s > 0.0;
}

struct Step {
  double l = 0.0, v = 0.0;  // in ln Dl and ln Dv
};

// The step that cancels the residuals (rz, rg) of (zl - zv, gl - gv) to first order.
Step linear_step(const PhaseState& l, const PhaseState& v, double rz, double rg) {
  const double gap = v.d - l.d;
  return {(rz - v.d * rg) / (l.s * gap), (rz - l.d * rg) / (v.s * gap)};
}

// z of a phase moved by u in ln D, to second order.
double z_after(const PhaseState& st, double u) { return st.z + st.d * u * (st.s + 0.5 * (st.s + st.q) * u); }

}  // namespace

bool CoexistenceNewtonAtP(double P, const CompVec& x, double dl_min, double dv_max, double tmax, double& T,
                          CoexistingPair& pair) {
  if (!(P > 0.0 && T > 0.0 && T < tmax && pair.dv > 0.0 && pair.dl > dl_min && pair.dv < dv_max &&
        pair.dl > pair.dv)) {
    return false;
  }
  double tred = 0.0, dred = 0.0;
  REDTD(x, tred, dred);
  double t = T, dl = pair.dl, dv = pair.dv;
  for (int pass = 0; pass < kMaxSteps; ++pass) {
    const double tau = tred / t, zp = P / (GASCONST.rxgas * t);
    PhaseState l, v;
    if (!evaluate(tau, dred, dl, x, true, l) || !evaluate(tau, dred, dv, x, true, v)) return false;
    const double fl = l.z - zp, fv = v.z - zp, fg = l.g - v.g;
    const double heat = v.a10 - l.a10 + zp * (1.0 / v.d - 1.0 / l.d);
    if (!(heat > 0.0)) return false;
    const double w = (fl / l.d - fv / v.d - fg) / heat;
    const Step u{-(fl + (zp - l.d * l.a11) * w) / (l.d * l.s), -(fv + (zp - v.d * v.a11) * w) / (v.d * v.s)};
    if (!(std::abs(u.l) <= kLargestStep && std::abs(u.v) <= kLargestStep && std::abs(w) <= kLargestStep)) {
      return false;
    }
    t *= std::exp(w);
    dl *= std::exp(u.l);
    dv *= std::exp(u.v);
    if (!(t < tmax && dl > dl_min && dv < dv_max && dv > 0.0)) return false;
    // Without the second-order correction the error falls as its square.
    if (std::max({std::abs(u.l), std::abs(u.v), std::abs(w)}) < kLastStepAtP) {
      T = t;
      pair = {dl, dv, P, P};
      return true;
    }
  }
  return false;
}

bool CoexistenceNewton(double T, const CompVec& x, double dl_min, double dv_max, CoexistingPair& pair) {
  if (!(T > 0.0 && pair.dv > 0.0 && pair.dl > dl_min && pair.dv < dv_max && pair.dl > pair.dv)) return false;
  double tred = 0.0, dred = 0.0;
  REDTD(x, tred, dred);
  const double tau = tred / T;
  double dl = pair.dl, dv = pair.dv;
  for (int pass = 0; pass < kMaxSteps; ++pass) {
    PhaseState l, v;
    if (!evaluate(tau, dred, dl, x, false, l) || !evaluate(tau, dred, dv, x, false, v)) return false;
    Step u = linear_step(l, v, l.z - v.z, l.g - v.g);
    // What the curvature of z and g leaves of the residuals after that step.
    const Step c = linear_step(l, v, 0.5 * (l.d * (l.s + l.q) * u.l * u.l - v.d * (v.s + v.q) * u.v * u.v),
                               0.5 * (l.q * u.l * u.l - v.q * u.v * u.v));
    if (std::abs(c.l) <= std::abs(u.l) && std::abs(c.v) <= std::abs(u.v)) u = {u.l + c.l, u.v + c.v};
    if (!(std::abs(u.l) <= kLargestStep && std::abs(u.v) <= kLargestStep)) return false;
    dl *= std::exp(u.l);
    dv *= std::exp(u.v);
    if (!(dl > dl_min && dv < dv_max && dv > 0.0)) return false;
    if (std::max(std::abs(u.l), std::abs(u.v)) < kLastStep) {
      const double rt = GASCONST.rxgas * T;
      pair = {dl, dv, rt * z_after(l, u.l), rt * z_after(v, u.v)};
      return true;
    }
  }
  return false;
}

}  // namespace valmeko
