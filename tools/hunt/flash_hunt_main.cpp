// flash_hunt: random states where the flashes are least travelled (just
// inside and outside the saturation lines, 0.1-1 % from the critical point,
// at 1e-12..1e-6 mol/dm3 and at the equation's range limits), each seeded by
// TP, TQ, PQ or TD and followed by every other flash and by SATT, SATP and
// SATD given two of its properties. An answer without an error code must
// reproduce its inputs to 1e-9 (a phase's pressure, less what P(T, D)
// resolves, relative to max(p, 1e-3 D R T), h to max(|h|, R Tc), s to
// max(|s|, R)), close the balance of z, have phases of equal fugacities and
// be stable: a single phase outside the dome (a blend's passing the
// tangent-plane test), two phases the split SATT or TPFLSH gives at its T
// and P. Answers far from the seed are listed too
// (other roots where the inputs fix several states). The random draws are
// seeded per fluid, so a run repeats itself.
//
//   flash_hunt [--folder DIR] [--n N] [--seed S] [--show K] [NAME ...]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "hunt/envelope_depth.h"
#include "hunt/isotherm_roots.h"
#include "hunt/pressure_resolved.h"
#include "hunt/saturation_round_trip.h"
#include "library/eos/critical.h"
#include "library/eos/limits_check.h"
#include "library/flash/phase_stability.h"
#include "library/properties/caloric.h"
#include "library/properties/fugacities.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/setup/setup_blocks.h"
#include "sweep/sweep_checks.h"
#include "sweep/sweep_fluids.h"

#ifndef PROJECT_DATA_DIR
#define PROJECT_DATA_DIR "data"
#endif

namespace {

using sweep::FlashCall;
using sweep::FlashState;
using sweep::Routine;
using valmeko::CompVec;

constexpr double kGasConstant = 8.314462618;  // J/(mol K), sets the scales of small p, h and s
constexpr double kReproduce = 1e-9;           // a state's miss of its own inputs
constexpr double kFugacity = 1e-8;            // relative gap of the phases' fugacities
constexpr double kSamePhases = 1e-7;          // Dl, Dv, x, y of two splits of one T and P
constexpr double kLineMargin = 1e-10;          // relative in P: TPFLSH's resolution of a blend's bubble and dew points
constexpr double kInsideDome = 1e-8;          // relative depth inside the dome beyond the saturation's resolution
constexpr double kSaturation = 1e-8;          // SATT, SATP, SATD against a seed on the line
constexpr double kOtherState = 1e-3;          // relative T, P or D off the seed: another state
constexpr double kUnresolved = 1e-10;         // h and s met halfway between two states: they tell them apart no better
constexpr double kNearLine = 1e-9;            // |q| of a single phase a rounding outside its saturation line
constexpr double kSlowCall = 0.2;             // s of processor time
// Share of the file's Tc below which a pure fluid's isotherm may still hold
// its equation's loop: the equations' own critical temperatures lie at most
// 0.6 % above their files' (R40).
constexpr double kLoopReach = 1.05;
constexpr int kDefaultStates = 20;            // seed states per region and fluid
constexpr int kDefaultShown = 4;              // findings listed per kind

// 20 pure fluids and the six default blends.
const std::vector<std::string> kDefaultFluids{
    "R134A", "R32",      "R125",  "R152A",   "R245FA", "R1233ZDE", "BUTANE", "PROPANE", "NITROGEN",
    "WATER", "CO2",      "R22",   "R1234YF", "R23",    "AMMONIA",  "R143A",  "ISOBUTAN", "R1234ZEE",
    "METHANE", "R123",   "R404A", "R407C",   "R410A",  "R454B",    "R507A",  "R513A"};

int components() { return std::max(1, static_cast<int>(valmeko::FLDCONST.nc)); }

// The fluid's critical point and the range the states are drawn from.
struct Frame {
  std::string name;
  CompVec z{};
  double Tc = 0, Pc = 0, Dc = 0, Tlow = 0, Thigh = 0, Plow = 0, Pmax = 0, Dmax = 0;
};

struct Finding {
  std::string fluid, kind;  // kind: what is wrong
  std::string routine;
  std::string call;         // inputs in full digits, error code, region
  std::string what;
  double size = 0;          // how far off
};

struct Tally {
  std::vector<Finding> findings;
  std::map<std::string, long> calls;     // by routine
  std::map<std::string, long> refusals;  // by routine, error and region
  std::map<std::string, std::string> first_refused;  // the first call of each
};

std::string digits(double v, int n) {
  char text[40];
  std::snprintf(text, sizeof text, "%.*g", n, v);
  return text;
}
std::string full(double v) { return digits(v, 17); }
std::string brief(double v) { return digits(v, 10); }

void append_fractions(std::string& text, const char* name, const CompVec& fractions) {
  text += name;
  for (int i = 1; i <= components(); ++i) text.append(" ").append(brief(fractions[i]));
}

std::string state_text(const FlashState& r) {
  std::string t = "T " + brief(r.T) + " P " + brief(r.P) + " D " + brief(r.D) + " q " + brief(r.q) + " Dl " +
                  brief(r.Dl) + " Dv " + brief(r.Dv) + " h " + brief(r.h) + " s " + brief(r.s);
  if (components() == 1) return t;
  append_fractions(t, " x", r.x);
  append_fractions(t, " y", r.y);
  return t;
}

double gap(const CompVec& a, const CompVec& b) {
  double m = 0;
  for (int i = 1; i <= components(); ++i) m = std::max(m, std::fabs(a[i] - b[i]));
  return m;
}

double relative(double value, double target) { return std::fabs(value - target) / std::fabs(target); }

using hunt::saturation_at;

class Hunt {
 public:
  Hunt(const Frame& f, unsigned long long seed, Tally& tally) : f_(f), rng_(seed), tally_(tally) {}

