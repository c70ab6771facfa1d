// Saturation at given temperature (SATT) and the density pair that restarts
// the mixture iteration (SATDINIT).
#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>

#include "library/auxiliary/melting.h"
#include "library/eos/critical.h"
#include "library/eos/pressure.h"
#include "library/flash/argument_checks.h"
#include "library/flash/density_solver.h"
#include "library/flash/iteration_history.h"
#include "library/flash/pressure_caloric_newton.h"
#include "library/flash/spinodal.h"
#include "library/properties/free_energy.h"
#include "library/properties/pressure.h"
#include "library/properties/state_checks.h"
#include "library/saturation/coexistence_newton.h"
#include "library/saturation/envelope_continuation.h"
#include "library/saturation/envelope_points.h"
#include "library/saturation/envelope_tops.h"
#include "library/saturation/kvalue_saturation.h"
#include "library/saturation/mixture_saturation.h"
#include "library/saturation/mixture_substitution.h"
#include "library/saturation/near_critical_coexistence.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/sattp_dependencies.h"
#include "library/saturation/saturation.h"
#include "library/saturation/saturation_cache.h"
#include "library/saturation/saturation_failures.h"
#include "library/saturation/saturation_internal.h"
#include "library/services/arithmetic.h"
#include "library/services/errors.h"
#include "library/services/flash_flags.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/fluid_codes.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {

double GibbsEnergy(double t, double d, const CompVec& z) {
  double a = 0.0, g = 0.0;
  AGTD(t, d, z, a, g);
  return g;
}

