#pragma once
// The state between the last two splits of the iteration at which their
// residual vanishes: given the quality, or given P with h, s or e.
#include "library/flash/two_phase_work.h"

namespace valmeko {
namespace two_phase {

// A successful split of the iteration and its residual.
struct Split {
  bool set = false;
  double f = 0.0, T = 0.0, P = 0.0, Dl = 0.0, Dv = 0.0, q = 0.0;
  CompVec x{}, y{};
};

inline Split kept_split(const State& s, double f) { return {true, f, s.T, s.P, s.Dl, s.Dv, s.q, s.x, s.y}; }

// The split kept back in s (its error fields left as they are).
inline void take_split(const Split& k, State& s) {
  s.T = k.T, s.P = k.P, s.Dl = k.Dl, s.Dv = k.Dv, s.q = k.q, s.x = k.x, s.y = k.y;
}

// The state in s (a split with residual f) and the split before, taken
// linearly in the residual at f = 0: T, P, the densities, compositions and
// vapour fraction. False, with s unchanged, when the root lies further from
// s than prior does or the state misses the balance of z by more than
// a.balance.
bool interpolated_split(const Ab2& a, const Split& prior, double f, State& s);

// A split at T and P closes the balance of z at its own vapour fraction, the
// given fraction only to its residual times the phases' composition gap.
// Once the residual f of the split in s is within what a single split was
// accepted with, the interpolated split is taken: each
// closes the balance at its own fraction, the interpolated state misses it
// by w (1 - w) (q1 - q2) (g1 - g2) only (w the weight, g the gaps), and its
// phases are off equilibrium by the product of the two residuals, both far
// below what another split at the secant's step would resolve. True, with s
// set so, when that state closes the balance to a.balance.
bool interpolated_at_quality(const Ab2& a, const Split& prior, double f, State& s);

// h, s or e of the liquid and the vapour of the split in s, evaluated once
// per split (kept in a.values).
void phase_values(const Ab2& a, const State& s, double& liquid, double& vapour);

// Given P with h, s or e: the vapour fraction at which the phases of the
// split in s hold the value exactly (the lever rule on their own values).
// Where the phases differ little in composition (a near-azeotrope next to a
// saturated end) the split's fraction is noisy at some 1e-8, so that no split
// near the root holds the value to 1e-9; moving the fraction by dq leaves the
// balance of z off by dq max|y_i - x_i| only. True, with s.q set so, when the
// fraction lies in [0, 1] and that balance holds to kLeverBalance; false
// for inputs other than P with h, s or e.
bool closed_by_lever(const Ab2& a, State& s);

}  // namespace two_phase
}  // namespace valmeko
