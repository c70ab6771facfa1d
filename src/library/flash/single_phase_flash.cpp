// Single-phase flash for a pair of properties: temperature codes iterate the
// density at fixed temperature; pressure codes iterate the density in an outer
// loop and take the temperature at each density from DBFL1.
#include <algorithm>
#include <cmath>

#include "library/auxiliary/ancillary.h"
#include "library/auxiliary/inverse.h"
#include "library/eos/limits_check.h"
#include "library/eos/pressure.h"
#include "library/flash/argument_checks.h"
#include "library/flash/density_solver.h"
#include "library/flash/enthalpy_entropy_newton.h"
#include "library/flash/input_codes.h"
#include "library/flash/iteration_history.h"
#include "library/flash/pressure_caloric_newton.h"
#include "library/flash/root_find.h"
#include "library/flash/single_phase_flash.h"
#include "library/properties/caloric.h"
#include "library/properties/derivative_sets.h"
#include "library/properties/pressure.h"
#include "library/properties/state_checks.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/services/errors.h"
#include "library/services/flash_flags.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/fluid_codes.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

// One solve of ABFL1: the normalised inputs and the working state.
struct AbWork {
  std::string ncode;
  char c1 = ' ', c2 = ' ';
  int k1 = 0, k2 = 0;
  double a2 = 0.0, b2 = 0.0;
  const CompVec* x = nullptr;
  int kph = 0, kguess = kNoStartValues;
  int icomp = 0;
  double Tc = 0.0, Pc = 0.0, Dc = 0.0, Tmin = 0.0, Tmax = 0.0, Dmax = 0.0, Pmax = 0.0;
  double scale = 1.0;
  int flag = -1;  // variant of the pressure codes: >= 0 pressure residual, < 0 caloric residual
  double T = 300.0, P = 0.0, D = 0.0, D2 = 0.0;
  IterState it;
  int ierr = 0;
  std::string herr;
};

double caloric(const AbWork& w, double T, double D) {
  if (T <= 0.0) return 0.0;
  return CaloricProperty(w.c2 == 'E' || w.c2 == 'H' ? w.c2 : 'S', T, D, *w.x);
}

bool water_like(const AbWork& w) { return w.icomp > 0 && is_water_code(FLDCONST.ifluidid[w.icomp]); }

// Progress counter: rises while the residual halves, drops to 0 when it grows fivefold.
struct Progress {
  double r_prev = 1e20, r_prev2 = 1e20;
  int c = 1;
  void update() {
    if (r_prev < 0.5 * r_prev2) ++c;
    else if (r_prev > 5.0 * r_prev2) c = 0;
  }
  void push(double g) { r_prev2 = r_prev, r_prev = std::abs(g); }
};

// Common convergence test; ierr is reset to 0 before it.
bool converged(AbWork& w, double g, int i, double tol) {
  if (w.ierr == kSinglePhaseAtDNotConverged && w.T == 300.0) return false;
  w.ierr = 0;
  const double q = std::abs(g / w.scale);
  return i > 1 && (q < tol || (q < 1000.0 * tol && w.D < 1e-4) || (q < 1e6 * tol && w.D < 1e-6));
}

// The next density from the history; D2 replaces the first proposal.
void next_density(AbWork& w, int i) {
  ITERPRED(i == 1 ? iterpred::kRecord : iterpred::kPredict, iterpred::kKeepPositive, iterpred::kStallLoose, w.it.xh,
           w.it.fh, w.D, i, w.it.count, w.it.haveNeg, w.it.havePos);
  if (i == 1) w.D = w.D2;
  if (w.D > 10000.0) w.D /= 100.0;
}