  void run(int n) {
    for (int k = 0; k < n; ++k) dome_inside();
    for (int k = 0; k < n; ++k) dome_outside();
    for (int k = 0; k < n; ++k) near_critical();
    for (int k = 0; k < n; ++k) dilute();
    for (int k = 0; k < n; ++k) range_limits();
  }

 private:
  double uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
  double log_uniform(double a, double b) { return std::exp(uniform(std::log(a), std::log(b))); }
  double small() { return log_uniform(1e-6, 1e-2); }
  bool coin() { return uniform(0, 1) < 0.5; }
  double subcritical_T() { return uniform(f_.Tlow, 0.99 * f_.Tc); }

  // Two-phase seeds 1e-6..1e-2 inside a saturation line in q, and on it.
  void dome_inside() {
    const double d = small();
    const double qs[4] = {d, 1 - d, 0.0, 1.0};
    const double q = qs[std::uniform_int_distribution<int>(0, 3)(rng_)];
    if (coin()) seed(Routine::TQ, subcritical_T(), q, "dome-in");
    else seed(Routine::PQ, log_uniform(f_.Plow, 0.99 * f_.Pc), q, "dome-in");
  }

  // Single-phase seeds 1e-6..1e-2 outside a saturation line, in D or in T.
  void dome_outside() {
    const double T = subcritical_T();
    const bool liquid = coin();
    const int kph = components() > 1 && !liquid ? valmeko::kPhaseVapour : valmeko::kPhaseLiquid;
    double P = 0, Dl = 0, Dv = 0;
    if (!saturation_at(T, f_.z, kph, P, Dl, Dv)) return;
    const double d = small();
    if (coin()) seed(Routine::TD, T, liquid ? Dl * (1 + d) : Dv * (1 - d), "dome-out-D");
    else seed(Routine::TP, liquid ? T * (1 - d) : T * (1 + d), P, "dome-out-T");
  }

  // T and D, or T and P, 0.1..1 % off the critical point either way.
  void near_critical() {
    const double dT = (coin() ? 1 : -1) * uniform(1e-3, 1e-2), d2 = (coin() ? 1 : -1) * uniform(1e-3, 1e-2);
    if (coin()) seed(Routine::TD, f_.Tc * (1 + dT), f_.Dc * (1 + d2), "critical");
    else seed(Routine::TP, f_.Tc * (1 + dT), f_.Pc * (1 + d2), "critical");
  }

  void dilute() { seed(Routine::TD, uniform(f_.Tlow, f_.Thigh), log_uniform(1e-12, 1e-6), "dilute"); }

  // Just inside the lowest and highest temperature and the highest pressure,
  // and the saturated states just above the lowest temperature.
  void range_limits() {
    const double d = log_uniform(1e-9, 1e-3);
    switch (std::uniform_int_distribution<int>(0, 3)(rng_)) {
      case 0: seed(Routine::TP, f_.Tlow * (1 + d), log_uniform(f_.Plow, f_.Pmax), "limit-Tlow"); break;
      case 1: seed(Routine::TP, f_.Thigh * (1 - d), log_uniform(f_.Plow, f_.Pmax), "limit-Thigh"); break;
      case 2: seed(Routine::TP, uniform(f_.Tlow, f_.Thigh), f_.Pmax * (1 - d), "limit-Pmax"); break;
      default: seed(Routine::TQ, f_.Tlow * (1 + d), coin() ? 0.0 : 1.0, "limit-Tlow-sat"); break;
    }
  }

