// Saturation at given pressure (SATP) and the successive-substitution step on
// the incipient composition (XINCIP).
#include <cmath>
#include <cstddef>
#include <optional>
#include <algorithm>
#include <utility>

#include "library/auxiliary/inverse.h"
#include "library/eos/critical.h"
#include "library/eos/limits_check.h"
#include "library/flash/argument_checks.h"
#include "library/flash/density_solver.h"
#include "library/flash/iteration_history.h"
#include "library/flash/pressure_caloric_newton.h"
#include "library/flash/saturation_at_pressure_store.h"
#include "library/properties/caloric.h"
#include "library/properties/state_checks.h"
#include "library/saturation/coexistence_newton.h"
#include "library/saturation/envelope_continuation.h"
#include "library/saturation/mixture_saturation.h"
#include "library/saturation/mixture_substitution.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/sattp_dependencies.h"
#include "library/saturation/saturation.h"
#include "library/saturation/saturation_cache.h"
#include "library/saturation/saturation_failures.h"
#include "library/saturation/saturation_internal.h"
#include "library/services/errors.h"
#include "library/services/flash_flags.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

// Fraction of the iteration's pressure bound (SATMAXTP: the highest pressure
// of the envelope, or 1.5 times the critical estimate) above which a blend's
// point is sought along the envelope when the iterations fail.
constexpr double kUpperEnvelope = 0.4;
constexpr double kSingle09 = 0.8999999761581421;   // 0.9 in single precision
constexpr double kSingle01 = 0.10000000149011612;  // 0.1 in single precision
// The triple-point pressure of a fluid file and the equation's saturation
// pressure at the triple-point temperature differ slightly, so the saturation
// temperature near the triple-point pressure may lie just below Ttp; only an
// iterate further below than this fraction of Ttp is sent back up.
constexpr double kBelowTripleAllowed = 0.99;
// Relative distance of two liquid densities at the same T and P taken as one root.
constexpr double kSameLiquidRoot = 1e-6;

enum class Finish { kCritical, kSuccess, kChecked, kUnchecked, kFromCache };

struct SatPCall {
  double p;
  const CompVec& z;
  int kph;
  int icomp = 0;
  double tmax = 0.0, pmax = 0.0, dmax = 0.0;
};

struct PhaseEnergies {
  double s = 0.0, g = 0.0;
};

PhaseEnergies energies(double t, double d, const CompVec& z) {
  double p = 0.0, e = 0.0, h = 0.0;
  PhaseEnergies r;
  PEHSG(t, d, z, p, e, h, r.s, r.g);
  return r;
}

// The liquid is kept above f Dmax and the vapour below Dmax / f.
double phase_factor(const SatPCall& c) {
  const double pr = c.p / c.pmax;
  return pr < 0.95 ? 1.3 : pr >= 0.99 ? 1.0 : 1.1;
}

// T and both densities together by Newton steps from the ancillary start;
// the densities are then solved at the final T for P, as the iteration on T
// below leaves them.
bool coexisting_pair(const SatPCall& c, double& t, double& dl, double& dv, int kguess) {
  const double f = phase_factor(c);
  CoexistingPair pair{dl, dv};
  double ts = t;
  if (kguess == kNoStartValues || !CoexistenceNewtonAtP(c.p, c.z, f * c.dmax, c.dmax / f, c.tmax, ts, pair))
    return false;
  if (!PressureNewtonDensity(ts, c.p, c.z, pair.dv) || !PressureNewtonDensity(ts, c.p, c.z, pair.dl)) return false;
  if (!(pair.dl >= c.dmax && pair.dv <= c.dmax && pair.dl > pair.dv)) return false;
  t = ts, dl = pair.dl, dv = pair.dv;
  return true;
}

