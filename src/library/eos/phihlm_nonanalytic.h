#pragma once
// Nonanalytic terms of the Helmholtz term sum. They are no product of a tau
// and a delta function, so their derivatives come from truncated Taylor
// expansions in both variables, exact to rounding for every order. The
// powers and exponentials of a term are kept per slot for the exact state they
// were formed at (a tau-only or delta-only change forms only its own), and the
// expansions of a state are kept to the orders asked, widened when a higher
// one is asked, instead of formed once per order: a coefficient does not
// depend on the orders kept beside it, so every result is, to the bit, the one
// an expansion to its own order gives.
#include <cstddef>

#include "library/eos/feq_terms.h"
#include "library/eos/taylor_jet.h"

namespace valmeko {

// value[k] of the tables c of slot s: the nonanalytic terms k = first..last at (tau, delta).
void NonanalyticValues(std::size_t s, int first, int last, double tau, double delta, HlmSlotCache& c);

// sum += tau^itau delta^idel d^(itau+idel) v_k / (dtau^itau ddelta^idel), added
// for one nonanalytic term k = first..last of slot s after the other at
// (tau, delta) (itau, idel 0..3), using and keeping the tables c.
void AddNonanalyticDerivatives(std::size_t s, int first, int last, int itau, int idel, double tau, double delta,
                               HlmSlotCache& c, double& sum);

// tau^t Dl^b psi of nonanalytic term k of slot s, the term without its a and
// delta^d, about (tau, delta), kept to order mt in tau and md in delta. Defined
// at delta = 0, where the factor is smooth (u = -1) and the term is a times
// delta^d times it: the low-density expansion of the term.
Jet NonanalyticTermFactor(std::size_t s, int k, double tau, double delta, int mt, int md);

}  // namespace valmeko
