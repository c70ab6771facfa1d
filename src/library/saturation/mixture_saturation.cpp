// SATTP: entry, input checks, final tests and the fall-back on the pure-fluid
// saturation routines and the flash.
#include "library/saturation/mixture_saturation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "library/eos/critical.h"
#include "library/flash/phase_stability.h"
#include "library/flash/pressure_caloric_newton.h"
#include "library/flash/saturation_at_pressure_store.h"
#include "library/properties/fugacities.h"
#include "library/properties/state_checks.h"
#include "library/saturation/envelope_continuation.h"
#include "library/saturation/mixture_saturation_newton.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/sattp_dependencies.h"
#include "library/saturation/saturation.h"
#include "library/services/errors.h"
#include "library/services/flash_flags.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/model_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {

namespace {

constexpr double kFallBackEquality = 1e-6;  // largest fugacity gap of a fall-back point kept as it is
// Largest relative move of T and P of a Newton iteration started next to its
// point: one that ends further away found another point.
constexpr double kNearStart = 1e-3;

// Input checks and start values from the envelope splines (only when built).
void spline_checks(sattp::Problem& pb, double& T, double& P, double& Dl, double& Dv, CompVec& x, CompVec& y,
                   int& ierr, std::string& herr) {
  const CompVec& z = *pb.z;
  double tm = 0.0, pm = 0.0, dm = 0.0;
  int e = 0;
  std::string h;
  if (pb.mode <= kDewAtT) {
    MAXT(z, tm, pm, dm, e, h);
    if (e <= 0 && T > tm + 1.0 && EnvelopeMixtureType() <= 1) {
      ERRSET(kTemperatureAboveCritical, 0, "SATTP", "", T, tm, 0.0, ierr, herr);
      return;
    }
  } else {
    MAXP(z, tm, pm, dm, e, h);
    if (e <= 0 && P > pm + 10.0 && EnvelopeMixtureType() <= 1) {
      ERRSET(kPressureAboveCritical, 0, "SATTP", "", P / 1000.0, pm / 1000.0, 0.0, ierr, herr);
      return;
    }
  }
  x = z;
  y = z;
  const int kind = pb.mode <= kDewAtT ? kGuessGivenT : kGuessGivenP;
  double hh = 0.0, s = 0.0;
  if (IsBubbleKind(pb.mode)) {
    SATGUESS(kPhaseLiquid, kind, kGuessUsual, 0, x, T, P, Dl, hh, s, Dv, y, e, h);
  } else {
    SATGUESS(kPhaseVapour, kind, kGuessUsual, 0, y, T, P, Dv, hh, s, Dl, x, e, h);
  }
  if (pb.mode == kBubbleAtP && EnvelopeType() > 0 && Dv >= Dl) {
    ERRSET(kTypeThreeNoLiquid, 0, "SATTP", "", P / 1000.0, 0.0, 0.0, ierr, herr);
    return;
  }
  pb.guess = pb.guess_liquid = pb.guess_vapour = kSattpStartGiven;
}

// A converged state must have two distinct phases (unless at the critical
// density) and pass the single-phase state checks. A split at given T and P
// (mode 0) must moreover have phases of different composition: the trivial
// solution x = y = z satisfies its equations for any vapour fraction.
bool final_tests(const sattp::Problem& pb, double T, double P, double Dl, double Dv, const CompVec& x,
                 const CompVec& y) {
  if (Dv <= 0.0 || Dl <= 0.0 || P <= 0.0) return false;
  const double limit = P < 20000.0 ? 0.1 : 1e-6;
  if (std::abs(Dl - Dv) < limit && std::abs(Dl - pb.dc) > 0.1) return false;
  if (pb.mode == kSplitAtTP && std::abs(Dl - Dv) < limit) {
    double apart = 0.0;
    for (int i = 1; i <= FLDCONST.nc; ++i) apart = std::max(apart, std::abs(x[i] - y[i]));
    if (apart < kSameComposition) return false;
  }
  double dtest = 0.0;
  int e = 0;
  std::string h;
  CHECKSTATE(kPhaseNotGiven, kPhaseNotGiven, T, Dl, x, dtest, e, h);
  if (e > 0) return false;
  CHECKSTATE(kPhaseNotGiven, kPhaseNotGiven, T, Dv, y, dtest, e, h);
  return e <= 0;
}

void fall_back(const sattp::Problem& pb, int icomp, double& T, double& P, double& D, double& Dl, double& Dv,
               CompVec& x, CompVec& y, double& q, int& ierr, std::string& herr) {
  if (!StopsTheCall(ierr)) ierr = kFailedWithoutMessage;
  const CompVec& z = *pb.z;
  // The placeholder stays when the called routine returns at once (a SATT or
  // SATP that is itself waiting for this call).
  int e = ierr;
  std::string h = herr;
  const auto take = [&](const SatState& sat) {
    T = sat.t, P = sat.p, Dl = sat.dl, Dv = sat.dv, x = sat.x, y = sat.y, e = sat.ierr;
  };
  if (IsKindAtT(pb.mode)) {
    SwitchGuard fallback(FLASHFLAGS.satfallback, 1);
    P = std::abs(P);
    take(SaturationAtT(T, z, static_cast<SatKind>(pb.mode), h, {T, P, Dl, Dv, x, y, e}));
  } else if (IsKindAtP(pb.mode)) {
    SwitchGuard fallback(FLASHFLAGS.satfallback, 1);
    T = std::abs(T);
    take(SaturationAtP(P, z, static_cast<SatKind>(pb.mode - kKindAtPOffset), h, std::nullopt, {T, P, Dl, Dv, x, y, e}));
  } else if (FLASHFLAGS.tpfl2nest == 0) {
    SwitchGuard fallback(FLASHFLAGS.satfallback, 1);
    double en = 0.0, hh = 0.0, s = 0.0, cv = 0.0, cp = 0.0, w = 0.0;
    TPFLSH(T, P, z, D, Dl, Dv, x, y, q, en, hh, s, cv, cp, w, e, h);
  } else {
    e = ierr;
  }
  if (pb.mode != kSplitAtTP) {
    q = IsBubbleKind(pb.mode) ? 0.0 : 1.0;
    D = IsBubbleKind(pb.mode) ? Dl : Dv;
  }
  ierr = e;
  herr = h;
  if (e == 0) {
    const bool pseudo_pure = LIBFLAGS.ppfflag[static_cast<std::size_t>(icomp)] != 0;
    const bool alike = std::abs(Dl - Dv) < 0.1 && std::abs(Dl - pb.dc) > 0.1;
    if (!pseudo_pure && (alike || pb.dc > Dl + Dv)) {
      ERRSET(kIterationNotConverged, 0, "SATTP", "", 0.0, 0.0, 0.0, ierr, herr);
    }
  } else if (e == kIterationNotConverged || e >= kFirstStateCheck) {
    ERRSET(kIterationNotConverged, 0, "SATTP", "", 0.0, 0.0, 0.0, ierr, herr);
  }
}

// Near the critical point, as the start estimate tells, the Newton iteration
// below takes tens of milliseconds to fail or to converge; the envelope is
// followed instead (bubble and dew points only, not while the envelope is
// traced). True when that answered: a point, or an input beyond the envelope.
bool along_the_envelope(const sattp::Problem& pb, double& T, double& P, double& D, double& Dl, double& Dv, CompVec& x,
                        CompVec& y, double& q, int& ierr, std::string& herr) {
  if (pb.mode < kBubbleAtT || pb.mode > kDewAtP || FLASHFLAGS.envtrace != 0) return false;
  const CompVec& z = *pb.z;
  const bool bubble = IsBubbleKind(pb.mode), given_t = pb.mode <= kDewAtT;
  const int kph = bubble ? kPhaseLiquid : kPhaseVapour;
  double t = T, p = P, d = 0.0, d_other = 0.0, h = 0.0, s = 0.0;
  CompVec incipient{};
  int e = 0;
  std::string text;
  SATGUESS(kph, given_t ? kGuessGivenT : kGuessGivenP, kGuessUsual, 0, z, t, p, d, h, s, d_other, incipient, e, text);
  if (e > 0 || !(bubble ? NearCriticalDensities(d, d_other) : NearCriticalDensities(d_other, d))) return false;
  EnvelopeTop top;
  double dl = 0.0, dv = 0.0;
  CompVec xa{}, ya{};
  const EnvelopeReach reach = given_t ? SaturationByContinuationAtT(T, z, kph, p, dl, dv, xa, ya, top)
                                      : SaturationByContinuationAtP(P, z, kph, t, t, dl, dv, xa, ya, top);
  if (reach == EnvelopeReach::kFailed) return false;
  if (reach == EnvelopeReach::kAbove) {
    if (given_t) ERRSET(kTemperatureAboveCritical, 0, "SATTP", "", T, top.t, 0.0, ierr, herr);
    else ERRSET(kPressureAboveCritical, 0, "SATTP", "", P / 1000.0, top.p / 1000.0, 0.0, ierr, herr);
    return true;
  }
  if (given_t) P = p;
  else T = t;
  Dl = dl, Dv = dv, x = xa, y = ya;
  D = bubble ? Dl : Dv;
  q = bubble ? 0.0 : 1.0;
  return true;
}

// How near the last point of the same kind must lie to start the iteration.
// A last point whose liquid is denser than its vapour by this factor times the
// near-critical limit of the envelope is clear of the critical point, so the
// point asked for is too, and the estimate that decides whether to follow the
// envelope is not needed; for one nearer the critical point that decision is
// taken first. The factor covers how far the density ratio falls over the
// nearness allowed (a few per cent) and how far the estimate's ratio can lie
// below the point's (up to about a third, for wide-glide blends' bubble
// points), the looser at given P.
constexpr double kNearTemperature = 1.0;  // K
constexpr double kNearPressure = 0.02;    // relative
constexpr double kClearOfCriticalAtT = 2.0;
constexpr double kClearOfCriticalAtP = 1.5;
// A point started from the last one must continue it: phase densities within
// this factor of the last point's (a wrong start can end on a solution with
// the phases swapped, which the final tests accept).
constexpr double kSameBranch = 1.5;
// A start moved along the line through two kept points reaches at most this
// many times their distance beyond the last one.
constexpr double kLongestReach = 3.0;

// Start values moved from the last point (t0, p0, incipient phase w0) to the
// given T or P by the ratio of the K-value estimates at the two states.
bool wilson_shift(const sattp::Problem& pb, const SatCachePoint& last, double& T, double& P, CompVec& x, CompVec& y) {
  const CompVec& z = *pb.z;
  const bool given_t = pb.mode <= kDewAtT, bubble = IsBubbleKind(pb.mode);
  double t0 = last.t, p0 = last.p, t1 = T, p1 = P;
  CompVec x0{}, y0{}, x1{}, y1{};
  int e0 = 0, e1 = 0;
  std::string h;
  SATKEST(pb.mode, t0, p0, z, x0, y0, e0, h);
  SATKEST(pb.mode, t1, p1, z, x1, y1, e1, h);
  if (e0 != 0 || e1 != 0) return false;
  if (given_t) {
    if (!(p0 > 0.0 && p1 > 0.0)) return false;
    P = last.p * (p1 / p0);
  } else {
    T = last.t + (t1 - t0);
  }
  const CompVec& w0 = bubble ? y0 : x0;
  const CompVec& w1 = bubble ? y1 : x1;
  CompVec w = bubble ? last.y : last.x;
  double sum = 0.0;
  for (int k = 1; k <= pb.n; ++k) {
    const auto i = static_cast<std::size_t>(pb.order[k]);
    if (w0[i] > 0.0 && w1[i] > 0.0) w[i] *= w1[i] / w0[i];
    sum += w[i];
  }
  if (!(sum > 0.0)) return false;
  for (int k = 1; k <= pb.n; ++k) w[static_cast<std::size_t>(pb.order[k])] /= sum;
  x = bubble ? z : w;
  y = bubble ? w : z;
  return true;
}

// At given P, with a second point of the kind kept at another nearby
// pressure: ln P is nearly linear in 1/T along a bubble or dew line (the
// Clausius-Clapeyron slope of the two points), and the incipient phase and
// the densities nearly linear in ln P. Moved along these lines the start lies
// some 1e-6 of T from the point, where the K-value estimates leave it some
// 1e-4 off: the Newton iteration then needs one evaluation less.
bool two_point_shift(const sattp::Problem& pb, const SatCachePoint& last, double P, double& T, double& Dl,
                     double& Dv, CompVec& x, CompVec& y) {
  if (!IsKindAtP(pb.mode)) return false;
  SatCachePoint other;
  if (!NearestKeptSaturation(P, *pb.z, pb.mode - kKindAtPOffset, kNearPressure, last.p, other)) return false;
  const double span = std::log(other.p / last.p);
  if (!(std::abs(span) > 0.0)) return false;
  const double r = std::log(P / last.p) / span;  // P's place on the line, 0 at the last point, 1 at the other
  if (!(std::abs(r) <= kLongestReach)) return false;
  const auto along = [r](double a, double b) { return a + r * (b - a); };
  const double inverse_t = along(1.0 / last.t, 1.0 / other.t);
  const double dl = along(last.dl, other.dl), dv = along(last.dv, other.dv);
  if (!(inverse_t > 0.0 && dl > dv && dv > 0.0)) return false;
  const bool bubble = IsBubbleKind(pb.mode);
  const CompVec& w0 = bubble ? last.y : last.x;
  const CompVec& w1 = bubble ? other.y : other.x;
  CompVec w{};
  double sum = 0.0;
  for (int k = 1; k <= pb.n; ++k) {
    const auto i = static_cast<std::size_t>(pb.order[k]);
    w[i] = along(w0[i], w1[i]);
    if (!(w[i] > 0.0)) return false;
    sum += w[i];
  }
  for (int k = 1; k <= pb.n; ++k) w[static_cast<std::size_t>(pb.order[k])] /= sum;
  T = 1.0 / inverse_t, Dl = dl, Dv = dv;
  x = bubble ? *pb.z : w;
  y = bubble ? w : *pb.z;
  return true;
}

// Start values at the given T or P from the last point of the kind: moved
// along the line through a second kept point where there is one, else by the
// K-value estimates (densities those of the last point).
bool start_from_last_point(const sattp::Problem& pb, const SatCachePoint& last, double& T, double& P, double& Dl,
                           double& Dv, CompVec& x, CompVec& y) {
  if (two_point_shift(pb, last, P, T, Dl, Dv, x, y)) return true;
  Dl = last.dl, Dv = last.dv;
  return wilson_shift(pb, last, T, P, x, y);
}

// The last point of the kind for the same blend when it lies near the given
// T or P and the caller gave no start values.
bool near_last_point(const sattp::Problem& pb, double T, double P, SatCachePoint& last) {
  if (pb.mode < kBubbleAtT || pb.mode > kDewAtP || pb.guess != kSattpNoStart || FLASHFLAGS.envtrace != 0 ||
      EnvelopeSplinesAvailable())
    return false;
  if (!SatCacheLastPoint(0, pb.mode, *pb.z, last)) return false;
  return pb.mode <= kDewAtT ? std::abs(T - last.t) <= kNearTemperature
                            : std::abs(P - last.p) <= kNearPressure * last.p;
}

bool clear_of_critical(const sattp::Problem& pb, const SatCachePoint& last) {
  return !NearCriticalDensities(last.dl, (pb.mode <= kDewAtT ? kClearOfCriticalAtT : kClearOfCriticalAtP) * last.dv);
}

// A bubble or dew point near the last one of its kind for the same blend (a
// walk along a line, the bounds of consecutive flashes) starts from that
// point: 2 Newton evaluations where the K-value estimates take 5-8. A start
// that does not converge, fails the final tests or ends on a point that does
// not continue the last one leaves the call to the usual path, as if never
// tried.
bool from_last_point(sattp::Problem& pb, const SatCachePoint& last, double& T, double& P, double& D,
                     double& Dl, double& Dv, CompVec& x, CompVec& y, double& q) {
  sattp::Problem trial = pb;
  trial.guess = trial.guess_liquid = trial.guess_vapour = kSattpStartGiven;
  double t = T, p = P, d = 0.0, dl = 0.0, dv = 0.0, qt = 0.0;
  CompVec xt{}, yt{};
  if (!start_from_last_point(trial, last, t, p, dl, dv, xt, yt)) return false;
  int e = 0;
  std::string h;
  const sattp::Outcome outcome = sattp::solve_once(trial, t, p, d, dl, dv, xt, yt, qt, e, h);
  if (outcome != sattp::Outcome::kConverged || e != 0 || !final_tests(trial, t, p, dl, dv, xt, yt)) return false;
  const auto continues = [](double d, double d_last) { return d < kSameBranch * d_last && d_last < kSameBranch * d; };
  if (!(dl > dv) || !continues(dl, last.dl) || !continues(dv, last.dv)) return false;
  T = t, P = p, D = d, Dl = dl, Dv = dv, x = xt, y = yt, q = qt;
  pb.settled = trial.settled;
  return true;
}

// Largest relative move of a density polished to the pressure of the point.
constexpr double kPolishReach = 1e-9;

// A blend's liquid polished to the pressure of the point (and the bulk
// density with it on a bubble point): at the lowest pressures the solvers
// leave a stiff liquid's density a few 1e-12 off, which moves its pressure by
// up to 1e-3. A polish that would move it further is not taken, nor one of
// a liquid the iteration found settled at P (within the polish's tolerance).
// True when Dl is then the liquid's root at P.
bool liquid_at_the_pressure(const sattp::Problem& pb, double T, double P, const CompVec& x, double& D, double& Dl) {
  if (sattp::SettledLiquidAt(pb, T, P, Dl, x)) return true;
  double d = Dl;
  if (!PressureNewtonDensity(T, P, x, d) || std::abs(d - Dl) > kPolishReach * Dl) return false;
  if (D == Dl) D = d;
  Dl = d;
  return true;
}

// A split at T and P whose Newton iteration ended on a step below its
// tolerance, not on its convergence test, returns the phase densities of the
// compositions before that step (x and y moved by less than 1e-10), and the
// flash at T and P would solve both again and compare the fugacities there.
// The liquid is polished to P already; the vapour is polished too, and the
// split handed on in SPLITNEWTON with its fugacity difference. Only where the
// iteration takes its densities next to their roots itself (from
// kSettledFromPressure, below kNearCriticalSplit of the critical temperature
// estimate) and the phases are distinct (vapour below kDistinctPhases of the
// liquid): a root polished to P and the density solver's root differ there
// within the solver's tolerance.
constexpr double kDistinctPhases = 0.2;      // vapour density over the liquid's

// The iteration keeps its liquid in pb.settled (whether settled or not) only
// when it met its convergence test.
bool met_newton_test(const sattp::Problem& pb, double T, const CompVec& x) {
  return pb.settled.t == T && pb.settled.x == x;
}

void hand_on_split(const sattp::Problem& pb, double T, double P, const CompVec& x, const CompVec& y, double q,
                   double& D, double Dl, double& Dv) {
  const CompVec& z = *pb.z;
  if (met_newton_test(pb, T, x) || P < sattp::kSettledFromPressure || !(T < sattp::kNearCriticalSplit * pb.tc) ||
      !(Dv > 0.0 && Dv < kDistinctPhases * Dl))
    return;
  double dv = Dv;
  if (!PressureNewtonDensity(T, P, y, dv) || std::abs(dv - Dv) > kPolishReach * Dv) return;
  CompVec fl{}, fv{};
  int e = 0;
  std::string h;
  FUGX(T, Dl, x, fl, e, h);
  if (e > 0) return;
  FUGX(T, dv, y, fv, e, h);
  if (e > 0) return;
  double unequal = 0.0;
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    if (z[i] > 0.0) unequal = std::max(unequal, std::abs(fl[i] - fv[i]) / std::abs(fv[i]));
  }
  Dv = dv;
  D = 1.0 / ((1.0 - q) / Dl + q / Dv);
  sattp::KeepSplitNewton(T, P, Dl, Dv, unequal, z, x, y);
}

