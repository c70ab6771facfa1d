// Newton iteration of SATTP: the variables are the incipient phase's mole
// fractions (all but the dependent one) and the sought pressure or
// temperature; the equations the equality of ln f of every component in the
// two phases. The split at given T and P adds the material-balance rows.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "library/flash/density_solver.h"
#include "library/flash/pressure_caloric_newton.h"
#include "library/properties/composition_derivatives.h"
#include "library/properties/evaluation.h"
#include "library/saturation/mixture_estimates.h"
#include "library/saturation/mixture_newton_phase.h"
#include "library/saturation/mixture_saturation.h"
#include "library/saturation/mixture_saturation_newton.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/sattp_dependencies.h"
#include "library/services/arithmetic.h"
#include "library/services/errors.h"
#include "library/services/flash_flags.h"
#include "library/services/linear_algebra.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko::sattp {

thread_local constinit SplitNewtonPoint SPLITNEWTON;

namespace {

constexpr int kMaxIterations = 30;
constexpr double kStepLimit = 0.03;  // largest change of an incipient fraction per step
// Below this pressure [kPa] the density solver's vapour, settled when its
// pressure is within 1e-10 kPa, is too loose for the fugacities: polished.
constexpr double kDiluteVapour = 1.0;
constexpr double kFirstStepTolerance = 1e-10;
// The balance rows of the split at given T and P (a miss in mole fraction),
// arithmetic on the compositions without the noise of the densities for
// which the tolerance on the fugacity rows grows with the passes: held to
// this at every pass.
constexpr double kBalanceRows = 1e-12;
// A bubble or dew point at given T that the iteration has carried out of
// reach: its pressure above this many times the critical pressure estimate
// (no envelope of a blend rises that far above it), or its liquid an ideal
// gas, compressibility factor above kGasLikeLiquid (its fugacities then equal
// the vapour's only at x = y, at any pressure: the pressure falls without
// end). Such an attempt cannot converge. The restart from new estimates, after
// which no other attempt follows, ends there with the failure it would reach
// after kMaxIterations; a first attempt runs on (its divergence test may yet
// ask for the restart, which can converge).
constexpr double kBeyondCriticalPressure = 4.0;
constexpr double kGasLikeLiquid = 0.99;
// A bubble or dew point at given T, while the envelope is traced, whose
// liquid, solved at the vapour's T and P, comes out no denser than the vapour
// by this ratio: both solves found one phase, and the fugacity equalities of
// one phase in two compositions steer the pressure anywhere, where each solve
// of the missing root fails at full price. A first attempt asks for the
// restart at once; a restart runs on, as its pressure may come back (dew
// points a few kelvin below the critical estimate). A converging first
// attempt's liquid is denser than its vapour by a clear margin above this
// ratio.
constexpr double kPhasesApart = 1.05;
// Density solves of one SATTP call that failed, kept by T, P, composition and
// phase: a restart asks its first vapour of a dew point again at the same
// inputs, and where that failed for want of the root (above the isotherm's
// vapour maximum) it fails again at full price. Such a solve is taken as
// failed at once, its retries started afresh. A call meets a few.
constexpr int kRememberedFailures = 8;
// An attempt that no longer moves: its largest residual has not fallen below
// kStallDecrease of the pass before for kStallPasses passes in a row, each
// after a step cut in half kStallHalvings times or more (the full step would
// carry a composition, the vapour fraction or the pressure out of range).
// Where no other attempt follows (the split at given T and P, the restart)
// it fails, as it would some passes later on a step too small to take or on
// the last iteration.
constexpr int kStallPasses = 8;
constexpr int kStallHalvings = 4;
constexpr double kStallDecrease = 0.99;

// Counts the passes in a row that no longer move (see kStallPasses).
class StallWatch {
 public:
  // True once kStallPasses passes in a row stood still; halvings are those of
  // the step that led to this pass (none before the first pass).
  bool stalled(bool first_pass, int halvings, double fmax) {
    const bool standing = !first_pass && halvings >= kStallHalvings && fmax >= kStallDecrease * previous_fmax_;
    passes_ = standing ? passes_ + 1 : 0;
    previous_fmax_ = fmax;
    return passes_ >= kStallPasses;
  }

