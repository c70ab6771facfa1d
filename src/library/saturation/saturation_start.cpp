// Start values of the saturation iterations (SATGUESS) and the cheap
// pseudo-critical point of a composition (CRITLMIX).
#include <cmath>
#include <cstddef>
#include <utility>

#include "library/auxiliary/ancillary.h"
#include "library/auxiliary/inverse.h"
#include "library/auxiliary/melting.h"
#include "library/eos/critical.h"
#include "library/eos/gas_constant.h"
#include "library/eos/limits_check.h"
#include "library/eos/logp.h"
#include "library/eos/pressure.h"
#include "library/flash/root_find.h"
#include "library/properties/derivative_sets.h"
#include "library/saturation/envelope.h"
#include "library/saturation/envelope_internal.h"
#include "library/saturation/mixture_saturation.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/saturation/saturation_internal.h"
#include "library/saturation/start_estimate_memo.h"
#include "library/services/arithmetic.h"
#include "library/services/errors.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {

thread_local constinit StartEstimateMemo SATGUESSLAST;

namespace {

std::size_t slot(int i) { return static_cast<std::size_t>(i); }

// Generalised correlations of the saturated densities and vapour pressure
// (tau = |1 - T/Tc|, omega the acentric factor).
double vapour_density_correlation(double tau, double dc) {
  return dc * EXP6(-2.4887 * std::pow(tau, 0.3785) - 5.1069 * std::pow(tau, 1.07) - 12.174 * std::pow(tau, 2.7) -
                   30.495 * std::pow(tau, 5.5) - 52.192 * std::pow(tau, 10.0) - 134.89 * std::pow(tau, 20.0));
}
double liquid_density_correlation(double tau, double dc, double omega) {
  return 0.85 * dc * (1.0 + omega) *
         (1.0 + 1.82205 * std::pow(tau, 0.345) + 0.65802 * std::pow(tau, 0.74) + 0.21109 * std::pow(tau, 2.6) +
          0.083973 * std::pow(tau, 7.2));
}
double pressure_correlation(double t, double tau, double tc, double pc) {
  // -6.7722, 1.6938, 1.3341, 3.1876 and 6.2 are single-precision constants.
  return pc * EXP12((tc / t) * (-6.772200107574463 * tau + 1.693799972534180 * std::pow(tau, 1.5) -
                                1.334100008010864 * std::pow(tau, 2.2) - 3.187599897384644 * std::pow(tau, 4.8) +
                                0.94937 * std::pow(tau, 6.199999809265137)));
}

// Places a density on the pressure p between two pairs of bounds; the
// estimate stays when both searches fail.
void refine_density(double t, double p, const CompVec& z, double a1, double b1, double a2, double b2, double& d) {
  int jerr = 0;
  std::string jherr;
  double found = 0.0;
  DSATTP(t, p, a1, b1, z, found, jerr, jherr);
  if (StopsTheCall(jerr)) DSATTP(t, p, a2, b2, z, found, jerr, jherr);
  if (!StopsTheCall(jerr)) d = found;
}

struct Guess {
  int kph, ityp, icomp;
  double tc, pc, dc;
};

// Temperature from a saturated density by the generalised density relations
// around the stored point at 0.72 Tc.
void temperature_from_density(const Guess& g, const CompVec& z, double& t, double& p, double d, double& d2,
                              int& ierr, std::string& herr) {
  d2 = 0.0;
  double tl = 0.0, pl = 0.0, d72l = 0.0, d72v = 0.0;
  int jerr = 0;
  std::string jherr;
  SATLOWREF(kLowReferenceReduced, 0, z, tl, pl, d72l, d72v, jerr, jherr);
  if (d72l < 1e-8) {
    ERRSET(kSplineGuessNotReady, 0, "SATGUESS", "", 0.0, 0.0, 0.0, ierr, herr);
    return;
  }
  if (std::abs(g.kph) == kPhaseLiquid) {
    const double u = d / g.dc - 1.0 + (1.2 - d72l / g.dc) * (d - g.dc) / (d72l - g.dc);
    t = g.tc * (1.0 - std::pow(std::abs(9.272 * LOGP(1.0 + u) - 5.195 * u), 2.9673590504451037));
  } else if (std::abs(g.kph) == kPhaseVapour) {
    // Without a usable vapour relation the start is half the critical temperature.
    t = 0.5 * g.tc;
    if (d72v > 0.0) {
      const double a = LOGP(d72v / g.dc), b = LOGP(d / g.dc);
      const double u = std::pow(b / a, 1.3) * (a + 3.5) - b;
      const double w = 0.5 * LOGP(1.0 + u) - 0.026 * std::sqrt(std::abs(u));
      if (w > 0.0) t = g.tc / (std::pow(w, 2.7027027027027026) + 1.0);
    }
  }
  if (t <= 0.0) t = 0.5 * g.tc;
  PRESTD(t, d, z, p);
}

// Rackett liquid density at t, moved up until the state is mechanically stable.
void rackett_density(const Guess& g, const CompVec& z, double t, double& d) {
  const double r = GASCONST.rxgas;
  const double zc = g.pc / (g.dc * r * g.tc);
  d = 1.0 / ((r * g.tc / g.pc) * std::pow(zc, 1.0 + std::pow(std::abs(1.0 - t / g.tc), 2.0 / 7.0)));
  double tmin = 0.0, tmax = 0.0, dmax = 0.0, pmax = 0.0;
  MODLIMIT("EOS", z, tmin, tmax, dmax, pmax);
  if (dmax > 0.0 && d > dmax) d = dmax;
  for (int k = 1; k <= 8; ++k) {
    PvtDerivatives dv{};
    PVTDRV(t, d, z, dv);
    const bool stable =
        dv[1] >= 0.0 && (dv[3] >= 0.0 || t >= g.tc) && (dv[5] >= 0.0 || std::abs(dv[5] - kUnsetValue) < 0.1);
    if (stable) break;
    d *= 1.1;
    if (dmax > 0.0 && d > dmax) d = dmax;
  }
}

void final_checks(int ityp, double& t, double& p, double& d, double& d2, CompVec& xinc, int& ierr) {
  if (ityp != kGuessGivenT && (t < 1.0 || t > 2000.0)) t = 300.0;
  if (ityp != kGuessGivenP && (p < 1e-12 || p > 1e6)) p = 0.0;
  if (ityp != kGuessGivenD && (d < 0.0 || d > 100.0)) d = 0.1;
  if (d2 < 0.0 || d2 > 100.0) d2 = 0.1;
  if (FLDCONST.nc <= 1) return;
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    const double v = xinc[slot(i)];
    if (v == 0.0 || (v >= 1e-50 && v <= 1.0)) continue;
    if (v < 0.0) ierr = kFailedWithoutMessage;
    double sum = 0.0;
    for (int k = 1; k <= FLDCONST.nc; ++k) sum += std::abs(xinc[slot(k)]);
    for (int k = 1; k <= FLDCONST.nc; ++k) xinc[slot(k)] = std::abs(xinc[slot(k)]) / sum;
    break;
  }
}

