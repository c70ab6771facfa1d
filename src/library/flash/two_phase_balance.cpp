#include "library/flash/two_phase_balance.h"

#include <algorithm>
#include <cmath>

#include "library/flash/pressure_caloric_newton.h"
#include "library/flash/two_phase_steps.h"
#include "library/properties/evaluation.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace two_phase {
namespace {

double balance_miss(const CompVec& z, double q, const CompVec& x, const CompVec& y) {
  double miss = 0.0;
  for (int i = 1; i <= FLDCONST.nc; ++i) miss = std::max(miss, std::abs(z[i] - (1.0 - q) * x[i] - q * y[i]));
  return miss;
}

double between(double current, double prior, double w) { return current + w * (prior - current); }

// Largest miss of the balance of z a fraction moved onto the value may leave:
// an answer closes it to 1e-9, a split to some 1e-12.
constexpr double kLeverBalance = 1e-10;

// The liquid's density moves with T, P and x along a curve: taken on the
// chord between two splits it misses that curve by up to some 4e-13 of D,
// which a stiff liquid's D dP/dD (up to 100 D R T) turns into a miss of P
// that grows as P falls below D R T. Measured over 2,700 interpolated splits
// of six blends: up to 1.5e-8 of P (or of 1e-3 D R T, if larger) below
// 1e-3 D R T (R454B at a few kPa), 4e-10 up to kStiffLiquid D R T and 8e-12
// above it, where no step is needed. (The vapour's P(T, D) moves with D by
// about P itself: its chord holds P to some 1e-14.)
constexpr double kStiffLiquid = 1e-2;

// Whether the liquid of s is stiff against its pressure (see kStiffLiquid).
bool stiff_liquid(const State& s) { return s.P < kStiffLiquid * s.Dl * GasConstant() * s.T; }

bool same_phases(const PhaseValues& v, const State& s) {
  if (!v.set || v.T != s.T || v.Dl != s.Dl || v.Dv != s.Dv) return false;
  for (int i = 1; i <= FLDCONST.nc; ++i)
    if (v.x[i] != s.x[i] || v.y[i] != s.y[i]) return false;
  return true;
}

}  // namespace

void phase_values(const Ab2& a, const State& s, double& liquid, double& vapour) {
  PhaseValues& v = a.values;
  if (!same_phases(v, s)) v = {true, s.T, s.Dl, s.Dv, hsep(a, s.T, s.Dl, s.x), hsep(a, s.T, s.Dv, s.y), s.x, s.y};
  liquid = v.liquid, vapour = v.vapour;
}

bool interpolated_split(const Ab2& a, const Split& prior, double f, State& s) {
  if (!prior.set || prior.f == f) return false;
  // A root further from this split than the split before is not placed by
  // the two.
  const double w = f / (f - prior.f);
  if (!(std::abs(w) <= 1.0)) return false;
  CompVec x{}, y{};
  for (int i = 1; i <= FLDCONST.nc; ++i) x[i] = between(s.x[i], prior.x[i], w), y[i] = between(s.y[i], prior.y[i], w);
  const double q = between(s.q, prior.q, w);
  if (!(balance_miss(*a.z, q, x, y) <= a.balance)) return false;
  s.T = between(s.T, prior.T, w), s.P = between(s.P, prior.P, w);
  s.Dl = between(s.Dl, prior.Dl, w), s.Dv = between(s.Dv, prior.Dv, w);
  s.x = x, s.y = y, s.q = q;
  // A stiff liquid's density is put back on P by one Newton step at the
  // interpolated T, P and x.
  if (stiff_liquid(s)) PressureNewtonStep(s.T, s.P, s.x, s.Dl);
  return true;
}

bool interpolated_at_quality(const Ab2& a, const Split& prior, double f, State& s) {
  if (a.c2 != 'Q' || a.c1 == 'D') return false;
  return std::abs(f) < single_split_residual(a, s) && interpolated_split(a, prior, f, s);
}

bool closed_by_lever(const Ab2& a, State& s) {
  if (!caloric_at_pressure(a)) return false;
  double vl = 0.0, vv = 0.0;
  phase_values(a, s, vl, vv);
  if (!(vv != vl)) return false;
  const double q = (a.b2 - vl) / (vv - vl);
  if (!(q >= 0.0 && q <= 1.0) || !(balance_miss(*a.z, q, s.x, s.y) <= kLeverBalance)) return false;
  s.q = q;
  return true;
}

}  // namespace two_phase
}  // namespace valmeko
