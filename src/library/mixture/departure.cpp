// Departure functions of the Helmholtz mixture model and their per-pair cache.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "library/eos/gas_constant.h"
#include "library/mixture/hmx_model.h"
#include "library/mixture/mixture_stores.h"
#include "library/setup/lib_flags.h"
#include "library/setup/setup_blocks.h"
#include "library/setup/setup_hooks.h"

namespace valmeko {
namespace {

constexpr double kSameState = 1e-12;
constexpr double kMaxExponent = 100.0;  // terms are held between 2^-100 and 2^100

// Normalised derivatives z^a (d^a f/dz^a)/f, a = 0..3, of a factor z^e exp(H(z))
// from P1 = e + z H', P2 = -e + z^2 H'', P3 = 2e + z^3 H'''.
std::array<double, 4> normalised(double p1, double p2, double p3) {
  return {1.0, p1, p1 * p1 + p2, p1 * p1 * p1 + 3.0 * p1 * p2 + p3};
}

int group_of(const platform::OneBased<std::int32_t, kDepartureGroups>& count, int k) {
  if (k <= count[1]) return 1;
  return k <= count[1] + count[2] ? 2 : 3;
}

int term_count(const platform::OneBased<std::int32_t, kDepartureGroups>& count) {
  return std::clamp(count[1] + count[2] + count[3], 0, static_cast<int>(kMaxDepartureTerms));
}

int power_index(double l) { return std::clamp(static_cast<int>(l), 0, static_cast<int>(kMaxDeltaPower)); }

// New state: term values and group-1 powers of delta.
void form_terms(DepCacheEntry& e, const DepartureTable& coef, const platform::OneBased<std::int32_t, kDepartureGroups>& count,
                int max_power, double tau, double delta) {
  std::array<double, kMaxDeltaPower + 1> powers{};
  powers[0] = 0.0;
  powers[1] = delta;
  for (int k = 2; k <= max_power && k <= static_cast<int>(kMaxDeltaPower); ++k) powers[k] = powers[k - 1] * delta;
  const double ltau = std::log2(tau), ldel = std::log2(delta);
  const int n = term_count(count);
  double sum = 0.0;
  for (int k = 1; k <= n; ++k) {
    const auto& c = coef[static_cast<std::size_t>(k)];
    double g = 0.0;
    switch (group_of(count, k)) {
      case 1: {
        const int l = power_index(c[4]);
        e.power[static_cast<std::size_t>(k)] = l <= max_power ? powers[static_cast<std::size_t>(l)] : std::pow(delta, l);
        if (l == 0) e.power[static_cast<std::size_t>(k)] = 0.0;
        g = -e.power[static_cast<std::size_t>(k)];
        break;
      }
      case 2: g = -c[4] * (delta - c[5]) * (delta - c[5]) - c[6] * (delta - c[7]); break;
      default: g = c[6] * (delta - c[9]) * (delta - c[9]) + c[7] * (tau - c[8]) * (tau - c[8]); break;
    }
    const double exponent = std::clamp(c[2] * ltau + c[3] * ldel + std::numbers::log2e * g, -kMaxExponent, kMaxExponent);
    e.term[static_cast<std::size_t>(k)] = c[1] * std::exp2(exponent);
    sum += e.term[static_cast<std::size_t>(k)];
  }
  e.formed.fill(false);
  e.factors = false;
  e.value[1] = sum;
  e.formed[1] = true;
}

// The factors of every term at the entry's state.
void form_factors(DepCacheEntry& e, const DepartureTable& coef,
                  const platform::OneBased<std::int32_t, kDepartureGroups>& count, double tau, double delta) {
  const int n = term_count(count);
  for (int k = 1; k <= n; ++k) {
    const auto& c = coef[static_cast<std::size_t>(k)];
    const double t = c[2], d = c[3];
    std::array<double, 4>& ft = e.taufactor[static_cast<std::size_t>(k)];
    std::array<double, 4>& fd = e.deltafactor[static_cast<std::size_t>(k)];
    switch (group_of(count, k)) {
      case 1: {
        const double l = power_index(c[4]);
        const double dl = e.power[static_cast<std::size_t>(k)];
        ft = normalised(t, -t, 2.0 * t);
        fd = normalised(d - l * dl, -d - l * (l - 1.0) * dl, 2.0 * d - l * (l - 1.0) * (l - 2.0) * dl);
        break;
      }
      case 2:
        ft = normalised(t, -t, 2.0 * t);
        fd = normalised(d - delta * (2.0 * c[4] * (delta - c[5]) + c[6]), -d - 2.0 * c[4] * delta * delta, 2.0 * d);
        break;
      default:
        ft = normalised(t + 2.0 * c[7] * tau * (tau - c[8]), -t + 2.0 * c[7] * tau * tau, 2.0 * t);
        fd = normalised(d + 2.0 * c[6] * delta * (delta - c[9]), -d + 2.0 * c[6] * delta * delta, 2.0 * d);
        break;
    }
  }
  e.factors = true;
  e.factortau = tau;
  e.factordelta = delta;
}

double derivative(const DepCacheEntry& e, const platform::OneBased<std::int32_t, kDepartureGroups>& count, int itau,
                  int idel) {
  const int n = term_count(count);
  const std::size_t a = static_cast<std::size_t>(itau), b = static_cast<std::size_t>(idel);
  double sum = 0.0;
  for (std::size_t k = 1; k <= static_cast<std::size_t>(n); ++k) {
    sum += e.term[k] * e.taufactor[k][a] * e.deltafactor[k][b];
  }
  return sum;
}

bool valid_order(const std::array<int, 2>& o) { return o[0] >= 0 && o[1] >= 0 && o[0] <= 3 && o[1] <= 3; }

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
  }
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
  const bool cached = LIBFLAGS.lcache1 && std::fabs(tau - e.tau) < kSameState && std::fabs(delta - e.delta) < kSameState;
  if (cached && e.formed[order]) return scale * e.value[order];
  if (!cached) {
    form_terms(e, mp.paircoef[a][b], mp.pairnterm[a][b], mp.maxpower[a][b], tau, delta);
    // Without caching the key is voided, so the terms of this state are never
    // taken for the stored key's state later.
    e.tau = LIBFLAGS.lcache1 ? tau : 0.0;
    e.delta = LIBFLAGS.lcache1 ? delta : 0.0;
  }
  if (!e.factors || tau != e.factortau || delta != e.factordelta) form_factors(e, mp.paircoef[a][b], mp.pairnterm[a][b], tau, delta);
  e.value[order] = derivative(e, mp.pairnterm[a][b], itau, idel);
  e.formed[order] = true;
  return scale * e.value[order];
}