// How the pure-fluid path went on from its temperature or pressure.
enum class PureEnd {
  kAncillary,      // T and P from the ancillary equations: the densities follow
  kCaloric,        // T and D found from h, s or e: the estimate is complete
  kDensityMethod,  // no inverse density relation: the density method takes over
};

// T and D on the saturated liquid of the given h (ityp 4), s (5) or e (6).
void caloric_start(const Guess& g, const CompVec& z, double h, double s, double& t, double& d, int& ierr,
                   std::string& herr) {
  const RootFunction fn = g.ityp == kGuessGivenH   ? RootFunction::kSatLiquidEnthalpy
                          : g.ityp == kGuessGivenS ? RootFunction::kSatLiquidEntropy
                                                   : RootFunction::kSatLiquidEnergy;
  const int iprop = g.ityp == kGuessGivenH ? kLetterEnthalpy : g.ityp == kGuessGivenS ? kLetterEntropy : kLetterEnergy;
  const double target = g.ityp == kGuessGivenS ? s : h;
  const RootRequest request{.function = fn, .property = iprop, .target = target,
                            .start = RootStart::kCriticalProperty};
  const RootResult r = root_find(request, z, t, d, herr);
  t = r.T, d = r.D, ierr = r.ierr;
}

// The other end of a pure fluid's point from the ancillary equations (the
// sublimation line below the triple point). perr is the private
// vapour-pressure call's error: a failure selects the correlation.
PureEnd pure_end(const Guess& g, const CompVec& z, double& t, double& p, double& d, double h, double s, int& perr,
                 int& ierr, std::string& herr) {
  const int i = g.icomp;
  const bool pseudo_pure = LIBFLAGS.ppfflag[slot(i)] != 0;
  const int akph = std::abs(g.kph);
  std::string jherr;
  if (g.ityp == kGuessGivenT) {
    if (t < FLDCONST.ttpn[slot(i)] && g.kph == kPhaseVapour) {
      SUBLMX(t, z, p, ierr, herr);
      if (StopsTheCall(ierr)) PSATK(i, t, p, ierr, herr);
    } else if (pseudo_pure && akph == kPhaseLiquid) {
      PSATK(-i, t, p, ierr, herr);
    } else {
      PSATK(i, t, p, perr, jherr);
    }
  } else if (g.ityp == kGuessGivenP) {
    if (p < FLDCONST.ptpn[slot(i)]) {
      SUBLP(p, z, t, ierr, herr);
      if (StopsTheCall(ierr)) TSATP(p, z, t, ierr, herr);
    } else {
      TSATP(pseudo_pure && akph == kPhaseLiquid ? -p : p, z, t, ierr, herr);
    }
  } else if (g.ityp == kGuessGivenD) {
    TSATDA(d, z, t, ierr, herr);
    if (ierr > 0) return PureEnd::kDensityMethod;
    PSATK(i, t, p, perr, jherr);
  } else {
    caloric_start(g, z, h, s, t, d, ierr, herr);
    return PureEnd::kCaloric;
  }
  return PureEnd::kAncillary;
}