// Largest relative gap of the component fugacities of the two phases.
double fugacity_gap(double T, double Dl, double Dv, const CompVec& x, const CompVec& y) {
  CompVec fl{}, fv{};
  int e = 0;
  std::string h;
  FUGX(T, Dl, x, fl, e, h);
  if (e > 0) return 1.0;
  FUGX(T, Dv, y, fv, e, h);
  if (e > 0) return 1.0;
  double gap = 0.0;
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    if (fl[i] > 0.0 || fv[i] > 0.0) gap = std::max(gap, std::abs(fl[i] - fv[i]) / std::max(fl[i], fv[i]));
  }
  return gap;
}

// The Newton iteration from a point of the substitution (start values given);
// true when it converged next to it to two distinct phases. The state checks
// of the Newton's own points are not asked: the substitution's point is kept
// without them (a liquid far below the components' triple points may fail
// them, d2P/dTdD < 0), and so is the exact point next to it.
bool newton_from(const sattp::Problem& pb, double& T, double& P, double& D, double& Dl, double& Dv, CompVec& x,
                 CompVec& y, double& q) {
  sattp::Problem start = pb;
  start.guess = start.guess_liquid = start.guess_vapour = kSattpStartGiven;
  double t = T, p = P, d = D, dl = Dl, dv = Dv, qq = q;
  CompVec xx = x, yy = y;
  int e = 0;
  std::string h;
  const sattp::Outcome outcome = sattp::solve(start, t, p, d, dl, dv, xx, yy, qq, e, h);
  const bool near = std::abs(t - T) < kNearStart * T && std::abs(p - P) < kNearStart * P;
  const bool distinct = std::abs(dl - dv) >= 0.1 || std::abs(dl - pb.dc) <= 0.1;
  if (outcome != sattp::Outcome::kConverged || e != 0 || !near || !distinct || !(dl > 0.0) || !(dv > 0.0)) return false;
  T = t, P = p, D = d, Dl = dl, Dv = dv, x = xx, y = yy, q = qq;
  return true;
}

