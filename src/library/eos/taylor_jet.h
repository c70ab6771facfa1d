#pragma once
// A function of (tau, delta) as its truncated Taylor series about a state.
// Sums, products and smooth functions of such series give every derivative
// of a composed term at once, exact to rounding: the term sum uses them for
// its terms that are no product of a tau and a delta function.
#include <cmath>

#include "library/eos/feq_terms.h"

namespace valmeko {

inline constexpr int kJetSize = kHelmholtzOrders;

// c[i][j] = d^(i+j) f / (dtau^i ddelta^j) / (i! j!), kept for i <= mt, j <= md.
struct Jet {
  int mt = 0;
  int md = 0;
  double c[kJetSize][kJetSize] = {};
};

inline Jet constant(double x, int mt, int md) {
  Jet r;
  r.mt = mt;
  r.md = md;
  r.c[0][0] = x;
  return r;
}

// tau or delta itself about tau0 or delta0.
inline Jet tau_variable(double tau0, int mt, int md) {
  Jet r = constant(tau0, mt, md);
  if (mt > 0) r.c[1][0] = 1.0;
  return r;
}
inline Jet delta_variable(double delta0, int mt, int md) {
  Jet r = constant(delta0, mt, md);
  if (md > 0) r.c[0][1] = 1.0;
  return r;
}

inline Jet operator+(Jet a, const Jet& b) {
  for (int i = 0; i <= a.mt; ++i)
    for (int j = 0; j <= a.md; ++j) a.c[i][j] += b.c[i][j];
  return a;
}

inline Jet operator*(double x, Jet a) {
  for (int i = 0; i <= a.mt; ++i)
    for (int j = 0; j <= a.md; ++j) a.c[i][j] *= x;
  return a;
}

inline Jet operator*(const Jet& a, const Jet& b) {
  Jet r = constant(0.0, a.mt, a.md);
  for (int i = 0; i <= a.mt; ++i)
    for (int j = 0; j <= a.md; ++j)
      for (int p = 0; p <= i; ++p)
        for (int q = 0; q <= j; ++q) r.c[i][j] += a.c[p][q] * b.c[i - p][j - q];
  return r;
}

// f(a) from coef[n] = f^(n)(a0) / n!, n = 0 .. mt + md (higher powers of a - a0 vanish).
inline Jet compose(const Jet& a, const double* coef) {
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

inline Jet power(const Jet& a, double p) {
  const double x0 = a.c[0][0];
  double coef[2 * kJetSize] = {std::pow(x0, p)};
  for (int n = 1; n <= a.mt + a.md; ++n) coef[n] = coef[n - 1] * (p - n + 1) / (n * x0);
  return compose(a, coef);
}

inline Jet exponential(const Jet& a) {
  double coef[2 * kJetSize] = {std::exp(a.c[0][0])};
  for (int n = 1; n <= a.mt + a.md; ++n) coef[n] = coef[n - 1] / n;
  return compose(a, coef);
}

inline Jet reciprocal(const Jet& a) {
  const double x0 = a.c[0][0];
  double coef[2 * kJetSize] = {1.0 / x0};
  for (int n = 1; n <= a.mt + a.md; ++n) coef[n] = -coef[n - 1] / x0;
  return compose(a, coef);
}

}  // namespace valmeko
