#include "library/eos/phihlm_nonanalytic.h"

#include <cmath>

#include "library/eos/feq_terms.h"
#include "library/eos/taylor_jet.h"

namespace valmeko {
namespace {

// Closest that u = delta - 1 and w = 1 - tau come to 0: the term is singular there.
constexpr double kSmallestShift = 1e-10;

constexpr double kFactorial[] = {1.0, 1.0, 2.0, 6.0};

// x moved away from 0 to +-kSmallestShift, keeping its sign (0 counts as positive).
double off_zero(double x) {
  if (std::abs(x) >= kSmallestShift) return x;
  return x < 0.0 ? -kSmallestShift : kSmallestShift;
}

}  // namespace

double NonanalyticTerm(std::size_t s, int k, int itau, int idel, double tau, double delta) {
  const FeqTerms& f = FEQTERMS;
  const double b = f.alphafeq[s][k];
  const double beta = f.betafeq[s][k];
  const double ac = f.gammafeq[s][k];
  const double cn = f.deltafeq[s][k];
  const double dd = f.p10feq[s][k];
  const double bc = f.p11feq[s][k];
  const double ae = f.p12feq[s][k];

  const Jet t = tau_variable(tau, itau, idel);
  const Jet d = delta_variable(delta, itau, idel);
  Jet u = constant(off_zero(delta - 1.0), itau, idel);
  Jet w = constant(off_zero(1.0 - tau), itau, idel);
  if (idel > 0) u.c[0][1] = 1.0;
  if (itau > 0) w.c[1][0] = -1.0;

  const Jet abs_u = (u.c[0][0] < 0.0 ? -1.0 : 1.0) * u;
  const Jet u2 = u * u;
  const Jet theta = w + ac * power(abs_u, 1.0 / beta);
  const Jet dl = theta * theta + bc * power(u2, ae);
  // (tau - 1)^2 = w^2.
  const Jet psi = exponential(-cn * u2 + (-dd) * (w * w));
  const Jet v = f.afeq[s][k] * (power(t, f.tifeq[s][k]) * power(d, f.difeq[s][k]) * power(dl, b) * psi);

  return v.c[itau][idel] * kFactorial[itau] * kFactorial[idel] * std::pow(tau, itau) * std::pow(delta, idel);
}

}  // namespace valmeko
