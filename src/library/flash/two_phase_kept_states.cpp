#include "library/flash/two_phase_kept_states.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "library/flash/two_phase_steps.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace two_phase {
namespace {

// Relative distance of a pressure whose kept states, mapped on this one's
// glide, place the first pass (a coil's pressures lie some 1e-4 apart).
constexpr double kNeighbourPressure = 0.02;
// A kept pressure's states count as near the root when one of them, mapped,
// misses the given value by less than this fraction of the span; and a start
// is extrapolated from two kept pressures at most this many times their
// distance beyond the nearer.
constexpr double kMappedNearRoot = 1e-2;
constexpr double kLongestReach = 3.0;
// Known points of the residual a start at given P is interpolated through.
constexpr int kFitPoints = 5;

// The iterate from the known points of the residual: the inverse quadratic
// through the nearest point of each sign and the next nearest, where it
// falls between the first two; the secant between them otherwise. NaN
// without points of both signs.
double from_points(const Ab2::Known* known, int count) {
  int neg = -1, pos = -1;
  const auto size = [known](int i) { return std::abs(known[i].f); };
  for (int i = 0; i < count; ++i) {
    const double f = known[i].f;
    if (f == 0.0) return known[i].x;
    int& side = f < 0.0 ? neg : pos;
    if (side < 0 || size(i) < size(side)) side = i;
  }
  if (neg < 0 || pos < 0) return std::nan("");
  int third = -1;
  for (int i = 0; i < count; ++i) {
    if (i != neg && i != pos && (third < 0 || size(i) < size(third))) third = i;
  }
  const auto& n = known[neg];
  const auto& p = known[pos];
  double x = std::nan("");
  if (third >= 0) {
    const auto& t = known[third];
    x = inverse_quadratic(n.x, n.f, p.x, p.f, t.x, t.f);
  }
  if (!(x > std::min(n.x, p.x) && x < std::max(n.x, p.x))) x = n.x - n.f * (p.x - n.x) / (p.f - n.f);
  return x;
}

// The states kept at a nearby pressure, mapped on this pressure's glide: a
// state's fraction of the glide in temperature and in value kept. The ends
// are mapped points too, exact ones. Returns the number of points.
int mapped_points(const Ab2& a, const TwoPhaseIsobarStore::Slot& slot, double rb, double rd, Ab2::Known* points,
                  double* fractions) {
  const IsobarEnds& e = slot.ends;
  const double vb = a.b2 - rb * a.scale, vd = a.b2 - rd * a.scale;
  points[0] = {a.x_bubble, rb}, points[1] = {a.x_dew, rd};
  fractions[0] = 0.0, fractions[1] = 1.0;
  int n = 2;
  for (int i = 0; i < slot.count; ++i) {
    const TwoPhaseState& kept = slot.states[static_cast<std::size_t>(i)];
    const double theta = (kept.T - e.t_bubble) / (e.t_dew - e.t_bubble);
    const double phi = (kept.value - e.v_bubble) / (e.v_dew - e.v_bubble);
    const double T = a.x_bubble + theta * (a.x_dew - a.x_bubble), v = vb + phi * (vd - vb);
    fractions[n] = theta;
    points[n++] = {T, (a.b2 - v) / a.scale};
  }
  return n;
}

// Smallest residual of the mapped states (the ends excluded).
double nearest_mapped_residual(const Ab2::Known* points, int count) {
  double f = 1.0;
  for (int i = 2; i < count; ++i) f = std::min(f, std::abs(points[i].f));
  return f;
}

// The first temperature from the mapped points of the nearest pressure alone
// misses by a fraction of the glide that grows with the distance of the
// pressures (some 4e-5 of the span at 0.25 %): the mapping is exact at the
// kept pressure. Mapped from a second kept pressure as well, the two
// temperatures extrapolated to this pressure cancel that first-order miss,
// where both kept pressures hold a state near the root (the interpolation
// between their states then adds no miss of its own) and the extrapolation
// does not reach far beyond them.
double two_pressure_start(const Ab2& a, double P, double rb, double rd, double t_nearest) {
  const TwoPhaseIsobarStore::Slot* second = NeighbourIsobar(P, *a.z, a.ib, kNeighbourPressure, a.neighbour);
  if (second == nullptr) return t_nearest;
  std::array<Ab2::Known, 2 + kIsobarStatesPerSlot> points{};
  std::array<double, 2 + kIsobarStatesPerSlot> fractions{};
  const int n = mapped_points(a, *second, rb, rd, points.data(), fractions.data());
  const double t_second = from_points(points.data(), n);
  const double p1 = a.neighbour->p, p2 = second->p;
  const bool near_root = nearest_mapped_residual(a.mapped.data(), a.n_mapped) < kMappedNearRoot &&
                         nearest_mapped_residual(points.data(), n) < kMappedNearRoot;
  if (!std::isfinite(t_second) || !near_root || std::abs(P - p2) > kLongestReach * std::abs(p1 - p2))
    return t_nearest;
  const double t = ((P - p2) * t_nearest - (P - p1) * t_second) / (p1 - p2);
  return t > a.x_bubble && t < a.x_dew ? t : t_nearest;
}

void neighbour_points(Ab2& a, const State& s, double rb, double rd) {
  a.neighbour = NeighbourIsobar(s.P, *a.z, a.ib, kNeighbourPressure);
  if (a.neighbour == nullptr) return;
  a.n_mapped = mapped_points(a, *a.neighbour, rb, rd, a.mapped.data(), a.mapped_q.data());
  const double x = from_points(a.mapped.data(), a.n_mapped);
  if (!std::isfinite(x) || !(x > a.x_bubble && x < a.x_dew)) {
    a.neighbour = nullptr, a.n_mapped = 0;
    return;
  }
  a.neighbour_start = two_pressure_start(a, s.P, rb, rd, x);
}

}  // namespace

