// The two-phase worker of the temperature-pressure flash: the mixture
// saturation routine in its flash mode first, then successive substitution on
// the K-values with an inner solve for the liquid fraction.
#include <algorithm>
#include <cmath>

#include "library/eos/critical.h"
#include "library/flash/density_solver.h"
#include "library/flash/mixture_calls.h"
#include "library/flash/phase_split.h"
#include "library/flash/phase_stability.h"
#include "library/flash/tp_flash.h"
#include "library/properties/pressure.h"
#include "library/properties/state_checks.h"
#include "library/saturation/kvalue_saturation.h"
#include "library/saturation/mixture_estimates.h"
#include "library/saturation/mixture_saturation.h"
#include "library/saturation/mixture_saturation_newton.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/services/errors.h"
#include "library/services/flash_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

constexpr double kFugacityNotComputed = -9999970.0;
constexpr int kMaxOuterPasses = 80;
constexpr int kMaxInnerPasses = 80;
constexpr double kSaturationTolerance = 1e-9;  // outer tolerance the saturation routine's split is held to
constexpr double kEqualFugacities = 5e-7;  // largest relative difference of the phases' fugacities in a split
constexpr double kNearlyEqualFugacities = 1e-4;  // a split close enough to finish by substitution
// Fugacity difference the substitution runs to near the critical point
// (vapour density above kNearCriticalDensities of the liquid's): there the
// phases differ little in composition, and the vapour fraction is only as good
// as the fugacities over that difference.
constexpr double kSettledFugacities = 1e-10;
constexpr int kFinishingPasses = 20;
// G / RT by which the liquid of z must lie below a split to refuse it: well
// above what the split's fugacities, equal to 10 tol, leave in its G.
constexpr double kLowerGibbs = 1e-6;

void report(int number, int& ierr, std::string& herr) { ERRSET(number, 0, "TPFL2", " ", 0.0, 0.0, 0.0, ierr, herr); }

// Densities of the compositions x and y at P (from the values in Dl and Dv).
// False when one fails or the liquid is not the denser phase.
bool phase_densities(double T, double P, const CompVec& x, const CompVec& y, double& Dl, double& Dv) {
  int ierr = 0;
  std::string herr;
  DensityInto(T, P, x, Root::kLiquid, DensityStart::kFromD, Dl, ierr, herr);
  if (StopsTheCall(ierr)) return false;
  DensityInto(T, P, y, Root::kVapour, DensityStart::kFromD, Dv, ierr, herr);
  return !StopsTheCall(ierr) && Dl > Dv;
}

// Fugacities of the phases and the largest relative difference of those of
// the components of z. False when one fails.
bool fugacity_difference(double T, const CompVec& z, const CompVec& x, const CompVec& y, double Dl, double Dv,
                         CompVec& fl, CompVec& fv, double& unequal) {
  int ierr = 0;
  std::string herr;
  FUGX(T, Dl, x, fl, ierr, herr);
  if (ierr > 0) return false;
  FUGX(T, Dv, y, fv, ierr, herr);
  if (ierr > 0) return false;
  unequal = 0.0;
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    if (z[i] > 0.0) unequal = std::max(unequal, std::abs(fl[i] - fv[i]) / std::abs(fv[i]));
  }
  return true;
}

// Both of the above: the densities of x and y at P and their fugacities.
bool phase_fugacities(double T, double P, const CompVec& z, const CompVec& x, const CompVec& y, double& Dl,
                      double& Dv, CompVec& fl, CompVec& fv, double& unequal) {
  return phase_densities(T, P, x, y, Dl, Dv) && fugacity_difference(T, z, x, y, Dl, Dv, fl, fv, unequal);
}

// Largest relative difference of a density from the one at which the
// saturation routine's Newton iteration evaluated the fugacities, under which
// its fugacity difference stands for that of the split: a stiff liquid's ln f
// moves by some 1e4 times a relative change of its density, 1e-9 here, far
// below the kEqualFugacities a split is held to.
constexpr double kSameDensity = 1e-13;