namespace {

constexpr double kDistinctRoots = 1e-6;  // relative gap between liquid and vapour roots
constexpr double kPressureMatch = 1e-12;  // relative, where the density polish would stop at once

enum class Finish {
  kCritical,    // the critical point of z with the error set
  kSuccess,     // store in the cache, then check
  kChecked,     // no cache store, state check
  kUnchecked,   // no cache store, no state check
  kFromCache,   // answered by the cache: no check, no message
};

struct SatTCall {
  double t;
  const CompVec& z;
  int kph;
  int icomp = 0;
  double tmax = 0.0, pmax = 0.0, dmax = 0.0;
};

// Factor of the pressure corrections: base, base*step2, base*step2*step3 by pass.
double pass_factor(int pass, double base, double step2, double step3) {
  if (pass <= 7) return base;
  if (pass <= 14) return base * step2;
  return base * step2 * step3;
}

bool is_water(int icomp) {
  const int id = FLDCONST.ifluidid[static_cast<std::size_t>(icomp)];
  return is_water_code(id);
}

Finish melting_line(const SatTCall& c, double& p, double& dl, double& dv, int& ierr, std::string& herr) {
  dl = FLDCONST.dtpn[static_cast<std::size_t>(c.icomp)];
  ierr = kFailedWithoutMessage;
  MELTT(c.t, c.z, p, ierr, herr);
  if (c.icomp == 1 && is_water(1)) {
    double t = c.t, p2 = 0.0;
    if (FLDCONST.ifluidid[1] == kFluidWater) {
      MELTH2O(t, p, p2);
    } else {
      MELTD2O(t, p, p2);
    }
    // The water melting lines report no error of their own: a positive
    // pressure is success.
    if (p > 0.0) ierr = 0;
  }
  if (FLASHFLAGS.ignorebounds != 0 || FLASHFLAGS.boundsskip != 0) return Finish::kUnchecked;
  if (ierr <= 0) {
    DensityInto(c.t, p, c.z, Root::kLiquid, DensityStart::kFromD, dl, ierr, herr);
    if (ierr <= 0) {
      dv = dl;
    } else {
      dl = dv = 0.0;
    }
  }
  return Finish::kChecked;
}

// The liquid must lie above f Dmax and the vapour below Dmax / f.
double phase_factor(const SatTCall& c) {
  const double tr = c.t / c.tmax;
  return tr < 0.95 ? 1.5 : tr < 0.99 ? 1.2 : 1.0;
}

// The Newton iteration on the pressure: equal Gibbs energies of both phases.
bool newton_on_pressure(const SatTCall& c, double& p, double& dl, double& dv, int kguess) {
  const double tr = c.t / c.tmax;
  const double f = phase_factor(c);
  double tol = 1e-10;
  double dp_old = 1e6;
  const int max_pass = tr < 0.5 ? 50 : 25;
  int jerr = 0;
  std::string jherr;
  for (int pass = 1; pass <= max_pass; ++pass) {
    DensityInto(c.t, p, c.z, Root::kLiquid, StartFromD(kguess == kStartValuesGiven), dl, jerr, jherr);
    if (jerr > 0 || dl <= f * c.dmax) {
      p *= pass_factor(pass, 1.01, 1.1, 1.2);
      kguess = kNoStartValues;
      continue;
    }
    DensityInto(c.t, p, c.z, Root::kVapour, StartFromD(kguess == kStartValuesGiven), dv, jerr, jherr);
    if (jerr > 0 || dv <= 0.0 || dv > c.dmax / f) {
      p *= pass_factor(pass, 0.8, 0.7, 0.5);
      kguess = kNoStartValues;
      continue;
    }
    kguess = kStartValuesGiven;
    if (std::abs(dl - dv) < 1e-8) return false;
    double dp = (GibbsEnergy(c.t, dl, c.z) - GibbsEnergy(c.t, dv, c.z)) / (1.0 / dl - 1.0 / dv);
    if (std::abs(dp) > 0.4 * p) dp = std::copysign(0.4 * p, dp);
    p -= dp;
    TOLX10(tol, pass, 15, 20, 0, 0, 0);
    if (p < 1e-5) TOLX10(tol, pass, 18, 23, 0, 0, 0);
    if (std::abs(dp / p) < tol || std::abs((dp - dp_old) / dp_old) < 1e-11) {
      DensityInto(c.t, p, c.z, Root::kVapour, DensityStart::kFromD, dv, jerr, jherr);
      if (jerr <= 0 && p <= c.pmax && dv <= c.dmax)
        DensityInto(c.t, p, c.z, Root::kLiquid, DensityStart::kFromD, dl, jerr, jherr);
      // The vapour fixes the pressure (see coexisting_pair); then the liquid
      // follows it, or both follow p when the vapour's root is off by more.
      double pe = 0.0;
      PRESTD(c.t, dv, c.z, pe);
      if (std::abs(pe - p) <= 1e-5 * p) p = pe;
      if (jerr <= 0) {
        PressureNewtonDensity(c.t, p, c.z, dl);
        PressureNewtonDensity(c.t, p, c.z, dv);
      }
      return jerr <= 0 && p <= c.pmax && dl >= c.dmax;
    }
    dp_old = dp;
    if (p > 1e5) return false;
  }
  return false;
}

// Both densities at once from the start values (two or three evaluations of
// each phase instead of the pressure iteration's three passes of two density
// solves and two Gibbs energies). False leaves p, dl and dv as they were.
//
// The pressure is the vapour's at every temperature and the liquid follows it:
// a liquid's P = D R T (1 + a01) carries the rounding of its Helmholtz sum
// magnified by D R T / P (some 1e4 for a cold liquid, some 1e-8 in P), and a
// vapour polished to that pressure would take the error into its density and
// Gibbs energy. The liquid's Gibbs energy moves by only dP / D when it follows,
// far below the rounding.
bool coexisting_pair(const SatTCall& c, double& p, double& dl, double& dv, int kguess) {
  const double f = phase_factor(c);
  CoexistingPair pair{dl, dv};
  if (kguess == kNoStartValues || !CoexistenceNewton(c.t, c.z, f * c.dmax, c.dmax / f, pair)) return false;
  double ps = 0.0;
  PRESTD(c.t, pair.dv, c.z, ps);
  if (!(ps > 0.0 && ps <= c.pmax && pair.dl >= c.dmax && pair.dv <= c.dmax)) return false;
  if (std::abs(pair.pl - ps) > kPressureMatch * ps && !PressureNewtonDensity(c.t, ps, c.z, pair.dl)) return false;
  p = ps, dl = pair.dl, dv = pair.dv;
  return true;
}

// Close to the critical point: between the spinodals, where the density
// solver's phase tests no longer hold.
bool spinodal_stage(const SatTCall& c, double& p, double& dl, double& dv, int& ierr, std::string& herr) {
  int e1 = 0, e2 = 0, jerr = 0;
  std::string jherr;
  double dls = 0.0, dvs = 0.0;
  LIQSPNDL(c.t, c.z, dls, e1, jherr);
  VAPSPNDL(c.t, c.z, dvs, e2, jherr);
  if (dls <= 0.0) dls = 1.5 * c.dmax;
  if (dvs <= 0.0) dvs = 0.5 * c.dmax;
  if ((StopsTheCall(e1) || StopsTheCall(e2)) && std::abs(c.t - c.tmax) >= 0.01) return false;
  double pls = 0.0, pvs = 0.0, da = 0.0, db = 0.0;
  PRESTD(c.t, dls, c.z, pls);
  PRESTD(c.t, dvs, c.z, pvs);
  DSATTP(c.t, pvs, dls, 2.0 * dls, c.z, da, jerr, jherr);
  if (pls > 0.0) DSATTP(c.t, pls, 0.0, dvs, c.z, db, jerr, jherr);
  p = 0.5 * (pls + pvs);
  if (p < 0.0) p = 0.5 * pvs;
  const double tol = 1e-10;
  for (int pass = 1; pass <= 20; ++pass) {
    DSATTP(c.t, p, dvs, db, c.z, dv, jerr, jherr);
    if (jerr > 0 || dv < 0.0) {
      p *= 1.001;
      continue;
    }
    DSATTP(c.t, p, dls, da, c.z, dl, jerr, jherr);
    double dp = 0.1 * p;
    if (jerr <= 0 && dl > 0.0 && std::abs(1.0 / dl - 1.0 / dv) > 1e-20) {
      dp = (GibbsEnergy(c.t, dl, c.z) - GibbsEnergy(c.t, dv, c.z)) / (1.0 / dl - 1.0 / dv);
      if (std::abs(dp) > 0.5 * p) dp = std::copysign(0.5 * p, dp);
    }
    p = std::abs(p - dp);
    // Both densities on one root is no coexistence, however small the step.
    const bool distinct = dl > dv * (1.0 + kDistinctRoots);
    if (100.0 * std::abs(dp / p) < tol && distinct) {
      ierr = 0;
      herr.clear();
      return true;
    }
  }
  return false;
}

Finish pure_fluid(const SatTCall& c, double& p, double& dl, double& dv, CompVec& x, CompVec& y, int& ierr,
                  std::string& herr) {
  double t = c.t, h = 0.0, s = 0.0;
  int gerr = 0;
  std::string gherr;
  SATGUESS(c.kph, kGuessGivenT, kGuessUsual, 0, c.z, t, p, dl, h, s, dv, x, gerr, gherr);
  const int kguess = gerr > 0 ? kNoStartValues : kStartValuesGiven;
  if (std::abs(c.kph) == kPhaseVapour) std::swap(dl, dv);
  y = x;
  if (LIBFLAGS.ppfflag[static_cast<std::size_t>(c.icomp)] != 0) return Finish::kSuccess;
  if (c.t <= kTopBand * c.tmax &&
      (coexisting_pair(c, p, dl, dv, kguess) || newton_on_pressure(c, p, dl, dv, kguess)))
    return Finish::kSuccess;
  // Within some 1e-5 K of Tmax the spinodal routines answer Dc, and where the
  // file's Dc is off the equation's the spinodal stage has no bounds either.
  if (spinodal_stage(c, p, dl, dv, ierr, herr) || NearCriticalCoexistence(c.t, c.z, c.dmax, p, dl, dv)) {
    // Both stop on the pressure, which fixes the densities ever more loosely
    // towards the top (some 1e-5 in ln D 1e-4 K below it).
    if (c.t > kTopBand * c.tmax) PolishCoexistingPair(c.t, c.z, p, dl, dv);
    return Finish::kSuccess;
  }
  ERRSET(kSaturationAtTNotConverged, 0, "SATT", "", c.t, 0.0, 0.0, ierr, herr);
  return Finish::kCritical;
}

// The start estimate of the point puts it near the critical point (see
// NearCriticalDensities).
bool near_critical_estimate(const SatTCall& c) {
  double t = c.t, p = 0.0, d = 0.0, d_other = 0.0, h = 0.0, s = 0.0;
  CompVec incipient{};
  int e = 0;
  std::string herr;
  SATGUESS(std::abs(c.kph), kGuessGivenT, kGuessUsual, 0, c.z, t, p, d, h, s, d_other, incipient, e, herr);
  if (e > 0) return false;
  return std::abs(c.kph) == kPhaseLiquid ? NearCriticalDensities(d, d_other) : NearCriticalDensities(d_other, d);
}

// Near the critical point both methods below fall into the trivial solution
// or take tens of milliseconds; the envelope is reached from a point a few
// kelvin below. An envelope that ends below t answers that t is above it,
// with the last point reached as the critical point.
int along_the_envelope(SatTCall& c, double& p, double& dl, double& dv, CompVec& x, CompVec& y) {
  EnvelopeTop top;
  switch (SaturationByContinuationAtT(c.t, c.z, c.kph, p, dl, dv, x, y, top)) {
    case EnvelopeReach::kReached: return 0;
    case EnvelopeReach::kAbove:
      c.tmax = top.t, c.pmax = top.p, c.dmax = top.d;
      return kTemperatureAboveCritical;
    case EnvelopeReach::kFailed: break;
  }
  return kSaturationAtTNotConverged;
}

Finish finish_mixture(const SatTCall& c, int code, int& ierr, std::string& herr) {
  if (code == 0) {
    ierr = 0;
    herr.clear();
    return Finish::kSuccess;
  }
  ERRSET(code, 0, "SATT", "", c.t, code == kTemperatureAboveCritical ? c.tmax : 0.0, 0.0, ierr, herr);
  return Finish::kCritical;
}

// Above the kept top, where the walk's farthest start may still lie below
// it, a walk none of whose starts the solver can find fails as one that
// cannot start.
bool walk_finds_no_start(const SatTCall& c, KnownReach reach) {
  EnvelopeTop top;
  return reach == KnownReach::kUnknown && KnownAboveEnvelopeAtT(c.t, c.z, c.kph, top) &&
         WalkStartsBeyondReach(c.t, c.z, c.kph);
}

// What is known of a blend's point before any solver runs: t above the
// highest temperature of the envelope splines, above the top of the envelope
// of the kind as an earlier walk found it (the walk would end short at the
// top again, or, some 50 K above it, could not start, and the solvers find no
// point either), or where no walk starts or no dew point was found. True when
// the call ends there, with its finish.
bool known_before_solving(SatTCall& c, int& ierr, std::string& herr, Finish& finish) {
  if (EnvelopeSplinesAvailable()) {
    double tcdt = 0.0, pcdt = 0.0, dcdt = 0.0;
    int e = 0;
    std::string h;
    MAXT(c.z, tcdt, pcdt, dcdt, e, h);
    const int mixtyp = EnvelopeMixtureType();
    if (c.t > tcdt + 1.0 && mixtyp != 2 && mixtyp != 3) {
      ERRSET(kTemperatureAboveCritical, 0, "SATT", "", c.t, tcdt, 0.0, ierr, herr);
      finish = Finish::kCritical;
      return true;
    }
  }
  EnvelopeTop top;
  const KnownReach reach =
      c.kph == kPhaseLiquid || c.kph == kPhaseVapour ? KnownReachAtT(c.t, c.z, c.kph, top) : KnownReach::kUnknown;
  if (reach == KnownReach::kAbove) {
    c.tmax = top.t, c.pmax = top.p, c.dmax = top.d;
    finish = finish_mixture(c, kTemperatureAboveCritical, ierr, herr);
    return true;
  }
  if (reach == KnownReach::kNoStart || walk_finds_no_start(c, reach) ||
      (c.kph == kPhaseVapour && KnownWithoutDewPointAtT(c.t, c.z))) {
    finish = finish_mixture(c, kSaturationAtTNotConverged, ierr, herr);
    return true;
  }
  return false;
}

Finish mixture(SatTCall& c, double& p, double& dl, double& dv, CompVec& x, CompVec& y, int& ierr, std::string& herr) {
  Finish known = Finish::kCritical;
  if (known_before_solving(c, ierr, herr, known)) return known;
  int code = kSaturationAtTNotConverged;
  const bool near_critical = (c.kph == kPhaseLiquid || c.kph == kPhaseVapour) && near_critical_estimate(c);
  if (near_critical) code = along_the_envelope(c, p, dl, dv, x, y);
  if (code == 0 || code == kTemperatureAboveCritical) return finish_mixture(c, code, ierr, herr);
  if (FLASHFLAGS.satfallback == 0) {
    double t = c.t, d = 0.0, q = 0.0;
    {
      CountGuard guard(FLASHFLAGS.sattguard);
      SATTP(t, p, c.z, std::abs(c.kph), kSattpNoStart, d, dl, dv, x, y, q, ierr, herr);
    }
    if (ierr == 0 && c.kph == kPhaseVapour && dl < 0.8 * dv) {
      SATGV(t, p, c.z, 1.0, 0.0, kIterateOnPressure, kTemperatureGiven, kSplineStart, dl, dv, x, y, ierr, herr);
    }
    if (ierr <= 0 && RefineSaturationAtT(c.t, c.z, std::abs(c.kph), p, dl, dv, x, y)) return Finish::kSuccess;
  }
  code = SaturationBySubstitutionAtT(c.t, c.z, c.kph, {c.tmax, c.pmax, c.dmax}, p, dl, dv, x, y);
  if (code == 0 && !RefineSaturationAtT(c.t, c.z, c.kph, p, dl, dv, x, y)) code = kSaturationAtTNotConverged;
  double t_given = c.t;
  if (code == 0 && !near_critical && !FinishBlendSaturation(std::abs(c.kph), c.z, t_given, p, dl, dv, x, y))
    code = kSaturationAtTNotConverged;
  if (code != 0 && !near_critical && (c.kph == kPhaseLiquid || c.kph == kPhaseVapour)) {
    const int along = along_the_envelope(c, p, dl, dv, x, y);
    if (along != kSaturationAtTNotConverged) code = along;
  }
  if (code == kSaturationAtTNotConverged && c.kph == kPhaseVapour && FLASHFLAGS.satfallback == 0)
    KeepDewPointFailureAtT(c.z, c.t);
  return finish_mixture(c, code, ierr, herr);
}

// A point on the sublimation line at t with its vapour density. False when
// the call goes on to the saturation line: with the bounds switches set, or
// for a pure fluid's vapour below the triple point with no sublimation line.
bool sublimation_line(const SatTCall& c, bool bounds_switch, double& p, double& dl, double& dv, int& ierr,
                      std::string& herr, Finish& finish) {
  dv = 0.0;
  SUBLMX(c.t, c.z, p, ierr, herr);
  if (bounds_switch) return false;
  if (ierr <= 0) {
    DensityInto(c.t, p, c.z, Root::kVapour, DensityStart::kNone, dv, ierr, herr);
    dl = dv;
    finish = ierr <= 0 ? Finish::kUnchecked : Finish::kChecked;
    return true;
  }
  finish = Finish::kChecked;
  return c.kph == kPhaseSublimation;
}

// Points on the solid lines: the melting line (kph 3, and water's liquid
// below its triple point) and the sublimation line (kph 4, and a pure
// fluid's vapour below its triple point). True when the call ends there.
bool on_solid_line(const SatTCall& c, double& p, double& dl, double& dv, int& ierr, std::string& herr,
                   Finish& finish) {
  const bool pure = c.icomp > 0;
  const double ttp = pure ? FLDCONST.ttpn[static_cast<std::size_t>(c.icomp)] : 0.0;
  const bool bounds_switch = FLASHFLAGS.ignorebounds != 0 || FLASHFLAGS.boundsskip != 0;
  if (std::abs(c.kph) == kPhaseMelting || (pure && is_water(c.icomp) && c.kph == kPhaseLiquid && c.t < ttp - 1e-8)) {
    finish = melting_line(c, p, dl, dv, ierr, herr);
    if (!bounds_switch) return true;
  }
  if (c.kph == kPhaseSublimation || (pure && c.kph == kPhaseVapour && c.t < ttp - 1e-6)) {
    return sublimation_line(c, bounds_switch, p, dl, dv, ierr, herr, finish);
  }
  return false;
}

// A pure fluid at or above its critical temperature: the critical point,
// with an error above it.
bool pure_at_or_above_critical(const SatTCall& c, int& ierr, std::string& herr) {
  if (c.t > c.tmax + 1e-8) {
    ERRSET(kTemperatureAboveCritical, 0, "SATT", "", c.t, c.tmax, 0.0, ierr, herr);
    return true;
  }
  if (c.t > c.tmax - 1e-8) {
    ierr = 0;
    herr.clear();
    return true;
  }
  return false;
}

Finish solve(SatTCall& c, double& p, double& dl, double& dv, CompVec& x, CompVec& y, int& ierr,
             std::string& herr) {
  PURECMP(c.z, c.icomp);
  int jerr = 0;
  std::string jherr;
  SATMAXTP(c.icomp, c.z, c.tmax, c.pmax, c.dmax, jerr, jherr);
  if (c.t <= 0.0) {
    ERRSET(kTemperatureAboveCritical, 0, "SATT", "", c.t, c.tmax, 0.0, ierr, herr);
    return Finish::kCritical;
  }
  const bool pure = c.icomp > 0;
  Finish solid = Finish::kChecked;
  if (on_solid_line(c, p, dl, dv, ierr, herr, solid)) return solid;
  if (pure && pure_at_or_above_critical(c, ierr, herr)) return Finish::kCritical;
  herr.clear();
  ierr = 0;
  double t = c.t, d = 0.0, q = 0.0;
  int found = 0;
  SATCACHE(kSatCacheRecall, c.icomp, c.kph, t, p, d, dl, dv, q, x, y, c.z, ierr, found);
  if (found == 1) return Finish::kFromCache;
  if (pure) return pure_fluid(c, p, dl, dv, x, y, ierr, herr);
  const Finish finish = mixture(c, p, dl, dv, x, y, ierr, herr);
  // The solvers leave a stiff liquid's P up to 1e-6 off at the lowest pressures.
  if (finish == Finish::kSuccess) PressureNewtonDensity(c.t, p, x, dl);
  return finish;
}

// SATT's work, on the caller's state in place.
void saturation_at_t(double t, const CompVec& z, int kph, double& p, double& dl, double& dv, CompVec& x,
                     CompVec& y, int& ierr, std::string& herr) {
  if (FLASHFLAGS.sattguard > 0) return;
  if (!InputsUsable("SATT", {Temperature(t)}, z, ierr, herr)) return ClearOutputs(p, dl, dv, x, y);
  if (!SattPhaseFlag(kph)) return RefusePhaseFlag("SATT", ierr, herr);
  std::optional<SatFailureRequest> request;
  if (RecallSatCallFailure(SatRoutine::kSatT, kph, z, t, p, dl, dv, x, y, ierr, herr, request)) return;
  Finish finish = Finish::kChecked;
  {
    NestingGuard nesting;
    dv = 0.0, dl = 0.0;
    y = z;
    SatTCall c{t, z, kph};
    AgaModelSwap aga;
    finish = solve(c, p, dl, dv, x, y, ierr, herr);
    if (finish == Finish::kCritical) {
      p = c.pmax, dl = dv = c.dmax, x = z;
      if (kph == kPhaseVapour) std::swap(x, y);
    }
    if (finish == Finish::kSuccess) {
      double tc = t, d = 0.0, q = 0.0;
      int found = 0;
      SATCACHE(kSatCacheStore, c.icomp, kph, tc, p, d, dl, dv, q, x, y, z, ierr, found);
    }
    if (aga.Restore() && ierr == 0) DensityInto(t, p, y, Root::kVapour, DensityStart::kFromD, dv, ierr, herr);
  }
  if (finish == Finish::kFromCache) return;
  FinishSatCall(SatRoutine::kSatT, kph, kph > kPhaseNotGiven && finish != Finish::kUnchecked, z, t, p, dl, dv, x, y,
                request, ierr, herr);
}

// P and its first two density derivatives on one side of SATDINIT's pair.
struct PairSide {
  double p = 0.0, dp = 0.0, d2p = 0.0;
};

void evaluate_side(double t, double d, const CompVec& x, PairSide& s) {
  PRESTD(t, d, x, s.p);
  PDERD(t, d, x, s.dp);
  PDERD2(t, d, x, s.d2p);
}

// The liquid density moved (down from far above, up out of a steep or
// unstable region) until P rises with D and curves upwards.
void settle_liquid_side(double t, const CompVec& xa, double dm, double pm, double& da, PairSide& a) {
  for (int step = 1; step <= 100; ++step) {
    evaluate_side(t, da, xa, a);
    if (da > 5.0 * dm) {
      if (step > 10 && a.p > 1e5) return;
      da /= 3.0;
    } else if (a.dp > 1e4 && std::abs(a.p) > 1.5 * pm) {
      da *= 1.3;
    } else if (a.d2p < 0.0 || a.dp < 0.0) {
      da *= 1.05;
    } else {
      return;
    }
  }
}

// The vapour density moved down until P rises with D and curves downwards.
void settle_vapour_side(double t, const CompVec& xb, double pm, double& db, PairSide& b) {
  for (int step = 1; step <= 100; ++step) {
    evaluate_side(t, db, xb, b);
    if (std::abs(b.dp) > 1e5 && std::abs(b.p) > 1.5 * pm) {
      db /= 1.6;
    } else if (b.d2p > 0.0 || b.dp < 0.0) {
      db *= 0.95;
    } else {
      return;
    }
  }
}

// The density step of one side towards the pressure p from the quadratic in
// D of its P, or the fallback where that is not defined.
double quadratic_step(const PairSide& s, double p, double fallback) {
  if (std::abs(s.p - p) > 1e-10 && std::abs(s.dp) > 1e-10) return 1.0 / (s.dp / (p - s.p) + 0.5 * s.d2p / s.dp);
  return fallback;
}

}  // namespace