 private:
  int passes_ = 0;
  double previous_fmax_ = 0.0;
};

class Newton {
 public:
  Newton(Problem& pb, double& T, double& P, double& Dl, double& Dv, CompVec& x, CompVec& y)
      : pb_(pb), T_(T), P_(P), Dl_(Dl), Dv_(Dv), x_(x), y_(y) {}

  // One attempt from the current start values; restart is set when the
  // divergence monitor asks for new estimates.
  Outcome attempt(int counter, bool restarted, bool& restart, double& q, int& ierr, std::string& herr) {
    AttemptState a(counter, restarted);
    ierr = 0;
    herr.clear();
    restart = false;
    first_attempt_ = !restarted;
    pb_.settled.kept = false;
    for (;;) {
      if (const std::optional<Outcome> ended = phases(restart, ierr, herr)) return *ended;
      Vector f{};
      residuals(f);
      if (const std::optional<Outcome> ended = residual_test(a, f, restart)) return *ended;
      Vector s{};  // right-hand side -F in, step out (one-based, as LUDCMP takes it)
      if (!newton_step(f, s, ierr, herr)) return Outcome::kFailed;
      double smax = 0.0;
      for (int k = 1; k <= unknowns(); ++k) smax = std::max(smax, std::abs(s[static_cast<std::size_t>(k)]));
      if (diverging(a, smax)) {
        restart = true;
        return Outcome::kFailed;
      }
      a.previous = smax;
      if (!take_step(s, q, a.halvings)) return Outcome::kFailed;
      if (const std::optional<Outcome> ended = after_step(a, s, smax)) return *ended;
    }
  }

 private:
  // The counters of one attempt and its tolerances, loosened with the passes.
  struct AttemptState {
    AttemptState(int first_pass, bool after_restart)
        : counter(first_pass), restarted(after_restart), iter(first_pass) {}
    int counter;  // the pass number the attempt starts at
    bool restarted;
    int iter, growth = 0, halvings = 0;
    double previous = 0.0;  // largest component of the last step
    double tol1 = 1e-12, tol2 = 1e-10;  // on the residuals and on the step
    StallWatch stall;
  };

  // Unknowns of the Newton system: both phases' fractions at given T and P,
  // else the incipient phase's and the sought T or P.
  int unknowns() const { return pb_.mode == kSplitAtTP ? 2 * pb_.n - 2 : pb_.n; }

  // The densities of both phases at this pass's point and their rows of ln f;
  // an outcome when the attempt ends here.
  std::optional<Outcome> phases(bool& restart, int& ierr, std::string& herr) {
    own_roots_ = true;
    if (!vapour_density()) return Outcome::kFailed;
    CompVec dadn{}, dnadn{};
    PHIDERV(kFullLevel, T_, Dv_, y_, dadn, dnadn, ierr, herr);
    if (ierr == kDerivativeNotAvailable) return Outcome::kFallBack;
    if (ierr != 0) return Outcome::kFailed;
    phase_rows(pb_, y_, T_, Dv_, P_, dnadn, vap_);
    if (!liquid_density()) return Outcome::kFailed;
    if (one_phase_) {
      restart = true;
      return Outcome::kFailed;
    }
    PHIDERV(kFullLevel, T_, Dl_, x_, dadn, dnadn, ierr, herr);
    if (ierr != 0) return Outcome::kFailed;
    phase_rows(pb_, x_, T_, Dl_, P_, dnadn, liq_);
    return std::nullopt;
  }

  // Convergence on the residuals f (the tolerances loosened after many
  // passes), and the ends of an attempt that cannot converge.
  std::optional<Outcome> residual_test(AttemptState& a, const Vector& f, bool& restart) {
    TOLX10(a.tol1, a.iter, 8, 12, 16, 20, 0);
    TOLX10(a.tol2, a.iter, 8, 12, 16, 20, 0);
    double fmax = 0.0, balance = 0.0;
    for (int k = 1; k <= kDim; ++k) fmax = std::max(fmax, std::abs(f[static_cast<std::size_t>(k)]));
    if (pb_.mode == kSplitAtTP) {
      for (int k = pb_.n + 1; k <= 2 * pb_.n - 2; ++k) balance = std::max(balance, std::abs(f[static_cast<std::size_t>(k)]));
    }
    if (fmax < a.tol1 && balance < kBalanceRows && a.iter != 1) {
      if (pb_.mode == kSplitAtTP) keep_split();
      keep_settled_liquid();
      return Outcome::kConverged;
    }
    if (a.restarted && out_of_reach()) return Outcome::kFailed;
    if (!a.restarted && collapsed_liquid()) {
      restart = true;
      return Outcome::kFailed;
    }
    const bool stalled = a.stall.stalled(a.iter == a.counter, a.halvings, fmax);
    if (stalled && (pb_.mode == kSplitAtTP || a.restarted)) return Outcome::kFailed;
    return std::nullopt;
  }