// True when the saturation routine's Newton iteration met its convergence
// test at this T, P and these compositions.
bool newton_point(double T, double P, const CompVec& z, const CompVec& x, const CompVec& y) {
  const sattp::SplitNewtonPoint& k = sattp::SPLITNEWTON;
  return k.kept && k.epoch == CONSTEPOCH.count && k.t == T && k.p == P && k.z == z && k.x == x && k.y == y;
}

// True, with the fugacity difference, when the saturation routine's Newton
// iteration met its convergence test at this split: the same T, P and
// compositions, and the densities solved again at P within kSameDensity of
// those it evaluated the fugacities at.
bool checked_by_newton(double T, double P, const CompVec& z, const CompVec& x, const CompVec& y, double Dl,
                       double Dv, double& unequal) {
  const sattp::SplitNewtonPoint& k = sattp::SPLITNEWTON;
  const auto same_density = [](double d, double kept) { return std::abs(d - kept) <= kSameDensity * kept; };
  if (!newton_point(T, P, z, x, y) || !same_density(Dl, k.dl) || !same_density(Dv, k.dv)) return false;
  unequal = k.unequal;
  return true;
}

// True, with the fugacity difference, when x, y, Dl and Dv are, bit for bit,
// the split at which the saturation routine's Newton iteration met its test,
// away from the critical point: its densities are the roots of the phases at
// T and P, and solving them again from themselves only reproduces them within
// the density solver's tolerance. Near the critical point (vapour denser than
// kNearCriticalDensities of the liquid) the phases' roots are ill-conditioned
// and are solved again.
bool newton_split(double T, double P, const CompVec& z, const CompVec& x, const CompVec& y, double Dl, double Dv,
                  double& unequal) {
  const sattp::SplitNewtonPoint& k = sattp::SPLITNEWTON;
  if (!newton_point(T, P, z, x, y) || k.dl != Dl || k.dv != Dv || !(Dv > 0.0 && Dv < kNearCriticalDensities * Dl))
    return false;
  unequal = k.unequal;
  return true;
}

// A converged split must have two phases of different composition, a vapour
// fraction within [0, 1] that closes the balance of z, and phase densities that belong to the final
// compositions at the given pressure (both iterations leave the densities of
// the compositions before their last update).
enum class Split { kGenuine, kNearlyEqual, kNone };

// kNearlyEqual: a split whose fugacities agree to kNearlyEqualFugacities
// only, a start for the substitution that finishes it.
Split classify_split(double T, double P, const CompVec& z, double tol, CompVec& x, CompVec& y, double& Dl,
                     double& Dv, double& q) {
  // The inner solve puts a fraction without a root in [0, 1] at 100 tol beyond it.
  if (q < -50.0 * tol || q > 1.0 + 50.0 * tol) return Split::kNone;
  q = std::clamp(q, 0.0, 1.0);
  double apart = 0.0, balance = 0.0;
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    apart = std::max(apart, std::abs(x[i] - y[i]));
    balance = std::max(balance, std::abs(z[i] - (1.0 - q) * x[i] - q * y[i]));
  }
  if (apart < kSameComposition || balance >= 10.0 * tol) return Split::kNone;
  // Each route can stop on a small step or a balance that closes while the
  // phases are still out of equilibrium (an incipient phase at a saturated
  // end): the fugacities decide.
  CompVec fl{}, fv{};
  double unequal = 0.0;
  if (!newton_split(T, P, z, x, y, Dl, Dv, unequal)) {
    if (!phase_densities(T, P, x, y, Dl, Dv)) return Split::kNone;
    if (!checked_by_newton(T, P, z, x, y, Dl, Dv, unequal) &&
        !fugacity_difference(T, z, x, y, Dl, Dv, fl, fv, unequal))
      return Split::kNone;
  }
  if (unequal <= kEqualFugacities) return Split::kGenuine;
  return unequal <= kNearlyEqualFugacities ? Split::kNearlyEqual : Split::kNone;
}

// True when x and y are, bit for bit, the compositions the saturation
// routine estimates for itself when given no start values. Its second attempt
// then differs from the first only by where the density solver starts on the
// phases' roots (which it finds alike to some 1e-11), and repeats the first
// attempt's iteration.
bool estimated_start(double T, double P, const CompVec& z, const CompVec& x, const CompVec& y) {
  CompVec xe{}, ye{};
  int ierr = 0;
  std::string herr;
  SAT0EST(T, P, z, xe, ye, ierr, herr);
  return xe == x && ye == y;
}

