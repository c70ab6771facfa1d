#pragma once
// The residual Helmholtz dispatch: alpha_r and its derivatives for the current
// composition or one component, each evaluated by the model its model number
// names (Helmholtz terms, extended corresponding states, Peng-Robinson, or a
// mixture model).
#include <array>
#include <span>

#include "library/mixture/hmx_model.h"
#include "library/services/arithmetic.h"

namespace valmeko {

// Value in place of a derivative when no model applies (the no-model switch is
// on, or the model number has no evaluator).
inline constexpr double kNoModelValue = -9.99e99;

// tau^itau * delta^idel * d^(itau+idel) alpha_r / (dtau^itau ddelta^idel) of
// composition x at tau = Tred/T and delta = D/Dred. A pure composition is
// evaluated by its component's own model; a Helmholtz-mixture composition first
// sets GASCONST.rxgas to the gas constant of x (unless the standard gas constant
// is in force for every fluid).
double PHIRX(int itau, int idel, double tau, double delta, const CompVec& x);

// PHIRX of three orders (itau, idel) of one state, with the same values and
// effects as three calls; a Helmholtz mixture's sum is formed in one pass, and
// so are the density orders (0, 1), (0, 2), (0, 3) of a pure fluid of
// Helmholtz terms.
void PHIRXS(const DerivativeOrders& orders, double tau, double delta, const CompVec& x, std::array<double, 3>& phi);

// Most orders one call of the many-order routines below takes together (a
// longer list is evaluated order by order).
inline constexpr std::size_t kMaxOrderSet = 16;

// PHIRX of every order (orders[k][0], orders[k][1]) of one state into phi[k]
// (phi as long as orders), with the same values and effects on the caches as
// one PHIRX call per order in list order; for a pure fluid of Helmholtz terms
// and a Helmholtz mixture of them, the composition, gas constant, term tables
// and departure cache of the state are settled once for all the orders.
void ResidualDerivatives(std::span<const std::array<int, 2>> orders, double tau, double delta, const CompVec& x,
                         std::span<double> phi);

// The same derivative of component slot icomp (1..41) alone. A slot or an order
// outside its range (orders 0..3) has no model.
double PHIPURE(int icomp, int itau, int idel, double tau, double delta);

// PHIPURE of every order of one state into out[k], as ResidualDerivatives.
void PureResidualDerivatives(int icomp, std::span<const std::array<int, 2>> orders, double tau, double delta,
                             std::span<double> out);

// The share of PHIRX(0, j, tau, delta, x), j = 0, 1, 2, into part[j] that
// the terms not analytic at the critical density give (a pure fluid of
// Helmholtz terms: HelmholtzNonanalyticShare). False, with part 0, for any
// other composition or model, or a fluid without such terms.
bool NonanalyticShare(double tau, double delta, const CompVec& x, std::array<double, 3>& part);

}  // namespace valmeko
