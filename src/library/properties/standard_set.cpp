/*
 * Evaluates a state from dimensionless Helmholtz energy derivatives: the ideal-gas part comes from
 * PHI0MX, the residual part from a ReducedState, and R and T scale their sums. The full set and
 * the heat-capacity path share one cp formula. Both call SETRGAS before they read GasConstant.
 */
#include "library/properties/standard_set.h"

#include <array>
#include <cmath>

#include "library/eos/gas_constant.h"
#include "library/eos/ideal_gas.h"
#include "library/properties/evaluation.h"
#include "library/properties/pressure.h"
#include "library/services/arithmetic.h"

namespace valmeko {
namespace {

// cp from cv and the residual derivatives a01, a02, a11; at a spinodal
// 1 + 2 a01 + a02 = 0 and cp diverges.
double isobaric_heat_capacity(double R, double cv, double a01, double a02, double a11) {
  // b is (dP/dD)_T / (R T) and c is (dP/dT)_D / (R D); with no residual part both are 1 and cp =
  // cv + R.
  const double b = 1.0 + 2.0 * a01 + a02;
  const double c = 1.0 + a01 - a11;
  return cv + R * DIVZ(c * c, b);
}

}  // namespace

void PROPSTD(double T, double D, const CompVec& x, double& P, double& e, double& h, double& s, double& cv,
             double& cp, double& w, double& hjt) {
  if (T <= 0.0 || T > 1e15 || D < 0.0) return;
  // The ideal part holds ln D, so a0 alone takes the floored density and stays finite at D = 0.
  const double D_ideal = D < 1e-40 ? 1e-40 : D;
  SETRGAS(x);
  const ReducedState state = ReduceState(T, D, x);
  const double a0 = PHI0MX(0, 0, T, D_ideal, x);
  const double a0t = PHI0MX(1, 0, T, D, x);
  const double a0tt = PHI0MX(2, 0, T, D, x);
  std::array<double, 6> a{};
  state.A({{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 2}, {2, 0}}}, a);
  const auto [a00, a01, a10, a11, a02, a20] = a;
  const double R = GasConstant();
  const double b = 1.0 + 2.0 * a01 + a02;
  P = R * T * D * (1.0 + a01);
  e = R * T * (a0t + a10);
  // P / D is written out, so h needs no division at D = 0.
  h = e + R * T * (1.0 + a01);
  s = R * (a0t + a10 - a0 - a00);
  cv = -R * (a0tt + a20);
  cp = isobaric_heat_capacity(R, cv, a01, a02, a11);
  w = 0.0;
  if (cv > 0.0) {
    // 1000 converts g/mol to kg/mol.
    const double q = cp / cv * R * T * b / WMOLMX(x) * 1000.0;
    if (q > 0.0) w = std::sqrt(q);
  }
  if (D > kVirialDensity && cp > 1e-8) {
    hjt = DIVZ(-(a01 + a11 + a02), b * D * cp);
  } else {
    // Towards zero density the quotient above tends to 0/0; its limit is used instead: T dB/dT =
    // 0.2, B = -0.1 and cp = 30 give 0.01 K/kPa.
    hjt = 0.0;
    double B = 0.0;
    double dBdT = 0.0;
    SecondVirial(T, x, B, dBdT);
    if (cp > 1e-8) hjt = (T * dBdT - B) / cp;
  }
  if (D < 1e-40) s = kUndefinedAtZeroDensity;
}

namespace {

// Only the derivatives the heat capacities need, each as PROPSTD evaluates it;
// with dPdD also (dP/dD)_T from the same derivatives, as PDERD forms it.
void heat_capacities(double T, double D, const CompVec& x, double& cv, double& cp, double* dPdD) {
  if (T <= 0.0 || T > 1e15 || D < 0.0) {
    // Out of range, cv and cp keep the caller's values, while dPdD is left to PDERD.
    if (dPdD != nullptr) PDERD(T, D, x, *dPdD);
    return;
  }
  SETRGAS(x);
  const ReducedState state = ReduceState(T, D, x);
  const double a0tt = PHI0MX(2, 0, T, D, x);
  std::array<double, 4> a{};
  state.A({{{0, 1}, {1, 1}, {0, 2}, {2, 0}}}, a);
  // The names must follow the order of the pairs requested above.
  const auto [a01, a11, a02, a20] = a;
  const double R = GasConstant();
  cv = -R * (a0tt + a20);
  cp = isobaric_heat_capacity(R, cv, a01, a02, a11);
  if (dPdD != nullptr) *dPdD = R * T * (1.0 + 2.0 * a01 + a02);
}

}  // namespace

void CPCVTD(double T, double D, const CompVec& x, double& cv, double& cp) { heat_capacities(T, D, x, cv, cp, nullptr); }

void CPCVTD(double T, double D, const CompVec& x, double& cv, double& cp, double& dPdD) {
  heat_capacities(T, D, x, cv, cp, &dPdD);
}

}  // namespace valmeko
