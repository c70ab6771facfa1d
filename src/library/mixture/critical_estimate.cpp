// Critical point of a mixture: envelope point, or the estimate from the pairs'
// critical-line fits with the pressure from the equation of state.
#include <cmath>
#include <cstdint>
#include <limits>

#include "library/eos/feq_terms.h"
#include "library/eos/gas_constant.h"
#include "library/eos/pressure.h"
#include "library/mixture/hmx_model.h"
#include "library/mixture/mixture_stores.h"
#include "library/saturation/envelope.h"
#include "library/saturation/saturation.h"
#include "library/services/arithmetic.h"
#include "library/services/errors.h"
#include "library/services/flash_flags.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/compositions.h"
#include "library/setup/model_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

constexpr int kMinTracedNodes = 50;
constexpr int kTypeThreeFlag = 7;
std::size_t u(int k) { return static_cast<std::size_t>(k); }

void register_error(int number, int& ierr, std::string& herr) {
  ERRSET(number, 0, "CRTHMX", "", 0.0, 0.0, 0.0, ierr, herr);
}

double distance(const CompVec& a, const CompVec& b) {
  double sum = 0.0;
  for (int k = 1; k <= FLDCONST.nc; ++k) sum += std::fabs(a[u(k)] - b[u(k)]);
  return sum;
}

// Envelope results. True when they answered (tc, pc, dc set).
bool envelope_point(const CompVec& z, double& tc, double& pc, double& dc, int& ierr, std::string& herr) {
  bool available = false;
  CompVec xenv{};
  double t = 0.0, p = 0.0, d = 0.0;
  int crit_status = 0, tmax_status = 0, pmax_status = 0;
  EnvelopeExtremePoint(0, available, xenv, t, p, d, crit_status);
  if (!available) return false;
  double tt = 0.0, tp = 0.0, td = 0.0, pt = 0.0, pp = 0.0, pd = 0.0;
  EnvelopeExtremePoint(1, available, xenv, tt, tp, td, tmax_status);
  EnvelopeExtremePoint(2, available, xenv, pt, pp, pd, pmax_status);
  if (crit_status == 0) {
    if (ISZERO(distance(z, xenv))) {
      tc = t, pc = p, dc = d;
      return true;
    }
    register_error(kCompositionNotSplined, ierr, herr);
    return false;
  }
  if (pmax_status != 0 && tmax_status == 0) {
    tc = tt, pc = tp, dc = td;
    register_error(kNoCriticalPoint, ierr, herr);
    return true;
  }
  if (pmax_status != 0 && tmax_status != 0 && SATSPLNCMN.node_count > kMinTracedNodes) {
    tc = 1000.0, pc = 100000.0, dc = 1.0;
    register_error(kAppearsTypeThree, ierr, herr);
    return true;
  }
  // The tracer found no critical point: the stored point is not to be trusted.
  register_error(kCriticalFromSplinesFailed, ierr, herr);
  return false;
}

// Estimate from the critical lines; false (tc, dc left linear) when a pair has none.
bool critical_line_estimate(const CompVec& z, double sum, double& tc, double& dc, int& ierr, std::string& herr) {
  double st = 0.0, sv = 0.0, w = 0.0;
  const int n = FLDCONST.nc;
  for (int i = 1; i < n; ++i) {
    for (int j = i + 1; j <= n; ++j) {
      if (!(z[u(i)] > 0.0) || !(z[u(j)] > 0.0)) continue;
      const int flag = MIXPAIRS->pairtcform[u(i)][u(j)];
      const auto& ct = MIXPAIRS->pairtc[u(i)][u(j)];
      const auto& cv = MIXPAIRS->pairvc[u(i)][u(j)];
      if (flag == 0) return register_error(kNoCriticalLineCoefficients, ierr, herr), false;
      if (std::fabs(ct[1]) <= 1e-10) {
        register_error(flag == kTypeThreeFlag ? kLikelyTypeThree : kNoCriticalLineCoefficients, ierr, herr);
        return false;
      }
      const bool reversed = MIXPAIRS->pairrev[u(i)][u(j)] == 1;
      const std::size_t a = u(reversed ? j : i), b = u(reversed ? i : j);
      const double ya = (1.0 + z[a] - z[b]) / 2.0, yb = (1.0 - z[a] + z[b]) / 2.0;
      double pt = 0.0, pv = 0.0;
      for (std::size_t k = 6; k >= 1; --k) {
        pt = pt * ya + ct[k];
        pv = pv * ya + cv[k];
      }
      const double tab = ya * FLDCONST.tcrit[a] + yb * FLDCONST.tcrit[b] + ya * yb * pt;
      const double vab = ya / FLDCONST.dcrit[a] + yb / FLDCONST.dcrit[b] + ya * yb * pv;
      st += z[u(i)] * z[u(j)] * tab;
      sv += z[u(i)] * z[u(j)] * vab;
      w += z[u(i)] * z[u(j)];
    }
  }
  if (sv < 1e-12) {
    sv = 0.0;
    for (int k = 1; k <= n; ++k) sv += z[u(k)] / FLDCONST.dcrit[u(k)];
  }
  if (w < 1e-12) w = 1.0;
  tc = st / w;
  dc = w / sv;
  if (std::fabs(sum - 1.0) > 1e-4) {
    register_error(kCompositionSumNotOne, ierr, herr);
  } else if (ierr == 0) {
    ERRSET(kCriticalPointEstimated, 0, "CRTHMX", "", 0.0, 0.0, 0.0, ierr, herr);
  }
  return true;
}

