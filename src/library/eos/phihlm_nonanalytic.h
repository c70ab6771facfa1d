#pragma once
// Nonanalytic terms of the Helmholtz term sum. They are no product of a tau
// and a delta function, so their derivatives come from truncated Taylor
// expansions in both variables, exact to rounding for every order.
#include <cstddef>

namespace valmeko {

// tau^itau delta^idel d^(itau+idel) v_k / (dtau^itau ddelta^idel) of the
// nonanalytic term k of slot s (itau, idel 0..3).
double NonanalyticTerm(std::size_t s, int k, int itau, int idel, double tau, double delta);

}  // namespace valmeko