// The two attempts through the mixture saturation routine in its flash mode,
// each with the flash lock raised so that it cannot call TPFLSH back; the
// second not when it would start where the first did.
bool saturation_attempts(double T, double P, const CompVec& z, double& Dl, double& Dv, CompVec& x, CompVec& y,
                         double& q, int& ierr, std::string& herr) {
  const double dl0 = Dl, dv0 = Dv, q0 = q;
  const CompVec x0 = x, y0 = y;
  double T1 = T, P1 = P, dbulk = 0.0;
  {
    CountGuard locked(FLASHFLAGS.tpfl2nest);
    SATTP(T1, P1, z, kSplitAtTP, 1, dbulk, Dl, Dv, x, y, q, ierr, herr);
  }
  Split split = ierr <= 0 ? classify_split(T, P, z, kSaturationTolerance, x, y, Dl, Dv, q) : Split::kNone;
  if (split == Split::kGenuine) return true;
  if (split == Split::kNearlyEqual) return false;  // the substitution finishes it from here
  if (!estimated_start(T, P, z, x0, y0)) {
    q = q0;
    T1 = T, P1 = P, dbulk = 0.0;
    {
      CountGuard locked(FLASHFLAGS.tpfl2nest);
      SATTP(T1, P1, z, kSplitAtTP, 0, dbulk, Dl, Dv, x, y, q, ierr, herr);
    }
    split = ierr <= 0 ? classify_split(T, P, z, kSaturationTolerance, x, y, Dl, Dv, q) : Split::kNone;
    if (split == Split::kGenuine) return true;
    if (split == Split::kNearlyEqual) return false;
  }
  Dl = dl0, Dv = dv0, q = q0, x = x0, y = y0;
  return false;
}

// Lengths of the tie line through z tried from a stability trial, in steps
// from z to the trial phase.
constexpr double kTieLineScales[] = {2.0, 4.0};

// The saturation routine's Newton iteration started from the phases
// z +- scale (w - z) / 2 at q = 1/2, the one on the side of w the liquid when
// liquid_trial. True, with the split, when it ends on a genuine one.
bool split_along_tie_line(double T, double P, const CompVec& z, const CompVec& w, bool liquid_trial, double scale,
                          double& Dl, double& Dv, CompVec& x, CompVec& y, double& q) {
  CompVec near{}, far{};
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    near[i] = z[i] + 0.5 * scale * (w[i] - z[i]);
    far[i] = 2.0 * z[i] - near[i];
    if (z[i] > 0.0 && !(near[i] > 0.0 && far[i] > 0.0)) return false;
  }
  CompVec x1 = liquid_trial ? near : far, y1 = liquid_trial ? far : near;
  int ierr = 0;
  std::string herr;
  double Dl1 = 0.0, Dv1 = 0.0, q1 = 0.5, T1 = T, P1 = P, dbulk = 0.0;
  DensityInto(T, P, x1, Root::kLiquid, DensityStart::kNone, Dl1, ierr, herr);
  if (StopsTheCall(ierr)) return false;
  DensityInto(T, P, y1, Root::kVapour, DensityStart::kNone, Dv1, ierr, herr);
  if (StopsTheCall(ierr)) return false;
  {
    CountGuard locked(FLASHFLAGS.tpfl2nest);
    SATTP(T1, P1, z, kSplitAtTP, 1, dbulk, Dl1, Dv1, x1, y1, q1, ierr, herr);
  }
  if (ierr > 0 || classify_split(T, P, z, kSaturationTolerance, x1, y1, Dl1, Dv1, q1) != Split::kGenuine) return false;
  x = x1, y = y1, Dl = Dl1, Dv = Dv1, q = q1;
  return true;
}

// Change of ln W_i in a pass at which a trial phase is taken as the start of
// the tie line: the saturation routine's Newton iteration settles the split
// from there, and further passes of the trial (a density solve each, slow to
// converge near the critical point) would only refine its start.
constexpr double kTrialSettled = 1e-6;