  void seed(Routine r, double a, double b, const std::string& region) {
    region_ = region;
    const FlashCall c = sweep::run_flash(r, a, b, f_.z, 1);
    ++tally_.calls["seeds"];
    if (c.out.ierr > 0) ++tally_.calls["seeds refused"];
    else if (sound(c, false)) follow(r, c.out);  // a faulty seed is a finding of its own
  }

  // Every other flash given two of the seed's properties.
  void follow(Routine from, const FlashState& s) {
    const bool two = sweep::is_two_phase(s);
    // T and P fix a pure fluid's two-phase state no more than its line.
    if (from != Routine::TP && !(components() == 1 && two)) call(Routine::TP, s.T, s.P, s);
    call(Routine::PH, s.P, s.h, s);
    call(Routine::PS, s.P, s.s, s);
    root_pair(Routine::TH, s.h, s);
    root_pair(Routine::TS, s.s, s);
    if (from != Routine::TD) call(Routine::TD, s.T, s.D, s);
    call(Routine::DH, s.D, s.h, s);
    call(Routine::DS, s.D, s.s, s);
    call(Routine::PD, s.P, s.D, s);
    call(Routine::HS, s.h, s.s, s);
    if (!two) return;
    if (from != Routine::TQ) call(Routine::TQ, s.T, s.q, s);
    if (from != Routine::PQ) call(Routine::PQ, s.P, s.q, s);
    saturation_calls(s);
  }

  // One of TH's and TS's two roots must be the seed.
  void root_pair(Routine r, double b, const FlashState& s) {
    std::optional<FlashState> other;
    const bool lower = call(r, s.T, b, s, 1, &other), higher = call(r, s.T, b, s, 2, &other);
    if (lower || higher) return;
    std::string what = "seed " + state_text(s), kind = "no-root-is-seed";
    if (past_liquid_extremum(r, s)) {
      kind = "third-root";
    } else if (other && dilute_pair(r, *other, s, what)) {
      kind = "dilute";
    }
    tally_.findings.push_back({f_.name, kind, sweep::routine_name(r),
                               std::string(sweep::routine_name(r)) + "(" + full(s.T) + ", " + full(b) + ") [" +
                                   region_ + "]",
                               what, 1});
  }

  // A gas answer at the seed's T whose h (s for TS) differs from the seed's
  // by less than kReproduce of its scale: at a density near zero h hardly
  // depends on it (D dh/dD some 1e-12 of h at 1e-12 mol/dm3), so T and h fix
  // D to no better than the two states share. The change of h over the
  // densities, and that over the whole way to 1e-3 of the seed's density,
  // are added to what. The answer may be the saturated vapour at that T (q
  // exactly 1): a seed some 1e-3 lighter shares its h as closely.
  bool dilute_pair(Routine r, const FlashState& o, const FlashState& s, std::string& what) const {
    if ((sweep::is_two_phase(o) && o.q != 1.0) || sweep::is_two_phase(s) || o.T != s.T) return false;
    const auto value = [&](double D) {
      double p = 0, e = 0, h = 0, en = 0, g = 0;
      valmeko::PEHSG(s.T, D, f_.z, p, e, h, en, g);
      return r == Routine::TS ? en : h;
    };
    const double scale = r == Routine::TS ? std::max(std::fabs(s.s), kGasConstant)
                                          : std::max(std::fabs(s.h), kGasConstant * f_.Tc);
    const double change = std::fabs(value(o.D) - value(s.D)) / scale;
    if (!(change <= kReproduce)) return false;
    what += " | answer " + state_text(o) + " | its value moves by " + brief(change) + " of its scale, by " +
            brief(std::fabs(value(1e-3 * s.D) - value(s.D)) / scale) + " down to 1e-3 of the seed's density";
    return true;
  }