// Whether dl is the liquid root the density solver finds at (T, P) from no
// start value. Carried along from a start far below the triple point, the
// liquid iterate may stay on a root of the equation's inner loop (R113: 6.48
// mol/dm3 at 247 K and 1.87 kPa, where the liquid has 9.0), whose Gibbs energy
// can equal the vapour's at a temperature with no saturation state.
bool is_liquid_root(double t, const SatPCall& c, double dl) {
  double d = 0.0;
  int jerr = 0;
  std::string jherr;
  DensityInto(t, c.p, c.z, Root::kLiquid, DensityStart::kNone, d, jerr, jherr);
  return jerr <= 0 && std::abs(d - dl) <= kSameLiquidRoot * dl;
}

// Newton iteration on T: dT = (Gl - Gv)/(sl - sv) makes the Gibbs energies equal.
bool newton_on_temperature(const SatPCall& c, double& t, double& dl, double& dv, int kguess) {
  const double f = phase_factor(c);
  double tol = 1e-10;
  int jerr = 0;
  std::string jherr;
  const auto s = static_cast<std::size_t>(c.icomp);
  for (int pass = 1; pass <= 35; ++pass) {
    const int repeats = pass <= 7 ? 1 : pass <= 14 ? 2 : 3;
    DensityInto(t, c.p, c.z, Root::kLiquid, StartFromD(kguess == kStartValuesGiven), dl, jerr, jherr);
    if (jerr > 0 || dl <= f * c.dmax) {
      t *= pass <= 7 ? 0.995 : pass <= 14 ? 0.995 * 0.99 : 0.995 * 0.99 * 0.95;
      kguess = kNoStartValues;
    } else {
      DensityInto(t, c.p, c.z, Root::kVapour, StartFromD(kguess == kStartValuesGiven), dv, jerr, jherr);
      if (jerr > 0 || dv <= 0.0 || dv > c.dmax / f) {
        for (int k = 0; k < repeats; ++k) t = kSingle09 * t + kSingle01 * c.tmax;
        kguess = kNoStartValues;
      } else {
        kguess = kStartValuesGiven;
        const PhaseEnergies l = energies(t, dl, c.z), v = energies(t, dv, c.z);
        if (std::abs(l.s - v.s) < 1e-8) return false;
        double dt = (l.g - v.g) / (l.s - v.s);
        if (std::abs(dt) > 0.2 * t) dt = std::copysign(0.2 * t, dt);
        t += dt;
        TOLX10(tol, pass, 15, 20, 0, 0, 0);
        if (std::abs(dt / t) < tol && t <= c.tmax) {
          DensityInto(t, c.p, c.z, Root::kVapour, DensityStart::kFromD, dv, jerr, jherr);
          if (jerr > 0 || dv > c.dmax) return false;
          DensityInto(t, c.p, c.z, Root::kLiquid, DensityStart::kFromD, dl, jerr, jherr);
          // The density solver leaves a stiff liquid's P some 1e-8 off.
          if (jerr <= 0) PressureNewtonDensity(t, c.p, c.z, dl);
          return jerr <= 0 && dl >= c.dmax && is_liquid_root(t, c, dl);
        }
      }
    }
    if (t > 1e5) return false;
    if (t > c.tmax) t = 0.95 * c.tmax;
    if (t < kBelowTripleAllowed * FLDCONST.ttpn[s] && c.p > FLDCONST.ptpn[s]) {
      t = 0.2 * c.tmax + 0.8 * FLDCONST.ttpn[s];
    }
  }
  return false;
}