// Both saturated densities at t: the ancillary equations, or the generalised
// correlations placed on the pressure (and p itself from its correlation
// when the vapour-pressure call failed).
void pure_densities(const Guess& g, const CompVec& z, double t, double& p, int perr, double& dl, double& d2,
                    int& ierr) {
  const int i = g.icomp;
  const int akph = std::abs(g.kph);
  int refine = 1;
  bool have_both = false;
  if (LIBFLAGS.ppfflag[slot(i)] == 0) {
    std::string jherr;
    int e1 = 0, e2 = 0;
    DLSATK(i, t, dl, e1, jherr);
    DVSATK(i, t, d2, e2, jherr);
    have_both = e1 == 0 && e2 == 0;
    refine = 0;
  }
  if (have_both) return;
  const double tau = std::abs(1.0 - t / g.tc);
  d2 = vapour_density_correlation(tau, g.dc);
  dl = liquid_density_correlation(tau, g.dc, FLDCONST.accen[slot(i)]);
  if (perr != 0) p = pressure_correlation(t, tau, g.tc, g.pc);
  if (refine == 1) {
    if (akph == kPhaseLiquid) refine_density(t, p, z, 1.5 * dl, 0.8 * dl, 2.5 * dl, 0.2000000029802322 * dl, dl);
    if (akph == kPhaseVapour) refine_density(t, p, z, 2.0 * d2, d2 / 100.0, 3.0 * d2, d2 / 10.0, d2);
    ierr = 0;
  }
}