  // A pure fluid's liquid seed whose h or s falls with density at its T where
  // the saturated liquid's rises (water near 0 C at 20-35 MPa, past its
  // entropy maximum): the isotherm holds three roots, of which the root flag
  // chooses the lowest-density one and the one next to the saturated liquid.
  bool past_liquid_extremum(Routine r, const FlashState& s) const {
    double P = 0, Dl = 0, Dv = 0;
    if (components() > 1 || sweep::is_two_phase(s) || !(s.T < f_.Tc) ||
        !saturation_at(s.T, f_.z, valmeko::kPhaseLiquid, P, Dl, Dv) || !(s.D > Dl))
      return false;
    const auto slope = [&](double D) {
      double p = 0, e = 0, h1 = 0, s1 = 0, h2 = 0, s2 = 0, g = 0;
      valmeko::PEHSG(s.T, D * (1 + 1e-6), f_.z, p, e, h1, s1, g);
      valmeko::PEHSG(s.T, D * (1 - 1e-6), f_.z, p, e, h2, s2, g);
      return r == Routine::TS ? s1 - s2 : h1 - h2;
    };
    return (slope(s.D) > 0) != (slope(Dl) > 0);
  }

  // Whether h and s leave the state between an answer and its seed open, both
  // two-phase or saturated (or within kNearLine in q outside a line: a phase
  // a rounding across it): next to the saturated liquid at a low pressure the
  // isenthalpic path into the dome changes s only in the second order of the
  // step (its slope v dP/dT), so the state halfway reproduces h and s to far
  // below their acceptance. The states are the feed's splits at the two ends'
  // T and quality and at their means (TQFLSH: a blend's phases move in
  // composition along the way), and the miss is that of the state halfway
  // from the mean of the ends: next to a blend's lowest temperatures a split
  // at q 3e-9 is fixed by T and q to some 1e-9 of s only, an offset shared by
  // the three. The miss, or -1 where the states are not of that kind.
  double halfway_miss(const FlashState& a, const FlashState& b) const {
    const auto near_line = [](const FlashState& r) { return r.q >= -kNearLine && r.q <= 1 + kNearLine; };
    if (!near_line(a) || !near_line(b)) return -1;
    const double qa = std::clamp(a.q, 0.0, 1.0), qb = std::clamp(b.q, 0.0, 1.0);
    const FlashState ends[3] = {sweep::run_flash(Routine::TQ, a.T, qa, f_.z).out,
                                sweep::run_flash(Routine::TQ, b.T, qb, f_.z).out,
                                sweep::run_flash(Routine::TQ, 0.5 * (a.T + b.T), 0.5 * (qa + qb), f_.z).out};
    if (ends[0].ierr > 0 || ends[1].ierr > 0 || ends[2].ierr > 0) return -1;
    const auto miss = [&](double FlashState::*v, double scale) {
      return std::fabs(ends[2].*v - 0.5 * (ends[0].*v + ends[1].*v)) / scale;
    };
    return std::max(miss(&FlashState::h, std::max(std::fabs(a.h), kGasConstant * f_.Tc)),
                    miss(&FlashState::s, std::max(std::fabs(a.s), kGasConstant)));
  }

  // Calls a flash after a seed; true when its answer is sound and the seed.
  // A sound TH or TS answer off the seed is handed to other.
  bool call(Routine r, double a, double b, const FlashState& s, int kr = 1,
            std::optional<FlashState>* other = nullptr) {
    const FlashCall c = sweep::run_flash(r, a, b, f_.z, kr);
    const std::string name = std::string(sweep::routine_name(r)) + (kr == 2 ? " kr 2" : "");
    ++tally_.calls[name];
    if (c.seconds > kSlowCall) add(c, "slow", "took " + brief(c.seconds) + " s", c.seconds);
    if (c.out.ierr > 0) {
      refused(name + " " + std::to_string(c.out.ierr) + " " + region_,
              std::string(sweep::routine_name(r)) + "(" + full(a) + ", " + full(b) + ") " + f_.name + ": " + c.out.herr);
      return false;
    }
    if (!sound(c, true)) return false;
    const FlashState& o = c.out;
    const double off = std::max({relative(o.T, s.T), relative(o.D, s.D),
                                 std::fabs(o.P - s.P) / std::max(s.P, 1e-3 * s.D * kGasConstant * s.T)});
    if (!(off > kOtherState)) return true;
    if (r == Routine::TH || r == Routine::TS) {  // judged by the pair
      if (other) *other = o;
      return false;
    }
    // P and D (water below its density maximum) and h and s may fix several states.
    const bool several = r == Routine::PD || r == Routine::HS;
    std::string what = "got " + state_text(o) + "; seed " + state_text(s);
    if (components() > 1) what += " | depth of P inside the envelope " + brief(depth_inside(o.T, o.P));
    const double halfway = r == Routine::HS ? halfway_miss(o, s) : -1;
    const bool unresolved = halfway >= 0 && halfway <= kUnresolved;
    if (halfway >= 0) what += " | the state halfway misses h, s by " + brief(halfway);
    add(c, unresolved ? "unresolved" : (several ? "other-root" : within_line_margin(r, o, s) ? "line-margin" : "not-seed"),
        what, off);
    return false;
  }

