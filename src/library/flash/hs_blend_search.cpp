// The enthalpy-entropy (or energy-entropy) flash of a blend: a search on the
// pressure along the given isentrope, on which the pressure-entropy flash
// decides the phases at each pressure, and the finish at the pressure it
// settles on: a secant on the vapour fraction through the pressure-quality
// flash for a two-phase state, the saturated end for a state on the line,
// Newton steps in T and D for a single phase of given h.
#include "library/flash/hs_blend_search.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "library/eos/pressure.h"
#include "library/flash/density_solver.h"
#include "library/flash/enthalpy_entropy_newton.h"
#include "library/flash/lowest_dew_point.h"
#include "library/flash/near_bubble_state.h"
#include "library/flash/ph_flash.h"
#include "library/flash/pressure_caloric_newton.h"
#include "library/flash/quality_secant.h"
#include "library/properties/caloric.h"
#include "library/properties/evaluation.h"
#include "library/properties/standard_set.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/saturation/saturation_extremes.h"
#include "library/services/errors.h"
#include "library/services/flash_flags.h"
#include "library/services/message_numbers.h"

namespace valmeko {
namespace hsfl {
namespace {

// The Newton search's passes, the relative step in P at which it has
// converged, and how closely the state must reproduce h and s (of max(|h|,
// R T) and max(|s|, R)).
constexpr int kBlendNewtonPasses = 30;
constexpr double kBlendPressureStep = 1e-12;
constexpr double kReproduced = 1e-9;
// A state of the pressure-entropy flash this close needs no finish at its
// pressure (its bulk density then holds to some 1e-12 too).
constexpr double kResolved = 1e-12;
// An extended quality of the pressure-entropy flash this close to 0 or 1
// (s within 1e-9 of the span between the saturated phases) marks a state on
// the saturation line.
constexpr double kNearEnd = 1e-9;
// A saturated end of the pressure-quality flash that holds h and s this
// closely is the state (its bubble and dew points hold them to some 2e-11).
constexpr double kOnTheEnd = 1e-10;
// Share of max(|h|, R T) by which a given h must lie below the lowest of the
// blend's range to be refused before the search.
constexpr double kBelowRange = 1e-6;

bool two_phase_label(double q) { return q >= 0.0 && q <= 1.0; }

// The caloric property given beside s: the energy under the energy switch,
// else the enthalpy.
char given_letter(const HsWork& w) { return w.energy ? 'E' : 'H'; }

// A state whose quality, extended beyond the ends for a single phase, lies
// this close to 0 or 1 is on the saturation line.
bool near_end(double q) { return std::abs(q) <= kNearEnd || std::abs(q - 1.0) <= kNearEnd; }

QualityState at_quality(const HsWork& w, double q) { return StateAtQuality(w.P, q, *w.z); }

void take(HsWork& w, const QualityState& r) {
  w.T = r.T, w.D = r.D, w.Dl = r.Dl, w.Dv = r.Dv, w.x = r.x, w.y = r.y, w.q = r.q, w.ierr = r.ierr;
  w.herr.clear();
}

// The difference in s between the vapour and the liquid phase at T.
double entropy_gap(double T, double Dl, const CompVec& x, double Dv, const CompVec& y) {
  double p = 0.0, e = 0.0, h = 0.0, g = 0.0, sl = 0.0, sv = 0.0;
  PEHSG(T, Dl, x, p, e, h, sl, g);
  PEHSG(T, Dv, y, p, e, h, sv, g);
  return sv - sl;
}

// A state at the settled pressure w.P next to the line whose saturated end
// (q 0 or 1, with its incipient phase) holds h and s to kOnTheEnd is reported
// as that saturated state, as the other flashes report a state on the
// boundary: true when w took it.
bool take_saturated_end(HsWork& w, const QualityState& end) {
  if (StopsTheCall(end.ierr) || !reproduces(w, CaloricOf(end, given_letter(w)), end.s, kOnTheEnd)) return false;
  take(w, end);
  return true;
}

// Below the dew pressure at the lowest temperature of the blend's range no
// saturated state lies at P: the pressure-quality flash would walk along the
// line below the range until it failed (some 10 to 140M instructions).
bool below_lowest_dew_pressure(const HsWork& w) {
  const std::optional<SatState> dew = LowestDewPoint(*w.z);
  return dew && w.P < dew->p;
}

// A single phase at the settled pressure that is the saturated phase of its
// end of the line.
void label_saturated_end(HsWork& w) {
  if (below_lowest_dew_pressure(w)) return;
  take_saturated_end(w, at_quality(w, w.q < 0.5 ? 0.0 : 1.0));
}

// The blend's two-phase state at the settled pressure w.P whose s lies
// above its bubble point's (bubble) by at most kNearBubble of the span to the
// dew point's: the temperature-pressure flash's split that the pressure
// flashes take there, holding s to 1e-12 (the secant on the quality flash
// below a vapour fraction of 1e-9 meets that flash's bubble-point phases and
// misses the fraction by some 10 %). Not for a near-azeotrope (kLeastGlide).
// True when found and it holds h (or e) and s, the state in w.
bool near_bubble_split(HsWork& w, const QualityState& bubble) {
  const QualityState dew = at_quality(w, 1.0);
  if (StopsTheCall(dew.ierr) || dew.T - bubble.T < kLeastGlide || w.s - bubble.s > kNearBubble * (dew.s - bubble.s))
    return false;
  QualityState r;
  if (!NearBubbleTwoPhase(w.P, 'S', w.s, *w.z, {bubble.T, bubble.s}, (dew.s - bubble.s) / (dew.T - bubble.T), r) ||
      !reproduces(w, CaloricOf(r, given_letter(w)), r.s, kReproduced))
    return false;
  take(w, r);
  return true;
}

enum class Finish { kDone, kFailed, kPhaseAlone };

// The blend's two-phase state at its settled pressure w.P whose entropy
// s_state misses s, finished by the secant on the vapour fraction (the first
// slope the phases' difference in s). For a state on the saturation line the
// saturated end itself is the answer when it holds h and s, the two-phase
// state is sought from it when s lies inside it, and kPhaseAlone says s lies
// beyond it. w holds the state found.
Finish finish_by_quality(HsWork& w, double s_state) {
  double q = w.q, s = s_state, slope = 0.0;
  if (near_end(q)) {
    q = std::abs(q) < 0.5 ? 0.0 : 1.0;
    const QualityState end = at_quality(w, q);
    if (StopsTheCall(end.ierr)) return Finish::kFailed;
    if (take_saturated_end(w, end)) return Finish::kDone;
    if (q == 0.0 ? w.s <= end.s : w.s >= end.s) return Finish::kPhaseAlone;
    if (q == 0.0 && near_bubble_split(w, end)) return Finish::kDone;
    s = end.s;
    slope = entropy_gap(end.T, end.Dl, end.x, end.Dv, end.y);
  } else {
    slope = entropy_gap(w.T, w.Dl, w.x, w.Dv, w.y);
  }
  const CaloricValue given[] = {{'S', w.s}, {given_letter(w), w.h}};
  QualityState last;
  bool taken = false;
  const bool done = QualitySecant(w.P, *w.z, given, q, s, slope, kResolved, kReproduced, last, taken);
  if (taken) take(w, last);
  return done ? Finish::kDone : Finish::kFailed;
}

// A blend's single phase at the settled pressure that misses h or s: Newton
// steps in T and D on both (an energy's phase stands on the search alone).
bool finish_single_phase(HsWork& w) {
  if (w.energy || !EnthalpyEntropyNewton(w.h, w.s, *w.z, w.T, w.D)) return false;
  double h = 0.0, s = 0.0;
  HOFTD(w.T, w.D, *w.z, h);
  SOFTD(w.T, w.D, *w.z, s);
  w.Dl = w.Dv = w.D, w.x = w.y = *w.z, w.q = kQualitySupercritical;
  return reproduces(w, h, s, kReproduced);
}

// A liquid next to its bubble point whose s lies below the point's at the
// settled pressure w.P holds that pressure as a stable phase: it lies above
// the bubble pressure at its T. The pressure-entropy flash leaves a
// stiff liquid's density up to some 1e-14 of itself off the root at P, and
// near a blend's lowest temperature, where D dP/dD is some 5e6 times P, its
// own pressure P(T, D), which is the answer's, then lies up to 1e-7 of P
// below: below the bubble pressure at T, a state the tangent-plane test
// calls unstable (R407A at 154.06 K and 0.333 kPa, 2.8e-8 K below the bubble
// point at P). Its density is taken onto the root at P, where the state
// still holds h (or e) and s to kResolved.
void onto_settled_pressure(HsWork& w) {
  double D = w.D;
  if (!PressureNewtonDensity(w.T, w.P, *w.z, D)) return;
  HsWork at_P = w;
  at_P.D = at_P.Dl = at_P.Dv = D;
  if (reproduces(at_P, CaloricProperty(given_letter(w), w.T, D, *w.z), CaloricProperty('S', w.T, D, *w.z), kResolved))
    w = at_P;
}

// The equilibrium state on the isentrope s at the settled pressure w.P, from
// the pressure-entropy flash's state of enthalpy (or energy) h and entropy
// s_state. A
// single phase beyond the line keeps the flash's label of a saturated end (q
// 0 or 1), and otherwise takes its quality code from T, P and D.
bool finish_at_pressure(HsWork& w, double h, double s_state) {
  const bool on_line = near_end(w.q);
  if (!on_line && !two_phase_label(w.q)) {
    label_saturated_end(w);
    if (two_phase_label(w.q)) return true;
    w.q = kQualitySupercritical;
    return reproduces(w, h, s_state, kResolved) || finish_single_phase(w);
  }
  if (!on_line && reproduces(w, h, s_state, kResolved)) return true;
  const HsWork phase = w;
  const Finish finish = finish_by_quality(w, s_state);
  if (finish != Finish::kPhaseAlone) return finish == Finish::kDone;
  w = phase;
  if (w.q < 0.0) onto_settled_pressure(w);
  if (!two_phase_label(w.q)) w.q = kQualitySupercritical;
  return reproduces(w, h, s_state, kReproduced) || finish_single_phase(w);
}

// A pass of the search whose state held h (or e) and s to kResolved already.
struct HeldPass {
  bool set = false;
  HsWork w;
  double h = 0.0, s = 0.0;
};

// The finish at the settled pressure can fail where a pass before it held h
// and s (R507A next to its bubble line: the pressure-quality flash of the
// finish refuses a vapour fraction of 5e-8 the pressure-entropy flash
// answered a step before): that pass is then the state. Where none held them
// to kResolved, the first that held them to kReproduced is (R407C's energy
// 1e-10 inside its bubble line: the pressure-entropy flash answers a liquid
// some 7e-8 below the bubble pressure, and two phases further down, so that
// the passes close on that jump and miss e there; the saturated liquid of
// the first pass held it).
// Next to the critical point the finish of a two-phase pass can fail too,
// where the pressure-quality flash of its secant meets the isobar's other
// bubble point (R455A 0.03 K below its critical point at 4604 kPa, whose
// bubble temperatures lie 0.35 K apart): a two-phase pass that holds h and s
// to kReproduced is then the state as the pressure-entropy flash gave it.
bool finish_at_held_pass(HsWork& w, const HeldPass& held) {
  if (!held.set) return false;
  w = held.w;
  if (finish_at_pressure(w, held.h, held.s)) return true;
  w = held.w;
  return two_phase_label(w.q) && reproduces(w, held.h, held.s, kReproduced);
}

// The slope along the isobar of the value compared, d(value)/ds at constant
// P: T for the enthalpy; T - P dv/ds for the energy, where two phases' dv/ds
// is the lever's (vv - vl)/(sv - sl) (a single phase's s is held so closely
// that its term is left out).
double isobar_slope(const HsWork& w) {
  if (!w.energy || !two_phase_label(w.q) || !(w.Dl > 0.0 && w.Dv > 0.0)) return w.T;
  const double gap = entropy_gap(w.T, w.Dl, w.x, w.Dv, w.y);
  return gap > 0.0 ? w.T - w.P * (1.0 / w.Dv - 1.0 / w.Dl) / gap : w.T;
}

// The last pass's pressure and the residual there.
struct LastPass {
  bool set = false;
  double P = 0.0, g = 0.0;
};

// The Newton step in P on the residual g along the isentrope: the
// enthalpy's slope is 1/D; the energy's, -P dv/dP, is the secant's through
// the last pass (1/D on the first). False where the secant's slope is not
// positive (noise hides it).
bool isentrope_step(const HsWork& w, double P, double g, const LastPass& last, double& step) {
  if (!w.energy || !last.set || last.P == P) {
    step = g * w.D;
    return true;
  }
  const double slope = (g - last.g) / (P - last.P);
  step = slope > 0.0 ? g / slope : 0.0;
  return slope > 0.0;
}

// A blend's search on the pressure along its isentrope, from P1. At given s
// the enthalpy of the equilibrium state rises with P (dh = dP / D), one or
// two phases alike, and so does the energy (de = -P dv, and v falls with P);
// the pressure-entropy flash settles the phases at each pressure. That flash
// leaves s off by up to some 1e-9 of itself, which moves h by T ds: the value
// compared is h - T (s_state - s), the enthalpy of the state on the given
// isentrope at the same pressure (dh = T ds along an isobar), whose slope
// along the isentrope is dh/dP = 1/D (for the energy, e less its isobar's
// slope times s_state - s, with the secant's slope). Newton steps on it,
// kept inside the bracket the passes have learnt, settle the pressure to some
// 1e-12 of itself, where h alone (some 1e-7 J/mol of noise) would leave it
// near the bubble line some 1e-6 off. The state found must reproduce h (or
// e) and s. A start taken from a single phase (`single` is that phase at P1)
// is only a guess: without a state at P1 the search gives up at once. A
// single phase the first pass meets at its own pressure is that state.
bool blend_isentrope_search(HsWork& w, double P1, bool guessed_start, const HsWork* single) {
  double P = P1, P_good = 0.0;
  PressureBracket bracket;
  HeldPass held, near;
  LastPass last;
  for (int pass = 1; pass <= kBlendNewtonPasses; ++pass) {
    double e = 0.0, h = 0.0, s = 0.0, cv = 0.0, cp = 0.0, sound = 0.0;
    w.P = P;
    PBFLSH(P, w.s, *w.z, "PS", w.T, w.D, w.Dl, w.Dv, w.x, w.y, w.q, e, h, s, cv, cp, sound, w.ierr, w.herr);
    if (no_state(w.ierr) || !(w.D > 0.0)) {
      if (pass == 1 && guessed_start) return false;
      // A two-phase state the flash could not close on the value (next to a
      // saturated end) lies inside the bracket, not beyond it: the search
      // steps back halfway to the last pressure that gave a state.
      if (w.ierr == kTwoPhaseNotConverged && P_good > 0.0) {
        P = 0.5 * (P + P_good);
        continue;
      }
      if (P_good > 0.0) bracket.exclude(P, P_good);
      P = P_good > 0.0 ? bracket.middle() : 0.95 * P;
      continue;
    }
    const double v = w.energy ? e : h;
    if (pass == 1 && single != nullptr && !two_phase_label(w.q) && !near_end(w.q) &&
        reproduces(w, v, s, kReproduced)) {
      const double label = w.q;
      w = *single;
      w.P = P, w.q = label;
      label_saturated_end(w);
      if (!two_phase_label(w.q)) w.q = kQualitySupercritical;
      return true;
    }
    P_good = P;
    if (reproduces(w, v, s, kResolved)) held = {true, w, v, s};
    if (!near.set && reproduces(w, v, s, kReproduced)) near = {true, w, v, s};
    const double g = v - isobar_slope(w) * (s - w.s) - w.h;
    bracket.learn(P, g > 0.0);
    double step = 0.0;
    const bool stepped = isentrope_step(w, P, g, last, step);
    last = {true, P, g};
    const bool closed = std::isfinite(bracket.above) && bracket.resolved();
    if ((stepped && std::abs(step) <= kBlendPressureStep * P) || closed)
      return finish_at_pressure(w, v, s) || finish_at_held_pass(w, held) || finish_at_held_pass(w, near);
    // Never more than halve the pressure in one pass.
    P = stepped ? std::max(P - step, 0.5 * P) : bracket.middle();
    if (!bracket.inside(P)) P = bracket.middle();
  }
  return finish_at_held_pass(w, held) || finish_at_held_pass(w, near);
}

// The pressure of the first saturation root at h; 0 when there is none.
double first_root_pressure(const HsWork& w) {
  int n = 0, k1 = 0, k2 = 0, ierr = 0;
  double T1 = 0.0, P1 = 0.0, D1 = 0.0, T2 = 0.0, P2 = 0.0, D2 = 0.0;
  std::string herr;
  SATH(w.h, *w.z, kPhaseNotGiven, n, k1, T1, P1, D1, k2, T2, P2, D2, ierr, herr);
  return n > 0 ? P1 : 0.0;
}

// The enthalpy of blend z's liquid at the lowest temperature of its
// equation's range and the lowest pressure of any saturation state there, its
// dew pressure, and that temperature; false where either is not found.
bool lowest_liquid_enthalpy(const CompVec& z, double& h, double& T) {
  const std::optional<SatState> dew = LowestDewPoint(z);
  if (!dew) return false;
  std::string herr;
  const DensityResult liquid = DensityAtTP(dew->t, dew->p, z, Root::kLiquid, std::nullopt, herr);
  if (StopsTheCall(liquid.ierr) || !(liquid.D > 0.0)) return false;
  h = CaloricProperty('H', dew->t, liquid.D, z);
  T = dew->t;
  return true;
}

}  // namespace

// Along a blend's lowest isotherm a liquid's h rises with P (dh = v (1 -
// T beta) dP, T beta some 0.2 there) from the dew pressure on, through its
// bubble point to the top of the range, and the split between them lies above
// the bubble point's; along every isobar h rises with T. No state of the
// range has an h below that liquid's at the dew pressure.
bool below_lowest_enthalpy(HsWork& w) {
  double h_min = 0.0, T_low = 0.0;
  {
    NestingGuard nested;
    if (!lowest_liquid_enthalpy(*w.z, h_min, T_low)) return false;
  }
  if (!(w.h < h_min - kBelowRange * std::max(std::abs(h_min), GasConstant() * T_low))) return false;
  ERRSET(kInputOutsideLimits, 0, "HS", "H", w.h, h_min, 0.0, w.ierr, w.herr);
  return true;
}

// A blend's saturation roots at h come from a search along its envelope that
// may take seconds (most of all where it does not converge), while its single
// phase takes a fraction of a millisecond. Along an isenthalp s falls with P
// in every stable state (ds = -v dP / T), so a stable single phase of the
// given h and s is the only state there is: it is looked for first. Only a
// phase beyond the envelope's bounds stands alone: one inside them may lie on
// a saturation line, where the saturated state (q 0 or 1) is the answer. P is
// the phase's pressure.
bool beyond_the_envelope(const HsWork& w, const Bounds& b, double& P) {
  P = 0.0;
  if (StopsTheCall(w.ierr) || !(w.D > 0.0)) return false;
  double cv = 0.0, cp = 0.0, dPdD = 0.0;
  CPCVTD(w.T, w.D, *w.z, cv, cp, dPdD);
  PRESTD(w.T, w.D, *w.z, P);
  return cp > 0.0 && dPdD > 0.0 && P > 0.0 && (w.T >= b.Tmax || P >= b.Pmax);
}


// A blend's state on the enthalpy: a stable phase beyond the envelope's
// bounds, else the isentrope search, whose phases at the single phase's own
// pressure decide between that phase and the saturated or two-phase states.
// It starts from the pressure of the single phase found (or the bubble point
// at its temperature where that pressure is not positive: a stretched liquid
// next to the bubble line). The single
// phase of a state inside the dome can be any root of h and s (a vapour at
// 47 K for R404A at 180 K): where no state lies at its pressure, or the
// search fails from there, the search starts again from the pressure of the
// first saturation root at h.
void solve_blend(HsWork& w, const Bounds& b) {
  single_phase(w);
  double P_single = 0.0;
  if (beyond_the_envelope(w, b, P_single)) return;
  const HsWork single = w;
  const bool found = !StopsTheCall(w.ierr) && w.D > 0.0 && w.T > 0.0;
  double P1 = P_single;
  if (found && !(P1 > 0.0) && w.T < b.Tmax) {
    std::string herr;
    const SatState bubble = SaturationAtT(w.T, *w.z, SatKind::kBubblePoint, herr);
    P1 = StopsTheCall(bubble.ierr) ? 0.0 : bubble.p;
  }
  const auto search = [&w](double P, bool guessed, const HsWork* phase) {
    w.T = 300.0, w.D = 1e-6, w.q = kQualitySupercritical, w.ierr = 0, w.herr.clear();
    return blend_isentrope_search(w, P, guessed, phase);
  };
  if (found && P1 > 0.0 && search(P1, true, P_single > 0.0 ? &single : nullptr)) return;
  const double P_root = first_root_pressure(w);
  if (P_root > 0.0 && search(P_root, false, nullptr)) return;
  if (!found && !(P_root > 0.0)) {
    w = single;
    return;
  }
  ERRSET(kEnthalpyEntropyUnsolved, 0, "HSFLSH", " ", 0.0, 0.0, 0.0, w.ierr, w.herr);
}

}  // namespace hsfl
}  // namespace valmeko