  // The Newton step s from the residuals f; false when the system is singular.
  bool newton_step(const Vector& f, Vector& s, int& ierr, std::string& herr) const {
    const int m = unknowns();
    // Only the m x m block is read; clearing all 50 x 50 cost more than the step.
    Matrix jac;
    for (int j = 1; j <= m; ++j) std::fill_n(jac.begin() + static_cast<std::ptrdiff_t>(at(1, j)), m, 0.0);
    jacobian(jac);
    for (int k = 1; k <= m; ++k) s[static_cast<std::size_t>(k)] = -f[static_cast<std::size_t>(k)];
    LUDCMP(m, kDim, jac, s, ierr, herr);
    return ierr == 0;
  }

  // The divergence monitor: steps that keep growing ask for new estimates
  // (bubble and dew points of a first attempt only).
  bool diverging(AttemptState& a, double smax) const {
    if (a.iter > a.counter) {
      if (smax < a.previous) a.growth = 0;
      if (smax > a.previous) ++a.growth;
    }
    return a.growth >= 5 && !a.restarted && pb_.mode != kSplitAtTP && (smax / a.tol2 > 1000.0 || a.growth > 10);
  }

  // Convergence on the step s taken (its largest component smax before any
  // halving), and the end of the passes.
  std::optional<Outcome> after_step(AttemptState& a, const Vector& s, double smax) {
    // A step above the first step tolerance (loosened after many
    // iterations) leaves the densities at the point before it: a stiff
    // liquid's pressure 5 % off after a step of 2e-7 in x. One more pass
    // solves them at the new point, and its residual decides.
    const bool settled = smax < a.tol2 || P_ <= 0.0;
    if (settled && (smax < kFirstStepTolerance || P_ <= 0.0)) {
      // The last step moved P past the vapour's density (the step
      // tolerance is absolute, in kPa): the vapour is taken at the new P.
      if (IsKindAtT(pb_.mode) && std::abs(s[static_cast<std::size_t>(pb_.n)]) > 1e-12 * P_ && P_ > 0.0)
        PressureNewtonDensity(T_, P_, y_, Dv_);
      return Outcome::kConverged;
    }
    ++a.iter;
    if (T_ > 1e10 || a.iter > kMaxIterations + (settled ? 1 : 0)) return Outcome::kFailed;
    return std::nullopt;
  }
  // One density: the root next to a start value of a split, else the density solver
  // with the retry scheme: on failure the sought variable moves away from
  // the critical region, c steps per try (c = 1, 1, 2, 2, 3, ...).
  bool density(int phase, int tries, int& guess, double& D, bool liquid) {
    double near = D;
    const bool near_start = pb_.mode == kSplitAtTP && guess == kSattpStartGiven && !retried_ &&
                            P_ >= kSettledFromPressure && T_ < kNearCriticalSplit * pb_.tc;
    if (near_start && root_nearby(T_, P_, liquid ? x_ : y_, near) && (!liquid || near >= pb_.dc / 10.0)) {
      D = near;
      return true;
    }
    int ierr = 0;
    std::string herr;
    SolveInputs last;
    const bool known_failure = solve_density(liquid, phase, guess, D, ierr, herr, last);
    one_phase_ = liquid && ierr == 0 && one_phase(D);
    if (liquid && ierr == 0 && !one_phase_ && D < pb_.dc / 10.0) solve_density(liquid, phase, kSattpNoStart, D, ierr, herr, last);
    if (ierr != 0) {
      own_roots_ = false;
      retried_ = true;
      const double t0 = T_, p0 = P_;
      for (int r = 1; r <= tries; ++r) {
        const int c = static_cast<int>(0.5 * r - 0.1) + 1;
        for (int i = 0; i < c; ++i) {
          if (IsKindAtT(pb_.mode)) P_ = liquid ? P_ * 1.2 : P_ / 1.2;
          if (IsKindAtP(pb_.mode)) T_ += liquid ? -2.0 : 2.0;
        }
        solve_density(liquid, phase, r >= 3 || known_failure ? kSattpNoStart : guess, D, ierr, herr, last);
        if (ierr == 0 && Dv_ <= Dl_) break;
      }
      if (ierr != 0) {
        T_ = t0;
        P_ = p0;
        DensityInto(T_, P_, liquid ? x_ : y_, OtherRoot(RootOfCode(phase)), DensityStart::kNone, D, ierr, herr);
        if (ierr != 0) return false;
      }
    }
    if (!liquid && P_ < kDiluteVapour) PressureNewtonDensity(T_, P_, y_, D);
    guess = kSattpStartGiven;
    return true;
  }