// The estimate depends only on the composition and the loaded pair data, and
// its pressure costs an evaluation of the equation of state: kept for the last
// compositions of a Helmholtz mixture, with the message it recorded replayed.
// Only the Helmholtz-sum term caches are put back below: every component on its own sum.
bool cacheable() {
  if (LIBFLAGS.imixmodel != kModelHmx) return false;
  for (int i = 1; i <= FLDCONST.nc; ++i) {
    if (LIBFLAGS.imodel[u(i)] != kModelFe) return false;
  }
  return true;
}

// The term caches take a state within 1e-12 in tau or delta of their stored
// one for the same state, so what they answer depends on the state evaluated
// before. The pressure evaluation of a computed estimate leaves them holding
// the critical state, which no later call comes near; a stored estimate
// leaves them holding no state at all (a NaN key, which no state matches), so
// that every later call sees the same caches as after a computed estimate and
// the results stay the same bit for bit.
void forget_term_states() {
  constexpr double kNoState = std::numeric_limits<double>::quiet_NaN();
  const int n = FLDCONST.nc;
  for (int i = 1; i <= n; ++i) {
    HlmSlotCache& c = HLMCACHE->slot[u(i)];
    c.tau = c.delta = kNoState;
    for (int j = i + 1; j <= n; ++j) {
      const int s = MIXPAIRS->depslot[u(i)][u(j)];
      if (s > 0 && s <= static_cast<int>(kMixturePairs)) DEPCACHE->entry[u(s)].tau = DEPCACHE->entry[u(s)].delta = kNoState;
    }
  }
}

// Newest first: the density solver asks again for the composition it stored
// last. The first fraction turns nearly every other entry away at once.
MixCritEntry* stored_entry(const CompVec& z) {
  MixCritCache& cache = MIXCRITCACHE;
  const std::int32_t nc = FLDCONST.nc;
  std::size_t i = cache.next;
  for (std::size_t k = 0; k < kCritCacheEntries; ++k) {
    i = (i == 0 ? kCritCacheEntries : i) - 1;
    MixCritEntry& c = cache.entry[i];
    if (c.z[1] == z[1] && c.valid && c.nc == nc && SameComposition(z, c.z, nc)) return &c;
  }
  return nullptr;
}

double weighted_critical_pressure(const CompVec& z) {
  double psum = 0.0;
  for (int k = 1; k <= FLDCONST.nc; ++k) psum += z[u(k)] * FLDCONST.pcrit[u(k)];
  return psum;
}

// The pressure of the estimate: the equation of state at (tc, dc), which
// leaves the term caches at that state and the gas constant of z.
double estimate_pressure(const CompVec& z, double tc, double dc, double pc) {
  PRESTD(tc, dc, z, pc);
  return pc < 0.0 ? std::fabs(weighted_critical_pressure(z)) : pc;
}

// A stored estimate; with defer false an estimate stored without its pressure
// gets it now (as a computed one would), with defer true it is handed back
// without (pending).
bool cached_estimate(const CompVec& z, bool defer, double& tc, double& pc, double& dc, bool& pending, int& ierr,
                     std::string& herr) {
  if (!cacheable()) return false;
  MixCritEntry* c = stored_entry(z);
  if (c == nullptr) return false;
  tc = c->tc, pc = c->pc, dc = c->dc;
  GASCONST.rxgas = c->rxgas;
  if (c->code != 0) register_error(c->code, ierr, herr);
  if (c->pressure || defer) {
    pending = !c->pressure;
    forget_term_states();
  } else {
    pc = c->pc = estimate_pressure(z, tc, dc, 0.0);
    c->pressure = true;
  }
  return true;
}

