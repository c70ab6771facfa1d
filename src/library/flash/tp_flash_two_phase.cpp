// The two-phase worker of the temperature-pressure flash: the mixture
// saturation routine in its flash mode first, then successive substitution on
// the K-values with an inner solve for the liquid fraction.
#include <cmath>

#include "library/flash/density_solver.h"
#include "library/flash/flash_flags.h"
#include "library/flash/iteration_history.h"
#include "library/flash/mixture_calls.h"
#include "library/flash/tp_flash.h"
#include "library/properties/pressure.h"
#include "library/properties/state_checks.h"
#include "library/saturation/saturation.h"
#include "library/services/errors.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

constexpr double kFugacityNotComputed = -9999970.0;
constexpr int kMaxOuterPasses = 80;
constexpr int kMaxInnerPasses = 80;

void report(int number, int& ierr, std::string& herr) { ERRSET(number, 0, "TPFL2", " ", 0.0, 0.0, 0.0, ierr, herr); }

// The two attempts through the mixture saturation routine in its flash mode,
// each with the flash lock raised so that it cannot call TPFLSH back.
bool saturation_attempts(double T, double P, const CompVec& z, double& Dl, double& Dv, CompVec& x, CompVec& y,
                         double& q, int& ierr, std::string& herr) {
  const double dl0 = Dl, dv0 = Dv, q0 = q;
  const CompVec x0 = x, y0 = y;
  double T1 = T, P1 = P, dbulk = 0.0;
  {
    CountGuard locked(FLASHFLAGS.tpfl2nest);
    SATTP(T1, P1, z, 0, 1, dbulk, Dl, Dv, x, y, q, ierr, herr);
  }
  if (ierr <= 0) return true;
  q = q0;
  T1 = T, P1 = P, dbulk = 0.0;
  {
    CountGuard locked(FLASHFLAGS.tpfl2nest);
    SATTP(T1, P1, z, 0, 0, dbulk, Dl, Dv, x, y, q, ierr, herr);
  }
  if (ierr <= 0) return true;
  Dl = dl0, Dv = dv0, q = q0, x = x0, y = y0;
  return false;
}

// Inner solve for the liquid fraction w = 1 - q with the K-values fixed: the
// liquid fractions z_i / (w + (1 - w) K_i) must sum to one. False on a
// collapsed liquid sum.
bool liquid_fraction(int nc, const CompVec& z, const CompVec& K, double tol, CompVec& x, double& q) {
  IterHist xh{}, fh{};
  int count = 0;
  bool have_neg = false, have_pos = false;
  double c = 0.0;
  ITERPRED(0, 0, 0, xh, fh, c, 0, count, have_neg, have_pos);
  xh[hist::kLowBound] = -100.0 * tol;
  xh[hist::kHighBound] = 1.0 + 100.0 * tol;
  xh[hist::kNewest] = 1.0 - q;
  double w = 1.0 - q;
  c = 0.99 * (1.0 - q);
  const double tr = 1e-4 * tol, ts = 0.01 * tol;
  int code = 1;
  for (int m = 1; m <= kMaxInnerPasses; ++m) {
    for (int i = 1; i <= nc; ++i) {
      const double den = std::abs(w + (1.0 - w) * K[i]);
      if (den > 1e-7) x[i] = z[i] / den;
    }
    double sum = 0.0;
    for (int i = 1; i <= nc; ++i) sum += x[i];
    if (sum < 1e-7) return false;
    for (int i = 1; i <= nc; ++i) x[i] /= sum;
    const double r = 1.0 - sum;
    fh[hist::kNewest] = r;
    if (std::abs(r) < tr) return true;
    if (std::abs(r - fh[hist::kPrevious]) < 1e-12 && std::abs(r) < ts) return true;
    ITERPRED(code, 0, 11, xh, fh, c, m, count, have_neg, have_pos);
    if (std::abs(xh[hist::kNewest] - c) < 1e-15 && m > 2) ITERPRED(6, 0, 0, xh, fh, c, m, count, have_neg, have_pos);
    q = 1.0 - c;
    code = 1234;
    xh[hist::kNewest] = c;
    w = c;
    if (m == 1) {
      const double p = xh[hist::kPrevious];
      w = p > 0.5 ? p - 0.05 : p + 0.05;
      xh[hist::kNewest] = w;
    }
  }
  return true;
}

// Successive substitution on the K-values. Returns the error number (0 on
// success).
int own_method(double T, double P, const CompVec& z, double& Dl, double& Dv, CompVec& x, CompVec& y, double& q,
               const CompVec& y_entry, int& ierr, std::string& herr) {
  const int nc = FLDCONST.nc;
  double tol = 1e-9, step = 0.01, sign = 1.0;
  CompVec fl{}, fv{}, K{};
  for (int k = 1;; ++k) {
    if (k > kMaxOuterPasses) return 226;
    if (k == 12 || k == 24 || k == 50) tol *= 10.0;
    TPRHO(T, P, x, -1, 0, Dl, ierr, herr);
    double dpdd = 0.0;
    PDERD(T, Dl, x, dpdd);
    if (std::abs(dpdd) > 1e7) {
      double tb = 0.0, dvb = 0.0;
      CompVec xs{}, ys{};
      CountGuard locked(FLASHFLAGS.tpfl2nest);
      SATP(P, x, 1, tb, Dl, dvb, xs, ys, ierr, herr);
    }
    if (ierr > 0) {
      // Shift the liquid composition by growing steps of alternating sign.
      x[1] += sign * step;
      for (int i = 2; i <= nc; ++i) x[i] -= sign * step / (nc - 1);
      sign = -sign;
      step += 0.01;
      if (x[1] <= 0.0 || x[1] >= 1.0) return 213;
      continue;
    }
    TPRHO(T, P, y, 2, 0, Dv, ierr, herr);
    if (ierr >= 100) {
      for (int i = 1; i <= nc; ++i) y[i] = 0.8 * y[i] + 0.2 * y_entry[i];
      sign = 1.0, step = 0.01;
      continue;
    }
    if (Dv > Dl) {
      std::swap(Dl, Dv);
      std::swap(x, y);
    }
    FUGX(T, Dl, x, fl, ierr, herr);
    FUGX(T, Dv, y, fv, ierr, herr);
    K = CompVec{};
    for (int i = 1; i <= nc; ++i) {
      if (fl[i] == kFugacityNotComputed || fv[i] == kFugacityNotComputed) return 226;
      if (fv[i] == 0.0) fv[i] = 1.0;
      if (x[i] > 0.0) K[i] = fl[i] * y[i] / (fv[i] * x[i]);
    }
    if (!liquid_fraction(nc, z, K, tol, x, q)) return 226;
    ierr = 0;
    double sum = 0.0;
    for (int i = 1; i <= nc; ++i) {
      y[i] = std::abs(y[i] * fl[i] / fv[i]);
      sum += y[i];
    }
    if (sum <= 0.0) return 226;
    for (int i = 1; i <= nc; ++i) y[i] /= sum;
    if (std::abs(1.0 - sum) < tol && k > 1) {
      return std::abs(Dl - Dv) / Dl < 0.001 && std::abs(q) < 1e-9 ? 226 : 0;
    }
    sign = 1.0, step = 0.01;
  }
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
  if (FLASHFLAGS.nesting == 0) FLSHCHK("TP", T, Dl, P, z, ierr, herr);
}

}  // namespace valmeko
