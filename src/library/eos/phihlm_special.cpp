/*
 * Builds a term whose exponent couples tau and delta by composing truncated Taylor expansions;
 * SpecialTerm multiplies that factor by the amplitude and the delta power, then reads off one
 * coefficient.
 */
#include "library/eos/phihlm_special.h"

#include <cmath>

#include "library/eos/feq_terms.h"

namespace valmeko {
namespace {
constexpr double kFactorial[] = {1.0, 1.0, 2.0, 6.0};
}  // namespace

Jet SpecialTermFactor(std::size_t s, int k, double tau, double delta, int mt, int md) {
  const FeqTerms& f = *FEQTERMS;
  // The shift changes only the leading coefficient, so derivatives stay those in tau.
  const Jet y = tau_variable(tau - f.gammafeq[s][k], mt, md);
  const Jet x = delta_variable(delta - f.deltafeq[s][k], mt, md);
  const Jet tau_part = f.betafeq[s][k] * (y * y) + constant(f.p10feq[s][k], mt, md);
  const Jet delta_part = f.alphafeq[s][k] * (x * x) + constant(f.p11feq[s][k], mt, md);
  Jet exponent;
  switch (f.formfeq[s][k]) {
    case 1: exponent = reciprocal(tau_part) + delta_part; break;
    case 2: exponent = reciprocal(tau_part + delta_part); break;
    default: exponent = reciprocal(tau_part * delta_part); break;
  }
  return power(tau_variable(tau, mt, md), f.tifeq[s][k]) * exponential(exponent);
}

double SpecialTerm(std::size_t s, int k, int itau, int idel, double tau, double delta) {
  const FeqTerms& f = *FEQTERMS;
  // Orders itau and idel suffice: a product's coefficient needs no higher ones.
  const Jet v = f.afeq[s][k] * (SpecialTermFactor(s, k, tau, delta, itau, idel) *
                                power(delta_variable(delta, itau, idel), f.difeq[s][k]));
  // A coefficient is the derivative over itau! idel!; for orders (2, 1) it is scaled by 2 * 1 *
  // tau^2 * delta.
  return v.c[itau][idel] * kFactorial[itau] * kFactorial[idel] * std::pow(tau, itau) * std::pow(delta, idel);
}

}  // namespace valmeko