// Temperature codes: density between Dlo and Dhi at the given T. True on convergence.
bool solve_temperature_code(AbWork& w, double dlo, double dhi) {
  if (dlo <= 0.0 && w.c2 == 'S') dlo = 1e-20;
  w.it.xh[hist::kLowBound] = dlo;
  w.it.xh[hist::kHighBound] = dhi;
  double tol = 1e-12;
  for (double d : {dlo, dhi}) {
    w.D = d;
    const double g = w.b2 - caloric(w, w.T, d);
    if (std::abs(g / w.scale) < tol) return true;
    w.it.xh[hist::kNewest] = d;
    w.it.fh[hist::kNewest] = g;
    double dd = d;
    ITERPRED(iterpred::kRecord, iterpred::kKeepPositive, iterpred::kStallLoose, w.it.xh, w.it.fh, dd, 0, w.it.count,
             w.it.haveNeg, w.it.havePos);
  }
  w.D = 0.7 * dlo + 0.3 * dhi;
  w.D2 = 0.5 * (dlo + dhi);
  for (int i = 1; i <= 200; ++i) {
    TOLX10(tol, i, 10, 13, 16, 21, 30);
    if (i % 10 == 0) {
      w.it.count = i / 10 > 10 ? i / 10 - 10 : i / 10;
      ITERPRED(iterpred::kSubdivideBounds, iterpred::kKeepPositive, iterpred::kStallLoose, w.it.xh, w.it.fh, w.D, i,
               w.it.count, w.it.haveNeg, w.it.havePos);
    }
    if (i % 50 == 0) w.it.haveNeg = w.it.havePos = false;
    w.it.xh[hist::kNewest] = w.D;
    const double g = w.b2 - caloric(w, w.T, w.D);
    w.it.fh[hist::kNewest] = g;
    if (converged(w, g, i, tol)) return true;
    next_density(w, i);
  }
  return false;
}

// Start values of the pressure codes; may set the variant flag to 1.
void pressure_code_start(AbWork& w, int& flag) {
  const double yc = w.Tc > 0.0 ? caloric(w, w.Tc, w.Dc) : 0.0;
  int ierr = 0;
  std::string herr;
  const bool pseudo_pure = w.icomp > 0 && LIBFLAGS.ppfflag[w.icomp] == 1;
  const bool given = w.kguess == kStartValuesGiven;
  const bool ideal_start = w.P < w.Pc / 20.0 && (w.c2 == 'H' || w.c2 == 'E') &&
                           ((!given && w.b2 > yc) || (given && w.kph == kPhaseVapour));
  if (ideal_start) {
    w.T = root_find({.property = w.k2, .target = w.b2}, *w.x, 300.0, 0.0, herr).T;
    w.D = w.P / (GASCONST.rxgas * w.T);
    if (flag == -1) flag = 1;
  } else if (given) {
    // the caller's T and D
  } else if (w.icomp > 0 && !pseudo_pure) {
    w.D = w.Dc;
    if (yc > w.b2 && w.kph != kPhaseVapour) {
      TSATXA(w.k2, w.b2, *w.x, w.T, w.D, ierr, herr);
      if (w.D <= 0.0) w.D = w.Dc;
    } else if (w.P < w.Pc) {
      TSATP(w.P, *w.x, w.T, ierr, herr);
      DVSATMX(w.T, *w.x, w.D, ierr, herr);
    } else if (std::abs(DIVZ(w.b2 - yc, yc)) < 0.2) {
      w.D = 1.5 * w.Dc;
    }
  } else {
    const double y0 = w.Tmin > 0.0 ? caloric(w, w.Tmin, w.Dmax) : 0.0;
    w.D = (w.b2 > yc && w.P < w.Pc) ? w.Dc / 5.0 : std::min(w.Dmax, 5.0 * w.Dc);
    if (w.P > w.Pc) w.D = 3.0 * w.Dc;
    const double f = DIVZ(w.b2 - y0, yc - y0);
    if (yc > w.b2 && f > 0.0 && f < 1.0) w.D = f * w.Dc + (1.0 - f) * w.Dmax;
  }
  if (flag == -1) {
    CaloricDerivatives dh{};
    JTPROP(w.T, w.D, *w.x, dh);
    if (dh[5] > -1.0 || w.P > w.Pc || (water_like(w) && w.D > 45.0)) flag = 1;
  }
  w.D2 = w.b2 > yc ? 0.9 * w.D : 1.01 * w.D;
}

// Temperature at the current density by the variant; returns the residual.
double pressure_code_residual(AbWork& w, int flag) {
  double pcalc = 0.0;
  if (flag >= 0) {
    DBFL1(w.D, w.b2, *w.x, std::string("D") + w.c2, w.T, pcalc, w.ierr, w.herr);
    return w.a2 - pcalc;
  }
  DBFL1(w.D, w.a2, *w.x, "DP", w.T, pcalc, w.ierr, w.herr);
  return w.b2 - caloric(w, w.T, w.D);
}

