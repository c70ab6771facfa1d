#pragma once
// The steps of the general two-phase flash's iteration beyond the shared
// predictor: where a step may go, when a pass is accepted, and the secant
// and quadratic steps near the root.
#include <cmath>

#include "library/flash/two_phase_work.h"

namespace valmeko {
namespace two_phase {

// The temperatures of a blend's two-phase states at given pressure lie between
// its bubble and dew points. Steps of the iteration (secants near the steep
// bubble end, the restarts after a failed flash) may leave that span, where no
// split exists; they are brought back to the middle of the narrowest span
// known from the successful passes.
// Given D and P the span brackets the root: the split's pressure at D is at
// most P at the bubble point of P and at least P at its dew point (residual
// 1 - P(T)/P >= 0 at the low end). The saturation points hold P only to some
// 1e-11, so that a density a hair inside a line may have its root that far
// beyond the point's temperature: the span is widened by kSpanMargin.
struct TemperatureSpan {
  static constexpr double kSpanMargin = 1e-9;  // relative widening of the span given D and P
  bool active = false;
  bool at_density = false;  // given D and P
  double low = 0.0, high = 0.0, r_low = 0.0;
  TemperatureSpan(const Ab2& a, const Bounds& b)
      : active(a.icomp == 0 && b.tdew > b.tbub &&
               ((a.c1 == 'P' && !a.bubble_estimated && a.r_bubble != 0.0) || (a.c1 == 'D' && a.c2 == 'P' && b.tbub > 0.0))),
        at_density(active && a.c1 == 'D'),
        low(at_density ? b.tbub * (1.0 - kSpanMargin) : b.tbub),
        high(at_density ? b.tdew * (1.0 + kSpanMargin) : b.tdew),
        r_low(at_density ? 1.0 : a.r_bubble) {}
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
// of z off by dq max|y_i - x_i|, which is held to a.balance: where the phases
// differ little (a near-azeotrope) a larger dq still closes the balance.
double accepted_residual(const Ab2& a, const State& s);

// Quality residual a single split closing the balance of z to 1e-9 leaves
// (the phases then sit within some 1e-9 of the split at the root): from
// there the last two splits place the root between them (see
// interpolated_at_quality).
double single_split_residual(const Ab2& a, const State& s);

// Given P with h, s or e, whether a pass accepted with residual f misses the
// value by more than an answer may: one step more on the isobar then follows.
bool wants_final_step(const Ab2& a, const State& s, double f);

// Given P with h, s or e, whether residual f leaves the value off by more
// than 1e-9 (of max(|value|, R T), R for s): such a state is no answer.
bool misses_value(const Ab2& a, const State& s, double f);

// Given T, a caloric residual f leaves q off by about f and the bulk density
// off by f D |1/Dv - 1/Dl|, some Dl/Dv times f near the bubble line: the
// residual that keeps D within 1e-10 (not below what h, s or e resolve).
double density_bound(const State& s);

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
void full_secant(const Pass& last, const IterState& it, double current, double f, double& next);

// The iterate as a quadratic in the residual through three passes (x, f),
// at residual 0; NaN when two residuals coincide.
inline double inverse_quadratic(double x0, double f0, double x1, double f1, double x2, double f2) {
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
void quadratic_step(const Ab2& a, const Pass& last, double current, double f, double& next);

}  // namespace two_phase
}  // namespace valmeko