// Secant steps on SATT towards the critical point, where the Newton step fails.
bool secant_on_satt(const SatPCall& c, double& t, double& dl, double& dv, CompVec& x, CompVec& y) {
  const double tol = 1e-10;
  int jerr = 0;
  std::string jherr;
  // The bubble pressure at ts, the phases taken into dl, dv, x, y.
  const auto bubble_pressure = [&](double ts, double p_held) {
    const SatState sat = SaturationAtT(ts, c.z, SatKind::kBubblePoint, jherr, {ts, p_held, dl, dv, x, y, jerr});
    dl = sat.dl, dv = sat.dv, x = sat.x, y = sat.y, jerr = sat.ierr;
    return sat.p;
  };
  double t1 = 0.999 * c.tmax, p1 = bubble_pressure(t1, 0.0), p2 = 0.0;
  t = 0.9995 * c.tmax;
  for (int pass = 1; pass <= 20; ++pass) {
    p2 = bubble_pressure(t, p2);
    if (std::abs(p2 - c.p) / c.p < tol && jerr == 0) return true;
    // A stall: no change left in the pressure (relative below 1 kPa, where
    // vapour pressures near the triple point are far smaller than 1e-12).
    if (std::abs(p2 - p1) < 1e-12 * std::min(1.0, c.p)) return false;
    double tn = t1 - (p1 - c.p) * (t - t1) / (p2 - p1);
    if (tn > c.tmax) tn = t1 < t ? 0.5 * (c.tmax + t) : 0.5 * (t1 + c.tmax);
    t1 = t, p1 = p2, t = tn;
  }
  return false;
}

// Start temperature when the inverse vapour-pressure equation fails: ln P
// linear in 1/T between the triple and the critical point.
double clapeyron_start(const SatPCall& c) {
  const auto s = static_cast<std::size_t>(c.icomp);
  const double ttp = FLDCONST.ttpn[s], ptp = FLDCONST.ptpn[s];
  if (ttp <= 0.0 || ptp <= 0.0 || ptp >= c.pmax) return 0.8 * c.tmax;
  const double slope = (1.0 / c.tmax - 1.0 / ttp) / std::log(c.pmax / ptp);
  const double t = 1.0 / (1.0 / ttp + slope * std::log(c.p / ptp));
  return t > ttp && t < c.tmax ? t : 0.8 * c.tmax;
}

Finish pure_fluid(const SatPCall& c, double& t, double& dl, double& dv, CompVec& x, CompVec& y, int kguess,
                  int& ierr, std::string& herr) {
  if (LIBFLAGS.ppfflag[static_cast<std::size_t>(c.icomp)] != 0) {
    DensityInto(t, c.p, c.z, RootOfCode(c.kph), DensityStart::kNone, dl, ierr, herr);
    dv = dl;
    return Finish::kSuccess;
  }
  if (coexisting_pair(c, t, dl, dv, kguess) || newton_on_temperature(c, t, dl, dv, kguess)) return Finish::kSuccess;
  if (secant_on_satt(c, t, dl, dv, x, y)) {
    ierr = 0;
    herr.clear();
    return Finish::kSuccess;
  }
  ERRSET(kSaturationAtPNotConverged, 0, "SATP", "", c.p / 1000.0, 0.0, 0.0, ierr, herr);
  return Finish::kCritical;
}

// Near the critical point of a blend the iterations at given pressure fail
// or stop on loose points; the envelope is then followed from a few kelvin
// below the start estimate t_guess. An envelope that ends below p answers
// that p is above it, with the last point reached as the critical point.
int along_the_envelope(SatPCall& c, double t_guess, double& t, double& dl, double& dv, CompVec& x, CompVec& y) {
  EnvelopeTop top;
  switch (SaturationByContinuationAtP(c.p, c.z, c.kph, t_guess, t, dl, dv, x, y, top)) {
    case EnvelopeReach::kReached: return 0;
    case EnvelopeReach::kAbove:
      c.tmax = top.t, c.pmax = top.p, c.dmax = top.d;
      return kPressureAboveCritical;
    case EnvelopeReach::kFailed: break;
  }
  return kSaturationAtPNotConverged;
}

// A near-critical point of a blend at a pressure whose point the pressure
// flashes kept: the kept point, confirmed (or polished) by the envelope's own
// refinement, which holds the pressures as well as the fugacities to its
// tolerance near the critical point. The walk along the envelope that found
// it (milliseconds, from a cold start a few kelvin below) is not repeated.
// As the store's own answers, only for the outermost kind of call, not for
// the fall-back of the mixture solver or inside a walk.
bool from_kept_point(const SatPCall& c, double& t, double& dl, double& dv, CompVec& x, CompVec& y) {
  if (FLASHFLAGS.satfallback != 0 || FLASHFLAGS.envtrace != 0) return false;
  SatCachePoint kept;
  if (!NearestKeptSaturation(c.p, c.z, c.kph, 0.0, -1.0, kept) || !NearCriticalDensities(kept.dl, kept.dv))
    return false;
  if (!RefineSaturationAtP(c.p, c.z, c.kph, kept.t, kept.dl, kept.dv, kept.x, kept.y) || !(kept.dl > kept.dv))
    return false;
  t = kept.t, dl = kept.dl, dv = kept.dv, x = kept.x, y = kept.y;
  return true;
}

