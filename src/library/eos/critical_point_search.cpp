// CRTPNT: the critical point of a mixture from its equation of state, where
// the smallest eigenvalue of the stability matrix and the cubic form of the
// Gibbs energy along its eigenvector both vanish.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "library/eos/critical.h"
#include "library/eos/logp.h"
#include "library/saturation/kvalue_saturation.h"
#include "library/saturation/phase_codes.h"
#include "library/services/arithmetic.h"
#include "library/services/errors.h"
#include "library/services/linear_algebra.h"
#include "library/services/message_numbers.h"
#include "library/setup/compositions.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {

namespace {

constexpr int kMaxIterations = 20;
constexpr int kLooseToleranceIteration = 10;
constexpr int kMaxStepHalvings = 25;
constexpr double kFirstPerturbation = 1e-6;
constexpr double kLastPerturbation = 0.099;  // the attempt with 0.1 is the last
constexpr double kMaxStartTemperature = 5000.0;  // K

using Matrix = std::array<double, static_cast<std::size_t>(kEigenDimension* kEigenDimension)>;

// Column-major position of a one-based row and column: (2, 3) lies at 1 + 2 * kEigenDimension.
std::size_t at(std::size_t i, std::size_t j) { return (i - 1) + static_cast<std::size_t>(kEigenDimension) * (j - 1); }

std::size_t loaded_count() {
  return static_cast<std::size_t>(std::clamp<std::int32_t>(FLDCONST.nc, 0, kMaxComponents));
}

// Drops the status of CRITMX, since the values serve only as a start or, for a pure fluid, as the
// plain result.
void estimate(const CompVec& x, double& tc, double& pc, double& dc) {
  int ierr = 0;
  std::string herr;
  CRITMX(x, tc, pc, dc, ierr, herr);
}

// The three difference sums of one perturbed composition.
struct Sums {
  double c1 = 0.0, c2 = 0.0, c3 = 0.0;
};

// Base state of one Newton iteration.
struct Base {
  CompVec s{};  // square roots of the mole fractions
  CompVec lnf{}, dphidt{}, dphidp{};
  CompVec u{};  // eigenvector of the smallest eigenvalue
};

// Moves the composition by step along the eigenvector, scaled by the square roots of the mole
// fractions, and projects the change of each fugacity quantity back onto that direction. The
// absolute value and the division by the sum keep the moved mole fractions non-negative and adding
// up to 1.
Sums perturbed_sums(const CompVec& x, const Base& base, double step, double tc, double pc, double dc) {
  const std::size_t nc = loaded_count();
  CompVec w{};
  double sum = 0.0;
  for (std::size_t i = 1; i <= nc; ++i) {
    w[i] = std::abs(x[i] + step * base.u[i] * base.s[i]);
    sum += w[i];
  }
  if (std::abs(sum) > 1e-10) {
    for (std::size_t i = 1; i <= nc; ++i) w[i] /= sum;
  }
  int kph = kPhaseLiquid, ierr = 0;
  std::string herr;
  // Local copies, so that the perturbed evaluation can't alter the density and pressure of the
  // base state.
  double d = dc, p = pc, dpdt = 0.0, dpdd = 0.0, dddt = 0.0;
  CompVec lnf{}, dphidt{}, dphidp{};
  Matrix dphidnj{};
  LNPHITP(kLnFugacityAtP, kph, tc, d, p, w, lnf, dpdt, dpdd, dddt, ierr, herr);
  FugacityDerivatives(dphidnj, dphidt, dphidp);
  Sums sums;
  for (std::size_t i = 1; i <= nc; ++i) {
    const double weight = base.s[i] * base.u[i];
    // A component with x = 0 is skipped because its ratio w/x would divide by zero.
    if (x[i] > 0.0) sums.c1 += weight * (lnf[i] - base.lnf[i] + LOGP(w[i] / x[i]));
    // c2 and c3 are base minus perturbed, the opposite order to c1; the signs of the Newton
    // solution rely on this.
    sums.c2 += weight * (base.dphidt[i] - dphidt[i]);
    sums.c3 += weight * (base.dphidp[i] - dphidp[i]);
  }
  return sums;
}

// One attempt with perturbation eps. true when converged or failed for good
// (ierr tells which); false when the next attempt is to be made.
bool attempt(const CompVec& x, double eps, double& tc, double& pc, double& dc, int& ierr, std::string& herr) {
  const std::size_t nc = loaded_count();
  Base base;
  for (std::size_t i = 1; i <= nc; ++i) base.s[i] = SQRTP(x[i]);
  tc = std::abs(tc);
  pc = std::abs(pc);
  dc = std::abs(dc);
  int kph = kPhaseLiquid;
  double tolerance = 1e-8;
  double lambda_half = 0.0, cubic = 0.0;
  for (int iteration = 1;; ++iteration) {
    double dpdt = 0.0, dpdd = 0.0, dddt = 0.0;
    LNPHITP(kLnFugacityAtP, kph, tc, dc, pc, x, base.lnf, dpdt, dpdd, dddt, ierr, herr);
    if (ierr > 0) return true;
    // The test uses the residuals of the previous iteration, but only after LNPHITP has run at the
    // stepped tc and pc, so dc belongs to the final point. In the first iteration both residuals
    // are still 0 and would pass at once.
    if (iteration >= 2 && std::abs(lambda_half) + std::abs(cubic) / 100.0 < tolerance) return true;

    Matrix dphidnj{}, stability{};
    // FugacityDerivatives is given no state, so it must directly follow the LNPHITP call it
    // belongs to, before the perturbed evaluations below.
    FugacityDerivatives(dphidnj, base.dphidt, base.dphidp);
    for (std::size_t i = 1; i <= nc; ++i) {
      for (std::size_t j = 1; j <= nc; ++j) {
        // Identity plus the composition derivatives scaled by the square roots on both sides; its
        // smallest eigenvalue reaches 0 at the limit of stability.
        stability[at(i, j)] = (i == j ? 1.0 : 0.0) + base.s[i] * base.s[j] * dphidnj[at(i, j)];
      }
    }
    double lambda = 0.0;
    MINEIGEN(static_cast<int>(nc), stability, base.u, lambda, ierr, herr);
    // Relaxes the tolerance once, from 1e-8 to 1e-6, for the remaining iterations.
    if (iteration == kLooseToleranceIteration) tolerance *= 100.0;

    const Sums minus = perturbed_sums(x, base, -eps, tc, pc, dc);
    const Sums plus = perturbed_sums(x, base, eps, tc, pc, dc);
    lambda_half = lambda / 2.0;
    // Adding the two sides cancels the part linear in eps and leaves the second-order part,
    // whereas the differences below keep the linear part.
    cubic = (minus.c1 + plus.c1) / (6.0 * eps * eps);
    // a_t and a_p are minus the T and P derivatives of lambda_half, and b_t and b_p minus those of
    // cubic. The factor 4 instead of 2 matches the halved eigenvalue.
    const double a_t = (plus.c2 - minus.c2) / (4.0 * eps);
    const double b_t = (minus.c2 + plus.c2) / (6.0 * eps * eps);
    const double a_p = (plus.c3 - minus.c3) / (4.0 * eps);
    const double b_p = (minus.c3 + plus.c3) / (6.0 * eps * eps);
    const double det = a_p * b_t - a_t * b_p;
    if (std::abs(det) < 1e-20) {
      ERRSET(kIterationNotConverged, 0, "CRTPNT", "", 0.0, 0.0, 0.0, ierr, herr);
      // Returning true ends the whole search: a singular system is not retried with a larger
      // perturbation.
      return true;
    }
    // Cramer's rule for a_t dt + a_p dp = -lambda_half and b_t dt + b_p dp = -cubic; dt and dp are
    // subtracted below.
    double dt = (b_p * lambda_half - a_p * cubic) / det;
    double dp = (a_t * cubic - b_t * lambda_half) / det;
    const double factor = tc < 100.0 ? 1.0 : 10.0;
    // Shrinks both steps together until they are under 2 K and 1000 kPa, by relative size and not
    // by halves: at tc = 300, dt = 30 becomes 30 / 300 * 10 = 1.
    for (int n = 0; n < kMaxStepHalvings && (std::abs(dt) >= 2.0 || std::abs(dp) >= 1000.0); ++n) {
      dt = DIVZ(dt, tc) * factor;
      dp = DIVZ(dp, pc) * factor;
    }
    tc -= dt;
    pc -= dp;
    // Leaving this range or running out of iterations asks the caller for another attempt.
    if (iteration >= kMaxIterations || pc < 0.0 || tc < 0.0 || pc > 100000.0 || tc > 1000.0) return false;
  }
}

}  // namespace

void CRTPNT(const CompVec& x, double& tc, double& pc, double& dc, int& ierr, std::string& herr) {
  ierr = 0;
  herr = std::string(kMessageLength, ' ');
  int icomp = 0;
  PURECMP(x, icomp);
  if (icomp != 0) {
    estimate(x, tc, pc, dc);
    return;
  }
  if (tc <= 0.0 || tc > kMaxStartTemperature) estimate(x, tc, pc, dc);
  // Six attempts at most, with eps growing tenfold from 1e-6 to 0.1.
  for (double eps = kFirstPerturbation;; eps *= 10.0) {
    if (attempt(x, eps, tc, pc, dc, ierr, herr)) return;
    if (eps >= kLastPerturbation) {
      ERRSET(kIterationNotConverged, 0, "CRTPNT", "", 0.0, 0.0, 0.0, ierr, herr);
      return;
    }
    // The failed attempt has moved tc, pc and dc, so the next one starts again from the estimate.
    estimate(x, tc, pc, dc);
  }
}

}  // namespace valmeko