bool unstable(int code) { return code == kNegativePressureSlope || code == kPositiveDensitySlope; }

// A density that the temperature solve rejected is moved by attempt number j.
void move_density(AbWork& w, int i, int j, int c, double dstart) {
  if (w.it.count >= 10) {
    w.it.fh[hist::kNegBest] = -1e20, w.it.fh[hist::kPosBest] = 1e20;
    w.it.count = 1;
  }
  if (w.it.haveNeg && w.it.havePos) {
    ITERPRED(iterpred::kSubdivide, iterpred::kKeepPositive, iterpred::kStallLoose, w.it.xh, w.it.fh, w.D, i, w.it.count,
             w.it.haveNeg, w.it.havePos);
    return;
  }
  // The vapour's branch lies below every density at which the state is
  // mechanically unstable: a vapour moves down only.
  if (w.kph == kPhaseVapour && unstable(w.ierr)) {
    w.D = 0.5 * std::min(w.D, dstart);
    return;
  }
  const double newest = w.it.xh[hist::kNewest];
  if (j == 1 && c > 2) {
    w.D = 0.5 * (newest + w.D);
  } else if (j == 4) {
    w.D = 0.5 * (dstart + newest);
  } else if (j == 7 && w.P < w.Pc / 1000.0) {
    w.D /= 10000.0;
  } else if (j == 8 && w.P < w.Pc / 10.0) {
    w.D = 3.0 * w.Dc;
  } else {
    const double f = 0.1 * j / (std::max(c - 2, 0) + 1);
    if (j % 2 == 0) {
      w.D = w.D >= w.Dc ? (1.0 - f) * dstart : dstart / std::pow(10.0, 0.25 * j);
    } else {
      w.D = (1.0 + f) * dstart;
    }
    if (w.D < w.Dc && w.kph == kPhaseLiquid) w.D = (1.0 + 0.05 * i + 0.2 * j) * w.Dc;
  }
}

enum class Step { kResidual, kStop };

// Finds a density at which the temperature solve gives a stable state.
Step pressure_code_step(AbWork& w, int i, int c, int flag, double& g) {
  double dstart = w.D;
  for (int j = 1; j <= 10; ++j) {
    bool accepted = false;
    for (int attempt = 1; attempt <= 3; ++attempt) {
      g = pressure_code_residual(w, flag);
      if (w.ierr == kNonPositiveDensityOrPressure) return Step::kStop;
      if (!StopsTheCall(w.ierr)) {
        double dtest = 0.0;
        int check = 0;
        std::string hcheck;
        CHECKSTATE(kPhaseNotGiven, kPhaseNotGiven, w.T, w.D, *w.x, dtest, check, hcheck);
        if (!unstable(check)) {
          accepted = true;
          break;
        }
        w.ierr = check;
      } else if (!unstable(w.ierr)) {
        break;
      }
      if (attempt <= 2) w.D *= w.kph == kPhaseVapour ? 0.5 : 2.0;
      dstart *= 1.05;
    }
    if (accepted || (w.ierr == kPositiveResidualEnergy && w.T > 1500.0) ||
        (w.ierr == kPositiveTemperatureCrossDerivative && water_like(w)))
      return Step::kResidual;
    move_density(w, i, j, c, dstart);
  }
  w.D = dstart;
  return Step::kResidual;
}

enum class Outcome { kConverged, kFailed, kStopped };

// The density iteration closes in from one side only, each step cutting the
// residual some fourfold: a compressed liquid above a blend's envelope took
// twenty temperature solves. Newton on T and D together from the iteration's
// first stable state lands in a few steps; taken only when it converges on a
// state the stability check lets through, as the iteration's steps are, else
// the iteration goes on from that state.
bool newton_from_first_state(AbWork& w) {
  double t = w.T, d = w.D, dtest = 0.0;
  if (!PressureCaloricNewton(w.c2, w.P, w.b2, *w.x, t, d)) return false;
  int check = 0;
  std::string hcheck;
  CHECKSTATE(kPhaseNotGiven, kPhaseNotGiven, t, d, *w.x, dtest, check, hcheck);
  if (unstable(check)) return false;
  w.T = t, w.D = d, w.ierr = 0;
  return true;
}

