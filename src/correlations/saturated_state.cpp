/*
 * Evaluates saturated states and void fractions with the property library. SATPRX serves a
 * composition given by its caller, while SATPR2 and SATPR3 take theirs from HTCPRM, which must be
 * filled first. Those two settle X at or beyond 0 and 1 without the library, then share split_at
 * for the phase densities and add the transport property their formula needs.
 */
#include "correlations/saturated_state.h"

#include <cmath>
#include <limits>

#include "correlations/htc_parameters.h"
#include "correlations/void_fraction.h"
#include "props/access/library_flashes.h"
#include "props/access/library_properties.h"
#include "sim_services/diagnostics.h"

namespace condenser {

namespace {

// Lowest quality evaluated inside the dome: the flash near the bubble line
// is kept clear of the saturated-liquid end.
constexpr double kMinQuality = 0.01;

// Depends on the first component being present: with Z(1) > 0 a quality of 0.004 becomes 0.01,
// with Z(1) = 0 it stays 0.004.
double raised_quality(double X, const CompVec& Z) { return Z[1] > 0.0 && X < kMinQuality ? kMinQuality : X; }

// Two-phase state at (P, mass quality X) for the composition of HTCPRM.
struct PhaseSplit {
  double T = 0.0, DL = 0.0, DV = 0.0;
  CompVec XL{}, Y{};
};

bool split_at(double P, double X, PhaseSplit& s, const char* routine) {
  double D = 0.0, e = 0.0, h = 0.0, entropy = 0.0, cv = 0.0, cp = 0.0, w = 0.0;
  int ierr = 0;
  std::string herr;
  PQFLSH(P, X, HTCPRM.Z, kQualityMass, s.T, D, s.DL, s.DV, s.XL, s.Y, e, h, entropy, cv, cp, w, ierr, herr);
  // Only a positive code counts as failure; s must not be used after a false return.
  if (ierr > 0) {
    diagnostic_line(std::string(routine) + ": no two-phase state at the given pressure and quality: " + herr);
    return false;
  }
  return true;
}

}  // namespace

void SATPRX(double P, double& X, const CompVec& Z, int KQ, double& T, double& D, double& DL, double& DV, CompVec& XL,
            CompVec& Y, double& E, double& H, double& S, double& CV, double& CP, double& W, int& IERR,
            std::string& HERR) {
  IERR = 0;
  HERR.clear();
  if (X > 0.0 && X < 1.0) {
    X = raised_quality(X, Z);
    PQFLSH(P, X, Z, KQ, T, D, DL, DV, XL, Y, E, H, S, CV, CP, W, IERR, HERR);
    return;
  }
  const int kph = X <= 0.0 ? kPhaseLiquid : kPhaseVapour;  // bubble point, dew point
  SATP(P, Z, kph, T, DL, DV, XL, Y, IERR, HERR);
  if (IERR > 0) return;
  double hl = 0.0, hv = 0.0;
  HOFTD(T, DL, Z, hl);
  HOFTD(T, DV, Z, hv);
  // X may lie outside 0 to 1 and then extrapolates: X = -0.1 gives an enthalpy a tenth of the
  // latent heat below the bubble point, X = 1.2 one a fifth above the dew point. PHFL1 is
  // therefore told the phase through kph.
  H = hl + (hv - hl) * X;
  D = kph == kPhaseLiquid ? DL : DV;
  PHFL1(P, H, Z, kph, T, D, IERR, HERR);
  if (IERR > 0) return;
  CPCVTD(T, D, Z, CV, CP);
}

void SATPR2(double P, double X, double& EPS) {
  if (X >= 1.0 || X <= 0.0) {
    EPS = X >= 1.0 ? 1.0 : 0.0;
    return;
  }
  X = raised_quality(X, HTCPRM.Z);
  PhaseSplit s;
  double eta_l = 0.0, eta_v = 0.0, tcx = 0.0;
  int ierr = 0;
  std::string herr;
  if (split_at(P, X, s, "SATPR2")) {
    TRNPRP(s.T, s.DL, HTCPRM.Z, eta_l, tcx, ierr, herr);
    if (ierr <= 0) TRNPRP(s.T, s.DV, HTCPRM.Z, eta_v, tcx, ierr, herr);
    if (ierr > 0) diagnostic_line("SATPR2: no viscosity at the saturated state: " + herr);
  }
  // The viscosities start at 0, so a failed split, which skips both library calls, ends here as
  // NaN.
  if (eta_l <= 0.0 || eta_v <= 0.0) {
    EPS = std::numeric_limits<double>::quiet_NaN();
    return;
  }
  // With X = 0.5, DV/DL = 0.05 and a viscosity ratio of 10 the product is 1 * 0.143 * 1.349 =
  // 0.193 and EPS about 0.84.
  EPS = 1.0 / (1.0 + std::pow((1.0 - X) / X, 0.74) * std::pow(s.DV / s.DL, 0.65) * std::pow(eta_l / eta_v, 0.13));
}

void SATPR3(double P, double X, double G, double& EPS) {
  if (X >= 1.0 || X <= 0.0) {
    EPS = X >= 1.0 ? 1.0 : 0.0;
    return;
  }
  X = raised_quality(X, HTCPRM.Z);
  PhaseSplit s;
  if (!split_at(P, X, s, "SATPR3")) {
    EPS = std::numeric_limits<double>::quiet_NaN();
    return;
  }
  // dl is a copy, so VOIDRA below gets the liquid density of the flash whatever STNSAT does with
  // its argument.
  double sigma = 0.0, dl = s.DL;
  int ierr = 0;
  std::string herr;
  STNSAT(s.T, dl, s.XL, sigma, ierr, herr);
  if (ierr > 0) {
    diagnostic_line("SATPR3: no surface tension at the saturated state: " + herr);
    EPS = std::numeric_limits<double>::quiet_NaN();
    return;
  }
  VOIDRA(X, G, s.DL, s.DV, sigma, EPS);
}

}  // namespace condenser