  // The inputs of the last density solve of one density(): T, P, the start
  // flag and the start value given (composition and phase do not change).
  struct SolveInputs {
    bool made = false;
    double t = 0.0, p = 0.0, d = 0.0;
    int guess = kSattpNoStart;
  };

  // TPRHO, unless it would repeat the last solve with the same inputs (the
  // split at given T and P moves neither T nor P on a retry): the density
  // solver starts each solve afresh from its inputs (its iteration history
  // reset, only successful solves kept, and those given back alike), so that
  // solve's answer, still in D, ierr and herr, is the answer.
  // A solve at the inputs of one that failed before in this call (from any
  // start) is taken as failed with its code, D left as it was (see
  // kRememberedFailures); returns true then.
  bool solve_density(bool liquid, int phase, int guess, double& D, int& ierr, std::string& herr,
                     SolveInputs& last) {
    if (last.made && last.t == T_ && last.p == P_ && last.guess == guess && (guess == kSattpNoStart || last.d == D))
      return false;
    last = {true, T_, P_, D, guess};
    const CompVec& comp = liquid ? x_ : y_;
    if (const FailedSolve* failed = failed_before(phase, comp)) {
      ierr = failed->ierr;
      return true;
    }
    DensityInto(T_, P_, comp, RootOfCode(phase), StartFromD(guess == kSattpStartGiven), D, ierr, herr);
    if (ierr > 0) remember_failure(phase, comp, ierr);
    return false;
  }

  struct FailedSolve {
    double t, p;
    int phase, ierr;
    CompVec comp;
  };

  const FailedSolve* failed_before(int phase, const CompVec& comp) const {
    for (int k = 0; k < std::min(failures_, kRememberedFailures); ++k) {
      const FailedSolve& f = failed_[static_cast<std::size_t>(k)];
      if (f.t == T_ && f.p == P_ && f.phase == phase && f.comp == comp) return &f;
    }
    return nullptr;
  }

  void remember_failure(int phase, const CompVec& comp, int ierr) {
    failed_[static_cast<std::size_t>(failures_ % kRememberedFailures)] = {T_, P_, phase, ierr, comp};
    ++failures_;
  }

  // See kBeyondCriticalPressure; only while the envelope is traced, whose
  // caller takes a failure as it is (no fall-back started from this point).
  bool out_of_reach() const {
    if (!IsKindAtT(pb_.mode) || FLASHFLAGS.envtrace == 0) return false;
    return P_ > kBeyondCriticalPressure * pb_.pc || P_ > kGasLikeLiquid * Dl_ * GasConstant() * T_;
  }

  // A first attempt at a bubble or dew point at given T, while the envelope is
  // traced, whose liquid has become an ideal gas (kGasLikeLiquid) below the
  // critical pressure estimate falls without end towards zero pressure, one
  // failing liquid solve after another, until its divergence test asks for the
  // restart; it asks for it at once (the restart starts from new estimates,
  // whatever point the attempt reached).
  bool collapsed_liquid() const {
    return IsKindAtT(pb_.mode) && FLASHFLAGS.envtrace != 0 && P_ < pb_.pc &&
           P_ > kGasLikeLiquid * Dl_ * GasConstant() * T_;
  }

  // See kPhasesApart: the liquid's root dl, solved at the vapour's T and P
  // in a first attempt.
  bool one_phase(double dl) const {
    return first_attempt_ && IsKindAtT(pb_.mode) && FLASHFLAGS.envtrace != 0 &&
           !(dl >= kPhasesApart * Dv_);
  }

  bool vapour_density() { return density(kPhaseVapour, 5, pb_.guess_vapour, Dv_, false); }
  bool liquid_density() { return density(kPhaseLiquid, 10, pb_.guess_liquid, Dl_, true); }

