#pragma once
// The residual Helmholtz energy of a component slot whose equation of state is
// a Helmholtz term sum (FEQTERMS), and its derivatives.
#include <array>
#include <span>

namespace valmeko {

// tau^itau * delta^idel * d^(itau+idel) alpha_r / (dtau^itau ddelta^idel) of slot
// icomp (1..41) at reduced temperature tau and reduced density delta; itau and
// idel are 0..3. Gives 0 for delta <= 1e-20, delta > 1e10 or tau < 1e-10, and
// NaN for a slot or an order outside its range. Results of the last state of
// each slot are kept in HLMCACHE, so asking several derivatives of one state
// evaluates the terms once (while LIBFLAGS.lcache1 is on).
double PHIHLM(int icomp, int itau, int idel, double tau, double delta);

// PHIHLM(icomp, 0, j, tau, delta) for j = 1, 2, 3 at once: one pass of the
// term sums for the three orders a density step needs (same values, same cache).
void HelmholtzDensityDerivatives(int icomp, double tau, double delta, double& a01, double& a02, double& a03);

// PHIHLM(icomp, orders[k][0], orders[k][1], tau, delta) into out[k] for every k
// (out as long as orders), with the slot's state checked and made current once:
// the values PHIHLM gives, and the tables left as one PHIHLM call per order leaves them.
void HelmholtzDerivatives(int icomp, std::span<const std::array<int, 2>> orders, double tau, double delta,
                          std::span<double> out);

// The share of PHIHLM(icomp, 0, j, tau, delta), j = 0, 1, 2, into part[j]
// that the slot's nonanalytic terms give (feq_terms.h). False, with part 0,
// where the slot has none or PHIHLM gives 0 at the state.
bool HelmholtzNonanalyticShare(int icomp, double tau, double delta, std::array<double, 3>& part);

// Delta factors (h1, h2, h3 of the term tables) of a first-block term
// delta^d without an exponential, from d, d(d-1) and d(d-1)(d-2): constants,
// set when a slot's terms are prepared.
void ConstantDeltaFactors(double d, double d2, double d3, double& h1, double& h2, double& h3);

}  // namespace valmeko
