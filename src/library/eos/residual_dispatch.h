#pragma once
// The residual Helmholtz dispatch: alpha_r and its derivatives for the current
// composition or one component, each evaluated by the model its model number
// names (Helmholtz terms, extended corresponding states, Peng-Robinson, or a
// mixture model).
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

// PHIRX(0, j, tau, delta, x) for j = 1, 2, 3, the derivatives a density step
// needs: a pure fluid of Helmholtz terms evaluates them in one pass, any other
// model by the three calls.
void ResidualDensityDerivatives(double tau, double delta, const CompVec& x, double& a01, double& a02, double& a03);

// The same derivative of component slot icomp (1..41) alone. A slot or an order
// outside its range (orders 0..3) has no model.
double PHIPURE(int icomp, int itau, int idel, double tau, double delta);

}  // namespace valmeko