// The pure-fluid path from the ancillary equations. Returns false when the
// density method must take over (ityp 3 with no inverse density relation).
bool pure_guess(const Guess& g, const CompVec& z, double& t, double& p, double& d, double& h, double& s,
                double& d2, int& ierr, std::string& herr) {
  int perr = 0;
  const PureEnd end = pure_end(g, z, t, p, d, h, s, perr, ierr, herr);
  if (end == PureEnd::kDensityMethod) return false;
  if (end == PureEnd::kCaloric) return true;
  double dl = 0.0;
  pure_densities(g, z, t, p, perr, dl, d2, ierr);
  if (dl > 100.0) dl = 2.0 * g.dc;
  if (d2 > 100.0) d2 = 0.5 * g.dc;
  if (g.ityp == kGuessGivenD) {
    if (d < g.dc) d2 = dl;
  } else {
    if (std::abs(g.kph) == kPhaseVapour) std::swap(dl, d2);
    d = dl;
  }
  if (LIBFLAGS.ppfflag[slot(g.icomp)] != 0) d2 = d;
  return true;
}

// Corresponding-states estimate of the pressure and both densities at t
// (iopt 12), with the acentric factor of the pure fluid or the blend's mean.
void corresponding_states(const Guess& g, const CompVec& z, double t, double& p, double& d, double& d2) {
  const bool pure = g.icomp > 0;
  double omega = pure ? FLDCONST.accen[slot(g.icomp)] : 0.0;
  for (int k = 1; !pure && k <= FLDCONST.nc; ++k) omega += z[slot(k)] * FLDCONST.accen[slot(k)];
  p = g.pc * std::pow(10.0, -2.333333 * (1.0 + omega) * (g.tc / t - 1.0));
  const double x = std::cbrt(std::abs(1.0 - t / g.tc)) * (omega + 1.5);
  d = ((0.0804 * x + 1.113614) * x + 1.0) * g.dc;
  d2 = ((0.05014057 * x - 1.078683) * x + 1.0) * g.dc;
  if (d2 < 0.0) d2 = 1e-6;
}

// A blend without envelope splines: the other end and the incipient phase
// from the K-value estimate, both densities from the generalised correlations.
void kvalue_guess(const Guess& g, const CompVec& z, double& t, double& p, double& d, double& d2, CompVec& xinc,
                  int& ierr, std::string& herr) {
  const int kph = g.kph, ityp = g.ityp;
  const int kind = ityp == kGuessGivenT   ? (kph == kPhaseLiquid ? kBubbleAtT : kph == kPhaseVapour ? kDewAtT : 0)
                   : ityp == kGuessGivenP ? (kph == kPhaseLiquid ? kBubbleAtP : kph == kPhaseVapour ? kDewAtP : 0)
                                          : 0;
  CompVec x{}, y{};
  if (kind > 0) SATKEST(kind, t, p, z, x, y, ierr, herr);
  if (kind == 0 || StopsTheCall(ierr)) {
    ERRSET(kSplinesNotAvailable, 0, "SATGUESS", "", 0.0, 0.0, 0.0, ierr, herr);
    return;
  }
  xinc = kph == kPhaseVapour ? x : y;
  const double tau = std::abs(1.0 - t / g.tc);
  double dl = liquid_density_correlation(tau, g.dc, FLDCONST.accen[0]);
  d2 = vapour_density_correlation(tau, g.dc);
  refine_density(t, p, z, 1.5 * dl, 0.8 * dl, 2.5 * dl, 0.2000000029802322 * dl, dl);
  refine_density(t, p, z, 2.0 * d2, d2 / 100.0, 3.0 * d2, d2 / 10.0, d2);
  ierr = 0;
  if (dl > 100.0) dl = 2.0 * g.dc;
  if (d2 > 100.0) d2 = 0.5 * g.dc;
  if (std::abs(kph) == kPhaseVapour) std::swap(dl, d2);
  d = dl;
}