  // The split as it met the convergence test, for SPLITNEWTON (not when a
  // density came from a retry or the other root).
  void keep_split() const {
    SPLITNEWTON.kept = false;
    if (!own_roots_) return;
    double unequal = 0.0;
    for (int c = 1; c <= pb_.n; ++c) {
      const auto cu = static_cast<std::size_t>(c);
      unequal = std::max(unequal, std::abs(std::expm1(liq_.lnf[cu] - vap_.lnf[cu])));
    }
    KeepSplitNewton(T_, P_, Dl_, Dv_, unequal, *pb_.z, x_, y_);
  }

  // The liquid as it met the convergence test, for Problem::settled.
  void keep_settled_liquid() const {
    Problem::SettledLiquid& k = pb_.settled;
    k.kept = P_ >= kSettledFromPressure && std::abs(std::expm1(liq_.own_pressure)) <= kSettledPressure;
    k.t = T_, k.p = P_, k.dl = Dl_, k.x = x_;
  }

  void residuals(Vector& f) const {
    const int n = pb_.n;
    for (int k = 1; k <= n; ++k) f[static_cast<std::size_t>(k)] = vap_.lnf[static_cast<std::size_t>(k)] - liq_.lnf[static_cast<std::size_t>(k)];
    if (pb_.mode != kSplitAtTP || n < 3) return;
    const CompVec& z = *pb_.z;
    const std::size_t r = widest_gap(x_, y_);
    const double scale = balance_scale();
    for (int k = 1; k <= n - 2; ++k) {
      const std::size_t i = balance_component(k, r);
      f[static_cast<std::size_t>(n + k)] = ((x_[i] - z[i]) * (y_[r] - z[r]) - (x_[r] - z[r]) * (y_[i] - z[i])) / scale;
    }
  }

  void jacobian(Matrix& jac) const {
    const int n = pb_.n;
    for (int k = 1; k <= n; ++k) {
      const auto ku = static_cast<std::size_t>(k);
      for (int c = 1; c < n; ++c) {
        const auto cu = static_cast<std::size_t>(c);
        switch (pb_.mode) {
          case kBubbleAtT:
          case kBubbleAtP: jac[at(k, c)] = vap_.rows[ku][cu]; break;
          case kDewAtT:
          case kDewAtP: jac[at(k, c)] = -liq_.rows[ku][cu]; break;
          default:
            jac[at(k, c)] = vap_.rows[ku][cu];
            jac[at(k, n - 1 + c)] = -liq_.rows[ku][cu];
            break;
        }
      }
      if (IsKindAtT(pb_.mode)) jac[at(k, n)] = vap_.dp[ku] - liq_.dp[ku];
      if (IsKindAtP(pb_.mode)) jac[at(k, n)] = vap_.dt[ku] - liq_.dt[ku];
    }
    if (pb_.mode != kSplitAtTP || n < 3) return;
    const CompVec& z = *pb_.z;
    const auto l = static_cast<std::size_t>(pb_.order[n]);
    const std::size_t r = widest_gap(x_, y_);
    const double scale = balance_scale();
    // How component m moves with variable j: the dependent fraction
    // (1 - the sum of the others) moves against every variable.
    const auto moves = [l](std::size_t m, std::size_t j) { return (m == j ? 1.0 : 0.0) - (m == l ? 1.0 : 0.0); };
    for (int k = 1; k <= n - 2; ++k) {
      const std::size_t i = balance_component(k, r);
      const double ui = x_[i] - z[i], vi = y_[i] - z[i], ur = x_[r] - z[r], vr = y_[r] - z[r];
      for (int c = 1; c < n; ++c) {
        const auto j = static_cast<std::size_t>(pb_.order[c]);
        jac[at(n + k, c)] = (ui * moves(r, j) - ur * moves(i, j)) / scale;
        jac[at(n + k, n - 1 + c)] = (moves(i, j) * vr - moves(r, j) * vi) / scale;
      }
    }
  }

  // The component of the k-th balance row, paired with r: the components by
  // decreasing z, r left out.
  std::size_t balance_component(int k, std::size_t r) const {
    const auto i = static_cast<std::size_t>(pb_.order[k]);
    for (int c = 1; c <= k; ++c) {
      if (static_cast<std::size_t>(pb_.order[c]) == r) return static_cast<std::size_t>(pb_.order[k + 1]);
    }
    return i;
  }