// A point of the fall-back (the substitution of SATT or SATP) holds the
// fugacities only to its own looser tolerance (1e-6 to 1e-5 apart, far
// below the components' triple points sometimes not at all). The Newton
// iteration from that point finishes it; where it cannot and the phases
// are not in equilibrium, the point is refused.
void finish_by_newton(const sattp::Problem& pb, double& T, double& P, double& D, double& Dl, double& Dv, CompVec& x,
                      CompVec& y, double& q, int& ierr, std::string& herr) {
  if (newton_from(pb, T, P, D, Dl, Dv, x, y, q)) return;
  if (fugacity_gap(T, Dl, Dv, x, y) > kFallBackEquality) {
    ERRSET(kIterationNotConverged, 0, "SATTP", "", 0.0, 0.0, 0.0, ierr, herr);
  }
}

void solve_call(sattp::Problem& pb, int iGuess, int icomp, double& T, double& P, double& D, double& Dl, double& Dv,
                CompVec& x, CompVec& y, double& q, int& ierr, std::string& herr) {
  if (pb.mode > kDewAtP) {
    ERRSET(kWrongInputValue, 0, "SATTP", "iFlash", 0.0, 0.0, 0.0, ierr, herr);
    return;
  }
  if (pb.mode >= kBubbleAtT && EnvelopeSplinesAvailable() && iGuess != kSattpStartUnchecked) {
    spline_checks(pb, T, P, Dl, Dv, x, y, ierr, herr);
  }
  const bool newton = ierr == 0 && icomp == 0 && LIBFLAGS.imixmodel != kModelPr &&
                      LIBFLAGS.imixmodel != kModelPr3;
  SatCachePoint last;
  const bool near = newton && near_last_point(pb, T, P, last);
  if (near && clear_of_critical(pb, last) && from_last_point(pb, last, T, P, D, Dl, Dv, x, y, q)) return;
  if (newton && along_the_envelope(pb, T, P, D, Dl, Dv, x, y, q, ierr, herr)) return;
  if (near && !clear_of_critical(pb, last) && from_last_point(pb, last, T, P, D, Dl, Dv, x, y, q)) return;
  if (newton) {
    const sattp::Outcome outcome = sattp::solve(pb, T, P, D, Dl, Dv, x, y, q, ierr, herr);
    if (outcome == sattp::Outcome::kConverged && ierr == 0 && final_tests(pb, T, P, Dl, Dv, x, y)) return;
    if (outcome != sattp::Outcome::kFallBack) {
      ERRSET(kIterationNotConverged, 0, "SATTP", "", 0.0, 0.0, 0.0, ierr, herr);
      if (FLASHFLAGS.envtrace != 0) return;
    }
  } else if (ierr != 0 && FLASHFLAGS.envtrace != 0) {
    ERRSET(kIterationNotConverged, 0, "SATTP", "", 0.0, 0.0, 0.0, ierr, herr);
    return;
  }
  fall_back(pb, icomp, T, P, D, Dl, Dv, x, y, q, ierr, herr);
  if (newton && pb.mode >= kBubbleAtT && ierr <= 0) finish_by_newton(pb, T, P, D, Dl, Dv, x, y, q, ierr, herr);
}

