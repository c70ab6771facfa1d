// Enthalpy-entropy flash: the saturation states at the given enthalpy decide
// whether the entropy lies inside the two-phase region; a two-phase state is
// found by a secant search on the pressure through the pressure-entropy
// flash, a single-phase one by the single-phase flash. A single phase that is
// not stable (the saturation roots at h were incomplete) hands over to the
// two-phase search: of two states with the same h and s the stable one is
// returned. A pure fluid's stable single phase that lies well on the dense
// side of its liquid line (checked by saturated liquids at a few
// temperatures) is the state those roots would leave to the single-phase
// flash, and is taken without them. A blend's search (on h or e) runs along
// its isentrope instead: its single phase stands when it lies beyond the
// envelope's bounds, and otherwise the pressure-entropy flash decides the
// phases at each pressure of a search started from that phase's pressure;
// the saturation states at h, whose search along the envelope takes
// seconds, only start it where no single phase is found. A blend's h below
// that of any state in its range is refused first.
#include <algorithm>
#include <cmath>

#include "library/eos/pressure.h"
#include "library/flash/argument_checks.h"
#include "library/flash/caloric_flash.h"
#include "library/flash/hs_blend_search.h"
#include "library/flash/ph_flash.h"
#include "library/flash/quality_codes.h"
#include "library/flash/saturated_end.h"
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

using hsfl::Bounds;
using hsfl::HsWork;
using hsfl::no_state;
using hsfl::PressureBracket;
using hsfl::single_phase;
using hsfl::solve_blend;

// Passes of the two-phase search: the pressure at most halves in one, and
// from the first saturation root to a state near the triple point it may have
// to fall by six orders of magnitude.
constexpr int kMaxPasses = 60;
// Relative distance from a saturated density within which a state is on the
// saturation line, not inside it.
constexpr double kOnTheLine = 1e-9;
// Relative digits of a liquid's density that fix its pressure (dP = D dP/dD
// times this): some five of its last bits.
constexpr double kLiquidDensityDigits = 1e-15;
// The two-phase search's match of the enthalpy or energy, J/mol; where the
// pressure-entropy flash resolves the pressure no finer, a match relative to
// max(|h|, R T) (the saturation's temperature, some 4e-11 of it off at a few
// Pa, leaves a vapour's h up to some 6e-10 of R T off).
constexpr double kMatch = 1e-8;
constexpr double kResolvedMatch = 1e-9;
// The liquid-line bracket of the single phase's check: its top as a share of
// the critical temperature, its passes, and the margin in s (of max(|h|,
// R T) / T) beyond what the saturation roots at h resolve (h within 1e-7 of
// that scale).
constexpr double kTopOfBracket = 0.98;
constexpr int kBracketPasses = 12;
constexpr double kDenseSideMargin = 1e-6;
// Steps down in T to the foot of the bracket, as shares of the liquid's T,
// where its h lies below its isotherm's saturated liquid.
constexpr int kFootSteps = 6;
constexpr double kFootStep = 0.03;