  // A blend's single phase from TPFLSH for a two-phase seed less than
  // kLineMargin inside the envelope: TPFLSH counts a state that near a bubble
  // or dew pressure as outside it, the resolution of those points.
  bool within_line_margin(Routine r, const FlashState& o, const FlashState& s) const {
    if (r != Routine::TP || components() == 1 || sweep::is_two_phase(o) || !sweep::is_two_phase(s)) return false;
    const double depth = depth_inside(o.T, o.P);
    return depth >= 0 && depth <= kLineMargin;
  }

  // No finding on the answer: it reproduces its inputs, its phases are in
  // equilibrium and it is stable.
  bool sound(const FlashCall& c, bool after_seed) {
    after_seed_ = after_seed;
    const FlashState& r = c.out;
    if (!std::isfinite(r.T) || !std::isfinite(r.P) || !std::isfinite(r.D) || !(r.T > 0) || !(r.D > 0) ||
        !(r.P > 0)) {
      add(c, "no-state", "ierr " + std::to_string(r.ierr) + " " + r.herr, 1);
      return false;
    }
    const bool reproduced = reproduces_inputs(c);
    const bool equilibrium = !sweep::is_two_phase(r) || phases_in_equilibrium(c);
    return reproduced && equilibrium && stable(c);
  }

  // A phase's pressure miss relative to max(p, 1e-3 D R T), less what the
  // equation resolves there (PressureResolution, as the saturated ends of the
  // flashes measure it).
  double pressure_miss(const FlashState& r, double P, double D, const CompVec& x) const {
    const double scale = std::max(r.P, 1e-3 * D * kGasConstant * r.T);
    if (!(std::fabs(P - r.P) > kReproduce * scale)) return std::fabs(P - r.P) / scale;
    return std::max(0.0, std::fabs(P - r.P) - hunt::pressure_resolved(r.T, D, x)) / scale;
  }

  bool reproduces_inputs(const FlashCall& c) {
    const FlashState& r = c.out;
    const bool two = sweep::is_two_phase(r);
    const double Dl = two ? r.Dl : r.D, Dv = two ? r.Dv : r.D;
    const CompVec& x = two ? r.x : f_.z;
    const CompVec& y = two ? r.y : f_.z;
    double Pl = 0, Pv = 0, hl = 0, hv = 0, sl = 0, sv = 0, e = 0, g = 0;
    valmeko::PEHSG(r.T, Dl, x, Pl, e, hl, sl, g);
    valmeko::PEHSG(r.T, Dv, y, Pv, e, hv, sv, g);
    const double q = two ? r.q : 0.0;
    const double liquid = pressure_miss(r, Pl, Dl, x), vapour = pressure_miss(r, Pv, Dv, y);
    const double misses[4] = {std::max(liquid, vapour),
                              std::fabs((1 - q) * hl + q * hv - r.h) / std::max(std::fabs(r.h), kGasConstant * f_.Tc),
                              std::fabs((1 - q) * sl + q * sv - r.s) / std::max(std::fabs(r.s), kGasConstant),
                              relative(1 / ((1 - q) / Dl + q / Dv), r.D)};
    const char* names[4] = {"P", "h", "s", "D"};
    std::string what;
    double worst = 0;
    for (int k = 0; k < 4; ++k) {
      if (misses[k] <= kReproduce) continue;
      what += std::string(what.empty() ? "" : " ") + names[k] + " " + brief(misses[k]);
      worst = std::max(worst, misses[k]);
    }
    if (worst == 0) return true;
    if (misses[0] > kReproduce) what += " (liquid " + brief(liquid) + ", vapour " + brief(vapour) + ")";
    add(c, "misses-inputs", what + "; got " + state_text(r), worst);
    return false;
  }

