// Viscosity of water ("H2O" correlation of the "VS0" model): dilute sum,
// residual factor and the critical factor of the 1985 or 2008 formulation.
#include <cmath>

#include "library/properties/pressure.h"
#include "library/transport/transport_common.h"
#include "library/transport/viscosity.h"
#include "library/transport/viscosity_store.h"

namespace valmeko {
namespace {

// Differences from 1 of magnitude below 1e-12 are held at 1e-12, so integer powers stay finite.
double floored(double v) { return std::abs(v) < 1e-12 ? 1e-12 : v; }

// Passes the component as a pure fluid through its unit composition; v starts at 0 in case PDERD
// does not set it.
double dpdd(int icomp, double T, double D) {
  double v = 0.0;
  PDERD(T, D, UnitComposition(icomp), v);
  return v;
}

// Here n is the number of term records before the critical constants. Record n + 1 supplies the
// scale of x, and record n + 2 the threshold (d), factor (a) and exponent (t). Outside the narrow
// window around the reducing point the factor is exactly 1.
double critical_1985(std::size_t i, int icomp, double T, double D, double Tr, double rr, std::size_t n) {
  if (VISCNT.n[i][kViscRationalNum] <= 0 || !(Tr > 0.997 && Tr < 1.0082 && rr > 0.755 && rr < 1.29)) return 1.0;
  const double x = rr / dpdd(icomp, T, D) * VISCCOEF->a[i][n + 1] / TRNVARS.dResidual[i];
  if (x < VISCCOEF->d[i][n + 2]) return 1.0;
  return VISCCOEF->a[i][n + 2] * std::pow(x, VISCCOEF->t[i][n + 2]);
}

// Builds a correlation length xi [m] from how far the compressibility term exceeds its value at
// the reference temperature tr. From 1.5 tc upwards tr equals T, the two terms cancel and the
// factor is 1.
double critical_2008(std::size_t i, int icomp, double T, double D) {
  if (D <= 1e-12) return 1.0;
  const double tc = FLDCONST.tcrit[i], dc = FLDCONST.dcrit[i], pc = FLDCONST.pcrit[i];
  const double tr = std::max(T, 1.5 * tc);
  const double dchi = pc * std::pow(D / dc, 2) *
                      (1000.0 / (D * dpdd(icomp, T, D)) - 1000.0 * tr / (D * dpdd(icomp, tr, D) * T)) / 1000.0;
  // A negative dchi under this fractional power would give NaN, so it counts as no enhancement.
  const double xi = dchi >= 0.0 ? 1.3e-10 * std::pow(dchi / 0.06, 0.5084745762711864) : 0.0;
  if (xi <= 0.0) return 1.0;
  constexpr double qc = 1.0 / 1.9e-9, qd = 1.0 / 1.1e-9;  // 1/m
  const double qcx = qc * xi, qdx = qd * xi;
  const double psi = std::acos(1.0 / std::sqrt(1.0 + qdx * qdx));
  const double w = std::sqrt(std::abs((qcx - 1.0) / (qcx + 1.0))) * std::tan(psi / 2.0);
  // Since psi stays below pi/2, w stays below 1 and the logarithm is finite; at qcx = 1 both forms
  // give 0.
  const double L = qcx > 1.0 ? std::log((1.0 + w) / (1.0 - w)) : 2.0 * std::atan(std::abs(w));
  double Y = 0.0;
  // For small xi the closed form below subtracts nearly equal terms and divides by qcx cubed,
  // which loses digits; the series avoids that. At the limit qcx is about 0.197 and qdx about
  // 0.339.
  if (xi <= 3.734351887e-10) {
    Y = 0.2 * qcx * std::pow(qdx, 5) * (1.0 - qcx + qcx * qcx - (765.0 / 504.0) * qdx * qdx);
  } else {
    Y = std::sin(3.0 * psi) / 12.0 - std::sin(2.0 * psi) / (4.0 * qcx) +
        (1.0 - 1.25 * qcx * qcx) * std::sin(psi) / (qcx * qcx) -
        ((1.0 - 1.5 * qcx * qcx) * psi - std::pow(std::abs(qcx * qcx - 1.0), 1.5) * L) / std::pow(qcx, 3);
  }
  return std::exp(0.068 * Y);
}

}  // namespace

double ETAH2O(int icomp, double T, double D) {
  if (!IsSlot(icomp) || T <= 0.0 || D < 0.0) return 0.0;
  const std::size_t i = slot_index(icomp);
  const double Tr = T / TRNVARS.tResidual[i], rr = D / TRNVARS.dResidual[i];
  const double s = floored(1.0 / Tr - 1.0), q = floored(rr - 1.0);
  // Positions count these two groups only. With nW = 4 and nR = 21, records 1-4 feed S0, 5-25 feed
  // R, and 26 and 27 hold the 1985 constants.
  const std::size_t nW = ViscosityGroupSize(i, kViscClosePacked), nR = ViscosityGroupSize(i, kViscPolynomial);
  double S0 = 0.0;
  for (std::size_t k = 1; k <= nW; ++k) S0 += VISCCOEF->a[i][k] / std::pow(Tr, VISCCOEF->t[i][k]);
  double R = 0.0;
  for (std::size_t k = nW + 1; k <= nW + nR; ++k) {
    // Whole exponents keep the powers real, because s is negative for Tr > 1 and q for rr < 1.
    R += VISCCOEF->a[i][k] * std::pow(s, static_cast<int>(VISCCOEF->t[i][k])) * std::pow(q, static_cast<int>(VISCCOEF->d[i][k]));
  }
  const double F1 = std::exp(rr * R);
  double F2 = 1.0;
  const std::string closing = three(TRNCODES.hetaend[i]);
  if (closing == "I85") {
    F2 = critical_1985(i, icomp, T, D, Tr, rr, nW + nR);
  } else if (closing == "I08") {
    F2 = critical_2008(i, icomp, T, D);
  }
  return std::sqrt(Tr) / S0 * TRNVARS.fResidual[i] * F1 * F2;
}

}  // namespace valmeko
