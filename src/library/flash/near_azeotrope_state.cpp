#include "library/flash/near_azeotrope_state.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "library/flash/density_solver.h"
#include "library/flash/phase_split.h"
#include "library/flash/two_phase_start.h"
#include "library/properties/fugacities.h"
#include "library/services/linear_algebra.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace two_phase {
namespace {

constexpr int kMaxNewtonSteps = 12;
// Largest |ln f_l - ln f_v| of a converged split: ln f is evaluated to some
// 1e-14, and the Jacobian's difference quotients hold each step to 1e-7 of
// itself, so that the step after the one that reaches this is below 1e-13.
constexpr double kFugacityMiss = 1e-12;
constexpr double kDifferenceStep = 1e-7;  // forward difference in a mole fraction or in ln P (ln T)
constexpr int kMaxLeverSteps = 10;
// Relative miss of the value (the quality, or h, s, e against the larger of
// itself and the phases' difference) the state is taken with.
constexpr double kValueMiss = 1e-12;

// One split at a vapour fraction.
struct Phases {
  double T = 0.0, P = 0.0, Dl = 0.0, Dv = 0.0;
  CompVec x{}, y{};
};

// What a split at the fraction q holds fixed.
struct Fixed {
  const CompVec& z;
  double q;
  bool given_t;
  int n;
  // The minor phase (the vapour up to q 0.5, else the liquid) carries the
  // unknowns: the major one follows from the balance of z with a weight of at
  // least 1/2, which does not amplify the minor phase's errors.
  bool vapour_minor() const { return q <= 0.5; }
};

// Unknowns (zero-based): the minor phase's fractions of components 1 .. n-1,
// then ln P (given T) or ln T.
using Unknowns = std::array<double, kMaxComponents + 1>;

Unknowns unknowns_of(const Fixed& f, const Phases& p) {
  Unknowns u{};
  const CompVec& minor = f.vapour_minor() ? p.y : p.x;
  for (int i = 1; i < f.n; ++i) u[static_cast<std::size_t>(i - 1)] = minor[static_cast<std::size_t>(i)];
  u[static_cast<std::size_t>(f.n - 1)] = std::log(f.given_t ? p.P : p.T);
  return u;
}

// The phases of u, each density the root of its kind next to the one p
// holds. False for a mole fraction outside [0, 1], a root not found, or two
// roots that are not a liquid and a vapour.
bool phases_of(const Fixed& f, const Unknowns& u, Phases& p) {
  const double w = f.vapour_minor() ? f.q : 1.0 - f.q;
  CompVec minor{}, major{};
  double last = 1.0;
  for (int i = 1; i < f.n; ++i) {
    minor[static_cast<std::size_t>(i)] = u[static_cast<std::size_t>(i - 1)];
    last -= u[static_cast<std::size_t>(i - 1)];
  }
  minor[static_cast<std::size_t>(f.n)] = last;
  for (std::size_t i = 1; i <= static_cast<std::size_t>(f.n); ++i) {
    major[i] = (f.z[i] - w * minor[i]) / (1.0 - w);
    if (!(minor[i] >= 0.0 && minor[i] <= 1.0 && major[i] >= 0.0 && major[i] <= 1.0)) return false;
  }
  (f.given_t ? p.P : p.T) = std::exp(u[static_cast<std::size_t>(f.n - 1)]);
  p.x = f.vapour_minor() ? major : minor;
  p.y = f.vapour_minor() ? minor : major;
  int ierr = 0;
  std::string herr;
  DensityInto(p.T, p.P, p.x, Root::kLiquid, DensityStart::kFromD, p.Dl, ierr, herr);
  if (StopsTheCall(ierr)) return false;
  DensityInto(p.T, p.P, p.y, Root::kVapour, DensityStart::kFromD, p.Dv, ierr, herr);
  return !StopsTheCall(ierr) && p.Dv > 0.0 && p.Dl > p.Dv;
}

// r_i = ln(f_i of the liquid / f_i of the vapour).
bool residuals(const Fixed& f, const Phases& p, Unknowns& r) {
  CompVec fl{}, fv{};
  int ierr = 0;
  std::string herr;
  FUGX(p.T, p.Dl, p.x, fl, ierr, herr);
  if (StopsTheCall(ierr)) return false;
  FUGX(p.T, p.Dv, p.y, fv, ierr, herr);
  if (StopsTheCall(ierr)) return false;
  for (std::size_t i = 1; i <= static_cast<std::size_t>(f.n); ++i) {
    if (!(fl[i] > 0.0 && fv[i] > 0.0)) return false;
    r[i - 1] = std::log(fl[i] / fv[i]);
  }
  return true;
}

// The Newton step -J^-1 r, J by forward differences at u. False when a
// difference leaves the phases or the system is singular.
bool newton_step(const Fixed& f, const Unknowns& u, const Phases& at, const Unknowns& r, Unknowns& step) {
  const auto n = static_cast<std::size_t>(f.n);
  std::array<double, kMaxComponents * kMaxComponents> jac{};  // column-major, leading dimension n
  for (std::size_t j = 0; j < n; ++j) {
    Unknowns moved = u;
    // A fraction near 1 is moved down, so that it stays a fraction.
    moved[j] += j + 1 < n && u[j] > 0.5 ? -kDifferenceStep : kDifferenceStep;
    Phases p = at;
    Unknowns rj{};
    if (!phases_of(f, moved, p) || !residuals(f, p, rj)) return false;
    for (std::size_t i = 0; i < n; ++i) jac[i + n * j] = (rj[i] - r[i]) / (moved[j] - u[j]);
  }
  std::array<double, kMaxComponents + 1> rhs{};  // one-based, as LUDCMP takes it
  for (std::size_t i = 0; i < n; ++i) rhs[i + 1] = -r[i];
  int ierr = 0;
  std::string herr;
  LUDCMP(f.n, f.n, jac, rhs, ierr, herr);
  for (std::size_t i = 0; i < n; ++i) step[i] = rhs[i + 1];
  return ierr == 0;
}

// The split at f.q from the phases in p (start values in, the split out).
bool split_at(const Fixed& f, Phases& p) {
  Unknowns u = unknowns_of(f, p);
  Phases at = p;
  if (!phases_of(f, u, at)) return false;
  for (int k = 0; k < kMaxNewtonSteps; ++k) {
    Unknowns r{}, step{};
    if (!residuals(f, at, r)) return false;
    double miss = 0.0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(f.n); ++i) miss = std::max(miss, std::abs(r[i]));
    if (miss <= kFugacityMiss) return p = at, true;
    if (!newton_step(f, u, at, r, step)) return false;
    for (std::size_t i = 0; i < static_cast<std::size_t>(f.n); ++i) u[i] += step[i];
    if (!phases_of(f, u, at)) return false;
  }
  return false;
}

