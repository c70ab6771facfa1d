// Enthalpy-entropy flash: the saturation states at the given enthalpy decide
// whether the entropy lies inside the two-phase region; a two-phase state is
// found by a secant search on the pressure through the pressure-entropy
// flash, a single-phase one by the single-phase flash. A single phase that is
// not stable (the saturation roots at h were incomplete) hands over to the
// two-phase search: of two states with the same h and s the stable one is
// returned. A blend's search on h runs along its isentrope instead: its
// single phase stands when it lies beyond the envelope's bounds, and
// otherwise the pressure-entropy flash decides the phases at each pressure of
// a search started from that phase's pressure; the saturation states at h,
// whose search along the envelope takes seconds, only start it where no
// single phase is found.
#include <algorithm>
#include <cmath>
#include <limits>

#include "library/eos/pressure.h"
#include "library/flash/argument_checks.h"
#include "library/flash/caloric_flash.h"
#include "library/flash/enthalpy_entropy_newton.h"
#include "library/flash/ph_flash.h"
#include "library/flash/phase_stability.h"
#include "library/flash/quality_codes.h"
#include "library/flash/quality_flash.h"
#include "library/flash/single_phase_flash.h"
#include "library/flash/two_phase_flash.h"
#include "library/properties/caloric.h"
#include "library/properties/evaluation.h"
#include "library/properties/standard_set.h"
#include "library/properties/state_checks.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/saturation/saturation_extremes.h"
#include "library/services/errors.h"
#include "library/services/flash_flags.h"
#include "library/services/message_numbers.h"

namespace valmeko {
namespace {

// Passes of the two-phase search: the pressure at most halves in one, and
// from the first saturation root to a state near the triple point it may have
// to fall by six orders of magnitude.
constexpr int kMaxPasses = 60;
constexpr int kBlendPasses = 25;
// Relative distance from a saturated density within which a state is on the
// saturation line, not inside it.
constexpr double kOnTheLine = 1e-9;
// The two-phase search's match of the enthalpy or energy, J/mol; where the
// pressure-entropy flash resolves the pressure no finer, a match relative to
// max(|h|, R T) (the saturation's temperature, some 4e-11 of it off at a few
// Pa, leaves a vapour's h up to some 6e-10 of R T off).
constexpr double kMatch = 1e-8;
constexpr double kResolvedMatch = 1e-9;
constexpr double kPressureResolution = 1e-10;
// A blend's Newton search: its passes, the relative step in P at which it has
// converged, and how closely the state must reproduce h and s (of max(|h|,
// R T) and max(|s|, R)).
constexpr int kBlendNewtonPasses = 30;
constexpr double kBlendPressureStep = 1e-12;
constexpr double kReproduced = 1e-9;
// A state of the pressure-entropy flash this close needs no finish at its
// pressure (its bulk density then holds to some 1e-12 too).
constexpr double kResolved = 1e-12;
// Secant passes on the vapour fraction at the settled pressure: s is near
// linear in q, and two passes reach 1e-12 of it.
constexpr int kQualityPasses = 6;
// An extended quality of the pressure-entropy flash this close to 0 or 1
// (s within 1e-9 of the span between the saturated phases) marks a state on
// the saturation line.
constexpr double kNearEnd = 1e-9;
// A saturated end of the pressure-quality flash that holds h and s this
// closely is the state (its bubble and dew points hold them to some 2e-11).
constexpr double kOnTheEnd = 1e-10;

// Bounds of the saturation dome: the critical point of a pure fluid, the
// envelope's maximum temperature and pressure of a mixture.
struct Bounds {
  double Tmax = 0.0, Pmax = 0.0, Dmax = 0.0;
};

struct HsWork {
  double h = 0.0, s = 0.0;
  const CompVec* z = nullptr;
  bool energy = false;
  bool pure = false;
  double T = 300.0, P = 0.0, D = 1e-6, Dl = 0.0, Dv = 0.0, q = kQualitySupercritical;
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
};

// kguess kNoStartValues: from T alone; kStartValuesGiven: from the start values T and D.
void single_phase(HsWork& w, int kguess = kNoStartValues) {
  double p_scratch = 0.0;
  ABFL1(w.energy ? "SE" : "SH", w.s, w.h, *w.z, 0, kguess, 0.0, 0.0, w.T, p_scratch, w.D, w.ierr, w.herr);
}

// Along an isentrope h and e rise with the pressure (dh = dP / D): what the
// passes of the search have learnt is a bracket of the pressure, from the
// passes whose value fell below or above h and from the pressures at which the
// pressure-entropy flash found no state (below a pure fluid's triple-point
// pressure, say), which lie on the side away from the passes that did.
struct PressureBracket {
  double below = 0.0, above = std::numeric_limits<double>::infinity();