// The estimate by the method iopt asks for, or by what the composition allows.
void guess_by_method(const Guess& g, int iopt, const CompVec& z, double& t, double& p, double& d, double& h,
                     double& s, double& d2, CompVec& xinc, int& ierr, std::string& herr) {
  const bool pure = g.icomp > 0;
  if (iopt == kGuessRackett) {
    rackett_density(g, z, t, d);
  } else if (iopt == kGuessCorrelations) {
    corresponding_states(g, z, t, p, d, d2);
  } else if (!pure && iopt != kGuessFromDensity && EnvelopeSplinesAvailable()) {
    EnvelopeGuess(g.kph, g.ityp, z, g.dc, t, p, d, h, s, d2, xinc, ierr);
  } else if (iopt == kGuessFromDensity || g.ityp == kGuessGivenD) {
    temperature_from_density(g, z, t, p, d, d2, ierr, herr);
  } else {
    kvalue_guess(g, z, t, p, d, d2, xinc, ierr, herr);
  }
}

// The key of the kept estimate for this call: a blend's usual estimate at
// given T or P; false for other calls.
bool memo_key(int kph, int ityp, int iopt, const CompVec& z, double t, double p, StartEstimateMemo& key) {
  if ((ityp != kGuessGivenT && ityp != kGuessGivenP) || iopt != kGuessUsual) return false;
  if (!LIBFLAGS.lcache2 || FLDCONST.nc < 2) return false;
  key.used = true;
  key.kph = kph, key.ityp = ityp, key.model = LIBFLAGS.imixmodel;
  key.standard_gas = StandardGasConstantInForce();
  key.splines = EnvelopeSplinesAvailable();
  key.epoch = CONSTEPOCH.count;
  key.given = ityp == kGuessGivenT ? t : p;
  key.z = z;
  return true;
}

bool same_key(const StartEstimateMemo& a, const StartEstimateMemo& b) {
  return a.used && b.used && a.kph == b.kph && a.ityp == b.ityp && a.model == b.model &&
         a.standard_gas == b.standard_gas && a.splines == b.splines && a.epoch == b.epoch && a.given == b.given &&
         SameComposition(a.z, b.z, FLDCONST.nc);
}


// The start of every estimate: the pure component (if any) and the critical
// point of the composition; the outputs the call does not give take their
// critical values or none.
Guess critical_start(int kph, int ityp, const CompVec& z, double& t, double& p, double& d, double& h, double& s,
                     double& d2, CompVec& xinc, std::string& herr) {
  Guess g{kph, ityp, 0, 0.0, 0.0, 0.0};
  PURECMP(z, g.icomp);
  if (!StandardGasConstantInForce()) SETRGAS(z);
  int jerr = 0;
  CRITMX(z, g.tc, g.pc, g.dc, jerr, herr);
  if (ityp != kGuessGivenT) t = g.tc;
  if (ityp != kGuessGivenP) p = g.pc;
  if (ityp != kGuessGivenD) d = g.dc;
  if (ityp != kGuessGivenH && ityp != kGuessGivenE) h = 0.0;
  if (ityp != kGuessGivenS) s = 0.0;
  d2 = 0.0;
  xinc = z;
  return g;
}

// SATGUESS's estimate when the memo does not answer it.
void estimate(int kph, int ityp, int iopt, const CompVec& z, double& t, double& p, double& d, double& h, double& s,
              double& d2, CompVec& xinc, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
  const Guess g = critical_start(kph, ityp, z, t, p, d, h, s, d2, xinc, herr);
  const bool pure = g.icomp > 0;
  const bool supercritical_pure = pure && ityp == kGuessGivenT && t > g.tc;
  if (!supercritical_pure) {
    const bool done = pure && iopt == kGuessUsual && pure_guess(g, z, t, p, d, h, s, d2, ierr, herr);
    if (!done) guess_by_method(g, iopt, z, t, p, d, h, s, d2, xinc, ierr, herr);
  }
  final_checks(ityp, t, p, d, d2, xinc, ierr);
}

