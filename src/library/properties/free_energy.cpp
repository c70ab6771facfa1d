/*
 * Derives ideal-gas, residual and total energies from the dimensionless Helmholtz energy. PHI0MX
 * supplies the ideal part and ReducedState the residual part, with each derivative already
 * multiplied by its reduced variables, so the formulas need only factors of R, T and D. The
 * metering factor works differently: it first solves for a base density, then compares the
 * compressibility there with that of the flowing state.
 */
#include "library/properties/free_energy.h"

#include <cmath>
#include <string>

#include "library/auxiliary/ancillary.h"
#include "library/eos/ideal_gas.h"
#include "library/eos/logp.h"
#include "library/flash/density_solver.h"
#include "library/properties/evaluation.h"
#include "library/saturation/saturation.h"
#include "library/services/arithmetic.h"

namespace valmeko {

// Base state of gas metering: 60 F and 14.73 psia.
inline constexpr double kMeteringBaseT = 288.705555555556;  // K
inline constexpr double kMeteringBaseP = 101.55977492837;   // kPa

void IDGPRP(double T, double D, const CompVec& x, double& P, double& e, double& h, double& s, double& cv,
            double& cp, double& w, double& a, double& g) {
  if (T <= 0.0 || D < 0.0) return;
  // The ideal part contains ln D, so the density is held at 1e-40 or above here; s, a and g
  // diverge at zero density and are overwritten at the end.
  const double a0 = PHI0MX(0, 0, T, D < 1e-40 ? 1e-40 : D, x);
  const double a0t = PHI0MX(1, 0, T, D, x);
  const double a0tt = PHI0MX(2, 0, T, D, x);
  const double R = GasConstant();
  P = D * R * T;
  e = R * T * a0t;
  h = e + R * T;
  s = R * (a0t - a0);
  cv = -R * a0tt;
  cp = cv + R;
  a = R * T * a0;
  g = a + R * T;
  const double q = cv > 0.0 ? R * T * cp / cv : 0.0;
  // With the molar mass in g/mol, the factor 1000 turns J/g into m2/s2.
  if (q > 0.0) w = std::sqrt(1000.0 * q / WMOLMX(x));
  if (D < 1e-40) {
    s = kUndefinedAtZeroDensity;
    a = kUndefinedAtZeroDensity;
    g = kUndefinedAtZeroDensity;
  }
}

void RESPRP(double T, double D, const CompVec& x, double& Pr, double& er, double& hr, double& sr, double& cvr,
            double& cpr, double& ar, double& gr) {
  if (T <= 0.0 || D < 0.0) return;
  const ReducedState s = ReduceState(T, D, x);
  const double a00 = s.A(0, 0);
  const double a01 = s.A(0, 1);
  const double a10 = s.A(1, 0);
  const double a11 = s.A(1, 1);
  const double a02 = s.A(0, 2);
  const double a20 = s.A(2, 0);
  const double R = GasConstant();
  const double b = 1.0 + 2.0 * a01 + a02;
  const double c = 1.0 + a01 - a11;
  Pr = D * R * T * a01;
  er = R * T * a10;
  hr = R * T * (a10 + a01);
  sr = R * (a10 - a00);
  cvr = -R * a20;
  // c * c / b is (cp - cv)/R of the real fluid. Taking off the ideal gas's R and adding cvr leaves
  // the residual cp; at zero density b = c = 1 and cpr is 0.
  cpr = R * DIVZ(c * c, b) - R - R * a20;
  ar = R * T * a00;
  gr = R * T * (a00 + a01);
}

void AGTD(double T, double D, const CompVec& x, double& a, double& g) {
  a = kUndefinedAtZeroDensity;
  g = kUndefinedAtZeroDensity;
  if (T <= 0.0 || D <= 1e-40) return;
  const ReducedState s = ReduceState(T, D, x);
  const double a0 = PHI0MX(0, 0, T, D, x);
  const double a00 = s.A(0, 0);
  const double a01 = s.A(0, 1);
  const double R = GasConstant();
  a = R * T * (a0 + a00);
  g = a + R * T * (1.0 + a01);
}

void RESAG(double T, double D, const CompVec& x, double& ar, double& gx) {
  if (T <= 0.0 || D < 0.0) return;
  const double D_work = D < 1e-40 ? 1e-40 : D;
  const ReducedState s = ReduceState(T, D, x);
  const double a00 = s.A(0, 0);
  const double a01 = s.A(0, 1);
  const double R = GasConstant();
  ar = R * T * a00;
  // ln D carries the ideal gas from 1 mol/dm3 to D, so at D = 1 it adds nothing.
  gx = ar + R * T * (a01 + LOGP(D_work));
}

void STDGAS(double T, double D, double P, const CompVec& x, double& Fpv) {
  double D_base = 0.0;
  int ierr = 0;
  std::string herr;
  DensityInto(kMeteringBaseT, kMeteringBaseP, x, Root::kVapour, DensityStart::kNone, D_base, ierr, herr);
  // The liquid root is tried only after a positive error; a zero or negative ierr accepts the
  // vapour density.
  if (ierr > 0) DensityInto(kMeteringBaseT, kMeteringBaseP, x, Root::kLiquid, DensityStart::kNone, D_base, ierr, herr);
  if (ierr > 0) {
    Fpv = 0.0;
    return;
  }
  if (D > 0.0 && P > 0.0) {
    // Z is P/(D R T) in both states, so R cancels from Zb/Zf.
    Fpv = std::sqrt(kMeteringBaseP / (kMeteringBaseT * D_base) * D * T / P);
  } else {
    // Without a flowing state Zf counts as 1, which leaves sqrt(Zb) and needs R.
    Fpv = std::sqrt(kMeteringBaseP / (kMeteringBaseT * D_base * GasConstant()));
  }
}

}  // namespace valmeko
