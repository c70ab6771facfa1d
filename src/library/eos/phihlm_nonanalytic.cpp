#include "library/eos/phihlm_nonanalytic.h"

#include <cmath>
#include <cstdint>

#include "library/eos/taylor_jet.h"
#include "library/services/arithmetic.h"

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

// Orders the expansions of a state are kept to, from the cheapest: total order
// 1 (a pressure and its temperature slope), delta orders alone (a density
// iteration), total orders up to 2 (a property set), up to 3, and every order.
enum Orders : std::int32_t { kNone = 0, kFirst, kDelta, kSecond, kThird, kAll };

double sign_of(double u) { return u < 0.0 ? -1.0 : 1.0; }

// The parameters of nonanalytic term k of slot s (feq_terms.h).
struct Parameters {
  double a, t, d, b, beta, ac, cn, dd, bc, ae;
  Parameters(std::size_t s, int k)
      : a(FEQTERMS->afeq[s][k]),
        t(FEQTERMS->tifeq[s][k]),
        d(FEQTERMS->difeq[s][k]),
        b(FEQTERMS->alphafeq[s][k]),
        beta(FEQTERMS->betafeq[s][k]),
        ac(FEQTERMS->gammafeq[s][k]),
        cn(FEQTERMS->deltafeq[s][k]),
        dd(FEQTERMS->p10feq[s][k]),
        bc(FEQTERMS->p11feq[s][k]),
        ae(FEQTERMS->p12feq[s][k]) {}
};

// The powers and exponential of the term at (tau, delta), each formed exactly as
// the leading coefficient of its expansion (the products start from 0, as the
// expansions' sums do).
void tau_factors(const Parameters& p, double tau, NonanalyticFactors& n) { n.tau_power = PowerOf(tau, p.t); }

void delta_factors(const Parameters& p, double delta, NonanalyticFactors& n) {
  const double u = off_zero(delta - 1.0);
  n.delta_power = PowerOf(delta, p.d);
  n.u_power = std::pow(u * sign_of(u), 1.0 / p.beta);
  n.u2_power = std::pow(0.0 + u * u, p.ae);
}

void mixed_factors(const Parameters& p, double tau, double delta, NonanalyticFactors& n) {
  const double u = off_zero(delta - 1.0);
  const double w = off_zero(1.0 - tau);
  const double theta = w + n.u_power * p.ac;
  const double dl = (0.0 + theta * theta) + n.u2_power * p.bc;
  // (tau - 1)^2 = w^2.
  n.psi = std::exp((0.0 + u * u) * -p.cn + (0.0 + w * w) * -p.dd);
  n.dl_power = std::pow(dl, p.b);
}

// The factors of every term at exactly (tau, delta); a new state drops the expansions.
void make_factors_current(std::size_t s, int first, int last, double tau, double delta, HlmSlotCache& c) {
  const bool tau_new = tau != c.nonanalytictau;
  const bool delta_new = delta != c.nonanalyticdelta;
  if (!tau_new && !delta_new) return;
  for (int k = first; k <= last; ++k) {
    const Parameters p(s, k);
    NonanalyticFactors& n = c.nonanalytic[k];
    if (tau_new) tau_factors(p, tau, n);
    if (delta_new) delta_factors(p, delta, n);
    mixed_factors(p, tau, delta, n);
  }
  c.nonanalytictau = tau;
  c.nonanalyticdelta = delta;
  c.nonanalyticorders = kNone;
}

// The expansion of the term about (tau, delta) to the orders of Shape: the
// term composed from its parts, with the leading coefficients of the factors.
template <class Shape>
void expand(const Parameters& p, double tau, double delta, NonanalyticFactors& n) {
  Shape t, d, u, w;
  t.at(0, 0) = tau;
  d.at(0, 0) = delta;
  u.at(0, 0) = off_zero(delta - 1.0);
  w.at(0, 0) = off_zero(1.0 - tau);
  if constexpr (Shape::kept(1, 0)) {
    t.at(1, 0) = 1.0;
    w.at(1, 0) = -1.0;
  }
  if constexpr (Shape::kept(0, 1)) {
    d.at(0, 1) = 1.0;
    u.at(0, 1) = 1.0;
  }
  const Shape abs_u = sign_of(u.at(0, 0)) * u;
  const Shape u2 = u * u;
  const Shape theta = w + p.ac * power(abs_u, 1.0 / p.beta, n.u_power);
  const Shape dl = theta * theta + p.bc * power(u2, p.ae, n.u2_power);
  // (tau - 1)^2 = w^2.
  const Shape psi = exponential(-p.cn * u2 + (-p.dd) * (w * w), n.psi);
  const Shape v = p.a * (power(t, p.t, n.tau_power) * power(d, p.d, n.delta_power) * power(dl, p.b, n.dl_power) * psi);
  for (int i = 0; i < kHelmholtzOrders; ++i) {
    for (int j = 0; j < kHelmholtzOrders; ++j) n.taylor[i][j] = Shape::kept(i, j) ? v.at(i, j) : 0.0;
  }
}