Outcome iterate_pressure_code(AbWork& w, int flag, int first_iteration) {
  double tol = 1e-12;
  Progress progress;
  for (int i = first_iteration; i <= 50; ++i) {
    TOLX10(tol, i, 10, 13, 16, 21, 30);
    progress.update();
    if (i == 35 && progress.c < 5) {
      w.D = 1e-4;
      w.it.haveNeg = w.it.havePos = false;
    }
    double g = 0.0;
    if (pressure_code_step(w, i, progress.c, flag, g) == Step::kStop) return Outcome::kStopped;
    if (i == first_iteration && !StopsTheCall(w.ierr) && newton_from_first_state(w)) return Outcome::kConverged;
    w.it.xh[hist::kNewest] = w.D;
    w.it.fh[hist::kNewest] = g;
    progress.push(g);
    if (converged(w, g, i, tol)) return Outcome::kConverged;
    next_density(w, i);
  }
  return Outcome::kFailed;
}

void reset_history(AbWork& w) {
  double x0 = 0.0;
  ITERPRED(iterpred::kReset, iterpred::kKeepPositive, iterpred::kStallLoose, w.it.xh, w.it.fh, x0, 0, w.it.count,
           w.it.haveNeg, w.it.havePos);
}

void report_248(AbWork& w) {
  const double v1 = w.c1 == 'P' ? w.a2 / 1000.0 : w.a2;
  const double v2 = w.c2 == 'P' ? w.b2 / 1000.0 : w.b2;
  ERRSET(kSinglePhaseFlashNotConverged, 0, w.ncode, " ", v1, v2, 0.0, w.ierr, w.herr);
}

// Pressure codes in both variants: the pressure residual or the caloric one.
void solve_pressure_code(AbWork& w, double T0, double D0) {
  int& flag = w.flag;
  for (;;) {
    w.T = T0, w.D = D0;
    reset_history(w);
    pressure_code_start(w, flag);
    const Outcome outcome = iterate_pressure_code(w, flag, 1);
    if (outcome != Outcome::kFailed) return;
    flag = -2 * flag;
    if (std::abs(flag) > 2) break;
  }
  report_248(w);
}

// A rejected temperature of the entropy-enthalpy code: the density moves
// without a residual, by a step that grows with the iteration number.
void move_sh_density(AbWork& w, int i) {
  const double newest = w.it.xh[hist::kNewest], previous = w.it.xh[hist::kPrevious];
  if (w.D < 1.5 * w.Dc) w.D *= 0.5;
  else if (i <= 2 || newest == 0.0 || newest <= previous) w.D *= 1.2;
  else w.D = 0.5 * (newest + previous);
  if (w.D > 100.0) w.D = 2.0 * w.Dc;
  w.D *= 1.0 + (i % 2 == 0 ? -i : i) / 100.0;
}

// Newton step on h at constant s from the density Dl of the last point; E is
// (dh/dD) at constant s there.
double sh_newton_step(const AbWork& w, double proposal, double Dl, double h, double E) {
  if (proposal > 2.0 * w.Dc && w.T < w.Tc) return Dl - (h - w.b2) / E;
  constexpr double kMaxFraction = 0.9900000095367432;  // single-precision 0.99
  const double Dn = std::exp(std::log(Dl) - (h - w.b2) / (E * Dl));
  double step = Dl - Dn;
  if (std::abs(step) > kMaxFraction * Dl) step = std::copysign(kMaxFraction * Dl, step);
  return Dl - step;
}

