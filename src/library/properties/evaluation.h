#pragma once
// The evaluation scheme shared by the property routines at given temperature
// and density: the reducing step (which also sets the gas constant
// GASCONST.rxgas) and the reduced residual derivatives
// A(m, n) = tau^m delta^n d^(m+n) alpha_r / dtau^m ddelta^n of the dispatch.
#include <array>
#include <cstddef>
#include <span>

#include "library/mixture/hmx_model.h"
#include "library/setup/compositions.h"

namespace valmeko {

// Density at which the zero-density limits (second virial coefficient) are taken [mol/dm3].
inline constexpr double kVirialDensity = 1e-8;

struct ReducedState {
  double tau = 0.0;
  double delta = 0.0;
  const CompVec* x = nullptr;

  double A(int itau, int idel) const;  // residual derivative at this state
  // A of every order (orders[k][0], orders[k][1]) into a[k]: the same numbers,
  // and the same caches left, as one call per order in list order, with the
  // terms of the state formed once for all of them.
  template <std::size_t N>
  void A(const std::array<std::array<int, 2>, N>& orders, std::array<double, N>& a) const {
    orders_at_state(orders, a);
  }

 private:
  void orders_at_state(std::span<const std::array<int, 2>> orders, std::span<double> a) const;
};

// Reducing step at T [K] and D [mol/dm3]; leaves the gas constant of x in GASCONST.rxgas.
ReducedState ReduceState(double T, double D, const CompVec& x);

// The gas constant left by the last evaluation [J/(mol K)].
double GasConstant();

// Second virial coefficient B [dm3/mol] and dB/dT [dm3/(mol K)] of x at T, from
// the state at the virial density.
void SecondVirial(double T, const CompVec& x, double& B, double& dBdT);

}  // namespace valmeko