// A dew point is the point at which the vapour z first forms a liquid: its
// vapour must be stable against every other liquid. Below the triple point of
// a component the liquids of the blend are extrapolated, the fugacity
// equalities have further solutions, and the Newton iteration can settle on
// one whose vapour is already unstable to a liquid of other composition
// (a dew point with a liquid rich in one component, whose vapour has a
// negative tangent-plane distance to a liquid rich in another; the true dew
// point lies a few kelvin higher). Such a point is replaced by the dew point
// of that liquid, or refused. Above every triple point no liquid is
// extrapolated, and the test, dearer than the dew point itself, is skipped.
constexpr int kDewRestarts = 3;
// A trial that ends on the point's own liquid is that liquid (a distance of
// rounding size at the lowest pressures).
constexpr double kOwnLiquid = 1e-6;
// The dew temperature of a liquid whose mole numbers sum to S at T lies near
// T / (1 - ln S / kTroutonRatio): a heat of vaporisation of about 10 R T.
constexpr double kTroutonRatio = 10.0;

bool below_a_triple_point(double T) {
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    if (T < FLDCONST.ttpn[i]) return true;
  }
  return false;
}

void stable_dew_point(const sattp::Problem& pb, double& T, double& P, double& D, double& Dl, double& Dv, CompVec& x,
                      CompVec& y, double& q, int& ierr, std::string& herr) {
  if (!IsDewKind(pb.mode) || ierr > 0 || !below_a_triple_point(T)) return;
  for (int restart = 0; restart <= kDewRestarts; ++restart) {
    CompVec W{};
    if (stability_with_trial(T, P, *pb.z, Dv, W) != PhaseStability::kUnstable) return;
    double sum = 0.0, own = 0.0;
    for (int i = 1; i <= FLDCONST.nc; ++i) sum += W[i];
    CompVec w{};
    for (int i = 1; i <= FLDCONST.nc; ++i) {
      w[i] = W[i] / sum;
      own = std::max(own, std::abs(w[i] - x[i]));
    }
    if (own < kOwnLiquid) return;
    if (restart == kDewRestarts) break;
    // The dew point of the liquid that would form, started where its mole
    // numbers would sum to one.
    sattp::Problem start = pb;
    start.guess = kSattpStartGiven, start.guess_liquid = start.guess_vapour = kSattpNoStart;
    double t = pb.mode == kDewAtT ? T : T / (1.0 - std::log(sum) / kTroutonRatio);
    double p = pb.mode == kDewAtT ? P / sum : P;
    double d = 0.0, dl = 0.0, dv = 0.0, qq = q;
    CompVec xx = w, yy = *pb.z;
    int e = 0;
    std::string h;
    const sattp::Outcome outcome = sattp::solve(start, t, p, d, dl, dv, xx, yy, qq, e, h);
    if (outcome != sattp::Outcome::kConverged || e != 0 || !final_tests(pb, t, p, dl, dv, xx, yy)) break;
    T = t, P = p, D = d, Dl = dl, Dv = dv, x = xx, y = yy, q = qq;
  }
  ERRSET(kIterationNotConverged, 0, "SATTP", "", 0.0, 0.0, 0.0, ierr, herr);
}

}  // namespace