// Near the critical point the substitution can settle on the trivial
// solution, or wander when the liquid root of its composition is lost. The
// tangent-plane test of z then gives the start: its unstable trial phase w is
// the phase that would form, and the tie line through z runs along w - z
// (the first start: w and its mirror image through z). A z denser than its
// critical density is liquid-like: the phase that forms is vapour-like, and
// the vapour-like trial runs first (the liquid-like one would creep to the
// trivial solution). True, with the split, when a start ends on a genuine
// split; the arguments are left alone otherwise. Not while the saturation
// routine runs its fall-back calls.
bool split_from_stability_trial(double T, double P, const CompVec& z, double& Dl, double& Dv, CompVec& x,
                                CompVec& y, double& q) {
  if (FLASHFLAGS.satfallback != 0) return false;
  const int nc = FLDCONST.nc;
  int ierr = 0, kph = 0;
  std::string herr;
  double D = 1.0, P1 = P, dpdt = 0.0, dpdd = 0.0, dddt = 0.0;
  CompVec lnf{}, W{};
  LNPHITP(1, kph, T, D, P1, z, lnf, dpdt, dpdd, dddt, ierr, herr);
  if (ierr > 0) return false;
  double tc = 0.0, pc = 0.0, dc = 0.0;
  CRITMX(z, tc, pc, dc, ierr, herr);
  if (stability_with_trial(T, P, z, D, W, ierr <= 0 && D > dc, kTrialSettled) != PhaseStability::kUnstable)
    return false;
  double sum = 0.0;
  for (int i = 1; i <= nc; ++i) sum += W[i];
  CompVec w{};
  for (int i = 1; i <= nc; ++i) w[i] = W[i] / sum;
  double Dw = 0.0;
  DensityInto(T, P, w, Root::kLiquid, DensityStart::kNone, Dw, ierr, herr);
  if (StopsTheCall(ierr)) return false;
  for (double scale : kTieLineScales) {
    if (split_along_tie_line(T, P, z, w, Dw > D, scale, Dl, Dv, x, y, q)) return true;
  }
  return false;
}

// Inner solve for the vapour fraction q with the K-values fixed. The
// condition that the liquid fractions z_i / (1 + q (K_i - 1)) sum to one holds
// at q = 0 for any K-values, so an iteration on it ends there just inside the
// bubble line; the Rachford-Rice sum of z_i (K_i - 1) / (1 + q (K_i - 1)),
// which falls monotonically in q, has the split as its only root. It is
// solved by Newton steps kept inside a shrinking bracket, within
// [-100 tol, 1 + 100 tol]; a root beyond either end gives that end, and an
// iterate at which the sum is exactly zero is the root. The liquid
// composition follows, normalised. False on a collapsed liquid sum.
bool liquid_fraction(int nc, const CompVec& z, const CompVec& K, double tol, CompVec& x, double& q) {
  const auto rachford_rice = [&](double v, double& slope) {
    double sum = 0.0;
    slope = 0.0;
    for (int i = 1; i <= nc; ++i) {
      const double den = 1.0 + v * (K[i] - 1.0);
      if (z[i] <= 0.0 || std::abs(den) <= 1e-7) continue;
      const double t = (K[i] - 1.0) / den;
      sum += z[i] * t;
      slope -= z[i] * t * t;
    }
    return sum;
  };
  double lo = -100.0 * tol, hi = 1.0 + 100.0 * tol;
  for (int i = 1; i <= nc; ++i) {
    // Keep every denominator positive: poles at q = 1 / (1 - K_i).
    if (z[i] <= 0.0) continue;
    if (K[i] > 1.0) lo = std::max(lo, -1.0 / (K[i] - 1.0) + 1e-12);
    if (K[i] < 1.0) hi = std::min(hi, 1.0 / (1.0 - K[i]) - 1e-12);
  }
  double slope = 0.0;
  if (rachford_rice(lo, slope) <= 0.0) {
    q = lo;
  } else if (rachford_rice(hi, slope) >= 0.0) {
    q = hi;
  } else {
    q = std::clamp(q, lo, hi);
    for (int pass = 1; pass <= kMaxInnerPasses; ++pass) {
      const double g = rachford_rice(q, slope);
      if (g == 0.0) break;
      if (g > 0.0) lo = q; else hi = q;
      double next = slope < 0.0 ? q - g / slope : 0.5 * (lo + hi);
      if (next <= lo || next >= hi) next = 0.5 * (lo + hi);
      const double step = std::abs(next - q);
      q = next;
      if (step < 1e-15 || hi - lo < 1e-15) break;
    }
  }
  double sum = 0.0;
  for (int i = 1; i <= nc; ++i) {
    const double den = std::abs(1.0 + q * (K[i] - 1.0));
    if (den > 1e-7) x[i] = z[i] / den;
    sum += x[i];
  }
  if (sum < 1e-7) return false;
  for (int i = 1; i <= nc; ++i) x[i] /= sum;
  return true;
}

