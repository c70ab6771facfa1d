#include "library/flash/tp_flash_substitution.h"

#include <algorithm>
#include <cmath>

#include "library/flash/density_solver.h"
#include "library/flash/phase_split.h"
#include "library/flash/tp_flash_split_checks.h"
#include "library/flash/tp_flash_tie_line_start.h"
#include "library/properties/fugacities.h"
#include "library/properties/pressure.h"
#include "library/saturation/mixture_saturation.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/services/flash_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace tpfl2 {
namespace {

constexpr double kFugacityNotComputed = -9999970.0;
constexpr int kMaxOuterPasses = 80;
constexpr int kMaxInnerPasses = 80;
// Fugacity difference the substitution runs to near the critical point
// (vapour density above kNearCriticalDensities of the liquid's): there the
// phases differ little in composition, and the vapour fraction is only as good
// as the fugacities over that difference.
constexpr double kSettledFugacities = 1e-10;
constexpr int kFinishingPasses = 20;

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
    SATTP(T1, P1, z, kSplitAtTP, kSattpStartGiven, dbulk, Dl1, Dv1, x1, y1, q1, ierr, herr);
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
  // still a split if its fugacities agree as closely as a split must. Next
  // to the critical point the substitution's dominant eigenvalue nears one,
  // and its last split may still miss by more (R455A 0.25 K above its
  // critical-point estimate, 7 kPa inside its bubble line: 3e-6 after 80
  // passes, 2.5 times closer every 10): where the start from the stability
  // test does not give a split either, the Newton iteration finishes a split
  // whose fugacities agree to kNearlyEqualFugacities.
  int out_of_passes() {
    const Split split = classify_split(T_, P_, z_, tol_, x_, y_, Dl_, Dv_, q_);
    if (split != Split::kGenuine) {
      double Dl = Dl_, Dv = Dv_, q = q_;
      CompVec x = x_, y = y_;
      if (restart()) return 0;
      if (split != Split::kNearlyEqual || !newton_finish(T_, P_, z_, tol_, x, y, Dl, Dv, q))
        return kTwoPhaseNotConverged;
      x_ = x, y_ = y, Dl_ = Dl, Dv_ = Dv, q_ = q;
      return 0;
    }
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

}  // namespace

int own_method(double T, double P, const CompVec& z, double& Dl, double& Dv, CompVec& x, CompVec& y, double& q,
               const CompVec& y_entry, int& ierr, std::string& herr) {
  return Substitution(T, P, z, Dl, Dv, x, y, q, y_entry, ierr, herr).run();
}

}  // namespace tpfl2
}  // namespace valmeko
