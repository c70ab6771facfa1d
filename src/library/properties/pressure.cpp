/*
 * Computes pressure derivatives from P = D R T (1 + a01), where aij is the residual Helmholtz
 * derivative, i times in reduced temperature and j times in reduced density, multiplied by those
 * variables. The density routines build a ReducedState, fetch the terms they need in one call and
 * scale them with the gas constant. The virial routines share SecondVirial, which also serves as
 * the low-density limit of the second derivative.
 */
#include "library/properties/pressure.h"

#include <array>

#include "library/properties/evaluation.h"
#include "library/services/arithmetic.h"

namespace valmeko {

void PDERD(double T, double D, const CompVec& x, double& dPdD) {
  if (T <= 0.0 || D < 0.0) return;
  const ReducedState s = ReduceState(T, D, x);
  std::array<double, 2> a{};
  // The values come back in the order of the index pairs, so the names unpacked below must follow
  // the same order.
  s.A({{{0, 1}, {0, 2}}}, a);
  const auto [a01, a02] = a;
  dPdD = GasConstant() * T * (1.0 + 2.0 * a01 + a02);
}

void PDERD2(double T, double D, const CompVec& x, double& d2PdD2) {
  if (T <= 0.0 || D < 0.0) return;
  const ReducedState s = ReduceState(T, D, x);
  std::array<double, 3> a{};
  s.A({{{0, 1}, {0, 2}, {0, 3}}}, a);
  const auto [a01, a02, a03] = a;
  // The bracket vanishes in proportion to D, so dividing by D loses its meaning near zero density.
  // The limit 2 B R T takes over there.
  if (D > kVirialDensity) {
    d2PdD2 = GasConstant() * T / D * (2.0 * a01 + 4.0 * a02 + a03);
    return;
  }
  double B = 0.0;
  double dBdT = 0.0;
  SecondVirial(T, x, B, dBdT);
  d2PdD2 = 2.0 * B * GasConstant() * T;
}

void PDERT(double T, double D, const CompVec& x, double& dPdT) {
  dPdT = 0.0;
  if (T <= 0.0 || D < 0.0) return;
  const ReducedState s = ReduceState(T, D, x);
  std::array<double, 2> a{};
  s.A({{{0, 1}, {1, 1}}}, a);
  const auto [a01, a11] = a;
  dPdT = GasConstant() * D * (1.0 + a01 - a11);
}

void PDERIV(double T, double D, const CompVec& x, double& P, double& dPdD, double& dPdT, double& dDdP,
            double& dDdT, double& dTdP, double& dTdD) {
  if (T <= 0.0 || D < 0.0) return;
  const ReducedState s = ReduceState(T, D, x);
  std::array<double, 3> a{};
  s.A({{{0, 1}, {0, 2}, {1, 1}}}, a);
  const auto [a01, a02, a11] = a;
  const double R = GasConstant();
  const double b = 1.0 + 2.0 * a01 + a02;
  const double c = 1.0 + a01 - a11;
  P = R * T * D * (1.0 + a01);
  dPdD = R * T * b;
  dPdT = R * D * c;
  dDdP = DIVZ(1.0, dPdD);
  // This is -(dP/dT)/(dP/dD) with R cancelled.
  dDdT = DIVZ(-D * c, T * b);
  // dPdT and dDdT both shrink in proportion to D, so their reciprocals have no finite limit at
  // zero density.
  if (D > 1e-20) {
    dTdP = DIVZ(1.0, dPdT);
    dTdD = DIVZ(1.0, dDdT);
  } else {
    dTdP = kUndefinedAtZeroDensity;
    dTdD = kUndefinedAtZeroDensity;
  }
}

void B2VIR(double T, const CompVec& x, double& B) {
  B = 0.0;
  if (T <= 0.0) return;
  double dBdT = 0.0;
  SecondVirial(T, x, B, dBdT);
}

void B2VIRT(double T, const CompVec& x, double& dBdT) {
  dBdT = 0.0;
  if (T <= 0.0) return;
  double B = 0.0;
  SecondVirial(T, x, B, dBdT);
}

}  // namespace valmeko
