// Fugacities, chemical potentials and fugacity coefficients at given
// temperature and density.
#include "library/properties/fugacities.h"

#include <cmath>

#include "library/eos/gas_constant.h"
#include "library/eos/ideal_gas.h"
#include "library/eos/logp.h"
#include "library/eos/reducing.h"
#include "library/eos/residual_dispatch.h"
#include "library/properties/composition_derivatives.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {

namespace {

constexpr double kLowestDensity = 1e-40;
constexpr double kUndefined = kUndefinedAtZeroDensity;

std::size_t component_count() { return static_cast<std::size_t>(FLDCONST.nc); }

// A(0,0) and A(0,1) of composition x at T and rho, with its reducing values.
void reduced_residual(double T, double rho, const CompVec& x, double& a00, double& a01) {
  double tred = 0.0, rhored = 0.0;
  REDTD(x, tred, rhored);
  a00 = PHIRX(0, 0, tred / T, rho / rhored, x);
  a01 = PHIRX(0, 1, tred / T, rho / rhored, x);
}

// n alpha_r of (1 + d) moles in the unit volume after adding d moles of component m.
double perturbed_n_alpha(double T, double rho, const CompVec& x, std::size_t m, double d) {
  // The volume is held, so d extra moles raise the density to rho (1 + d) while the other
  // fractions shrink by 1 + d; x_m = 0.5 with d = 1e-4 gives 0.5001/1.0001. The reducing values
  // depend on composition and must be taken anew for xp.
  CompVec xp{};
  const std::size_t nc = component_count();
  for (std::size_t k = 1; k <= nc; ++k) xp[k] = x[k] / (1.0 + d);
  xp[m] = (x[m] + d) / (1.0 + d);
  double tred = 0.0, rhored = 0.0;
  REDTD(xp, tred, rhored);
  return (1.0 + d) * PHIRX(0, 0, tred / T, rho * (1.0 + d) / rhored, xp);
}

}  // namespace

void FUGNUM(double T, double rho, const CompVec& x, CompVec& f) {
  const std::size_t nc = component_count();
  for (std::size_t i = 1; i <= nc; ++i) f[i] = 0.0;
  if (T <= 0.0 || rho < kLowestDensity) return;
  double R = 0.0;
  RGASMX(x, R);
  int icomp = 0;
  PURECMP(x, icomp);
  if (icomp != 0) {
    const auto k = static_cast<std::size_t>(icomp);
    // One component is reduced with its own parameters, and ln(f/(rho R T)) is then simply A(0,0)
    // + A(0,1), with no differencing.
    const double tau = REDPARS.tzred[k] / T, delta = rho / REDPARS.rhoz[k];
    const double a = PHIPURE(icomp, 0, 0, tau, delta) + PHIPURE(icomp, 0, 1, tau, delta);
    f[k] = R * T * rho * EXP12(a);
    return;
  }
  for (std::size_t m = 1; m <= nc; ++m) {
    if (x[m] <= 0.0) continue;
    // A trace component steps by half its own fraction, so the downward step cannot make its
    // amount negative: x = 2e-5 gives 1e-5. Near purity the step is half the remainder, 2.5e-5 at
    // x = 0.99995.
    double up = 1e-4;
    if (x[m] < 1e-4) {
      up = 0.5 * x[m];
    } else if (x[m] > 0.9999) {
      up = 0.5 * (1.0 - x[m]);
    }
    const double down = -up;
    const double g = (perturbed_n_alpha(T, rho, x, m, up) - perturbed_n_alpha(T, rho, x, m, down)) / (up - down);
    f[m] = EXP12(g) * T * rho * x[m] * R;
  }
  // The loop last evaluated a perturbed composition, so SETRGAS is called with x itself before
  // returning.
  SETRGAS(x);
}

void FUGX(double T, double rho, const CompVec& x, CompVec& f, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
  const std::size_t nc = component_count();
  for (std::size_t i = 1; i <= nc; ++i) f[i] = 0.0;
  if (T <= 0.0 || rho < kLowestDensity) {
    ierr = kIterationNotConverged;
    return;
  }
  int icomp = 0;
  PURECMP(x, icomp);
  CompVec dadn{}, dnadn{};
  if (icomp == 0) PHIDERV(kFirstLevel, T, rho, x, dadn, dnadn, ierr, herr);
  // FUGNUM replaces the analytic result but leaves ierr and herr alone, so the caller still sees
  // why PHIDERV failed. A pure composition arrives here with ierr 0.
  if (icomp != 0 || StopsTheCall(ierr)) {
    FUGNUM(T, rho, x, f);
  } else {
    double R = 0.0;
    RGASMX(x, R);
    for (std::size_t i = 1; i <= nc; ++i) f[i] = x[i] > 0.0 ? R * T * rho * EXP100(dnadn[i]) * x[i] : 0.0;
  }
  if (std::abs(f[1]) > 1e10) ierr = kIterationNotConverged;
}

void CHMPOT(double T, double rho, const CompVec& x, CompVec& mu, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
  const std::size_t nc = component_count();
  for (std::size_t i = 1; i <= nc; ++i) mu[i] = kUndefined;
  if (T <= 0.0 || rho < kLowestDensity) return;
  int icomp = 0;
  PURECMP(x, icomp);
  if (icomp != 0) {
    double a00 = 0.0, a01 = 0.0;
    reduced_residual(T, rho, x, a00, a01);
    const double R = GASCONST.rxgas;
    const double a0 = PHI0MX(0, 0, T, rho, x);
    // For one component the chemical potential is the molar Gibbs energy; the other entries stay
    // undefined.
    mu[static_cast<std::size_t>(icomp)] = R * T * (a0 + a00 + 1.0 + a01);
    return;
  }
  CompVec dadn{}, dnadn{};
  PHIDERV(kFirstLevel, T, rho, x, dadn, dnadn, ierr, herr);
  // Any positive error ends the call here, without the numerical fallback that FUGX has.
  if (ierr > 0) return;
  double R = 0.0;
  RGASMX(x, R);
  for (std::size_t i = 1; i <= nc; ++i) {
    if (x[i] <= 0.0) continue;
    // The ideal part is the derivative of n_i ln(n_i/V): PHI0CK at the total density, ln x_i to
    // reach the partial density, and 1 from the product rule.
    mu[i] = R * T * (PHI0CK(static_cast<int>(i), 0, 0, T, rho) + 1.0 + LOGP(x[i]) + dnadn[i]);
  }
}

void FUGPHI(double T, double rho, const CompVec& x, CompVec& phi, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
  const std::size_t nc = component_count();
  for (std::size_t i = 1; i <= nc; ++i) phi[i] = 1.0;
  if (T <= 0.0 || rho < kLowestDensity) return;
  CompVec f{};
  // An error from FUGX is passed on, yet phi is still formed from the fugacities it returned.
  FUGX(T, rho, x, f, ierr, herr);
  double a00 = 0.0, a01 = 0.0;
  reduced_residual(T, rho, x, a00, a01);
  // P comes from the same residual function as f, so phi tends to 1 as the residual part vanishes:
  // f_i = x_i rho R T and P = rho R T.
  const double P = GASCONST.rxgas * T * rho * (1.0 + a01);
  if (P <= 0.0) return;
  int icomp = 0;
  PURECMP(x, icomp);
  if (icomp != 0) {
    const auto k = static_cast<std::size_t>(icomp);
    phi[k] = f[k] / P;
    return;
  }
  for (std::size_t i = 1; i <= nc; ++i) {
    if (x[i] > 0.0) phi[i] = f[i] / (P * x[i]);
  }
}

}  // namespace valmeko