  // The largest |y_i - z_i| + |x_i - z_i|: the balance rows, the products
  // that vanish where x - z and y - z lie on one line through z, divided by
  // it, measure how far a phase's fraction lies off that line.
  double balance_scale() const {
    const CompVec& z = *pb_.z;
    double scale = 0.0;
    for (int c = 1; c <= pb_.n; ++c) {
      const auto i = static_cast<std::size_t>(pb_.order[c]);
      scale = std::max(scale, std::abs(y_[i] - z[i]) + std::abs(x_[i] - z[i]));
    }
    return scale > 0.0 ? scale : 1.0;
  }

  // Trial compositions of a step; false when the step must be halved.
  bool trial(const Vector& s, CompVec& xt, CompVec& yt, double& tt, double& pt) const {
    const int n = pb_.n;
    const int offset = pb_.mode == kSplitAtTP ? n - 1 : 0;
    const auto l = static_cast<std::size_t>(pb_.order[n]);
    xt = x_;
    yt = y_;
    double sx = 0.0, sy = 0.0;
    for (int c = 1; c < n; ++c) {
      const auto j = static_cast<std::size_t>(pb_.order[c]);
      yt[j] = y_[j] + s[static_cast<std::size_t>(c)];
      xt[j] = x_[j] + s[static_cast<std::size_t>(c + offset)];
      sy += yt[j];
      sx += xt[j];
    }
    yt[l] = 1.0 - sy;
    if (yt[l] < 0.0 && std::abs(y_[l]) < 1e-12) yt[l] = y_[l];
    xt[l] = 1.0 - sx;
    const double sn = s[static_cast<std::size_t>(n)];
    tt = T_ + sn;
    pt = P_ + sn;
    if (P_ > 10000.0 && std::abs(sn) > P_ / 50.0) return false;
    if (IsKindAtT(pb_.mode) && pt < 0.0) return false;
    if (IsKindAtP(pb_.mode) && tt < 0.0) return false;
    const CompVec& z = *pb_.z;
    double smax = 0.0;
    for (int k = 1; k <= kDim; ++k) smax = std::max(smax, std::abs(s[static_cast<std::size_t>(k)]));
    for (int c = 1; c <= n; ++c) {
      const auto j = static_cast<std::size_t>(pb_.order[c]);
      const bool y_bad = yt[j] <= 0.0 || yt[j] >= 1.0;
      const bool x_bad = xt[j] <= 0.0 || xt[j] >= 1.0;
      if (IsBubbleKind(pb_.mode) && (y_bad || std::abs(yt[j] - y_[j]) >= kStepLimit)) return false;
      if (IsDewKind(pb_.mode) && (x_bad || std::abs(xt[j] - x_[j]) >= kStepLimit)) return false;
      if (pb_.mode == kSplitAtTP && (y_bad || x_bad || ((yt[j] - z[j]) * (xt[j] - z[j]) > 0.0 && smax > 0.01)))
        return false;
    }
    return true;
  }

  // halvings: how many times the step was cut in half.
  bool take_step(Vector& s, double& q, int& halvings) {
    for (halvings = 0;; ++halvings) {
      CompVec xt{}, yt{};
      double tt = 0.0, pt = 0.0;
      bool ok = trial(s, xt, yt, tt, pt);
      if (ok) {
        if (Dl_ <= 0.0) Dl_ = 3.0 * pb_.dc;
        if (Dv_ <= 0.0) Dv_ = pb_.dc / 3.0;
        ok = accept(xt, yt, tt, pt, q);
        if (ok) return true;
      }
      double smax = 0.0;
      for (double& v : s) {
        v *= 0.5;
        smax = std::max(smax, std::abs(v));
      }
      if (smax < 1e-10) return false;
    }
  }

  // Of the components whose fractions are variables (not the dependent
  // one), that of the largest |y - x|: the vapour fraction from its balance
  // is off by the phases' distance from the line through z over that gap,
  // where a component of the glide's near-azeotropic pair (R143a beside
  // R125 in R404A, gap 1e-4 against 2e-2) would magnify it a hundredfold.
  std::size_t widest_gap(const CompVec& x, const CompVec& y) const {
    auto f = static_cast<std::size_t>(pb_.order[1]);
    for (int c = 2; c < pb_.n; ++c) {
      const auto i = static_cast<std::size_t>(pb_.order[c]);
      if (std::abs(y[i] - x[i]) > std::abs(y[f] - x[f])) f = i;
    }
    return f;
  }

