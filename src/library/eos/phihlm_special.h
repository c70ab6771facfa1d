#pragma once
// Third-block terms of forms 2 and 3 of the Helmholtz term sum: their
// exponent 1/(Ta + Da) or 1/(Ta Da) mixes tau and delta, so their derivatives
// come from truncated Taylor expansions in both variables (see feq_terms.h).
#include <cstddef>

#include "library/eos/taylor_jet.h"

namespace valmeko {

// tau^t exp(e(tau, delta)) of third-block term k of slot s, any form, about
// (tau, delta), kept to order mt in tau and md in delta. Defined at delta = 0.
Jet SpecialTermFactor(std::size_t s, int k, double tau, double delta, int mt, int md);

// tau^itau delta^idel d^(itau+idel) v_k / (dtau^itau ddelta^idel) of the
// third-block term k of slot s (itau, idel 0..3).
double SpecialTerm(std::size_t s, int k, int itau, int idel, double tau, double delta);

}  // namespace valmeko
