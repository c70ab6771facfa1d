#include "library/eos/phihlm_nonanalytic.h"

#include <cmath>

#include "library/eos/feq_terms.h"

namespace valmeko {
namespace {

// Closest that u = delta - 1 and w = 1 - tau come to 0: the term is singular there.
constexpr double kSmallestShift = 1e-10;

constexpr int kJetSize = kHelmholtzOrders;
constexpr double kFactorial[] = {1.0, 1.0, 2.0, 6.0};

// A function of (tau, delta) as its Taylor coefficients about the state:
// c[i][j] = d^(i+j) f / (dtau^i ddelta^j) / (i! j!), kept for i <= mt, j <= md.
struct Jet {
  int mt = 0;
  int md = 0;
  double c[kJetSize][kJetSize] = {};
};

Jet constant(double x, int mt, int md) {
  Jet r;
  r.mt = mt;
  r.md = md;
  r.c[0][0] = x;
  return r;
}

Jet operator+(Jet a, const Jet& b) {
  for (int i = 0; i <= a.mt; ++i)
    for (int j = 0; j <= a.md; ++j) a.c[i][j] += b.c[i][j];
  return a;
}

Jet operator*(double x, Jet a) {
  for (int i = 0; i <= a.mt; ++i)
    for (int j = 0; j <= a.md; ++j) a.c[i][j] *= x;
  return a;
}

Jet operator*(const Jet& a, const Jet& b) {
  Jet r = constant(0.0, a.mt, a.md);
  for (int i = 0; i <= a.mt; ++i)
    for (int j = 0; j <= a.md; ++j)
      for (int p = 0; p <= i; ++p)
        for (int q = 0; q <= j; ++q) r.c[i][j] += a.c[p][q] * b.c[i - p][j - q];
  return r;
}

// f(a) from coef[n] = f^(n)(a0) / n!, n = 0 .. mt + md (higher powers of a - a0 vanish).
Jet compose(const Jet& a, const double* coef) {
  const int top = a.mt + a.md;
  Jet rest = a;
  rest.c[0][0] = 0.0;
  Jet r = constant(coef[top], a.mt, a.md);
  for (int n = top - 1; n >= 0; --n) {
    r = r * rest;
    r.c[0][0] += coef[n];
  }
  return r;
}

Jet power(const Jet& a, double p) {
  const double x0 = a.c[0][0];
  double coef[2 * kJetSize] = {std::pow(x0, p)};
  for (int n = 1; n <= a.mt + a.md; ++n) coef[n] = coef[n - 1] * (p - n + 1) / (n * x0);
  return compose(a, coef);
}

Jet exponential(const Jet& a) {
  double coef[2 * kJetSize] = {std::exp(a.c[0][0])};
  for (int n = 1; n <= a.mt + a.md; ++n) coef[n] = coef[n - 1] / n;
  return compose(a, coef);
}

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

  Jet t = constant(tau, itau, idel);
  Jet d = constant(delta, itau, idel);
  if (itau > 0) t.c[1][0] = 1.0;
  if (idel > 0) d.c[0][1] = 1.0;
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
