/*
 * Reduces temperature and density to tau and delta and passes them to the residual dispatch;
 * ReduceState must run before GasConstant.
 */
#include "library/properties/evaluation.h"

#include "library/eos/reducing.h"
#include "library/eos/residual_dispatch.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {

double ReducedState::A(int itau, int idel) const { return PHIRX(itau, idel, tau, delta, *x); }

void ReducedState::orders_at_state(std::span<const std::array<int, 2>> orders, std::span<double> a) const {
  ResidualDerivatives(orders, tau, delta, *x, a);
}

ReducedState ReduceState(double T, double D, const CompVec& x) {
  double tred = 0.0;
  double dred = 0.0;
  REDTD(x, tred, dred);
  // Only the address of x is kept, so the composition must outlive the returned state.
  return ReducedState{tred / T, D / dred, &x};
}

double GasConstant() { return GASCONST.rxgas; }

void SecondVirial(double T, const CompVec& x, double& B, double& dBdT) {
  const ReducedState zero = ReduceState(T, kVirialDensity, x);
  std::array<double, 2> a{};
  zero.A({{{0, 1}, {1, 1}}}, a);
  // At low density A(0,1) = B D, and tau d/dtau = -T d/dT gives the minus sign in dB/dT.
  B = a[0] / kVirialDensity;
  dBdT = -a[1] / (kVirialDensity * T);
}

}  // namespace valmeko