// The Newton iteration of the saturation routine in its flash mode, started
// from a split of the substitution: true, with the split replaced, when it
// converged to fugacities equal to kSettledFugacities. Not while the
// saturation routine runs its fall-back calls (it is the caller then).
bool newton_finish(double T, double P, const CompVec& z, double tol, CompVec& x, CompVec& y, double& Dl, double& Dv,
                   double& q) {
  if (FLASHFLAGS.satfallback != 0) return false;
  double T1 = T, P1 = P, dbulk = 0.0, Dl1 = Dl, Dv1 = Dv, q1 = q;
  CompVec x1 = x, y1 = y;
  int ierr = 0;
  std::string herr;
  {
    CountGuard locked(FLASHFLAGS.tpfl2nest);
    SATTP(T1, P1, z, kSplitAtTP, 1, dbulk, Dl1, Dv1, x1, y1, q1, ierr, herr);
  }
  if (ierr > 0 || classify_split(T, P, z, tol, x1, y1, Dl1, Dv1, q1) != Split::kGenuine) return false;
  CompVec fl{}, fv{};
  double unequal = 1.0;
  if (!phase_fugacities(T, P, z, x1, y1, Dl1, Dv1, fl, fv, unequal) || unequal > kSettledFugacities) return false;
  x = x1, y = y1, Dl = Dl1, Dv = Dv1, q = q1;
  return true;
}

// Substitution passes that keep the balance of z exact: the K-values from the
// fugacities of the phases, the liquid from the root of the Rachford-Rice sum,
// the vapour y_i = K_i x_i, so that (1 - q) x + q y is z to rounding. They
// end when the fugacities agree to kSettledFugacities, after
// kFinishingPasses, or when a pass no longer brings them closer (the
// densities of a liquid at some 1e-3 kPa carry noise of that size); the
// closest balanced split is kept. False when a density or fugacity fails.
bool balanced_passes(double T, double P, const CompVec& z, double tol, CompVec& x, CompVec& y, double& Dl,
                     double& Dv, double& q) {
  const int nc = FLDCONST.nc;
  CompVec fl{}, fv{}, K{}, x_best{}, y_best{};
  double Dl_best = 0.0, Dv_best = 0.0, q_best = 0.0, closest = 0.0;
  // Pass 0 evaluates the split as given, whose balance is not yet closed.
  for (int pass = 0;; ++pass) {
    double unequal = 0.0;
    if (!phase_fugacities(T, P, z, x, y, Dl, Dv, fl, fv, unequal)) return false;
    if (pass > 1 && unequal >= closest) {
      x = x_best, y = y_best, Dl = Dl_best, Dv = Dv_best, q = q_best;
      return true;
    }
    if ((pass > 0 && unequal <= kSettledFugacities) || pass == kFinishingPasses) return true;
    if (pass > 0) x_best = x, y_best = y, Dl_best = Dl, Dv_best = Dv, q_best = q, closest = unequal;
    K = CompVec{};
    for (int i = 1; i <= nc; ++i) {
      if (x[i] > 0.0 && fv[i] != 0.0) K[i] = fl[i] * y[i] / (fv[i] * x[i]);
    }
    if (!liquid_fraction(nc, z, K, tol, x, q)) return false;
    double sum = 0.0;
    for (int i = 1; i <= nc; ++i) {
      y[i] = K[i] * x[i];
      sum += y[i];
    }
    if (!(sum > 0.0)) return false;
    for (int i = 1; i <= nc; ++i) y[i] /= sum;
  }
}