Finish finish_mixture(const SatPCall& c, int code, int& ierr, std::string& herr) {
  if (code == 0) {
    ierr = 0;
    herr.clear();
    return Finish::kSuccess;
  }
  ERRSET(code, 0, "SATP", "", c.p / 1000.0, code == kPressureAboveCritical ? c.pmax / 1000.0 : 0.0, 0.0, ierr, herr);
  return Finish::kCritical;
}

Finish mixture(SatPCall& c, bool caller_start, double& t, double& dl, double& dv, CompVec& x, CompVec& y, int& ierr,
               std::string& herr) {
  const double t_guess = t;
  if (EnvelopeSplinesAvailable()) {
    double tcb = 0.0, pcb = 0.0, dcb = 0.0;
    int e = 0;
    std::string h;
    MAXP(c.z, tcb, pcb, dcb, e, h);
    if (e == 0 && c.p > pcb + 10.0 && EnvelopeMixtureType() < 2) {
      ERRSET(kPressureAboveCritical, 0, "SATP", "", c.p / 1000.0, pcb / 1000.0, 0.0, ierr, herr);
      return Finish::kCritical;
    }
  }
  int code = kSaturationAtPNotConverged;
  // Near the critical point the envelope is followed first: the iterations
  // below take tens of milliseconds there to fail or to stop on loose points.
  const bool near_critical = NearCriticalDensities(dl, dv);
  if (near_critical && from_kept_point(c, t, dl, dv, x, y)) return finish_mixture(c, kNoError, ierr, herr);
  if (near_critical) code = along_the_envelope(c, t_guess, t, dl, dv, x, y);
  if (code == 0 || code == kPressureAboveCritical) return finish_mixture(c, code, ierr, herr);
  if (FLASHFLAGS.satfallback == 0) {
    double p = c.p, d = 0.0, q = 0.0;
    CountGuard guard(FLASHFLAGS.sattguard);
    SATTP(t, p, c.z, c.kph + kKindAtPOffset, kSattpNoStart, d, dl, dv, x, y, q, ierr, herr);
    // A very high bubble pressure of a blend whose envelope was traced may
    // lie on the dew side of the envelope.
    if (StopsTheCall(ierr) && EnvelopeType() > 0 && c.kph == kPhaseLiquid && c.p > 50000.0) {
      SATTP(t, p, c.z, kDewAtP, kSattpNoStart, d, dl, dv, x, y, q, ierr, herr);
      if (StopsTheCall(ierr)) return Finish::kChecked;
    }
    if (ierr <= 0 && RefineSaturationAtP(c.p, c.z, c.kph, t, dl, dv, x, y)) return Finish::kSuccess;
  }
  code = SaturationBySubstitutionAtP(c.p, c.z, c.kph, {c.tmax, c.pmax, c.dmax}, caller_start, t, dl, dv, x, y);
  if (code == 0 && !RefineSaturationAtP(c.p, c.z, c.kph, t, dl, dv, x, y)) code = kSaturationAtPNotConverged;
  double p_given = c.p;
  if (code == 0 && !near_critical && !FinishBlendSaturation(c.kph + kKindAtPOffset, c.z, t, p_given, dl, dv, x, y))
    code = kSaturationAtPNotConverged;
  // The envelope is the last resort only in its upper part: far below, where
  // the iterations above fail (below the triple point), it would only add time.
  if (code == kSaturationAtPNotConverged && !near_critical && c.p > kUpperEnvelope * c.pmax) {
    code = along_the_envelope(c, t_guess, t, dl, dv, x, y);
  }
  return finish_mixture(c, code, ierr, herr);
}

