#pragma once
// A function of (tau, delta) as its truncated Taylor series about a state.
// Sums, products and smooth functions of such series give every derivative
// of a composed term at once, exact to rounding: the term sum uses them for
// its terms that are no product of a tau and a delta function.
#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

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

// coef[n] = f^(n)(x0) / n!, n = 1 .. top, of f = x^p and of f = exp(x), from coef[0] = f(x0).
inline void power_coefficients(double x0, double p, int top, double* coef) {
  for (int n = 1; n <= top; ++n) coef[n] = coef[n - 1] * (p - n + 1) / (n * x0);
}
inline void exponential_coefficients(int top, double* coef) {
  for (int n = 1; n <= top; ++n) coef[n] = coef[n - 1] / n;
}

inline Jet power(const Jet& a, double p) {
  const double x0 = a.c[0][0];
  double coef[2 * kJetSize] = {std::pow(x0, p)};
  power_coefficients(x0, p, a.mt + a.md, coef);
  return compose(a, coef);
}

inline Jet exponential(const Jet& a) {
  double coef[2 * kJetSize] = {std::exp(a.c[0][0])};
  exponential_coefficients(a.mt + a.md, coef);
  return compose(a, coef);
}

inline Jet reciprocal(const Jet& a) {
  const double x0 = a.c[0][0];
  double coef[2 * kJetSize] = {1.0 / x0};
  for (int n = 1; n <= a.mt + a.md; ++n) coef[n] = -coef[n - 1] / x0;
  return compose(a, coef);
}

// A Jet whose orders are fixed when compiled: i <= MT, j <= MD and i + j <= TOP.
// Its operations are Jet's, each sum in the same order, so each coefficient is
// the one a Jet to those orders (or to any orders holding it) gives, to the
// bit; the products are laid out in full when compiled. For the evaluations of
// a state that ask for many orders at once.
template <int MT, int MD, int TOP>
struct FixedJet {
  static_assert(MT < kJetSize && MD < kJetSize && TOP <= MT + MD);
  static constexpr int kColumns = MD + 1;
  double c[(MT + 1) * kColumns] = {};  // c[i kColumns + j]
  double& at(int i, int j) { return c[i * kColumns + j]; }
  double at(int i, int j) const { return c[i * kColumns + j]; }
  static constexpr bool kept(int i, int j) { return i <= MT && j <= MD && i + j <= TOP; }
};

namespace jet_detail {

// One product a_pq b_(i-p)(j-q) of a coefficient c_ij of a product of two jets.
struct ProductTerm {
  int out, a, b;
};

// The products of every kept c_ij, in Jet's order: ij rising, then pq rising.
template <int MT, int MD, int TOP>
constexpr int product_term_count() {
  int n = 0;
  for (int i = 0; i <= MT; ++i)
    for (int j = 0; j <= MD && i + j <= TOP; ++j) n += (i + 1) * (j + 1);
  return n;
}

template <int MT, int MD, int TOP>
constexpr auto product_terms() {
  constexpr int w = MD + 1;
  std::array<ProductTerm, product_term_count<MT, MD, TOP>()> terms{};
  int n = 0;
  for (int i = 0; i <= MT; ++i)
    for (int j = 0; j <= MD && i + j <= TOP; ++j)
      for (int p = 0; p <= i; ++p)
        for (int q = 0; q <= j; ++q) terms[n++] = {i * w + j, p * w + q, (i - p) * w + (j - q)};
  return terms;
}

}  // namespace jet_detail

template <int MT, int MD, int TOP>
FixedJet<MT, MD, TOP> operator+(FixedJet<MT, MD, TOP> a, const FixedJet<MT, MD, TOP>& b) {
  for (int i = 0; i <= MT; ++i)
    for (int j = 0; j <= MD && i + j <= TOP; ++j) a.at(i, j) += b.at(i, j);
  return a;
}

template <int MT, int MD, int TOP>
FixedJet<MT, MD, TOP> operator*(double x, FixedJet<MT, MD, TOP> a) {
  for (int i = 0; i <= MT; ++i)
    for (int j = 0; j <= MD && i + j <= TOP; ++j) a.at(i, j) *= x;
  return a;
}

template <int MT, int MD, int TOP>
FixedJet<MT, MD, TOP> operator*(const FixedJet<MT, MD, TOP>& a, const FixedJet<MT, MD, TOP>& b) {
  static constexpr auto terms = jet_detail::product_terms<MT, MD, TOP>();
  FixedJet<MT, MD, TOP> r;
  [&]<std::size_t... n>(std::index_sequence<n...>) {
    ((r.c[terms[n].out] += a.c[terms[n].a] * b.c[terms[n].b]), ...);
  }(std::make_index_sequence<terms.size()>{});
  return r;
}

template <int MT, int MD, int TOP>
FixedJet<MT, MD, TOP> compose(const FixedJet<MT, MD, TOP>& a, const double* coef) {
  FixedJet<MT, MD, TOP> rest = a;
  rest.c[0] = 0.0;
  FixedJet<MT, MD, TOP> r;
  r.c[0] = coef[TOP];
  for (int n = TOP - 1; n >= 0; --n) {
    r = r * rest;
    r.c[0] += coef[n];
  }
  return r;
}

// a^p and exp(a) from their values lead = a0^p and lead = exp(a0).
template <int MT, int MD, int TOP>
FixedJet<MT, MD, TOP> power(const FixedJet<MT, MD, TOP>& a, double p, double lead) {
  double coef[TOP + 1] = {lead};
  power_coefficients(a.c[0], p, TOP, coef);
  return compose(a, coef);
}

template <int MT, int MD, int TOP>
FixedJet<MT, MD, TOP> exponential(const FixedJet<MT, MD, TOP>& a, double lead) {
  double coef[TOP + 1] = {lead};
  exponential_coefficients(TOP, coef);
  return compose(a, coef);
}

}  // namespace valmeko