SatState SaturationAtT(double t, const CompVec& z, SatKind kind, std::string& herr, const SatState& held) {
  SatState s = held;
  s.t = t;
  saturation_at_t(t, z, static_cast<int>(kind), s.p, s.dl, s.dv, s.x, s.y, s.ierr, herr);
  return s;
}

// On the caller's arguments in place: a state copied in and out would add a
// tenth to a call that the saturation store answers.
void SATT(double t, const CompVec& z, int kph, double& p, double& dl, double& dv, CompVec& x, CompVec& y,
          int& ierr, std::string& herr) {
  saturation_at_t(t, z, kph, p, dl, dv, x, y, ierr, herr);
}

void SATDINIT(double t, const CompVec& xa, const CompVec& xb, double& p, double& da, double& db, int& ierr,
              std::string& herr) {
  NestingGuard nesting;
  ierr = 0;
  herr.clear();
  int icomp = 0, jerr = 0;
  std::string jherr;
  PURECMP(xa, icomp);
  double tm = 0.0, pm = 0.0, dm = 0.0;
  SATMAXTP(icomp, xa, tm, pm, dm, jerr, jherr);
  da = 1.1 * dm;
  db = 0.95 * dm;
  PairSide a, b;
  for (int pass = 1; pass <= 30; ++pass) {
    settle_liquid_side(t, xa, dm, pm, da, a);
    settle_vapour_side(t, xb, pm, db, b);
    p = 0.5 * (a.p + b.p);
    if (DIVZ(std::abs(a.p - b.p), p) < 1e-4) return;
    double ddb = quadratic_step(b, p, db / 10.0);
    double dda = quadratic_step(a, p, da / 20.0);
    if (std::abs(ddb / db) > 0.5) ddb = std::copysign(0.2, ddb);
    if (std::abs(dda / da) > 1.0) dda = std::copysign(1.0, dda);
    db += ddb;
    da += dda;
    if (pass == 10 && std::abs(da - db) < 0.1) {
      db *= 0.5;
      da *= 2.0;
    }
    if (pass > 10 && p > 1e5 && std::abs(a.p - b.p) > 1e4) break;
  }
  ierr = kIterationNotConverged;
}

}  // namespace valmeko