// Entropy and enthalpy given ("SH"): the density is iterated, the temperature
// at each density taken from the entropy (DBFL1 "DS") and the residual formed
// in the enthalpy. True on convergence.
bool solve_entropy_enthalpy(AbWork& w) {
  double tprev = 300.0;
  if (w.kguess != kStartValuesGiven) {
    double sc = 0.0;
    SOFTD(w.Tc, w.Dc, *w.x, sc);
    w.D = w.a2 > sc ? w.Dc : 4.0 * w.Dc;
    if (w.Tc < 100.0) tprev = 2.0 * w.Tc;
  }
  w.D2 = 1.1 * w.D;
  double tol = 1e-12;
  int code = iterpred::kRecord;
  for (int i = 1; i <= 50; ++i) {
    TOLX10(tol, i, 10, 13, 16, 21, 30);
    double pcalc = 0.0;
    DBFL1(w.D, w.a2, *w.x, "DS", w.T, pcalc, w.ierr, w.herr);
    CaloricDerivatives dh{}, ds{};
    JTPROP(w.T, w.D, *w.x, dh);
    THCOEF(w.T, w.D, *w.x, ds);
    const double E = dh[3] - DIVZ(dh[1] * ds[3], ds[1]);
    if (StopsTheCall(w.ierr) || E < 0.0 || w.T / tprev < 0.2) {
      w.ierr = kFailedWithoutMessage;
      move_sh_density(w, i);
      continue;
    }
    tprev = w.T;
    const double h = caloric(w, w.T, w.D);
    const double g = w.b2 - h;
    w.it.xh[hist::kNewest] = w.D;
    w.it.fh[hist::kNewest] = g;
    if (converged(w, g, i, tol)) return true;
    const double Dl = w.D;
    ITERPRED(code, iterpred::kKeepPositive, iterpred::kStallLoose, w.it.xh, w.it.fh, w.D, i, w.it.count, w.it.haveNeg,
             w.it.havePos);
    code = iterpred::kPredict;
    if (i == 1) w.D = w.D2;
    if (w.D > 10000.0) w.D /= 100.0;
    if (i >= 5) w.D = sh_newton_step(w, w.D, Dl, h, E);
  }
  return false;
}

// A pure fluid beyond the maximum density of its equation with dP/dD < 0 is
// restarted from a saturated estimate. Returns true when that start exists.
bool saturated_restart(AbWork& w) {
  if (w.icomp == 0 || w.D <= FLDCONST.deos[w.icomp]) return false;
  double dpdd = 0.0;
  PDERD(w.T, w.D, *w.x, dpdd);
  if (dpdd >= 0.0) return false;
  const int kind = w.c2 == 'H' ? kGuessGivenH : (w.c2 == 'S' ? kGuessGivenS : kGuessGivenE);
  double p = w.P, h = w.b2, s = w.b2, d2 = 0.0;
  CompVec xinc{};
  int ierr = 0;
  std::string herr;
  SATGUESS(kPhaseLiquid, kind, kGuessUsual, 0, *w.x, w.T, p, w.D, h, s, d2, xinc, ierr, herr);
  reset_history(w);
  return ierr <= 0;
}

bool caloric_letter(char c) { return c == 'H' || c == 'S' || c == 'E'; }

// With start values from the caller (a saturated state of the phase asked
// for), Newton on T and D together usually lands in a few steps.
bool newton_from_start(AbWork& w) {
  if (w.kguess != kStartValuesGiven || w.c1 != 'P' || !caloric_letter(w.c2)) return false;
  return PressureCaloricNewton(w.c2, w.P, w.b2, *w.x, w.T, w.D);
}

// The density iteration stops on a residual of about 1e-12 of max(|b|, 1000),
// which leaves a liquid's pressure some 1e-7 off: Newton on T and D finishes it.
void polish_pressure_code(AbWork& w) {
  if (StopsTheCall(w.ierr) || w.c1 != 'P' || !caloric_letter(w.c2)) return;
  PressureCaloricNewton(w.c2, w.P, w.b2, *w.x, w.T, w.D);
}

// The density test of the pressure codes scales the pressure's residual by
// the caloric one's and loosens below 1e-4 mol/dm3, so that it passes a
// dilute state whatever its pressure (and, below 1e-6, an entropy some 50 %
// off): the polish alone makes a dilute answer right. One that still misses
// its inputs by more than kDiluteMiss is refused. Only a dilute state is
// judged so: a stiff liquid's pressure at a few nPa is known only to the
// digits its density leaves it.
constexpr double kDiluteFraction = 1e-2;  // of the critical density, below which a state is dilute
constexpr double kDiluteMiss = 1e-9;      // relative, as the polish measures it

