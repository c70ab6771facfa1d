#include "correlations/void_fraction.h"

#include <cmath>

#include "correlations/constants.h"
#include "correlations/htc_parameters.h"

namespace condenser {

namespace {

double homogeneous_void(double X, double RHOL, double RHOV) { return 1.0 / (1.0 + (1.0 - X) / X * RHOV / RHOL); }

double drift_flux_void(double X, double G, double RHOL, double RHOV, double SIGMA) {
  const double rho_l = RHOL * HTCPRM.WM;
  const double rho_v = RHOV * HTCPRM.WM;
  return (X / rho_v) / ((1.0 + 0.12 * (1.0 - X)) * (X / rho_v + (1.0 - X) / rho_l) +
                        1.18 * (1.0 - X) * std::pow(kGravity * SIGMA * (rho_l - rho_v), 0.25) / (G * std::sqrt(rho_l)));
}

// All vapour (X >= 1) or all liquid (X <= 0): EPS 1 or 0 and true.
bool single_phase_void(double X, double& EPS) {
  if (X >= 1.0) {
    EPS = 1.0;
    return true;
  }
  if (X <= 0.0) {
    EPS = 0.0;
    return true;
  }
  return false;
}

}  // namespace

void VOIDRA(double X, double G, double RHOL, double RHOV, double SIGMA, double& EPS) {
  if (single_phase_void(X, EPS)) return;
  EPS = drift_flux_void(X, G, RHOL, RHOV, SIGMA);
}

void VOIDLM(double X, double G, double RHOL, double RHOV, double SIGMA, double& EPS) {
  if (single_phase_void(X, EPS)) return;
  const double eh = homogeneous_void(X, RHOL, RHOV);
  const double era = drift_flux_void(X, G, RHOL, RHOV, SIGMA);
  // Equal means (no slip) would make the logarithmic mean 0/0; its limit is the common value.
  EPS = eh == era ? eh : (eh - era) / std::log(eh / era);
}

}  // namespace condenser