  bool accept(CompVec& xt, CompVec& yt, double tt, double pt, double& q) {
    switch (pb_.mode) {
      case kBubbleAtT:
      case kBubbleAtP:
        y_ = yt;
        (pb_.mode == kBubbleAtT ? P_ : T_) = pb_.mode == kBubbleAtT ? pt : tt;
        q = 0.0;
        return true;
      case kDewAtT:
      case kDewAtP:
        x_ = xt;
        (pb_.mode == kDewAtT ? P_ : T_) = pb_.mode == kDewAtT ? pt : tt;
        q = 1.0;
        return true;
      default: {
        if (Dl_ < Dv_) {
          SWAPD(Dl_, Dv_);
          std::swap(xt, yt);
        }
        const CompVec& z = *pb_.z;
        const auto f = widest_gap(xt, yt);
        const double qt = DIVZ1(z[f] - xt[f], yt[f] - xt[f]);
        if (qt > 1.0 || qt < 0.0) return false;
        x_ = xt;
        y_ = yt;
        q = qt;
        return true;
      }
    }
  }

  Problem& pb_;
  double &T_, &P_, &Dl_, &Dv_;
  CompVec &x_, &y_;
  PhaseRows vap_, liq_;
  bool own_roots_ = true;  // this pass's densities are the first roots of their phases
  bool retried_ = false;   // a density of this iteration came from a retry: the next are solved in full
  bool first_attempt_ = true;  // the attempt runs from the first estimates, before any restart
  bool one_phase_ = false;  // the liquid of this pass found the vapour's root (see kPhasesApart)
  // See kRememberedFailures; the first failures_ are filled before any read,
  // so the array is not zeroed at every call.
  std::array<FailedSolve, kRememberedFailures> failed_;
  int failures_ = 0;
};

}  // namespace

void KeepSplitNewton(double T, double P, double Dl, double Dv, double unequal, const CompVec& z, const CompVec& x,
                     const CompVec& y) {
  SplitNewtonPoint& k = SPLITNEWTON;
  k.kept = true;
  k.epoch = CONSTEPOCH.count;
  k.t = T, k.p = P, k.dl = Dl, k.dv = Dv, k.unequal = unequal;
  k.z = z, k.x = x, k.y = y;
}

bool SettledLiquidAt(const Problem& pb, double T, double P, double Dl, const CompVec& x) {
  const Problem::SettledLiquid& k = pb.settled;
  return k.kept && k.t == T && k.p == P && k.dl == Dl && k.x == x;
}

namespace {

double result_density(const Problem& pb, double Dl, double Dv, double q) {
  return IsBubbleKind(pb.mode) ? Dl : (pb.mode == kSplitAtTP ? 1.0 / ((1.0 - q) / Dl + q / Dv) : Dv);
}

}  // namespace

Outcome solve(Problem& pb, double& T, double& P, double& D, double& Dl, double& Dv, CompVec& x, CompVec& y,
              double& q, int& ierr, std::string& herr) {
  Newton newton(pb, T, P, Dl, Dv, x, y);
  bool restarted = false;
  for (int counter = 1; counter <= 2; ++counter) {
    if (pb.guess == kSattpNoStart) estimates(pb, T, P, Dl, Dv, x, y, restarted);
    bool restart = false;
    const Outcome outcome = newton.attempt(counter, restarted, restart, q, ierr, herr);
    if (!restart) {
      if (outcome == Outcome::kConverged) D = result_density(pb, Dl, Dv, q);
      return outcome;
    }
    restarted = true;
    pb.guess = kSattpNoStart;
  }
  return Outcome::kFailed;
}

Outcome solve_once(Problem& pb, double& T, double& P, double& D, double& Dl, double& Dv, CompVec& x, CompVec& y,
                   double& q, int& ierr, std::string& herr) {
  Newton newton(pb, T, P, Dl, Dv, x, y);
  bool restart = false;
  const Outcome outcome = newton.attempt(1, false, restart, q, ierr, herr);
  if (restart) return Outcome::kFailed;
  if (outcome == Outcome::kConverged) D = result_density(pb, Dl, Dv, q);
  return outcome;
}

}  // namespace valmeko::sattp