bool holds(std::int32_t orders, int itau, int idel) {
  switch (orders) {
    case kFirst: return itau + idel <= 1;
    case kDelta: return itau == 0;
    case kSecond: return itau + idel <= 2;
    case kThird: return itau + idel <= 3;
    case kAll: return true;
    default: return false;
  }
}

// Expands the terms first..last to the first orders, from those held, that hold
// (itau, idel). Orders held before may be dropped (kDelta for kSecond): their
// results are kept by PHIHLM, and an expansion to other orders gives the same.
void expand_to(std::size_t s, int first, int last, int itau, int idel, double tau, double delta, HlmSlotCache& c) {
  std::int32_t orders = c.nonanalyticorders;
  if (holds(orders, itau, idel)) return;
  while (!holds(orders, itau, idel)) ++orders;
  for (int k = first; k <= last; ++k) {
    const Parameters p(s, k);
    NonanalyticFactors& n = c.nonanalytic[k];
    switch (orders) {
      case kFirst: expand<FixedJet<1, 1, 1>>(p, tau, delta, n); break;
      case kDelta: expand<FixedJet<0, 3, 3>>(p, tau, delta, n); break;
      case kSecond: expand<FixedJet<2, 2, 2>>(p, tau, delta, n); break;
      case kThird: expand<FixedJet<3, 3, 3>>(p, tau, delta, n); break;
      default: expand<FixedJet<3, 3, 6>>(p, tau, delta, n); break;
    }
  }
  c.nonanalyticorders = orders;
}

}  // namespace

void NonanalyticValues(std::size_t s, int first, int last, double tau, double delta, HlmSlotCache& c) {
  make_factors_current(s, first, last, tau, delta, c);
  for (int k = first; k <= last; ++k) {
    const NonanalyticFactors& n = c.nonanalytic[k];
    // The order-0 coefficient of the expansion.
    c.value[k] = ((0.0 + (0.0 + (0.0 + n.tau_power * n.delta_power) * n.dl_power) * n.psi)) * FEQTERMS->afeq[s][k];
  }
}

void AddNonanalyticDerivatives(std::size_t s, int first, int last, int itau, int idel, double tau, double delta,
                               HlmSlotCache& c, double& sum) {
  make_factors_current(s, first, last, tau, delta, c);
  expand_to(s, first, last, itau, idel, tau, delta, c);
  const double tau_scale = PowerOf(tau, itau);
  const double delta_scale = PowerOf(delta, idel);
  for (int k = first; k <= last; ++k) {
    sum += c.nonanalytic[k].taylor[itau][idel] * kFactorial[itau] * kFactorial[idel] * tau_scale * delta_scale;
  }
}

Jet NonanalyticTermFactor(std::size_t s, int k, double tau, double delta, int mt, int md) {
  const Parameters p(s, k);
  const Jet u = delta_variable(off_zero(delta - 1.0), mt, md);
  const Jet w = constant(1.0, mt, md) + -1.0 * tau_variable(tau, mt, md);
  const Jet u2 = u * u;
  const Jet theta = w + p.ac * power(sign_of(u.c[0][0]) * u, 1.0 / p.beta);
  const Jet dl = theta * theta + p.bc * power(u2, p.ae);
  // (tau - 1)^2 = w^2.
  const Jet psi = exponential(-p.cn * u2 + -p.dd * (w * w));
  return power(tau_variable(tau, mt, md), p.t) * (power(dl, p.b) * psi);
}

}  // namespace valmeko