// A blend's point that SATTP starts from the last point at a nearby pressure,
// clear of the critical point, by SATTP alone: the start values and the
// near-critical test of the estimate are not needed. kChecked when it failed.
Finish mixture_from_last_point(SatPCall& c, double& t, double& dl, double& dv, CompVec& x, CompVec& y, int& ierr,
                               std::string& herr) {
  double p = c.p, d = 0.0, q = 0.0;
  {
    CountGuard guard(FLASHFLAGS.sattguard);
    SATTP(t, p, c.z, c.kph + kKindAtPOffset, kSattpNoStart, d, dl, dv, x, y, q, ierr, herr);
  }
  if (ierr <= 0 && RefineSaturationAtP(c.p, c.z, c.kph, t, dl, dv, x, y)) return Finish::kSuccess;
  return Finish::kChecked;
}

// Start values a caller gives: T, both densities, and for a blend both phase
// compositions. Given values that are none (zero T or densities, a phase of
// no composition) are not used; the estimates are.
bool usable_start(bool pure, double t, double dl, double dv, const CompVec& x, const CompVec& y) {
  if (!(t > 0.0 && dl > 0.0 && dv > 0.0)) return false;
  if (pure) return true;
  const auto is_composition = [](const CompVec& v) {
    double sum = 0.0;
    for (int i = 1; i <= FLDCONST.nc; ++i) {
      if (!(v[i] >= 0.0)) return false;
      sum += v[i];
    }
    return std::abs(sum - 1.0) < 1e-6;
  };
  return is_composition(x) && is_composition(y);
}

// A point on the melting line at p, with the liquid density there.
Finish melting_at_p(const SatPCall& c, double& t, double& dl, double& dv, int& ierr, std::string& herr) {
  dl = 0.0;
  MELTP(c.p, c.z, t, ierr, herr);
  if (ierr <= 0) DensityInto(t, c.p, c.z, Root::kLiquid, DensityStart::kFromD, dl, ierr, herr);
  if (ierr > 0) dl = 0.0;
  dv = dl;
  return Finish::kChecked;
}

// Below a pure fluid's triple point with no sublimation line: the vapour
// density at the triple point, with the sublimation error as a warning.
void triple_point_vapour(const SatPCall& c, double& dl, double& dv, int& ierr, std::string& herr) {
  double tl = 0.0, pl = 0.0;
  int jerr = 0;
  std::string jherr;
  SATLOWREF(kLowReferenceComponent, c.icomp, c.z, tl, pl, dl, dv, jerr, jherr);
  ierr = -ierr;
  auto cut = herr.find(".           ");
  if (cut != std::string::npos) {
    ++cut;
  } else {
    cut = herr.find("           ");
  }
  if (cut != std::string::npos) herr.resize(cut);
  herr += "; triple-point vapor density returned.";
}

// A point on the sublimation line at p, with the vapour density there.
Finish sublimation_at_p(const SatPCall& c, bool pure, double& t, double& dl, double& dv, int& ierr,
                        std::string& herr) {
  dv = 0.0;
  SUBLP(c.p, c.z, t, ierr, herr);
  if (ierr <= 0) {
    DensityInto(t, c.p, c.z, Root::kVapour, DensityStart::kNone, dv, ierr, herr);
  } else if (pure) {
    triple_point_vapour(c, dl, dv, ierr, herr);
  }
  dl = dv;
  return ierr <= 0 ? Finish::kUnchecked : Finish::kChecked;
}

// The top of the saturation line (SATMAXTP) into c; true when p lies above
// it (the error set) or at a pure fluid's critical pressure.
bool at_or_above_top(SatPCall& c, bool pure, int& ierr, std::string& herr) {
  ierr = 0;
  int jerr = 0;
  std::string jherr;
  SATMAXTP(c.icomp, c.z, c.tmax, c.pmax, c.dmax, jerr, jherr);
  if (c.p > c.pmax + 1e-4 || c.p <= 0.0) {
    ERRSET(kPressureAboveCritical, 0, "SATP", "", c.p / 1000.0, c.pmax / 1000.0, 0.0, ierr, herr);
    return true;
  }
  return pure && c.p > c.pmax - 1e-4;
}