bool FinishBlendSaturation(int mode, const CompVec& z, double& T, double& P, double& Dl, double& Dv, CompVec& x,
                           CompVec& y) {
  if (mode < kBubbleAtT || mode > kDewAtP) return true;
  sattp::Problem pb;
  pb.mode = mode;
  pb.z = &z;
  sattp::build_order(z, pb);
  int e = 0;
  std::string h;
  CRITMX(z, pb.tc, pb.pc, pb.dc, e, h);
  const bool bubble = IsBubbleKind(mode);
  double D = bubble ? Dl : Dv, q = bubble ? 0.0 : 1.0;
  if (newton_from(pb, T, P, D, Dl, Dv, x, y, q)) return true;
  return fugacity_gap(T, Dl, Dv, x, y) <= kFallBackEquality;
}

bool NewtonSaturationFrom(int mode, const CompVec& z, double& T, double& P, double& Dl, double& Dv, CompVec& x,
                          CompVec& y) {
  sattp::Problem pb;
  pb.mode = mode;
  pb.z = &z;
  pb.guess = pb.guess_liquid = pb.guess_vapour = kSattpStartGiven;
  sattp::build_order(z, pb);
  int e = 0;
  std::string h;
  CRITMX(z, pb.tc, pb.pc, pb.dc, e, h);
  double t = T, p = P, d = 0.0, dl = Dl, dv = Dv, q = 0.0;
  CompVec xt = x, yt = y;
  // One attempt: a restart would take new estimates of z itself.
  const sattp::Outcome outcome = sattp::solve_once(pb, t, p, d, dl, dv, xt, yt, q, e, h);
  const bool near = std::abs(t - T) < kNearStart * T && std::abs(p - P) < kNearStart * P;
  if (outcome != sattp::Outcome::kConverged || e != 0 || !near || !final_tests(pb, t, p, dl, dv, xt, yt)) return false;
  // The iteration's liquid was solved before its last step (in T or P, and
  // at a dew point in the liquid's composition): a stiff liquid at a low
  // pressure then misses its own P by what that step moves it at constant
  // density (R410A's at 0.12 kPa by 3e-7 of P at its bubble point, 4e-7 at
  // its dew point), so it is polished to P as SATTP's own points are.
  if (!liquid_at_the_pressure(pb, t, p, xt, d, dl)) return false;
  T = t, P = p, Dl = dl, Dv = dv, x = xt, y = yt;
  return true;
}