void refuse_dilute_miss(AbWork& w) {
  if (StopsTheCall(w.ierr) || w.c1 != 'P' || !caloric_letter(w.c2) || !(w.D < kDiluteFraction * w.Dc)) return;
  if (!(PressureCaloricMiss(w.c2, w.P, w.b2, *w.x, w.T, w.D) <= kDiluteMiss)) report_248(w);
}

// The density iteration stops on the same scaled residual; where the value
// hardly changes with density (a dilute gas) that leaves D, and so P, some
// 1e-5 off. Newton on D, within the bracket of the branch, finishes it.
void polish_temperature_code(AbWork& w, double dlo, double dhi) {
  CaloricNewtonDensity(w.c2, w.T, w.b2, *w.x, dlo, dhi, w.D);
}

// Below 1e-6 mol/dm3 the density iteration stops on a residual a million
// times looser, which left a dilute gas's h up to 8 % off (T 773.67 K for a
// nitrogen state at 725.27 K): Newton on T and D finishes it.
void polish_entropy_enthalpy(AbWork& w) { EnthalpyEntropyNewton(w.b2, w.a2, *w.x, w.T, w.D); }

// The codes solved without an iteration on T and D (temperature-density,
// temperature-pressure, density first) and the codes refused; false for the
// others.
bool solved_directly(AbWork& w, const std::string& code, int& ierr, std::string& herr) {
  if (w.ncode == "TD") {
    PRESTD(w.T, w.D, *w.x, w.P);
  } else if (w.ncode == "TP") {
    // The density given stays where kph 0 finds none without a start value.
    const DensityResult found = DensityAtTP(w.T, w.P, *w.x, RootOfCode(w.kph), std::nullopt, herr);
    ierr = found.ierr;
    if (found.ierr != kDensityPhaseIllegal) w.D = found.D;
  } else if (w.c1 == 'D') {
    double pout = 0.0;
    DBFL1(w.D, w.b2, *w.x, w.ncode, w.T, pout, ierr, herr);
    if (w.ncode != "DP") w.P = pout;
  } else if (w.ncode == "SE" || w.c2 == 'Q' || w.c1 == 'E' || w.c1 == 'H') {
    ERRSET(kInvalidInput, 0, "ABFL1", code, 0.0, 0.0, 0.0, ierr, herr);
  } else {
    return false;
  }
  return true;
}

// The fluid's limits and the scale of the second input's residual, before
// the first pass.
void prepare_iteration(AbWork& w) {
  PURECMP(*w.x, w.icomp);
  SATMAXTP(w.icomp, *w.x, w.Tc, w.Pc, w.Dc, w.ierr, w.herr);
  MODLIMIT("EOS", *w.x, w.Tmin, w.Tmax, w.Dmax, w.Pmax);
  reset_history(w);
  const double floor = w.c2 == 'E' || w.c2 == 'H' || w.c2 == 'S' ? 1000.0 : 1.0;
  w.scale = std::abs(w.b2) > floor ? w.b2 : floor;
  w.ierr = 0;
}

// The first pass: temperature codes within the density bounds dlo and dhi,
// entropy-enthalpy, and the pressure codes from the caller's start or not.
void first_pass(AbWork& w, double dlo, double dhi) {
  prepare_iteration(w);
  if (w.c1 == 'T') {
    if (!solve_temperature_code(w, dlo, dhi)) report_248(w);
    else if (caloric_letter(w.c2)) polish_temperature_code(w, dlo, dhi);
  } else if (w.ncode == "SH") {
    if (!solve_entropy_enthalpy(w)) report_248(w);
    else polish_entropy_enthalpy(w);
  } else if (!newton_from_start(w)) {
    solve_pressure_code(w, w.T, w.D);
    polish_pressure_code(w);
  }
}

