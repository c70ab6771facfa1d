#include "library/properties/evaluation.h"

#include "library/eos/reducing.h"
#include "library/eos/residual_dispatch.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {

double ReducedState::A(int itau, int idel) const { return PHIRX(itau, idel, tau, delta, *x); }

void ReducedState::A3(const DerivativeOrders& orders, std::array<double, 3>& a) const {
  PHIRXS(orders, tau, delta, *x, a);
}

ReducedState ReduceState(double T, double D, const CompVec& x) {
  double tred = 0.0;
  double dred = 0.0;
  REDTD(x, tred, dred);
  return ReducedState{tred / T, D / dred, &x};
}

double GasConstant() { return GASCONST.rxgas; }

void SecondVirial(double T, const CompVec& x, double& B, double& dBdT) {
  const ReducedState zero = ReduceState(T, kVirialDensity, x);
  B = zero.A(0, 1) / kVirialDensity;
  dBdT = -zero.A(1, 1) / (kVirialDensity * T);
}

}  // namespace valmeko