bool SattpStartsClearOfCritical(int kind, double T, double P, const CompVec& z) {
  int icomp = 0;
  PURECMP(z, icomp);
  if (icomp != 0 || LIBFLAGS.imixmodel == kModelPr || LIBFLAGS.imixmodel == kModelPr3) return false;
  sattp::Problem pb;
  pb.mode = kind;
  pb.z = &z;
  SatCachePoint last;
  return near_last_point(pb, T, P, last) && clear_of_critical(pb, last);
}

void SATTP(double& T, double& P, const CompVec& z, int iFlash, int iGuess, double& D, double& Dl, double& Dv,
           CompVec& x, CompVec& y, double& q, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
  sattp::Problem pb;
  pb.mode = std::abs(iFlash);
  pb.z = &z;
  int icomp = 0;
  {
    NestingGuard nested;
    SwitchGuard fallback_off(FLASHFLAGS.satfallback, 0);
    PURECMP(z, icomp);
    int found = 0;
    SATCACHE(kSatCacheRecall, icomp, pb.mode, T, P, D, Dl, Dv, q, x, y, z, ierr, found);
    if (found == 0) {
      pb.guess = iGuess > kSattpNoStart ? kSattpStartGiven : iGuess;
      pb.guess_liquid = Dl < 1e-100 ? kSattpNoStart : pb.guess;
      pb.guess_vapour = Dv < 1e-100 ? kSattpNoStart : pb.guess;
      sattp::build_order(z, pb);
      int e = 0;
      std::string h;
      CRITMX(z, pb.tc, pb.pc, pb.dc, e, h);
      if (pb.guess == kSattpNoStart && IsKindAtT(pb.mode)) P = pb.pc;
      if (pb.guess == kSattpNoStart && IsKindAtP(pb.mode)) T = 300.0;
      solve_call(pb, iGuess, icomp, T, P, D, Dl, Dv, x, y, q, ierr, herr);
      if (icomp == 0) stable_dew_point(pb, T, P, D, Dl, Dv, x, y, q, ierr, herr);
      if (icomp == 0 && ierr <= 0 && liquid_at_the_pressure(pb, T, P, x, D, Dl) && pb.mode == kSplitAtTP)
        hand_on_split(pb, T, P, x, y, q, D, Dl, Dv);
      SATCACHE(kSatCacheStore, icomp, pb.mode, T, P, D, Dl, Dv, q, x, y, z, ierr, found);
    }
  }
  GETERRMSG(ierr, herr);
  if (AtOuterLevel()) FLSHCHK("S6", T, D, P, z, ierr, herr);
}

}  // namespace valmeko