  void learn(double P, bool value_above) { value_above ? above = std::min(above, P) : below = std::max(below, P); }
  void exclude(double P, double P_good) { P < P_good ? below = std::max(below, P) : above = std::min(above, P); }
  bool inside(double P) const { return P > below && P < above; }
  // A pressure inside the bracket, the middle of a wide one on the logarithm
  // of the pressure; twice the highest pressure below h while none lies above.
  double middle() const {
    if (!(above < std::numeric_limits<double>::infinity())) return 2.0 * below;
    if (!(below > 0.0)) return 0.5 * above;
    return above < 4.0 * below ? 0.5 * (below + above) : std::sqrt(below * above);
  }
  bool resolved() const { return above - below <= kPressureResolution * above; }
};

// A pressure-entropy flash that found no state at P: an error, or an entropy
// below the vapour's at a pressure under the triple point's (no liquid there).
bool no_state(int ierr) { return StopsTheCall(ierr) || ierr == kEntropyBelowMinimum; }

// Secant search on the pressure for the two-phase state of entropy s whose
// enthalpy (or energy) is h, from the pressure P1 of the first saturation root.
// A pure fluid's search is guarded: a step that leaves the bracket, or follows
// a pass without a state, halves the bracket, and where the secant's values
// coincide the enthalpy takes its Newton step with the slope dh/dP = 1/D. A
// blend's search on the energy (whose slope along the isentrope is not 1/D)
// stays the plain secant; its search on h is blend_isentrope_search.
void two_phase(HsWork& w, double P1) {
  const bool guarded = w.pure;
  const int passes = guarded ? kMaxPasses : kBlendPasses;
  double P = P1, P_prev = 0.0, v_prev = 0.0, P_good = 0.0;
  PressureBracket bracket;
  for (int pass = 1; pass <= passes; ++pass) {
    double e = 0.0, h = 0.0, s = 0.0, cv = 0.0, cp = 0.0, sound = 0.0;
    w.P = P;
    PBFLSH(P, w.s, *w.z, "PS", w.T, w.D, w.Dl, w.Dv, w.x, w.y, w.q, e, h, s, cv, cp, sound, w.ierr, w.herr);
    const double v = w.energy ? e : h;
    if (guarded && no_state(w.ierr)) {
      if (P_good > 0.0) bracket.exclude(P, P_good);
      P = P_good > 0.0 ? bracket.middle() : 0.95 * P;
      continue;
    }
    bracket.learn(P, v > w.h);
    if (pass == 1 || P_good == 0.0) {
      P_good = P_prev = P, v_prev = v;
      P *= 0.95;
      continue;
    }
    P_good = P;
    // A pure fluid's flash resolves the pressure no finer where the bracket
    // has closed or a step in P left the value unchanged.
    const bool resolved = guarded && (bracket.resolved() || v == v_prev);
    const double scale = std::max(std::abs(w.h), GasConstant() * w.T);
    if (std::abs(v - w.h) < kMatch || (resolved && std::abs(v - w.h) < kResolvedMatch * scale)) {
      if (StopsTheCall(w.ierr) || (!guarded && pass == passes)) break;
      return;
    }
    double t = 10.0;
    if (std::abs(v_prev - v) > 1e-6) {
      t = (v - w.h) * (P_prev - P) / (v_prev - v);
    } else if (guarded && !w.energy) {
      t = (v - w.h) * w.D;
    }
    P_prev = P, v_prev = v;
    // Never more than halve the pressure in one pass.
    P = std::max(P - t, 0.5 * P);
    if (guarded && !bracket.inside(P)) P = bracket.middle();
  }
  ERRSET(kEnthalpyEntropyUnsolved, 0, "HSFLSH", " ", 0.0, 0.0, 0.0, w.ierr, w.herr);
}

// A state of enthalpy h and entropy s holds the given ones to tolerance.
bool reproduces(const HsWork& w, double h, double s, double tolerance) {
  return std::abs(h - w.h) <= tolerance * std::max(std::abs(w.h), GasConstant() * w.T) &&
         std::abs(s - w.s) <= tolerance * std::max(std::abs(w.s), GasConstant());
}

bool two_phase_label(double q) { return q >= 0.0 && q <= 1.0; }

// A state whose quality, extended beyond the ends for a single phase, lies
// this close to 0 or 1 is on the saturation line.
bool near_end(double q) { return std::abs(q) <= kNearEnd || std::abs(q - 1.0) <= kNearEnd; }

// A state of the pressure-quality flash at the blend's settled pressure w.P.
struct QualityState {
  double q = 0.0, T = 0.0, D = 0.0, Dl = 0.0, Dv = 0.0, h = 0.0, s = 0.0;
  CompVec x{}, y{};
  int ierr = 0;
};

QualityState at_quality(const HsWork& w, double q) {
  QualityState r;
  r.q = q;
  double e = 0.0, cv = 0.0, cp = 0.0, sound = 0.0;
  std::string herr;
  PQFLSH(w.P, q, *w.z, 1, r.T, r.D, r.Dl, r.Dv, r.x, r.y, e, r.h, r.s, cv, cp, sound, r.ierr, herr);
  return r;
}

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

// A single phase at the settled pressure w.P that is the saturated phase of
// its end of the line, to kOnTheEnd in h and s, is reported as that
// saturated state (q 0 or 1, with its incipient phase), as the other flashes
// report a state on the boundary.
void label_saturated_end(HsWork& w) {
  const QualityState end = at_quality(w, w.q < 0.5 ? 0.0 : 1.0);
  if (!StopsTheCall(end.ierr) && reproduces(w, end.h, end.s, kOnTheEnd)) take(w, end);
}

enum class Finish { kDone, kFailed, kPhaseAlone };

// The blend's two-phase state at its settled pressure w.P whose entropy
// s_state misses s, finished by a secant on the vapour fraction through the
// pressure-quality flash. Along an isobar s is near linear in q, and the
// states of given q hold h and s to some 1e-13 of them also next to a
// bubble or dew line and for a near-azeotrope, where a step in T does not:
// there the split at (T, P) leaves q some 1e-8 uncertain (a glide of some
// 1e-3 K), and the temperature-pressure flash takes a state within 1e-7 of
// the bubble or dew pressure for the single phase. The first slope is the
// phases' difference in s. A state on the saturation line is where the
// pressure-entropy flash may have solved the phase alone within its margin of
// the line (s within 1e-7 of the dew point's): the saturated end itself is
// the answer when it holds h and s, the two-phase state is sought from it
// when s lies inside it, and kPhaseAlone says s lies beyond it. w holds the
// state found.
Finish finish_by_quality(HsWork& w, double s_state) {
  double q = w.q, s = s_state, slope = 0.0;
  if (near_end(q)) {
    q = std::abs(q) < 0.5 ? 0.0 : 1.0;
    const QualityState end = at_quality(w, q);
    if (StopsTheCall(end.ierr)) return Finish::kFailed;
    if (reproduces(w, end.h, end.s, kOnTheEnd)) {
      take(w, end);
      return Finish::kDone;
    }
    if (q == 0.0 ? w.s <= end.s : w.s >= end.s) return Finish::kPhaseAlone;
    s = end.s;
    slope = entropy_gap(end.T, end.Dl, end.x, end.Dv, end.y);
  } else {
    slope = entropy_gap(w.T, w.Dl, w.x, w.Dv, w.y);
  }
  for (int pass = 1; pass <= kQualityPasses; ++pass) {
    if (!(std::abs(slope) > 0.0)) return Finish::kFailed;
    const QualityState r = at_quality(w, std::clamp(q - (s - w.s) / slope, 0.0, 1.0));
    if (StopsTheCall(r.ierr)) return Finish::kFailed;
    take(w, r);
    if (reproduces(w, r.h, r.s, kResolved)) return Finish::kDone;
    if (pass == kQualityPasses) return reproduces(w, r.h, r.s, kReproduced) ? Finish::kDone : Finish::kFailed;
    if (r.q != q && r.s != s) slope = (r.s - s) / (r.q - q);
    q = r.q, s = r.s;
  }
  return Finish::kFailed;
}

// A blend's single phase at the settled pressure that misses h or s: Newton
// steps in T and D on both.
bool finish_single_phase(HsWork& w) {
  if (!EnthalpyEntropyNewton(w.h, w.s, *w.z, w.T, w.D)) return false;
  double h = 0.0, s = 0.0;
  HOFTD(w.T, w.D, *w.z, h);
  SOFTD(w.T, w.D, *w.z, s);
  w.Dl = w.Dv = w.D, w.x = w.y = *w.z, w.q = kQualitySupercritical;
  return reproduces(w, h, s, kReproduced);
}

// The equilibrium state on the isentrope s at the settled pressure w.P, from
// the pressure-entropy flash's state of enthalpy h and entropy s_state. A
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
  if (!two_phase_label(w.q)) w.q = kQualitySupercritical;
  return reproduces(w, h, s_state, kReproduced) || finish_single_phase(w);
}

// A blend's search on the pressure along its isentrope, from P1. At given s
// the enthalpy of the equilibrium state rises with P (dh = dP / D), one or
// two phases alike, and the pressure-entropy flash settles the phases at each
// pressure. That flash leaves s off by up to some 1e-9 of itself, which moves
// h by T ds: the value compared is h - T (s_state - s), the enthalpy of the
// state on the given isentrope at the same pressure (dh = T ds along an
// isobar), whose slope along the isentrope is dh/dP = 1/D. Newton steps on
// it, kept inside the bracket the passes have learnt, settle the pressure to
// some 1e-12 of itself, where h alone (some 1e-7 J/mol of noise) would leave
// it near the bubble line some 1e-6 off. The state found must reproduce h
// and s. A start taken from a single phase (`single` is that phase at P1)
// is only a guess: without a state at P1 the search gives up at once. A
// single phase the first pass meets at its own pressure is that state.
bool blend_isentrope_search(HsWork& w, double P1, bool guessed_start, const HsWork* single) {
  double P = P1, P_good = 0.0;
  PressureBracket bracket;
  for (int pass = 1; pass <= kBlendNewtonPasses; ++pass) {
    double e = 0.0, h = 0.0, s = 0.0, cv = 0.0, cp = 0.0, sound = 0.0;
    w.P = P;
    PBFLSH(P, w.s, *w.z, "PS", w.T, w.D, w.Dl, w.Dv, w.x, w.y, w.q, e, h, s, cv, cp, sound, w.ierr, w.herr);
    if (no_state(w.ierr) || !(w.D > 0.0)) {
      if (pass == 1 && guessed_start) return false;
      if (P_good > 0.0) bracket.exclude(P, P_good);
      P = P_good > 0.0 ? bracket.middle() : 0.95 * P;
      continue;
    }
    if (pass == 1 && single != nullptr && !two_phase_label(w.q) && !near_end(w.q) &&
        reproduces(w, h, s, kReproduced)) {
      const double label = w.q;
      w = *single;
      w.P = P, w.q = label;
      label_saturated_end(w);
      if (!two_phase_label(w.q)) w.q = kQualitySupercritical;
      return true;
    }
    P_good = P;
    const double g = h - w.T * (s - w.s) - w.h;
    bracket.learn(P, g > 0.0);
    const double step = g * w.D;
    const bool closed = std::isfinite(bracket.above) && bracket.resolved();
    if (std::abs(step) <= kBlendPressureStep * P || closed) return finish_at_pressure(w, h, s);
    // Never more than halve the pressure in one pass.
    P = std::max(P - step, 0.5 * P);
    if (!bracket.inside(P)) P = bracket.middle();
  }
  return false;
}

// A single-phase answer the library itself calls unstable: cp or (dP/dD)_T
// not positive; for a pure fluid below its critical temperature a density
// between the saturated ones at T (a supersaturated vapour or superheated
// liquid); for a mixture within its envelope's bounds, a phase the
// tangent-plane test splits.
bool unstable(const HsWork& w, const Bounds& b) {
  if (StopsTheCall(w.ierr) || !(w.D > 0.0)) return false;
  double cv = 0.0, cp = 0.0, dPdD = 0.0;
  CPCVTD(w.T, w.D, *w.z, cv, cp, dPdD);
  if (!(cp > 0.0) || !(dPdD > 0.0)) return true;
  if (w.T >= b.Tmax) return false;
  int icomp = 0;
  PURECMP(*w.z, icomp);
  if (icomp == 0) {
    double P = 0.0;
    PRESTD(w.T, w.D, *w.z, P);
    return P < b.Pmax && phase_stability(w.T, P, *w.z, w.D, w.D > b.Dmax) == PhaseStability::kUnstable;
  }
  std::string herr;
  const SatState sat = SaturationAtT(w.T, *w.z, SatKind::kBubblePoint, herr);
  return !StopsTheCall(sat.ierr) && w.D > sat.dv * (1.0 + kOnTheLine) && w.D < sat.dl * (1.0 - kOnTheLine);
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

// The search on the energy: the single phase beyond the envelope's bounds, or
// the start values of the saturation roots' decision.
bool stable_blend_phase(HsWork& w, const Bounds& b) {
  single_phase(w);
  double P = 0.0;
  if (beyond_the_envelope(w, b, P)) return true;
  w.T = 300.0, w.D = 1e-6, w.ierr = 0, w.herr.clear();
  return false;
}

// The pressure of the first saturation root at h; 0 when there is none.
double first_root_pressure(const HsWork& w) {
  int n = 0, k1 = 0, k2 = 0, ierr = 0;
  double T1 = 0.0, P1 = 0.0, D1 = 0.0, T2 = 0.0, P2 = 0.0, D2 = 0.0;
  std::string herr;
  SATH(w.h, *w.z, 0, n, k1, T1, P1, D1, k2, T2, P2, D2, ierr, herr);
  return n > 0 ? P1 : 0.0;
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

// A lone saturation root on the vapour's rising branch, below the
// temperature of the enthalpy's maximum: where the line is cut at the fluid
// file's critical temperature, short of the equation's own, an h between the
// liquid's and the vapour's at the cut end has no root on the dense side. The
// two-phase states of this h then lie at higher temperatures than the root,
// at lower entropy (dh = T ds + dP/D = 0 along them), and end at the cut: the
// root alone does not bound them, and the single phase decides first.
bool lone_rising_vapour(const HsWork& w, int n, int k1, double T1) {
  if (n != 1 || k1 != kPhaseVapour || !w.pure) return false;
  const SaturationExtreme& top = w.energy ? SATEXTCMN.emax : SATEXTCMN.hmax;
  return top.t > 0.0 && T1 < top.t;
}

void solve(HsWork& w, const Bounds& b) {
  if (!w.pure && !w.energy) return solve_blend(w, b);
  if (!w.pure && stable_blend_phase(w, b)) return;
  int n = 0, k1 = 0, k2 = 0;
  double T1 = 0.0, P1 = 0.0, D1 = 0.0, T2 = 0.0, P2 = 0.0, D2 = 0.0;
  int ierr = 0;
  std::string herr;
  SATH(w.h, *w.z, 0, n, k1, T1, P1, D1, k2, T2, P2, D2, ierr, herr);
  // Roots of a saturation search that did not converge decide nothing: the
  // single phase is tried first, and handed to the two-phase search when the
  // library calls it unstable.
  bool single = n == 0 || StopsTheCall(ierr);
  double s1 = 0.0, s2 = 1e20;
  if (!single) {
    SOFTD(T1, D1, *w.z, s1);
    if (n >= 2) SOFTD(T2, D2, *w.z, s2);
    single = lone_rising_vapour(w, n, k1, T1) || s1 > w.s || (n == 2 && w.s > s2);
  }
  if (single) {
    // The saturation roots at h may be incomplete (a root search that did not
    // converge): a single phase that is not stable is the two-phase state of
    // the same h and s, searched from its pressure.
    single_phase(w);
    if (StopsTheCall(w.ierr) && n > 0) {
      // From 300 K the iteration can lose its way (a compressed liquid near
      // the triple point ran off to GPa); the saturated state at h nearest
      // in entropy is a start on the right branch.
      const bool vapour_side = n == 2 && w.s > s2;
      w.T = vapour_side ? T2 : T1, w.D = vapour_side ? D2 : D1;
      w.ierr = 0, w.herr.clear();
      single_phase(w, kStartValuesGiven);
    }
    if (!unstable(w, b)) return;
    PRESTD(w.T, w.D, *w.z, P1);
  }
  two_phase(w, P1);
}

}  // namespace

void HSFLSH(double h, double s, const CompVec& z, double& T, double& P, double& D, double& Dl, double& Dv,
            CompVec& x, CompVec& y, double& q, double& e, double& Cv, double& Cp, double& w, int& ierr,
            std::string& herr) {
  const bool energy = FLASHFLAGS.energy == kCaloricEnergy;
  if (!InputsUsable(energy ? "ESFLSH" : "HSFLSH", {Finite(energy ? "e" : "h", h), Finite("s", s)}, z, ierr, herr)) {
    ClearOutputs(T, P, D, Dl, Dv, x, y, q, e, Cv, Cp, w);
    return;
  }
  HsWork work;
  work.h = h, work.s = s, work.z = &z, work.energy = energy;
  int icomp = 0;
  Bounds b;
  {
    NestingGuard nested;
    XYINIT(icomp, z, work.x, work.y);
    work.pure = icomp > 0;
    int ierr0 = 0;
    std::string herr0;
    SATMAXTP(icomp, z, b.Tmax, b.Pmax, b.Dmax, ierr0, herr0);
    solve(work, b);
  }
  if (AtOuterLevel()) FLSHCHK("HS", work.T, work.D, work.P, z, work.ierr, work.herr);
  QCODE(work.T, work.P, work.D, b.Tmax, b.Pmax, b.Dmax, work.q);
  // A saturated end (q 0 or 1) carries its incipient phase, solved at the
  // searched pressure too.
  const bool two_phase_state = work.q >= 0.0 && work.q <= 1.0 && !StopsTheCall(work.ierr);
  const double P_searched = work.P;
  double q_mass = 0.0, h_out = 0.0, s_out = 0.0;
  TWOPHP(kBulkPressure, work.ierr, work.q, work.T, work.P, work.D, work.Dl, work.Dv, z, work.x, work.y, q_mass, e,
         h_out, s_out, Cv, Cp, w);
  // The pressure of a two-phase or saturated state is the one its search
  // settled on: the liquid's pressure recomputed from its density carries the
  // rounding of a stiff liquid (near the triple point some 5e-5 of the
  // saturation pressure), which the incipient vapour would then miss.
  if (two_phase_state) work.P = P_searched;
  if (work.energy) e = h_out;
  T = work.T, P = work.P, D = work.D, Dl = work.Dl, Dv = work.Dv, x = work.x, y = work.y, q = work.q;
  ierr = work.ierr;
  herr = work.herr;
}

void ESFLSH(double e, double s, const CompVec& z, double& T, double& P, double& D, double& Dl, double& Dv,
            CompVec& x, CompVec& y, double& q, double& h, double& Cv, double& Cp, double& w, int& ierr,
            std::string& herr) {
  SwitchGuard energy(FLASHFLAGS.energy, kCaloricEnergy, kCaloricEnthalpy);
  HSFLSH(e, s, z, T, P, D, Dl, Dv, x, y, q, h, Cv, Cp, w, ierr, herr);
}

void HSFL1(double h, double s, const CompVec& z, double start1, double start2, double& T, double& D, int& ierr,
           std::string& herr) {
  double p_scratch = 0.0;
  ABFL1(FLASHFLAGS.energy == kCaloricEnergy ? "SE" : "SH", s, h, z, 0, kNoStartValues, start1, start2, T, p_scratch, D, ierr, herr);
}

}  // namespace valmeko