// A split the substitution has converged, finished: its last step updates the
// vapour from the liquid before it, which leaves the balance of z off by
// about as much as the fugacities were apart (most at low pressure, where
// the substitution closes the fugacities loosest). The Newton iteration finishes most in two or three steps, the
// balanced passes the rest. kGenuine when the finished split still is one.
Split finish_split(double T, double P, const CompVec& z, double tol, CompVec& x, CompVec& y, double& Dl, double& Dv,
                   double& q) {
  if (newton_finish(T, P, z, tol, x, y, Dl, Dv, q)) return Split::kGenuine;
  if (!balanced_passes(T, P, z, tol, x, y, Dl, Dv, q)) return Split::kNone;
  return classify_split(T, P, z, tol, x, y, Dl, Dv, q);
}

// True when z as one phase at its liquid root at T and P has a lower Gibbs
// energy than a converged split whose liquid (density Dl) has the fugacities
// fl: at equal fugacities the split's G / RT per mole is sum z_i ln f_i. Such
// a split is an equilibrium that is not the stable state (next to a bubble
// point at low temperature: a vapour of about z beside a liquid rich in one
// component, while the liquid of z lies lower). The liquid root of z is solved from Dl.
// fz returns the fugacities of that liquid.
bool liquid_of_z_lower(double T, double P, const CompVec& z, double Dl, const CompVec& fl, CompVec& fz) {
  int ierr = 0;
  std::string herr;
  double Dz = Dl;
  DensityInto(T, P, z, Root::kLiquid, DensityStart::kFromD, Dz, ierr, herr);
  if (StopsTheCall(ierr)) return false;
  FUGX(T, Dz, z, fz, ierr, herr);
  if (ierr > 0) return false;
  double g_split = 0.0, g_liquid = 0.0;
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    if (z[i] <= 0.0) continue;
    if (!(fl[i] > 0.0 && fz[i] > 0.0)) return false;
    g_split += z[i] * std::log(fl[i]);
    g_liquid += z[i] * std::log(fz[i]);
  }
  return g_liquid < g_split - kLowerGibbs;
}

// Successive substitution on the K-values: the working state of one
// own_method call and its steps.
class Substitution {
 public:
  Substitution(double T, double P, const CompVec& z, double& Dl, double& Dv, CompVec& x, CompVec& y, double& q,
               const CompVec& y_entry, int& ierr, std::string& herr)
      : T_(T), P_(P), z_(z), Dl_(Dl), Dv_(Dv), x_(x), y_(y), q_(q), y_entry_(y_entry), ierr_(ierr), herr_(herr) {}

  // Returns the error number (0 on success).
  int run() {
    for (int k = 1;; ++k) {
      if (k > kMaxOuterPasses) return out_of_passes();
      if (k == 12 || k == 24 || k == 50) tol_ *= 10.0;
      liquid_density();
      if (ierr_ > 0) {
        if (restart()) return 0;
        if (!shift_liquid()) return kDensityNotConverged;
        continue;
      }
      if (!vapour_density()) continue;
      double unequal = 0.0;
      if (!fugacity_ratios(unequal)) return kTwoPhaseNotConverged;
      if (!liquid_fraction(nc_, z_, K_, tol_, x_, q_)) return kTwoPhaseNotConverged;
      ierr_ = 0;
      if (k > 1 && (q_ < 0.0 || q_ > 1.0) && restart()) return 0;
      double sum = 0.0;
      if (!next_vapour(sum)) return kTwoPhaseNotConverged;
      if (settled(k, sum, unequal)) {
        const Pass pass = end_of_settled_pass();
        if (pass == Pass::kSplit) return 0;
        if (pass == Pass::kFailed) return kTwoPhaseNotConverged;
        if (pass == Pass::kAgain) continue;
      }
      sign_ = 1.0, step_ = 0.01;
    }
  }

 private:
  // What a settled pass leads to: the split found, none, a new start beside
  // the liquid of z, or on with the substitution.
  enum class Pass { kSplit, kFailed, kAgain, kOn };

  // Near the critical point (phase densities of the last pass), a lost
  // liquid root or a vapour fraction outside [0, 1] sends the iteration to
  // the start from the stability test, once.
  bool restart() {
    if (!near_critical_ || restarted_) return false;
    restarted_ = true;
    if (!split_from_stability_trial(T_, P_, z_, Dl_, Dv_, x_, y_, q_)) return false;
    ierr_ = 0;
    return true;
  }