// A blend's point by SATTP from the last point at a nearby pressure when
// that start lies clear of the critical point; false leaves the usual path
// with no error set.
bool solved_from_last_point(SatPCall& c, double& t, double& dl, double& dv, CompVec& x, CompVec& y, int& ierr,
                            std::string& herr) {
  if (FLASHFLAGS.satfallback != 0 || EnvelopeSplinesAvailable() ||
      !SattpStartsClearOfCritical(c.kph + kKindAtPOffset, t, c.p, c.z))
    return false;
  if (mixture_from_last_point(c, t, dl, dv, x, y, ierr, herr) == Finish::kSuccess) {
    PressureNewtonDensity(t, c.p, x, dl);
    return true;
  }
  // Failed: the usual path, whose SATTP finds no last point any more.
  ierr = 0;
  herr.clear();
  return false;
}

// Start values of the iterations: the caller's, or the estimate (SATGUESS;
// for a pure fluid whose estimate failed, the Clapeyron line). Returns
// kguess: kStartValuesGiven when the densities may start the density solver.
int start_values(const SatPCall& c, bool pure, bool caller_start, double t_in, double& t, double& p, double& dl,
                 double& dv, CompVec& x, CompVec& y) {
  if (caller_start) {
    t = -t_in;
    return kStartValuesGiven;
  }
  double h = 0.0, s = 0.0;
  int gerr = 0;
  std::string gherr;
  SATGUESS(c.kph, kGuessGivenP, kGuessUsual, 0, c.z, t, p, dl, h, s, dv, x, gerr, gherr);
  if (c.kph == kPhaseVapour) std::swap(dl, dv);
  y = x;
  if (gerr <= 0) return kStartValuesGiven;
  if (pure) t = clapeyron_start(c);
  return kNoStartValues;
}

Finish solve(SatPCall& c, bool start_given, double& t, double& dl, double& dv, CompVec& x, CompVec& y, int& ierr,
             std::string& herr) {
  PURECMP(c.z, c.icomp);
  const bool pure = c.icomp > 0;
  if (c.kph == kPhaseMelting) return melting_at_p(c, t, dl, dv, ierr, herr);
  if (c.kph == kPhaseSublimation) return sublimation_at_p(c, pure, t, dl, dv, ierr, herr);
  if (at_or_above_top(c, pure, ierr, herr)) return Finish::kCritical;
  herr.clear();
  double p = c.p, d = 0.0, q = 0.0;
  int found = 0;
  const double t_in = t;
  SATCACHE(kSatCacheRecall, c.icomp, c.kph + kKindAtPOffset, t, p, d, dl, dv, q, x, y, c.z, ierr, found);
  if (found == 1) return Finish::kFromCache;
  const bool caller_start = start_given && usable_start(pure, -t_in, dl, dv, x, y);
  if (!pure && !caller_start && solved_from_last_point(c, t, dl, dv, x, y, ierr, herr)) return Finish::kSuccess;
  const int kguess = start_values(c, pure, caller_start, t_in, t, p, dl, dv, x, y);
  if (pure) return pure_fluid(c, t, dl, dv, x, y, kguess, ierr, herr);
  const Finish finish = mixture(c, caller_start, t, dl, dv, x, y, ierr, herr);
  // The solvers leave a stiff liquid's P up to 1e-4 off at the lowest pressures.
  if (finish == Finish::kSuccess) PressureNewtonDensity(t, c.p, x, dl);
  return finish;
}

// False when SATP is not to be called (nested inside a blend's SATTP) or
// refuses its arguments (with the error set).
bool call_accepted(double p, const CompVec& z, int kph, int& ierr, std::string& herr) {
  if (FLASHFLAGS.sattguard > 0) return false;
  if (!InputsUsable("SATP", {PositivePressure(p)}, z, ierr, herr)) return false;
  if (!SatpPhaseFlag(kph)) return RefusePhaseFlag("SATP", ierr, herr), false;
  return true;
}