double from_known_points(const Ab2& a) {
  const Ab2::Known* known = a.known.data();
  const int count = a.n_known;
  std::array<int, kFitPoints> pick{};
  int n_pick = 0;
  const auto nearest = [&](auto admit) {
    int best = -1;
    for (int i = 0; i < count; ++i) {
      if (!admit(known[i].f) || std::find(pick.begin(), pick.begin() + n_pick, i) != pick.begin() + n_pick) continue;
      if (best < 0 || std::abs(known[i].f) < std::abs(known[best].f)) best = i;
    }
    return best;
  };
  const int neg = nearest([](double f) { return f < 0.0; }), pos = nearest([](double f) { return f > 0.0; });
  if (neg < 0 || pos < 0) return from_points(known, count);
  pick[0] = neg, pick[1] = pos, n_pick = 2;
  while (n_pick < kFitPoints) {
    const int next = nearest([](double) { return true; });
    if (next < 0) break;
    pick[static_cast<std::size_t>(n_pick++)] = next;
  }
  double x = 0.0;
  for (int m = 0; m < n_pick; ++m) {
    const Ab2::Known& pm = known[pick[static_cast<std::size_t>(m)]];
    double weight = 1.0;
    for (int k = 0; k < n_pick; ++k) {
      const double fk = known[pick[static_cast<std::size_t>(k)]].f;
      if (k != m) weight *= fk / (fk - pm.f);
    }
    x += weight * pm.x;
  }
  const double lo = std::min(known[neg].x, known[pos].x), hi = std::max(known[neg].x, known[pos].x);
  return x > lo && x < hi ? x : from_points(known, count);
}

double mapped_slope(const Ab2& a, double x) {
  if (a.n_mapped < 3) return std::nan("");
  std::array<int, 3> near{-1, -1, -1};
  const auto distance = [&a, x](int m) { return std::abs(a.mapped[static_cast<std::size_t>(m)].x - x); };
  for (int& pick : near) {
    for (int i = 0; i < a.n_mapped; ++i) {
      if (i == near[0] || i == near[1]) continue;
      if (pick < 0 || distance(i) < distance(pick)) pick = i;
    }
  }
  const auto& p0 = a.mapped[static_cast<std::size_t>(near[0])];
  const auto& p1 = a.mapped[static_cast<std::size_t>(near[1])];
  const auto& p2 = a.mapped[static_cast<std::size_t>(near[2])];
  if (p0.x == p1.x || p0.x == p2.x || p1.x == p2.x) return std::nan("");
  // Derivative at x of the Lagrange quadratic through the three points.
  return p0.f * ((x - p1.x) + (x - p2.x)) / ((p0.x - p1.x) * (p0.x - p2.x)) +
         p1.f * ((x - p0.x) + (x - p2.x)) / ((p1.x - p0.x) * (p1.x - p2.x)) +
         p2.f * ((x - p0.x) + (x - p1.x)) / ((p2.x - p0.x) * (p2.x - p1.x));
}

