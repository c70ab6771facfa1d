#pragma once
// The residual Helmholtz dispatch: alpha_r and its derivatives for the current
// composition or one component, each evaluated by the model its model number
// names (Helmholtz terms, extended corresponding states, Peng-Robinson, or a
// mixture model).
#include <array>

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

// The same derivative of component slot icomp (1..41) alone. A slot or an order
// outside its range (orders 0..3) has no model.
double PHIPURE(int icomp, int itau, int idel, double tau, double delta);

}  // namespace valmeko