// The kept estimate of the same call, as SATGUESS returns it.
void recall_estimate(const CompVec& z, double& t, double& p, double& d, double& h, double& s, double& d2,
                     CompVec& xinc, int& ierr, std::string& herr) {
  const StartEstimateMemo& m = SATGUESSLAST;
  if (!StandardGasConstantInForce()) SETRGAS(z);
  t = m.t, p = m.p, d = m.d, h = m.h, s = m.s, d2 = m.d2, xinc = m.xinc;
  ierr = 0;
  herr.clear();
}

}  // namespace

void ResetStartEstimateMemo() { SATGUESSLAST = StartEstimateMemo{}; }

void CRITLMIX(int code, const CompVec& z, double& tc, double& pc, double& dc, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
  tc = 300.0, pc = 1000.0, dc = 1.0;
  const int nc = FLDCONST.nc;
  if (nc < 1) return;
  int i = 0;
  PURECMP(z, i);
  const auto& f = FLDCONST;
  if (i > 0) {
    const auto s = slot(i);
    if (IsTriplePointCode(code)) {
      tc = f.ttpn[s], pc = f.ptpn[s], dc = f.dtpn[s];
    } else {
      tc = f.tcrit[s], pc = f.pcrit[s], dc = f.dcrit[s];
    }
  } else if (IsTriplePointCode(code)) {
    double logp = 0.0;
    tc = dc = 0.0;
    for (int k = 1; k <= nc; ++k) {
      const auto s = slot(k);
      tc += z[s] * f.ttpn[s];
      dc += z[s] * f.dtpn[s];
      logp += z[s] * LOGP(f.ptpn[s]);
    }
    pc = EXP12(logp);
    if (tc <= 0.0) ierr = kFailedWithoutMessage;
  } else {
    double mass = 0.0, mass_density = 0.0, volume = 0.0, mass_volume = 0.0, linear = 0.0;
    tc = pc = 0.0;
    for (int k = 1; k <= nc; ++k) {
      const auto s = slot(k);
      tc += z[s] * f.tcrit[s];
      pc += z[s] * f.pcrit[s];
      mass += z[s] * f.wmas[s];
      mass_density += z[s] * f.wmas[s] * f.dcrit[s];
      linear += z[s] * f.dcrit[s];
      if (z[s] > 0.0) {
        volume += DIVZ(z[s], f.dcrit[s]);
        mass_volume += DIVZ(z[s], f.wmas[s] * f.dcrit[s]);
      }
    }
    dc = code == kCriticalByMass         ? mass_density / mass
         : code == kCriticalByVolume     ? DIVZ(1.0, volume)
         : code == kCriticalByMassVolume ? DIVZ(1.0, mass * mass_volume)
                                         : linear;
  }
  if (ISZERO(tc)) tc = 300.0;
  if (ISZERO(dc)) dc = 1.0;
  if (ISZERO(pc)) pc = 1000.0;
}

void SATGUESS(int kph, int ityp, int iopt, int, const CompVec& z, double& t, double& p, double& d, double& h,
              double& s, double& d2, CompVec& xinc, int& ierr, std::string& herr) {
  if (ityp == kGuessGivenT && t < 1.0) return;
  StartEstimateMemo key;
  const bool keyed = memo_key(kph, ityp, iopt, z, t, p, key);
  if (keyed && same_key(key, SATGUESSLAST)) {
    recall_estimate(z, t, p, d, h, s, d2, xinc, ierr, herr);
    GETERRMSG(ierr, herr);
    return;
  }
  {
    NestingGuard nesting;
    estimate(kph, ityp, iopt, z, t, p, d, h, s, d2, xinc, ierr, herr);
  }
  // Blends only: a pure fluid's estimate comes from its ancillary equations at little cost.
  int icomp = 0;
  PURECMP(z, icomp);
  if (keyed && icomp == 0 && ierr == 0 && herr.empty()) {
    key.t = t, key.p = p, key.d = d, key.h = h, key.s = s, key.d2 = d2, key.xinc = xinc;
    SATGUESSLAST = key;
  }
  GETERRMSG(ierr, herr);
}

}  // namespace valmeko