void estimate_from_isobar(const Ab2& a, State& s, double& iterate) {
  const TwoPhaseState* first = nullptr;
  const TwoPhaseState* second = nullptr;
  for (int i = 0; i < a.isobar->count; ++i) {
    const TwoPhaseState& kept = a.isobar->states[static_cast<std::size_t>(i)];
    const double d = std::abs(kept.T - iterate);
    if (first == nullptr || d < std::abs(first->T - iterate)) {
      second = first, first = &kept;
    } else if (second == nullptr || d < std::abs(second->T - iterate)) {
      second = &kept;
    }
  }
  s.T = iterate;
  s.x = first->x, s.y = first->y, s.Dl = first->Dl, s.Dv = first->Dv, s.q = first->q;
  if (second == nullptr || second->T == first->T) return;
  const double w = (iterate - first->T) / (second->T - first->T);
  if (!(std::abs(w) <= 2.0)) return;  // no extrapolation far beyond the two
  const auto between = [w](double u, double v) { return u + w * (v - u); };
  CompVec x{}, y{};
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    x[i] = between(first->x[i], second->x[i]);
    y[i] = between(first->y[i], second->y[i]);
    if (!(x[i] > 0.0 && x[i] < 1.0 && y[i] > 0.0 && y[i] < 1.0) && (*a.z)[i] > 0.0) return;
  }
  const double Dl = between(first->Dl, second->Dl), Dv = between(first->Dv, second->Dv);
  const double q = between(first->q, second->q);
  if (!(Dl > Dv && Dv > 0.0 && q > 0.0 && q < 1.0)) return;
  s.x = x, s.y = y, s.Dl = Dl, s.Dv = Dv, s.q = q;
}

void estimate_from_neighbour(const Ab2& a, const Bounds& b, State& s, double& iterate) {
  const double theta = (iterate - b.tbub) / (b.tdew - b.tbub);
  int nearest = -1;
  for (int i = 0; i < a.neighbour->count; ++i) {
    const auto d = [&a, theta](int m) { return std::abs(a.mapped_q[static_cast<std::size_t>(m + 2)] - theta); };
    if (nearest < 0 || d(i) < d(nearest)) nearest = i;
  }
  const TwoPhaseState& kept = a.neighbour->states[static_cast<std::size_t>(nearest)];
  s.T = iterate;
  s.x = kept.x, s.y = kept.y, s.Dl = kept.Dl, s.Dv = kept.Dv, s.q = kept.q;
}

void isobar_points(Ab2& a, const State& s, double rb, double rd) {
  const IsobarEnds ends{a.x_bubble, a.x_dew, a.b2 - rb * a.scale, a.b2 - rd * a.scale};
  a.isobar = IsobarStates(s.P, *a.z, a.ib, ends);
  if (a.isobar == nullptr || a.isobar->count == 0) {
    a.isobar = nullptr;
    neighbour_points(a, s, rb, rd);
    return;
  }
  add_known(a, a.x_bubble, rb);
  add_known(a, a.x_dew, rd);
  for (int i = 0; i < a.isobar->count; ++i) {
    const TwoPhaseState& kept = a.isobar->states[static_cast<std::size_t>(i)];
    add_known(a, kept.T, (a.b2 - kept.value) / a.scale);
    if (kept.given == a.b2) a.repeat = &kept;
  }
  if (!std::isfinite(from_known_points(a))) a.isobar = nullptr, a.repeat = nullptr, a.n_known = 0;
}

}  // namespace two_phase
}  // namespace valmeko