// Secant search on the pressure for a pure fluid's two-phase state of
// entropy s whose enthalpy (or energy) is h, from the pressure P1 of the
// first saturation root. The search is guarded: a step that leaves the
// bracket, or follows a pass without a state, halves the bracket, and where
// the secant's values coincide the enthalpy takes its Newton step with the
// slope dh/dP = 1/D.
void two_phase(HsWork& w, double P1) {
  double P = P1, P_prev = 0.0, v_prev = 0.0, P_good = 0.0;
  PressureBracket bracket;
  for (int pass = 1; pass <= kMaxPasses; ++pass) {
    double e = 0.0, h = 0.0, s = 0.0, cv = 0.0, cp = 0.0, sound = 0.0;
    w.P = P;
    PBFLSH(P, w.s, *w.z, "PS", w.T, w.D, w.Dl, w.Dv, w.x, w.y, w.q, e, h, s, cv, cp, sound, w.ierr, w.herr);
    const double v = w.energy ? e : h;
    if (no_state(w.ierr)) {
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
    const bool resolved = bracket.resolved() || v == v_prev;
    const double scale = std::max(std::abs(w.h), GasConstant() * w.T);
    if (std::abs(v - w.h) < kMatch || (resolved && std::abs(v - w.h) < kResolvedMatch * scale)) {
      if (StopsTheCall(w.ierr)) break;
      return;
    }
    double t = 10.0;
    if (std::abs(v_prev - v) > 1e-6) {
      t = (v - w.h) * (P_prev - P) / (v_prev - v);
    } else if (!w.energy) {
      t = (v - w.h) * w.D;
    }
    P_prev = P, v_prev = v;
    // Never more than halve the pressure in one pass.
    P = std::max(P - t, 0.5 * P);
    if (!bracket.inside(P)) P = bracket.middle();
  }
  ERRSET(kEnthalpyEntropyUnsolved, 0, "HSFLSH", " ", 0.0, 0.0, 0.0, w.ierr, w.herr);
}

// How the library itself sees a pure fluid's single-phase answer.
enum class Stability { kStable, kUnstable, kBelowSaturationPressure };

// Unstable: cp or (dP/dD)_T not positive; below the critical temperature a
// density between the saturated ones at T (a supersaturated vapour or
// superheated liquid). Below the saturation pressure: a liquid on the line
// whose pressure lies below the saturation pressure at T beyond what the last
// digits of its density fix of it (a stiff liquid some 1e-8 of its pressure
// inside the line lies within kOnTheLine of the saturated density: water at
// 2 kPa). sat: the bubble point at w.T where it was solved.
Stability stability(const HsWork& w, const Bounds& b, SatState& sat) {
  sat = SatState{};
  if (StopsTheCall(w.ierr) || !(w.D > 0.0)) return Stability::kStable;
  double cv = 0.0, cp = 0.0, dPdD = 0.0;
  CPCVTD(w.T, w.D, *w.z, cv, cp, dPdD);
  if (!(cp > 0.0) || !(dPdD > 0.0)) return Stability::kUnstable;
  if (w.T >= b.Tmax) return Stability::kStable;
  std::string herr;
  sat = SaturationAtT(w.T, *w.z, SatKind::kBubblePoint, herr);
  if (StopsTheCall(sat.ierr)) return Stability::kStable;
  if (w.D > sat.dv * (1.0 + kOnTheLine) && w.D < sat.dl * (1.0 - kOnTheLine)) return Stability::kUnstable;
  double P = 0.0;
  PRESTD(w.T, w.D, *w.z, P);
  const bool below = w.D >= sat.dl * (1.0 - kOnTheLine) && P < sat.p - kLiquidDensityDigits * w.D * dPdD;
  return below ? Stability::kBelowSaturationPressure : Stability::kStable;
}

// A pure fluid's stable single phase on a saturated end at its T (sat: the
// bubble point there; OnSaturatedEnd) is that end: q 0 or 1, the other
// phase of the point the incipient one, T and D as found, as the two-phase
// search and the other flashes label it. Its pressure is the point's, which
// its own P(T, D) gives within 1e-9 or to what it resolves (next to a triple
// point a stiff liquid's P(T, D) carries a rounding of some 1e-7 of it, up
// to 1e-2 at 1e-7 kPa), and which the incipient vapour holds. Whether such
// a state reaches the single phase or the two-phase search turns on last
// digits (the entropy of the saturation root at h against s: BUTANE's liquid
// at 419.81 K, 1.4e-15 of s; the liquid's pressure against the bubble
// point's); the label does not.
void onto_saturated_end(HsWork& w, const SatState& sat) {
  if (StopsTheCall(w.ierr) || StopsTheCall(sat.ierr)) return;
  const bool bubble = OnSaturatedEnd(SaturatedEnd::kBubble, w.D, sat.dl, w.T, sat.p, *w.z);
  if (!bubble && !OnSaturatedEnd(SaturatedEnd::kDew, w.D, sat.dv, w.T, sat.p, *w.z)) return;
  w.P = sat.p;
  w.q = bubble ? 0.0 : 1.0;
  w.Dl = bubble ? w.D : sat.dl;
  w.Dv = bubble ? sat.dv : w.D;
}

// The two-phase search's answer where it is a single phase a rounding
// beyond a saturated end (q below 0 or above 1): the pressure-entropy flash
// at the searched pressure, some 1e-10 off the saturation pressure, places
// it against the saturation point at that pressure, whose saturated density
// lies beyond the end's margin of the state (AMMONIA's saturated liquid at
// 195.995 K: q -7e-12); against the point at its own T it is that end
// (onto_saturated_end). The bubble point at T is solved for such answers
// only.
void searched_end(HsWork& w) {
  if (StopsTheCall(w.ierr) || !(w.q < 0.0 || w.q > 1.0) || !(std::abs(w.q) < kQualityCodeMagnitude)) return;
  std::string herr;
  onto_saturated_end(w, SaturationAtT(w.T, *w.z, SatKind::kBubblePoint, herr));
}

// A lone saturation root on the vapour's rising branch, below the
// temperature of the enthalpy's maximum: where the line is cut at the fluid
// file's critical temperature, short of the equation's own, an h between the
// liquid's and the vapour's at the cut end has no root on the dense side. The
// two-phase states of this h then lie at higher temperatures than the root,
// at lower entropy (dh = T ds + dP/D = 0 along them), and end at the cut: the
// root alone does not bound them, and the single phase decides first.
bool lone_rising_vapour(const HsWork& w, int n, int k1, double T1) {
  if (n != 1 || k1 != kPhaseVapour) return false;
  const SaturationExtreme& top = w.energy ? SATEXTCMN.emax : SATEXTCMN.hmax;
  return top.t > 0.0 && T1 < top.t;
}

// The saturated liquid at T: its enthalpy and entropy; false where the
// bubble point sat found no liquid.
struct LiquidPoint {
  double T = 0.0, h = 0.0, s = 0.0;
};

bool liquid_point(double T, const SatState& sat, const CompVec& z, LiquidPoint& point) {
  if (StopsTheCall(sat.ierr) || !(sat.dl > 0.0)) return false;
  point.T = T;
  HOFTD(T, sat.dl, z, point.h);
  SOFTD(T, sat.dl, z, point.s);
  return true;
}

bool saturated_liquid(double T, const CompVec& z, LiquidPoint& point) {
  std::string herr;
  return liquid_point(T, SaturationAtT(T, z, SatKind::kBubblePoint, herr), z, point);
}

// The foot of the liquid-line bracket below a liquid whose h falls with P
// (T beta > 1: CO2 some 40 K below its critical point), which lies below
// its isotherm's saturated liquid in h: the first saturated liquid of h at
// most the given one, in steps down from T_top; false where none is found.
bool bracket_foot(const HsWork& w, double T_top, LiquidPoint& foot) {
  for (int step = 1; step <= kFootSteps; ++step) {
    if (!saturated_liquid(T_top * (1.0 - kFootStep * step), *w.z, foot)) return false;
    if (foot.h <= w.h) return true;
  }
  return false;
}

// Whether a pure fluid's h and s lie on the dense side of the saturated
// liquid of the same h by more than the saturation roots at h resolve
// (kDenseSideMargin of max(|h|, R T) / T in s), so that the roots' entropies
// decide for the single phase whatever their digits. Along an isenthalp s
// falls as P rises (ds = -v dP / T), one phase or two alike, so that below
// the critical enthalpy every saturated state of enthalpy h has at least the
// entropy s_L of its saturated liquid. Along the liquid line h and s rise
// with T: a saturated liquid of enthalpy below h bounds s_L from below, one
// above h bounds it from above. The bracket of the liquid line's
// temperature starts at the single phase's own T, whose bubble point at_T
// the stability check solved (a compressed liquid mostly lies above its
// isotherm's saturated liquid in h; otherwise that is the top and the foot
// lies lower) and at kTopOfBracket of the
// critical temperature (below which h stays under the critical enthalpy); a
// regula falsi on h narrows it until s lies below the lower bound or no
// longer below the upper one. The saturation search at h, which walks the
// line by density, costs some ten times these calls. hi: the top of the
// bracket (top_of_bracket).
bool dense_side_of_line(const HsWork& w, const Bounds& b, const SatState& at_T, LiquidPoint hi) {
  if (!(w.T < b.Tmax) || !(w.D > b.Dmax)) return false;
  LiquidPoint lo;
  if (!liquid_point(w.T, at_T, *w.z, lo) || !(hi.T > lo.T)) return false;
  if (lo.h > w.h) {
    hi = lo;
    if (!bracket_foot(w, hi.T, lo)) return false;
  }
  const double margin = kDenseSideMargin * std::max(std::abs(w.h), GasConstant() * hi.T) / lo.T;
  double weight_lo = 1.0, weight_hi = 1.0;
  for (int pass = 0; pass < kBracketPasses; ++pass) {
    if (w.s < lo.s - margin) return true;
    if (!(w.s < hi.s - margin)) return false;
    const double f_lo = weight_lo * (lo.h - w.h), f_hi = weight_hi * (hi.h - w.h);
    LiquidPoint mid;
    if (!saturated_liquid(lo.T + (hi.T - lo.T) * f_lo / (f_lo - f_hi), *w.z, mid) || !(mid.T > lo.T && mid.T < hi.T))
      return false;
    // Illinois: the end that stays has its weight halved.
    if (mid.h <= w.h) {
      lo = mid, weight_lo = 1.0, weight_hi *= 0.5;
    } else {
      hi = mid, weight_hi = 1.0, weight_lo *= 0.5;
    }
  }
  return false;
}

// The top of the liquid-line bracket, whose h must lie above the given one
// (below the critical enthalpy) and its s above the given one (s_L lies
// below it): a vapour, or a two-phase state of higher s, needs no single
// phase solved for the check.
bool top_of_bracket(const HsWork& w, const Bounds& b, LiquidPoint& top) {
  return !w.energy && saturated_liquid(kTopOfBracket * b.Tmax, *w.z, top) && top.h > w.h && top.s > w.s;
}

void solve(HsWork& w, const Bounds& b) {
  if (!w.pure) return solve_blend(w, b);
  // A single phase well on the dense side of the liquid line is the state
  // the saturation roots at h would leave to the single-phase flash: the
  // same flash from the same start gives it without them.
  LiquidPoint top;
  if (top_of_bracket(w, b, top)) {
    const HsWork start = w;
    single_phase(w);
    SatState at_T;
    if (!StopsTheCall(w.ierr) && stability(w, b, at_T) == Stability::kStable && dense_side_of_line(w, b, at_T, top))
      return;
    w = start;
  }
  int n = 0, k1 = 0, k2 = 0;
  double T1 = 0.0, P1 = 0.0, D1 = 0.0, T2 = 0.0, P2 = 0.0, D2 = 0.0;
  int ierr = 0;
  std::string herr;
  SATH(w.h, *w.z, kPhaseNotGiven, n, k1, T1, P1, D1, k2, T2, P2, D2, ierr, herr);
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
    SatState at_T;
    const Stability found = stability(w, b, at_T);
    if (found == Stability::kStable) return onto_saturated_end(w, at_T);
    const HsWork liquid = w;
    PRESTD(w.T, w.D, *w.z, P1);
    two_phase(w, P1);
    // Near the triple point h and s fix a liquid's pressure only weakly (some
    // 1e-4 of it per 1e-9 of h at a few Pa): where the two-phase search finds
    // no state there, the liquid on the line holds them and stands.
    if (found == Stability::kBelowSaturationPressure && StopsTheCall(w.ierr)) {
      w = liquid;
      return onto_saturated_end(w, at_T);
    }
    return searched_end(w);
  }
  two_phase(w, P1);
  searched_end(w);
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
  PURECMP(z, icomp);
  if (icomp == 0 && !energy && hsfl::below_lowest_enthalpy(work)) {
    ierr = work.ierr;
    herr = work.herr;
    ClearOutputs(T, P, D, Dl, Dv, x, y, q, e, Cv, Cp, w);
    return;
  }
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