// SATP's work on an accepted call, on the caller's state in place;
// start_given: t, dl, dv, x, y hold start values, t as -T.
void saturation_at_p(double p, const CompVec& z, int kph, bool start_given, double& t, double& dl, double& dv,
                     CompVec& x, CompVec& y, int& ierr, std::string& herr) {
  std::optional<SatFailureRequest> request;
  if (RecallSatCallFailure(SatRoutine::kSatP, kph, z, t, p, dl, dv, x, y, ierr, herr, request)) return;
  Finish finish = Finish::kChecked;
  {
    NestingGuard nesting;
    SatPCall c{p, z, kph};
    AgaModelSwap aga;
    finish = solve(c, start_given, t, dl, dv, x, y, ierr, herr);
    if (finish == Finish::kCritical) t = c.tmax, dl = dv = c.dmax;
    if (finish == Finish::kSuccess) {
      double pc = p, d = 0.0, q = 0.0;
      int found = 0;
      SATCACHE(kSatCacheStore, c.icomp, kph + kKindAtPOffset, t, pc, d, dl, dv, q, x, y, z, ierr, found);
    }
    if (aga.Restore() && ierr == 0) DensityInto(t, p, y, Root::kVapour, DensityStart::kFromD, dv, ierr, herr);
  }
  if (finish == Finish::kFromCache) return;
  FinishSatCall(SatRoutine::kSatP, kph, kph > kPhaseNotGiven && finish != Finish::kUnchecked, z, t, p, dl, dv, x, y,
                request, ierr, herr);
}

}  // namespace

SatState SaturationAtP(double p, const CompVec& z, SatKind kind, std::string& herr,
                       const std::optional<SatStart>& start, const SatState& held) {
  SatState s = held;
  s.p = p;
  const int kph = static_cast<int>(kind);
  if (!call_accepted(p, z, kph, s.ierr, herr)) return s;
  // Start values enter the solver as SATP's callers hand them in: T as -T.
  if (start) s.t = -start->t, s.dl = start->dl, s.dv = start->dv, s.x = start->x, s.y = start->y;
  saturation_at_p(p, z, kph, start.has_value(), s.t, s.dl, s.dv, s.x, s.y, s.ierr, herr);
  return s;
}

// On the caller's arguments in place, as SATT.
void SATP(double p, const CompVec& z, int kph, double& t, double& dl, double& dv, CompVec& x, CompVec& y,
          int& ierr, std::string& herr) {
  if (call_accepted(p, z, kph, ierr, herr)) {
    saturation_at_p(p, z, kph, MarksSatStart(t), t, dl, dv, x, y, ierr, herr);
  } else if (FLASHFLAGS.sattguard == 0 && RefusedArguments(ierr)) {
    ClearOutputs(t, dl, dv, x, y);
  }
}

void XINCIP(CompVec& y, const CompVec& fa, const CompVec& fb, double tol, double& dprev, double& s, int& conv,
            int& ierr, std::string& herr) {
  conv = 0;
  ierr = 0;
  herr.clear();
  CompVec w{};
  const int nc = FLDCONST.nc;
  double sum = 0.0;
  for (int i = 1; i <= nc; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (y[k] <= 0.0) continue;
    w[k] = fb[k] > 1e-20 && fa[k] > 0.0 ? y[k] * fa[k] / fb[k] : 1e-4;
    sum += w[k];
  }
  s = ONEIFZ(sum);
  if (s <= 0.0 || s > 1e6) ierr = kFailedWithoutMessage;
  double change = 0.0;
  for (int i = 1; i <= nc; ++i) {
    const auto k = static_cast<std::size_t>(i);
    w[k] /= s;
    change += std::abs(y[k] - w[k]);
    y[k] = w[k];
  }
  if (change < tol || std::abs(change - dprev) < 100.0 * tol) conv = 1;
  dprev = change;
}

}  // namespace valmeko