  // Out of passes on a split that has not settled to kSettledFugacities:
  // still a split if its fugacities agree as closely as a split must.
  int out_of_passes() {
    if (classify_split(T_, P_, z_, tol_, x_, y_, Dl_, Dv_, q_) != Split::kGenuine)
      return restart() ? 0 : kTwoPhaseNotConverged;
    return finish_split(T_, P_, z_, tol_, x_, y_, Dl_, Dv_, q_) == Split::kGenuine ? 0 : kTwoPhaseNotConverged;
  }

  // The liquid root of x, at its bubble point where the liquid is nearly
  // incompressible; its error in ierr.
  void liquid_density() {
    DensityInto(T_, P_, x_, Root::kLiquidBranch, DensityStart::kNone, Dl_, ierr_, herr_);
    double dpdd = 0.0;
    PDERD(T_, Dl_, x_, dpdd);
    if (std::abs(dpdd) > 1e7) {
      CountGuard locked(FLASHFLAGS.tpfl2nest);
      const SatState bub =
          SaturationAtP(P_, x_, SatKind::kBubblePoint, herr_, std::nullopt, {.dl = Dl_, .ierr = ierr_});
      Dl_ = bub.dl, ierr_ = bub.ierr;
    }
  }

  // Shifts the liquid composition by growing steps of alternating sign;
  // false once its first fraction leaves (0, 1).
  bool shift_liquid() {
    x_[1] += sign_ * step_;
    for (int i = 2; i <= nc_; ++i) x_[i] -= sign_ * step_ / (nc_ - 1);
    sign_ = -sign_;
    step_ += 0.01;
    return !(x_[1] <= 0.0 || x_[1] >= 1.0);
  }

  // The vapour root of y, the denser phase then the liquid; where it fails,
  // y moves a fifth of the way back to its entry value and false.
  bool vapour_density() {
    DensityInto(T_, P_, y_, Root::kVapour, DensityStart::kNone, Dv_, ierr_, herr_);
    if (StopsTheCall(ierr_)) {
      for (int i = 1; i <= nc_; ++i) y_[i] = 0.8 * y_[i] + 0.2 * y_entry_[i];
      sign_ = 1.0, step_ = 0.01;
      return false;
    }
    if (Dv_ > Dl_) {
      std::swap(Dl_, Dv_);
      std::swap(x_, y_);
    }
    near_critical_ = Dv_ > kNearCriticalDensities * Dl_;
    return true;
  }

  // Fugacities of both phases and the K-values from them; unequal, the
  // largest relative difference of the phase fugacities. False when a
  // fugacity could not be computed.
  bool fugacity_ratios(double& unequal) {
    FUGX(T_, Dl_, x_, fl_, ierr_, herr_);
    FUGX(T_, Dv_, y_, fv_, ierr_, herr_);
    K_ = CompVec{};
    unequal = 0.0;
    for (int i = 1; i <= nc_; ++i) {
      if (fl_[i] == kFugacityNotComputed || fv_[i] == kFugacityNotComputed) return false;
      if (fv_[i] == 0.0) fv_[i] = 1.0;
      if (x_[i] > 0.0) K_[i] = fl_[i] * y_[i] / (fv_[i] * x_[i]);
      if (z_[i] > 0.0) unequal = std::max(unequal, std::abs(fl_[i] / fv_[i] - 1.0));
    }
    return true;
  }

  // The vapour composition scaled by the fugacity ratios, normalised; sum, its
  // sum before. False when that sum is not positive.
  bool next_vapour(double& sum) {
    sum = 0.0;
    for (int i = 1; i <= nc_; ++i) {
      y_[i] = std::abs(y_[i] * fl_[i] / fv_[i]);
      sum += y_[i];
    }
    if (sum <= 0.0) return false;
    for (int i = 1; i <= nc_; ++i) y_[i] /= sum;
    return true;
  }

