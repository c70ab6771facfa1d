#include "library/eos/feq_terms.h"

#include <cmath>
#include <cstdlib>

#include "library/eos/phihlm.h"
#include "library/setup/setup_blocks.h"
#include "library/setup/setup_hooks.h"

namespace valmeko {

thread_local constinit platform::LazyBlock<FeqTerms> FEQTERMS;
thread_local constinit platform::LazyBlock<HlmCache> HLMCACHE;

namespace {

bool valid_slot(int icomp) { return icomp >= 1 && icomp <= static_cast<int>(kComponentSlots); }

// The exponent as an integer, or kRealExponent.
std::int32_t integer_exponent(double x) {
  if (x != std::trunc(x) || std::abs(x) > kMaxIntegerPower) return kRealExponent;
  return static_cast<std::int32_t>(x);
}

// The entry of `set` for exponent x, added when new.
std::int32_t power_entry(PowerSet& set, double x) {
  for (std::int32_t n = 1; n <= set.count; ++n) {
    if (set.exponent[n] == x) return n;
  }
  ++set.count;
  set.exponent[set.count] = x;
  set.integer[set.count] = integer_exponent(x);
  if (set.integer[set.count] == kRealExponent) set.real = true;
  return set.count;
}

void forget_state(HlmSlotCache& cache) {
  cache.tau = 0.0;
  cache.delta = 0.0;
  for (auto& row : cache.valid) row.fill(0);
  cache.taufactors = false;
  cache.deltafactors = 0;
  cache.nonanalytictau = 0.0;
  cache.nonanalyticdelta = 0.0;
  cache.nonanalyticorders = 0;
  // Order 0 factors, so that every derivative is one sum of v_k f_i h_j.
  for (HlmTauParts& parts : cache.recenttau) {
    parts.tau = 0.0;
    parts.factors = false;
    parts.f[0].fill(1.0);
  }
  for (HlmDeltaParts& parts : cache.recentdelta) {
    parts.delta = 0.0;
    parts.factors = 0;
    parts.h[0].fill(1.0);
  }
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

}  // namespace

void PrepareHelmholtzTerms(int icomp) {
  if (!valid_slot(icomp)) return;
  const std::size_t s = static_cast<std::size_t>(icomp);
  HelmholtzPlan plan;
  FeqTerms& f = *FEQTERMS;
  plan.nfirst = f.nfeqpoly[s];
  plan.ngauss = f.nfeqgauss[s];
  plan.nnonanalytic = f.nfeqna[s];
  plan.nterms = f.nfeqterms[s];
  for (std::int32_t k = 1; k <= plan.nterms; ++k) {
    const double t = f.tifeq[s][k];
    const double d = f.difeq[s][k];
    plan.taupower[k] = power_entry(plan.taupowers, t);
    plan.deltapower[k] = power_entry(plan.deltapowers, d);
    plan.t2[k] = t * (t - 1.0);
    plan.t3[k] = t * (t - 1.0) * (t - 2.0);
    plan.d2[k] = d * (d - 1.0);
    plan.d3[k] = d * (d - 1.0) * (d - 2.0);
    if (k <= plan.nfirst) {
      plan.group[k] = first_block_group(plan, f.gfeq[s][k], f.ldlifeq[s][k]);
    } else if (k <= plan.nfirst + plan.ngauss) {
      plan.npower[k] = integer_exponent(f.p5feq[s][k]);
    } else if (f.formfeq[s][k] >= 2) {
      plan.special = true;
    }
  }
  for (std::int32_t k = plan.nfirst; k >= 1; --k) {
    const bool run_goes_on = k < plan.nfirst && plan.group[k + 1] == plan.group[k];
    plan.groupend[k] = run_goes_on ? plan.groupend[k + 1] : k;
  }
  // Without terms before or after, a plan is its block counts, and the slot's
  // tables hold nothing to forget: every sum they stored is 0, as any state gives.
  HelmholtzPlan& kept = f.plan[s];
  if (kept.nterms == 0 && plan.nterms == 0) {
    kept.nfirst = plan.nfirst;
    kept.ngauss = plan.ngauss;
    kept.nnonanalytic = plan.nnonanalytic;
    return;
  }
  kept = plan;
  HlmCache& hlm = *HLMCACHE;
  const std::uint64_t bit = std::uint64_t{1} << s;
  hlm.withterms = plan.nterms > 0 ? (hlm.withterms | bit) : (hlm.withterms & ~bit);
  HlmSlotCache& cache = hlm.slot[s];
  forget_state(cache);
  // The tau factors of a first-block term are those of tau^t alone: they never
  // change; so are the delta factors of a term without an exponential.
  for (std::int32_t k = 1; k <= plan.nfirst; ++k) {
    for (HlmTauParts& parts : cache.recenttau) {
      parts.f[1][k] = f.tifeq[s][k];
      parts.f[2][k] = plan.t2[k];
      parts.f[3][k] = plan.t3[k];
    }
    if (plan.group[k] != 0) continue;
    for (HlmDeltaParts& parts : cache.recentdelta) {
      ConstantDeltaFactors(f.difeq[s][k], plan.d2[k], plan.d3[k], parts.h[1][k], parts.h[2][k], parts.h[3][k]);
    }
  }
}

void EmptyHelmholtzTerms() {
  // Terms never read on this thread: every slot is empty.
  FeqTerms* const terms = FEQTERMS.used();
  if (terms == nullptr) return;
  FeqTerms& f = *terms;
  for (auto* count : {&f.nfeqpoly, &f.nfeqcrt, &f.nfeqblk3, &f.nfeqterms, &f.nfeqna, &f.nfeqgauss, &f.maxlfeq}) {
    count->fill(0);
  }
  f.lfeqgen.fill(false);
  for (int icomp = 1; icomp <= static_cast<int>(kComponentSlots); ++icomp) PrepareHelmholtzTerms(icomp);
}

void ResetHelmholtzCache() {
  ++CONSTEPOCH.count;
  HlmCache* const hlm = HLMCACHE.used();
  if (hlm == nullptr) return;
  for (std::size_t s = 1; s <= kComponentSlots; ++s) {
    if ((hlm->withterms >> s) & 1) forget_state(hlm->slot[s]);
  }
}

}  // namespace valmeko