void DepartureTerms(int i, int j, std::span<const std::array<int, 2>> orders, double tau, double delta,
                    const CompVec& x, bool set_rgas, std::span<double> out) {
  const bool pair = i >= 1 && j > i && j <= static_cast<int>(kMaxComponents);
  const int s = pair ? MIXPAIRS->depslot[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] : 0;
  // Anything but a cached pair term with valid orders, order by order.
  if (s <= 0 || s > static_cast<int>(kMixturePairs) || delta <= 1e-20 || tau <= 0.0 || !LIBFLAGS.lcache1 ||
      !std::all_of(orders.begin(), orders.end(), valid_order)) {
    for (std::size_t k = 0; k < orders.size(); ++k) {
      out[k] = DepartureTerm(i, j, orders[k][0], orders[k][1], tau, delta, x, set_rgas);
    }
    return;
  }
  const std::size_t a = static_cast<std::size_t>(i), b = static_cast<std::size_t>(j);
  const MixPairs& mp = *MIXPAIRS;
  if (set_rgas && !StandardGasConstantInForce()) SETRGAS(x);
  const double f = mp.pairdepclass[a][b] == 1000 ? mp.pairpar[a][b][3] : mp.pairpar[a][b][5];
  const double scale = x[a] * x[b] * f;
  DepCacheEntry& e = DEPCACHE->entry[static_cast<std::size_t>(s)];
  auto slot = [](const std::array<int, 2>& o) { return static_cast<std::size_t>(o[0] + 4 * o[1] + 1); };
  const bool cached = std::fabs(tau - e.tau) < kSameState && std::fabs(delta - e.delta) < kSameState;
  if (!cached) {
    form_terms(e, mp.paircoef[a][b], mp.pairnterm[a][b], mp.maxpower[a][b], tau, delta);
    e.tau = tau;
    e.delta = delta;
  }
  // Each order not formed, as DepartureTerm forms it.
  for (const auto& o : orders) {
    const std::size_t order = slot(o);
    if (e.formed[order]) continue;
    if (!e.factors || tau != e.factortau || delta != e.factordelta) {
      form_factors(e, mp.paircoef[a][b], mp.pairnterm[a][b], tau, delta);
    }
    e.value[order] = derivative(e, mp.pairnterm[a][b], o[0], o[1]);
    e.formed[order] = true;
  }
  for (std::size_t k = 0; k < orders.size(); ++k) out[k] = scale * e.value[slot(orders[k])];
}

}  // namespace valmeko