  bool phases_in_equilibrium(const FlashCall& c) {
    const FlashState& r = c.out;
    const sweep::PhaseBalance b = sweep::phase_balance(r, f_.z);
    if (b.balance > kReproduce) add(c, "balance", "gap " + brief(b.balance) + "; got " + state_text(r), b.balance);
    if (!(b.fugacity <= kFugacity)) add(c, "fugacity", "gap " + brief(b.fugacity) + "; got " + state_text(r), b.fugacity);
    return b.balance <= kReproduce && b.fugacity <= kFugacity;
  }

  bool stable(const FlashCall& c) {
    if (!sweep::is_two_phase(c.out)) return components() == 1 ? pure_outside_dome(c) : blend_stable(c);
    return components() == 1 ? pure_split_is_saturation(c) : blend_split_is_tp_split(c);
  }

  bool pure_outside_dome(const FlashCall& c) {
    const FlashState& r = c.out;
    double P = 0, Dl = 0, Dv = 0;
    if (!(r.T < f_.Tc)) return !(r.T < kLoopReach * f_.Tc) || stable_root(c);
    if (!saturation_at(r.T, f_.z, valmeko::kPhaseLiquid, P, Dl, Dv)) return true;
    if (!(r.D > Dv * (1 + kInsideDome) && r.D < Dl * (1 - kInsideDome))) return true;
    add(c, "inside-dome", "saturated Dv " + brief(Dv) + " Dl " + brief(Dl) + "; got " + state_text(c.out),
        std::min(r.D / Dv - 1, 1 - r.D / Dl));
    return false;
  }

  // A pure fluid's single phase above the file's critical temperature: the
  // stable root of its isotherm at its own pressure (the equation's own
  // critical point may lie higher, and its loop with it).
  bool stable_root(const FlashCall& c) {
    const FlashState& r = c.out;
    const double depth = hunt::unstable_root_depth(r.T, r.D, r.P, f_.z, f_.Dmax);
    if (!(depth > kInsideDome)) return true;
    add(c, "inside-loop", (depth == 1 ? std::string("dP/dD not positive") : "another root's g lower by " + brief(depth) + " R T") +
                              "; got " + state_text(r), depth);
    return false;
  }

  bool blend_stable(const FlashCall& c) {
    const FlashState& r = c.out;
    CompVec W{};
    if (valmeko::stability_with_trial(r.T, r.P, f_.z, r.D, W) != valmeko::PhaseStability::kUnstable) return true;
    const double depth = depth_inside(r.T, r.P);
    if (depth < kInsideDome) return true;  // on a line within the saturation's resolution
    // Or within what the state resolves of its P (a stiff liquid's at 0.01
    // kPa to some 1e-7 of it).
    if (depth < kInsideDome + hunt::unresolved_depth(r.T, r.P, r.D, f_.z)) return true;
    add(c, "unstable", "tangent plane; depth " + brief(depth) + "; got " + state_text(r), depth);
    return false;
  }

  bool pure_split_is_saturation(const FlashCall& c) {
    const FlashState& r = c.out;
    double P = 0, Dl = 0, Dv = 0;
    if (!saturation_at(r.T, f_.z, valmeko::kPhaseLiquid, P, Dl, Dv)) return true;
    const double off = std::max({relative(r.P, P), relative(r.Dl, Dl), relative(r.Dv, Dv)});
    if (off <= kSaturation) return true;
    add(c, "two-phase-not-SATT", "SATT P " + brief(P) + " Dl " + brief(Dl) + " Dv " + brief(Dv) + "; got " +
        state_text(r), off);
    return false;
  }

  bool blend_split_is_tp_split(const FlashCall& c) {
    const FlashState& r = c.out;
    const FlashCall tp = sweep::run_flash(Routine::TP, r.T, r.P, f_.z);
    if (tp.out.ierr > 0) return true;
    if (sweep::is_two_phase(tp.out)) {
      const double off = std::max({gap(tp.out.x, r.x), gap(tp.out.y, r.y), relative(r.Dl, tp.out.Dl),
                                   relative(r.Dv, tp.out.Dv)});
      if (off <= kSamePhases) return true;
      add(c, "two-phase-not-TP", "TP " + state_text(tp.out) + "; got " + state_text(r), off);
      return false;
    }
    const double depth = depth_inside(r.T, r.P);
    if (depth <= kInsideDome) return true;
    add(c, "two-phase-TP-single", "depth " + brief(depth) + "; TP " + state_text(tp.out) + "; got " + state_text(r),
        depth);
    return false;
  }

  // Depth of P inside the envelope of the fluid at T (hunt::depth_inside).
  double depth_inside(double T, double P) const { return hunt::depth_inside(T, P, f_.z); }

