// Departure functions of the Helmholtz mixture model and their per-pair cache.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "library/eos/gas_constant.h"
#include "library/mixture/hmx_model.h"
#include "library/mixture/mixture_stores.h"
#include "library/services/lib_flags.h"
#include "library/setup/setup_blocks.h"
#include "library/setup/setup_hooks.h"

namespace valmeko {
namespace {

constexpr double kMaxExponent = 100.0;  // terms are held between 2^-100 and 2^100

// Normalised derivatives z^a (d^a f/dz^a)/f, a = 0..3, of a factor z^e exp(H(z))
// from P1 = e + z H', P2 = -e + z^2 H'', P3 = 2e + z^3 H'''.
std::array<double, 4> normalised(double p1, double p2, double p3) {
  return {1.0, p1, p1 * p1 + p2, p1 * p1 * p1 + 3.0 * p1 * p2 + p3};
}

using TermCounts = platform::OneBased<std::int32_t, kDepartureGroups>;

// Last term of groups 1 and 2 and the number of terms: term k is of group 1
// for k <= count[1], of group 2 up to count[1] + count[2], else of group 3.
struct GroupEnds {
  int first, second, all;
};

GroupEnds group_ends(const TermCounts& count) {
  const int all = std::clamp(count[1] + count[2] + count[3], 0, static_cast<int>(kMaxDepartureTerms));
  const int first = std::clamp(count[1], 0, all);
  return {first, std::clamp(count[1] + count[2], first, all), all};
}

int power_index(double l) { return std::clamp(static_cast<int>(l), 0, static_cast<int>(kMaxDeltaPower)); }

// Term k of exponent argument g (natural) from log2 tau and log2 delta, added to sum.
void store_term(DepCacheEntry& e, std::size_t k, const DepartureTable::value_type& c, double ltau, double ldel,
                double g, double& sum) {
  const double exponent = std::clamp(c[2] * ltau + c[3] * ldel + std::numbers::log2e * g, -kMaxExponent, kMaxExponent);
  e.term[k] = c[1] * std::exp2(exponent);
  sum += e.term[k];
}

// New state: term values and group-1 powers of delta.
void form_terms(DepCacheEntry& e, const DepartureTable& coef, const TermCounts& count, int max_power, double tau,
                double delta) {
  const int top = std::min(max_power, static_cast<int>(kMaxDeltaPower));
  std::array<double, kMaxDeltaPower + 1> powers;  // entries 0 .. max(top, 1) are read
  powers[0] = 0.0;
  powers[1] = delta;
  for (int k = 2; k <= top; ++k) powers[static_cast<std::size_t>(k)] = powers[static_cast<std::size_t>(k - 1)] * delta;
  const double ltau = std::log2(tau), ldel = std::log2(delta);
  const GroupEnds ends = group_ends(count);
  double sum = 0.0;
  std::size_t k = 1;
  for (; k <= static_cast<std::size_t>(ends.first); ++k) {
    const auto& c = coef[k];
    const int l = power_index(c[4]);
    double power = l <= max_power ? powers[static_cast<std::size_t>(l)] : std::pow(delta, l);
    if (l == 0) power = 0.0;
    e.power[k] = power;
    store_term(e, k, c, ltau, ldel, -power, sum);
  }
  for (; k <= static_cast<std::size_t>(ends.second); ++k) {
    const auto& c = coef[k];
    store_term(e, k, c, ltau, ldel, -c[4] * (delta - c[5]) * (delta - c[5]) - c[6] * (delta - c[7]), sum);
  }
  for (; k <= static_cast<std::size_t>(ends.all); ++k) {
    const auto& c = coef[k];
    store_term(e, k, c, ltau, ldel, c[6] * (delta - c[9]) * (delta - c[9]) + c[7] * (tau - c[8]) * (tau - c[8]), sum);
  }
  e.formed.fill(false);
  e.factors = false;
  e.value[1] = sum;
  e.formed[1] = true;
}

// The tau factors of the group-1 and group-2 terms, tau^t alone: the same at
// every state, formed once per set-up of the pair's terms.
void form_constant_tau_factors(DepCacheEntry& e, const DepartureTable& coef, const GroupEnds& ends) {
  for (std::size_t k = 1; k <= static_cast<std::size_t>(ends.second); ++k) {
    const double t = coef[k][2];
    e.taufactor[k] = normalised(t, -t, 2.0 * t);
  }
  e.constantfactors = true;
}

// P1 = d + delta H' of the delta factor of term k of each group (the first
// normalised derivative, which normalised() hands back as it is).
double group1_p1(const DepCacheEntry& e, const DepartureTable& coef, std::size_t k) {
  return coef[k][3] - power_index(coef[k][4]) * e.power[k];
}
double group2_p1(const DepartureTable::value_type& c, double delta) {
  return c[3] - delta * (2.0 * c[4] * (delta - c[5]) + c[6]);
}
double group3_p1(const DepartureTable::value_type& c, double delta) {
  return c[3] + 2.0 * c[6] * delta * (delta - c[9]);
}

// The factors of every term at the entry's state.
void form_factors(DepCacheEntry& e, const DepartureTable& coef, const TermCounts& count, double tau, double delta) {
  const GroupEnds ends = group_ends(count);
  if (!e.constantfactors) form_constant_tau_factors(e, coef, ends);
  std::size_t k = 1;
  for (; k <= static_cast<std::size_t>(ends.first); ++k) {
    const double d = coef[k][3];
    const double l = power_index(coef[k][4]);
    const double dl = e.power[k];
    e.deltafactor[k] = normalised(group1_p1(e, coef, k), -d - l * (l - 1.0) * dl, 2.0 * d - l * (l - 1.0) * (l - 2.0) * dl);
  }
  for (; k <= static_cast<std::size_t>(ends.second); ++k) {
    const auto& c = coef[k];
    const double d = c[3];
    e.deltafactor[k] = normalised(group2_p1(c, delta), -d - 2.0 * c[4] * delta * delta, 2.0 * d);
  }
  for (; k <= static_cast<std::size_t>(ends.all); ++k) {
    const auto& c = coef[k];
    const double t = c[2], d = c[3];
    e.taufactor[k] = normalised(t + 2.0 * c[7] * tau * (tau - c[8]), -t + 2.0 * c[7] * tau * tau, 2.0 * t);
    e.deltafactor[k] = normalised(group3_p1(c, delta), -d + 2.0 * c[6] * delta * delta, 2.0 * d);
  }
  e.factors = true;
  e.factortau = tau;
  e.factordelta = delta;
}

// sum_k term_k f_k(itau) g_k(idel); a factor of order 0 is 1, so its product
// is left out (x * 1 is x exactly).
[[gnu::always_inline]] inline double derivative(const DepCacheEntry& e, const TermCounts& count, int itau, int idel) {
  const std::size_t n = static_cast<std::size_t>(group_ends(count).all);
  const std::size_t a = static_cast<std::size_t>(itau), b = static_cast<std::size_t>(idel);
  double sum = 0.0;
  if (a == 0) {
    for (std::size_t k = 1; k <= n; ++k) sum += e.term[k] * e.deltafactor[k][b];
  } else if (b == 0) {
    for (std::size_t k = 1; k <= n; ++k) sum += e.term[k] * e.taufactor[k][a];
  } else {
    for (std::size_t k = 1; k <= n; ++k) sum += e.term[k] * e.taufactor[k][a] * e.deltafactor[k][b];
  }
  return sum;
}

// derivative(e, count, 0, 1) from the first delta factors alone, each formed
// as form_factors forms it: the pressure at a state asks no other order.
double first_delta_derivative(const DepCacheEntry& e, const DepartureTable& coef, const TermCounts& count,
                              double delta) {
  const GroupEnds ends = group_ends(count);
  double sum = 0.0;
  std::size_t k = 1;
  for (; k <= static_cast<std::size_t>(ends.first); ++k) sum += e.term[k] * group1_p1(e, coef, k);
  for (; k <= static_cast<std::size_t>(ends.second); ++k) sum += e.term[k] * group2_p1(coef[k], delta);
  for (; k <= static_cast<std::size_t>(ends.all); ++k) sum += e.term[k] * group3_p1(coef[k], delta);
  return sum;
}

}  // namespace

void ResetDepartureCache() {
  ++CONSTEPOCH.count;
  MIXCRITCACHE = MixCritCache{};
  MIXREDCACHE = MixRedCache{};
  DepCache* cache = DEPCACHE.used();
  if (cache == nullptr) return;
  for (DepCacheEntry& e : cache->entry) {
    e.tau = 0.0;
    e.delta = 0.0;
    e.formed.fill(false);
    e.factors = false;
    e.constantfactors = false;
  }
}

void ForgetDepartureFactors() {
  DepCache* cache = DEPCACHE.used();
  if (cache == nullptr) return;
  for (DepCacheEntry& e : cache->entry) e.constantfactors = false;
}

void ClearDepartureCache() {
  ResetDepartureCache();
  DepCache* cache = DEPCACHE.used();
  if (cache == nullptr) return;
  for (DepCacheEntry& e : cache->entry) {
    e.value.fill(0.0);
    e.term.fill(0.0);
    e.power.fill(0.0);
  }
}

double DEPHMX(int i, int j, int itau, int idel, double tau, double delta, const CompVec& x) {
  return DepartureTerm(i, j, itau, idel, tau, delta, x, true);
}

double DepartureTerm(int i, int j, int itau, int idel, double tau, double delta, const CompVec& x, bool set_rgas) {
  if (i < 1 || j <= i || j > static_cast<int>(kMaxComponents)) return 0.0;
  if (itau < 0 || idel < 0 || itau > 3 || idel > 3) return 0.0;
  const std::size_t a = static_cast<std::size_t>(i), b = static_cast<std::size_t>(j);
  const MixPairs& mp = *MIXPAIRS;
  const int s = mp.depslot[a][b];
  if (s <= 0 || s > static_cast<int>(kMixturePairs) || delta <= 1e-20 || tau <= 0.0) return 0.0;
  if (set_rgas && !StandardGasConstantInForce()) SETRGAS(x);
  const std::size_t order = static_cast<std::size_t>(itau + 4 * idel + 1);
  const double f = mp.pairdepclass[a][b] == 1000 ? mp.pairpar[a][b][3] : mp.pairpar[a][b][5];
  const double scale = x[a] * x[b] * f;
  DepCacheEntry& e = DEPCACHE->entry[static_cast<std::size_t>(s)];
  const bool cached = LIBFLAGS.lcache1 && std::fabs(tau - e.tau) < kDepartureSameState &&
                      std::fabs(delta - e.delta) < kDepartureSameState;
  if (cached && e.formed[order]) return scale * e.value[order];
  if (!cached) {
    form_terms(e, mp.paircoef[a][b], mp.pairnterm[a][b], mp.maxpower[a][b], tau, delta);
    // Without caching the key is voided, so the terms of this state are never
    // taken for the stored key's state later.
    e.tau = LIBFLAGS.lcache1 ? tau : 0.0;
    e.delta = LIBFLAGS.lcache1 ? delta : 0.0;
  }
  const bool factors = e.factors && tau == e.factortau && delta == e.factordelta;
  if (!factors && itau == 0 && idel == 1) {
    e.value[order] = first_delta_derivative(e, mp.paircoef[a][b], mp.pairnterm[a][b], delta);
  } else {
    if (!factors) form_factors(e, mp.paircoef[a][b], mp.pairnterm[a][b], tau, delta);
    e.value[order] = derivative(e, mp.pairnterm[a][b], itau, idel);
  }
  e.formed[order] = true;
  return scale * e.value[order];
}

void DepartureTerms(int i, int j, std::span<const std::array<int, 2>> orders, double tau, double delta,
                    const CompVec& x, bool set_rgas, std::span<double> out) {
  const bool pair = i >= 1 && j > i && j <= static_cast<int>(kMaxComponents);
  const std::size_t a = static_cast<std::size_t>(i), b = static_cast<std::size_t>(j);
  const int s = pair ? MIXPAIRS->depslot[a][b] : 0;
  // Anything but a cached pair term with valid orders, order by order.
  if (s <= 0 || s > static_cast<int>(kMixturePairs) || delta <= 1e-20 || tau <= 0.0 || !LIBFLAGS.lcache1 ||
      !EvaluatedOrders(orders)) {
    for (std::size_t k = 0; k < orders.size(); ++k) {
      out[k] = DepartureTerm(i, j, orders[k][0], orders[k][1], tau, delta, x, set_rgas);
    }
    return;
  }
  const MixPairs& mp = *MIXPAIRS;
  if (set_rgas && !StandardGasConstantInForce()) SETRGAS(x);
  const double f = mp.pairdepclass[a][b] == 1000 ? mp.pairpar[a][b][3] : mp.pairpar[a][b][5];
  const double scale = x[a] * x[b] * f;
  DepCacheEntry& e = DEPCACHE->entry[static_cast<std::size_t>(s)];
  const bool cached = std::fabs(tau - e.tau) < kDepartureSameState && std::fabs(delta - e.delta) < kDepartureSameState;
  if (!cached) {
    form_terms(e, mp.paircoef[a][b], mp.pairnterm[a][b], mp.maxpower[a][b], tau, delta);
    e.tau = tau;
    e.delta = delta;
  }
  // Each order not formed, as DepartureTerm forms it.
  for (std::size_t k = 0; k < orders.size(); ++k) {
    const auto& o = orders[k];
    const std::size_t order = static_cast<std::size_t>(o[0] + 4 * o[1] + 1);
    if (!e.formed[order]) {
      if (!e.factors || tau != e.factortau || delta != e.factordelta) {
        form_factors(e, mp.paircoef[a][b], mp.pairnterm[a][b], tau, delta);
      }
      e.value[order] = derivative(e, mp.pairnterm[a][b], o[0], o[1]);
      e.formed[order] = true;
    }
    out[k] = scale * e.value[order];
  }
}

}  // namespace valmeko
