// Conformal state of extended corresponding states: the temperature T0 and
// density D0 at which a reference fluid has the residual Helmholtz energy and
// compressibility factor of the fluid being mapped.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "library/eos/limits_check.h"
#include "library/eos/reducing.h"
#include "library/eos/residual_dispatch.h"
#include "library/saturation/saturation.h"
#include "library/services/arithmetic.h"
#include "library/services/errors.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"
#include "library/transport/conductivity.h"
#include "library/transport/ecs_store.h"
#include "library/transport/ecs_transport.h"
#include "library/transport/transport_common.h"
#include "library/transport/viscosity.h"
#include "platform/lazy_block.h"

namespace valmeko {
namespace {

constexpr int kMaxConformalPasses = 200;
constexpr double kConformalTolerance = 1e-7;  // on |alpha_r residual| + |Z residual|

// The conformal equations at one state (tau, delta) of the searched fluid:
// alpha_r and the scaled derivatives the Newton step needs.
struct ConformalPoint {
  double tau = 0.0, delta = 0.0;
  double a00 = 0.0, a01 = 0.0, a02 = 0.0, a10 = 0.0, a11 = 0.0;
};

// Mappings onto one slot's equation solved in this thread, kept as starting
// points for later ones: the coil asks for states next to each other, and a
// Newton step from a kept neighbour lands within a pass or two of the answer.
// Only a start: the iteration still has to meet the tolerance, and the answer
// is then polished by one more step, so it does not depend on the start beyond
// rounding. Targets within a few hundred units in the last place of kept ones
// (the Helmholtz sum's own cache treats states that close as the same, so a
// repeated state may come back with targets that much apart) take the kept
// answer itself, so that a repeated call gives the same bits. They depend only
// on the slot's equation of state, so they are valid while CONSTEPOCH is
// unchanged.
struct KeptMapping {
  ConformalPoint at;  // the converged state, before the last step
  double alphaR, Z;   // the targets
  double tau, delta;  // the answer
};
constexpr std::size_t kKeptMappings = 8;
struct SlotMappings {
  std::uint64_t epoch = 0;
  std::size_t count = 0, next = 0;
  std::array<KeptMapping, kKeptMappings> mapping{};
};

struct ConformalMemory {
  double T0 = 0.0, D0 = 0.0;  // last successful conformal state
  CompVec z{};                 // working composition of ECSCNF
  platform::OneBased<double, kMaxComponents> fComp{}, hComp{};
  platform::OneBased<SlotMappings, kComponentSlots> kept{};
};
thread_local constinit platform::LazyBlock<ConformalMemory> memory;

void not_converged(int slot, int& ierr, std::string& herr) {
  ERRSET(kConformalStateNotConverged, slot, "CONFTD", "", 0.0, 0.0, 0.0, ierr, herr);
}

// Jacobian of (alpha_r, Z - 1) in (tau, delta) at p: rows alpha_r (a, b) and Z - 1 (c, d).
struct Jacobian {
  double a, b, c, d;
};
Jacobian jacobian(const ConformalPoint& p) {
  return {p.a10 / p.tau, p.a01 / p.delta, p.a11 / p.tau, (p.a01 + p.a02) / p.delta};
}

// Newton step (dtau, ddelta) at p for the residuals r1 of alpha_r and r2 of
// Z - 1; false (and no step) when the Jacobian is singular.
bool newton_step(const ConformalPoint& p, double r1, double r2, double& dtau, double& ddelta) {
  const auto [a, b, c, d] = jacobian(p);
  const double det = a * d - b * c;
  if (std::abs(det) < 1e-16) return false;
  dtau = (d * r1 - b * r2) / det;
  ddelta = (a * r2 - c * r1) / det;
  return true;
}

// A Jacobian far from singular. Towards the dilute gas alpha_r and Z - 1 both
// tend to B(T) D, and the conformal state slides along a curve of
// near-solutions where the answer depends on the start: such points are
// neither polished nor kept.
constexpr double kWellPosed = 1e-2;
bool well_posed(const ConformalPoint& p) {
  const auto [a, b, c, d] = jacobian(p);
  return std::abs(a * d - b * c) >= kWellPosed * (std::abs(a * d) + std::abs(b * c));
}

// The orders the iteration needs at (p.tau, p.delta), in two groups: alpha_r
// and its delta derivatives at every pass, the tau derivatives only for a step.
constexpr std::array<std::array<int, 2>, 3> kDeltaOrders{{{0, 0}, {0, 1}, {0, 2}}};
constexpr std::array<std::array<int, 2>, 2> kTauOrders{{{1, 0}, {1, 1}}};

void delta_derivatives(int slot, ConformalPoint& p) {
  std::array<double, 3> a{};
  PureResidualDerivatives(slot, kDeltaOrders, p.tau, p.delta, a);
  p.a00 = a[0], p.a01 = a[1], p.a02 = a[2];
}

void tau_derivatives(int slot, ConformalPoint& p) {
  std::array<double, 2> a{};
  PureResidualDerivatives(slot, kTauOrders, p.tau, p.delta, a);
  p.a10 = a[0], p.a11 = a[1];
}

// A step limited to 20 % of the variable.
void damped_move(double& v, double dv) { v += std::copysign(std::min(std::abs(dv), 0.2 * v), dv); }

enum class Outcome { converged, small_step, zero_variable, unstable, exhausted };

// Damped two-dimensional Newton iteration in tau and delta for at most
// `passes` passes; p holds the last state evaluated. A state in the spinodal
// region ends the iteration when `stop_unstable`, and is otherwise left.
Outcome iterate(int slot, double alphaR, double Z, int passes, bool stop_unstable, double& tau, double& delta,
                ConformalPoint& p) {
  const std::size_t s = slot_index(slot);
  const double dred = REDPARS.rhoz[s];
  for (int pass = 0; pass < passes; ++pass) {
    p.tau = tau, p.delta = delta;
    delta_derivatives(slot, p);
    if (1.0 + 2.0 * p.a01 + p.a02 < 0.0) {
      if (stop_unstable) return Outcome::unstable;
      // Mechanically unstable point: step out of the spinodal region.
      if (dred * delta > FLDCONST.dcrit[s]) {
        delta *= 1.04;
      } else {
        tau *= 0.96;
      }
      continue;
    }
    const double r1 = alphaR - p.a00, r2 = Z - 1.0 - p.a01;
    if (std::abs(r1) + std::abs(r2) < kConformalTolerance) return Outcome::converged;
    tau_derivatives(slot, p);
    if (ISZERO(tau) || ISZERO(delta)) return Outcome::zero_variable;
    double dtau = 0.05 * tau, ddelta = -0.05 * delta;
    newton_step(p, r1, r2, dtau, ddelta);
    damped_move(tau, dtau);
    damped_move(delta, ddelta);
    if (std::abs(dtau) + std::abs(ddelta) < 1e-12) return Outcome::small_step;
  }
  return Outcome::exhausted;
}

// The kept mapping of slot with the nearest of the same targets, else the one
// whose converged state is nearest to them; null when none is near enough.
constexpr double kWarmReach = 0.2;     // largest |alpha_r residual| + |Z residual| at the kept state
constexpr double kSameTargets = 1e-12;  // |alpha_r difference| + |Z difference| of the same targets
const KeptMapping* nearest_kept(int slot, double alphaR, double Z) {
  const SlotMappings& kept = memory->kept[static_cast<std::size_t>(slot)];
  if (kept.epoch != CONSTEPOCH.count) return nullptr;
  const KeptMapping *best = nullptr, *same = nullptr;
  double nearest = kWarmReach, closest = kSameTargets;
  for (std::size_t k = 0; k < kept.count; ++k) {
    const KeptMapping& m = kept.mapping[k];
    const double apart = std::abs(m.alphaR - alphaR) + std::abs(m.Z - Z);
    if (apart <= closest) closest = apart, same = &m;
    const double miss = std::abs(alphaR - m.at.a00) + std::abs(Z - 1.0 - m.at.a01);
    if (miss < nearest) nearest = miss, best = &m;
  }
  return same != nullptr ? same : best;
}

// A converged state p: one more Newton step from it. The iteration stops at a
// residual of 1e-7, which leaves the state up to about 1e-5 from the root where
// the Jacobian is nearly singular; the step squares that error. False (p as the
// answer) where the answer depends on the start: the Jacobian too near
// singular, or p too far out for one step to settle it.
constexpr double kPolishReach = 1e-4;  // largest relative step of tau and delta
bool polish(int slot, double alphaR, double Z, ConformalPoint& p, double& tau, double& delta) {
  tau_derivatives(slot, p);
  double dtau = 0.0, ddelta = 0.0;
  if (!well_posed(p) || !newton_step(p, alphaR - p.a00, Z - 1.0 - p.a01, dtau, ddelta) ||
      std::abs(dtau) > kPolishReach * p.tau || std::abs(ddelta) > kPolishReach * p.delta) {
    return false;
  }
  tau = p.tau + dtau;
  delta = p.delta + ddelta;
  return true;
}

void keep(int slot, double alphaR, double Z, const ConformalPoint& p, double tau, double delta) {
  SlotMappings& kept = memory->kept[static_cast<std::size_t>(slot)];
  if (kept.epoch != CONSTEPOCH.count) kept = SlotMappings{CONSTEPOCH.count};
  kept.mapping[kept.next] = {p, alphaR, Z, tau, delta};
  kept.next = (kept.next + 1) % kKeptMappings;
  kept.count = std::min(kept.count + 1, kKeptMappings);
}

// Largest relative distance of tau and delta between two states.
double apart(double tau1, double delta1, double tau2, double delta2) {
  return std::max(std::abs(tau1 - tau2) / tau2, std::abs(delta1 - delta2) / delta2);
}

// Whether the iteration from the given state (tau0, delta0) heads for the
// root (tau, delta) found from a kept start: its first step must bring it
// nearer. The conformal equations of some dense targets (liquids far beyond
// their bubble point) have a second root, and the answer is the one the given
// state leads to.
bool heads_for(int slot, double alphaR, double Z, double tau0, double delta0, double tau, double delta) {
  double t = tau0, d = delta0;
  ConformalPoint first;
  const Outcome o = iterate(slot, alphaR, Z, 1, true, t, d, first);
  if (o == Outcome::converged) return apart(tau0, delta0, tau, delta) <= kPolishReach;
  return o == Outcome::exhausted && apart(t, d, tau, delta) < apart(tau0, delta0, tau, delta);
}

// The coil's states follow paths, and so do the kept states of a slot. Along
// the line from a kept state p to its nearest kept neighbour, the change of
// the Jacobian gives the second derivatives of the conformal equations; the
// Newton step (dtau, ddelta) from p for the residuals r1, r2, corrected by
// that curvature, lands within the tolerance about twice as often as the plain
// step, which saves a pass. Only a start: the iteration still has to meet the
// tolerance and is polished. Steps beyond kCurvatureReach times the distance to
// the neighbour keep the plain step.
constexpr double kCurvatureReach = 10.0;
void curved_step(const SlotMappings& kept, const KeptMapping& from, double r1, double r2, double& dtau,
                 double& ddelta) {
  const ConformalPoint& p = from.at;
  const KeptMapping* next = nullptr;
  double nearest = 0.0;
  for (std::size_t k = 0; k < kept.count; ++k) {
    const KeptMapping& m = kept.mapping[k];
    const double away = std::abs(m.at.tau / p.tau - 1.0) + std::abs(m.at.delta / p.delta - 1.0);
    if (&m != &from && (next == nullptr || away < nearest)) next = &m, nearest = away;
  }
  if (next == nullptr) return;
  // Projection of the step onto the line, in relative units of tau and delta.
  const double ut = (next->at.tau - p.tau) / p.tau, ud = (next->at.delta - p.delta) / p.delta;
  const double length2 = ut * ut + ud * ud;
  if (!(length2 > 0.0)) return;
  const double along = (dtau / p.tau * ut + ddelta / p.delta * ud) / length2;
  if (!(std::abs(along) <= kCurvatureReach)) return;
  const Jacobian jp = jacobian(p), jn = jacobian(next->at);
  // Half the second derivative of each equation along the step.
  const double q1 = 0.5 * along * ((jn.a - jp.a) * dtau + (jn.b - jp.b) * ddelta);
  const double q2 = 0.5 * along * ((jn.c - jp.c) * dtau + (jn.d - jp.d) * ddelta);
  double t = 0.0, d = 0.0;
  if (newton_step(p, r1 - q1, r2 - q2, t, d)) dtau = t, ddelta = d;
}

// Where the iteration starts: from the kept mapping nearest to the targets
// when one converges within a few passes to the root the given state leads
// to, otherwise from the given state (the answer polished and kept); or from
// the given state alone (neither polished nor kept), where that is the answer
// up to rounding or where the answer depends on the start.
enum class Start { nearest_kept, given };

// Towards the ideal gas alpha_r and Z - 1 both tend to B(T) D: the targets fix
// the conformal state only up to a curve of near-solutions, and the iteration
// may end on another one of them from another start. Gas-like targets above
// this compressibility factor start from the simple corresponding states
// alone (kept starts move such answers by up to 2 % at 0.9 and above, and by
// nothing measurable below 0.85).
constexpr double kStartDependentZ = 0.85;
constexpr int kWarmPasses = 6;

// The conformal state (tau, delta) of slot for the targets alpha_r and Z;
// false when the iteration had to stop at a zero variable.
bool newton(Start start, int slot, double alphaR, double Z, double& tau, double& delta, int& ierr, std::string& herr) {
  ConformalPoint p;
  const bool from_kept = start == Start::nearest_kept;
  const KeptMapping* kept = from_kept ? nearest_kept(slot, alphaR, Z) : nullptr;
  if (kept != nullptr && std::abs(kept->alphaR - alphaR) + std::abs(kept->Z - Z) <= kSameTargets) {
    tau = kept->tau, delta = kept->delta;
    return true;
  }
  if (kept != nullptr) {
    // One Newton step from the kept state, then a few passes to converge.
    const ConformalPoint& k = kept->at;
    const double r1 = alphaR - k.a00, r2 = Z - 1.0 - k.a01;
    double t = k.tau, d = k.delta, dtau = 0.0, ddelta = 0.0;
    newton_step(k, r1, r2, dtau, ddelta);
    curved_step(memory->kept[static_cast<std::size_t>(slot)], *kept, r1, r2, dtau, ddelta);
    damped_move(t, dtau);
    damped_move(d, ddelta);
    if (iterate(slot, alphaR, Z, kWarmPasses, true, t, d, p) == Outcome::converged &&
        polish(slot, alphaR, Z, p, t, d) && heads_for(slot, alphaR, Z, tau, delta, t, d)) {
      keep(slot, alphaR, Z, p, t, d);
      tau = t, delta = d;
      return true;
    }
  }
  switch (iterate(slot, alphaR, Z, kMaxConformalPasses + 1, false, tau, delta, p)) {
    case Outcome::converged:
      if (from_kept && polish(slot, alphaR, Z, p, tau, delta)) keep(slot, alphaR, Z, p, tau, delta);
      return true;
    case Outcome::small_step: return true;
    case Outcome::zero_variable: not_converged(slot, ierr, herr); return false;
    default: not_converged(slot, ierr, herr); return true;
  }
}

// A state that behaves like a gas at the starting point on the searched fluid.
bool gas_like(std::size_t s, double Z, double T0, double D0) {
  return Z > 0.3 && 1.1 * FLDCONST.pcrit[s] > kTransportGasConstant * Z * T0 * D0 && D0 < FLDCONST.dcrit[s];
}

// Factors within 10 % of simple corresponding states (false for NaN and for a conformal temperature below 1 K).
bool near_guess(double f, double h, double fGuess, double hGuess, double T0) {
  if (std::abs(fGuess) < 1e-10 || std::abs(hGuess) < 1e-10) return false;
  return std::abs((f - fGuess) / fGuess) <= 0.1 && std::abs((h - hGuess) / hGuess) <= 0.1 && T0 >= 1.0;
}

// A subcritical state of slot s denser than the critical density.
bool liquid_branch(std::size_t s, double T, double D) { return T < FLDCONST.tcrit[s] && D >= FLDCONST.dcrit[s]; }

// Which side of saturation a state (T, P) of slot s lies on: below (a stable
// vapour, or any state at or above the critical temperature), above (inside
// the two-phase region), or too near saturation to tell. The vapour pressure
// is the corresponding-states estimate that defines the acentric factor,
// log10(P/Pc) = 7/3 (1 + omega) (1 - Tc/T): exact at 0.7 Tc and Tc, within
// 10 % of the fluids' own above 0.6 Tc and 50 % at 0.5 Tc; the margin keeps
// that error out of the answer.
enum class SaturationSide { below, near, above };
constexpr double kSaturationMargin = 3.0;  // pressure ratio to the estimate that counts as clearly off saturation
SaturationSide saturation_side(std::size_t s, double T, double P) {
  const double tc = FLDCONST.tcrit[s];
  if (T >= tc) return SaturationSide::below;
  const double psat = FLDCONST.pcrit[s] * std::pow(10.0, 7.0 / 3.0 * (1.0 + FLDCONST.accen[s]) * (1.0 - tc / T));
  if (P < psat / kSaturationMargin) return SaturationSide::below;
  if (P > psat * kSaturationMargin) return SaturationSide::above;
  return SaturationSide::near;
}

// A converged mapping of a gas-like state onto slot s, kept unless something
// is wrong with it. A dilute gas fixes little more than the second virial
// coefficient, so the iteration may end on another root along a curve of
// near-solutions, far from simple corresponding states and still right: R143a
// vapour at 235 K maps onto R134a at 438 K (the simple start is 254 K), R14
// vapour at 150 K onto nitrogen at 65 K (simple: 83 K), at 2.6 times its
// vapour pressure. What makes a root wrong is where it lies:
// - no finite factors (at zero density the targets fix no state);
// - a conformal temperature below the range of the searched fluid's equation;
// - the liquid branch;
// - a clearly stable vapour (as simple corresponding states, the start
//   T0start, D0start, sees it) mapped deep into the two-phase region: a root
//   on another branch, which the neighbouring states do not share (R404A at
//   310 K and 0.2 mol/dm3 onto its R143a at 191 K, where 0.24 mol/dm3 and
//   above find 278 K and more), and on which the conductivity jumps by 3 %.
// A supersaturated vapour may map onto a stable or supercritical state: its
// roots continue smoothly from those of the stable vapour.
// P = Z R T0 D0 is the pressure of either state (the mapping keeps Z).
bool plausible_gas_mapping(std::size_t s, double Z, double T0start, double D0start, double T0, double D0, double f,
                           double h) {
  if (!std::isfinite(f) || !std::isfinite(h) || !(D0 > 0.0)) return false;
  if (T0 < FLDCONST.tmeos[s] || liquid_branch(s, T0, D0)) return false;
  return saturation_side(s, T0start, kTransportGasConstant * Z * T0start * D0start) != SaturationSide::below ||
         saturation_side(s, T0, kTransportGasConstant * Z * T0 * D0) != SaturationSide::above;
}

}  // namespace

void LastConformalState(double& T0, double& D0) {
  T0 = memory->T0;
  D0 = memory->D0;
}

void KeepConformalState(double T0, double D0) {
  memory->T0 = T0;
  memory->D0 = D0;
}

namespace {

void conformal_state(Start start, int slot, int mode, double alphaR, double Z, double T, double D, double& T0,
                     double& D0, double& f, double& h, double fMix, double hMix, double fGuess, double hGuess,
                     int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
  if (T >= 1.0 && D >= 0.0 && IsSlot(slot)) {
    const std::size_t s = slot_index(slot);
    const double T0start = T0, D0start = D0;
    const bool gas = gas_like(s, Z, T0, D0);
    const double tred = REDPARS.tzred[s], dred = REDPARS.rhoz[s];
    double tau = tred / T0, delta = D0 / dred;
    const Start from = gas && Z > kStartDependentZ ? Start::given : start;
    const bool reached = newton(from, slot, alphaR, Z, tau, delta, ierr, herr);
    if (reached) {
      T0 = tred / tau;
      D0 = dred * delta;
      if (T0 > 2.0 * 1.1 * ECSTRN->trnTmax[s]) not_converged(slot, ierr, herr);
      if (mode == 0) {
        f = T / T0;
        h = D0 / D;
      } else {
        f = T0 * fMix / T;
        h = D * hMix / D0;
      }
    }
    // A gas-like state keeps a plausible converged iteration and otherwise
    // takes the simple factors without a warning (the iteration wanders on the
    // dilute gas's curve of near-solutions). Any other state keeps a converged
    // iteration, and a non-converged one near the simple factors with -558; a
    // non-converged one far from them is replaced by the simple factors, with
    // -558.
    const bool keep = gas ? reached && ierr == 0 && plausible_gas_mapping(s, Z, T0start, D0start, T0, D0, f, h)
                          : ierr == 0 || (reached && near_guess(f, h, fGuess, hGuess, T0));
    if (!keep) {
      T0 = T0start;
      D0 = D0start;
      f = fGuess;
      h = hGuess;
      if (gas) {
        ierr = 0;
        herr.clear();
      } else {
        not_converged(slot, ierr, herr);
        return;  // not kept as the last conformal state
      }
    }
  }
  memory->T0 = T0;
  memory->D0 = D0;
}

}  // namespace

void CONFTD(int slot, int mode, double alphaR, double Z, double T, double D, double& T0, double& D0, double& f,
            double& h, double fMix, double hMix, double fGuess, double hGuess, int& ierr, std::string& herr) {
  conformal_state(Start::nearest_kept, slot, mode, alphaR, Z, T, D, T0, D0, f, h, fMix, hMix, fGuess, hGuess, ierr,
                  herr);
}

void ECSCNF(int mode, int icomp, double T, double D, const CompVec& x, double& eta, double& tcx, int& ierr,
            std::string& herr, int refSlot, double& T0, double& D0, double& alphaR, double& Z, double& f, double& h) {
  ierr = 0;
  herr.clear();
  CompVec& z = memory->z;
  z = {};
  if (IsComponent(icomp)) z[slot_index(icomp)] = 1.0;
  if (mode == 1) z = x;
  double tcz = 0.0, pcz = 0.0, dcz = 0.0;
  int e = 0;
  std::string h_e;
  CRITLMIX(kCriticalByMoles, z, tcz, pcz, dcz, e, h_e);
  double tred = 0.0, dred = 0.0;
  REDTD(z, tred, dred);
  const double tau = tred / T, delta = D / dred;
  alphaR = PHIRX(0, 0, tau, delta, z);
  Z = 1.0 + PHIRX(0, 1, tau, delta, z);
  if (std::abs(alphaR) > 1e10 || std::abs(Z) > 1e10) {
    ierr = kConformalStateDiverged;
    return;
  }
  const std::size_t r = slot_index(refSlot);
  T0 = T * FLDCONST.tcrit[r] / tcz;
  D0 = D * FLDCONST.dcrit[r] / dcz;
  CONFTD(refSlot, 0, alphaR, Z, T, D, T0, D0, f, h, 0.0, 0.0, tcz / FLDCONST.tcrit[r], FLDCONST.dcrit[r] / dcz,
         ierr, herr);
  if (std::abs(f) > 1e20 || mode == 1 || !IsComponent(icomp)) return;

  const std::size_t i = slot_index(icomp);
  const double tc = FLDCONST.tcrit[i], dc = FLDCONST.dcrit[i];
  // The component's own factors, relative to the mapping just found.
  double Tc0 = T * tc / tcz, Dc0 = D * dc / dcz;
  int ierr2 = 0;
  std::string herr2;
  // The start is the component's own state (z is the component alone), so it is the answer up to rounding.
  conformal_state(Start::given, icomp, 1, alphaR, Z, T, D, Tc0, Dc0, memory->fComp[i], memory->hComp[i], f, h,
                  f * tc / tcz, h * dcz / dc, ierr2, herr2);
  if (ierr == 0) ierr = ierr2, herr = herr2;
  double tmin = 0.0, tmax = 0.0, dmax = 0.0, pmax = 0.0;
  LIMCHKI("ETA", refSlot, 300.0, 0.0, 0.0, tmin, tmax, dmax, pmax, ierr2, herr2);
  if (ierr == 0) ierr = ierr2, herr = herr2;
  const double fComp = memory->fComp[i], hComp = memory->hComp[i];
  const double mr = FLDCONST.wmas[i] / ONEIFZ(FLDCONST.wmas[i + 20]);
  double Feta = 0.0, Ftcx = 0.0;
  if (NONZERO(hComp) && NONZERO(mr)) {
    Feta = SQRTP(fComp * mr) / std::pow(hComp, 2.0 / 3.0);
    Ftcx = SQRTP(fComp / mr) / std::pow(hComp, 2.0 / 3.0);
  }
  // A failed mapping leaves fComp at 0: the reduced temperature is then that of the state itself.
  const double x1 = std::abs(fComp) > 1e-10 ? T / fComp : T;
  const double x2 = std::abs(hComp) > 1e-10 ? D * h / (hComp * dc) : 0.0;
  double lambdaB = 0.0, etaE = 0.0;
  TCXKB(icomp + 20, x1, CHITCX(icomp, x1, x2) * D * h, lambdaB, ierr2, herr2);
  if (ierr == 0) ierr = ierr2, herr = herr2;
  ETAEXC(icomp + 20, std::max(tmin, x1), std::min(dmax, PSIETA(icomp, x1, x2) * D * h), etaE, ierr2, herr2);
  if (ierr == 0) ierr = ierr2, herr = herr2;
  eta = Feta * etaE;
  tcx = Ftcx * lambdaB;
}

}  // namespace valmeko