  // SATT, SATP and SATD on a two-phase seed's line (a blend's only when the
  // seed is on it, q 0 or 1) must return the seed's T and P.
  void saturation_calls(const FlashState& s) {
    const bool pure = components() == 1;
    if (!pure && s.q != 0.0 && s.q != 1.0) return;
    const int kph = pure || s.q == 0.0 ? valmeko::kPhaseLiquid : valmeko::kPhaseVapour;
    const double D = kph == valmeko::kPhaseLiquid ? s.Dl : s.Dv;  // the phase of composition z
    double P = 0, T = 0, Dl = 0, Dv = 0;
    CompVec x{}, y{};
    int ierr = 0, kr = 0;
    std::string herr;
    valmeko::SATT(s.T, f_.z, kph, P, Dl, Dv, x, y, ierr, herr);
    saturation_answer("SATT", {hunt::SaturationGiven::kTemperature, s.T, s.T, P, kph}, P, s.P, ierr, herr, s);
    valmeko::SATP(s.P, f_.z, kph, T, Dl, Dv, x, y, ierr, herr);
    saturation_answer("SATP", {hunt::SaturationGiven::kPressure, s.P, T, s.P, kph}, T, s.T, ierr, herr, s);
    valmeko::SATD(D, f_.z, valmeko::kPhaseNotGiven, kr, T, P, Dl, Dv, x, y, ierr, herr);
    // Water's liquid densities near 4 C are saturated at two temperatures:
    // SATD answers the warmer unless asked for the colder.
    if (ierr <= 0 && pure && relative(T, s.T) > kSaturation)
      valmeko::SATD(D, f_.z, valmeko::kPhaseLiquidUnchecked, kr, T, P, Dl, Dv, x, y, ierr, herr);
    saturation_answer("SATD", {hunt::SaturationGiven::kDensity, D, T, P, kr}, T, s.T, ierr, herr, s);
  }

  // A saturation routine's answer (T, P on the side kph) to its given value.
  struct SaturationAnswer {
    hunt::SaturationGiven given;
    double value, T, P;
    int kph;
  };

  // An answer off the seed is another root of the input (a pure fluid's
  // liquid density also a vapour's elsewhere on the line, water's liquid
  // saturated at two temperatures) when it gives the input back through the
  // line at its own T or P; otherwise a finding.
  void saturation_answer(const char* name, const SaturationAnswer& a, double got, double seed, int ierr,
                         const std::string& herr, const FlashState& s) {
    ++tally_.calls[name];
    if (ierr > 0) {
      refused(std::string(name) + " " + std::to_string(ierr) + " " + region_,
              std::string(name) + "(" + full(a.value) + ") " + f_.name + ": " + herr);
      return;
    }
    if (relative(got, seed) <= kSaturation) return;
    const double miss = hunt::round_trip_miss(a.given, a.value, a.T, a.P, f_.z, a.kph);
    tally_.findings.push_back({f_.name, miss <= kReproduce ? "other-root" : "not-seed", name,
                               std::string(name) + "(" + full(a.value) + ") ierr " + std::to_string(ierr) + " [" +
                                   region_ + "]",
                               "got " + brief(got) + " for " + brief(seed) + " " + herr + "; seed " + state_text(s) +
                                   " | the answer gives its input back to " + brief(miss),
                               relative(got, seed)});
  }

  void refused(const std::string& key, const std::string& call) {
    if (tally_.refusals[key]++ == 0) tally_.first_refused[key] = call;
  }

  void add(const FlashCall& c, const std::string& kind, const std::string& what, double size) {
    const bool root_flag = c.routine == Routine::TH || c.routine == Routine::TS;
    const std::string call = std::string(sweep::routine_name(c.routine)) + "(" + full(c.a) + ", " + full(c.b) + ")" +
                             (root_flag ? " kr " + std::to_string(c.kr) : "") + " ierr " +
                             std::to_string(c.out.ierr) + " [" + region_ + (after_seed_ ? "" : " seed") + "]";
    tally_.findings.push_back({f_.name, kind, sweep::routine_name(c.routine), call, what, size});
  }

