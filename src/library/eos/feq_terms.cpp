#include "library/eos/feq_terms.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "library/setup/setup_hooks.h"

namespace valmeko {

FeqTerms FEQTERMS;
HlmCache HLMCACHE;

namespace {

bool valid_slot(int icomp) { return icomp >= 1 && icomp <= static_cast<int>(kComponentSlots); }

// The exponent as a table integer, or kRealExponent.
std::int32_t table_exponent(double x) {
  if (x != std::trunc(x) || std::abs(x) > kMaxTablePower) return kRealExponent;
  return static_cast<std::int32_t>(x);
}

void forget_state(HlmSlotCache& cache) {
  cache.tau = 0.0;
  cache.delta = 0.0;
  for (auto& row : cache.valid) row.fill(0);
  cache.taufactors = false;
  cache.deltafactors = false;
  // Order 0 factors, so that every derivative is one sum of v_k f_i h_j.
  cache.f[0].fill(1.0);
  cache.h[0].fill(1.0);
}

// Exponential group of a first-block term: terms with the same g and L share exp(-g delta^L).
std::int32_t first_block_group(HelmholtzPlan& plan, double g, std::int32_t l) {
  if (l == 0) return 0;
  for (std::int32_t n = 1; n <= plan.ngroups; ++n) {
    if (plan.groupg[n] == g && plan.groupl[n] == l) return n;
  }
  ++plan.ngroups;
  plan.groupg[plan.ngroups] = g;
  plan.groupl[plan.ngroups] = l;
  return plan.ngroups;
}

void widen_delta_table(HelmholtzPlan& plan, std::int32_t n) {
  if (std::abs(n) <= kMaxTablePower) plan.maxdelta = std::max(plan.maxdelta, std::abs(n));
}

}  // namespace

void PrepareHelmholtzTerms(int icomp) {
  if (!valid_slot(icomp)) return;
  const std::size_t s = static_cast<std::size_t>(icomp);
  HelmholtzPlan plan;
  const FeqTerms& f = FEQTERMS;
  plan.nfirst = f.nfeqpoly[s];
  plan.ngauss = f.nfeqgauss[s];
  plan.nnonanalytic = f.nfeqna[s];
  plan.nterms = f.nfeqterms[s];
  for (std::int32_t k = 1; k <= plan.nterms; ++k) {
    const double t = f.tifeq[s][k];
    const double d = f.difeq[s][k];
    plan.ntau[k] = table_exponent(t);
    plan.ndelta[k] = table_exponent(d);
    if (plan.ntau[k] == kRealExponent) {
      plan.realtau = true;
    } else {
      plan.maxtau = std::max(plan.maxtau, std::abs(plan.ntau[k]));
    }
    if (plan.ndelta[k] == kRealExponent) {
      plan.realdelta = true;
    } else {
      widen_delta_table(plan, plan.ndelta[k]);
    }
    plan.t2[k] = t * (t - 1.0);
    plan.t3[k] = t * (t - 1.0) * (t - 2.0);
    plan.d2[k] = d * (d - 1.0);
    plan.d3[k] = d * (d - 1.0) * (d - 2.0);
    const std::int32_t l = f.ldlifeq[s][k];
    if (k <= plan.nfirst) {
      plan.group[k] = first_block_group(plan, f.gfeq[s][k], l);
      widen_delta_table(plan, l);
    } else if (k <= plan.nfirst + plan.ngauss) {
      plan.npower[k] = table_exponent(f.p5feq[s][k]);
    }
  }
  FEQTERMS.plan[s] = plan;
  forget_state(HLMCACHE.slot[s]);
}

void ResetHelmholtzCache() {
  for (HlmSlotCache& cache : HLMCACHE.slot) forget_state(cache);
}

}  // namespace valmeko
