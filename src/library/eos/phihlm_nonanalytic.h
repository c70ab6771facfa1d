#pragma once
// Nonanalytic terms of the Helmholtz term sum, v = a tau^t delta^d Dl^b psi
// (see feq_terms.h). They are no product of a tau and a delta function, but
// psi and the powers are, and Dl is a quadratic in tau: so every derivative
// comes from short Taylor series in delta, exact to rounding for every order.
// The series of each variable are kept in the slot's tables and rebuilt only
// when that variable changes.
#include <array>
#include <cstddef>

#include "library/eos/feq_terms.h"

namespace valmeko {

// The tau parts of the series of nonanalytic term k of slot s at tau.
void NonanalyticTauParts(std::size_t s, int k, double tau, NonanalyticSeries& n);

// The delta parts of the series of nonanalytic term k of slot s at delta.
void NonanalyticDeltaParts(std::size_t s, int k, double delta, NonanalyticSeries& n);

// The value v of nonanalytic term k of slot s from its series (both parts of
// the same state); keeps Dl and Dl^b in n for the derivatives.
double NonanalyticValue(std::size_t s, int k, NonanalyticSeries& n);

using NonanalyticSums = std::array<std::array<double, kHelmholtzOrders>, kHelmholtzOrders>;

// Adds tau^i delta^j d^(i+j) v / (dtau^i ddelta^j) of nonanalytic term k of
// slot s at (tau, delta), the state of n after NonanalyticValue, to sum[i][j]
// for i = 0..max_tau and j = 0..3. The entries of i = 0 do not depend on max_tau.
void AddNonanalyticDerivatives(std::size_t s, int k, const NonanalyticSeries& n, int max_tau, double tau,
                               double delta, NonanalyticSums& sum);

}  // namespace valmeko