// The iteration on T and D within the density bounds Dlo and Dhi as given;
// a pressure code that ends on an unstable root of a pure fluid runs a second
// pass from its saturated state.
void solve_iteratively(AbWork& w, double Dlo, double Dhi) {
  double dlo = std::max(0.0, Dlo);
  if (dlo > 1000.0) dlo = 0.0;
  const double dhi = Dhi < 0.0 ? 100.0 : std::min(1000.0, Dhi);
  for (int pass = 1; pass <= 2; ++pass) {
    {
      NestingGuard nested;
      if (pass == 1) {
        first_pass(w, dlo, dhi);
      } else {
        if (iterate_pressure_code(w, w.flag, 1) == Outcome::kFailed) report_248(w);
        else polish_pressure_code(w);
      }
      refuse_dilute_miss(w);
      if (w.c1 != 'P' && w.c2 != 'P') PRESTD(w.T, w.D, *w.x, w.P);
    }
    if (AtOuterLevel()) FLSHCHK(w.ncode, w.T, w.D, w.P, *w.x, w.ierr, w.herr);
    if (pass == 2 || w.c1 != 'P' || !saturated_restart(w)) break;
  }
}

}  // namespace

void ABFL1(const std::string& code, double a, double b, const CompVec& x, int kph, int kguess, double Dlo,
           double Dhi, double& T, double& P, double& D, int& ierr, std::string& herr) {
  AbWork w;
  w.x = &x, w.kph = kph, w.kguess = kguess;
  const double T0 = T;
  double tg = 300.0, dg = 0.0, pg = 0.0;
  GETINPUTS(code, w.ncode, w.c1, w.c2, w.k1, w.k2, a, b, w.a2, w.b2, tg, dg, pg, ierr, herr);
  if (ierr > 0) {
    T = tg, D = dg, P = pg;
    return;
  }
  if (!InputsUsable(w.ncode + "FL1", {ByLetter(w.c1, w.a2), ByLetter(w.c2, w.b2)}, x, ierr, herr)) {
    ClearOutputs(T, P, D);
    return;
  }
  w.T = kguess == kNoStartValues || w.c1 == 'T' ? tg : T0;
  w.D = kguess == kStartValuesGiven && w.c1 != 'D' && w.c2 != 'D' ? D : dg;
  w.P = pg;
  if (!solved_directly(w, code, ierr, herr)) {
    solve_iteratively(w, Dlo, Dhi);
    ierr = w.ierr;
    herr = w.herr;
  }
  T = w.T, P = w.P, D = w.D;
}

namespace {

void pressure_wrapper(const char* code, double P, double b, const CompVec& x, int kph, double& T, double& D,
                      int& ierr, std::string& herr) {
  double p_out = 0.0;
  ABFL1(code, P, b, x, kph, kNoStartValues, 0.0, 0.0, T, p_out, D, ierr, herr);
}

void temperature_wrapper(const char* code, double T, double b, const CompVec& x, double Dlo, double Dhi,
                         double& D, int& ierr, std::string& herr) {
  double t = T, p = 0.0;
  ABFL1(code, T, b, x, 0, kNoStartValues, Dlo, Dhi, t, p, D, ierr, herr);
}

}  // namespace

void PHFL1(double P, double h, const CompVec& x, int kph, double& T, double& D, int& ierr, std::string& herr) {
  pressure_wrapper("PH", P, h, x, kph, T, D, ierr, herr);
}
void PSFL1(double P, double s, const CompVec& x, int kph, double& T, double& D, int& ierr, std::string& herr) {
  pressure_wrapper("PS", P, s, x, kph, T, D, ierr, herr);
}
void PEFL1(double P, double e, const CompVec& x, int kph, double& T, double& D, int& ierr, std::string& herr) {
  pressure_wrapper("PE", P, e, x, kph, T, D, ierr, herr);
}
void THFL1(double T, double h, const CompVec& x, double Dlo, double Dhi, double& D, int& ierr, std::string& herr) {
  temperature_wrapper("TH", T, h, x, Dlo, Dhi, D, ierr, herr);
}
void TSFL1(double T, double s, const CompVec& x, double Dlo, double Dhi, double& D, int& ierr, std::string& herr) {
  temperature_wrapper("TS", T, s, x, Dlo, Dhi, D, ierr, herr);
}
void TEFL1(double T, double e, const CompVec& x, double Dlo, double Dhi, double& D, int& ierr, std::string& herr) {
  temperature_wrapper("TE", T, e, x, Dlo, Dhi, D, ierr, herr);
}

}  // namespace valmeko
