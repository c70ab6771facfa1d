// The Helmholtz term sum. Tau-only and delta-only parts of every term are kept
// per slot, for the last few values of each variable, and built only for a
// value of the variable that changed not among them: a new state costs one
// exponential per exponential group of the first block and per Gaussian or
// third-block term, a logarithm and exponential per non-integer power, and
// products for the integer powers.
#include "library/eos/phihlm.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include "library/eos/feq_terms.h"
#include "library/eos/phihlm_nonanalytic.h"
#include "library/eos/phihlm_special.h"
#include "library/services/lib_flags.h"

namespace valmeko {
namespace {

constexpr double kMinDelta = 1e-20;   // at or below: ideal gas, alpha_r = 0
constexpr double kMaxDelta = 1e10;
constexpr double kMinTau = 1e-10;
constexpr double kSameState = 1e-15;  // relative distance of tau and delta that counts as the same state

// x^n for any integer n, by repeated squaring: r = 1, times the running
// square x^(2^j) for each set bit j, lowest first. The powers up to 8, which
// most terms have, are those products written out.
double int_power(double x, int n) {
  unsigned m = n < 0 ? static_cast<unsigned>(-n) : static_cast<unsigned>(n);
  const double x2 = x * x;
  double r = 1.0;
  switch (m) {
    case 0: break;
    case 1: r = x; break;
    case 2: r = x2; break;
    case 3: r = x * x2; break;
    case 4: r = x2 * x2; break;
    case 5: r = x * (x2 * x2); break;
    case 6: r = x2 * (x2 * x2); break;
    case 7: r = (x * x2) * (x2 * x2); break;
    case 8: r = (x2 * x2) * (x2 * x2); break;
    default:
      for (double p = x; m != 0; m >>= 1, p *= p) {
        if (m & 1u) r *= p;
      }
  }
  return n < 0 ? 1.0 / r : r;
}

// x^e for every exponent e of `set`: integers by products, the others as exp(e ln x).
void form_powers(const PowerSet& set, double x, TermArray<double>& out) {
  const double lnx = set.real ? std::log(x) : 0.0;
  for (int n = 1; n <= set.count; ++n) {
    out[n] = set.integer[n] != kRealExponent ? int_power(x, set.integer[n]) : std::exp(set.exponent[n] * lnx);
  }
}

// Two doubles in one vector: the operations on it are those on each double.
using Pair = double __attribute__((vector_size(16)));

Pair load_pair(const double* p) {
  Pair r;
  std::memcpy(&r, p, sizeof r);
  return r;
}

void store_pair(double* p, const Pair& value) { std::memcpy(p, &value, sizeof value); }

// c * y^p and the scaled derivatives s_i = x^i d^i(c y^p)/dx^i, y = x - shift:
// integer p by products (finite at y = 0 whenever the derivative is), real p by pow.
struct Slopes {
  double s1 = 0.0, s2 = 0.0, s3 = 0.0;
};
Slopes shifted_power_slopes(double c, double x, double y, double p, bool integer) {
  Slopes r;
  if (c == 0.0) return r;
  if (integer && p == 2.0) {  // the usual bell shape
    r.s1 = 2.0 * c * x * y;
    r.s2 = 2.0 * c * x * x;
    return r;
  }
  auto power = [&](double e) { return integer ? int_power(y, static_cast<int>(e)) : std::pow(y, e); };
  const double c1 = c * p, c2 = c1 * (p - 1.0), c3 = c2 * (p - 2.0);
  if (c1 != 0.0) r.s1 = c1 * x * power(p - 1.0);
  if (c2 != 0.0) r.s2 = c2 * x * x * power(p - 2.0);
  if (c3 != 0.0) r.s3 = c3 * x * x * x * power(p - 3.0);
  return r;
}

// Factors x^i (d^i g/dx^i) / g, i = 1..3, of g = x^n exp(E(x)) from the scaled
// derivatives s_i = x^i E^(i) and the constants n, n(n-1), n(n-1)(n-2).
void power_exp_factors(double n, double n2, double n3, const Slopes& e, double& f1, double& f2, double& f3) {
  const double q = e.s2 + e.s1 * e.s1;
  f1 = n + e.s1;
  f2 = n2 + 2.0 * n * e.s1 + q;
  f3 = n3 + 3.0 * n2 * e.s1 + 3.0 * n * q + e.s3 + 3.0 * e.s1 * e.s2 + e.s1 * e.s1 * e.s1;
}

// A third-block term of form 1: a product of a tau and a delta function.
bool separable(const FeqTerms& f, std::size_t s, int k) { return f.formfeq[s][k] <= 1; }

// Term ranges of a slot: [1, gauss_end] and [nonanalytic_end + 1, nterms] are
// products of a tau and a delta function; (gauss_end, nonanalytic_end] are not.
struct Ranges {
  int first_end, gauss_end, nonanalytic_end, nterms;
  explicit Ranges(const HelmholtzPlan& p)
      : first_end(p.nfirst),
        gauss_end(p.nfirst + p.ngauss),
        nonanalytic_end(p.nfirst + p.ngauss + p.nnonanalytic),
        nterms(p.nterms) {}
};

HlmTauParts& tau_parts(HlmSlotCache& c) { return c.recenttau[static_cast<std::size_t>(c.tauentry)]; }
HlmDeltaParts& delta_parts(HlmSlotCache& c) { return c.recentdelta[static_cast<std::size_t>(c.deltaentry)]; }

void build_tau_parts(std::size_t s, const HelmholtzPlan& plan, HlmTauParts& t, double tau) {
  const FeqTerms& f = *FEQTERMS;
  const Ranges r(plan);
  form_powers(plan.taupowers, tau, t.taupow);
  for (int k = r.first_end + 1; k <= r.gauss_end; ++k) {
    const double b = f.betafeq[s][k];
    const double y = tau - f.gammafeq[s][k];
    const double yp = plan.npower[k] != kRealExponent ? int_power(y, plan.npower[k]) : std::pow(y, f.p5feq[s][k]);
    t.tauexponent[k] = b == 0.0 ? 0.0 : b * yp;
  }
  for (int k = r.nonanalytic_end + 1; k <= r.nterms; ++k) {
    const double y = tau - f.gammafeq[s][k];
    t.tauexponent[k] = separable(f, s, k) ? 1.0 / (f.betafeq[s][k] * y * y + f.p10feq[s][k]) : 0.0;
  }
}

void build_delta_parts(std::size_t s, const HelmholtzPlan& plan, HlmDeltaParts& d, double delta) {
  const FeqTerms& f = *FEQTERMS;
  const Ranges r(plan);
  form_powers(plan.deltapowers, delta, d.deltapow);
  // Group 0 (pure power terms) has no exponential.
  d.groupw[0] = 0.0;
  d.groupexp[0] = 1.0;
  for (int g = 1; g <= plan.ngroups; ++g) {
    d.groupw[g] = plan.groupg[g] * int_power(delta, plan.groupl[g]);
    d.groupexp[g] = std::exp(-d.groupw[g]);
  }
  for (int k = r.first_end + 1; k <= r.gauss_end; ++k) {
    const double a = f.alphafeq[s][k];
    const double x = delta - f.deltafeq[s][k];
    d.deltaexponent[k] = a == 0.0 ? 0.0 : a * int_power(x, f.ldlifeq[s][k]);
  }
  for (int k = r.nonanalytic_end + 1; k <= r.nterms; ++k) {
    const double x = delta - f.deltafeq[s][k];
    d.deltaexponent[k] = separable(f, s, k) ? f.alphafeq[s][k] * x * x + f.p11feq[s][k] : 0.0;
  }
}

double product_sum(const double* v, const double* f, const double* h, int from, int to);

// The third-block terms of forms 2 and 3 (their value in the tables is 0).
double special_sum(std::size_t s, const HelmholtzPlan& plan, int itau, int idel, double tau, double delta) {
  if (!plan.special) return 0.0;
  double sum = 0.0;
  for (int k = Ranges(plan).nonanalytic_end + 1; k <= plan.nterms; ++k) {
    if (!separable(*FEQTERMS, s, k)) sum += SpecialTerm(s, k, itau, idel, tau, delta);
  }
  return sum;
}

// The term values v_k.
void build_values(std::size_t s, const HelmholtzPlan& plan, HlmSlotCache& c, double tau, double delta) {
  const FeqTerms& f = *FEQTERMS;
  const Ranges r(plan);
  const HlmTauParts& t = tau_parts(c);
  const HlmDeltaParts& d = delta_parts(c);
  for (int k = 1; k <= r.first_end; ++k) {
    c.value[k] = f.afeq[s][k] * t.taupow[plan.taupower[k]] * d.deltapow[plan.deltapower[k]] *
                 d.groupexp[plan.group[k]];
  }
  for (int k = r.first_end + 1; k <= r.nterms; ++k) {
    c.value[k] = f.afeq[s][k] * t.taupow[plan.taupower[k]] * d.deltapow[plan.deltapower[k]];
  }
  // One exponential per Gaussian or third-block term, whichever variable changed.
  auto exponential = [&](int from, int to) {
    for (int k = from; k <= to; ++k) c.value[k] *= std::exp(t.tauexponent[k] + d.deltaexponent[k]);
  };
  exponential(r.first_end + 1, r.gauss_end);
  exponential(r.nonanalytic_end + 1, r.nterms);
  if (r.nonanalytic_end > r.gauss_end) NonanalyticValues(s, r.gauss_end + 1, r.nonanalytic_end, tau, delta, c);
  if (plan.special) {
    for (int k = r.nonanalytic_end + 1; k <= r.nterms; ++k) {
      if (!separable(f, s, k)) c.value[k] = 0.0;  // summed on their own
    }
  }
}

// alpha_r: the sum of the term values (the order-0 factors are 1).
double value_sum(std::size_t s, const HelmholtzPlan& plan, const HlmSlotCache& c, double tau, double delta) {
  return product_sum(c.value.data(), nullptr, nullptr, 1, plan.nterms) + special_sum(s, plan, 0, 0, tau, delta);
}

void build_tau_factors(std::size_t s, const HelmholtzPlan& plan, HlmTauParts& t, double tau) {
  const FeqTerms& f = *FEQTERMS;
  const Ranges r(plan);
  auto factors = [&](int k, const Slopes& e) {
    power_exp_factors(f.tifeq[s][k], plan.t2[k], plan.t3[k], e, t.f[1][k], t.f[2][k], t.f[3][k]);
  };
  // First-block factors are constants, set when the terms were prepared.
  for (int k = r.first_end + 1; k <= r.gauss_end; ++k) {
    const double y = tau - f.gammafeq[s][k];
    factors(k, shifted_power_slopes(f.betafeq[s][k], tau, y, f.p5feq[s][k], plan.npower[k] != kRealExponent));
  }
  for (int k = r.nonanalytic_end + 1; k <= r.nterms; ++k) {
    if (!separable(f, s, k)) {
      factors(k, Slopes{});
      continue;
    }
    // Derivatives of 1/Q, Q = B y^2 + Bb.
    const double b = f.betafeq[s][k];
    const double y = tau - f.gammafeq[s][k];
    const double q = b * y * y + f.p10feq[s][k];
    const double e1 = -2.0 * b * y / (q * q);
    const double e2 = (8.0 * b * b * y * y / q - 2.0 * b) / (q * q);
    const double e3 = (24.0 * b * b * y - 48.0 * b * b * b * y * y * y / q) / (q * q * q);
    factors(k, Slopes{tau * e1, tau * tau * e2, tau * tau * tau * e3});
  }
}

// The parts of power_exp_factors that depend on the slopes alone, formed once
// for every term of an exponential group.
// (No initialisers: a table of them is filled before it is read.)
struct SharedSlopes {
  double s1, s3;
  double q, s1s2, s1cube;  // s2 + s1^2, 3 s1 s2, s1^3
};

SharedSlopes share(const Slopes& e) {
  return {e.s1, e.s3, e.s2 + e.s1 * e.s1, 3.0 * e.s1 * e.s2, e.s1 * e.s1 * e.s1};
}

// power_exp_factors with the shared parts given: the same operations in the
// same order; f3 only when `third`.
void power_exp_factors(double n, double n2, double n3, const SharedSlopes& e, bool third, double& f1, double& f2,
                       double& f3) {
  f1 = n + e.s1;
  f2 = n2 + 2.0 * n * e.s1 + e.q;
  if (third) f3 = n3 + 3.0 * n2 * e.s1 + 3.0 * n * e.q + e.s3 + e.s1s2 + e.s1cube;
}

// power_exp_factors for the terms from .. to, which share one group's slopes,
// two terms at a time (n: the exponents d of the slot's terms).
void group_factors(const double* n, const HelmholtzPlan& plan, const SharedSlopes& e, bool third, int from, int to,
                   HlmDeltaParts& d) {
  const double *n2 = plan.d2.data(), *n3 = plan.d3.data();
  double *h1 = d.h[1].data(), *h2 = d.h[2].data(), *h3 = d.h[3].data();
  int k = from;
  for (; k < to; k += 2) {
    const Pair a = load_pair(n + k), a2 = load_pair(n2 + k);
    store_pair(h1 + k, a + e.s1);
    store_pair(h2 + k, a2 + 2.0 * a * e.s1 + e.q);
    if (third) store_pair(h3 + k, load_pair(n3 + k) + 3.0 * a2 * e.s1 + 3.0 * a * e.q + e.s3 + e.s1s2 + e.s1cube);
  }
  if (k == to) power_exp_factors(n[k], n2[k], n3[k], e, third, h1[k], h2[k], h3[k]);
}

// The factors h1, h2 and, for `orders` 3, h3 (the Gaussian and third-block
// terms' h3 always).
void build_delta_factors(std::size_t s, const HelmholtzPlan& plan, HlmDeltaParts& d, double delta, int orders) {
  const FeqTerms& f = *FEQTERMS;
  const Ranges r(plan);
  auto factors = [&](int k, const Slopes& e) {
    power_exp_factors(f.difeq[s][k], plan.d2[k], plan.d3[k], e, d.h[1][k], d.h[2][k], d.h[3][k]);
  };
  // E = -g delta^L: delta^i E^(i) = -L(L-1)..(L-i+1) g delta^L, shared by the
  // terms of a group. Terms of group 0 (no exponential) have constant factors,
  // set when the terms were prepared.
  std::array<SharedSlopes, kMaxEosTerms + 1> groups;  // by group number (1..ngroups)
  for (int g = 1; g <= plan.ngroups; ++g) {
    const double l = plan.groupl[g];
    const double w = d.groupw[g];
    groups[static_cast<std::size_t>(g)] = share(Slopes{-l * w, -l * (l - 1.0) * w, -l * (l - 1.0) * (l - 2.0) * w});
  }
  for (int k = 1; k <= r.first_end; k = plan.groupend[k] + 1) {
    const int g = plan.group[k];
    if (g != 0) {
      group_factors(f.difeq[s].data(), plan, groups[static_cast<std::size_t>(g)], orders > 2, k, plan.groupend[k], d);
    }
  }
  for (int k = r.first_end + 1; k <= r.gauss_end; ++k) {
    const double x = delta - f.deltafeq[s][k];
    factors(k, shifted_power_slopes(f.alphafeq[s][k], delta, x, f.ldlifeq[s][k], true));
  }
  for (int k = r.nonanalytic_end + 1; k <= r.nterms; ++k) {
    const double x = delta - f.deltafeq[s][k];
    factors(k, separable(f, s, k) ? shifted_power_slopes(f.alphafeq[s][k], delta, x, 2.0, true) : Slopes{});
  }
}

// Sums of the term values times factor tables, k = from .. to, each in four
// running sums: the additions overlap instead of waiting for each other (the
// order is fixed, so results are reproducible). Lanes 0 and 1, and lanes 2 and
// 3, are added as Pairs: every lane still adds its own products in the same
// order. A factor table of ones (the order-0 factors) is left out: v * 1 is v,
// so the sums keep their bits.

// pairs(k): the products of terms k and k + 1; one(k): the product of term k.
template <class Pairs, class One>
double lane_sum(Pairs pairs, One one, int from, int to) {
  Pair low = {0.0, 0.0}, high = {0.0, 0.0};  // lanes 0, 1 and 2, 3
  int k = from;
  for (; k + 3 <= to; k += 4) {
    low += pairs(k);
    high += pairs(k + 2);
  }
  double lane0 = low[0];
  for (; k <= to; ++k) lane0 += one(k);
  return (lane0 + low[1]) + (high[0] + high[1]);
}

// Sum of v[k] f[k] h[k]; f or h null stands for a table of ones.
double product_sum(const double* v, const double* f, const double* h, int from, int to) {
  if (f == nullptr && h == nullptr) {
    return lane_sum([v](int k) { return load_pair(v + k); }, [v](int k) { return v[k]; }, from, to);
  }
  const double* w = f == nullptr ? h : f;
  if (f == nullptr || h == nullptr) {
    return lane_sum([v, w](int k) { return load_pair(v + k) * load_pair(w + k); },
                    [v, w](int k) { return v[k] * w[k]; }, from, to);
  }
  return lane_sum([v, f, h](int k) { return load_pair(v + k) * load_pair(f + k) * load_pair(h + k); },
                  [v, f, h](int k) { return v[k] * f[k] * h[k]; }, from, to);
}

// product_sum of v h1, v h2 and v h3 in one pass, each summed exactly as
// product_sum sums it.
void product_sums3(const double* v, const double* const h[3], int from, int to, double out[3]) {
  Pair low[3] = {{0.0, 0.0}, {0.0, 0.0}, {0.0, 0.0}}, high[3] = {{0.0, 0.0}, {0.0, 0.0}, {0.0, 0.0}};
  int k = from;
  for (; k + 3 <= to; k += 4) {
    const Pair v_low = load_pair(v + k), v_high = load_pair(v + k + 2);
    for (int j = 0; j < 3; ++j) {
      low[j] += v_low * load_pair(h[j] + k);
      high[j] += v_high * load_pair(h[j] + k + 2);
    }
  }
  for (int j = 0; j < 3; ++j) {
    double lane0 = low[j][0];
    for (int m = k; m <= to; ++m) lane0 += v[m] * h[j][m];
    out[j] = (lane0 + low[j][1]) + (high[j][0] + high[j][1]);
  }
}

// Inlined in both callers: a call here costs PHIHLM, called for every single
// derivative, about a twentieth of its time.
[[gnu::always_inline]] inline double derivative_sum(std::size_t s, const HelmholtzPlan& plan, HlmSlotCache& c,
                                                    int itau, int idel, double tau, double delta) {
  const Ranges r(plan);
  const double* v = c.value.data();
  const double* fi = itau > 0 ? tau_parts(c).f[itau].data() : nullptr;
  const double* hj = idel > 0 ? delta_parts(c).h[idel].data() : nullptr;
  double sum = product_sum(v, fi, hj, 1, r.gauss_end);
  if (r.nterms > r.nonanalytic_end) sum += product_sum(v, fi, hj, r.nonanalytic_end + 1, r.nterms);
  if (r.nonanalytic_end > r.gauss_end) {
    AddNonanalyticDerivatives(s, r.gauss_end + 1, r.nonanalytic_end, itau, idel, tau, delta, c, sum);
  }
  return sum + special_sum(s, plan, itau, idel, tau, delta);
}

// derivative_sum for itau = 0 and idel = 1, 2, 3, in one pass of the product sums.
void density_derivative_sums(std::size_t s, const HelmholtzPlan& plan, HlmSlotCache& c, double tau, double delta,
                             double out[3]) {
  const Ranges r(plan);
  const HlmDeltaParts& d = delta_parts(c);
  const double* h[3] = {d.h[1].data(), d.h[2].data(), d.h[3].data()};
  product_sums3(c.value.data(), h, 1, r.gauss_end, out);
  if (r.nterms > r.nonanalytic_end) {
    double more[3];
    product_sums3(c.value.data(), h, r.nonanalytic_end + 1, r.nterms, more);
    for (int j = 0; j < 3; ++j) out[j] += more[j];
  }
  for (int j = 0; j < 3; ++j) {
    if (r.nonanalytic_end > r.gauss_end) {
      AddNonanalyticDerivatives(s, r.gauss_end + 1, r.nonanalytic_end, 0, j + 1, tau, delta, c, out[j]);
    }
    out[j] = out[j] + special_sum(s, plan, 0, j + 1, tau, delta);
  }
}

bool in_range(int value, int low, int high) { return value >= low && value <= high; }
bool valid_order(const std::array<int, 2>& o) {
  return in_range(o[0], 0, kHelmholtzOrders - 1) && in_range(o[1], 0, kHelmholtzOrders - 1);
}

// The slot's term plan, prepared on its first use after a load.
inline const HelmholtzPlan& prepared_plan(int icomp) {
  const std::size_t s = static_cast<std::size_t>(icomp);
  const FeqTerms& f = *FEQTERMS;
  if (f.plan[s].nterms != f.nfeqterms[s]) PrepareHelmholtzTerms(icomp);
  return f.plan[s];
}

std::int32_t next_entry(std::int32_t& next) {
  const std::int32_t i = next;
  next = (next + 1) % static_cast<std::int32_t>(kHlmRecentParts);
  return i;
}

// Makes one variable's parts those of value: a recent entry built for exactly
// this value (with its factors, when formed), or the next entry built anew by
// build(parts). key is the entry's member that holds its value.
template <class Parts, class Factors, class Build>
void select_parts(std::array<Parts, kHlmRecentParts>& recent, double Parts::*key, double value,
                  std::int32_t& entry, std::int32_t& next, Factors& factors, Build build) {
  const bool keep = LIBFLAGS.lcache1;
  for (std::size_t i = 0; keep && i < kHlmRecentParts; ++i) {
    if (recent[i].*key != value) continue;
    entry = static_cast<std::int32_t>(i);
    factors = recent[i].factors;
    return;
  }
  entry = next_entry(next);
  Parts& parts = recent[static_cast<std::size_t>(entry)];
  build(parts);
  parts.*key = keep ? value : 0.0;
  parts.factors = factors = Factors{};
}

void select_tau_parts(std::size_t s, const HelmholtzPlan& plan, HlmSlotCache& c, double tau) {
  select_parts(c.recenttau, &HlmTauParts::tau, tau, c.tauentry, c.nexttau, c.taufactors,
               [&](HlmTauParts& t) { build_tau_parts(s, plan, t, tau); });
}

void select_delta_parts(std::size_t s, const HelmholtzPlan& plan, HlmSlotCache& c, double delta) {
  select_parts(c.recentdelta, &HlmDeltaParts::delta, delta, c.deltaentry, c.nextdelta, c.deltafactors,
               [&](HlmDeltaParts& d) { build_delta_parts(s, plan, d, delta); });
}

// Makes the tables of slot s those of (tau, delta): parts of the variable that
// changed and term values; a state within a few units in the last
// place of the last one keeps its tables (a tau 1e-12 away would move the
// pressure of a stiff liquid by 1e-7). False when the state is the last one.
bool make_current(std::size_t s, const HelmholtzPlan& plan, HlmSlotCache& c, double tau, double delta) {
  const bool tau_changed = !(std::abs(tau - c.tau) <= kSameState * tau);
  const bool delta_changed = !(std::abs(delta - c.delta) <= kSameState * delta);
  if (!tau_changed && !delta_changed) return false;
  for (auto& row : c.valid) row.fill(0);
  if (tau_changed) {
    select_tau_parts(s, plan, c, tau);
    c.tau = tau;
  }
  if (delta_changed) {
    select_delta_parts(s, plan, c, delta);
    c.delta = delta;
  }
  build_values(s, plan, c, tau, delta);
  // Without caching no later call may take these tables for its own state.
  if (!LIBFLAGS.lcache1) c.tau = c.delta = 0.0;
  return true;
}

// The delta factors of the current state to order `orders` (2 or 3).
void form_delta_factors(std::size_t s, const HelmholtzPlan& plan, HlmSlotCache& c, double delta, int orders) {
  HlmDeltaParts& d = delta_parts(c);
  build_delta_factors(s, plan, d, c.delta != 0.0 ? c.delta : delta, orders);
  d.factors = c.deltafactors = orders;
}

// The tau and delta factors of the current state that an order needs, built
// once per value of each; delta factors to order 2, or 3 when delta_order is 3.
inline void build_factors(std::size_t s, const HelmholtzPlan& plan, HlmSlotCache& c, bool in_tau, int delta_order,
                          double tau, double delta) {
  if (in_tau && !c.taufactors) {
    HlmTauParts& t = tau_parts(c);
    build_tau_factors(s, plan, t, c.tau != 0.0 ? c.tau : tau);
    t.factors = c.taufactors = true;
  }
  const int orders = delta_order > 2 ? 3 : 2;
  if (delta_order > 0 && c.deltafactors < orders) form_delta_factors(s, plan, c, delta, orders);
}

}  // namespace

void ConstantDeltaFactors(double d, double d2, double d3, double& h1, double& h2, double& h3) {
  power_exp_factors(d, d2, d3, Slopes{}, h1, h2, h3);
}

double PHIHLM(int icomp, int itau, int idel, double tau, double delta) {
  if (!in_range(icomp, 1, static_cast<int>(kComponentSlots)) || !in_range(itau, 0, kHelmholtzOrders - 1) ||
      !in_range(idel, 0, kHelmholtzOrders - 1)) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  if (delta <= kMinDelta || delta > kMaxDelta || tau < kMinTau) return 0.0;
  const std::size_t s = static_cast<std::size_t>(icomp);
  const HelmholtzPlan& plan = prepared_plan(icomp);
  HlmSlotCache& c = HLMCACHE->slot[s];
  const bool keep = LIBFLAGS.lcache1;
  if (!make_current(s, plan, c, tau, delta) && c.valid[itau][idel]) return c.result[itau][idel];
  double result = 0.0;
  if (itau == 0 && idel == 0) {
    result = value_sum(s, plan, c, tau, delta);
  } else {
    build_factors(s, plan, c, itau > 0, idel, tau, delta);
    result = derivative_sum(s, plan, c, itau, idel, tau, delta);
  }
  c.result[itau][idel] = result;
  c.valid[itau][idel] = keep ? 1 : 0;
  return result;
}

void HelmholtzDensityDerivatives(int icomp, double tau, double delta, double& a01, double& a02, double& a03) {
  if (!in_range(icomp, 1, static_cast<int>(kComponentSlots))) {
    a01 = a02 = a03 = std::numeric_limits<double>::quiet_NaN();
    return;
  }
  if (delta <= kMinDelta || delta > kMaxDelta || tau < kMinTau) {
    a01 = a02 = a03 = 0.0;
    return;
  }
  const std::size_t s = static_cast<std::size_t>(icomp);
  const HelmholtzPlan& plan = prepared_plan(icomp);
  HlmSlotCache& c = HLMCACHE->slot[s];
  make_current(s, plan, c, tau, delta);
  if (!(c.valid[0][1] && c.valid[0][2] && c.valid[0][3])) {
    if (c.deltafactors < 3) form_delta_factors(s, plan, c, delta, 3);
    double sums[3];
    density_derivative_sums(s, plan, c, tau, delta, sums);
    const std::int32_t keep = LIBFLAGS.lcache1 ? 1 : 0;
    for (int j = 1; j <= 3; ++j) {
      c.result[0][j] = sums[j - 1];
      c.valid[0][j] = keep;
    }
  }
  a01 = c.result[0][1];
  a02 = c.result[0][2];
  a03 = c.result[0][3];
}

bool HelmholtzNonanalyticShare(int icomp, double tau, double delta, std::array<double, 3>& part) {
  part = {};
  if (!in_range(icomp, 1, static_cast<int>(kComponentSlots)) || delta <= kMinDelta || delta > kMaxDelta ||
      tau < kMinTau) {
    return false;
  }
  const std::size_t s = static_cast<std::size_t>(icomp);
  const Ranges r(prepared_plan(icomp));
  if (r.nonanalytic_end == r.gauss_end) return false;
  HlmSlotCache& c = HLMCACHE->slot[s];
  for (std::size_t j = 0; j < part.size(); ++j) {
    AddNonanalyticDerivatives(s, r.gauss_end + 1, r.nonanalytic_end, 0, static_cast<int>(j), tau, delta, c, part[j]);
  }
  return true;
}

void HelmholtzDerivatives(int icomp, std::span<const std::array<int, 2>> orders, double tau, double delta,
                          std::span<double> out) {
  // Whatever PHIHLM answers without its tables, and every call while caching is
  // off (each call then rebuilds the tables), order by order.
  const bool tables = in_range(icomp, 1, static_cast<int>(kComponentSlots)) &&
                      std::all_of(orders.begin(), orders.end(), valid_order) && delta > kMinDelta &&
                      delta <= kMaxDelta && tau >= kMinTau && LIBFLAGS.lcache1;
  if (!tables) {
    for (std::size_t k = 0; k < orders.size(); ++k) out[k] = PHIHLM(icomp, orders[k][0], orders[k][1], tau, delta);
    return;
  }
  const std::size_t s = static_cast<std::size_t>(icomp);
  const HelmholtzPlan& plan = prepared_plan(icomp);
  HlmSlotCache& c = HLMCACHE->slot[s];
  make_current(s, plan, c, tau, delta);
  // Delta factors to the highest order asked, so that they are formed once.
  int delta_order = 0;
  for (const auto& o : orders) delta_order = std::max(delta_order, o[1]);
  // Each order not in the tables, as PHIHLM forms it.
  for (const auto& o : orders) {
    const std::size_t itau = static_cast<std::size_t>(o[0]), idel = static_cast<std::size_t>(o[1]);
    if (c.valid[itau][idel]) continue;
    if (itau == 0 && idel == 0) {
      c.result[0][0] = value_sum(s, plan, c, tau, delta);
    } else {
      build_factors(s, plan, c, itau > 0, idel > 0 ? delta_order : 0, tau, delta);
      c.result[itau][idel] = derivative_sum(s, plan, c, o[0], o[1], tau, delta);
    }
    c.valid[itau][idel] = 1;
  }
  for (std::size_t k = 0; k < orders.size(); ++k) {
    out[k] = c.result[static_cast<std::size_t>(orders[k][0])][static_cast<std::size_t>(orders[k][1])];
  }
}

}  // namespace valmeko