// Start values at fraction q: the phases, P (or T) and densities taken
// between the bubble point (liquid z) and the dew point (vapour z).
Phases start_at(const Ab2& a, const AzeotropeEnds& e, const State& s, double q) {
  Phases p;
  const double between = (1.0 - q) * e.bubble + q * e.dew;
  p.T = a.c1 == 'T' ? s.T : between;
  p.P = a.c1 == 'T' ? between : s.P;
  p.Dl = e.Dl, p.Dv = e.Dv;
  for (std::size_t i = 1; i <= static_cast<std::size_t>(FLDCONST.nc); ++i) {
    p.x[i] = (1.0 - q) * (*a.z)[i] + q * e.xdew[i];
    p.y[i] = (1.0 - q) * e.ybub[i] + q * (*a.z)[i];
  }
  return p;
}

// The value the state is taken with: the given property, or for a given
// density the bulk specific volume, which is linear in q at fixed phases.
double target_of(const Ab2& a) { return a.c2 == 'D' ? 1.0 / a.b2 : a.b2; }

// The target's property of the state at fraction q with phases p, and its
// slope in q at fixed phases.
double value_at(const Ab2& a, const Phases& p, double q, double& slope) {
  if (a.c2 == 'D') {
    slope = 1.0 / p.Dv - 1.0 / p.Dl;
    return (1.0 - q) / p.Dl + q / p.Dv;
  }
  if (a.c2 == 'Q') {
    slope = 1.0;
    return a.kq == kQualityMass ? mass_quality(q, p.x, p.y) : q;
  }
  const double liquid = hsep(a, p.T, p.Dl, p.x), vapour = hsep(a, p.T, p.Dv, p.y);
  slope = vapour - liquid;
  return (1.0 - q) * liquid + q * vapour;
}

}  // namespace

bool near_azeotrope(const Ab2& a, const Bounds& b) {
  const bool given = a.c1 == 'T' || a.c1 == 'P';
  const bool second = a.c2 == 'Q' || a.c2 == 'H' || a.c2 == 'S' || a.c2 == 'E';
  return a.icomp == 0 && given && second && a.bounds_span < kNearAzeotropeSpan && !near_critical_bounds(b);
}

bool near_azeotrope_state(const Ab2& a, const AzeotropeEnds& ends, State& s) {
  const int n = FLDCONST.nc;
  for (std::size_t i = 1; i <= static_cast<std::size_t>(n); ++i)
    if (!((*a.z)[i] > 0.0)) return false;
  double q = std::clamp(a.c2 == 'Q' ? a.b2 : a.q_raw, 0.0, 1.0);
  Phases p = start_at(a, ends, s, q);
  for (int k = 0; k < kMaxLeverSteps; ++k) {
    if (!split_at({*a.z, q, a.c1 == 'T', n}, p)) return false;
    double slope = 0.0;
    const double target = target_of(a);
    const double miss = target - value_at(a, p, q, slope);
    if (std::abs(miss) <= kValueMiss * std::max(std::abs(target), std::abs(slope))) {
      s.T = p.T, s.P = p.P, s.Dl = p.Dl, s.Dv = p.Dv, s.x = p.x, s.y = p.y, s.q = q;
      s.ierr = 0;
      s.herr.clear();
      return true;
    }
    if (!(slope != 0.0)) return false;
    q += miss / slope;
    if (!(q >= 0.0 && q <= 1.0)) return false;
  }
  return false;
}

bool near_azeotrope_state_at_density(double T, double D, const CompVec& z, const AzeotropeEnds& ends, double& P,
                                     double& Dl, double& Dv, CompVec& x, CompVec& y, double& q) {
  if (!(std::abs(ends.bubble / ends.dew - 1.0) < kNearAzeotropeSpan && ends.Dv < kNearCriticalDensities * ends.Dl))
    return false;
  Ab2 a;
  a.c1 = 'T', a.c2 = 'D', a.b2 = D, a.z = &z;
  a.q_raw = (1.0 / D - 1.0 / ends.Dl) / (1.0 / ends.Dv - 1.0 / ends.Dl);
  int ierr = 0;
  std::string herr;
  State s{T, P, Dl, Dv, x, y, q, ierr, herr};
  return near_azeotrope_state(a, ends, s);
}

}  // namespace two_phase
}  // namespace valmeko