void store_estimate(const CompVec& z, double tc, double pc, double dc, bool pressure, int ierr) {
  if (!cacheable()) return;
  MixCritCache& cache = MIXCRITCACHE;
  MixCritEntry& c = cache.entry[cache.next];
  cache.next = (cache.next + 1) % kCritCacheEntries;
  c.valid = true;
  c.nc = FLDCONST.nc;
  c.z = z;
  c.tc = tc, c.pc = pc, c.dc = dc;
  c.pressure = pressure;
  c.rxgas = GASCONST.rxgas;
  c.code = ierr;
}

// The composition-weighted critical point (volumes for the density).
void linear_estimate(const CompVec& z, double& tc, double& pc, double& dc) {
  int ierr = 0;
  std::string herr;
  CRITLMIX(kCriticalByVolume, z, tc, pc, dc, ierr, herr);
}

double composition_sum(const CompVec& z) {
  double sum = 0.0;
  for (int k = 1; k <= FLDCONST.nc; ++k) sum += z[u(k)];
  return sum;
}

// With defer true (the density solver, no envelope) the pressure of a stored
// or computed estimate may be left for later (pending): a computed one then
// leaves the gas constant of z, as the pressure evaluation does, and the term
// caches holding no state, as a stored one does.
void mixture_critical(const CompVec& z, bool use_envelope, bool defer, double& tc, double& pc, double& dc,
                      bool& pending, int& ierr, std::string& herr) {
  const double sum = composition_sum(z);
  if (sum < 1e-12) {
    // No composition: defined zeros, and no equation of state at an undefined point.
    tc = pc = dc = 0.0;
    return register_error(kZeroComposition, ierr, herr);
  }
  const bool envelope = use_envelope && SATSPLNCMN.available != 0;
  if (!envelope && cached_estimate(z, defer, tc, pc, dc, pending, ierr, herr)) return;
  if (envelope && envelope_point(z, tc, pc, dc, ierr, herr)) return;
  const bool from_lines = critical_line_estimate(z, sum, tc, dc, ierr, herr);
  // The linear estimate stands for what the lines leave open: tc and dc without
  // lines, and pc whenever the equation of state cannot be evaluated at (tc, dc).
  if (!from_lines || !(tc > 0.0 && dc >= 0.0)) {
    double tl = 0.0, dl = 0.0;
    linear_estimate(z, tl, pc, dl);
    if (!from_lines) tc = tl, dc = dl;
  }
  if (defer && !envelope && cacheable() && tc > 0.0 && dc > 0.0) {
    double r = 0.0;
    RGASMX(z, r);
    forget_term_states();
    pending = true;
    pc = 0.0;
    store_estimate(z, tc, pc, dc, false, ierr);
    return;
  }
  pc = estimate_pressure(z, tc, dc, pc);
  if (!envelope) store_estimate(z, tc, pc, dc, true, ierr);
}

void critical_estimate(const CompVec& z, bool defer, double& tc, double& pc, double& dc, bool& pending, int& ierr,
                       std::string& herr) {
  const bool use_envelope = ierr != kNoEnvelopeRequest;
  ierr = 0;
  herr.clear();
  {
    NestingGuard nesting;
    int k = 0;
    PURECMP(z, k);
    if (k > 0) {
      tc = FLDCONST.tcrit[u(k)], pc = FLDCONST.pcrit[u(k)], dc = FLDCONST.dcrit[u(k)];
    } else {
      mixture_critical(z, use_envelope, defer, tc, pc, dc, pending, ierr, herr);
    }
  }
  GETERRMSG(ierr, herr);
}

}  // namespace

void CRTHMX(const CompVec& z, double& tc, double& pc, double& dc, int& ierr, std::string& herr) {
  bool pending = false;
  critical_estimate(z, false, tc, pc, dc, pending, ierr, herr);
}

void CRTHMXDeferred(const CompVec& z, double& tc, double& pc, double& dc, bool& pending, int& ierr,
                    std::string& herr) {
  pending = false;
  critical_estimate(z, true, tc, pc, dc, pending, ierr, herr);
}

double PendingCriticalPressure(const CompVec& z, double tc, double dc) {
  const double pc = estimate_pressure(z, tc, dc, 0.0);
  MixCritEntry* c = stored_entry(z);
  if (c != nullptr && !c->pressure && c->tc == tc && c->dc == dc) {
    c->pc = pc;
    c->pressure = true;
  }
  return pc;
}

}  // namespace valmeko