  // The vapour sum can reach one before the compositions settle, and two
  // phases of equal fugacities may lie on another tie line: the split must
  // also have equal fugacities and close the balance of z. Near the critical
  // point the substitution converges slowly (K-values close to one): a split
  // whose fugacities still differ by more than a split may is iterated on, not
  // given up.
  bool settled(int k, double sum, double unequal) const {
    double balance = 0.0;
    for (int i = 1; i <= nc_; ++i) balance = std::max(balance, std::abs(z_[i] - (1.0 - q_) * x_[i] - q_ * y_[i]));
    const double settled = near_critical_ ? kSettledFugacities : kEqualFugacities;
    return std::abs(1.0 - sum) < tol_ && unequal < std::min(10.0 * tol_, settled) && balance < 10.0 * tol_ && k > 1;
  }

  Pass end_of_settled_pass() {
    if (std::abs(Dl_ - Dv_) / Dl_ < 0.001 && std::abs(q_) < 1e-9) return Pass::kFailed;
    // A split above the liquid of z: once more from that liquid, beside the
    // ideal vapour of its fugacities; refused when it ends there again.
    CompVec fz{};
    if (liquid_of_z_lower(T_, P_, z_, Dl_, fl_, fz)) {
      if (bubble_side_) return Pass::kFailed;
      bubble_side_ = true;
      start_beside_liquid_of_z(fz);
      return Pass::kAgain;
    }
    return checked_split();
  }

  // x = z, y the ideal vapour of the fugacities fz of that liquid.
  void start_beside_liquid_of_z(const CompVec& fz) {
    x_ = z_;
    double total = 0.0;
    for (int i = 1; i <= nc_; ++i) y_[i] = z_[i] > 0.0 ? fz[i] / P_ : 0.0, total += y_[i];
    for (int i = 1; i <= nc_; ++i) y_[i] /= total;
    q_ = 0.0;
    sign_ = 1.0, step_ = 0.01;
  }

  // The settled split, classified and finished on copies: taken when genuine.
  Pass checked_split() {
    double Dl_split = Dl_, Dv_split = Dv_, q_split = q_;
    CompVec x_split = x_, y_split = y_;
    Split split = classify_split(T_, P_, z_, tol_, x_split, y_split, Dl_split, Dv_split, q_split);
    if (split == Split::kGenuine) split = finish_split(T_, P_, z_, tol_, x_split, y_split, Dl_split, Dv_split, q_split);
    if (split == Split::kGenuine) {
      x_ = x_split, y_ = y_split, Dl_ = Dl_split, Dv_ = Dv_split, q_ = q_split;
      return Pass::kSplit;
    }
    return split == Split::kNone ? Pass::kFailed : Pass::kOn;
  }

  const double T_, P_;
  const CompVec& z_;
  double &Dl_, &Dv_;
  CompVec &x_, &y_;
  double& q_;
  const CompVec& y_entry_;
  int& ierr_;
  std::string& herr_;
  const int nc_ = FLDCONST.nc;
  double tol_ = 1e-9, step_ = 0.01, sign_ = 1.0;
  CompVec fl_{}, fv_{}, K_{};
  bool near_critical_ = false, restarted_ = false, bubble_side_ = false;
};

// Successive substitution on the K-values. Returns the error number (0 on
// success).
int own_method(double T, double P, const CompVec& z, double& Dl, double& Dv, CompVec& x, CompVec& y, double& q,
               const CompVec& y_entry, int& ierr, std::string& herr) {
  return Substitution(T, P, z, Dl, Dv, x, y, q, y_entry, ierr, herr).run();
}

}  // namespace

void TPFL2(double T, double P, const CompVec& z, double& Dl, double& Dv, CompVec& x, CompVec& y, double& q,
           int& ierr, std::string& herr) {
  {
    NestingGuard nested;
    const CompVec y_entry = y;
    bool done = false;
    if (FLASHFLAGS.satfallback == 0) done = saturation_attempts(T, P, z, Dl, Dv, x, y, q, ierr, herr);
    if (!done) {
      const int code = own_method(T, P, z, Dl, Dv, x, y, q, y_entry, ierr, herr);
      if (code != 0) report(code, ierr, herr);
    }
  }
  if (AtOuterLevel()) FLSHCHK("TP", T, Dl, P, z, ierr, herr);
}

}  // namespace valmeko