  const Frame& f_;
  std::mt19937_64 rng_;
  Tally& tally_;
  std::string region_;
  bool after_seed_ = false;
};

bool frame_of(const std::string& folder, const sweep::SweepFluid& fluid, Frame& f, std::string& message) {
  f.name = fluid.name;
  if (!sweep::load_fluid(folder, fluid, f.z, message)) return false;
  int ierr = 0;
  valmeko::CRITMX(f.z, f.Tc, f.Pc, f.Dc, ierr, message);
  if (ierr > 0) return false;
  double tmin = 0, tmax = 0, dmax = 0, pmax = 0;
  valmeko::MODLIMIT("EOS", f.z, tmin, tmax, dmax, pmax);
  // As the consistency sweep: from the triple point where the equation
  // reaches below it, 0.4 Tc for a model without a lower limit.
  const bool pure = components() == 1;
  const double ttp = pure ? valmeko::FLDCONST.ttpn[1] : 0.0;
  if (tmin <= 0.0) tmin = ttp > 0.0 ? ttp : 0.4 * f.Tc;
  f.Tlow = std::max(tmin, ttp);
  f.Thigh = tmax > 0 ? std::min(tmax, 3 * f.Tc) : 1.5 * f.Tc;
  f.Pmax = pmax > 0 ? pmax : 3 * f.Pc;
  f.Dmax = dmax > 0 ? dmax : 3 * f.Dc;
  f.Plow = std::max(1e-6 * f.Pc, 1.001 * (pure ? valmeko::FLDCONST.ptpn[1] : 0.0));
  return true;
}

// Kinds whose cause is known and documented (tools/README.md): the inputs
// fix several states, or the equations do not tell the answer from the seed.
bool explained(const std::string& kind) {
  return kind == "other-root" || kind == "unresolved" || kind == "third-root" || kind == "dilute" ||
         kind == "line-margin";
}

// The findings of one class (findings or explained) by kind and routine.
void print_kinds(const char* title, const Tally& tally, bool explained_kinds, int shown) {
  std::map<std::string, std::vector<const Finding*>> by_kind;
  std::size_t total = 0;
  for (const Finding& f : tally.findings) {
    if (explained(f.kind) != explained_kinds) continue;
    by_kind[f.kind + " " + f.routine].push_back(&f);
    ++total;
  }
  std::cout << title << ": " << total << "\n";
  for (auto& [kind, list] : by_kind) {
    std::map<std::string, int> by_fluid;
    for (const Finding* f : list) ++by_fluid[f->fluid];
    std::cout << kind << ": " << list.size() << " (";
    for (const auto& [fluid, count] : by_fluid) std::cout << fluid << " " << count << " ";
    std::cout << ")\n";
    std::stable_sort(list.begin(), list.end(), [](const Finding* a, const Finding* b) { return a->size > b->size; });
    for (int i = 0; i < shown && i < static_cast<int>(list.size()); ++i) {
      std::cout << "    " << list[i]->fluid << " " << list[i]->call << " off by " << brief(list[i]->size) << ": "
                << list[i]->what << "\n";
    }
  }
}

void print(const Tally& tally, int shown) {
  std::cout << "calls:";
  for (const auto& [name, count] : tally.calls) std::cout << " " << name << " " << count << ",";
  std::cout << "\nrefusals (routine, error, region: count):\n";
  for (const auto& [key, count] : tally.refusals) {
    std::cout << "  " << key << ": " << count << ", first " << tally.first_refused.at(key) << "\n";
  }
  print_kinds("findings", tally, false, shown);
  print_kinds("explained", tally, true, shown);
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder = PROJECT_DATA_DIR "/fluids";
  int states = kDefaultStates, shown = kDefaultShown;
  unsigned long long base = 47;
  std::vector<std::string> names;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool value = i + 1 < argc;
    if (arg == "--folder" && value) folder = argv[++i];
    else if (arg == "--n" && value) states = std::atoi(argv[++i]);
    else if (arg == "--seed" && value) base = std::strtoull(argv[++i], nullptr, 10);
    else if (arg == "--show" && value) shown = std::atoi(argv[++i]);
    else names.push_back(arg);
  }
  if (names.empty()) names = kDefaultFluids;
  Tally tally;
  const std::clock_t start = std::clock();
  for (std::size_t k = 0; k < names.size(); ++k) {
    sweep::SweepFluid fluid;
    Frame frame;
    std::string message = "unknown fluid";
    if (sweep::find_fluid(folder, names[k], fluid) && frame_of(folder, fluid, frame, message)) {
      Hunt(frame, base * 1000003ULL + k, tally).run(states);
    } else {
      std::cerr << names[k] << ": " << message << "\n";
    }
  }
  print(tally, shown);
  std::cout << "processor time: " << brief(static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC) << " s\n";
  return 0;
}
