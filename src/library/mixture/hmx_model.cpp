// Reducing functions, combining constants and the residual sum of the
// Helmholtz mixture model.
#include "library/mixture/hmx_model.h"

#include <algorithm>
#include <cmath>

#include "library/eos/gas_constant.h"
#include "library/eos/phihlm.h"
#include "library/eos/residual_dispatch.h"
#include "library/mixture/mixture_stores.h"
#include "library/services/errors.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/model_numbers.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

constexpr double kPresent = 1e-12;  // mole fraction below which a component adds nothing
constexpr double kFallbackTred = 300.0;

std::size_t u(int k) { return static_cast<std::size_t>(k); }
int nc() { return std::min(FLDCONST.nc, static_cast<int>(kMaxComponents)); }
bool peng_robinson_mixture() { return LIBFLAGS.imixmodel == kModelPr || LIBFLAGS.imixmodel == kModelPr3; }
bool quadratic_class(int c) { return c == 3000 || c == 4000 || c == 5000; }

// Mole fraction of ammonia in an ammonia-water pair (i, j).
double ammonia_fraction(const CompVec& x, int i, int j) { return LIBFLAGS.itr1 == 2 ? x[u(j)] : x[u(i)]; }

// Contribution of pair (i, j) to the value mode; false for an unknown rule.
bool pair_reducing(const CompVec& x, int i, int j, double& t, double& v) {
  const MixPairs& mp = *MIXPAIRS;
  const std::size_t a = u(i), b = u(j);
  const double xi = x[a], xj = x[b];
  const double ti = REDPARS.tzred[a], tj = REDPARS.tzred[b];
  const double vi = 1.0 / REDPARS.rhoz[a], vj = 1.0 / REDPARS.rhoz[b];
  const PairValues& p = mp.pairpar[a][b];
  const int cls = mp.pairclass[a][b];
  if (peng_robinson_mixture()) return false;
  if (quadratic_class(cls)) {
    const double w = xi * xj * (xi + xj);
    t += mp.atij[a][b] * w / (mp.p1sq[a][b] * xi + mp.q1sq[a][b] * xj) - (ti + tj) * xi * xj;
    v += mp.avij[a][b] * w / (mp.p3sq[a][b] * xi + mp.q3sq[a][b] * xj) - (vi + vj) * xi * xj;
    return true;
  }
  if (cls == 1000) {
    t += p[1] * POWZ(xi, p[4]) * POWZ(xj, p[5]);
    v += p[2] * xi * xj;
    return true;
  }
  if (cls == 3) {
    const double xa = ammonia_fraction(x, i, j);
    t += (ti + tj) * (p[1] * xa * (1.0 - POWZ(xa, p[3])) - xi * xj);
    v += (vi + vj) * (p[2] * xa * (1.0 - POWZ(xa, p[4])) - xi * xj);
    return true;
  }
  return cls == 2;
}

// Reducing values of a Helmholtz mixture kept per composition (not those of
// Peng-Robinson or AGA8, whose switches change the rule).
bool reducing_cacheable() { return LIBFLAGS.imixmodel == kModelHmx && !Aga8InForce(); }

bool same_reducing_key(const MixRedEntry& e, const CompVec& x, int n) {
  return e.valid && e.nc == n && SameComposition(x, e.z, n);
}

}  // namespace

// The entry last found or stored is tried first: the evaluations of one
// phase follow each other.
bool KeptReducingValues(const CompVec& x, double& tred, double& dred) {
  if (!reducing_cacheable()) return false;
  MixRedCache& cache = MIXREDCACHE;
  const int n = nc();
  std::size_t slot = cache.last;
  if (!same_reducing_key(cache.entry[slot], x, n)) {
    slot = 0;
    while (slot < kReducingCacheEntries && (slot == cache.last || !same_reducing_key(cache.entry[slot], x, n))) ++slot;
    if (slot == kReducingCacheEntries) return false;
    cache.last = slot;
  }
  tred = cache.entry[slot].tred, dred = cache.entry[slot].dred;
  return true;
}

namespace {

void store_reducing(const CompVec& x, double tred, double dred) {
  if (!reducing_cacheable()) return;
  MixRedCache& cache = MIXREDCACHE;
  cache.last = cache.next;
  MixRedEntry& e = cache.entry[cache.next];
  cache.next = (cache.next + 1) % kReducingCacheEntries;
  e = MixRedEntry{true, nc(), x, tred, dred};
}

void form_reducing_values(const CompVec& x, double& tred, double& dred, int& ierr, std::string& herr) {
  double t = 0.0, v = 0.0;
  const int n = nc();
  for (int i = 1; i <= n; ++i) {
    if (!(x[u(i)] > 0.0)) continue;
    t += x[u(i)] * REDPARS.tzred[u(i)];
    v += x[u(i)] / REDPARS.rhoz[u(i)];
    for (int j = i + 1; j <= n; ++j) {
      if (!(x[u(j)] > 0.0)) continue;
      if (!pair_reducing(x, i, j, t, v)) ERRSET(kMixingRuleNotFound, 0, "RDXHMX", "", 0.0, 0.0, 0.0, ierr, herr);
    }
  }
  tred = t > 0.0 ? t : kFallbackTred;
  dred = DIVZ(1.0, v);
  // A composition with a pair without a rule keeps answering its message.
  if (ierr == 0) store_reducing(x, tred, dred);
}

void reducing_values(const CompVec& x, double& tred, double& dred, int& ierr, std::string& herr) {
  if (!KeptReducingValues(x, tred, dred)) form_reducing_values(x, tred, dred, ierr, herr);
}

// Derivative of one pair term A x_i x_k (x_i + x_k) / (c_i x_i + c_k x_k) in the
// stored order, for the mode asked; ci, ck the coefficients of x_i and x_k in D.
double pair_derivative(int iflag, bool mixed, double amp, double xi, double xk, double ci, double ck) {
  const double d = ci * xi + ck * xk;
  const double uu = ci / d, m = ck / d, w = xi + xk;
  if (iflag == kReducingFirstInX) return amp * xk * (w + xi * (1.0 - uu * w)) / d;
  if (iflag == kReducingSecondInX) return amp * xk * (1.0 - uu * w) * (2.0 - 2.0 * uu * xi) / d;
  if (!mixed) return 0.0;
  return amp * (w + (1.0 - m * w) * xk + xi * (1.0 - w * uu - (uu + m - 2.0 * w * uu * m) * xk)) / d;
}

// Coefficients of pair (i, k) in the derivatives of component i: the amplitudes
// and the coefficients of x_i and x_k in the denominator, of T and of V.
struct PairCoefficients {
  double at, av, ct_i, ct_k, cv_i, cv_k;
};

// kSkip: the pair adds nothing (linear rule, or x_k at most 1e-20); kNone: its
// rule has no derivatives.
enum class PairUse { kUse, kSkip, kNone };

inline PairUse derivative_pair(std::size_t si, std::size_t sk, const CompVec& x, PairCoefficients& c) {
  const std::size_t a = std::min(si, sk), b = std::max(si, sk);
  const int cls = MIXPAIRS->pairclass[a][b];
  if (cls == 2) return PairUse::kSkip;
  if (!quadratic_class(cls)) return PairUse::kNone;
  if (!(x[sk] > 1e-20)) return PairUse::kSkip;
  const MixPairs& mp = *MIXPAIRS;
  const bool i_first = si < sk;
  c.at = mp.atij[a][b];
  c.av = mp.avij[a][b];
  c.ct_i = i_first ? mp.p1sq[a][b] : mp.q1sq[a][b], c.ct_k = i_first ? mp.q1sq[a][b] : mp.p1sq[a][b];
  c.cv_i = i_first ? mp.p3sq[a][b] : mp.q3sq[a][b], c.cv_k = i_first ? mp.q3sq[a][b] : mp.p3sq[a][b];
  return PairUse::kUse;
}

bool composition_derivative(int iflag, int i, int j, const CompVec& x, double& tred, double& vred, int& ierr,
                            std::string& herr) {
  if (peng_robinson_mixture())
    return ERRSET(kDerivativeNotAvailable, 0, "RDXHMX", "", 0.0, 0.0, 0.0, ierr, herr), false;
  const std::size_t si = u(i);
  if (!(x[si] > 0.0)) {
    tred = vred = 0.0;
    return true;
  }
  double dt = 0.0, dv = 0.0;
  for (int k = 1; k <= nc(); ++k) {
    const std::size_t sk = u(k);
    if (!(x[sk] > 0.0)) continue;
    if (k == i) {
      const double f = iflag == kReducingFirstInX ? 2.0 * x[si] : iflag == kReducingSecondInX ? 2.0 : 0.0;
      dt += f * REDPARS.tzred[si];
      dv += f / REDPARS.rhoz[si];
      continue;
    }
    PairCoefficients c;
    const PairUse use = derivative_pair(si, sk, x, c);
    if (use == PairUse::kNone)
      return ERRSET(kDerivativeNotAvailable, 0, "RDXHMX", "", 0.0, 0.0, 0.0, ierr, herr), false;
    if (use == PairUse::kSkip) continue;
    const bool mixed = k == j;
    dt += pair_derivative(iflag, mixed, c.at, x[si], x[sk], c.ct_i, c.ct_k);
    dv += pair_derivative(iflag, mixed, c.av, x[si], x[sk], c.cv_i, c.cv_k);
  }
  tred = dt;
  vred = dv;
  return true;
}

// Composition i's row of the second derivatives: the diagonal term as
// composition_derivative forms it for kReducingSecondInX and, for each other
// component j, the one term of kReducingMixedInX that is not zero (its other
// terms add +0.0).
bool second_derivative_row(int i, const CompVec& x, ReducingMatrix& d2t, ReducingMatrix& d2v) {
  const std::size_t si = u(i);
  double dt = 0.0, dv = 0.0;
  for (int k = 1; k <= nc(); ++k) {
    const std::size_t sk = u(k);
    if (!(x[sk] > 0.0)) continue;
    d2t[si][sk] = d2v[si][sk] = 0.0;
    if (k == i) {
      dt += 2.0 * REDPARS.tzred[si];
      dv += 2.0 / REDPARS.rhoz[si];
      continue;
    }
    PairCoefficients c;
    const PairUse use = derivative_pair(si, sk, x, c);
    if (use == PairUse::kNone) return false;
    if (use == PairUse::kSkip) continue;
    dt += pair_derivative(kReducingSecondInX, false, c.at, x[si], x[sk], c.ct_i, c.ct_k);
    dv += pair_derivative(kReducingSecondInX, false, c.av, x[si], x[sk], c.cv_i, c.cv_k);
    d2t[si][sk] = 0.0 + pair_derivative(kReducingMixedInX, true, c.at, x[si], x[sk], c.ct_i, c.ct_k);
    d2v[si][sk] = 0.0 + pair_derivative(kReducingMixedInX, true, c.av, x[si], x[sk], c.cv_i, c.cv_k);
  }
  d2t[si][si] = dt;
  d2v[si][si] = dv;
  return true;
}

}  // namespace

bool ReducingSecondDerivatives(const CompVec& x, ReducingMatrix& d2t, ReducingMatrix& d2v, int& ierr,
                               std::string& herr) {
  ierr = 0;
  herr.clear();
  for (int i = 1; i <= nc(); ++i) {
    if (!(x[u(i)] > 0.0)) continue;
    if (peng_robinson_mixture() || !second_derivative_row(i, x, d2t, d2v)) {
      ERRSET(kDerivativeNotAvailable, 0, "RDXHMX", "", 0.0, 0.0, 0.0, ierr, herr);
      return false;
    }
  }
  return true;
}

double HMXSUM(int itau, int idel, double tau, double delta, const CompVec& x) {
  if (delta <= 1e-20 || tau <= 0.0) return 0.0;
  const int n = nc();
  double sum = 0.0;
  // The pair terms set the gas constant of x, which PHIRX has set before this
  // sum; only a component on another model (Peng-Robinson) may change it here.
  bool own_sums = true;
  for (int i = 1; i <= n; ++i) {
    if (!(x[u(i)] > kPresent)) continue;
    sum += x[u(i)] * PHIPURE(i, itau, idel, tau, delta);
    own_sums = own_sums && LIBFLAGS.imodel[u(i)] == kModelFe;
  }
  for (int i = 1; i < n; ++i) {
    if (!(x[u(i)] > kPresent)) continue;
    for (int j = i + 1; j <= n; ++j) {
      if (x[u(j)] > kPresent) sum += DepartureTerm(i, j, itau, idel, tau, delta, x, !own_sums);
    }
  }
  return sum;
}

bool HMXSUMS(const DerivativeOrders& orders, double tau, double delta, const CompVec& x,
             std::array<double, 3>& sums) {
  return HelmholtzMixtureSums(orders, tau, delta, x, sums);
}

bool HelmholtzMixtureSums(std::span<const std::array<int, 2>> orders, double tau, double delta, const CompVec& x,
                          std::span<double> sums) {
  if (orders.size() > kMaxOrderSet) return false;
  const int n = nc();
  for (int i = 1; i <= n; ++i) {
    if (x[u(i)] > kPresent && LIBFLAGS.imodel[u(i)] != kModelFe) return false;
  }
  const std::size_t m = orders.size();
  std::fill(sums.begin(), sums.begin() + static_cast<std::ptrdiff_t>(m), 0.0);
  if (delta <= 1e-20 || tau <= 0.0) return true;
  // Each order summed in HMXSUM's order, so that every sum is HMXSUM's to the bit.
  std::array<double, kMaxOrderSet> terms;
  const std::span<double> t(terms.data(), m);
  // Every component present is on Helmholtz terms: its sums directly, as
  // PureResidualDerivatives would take them for orders it evaluates.
  const bool evaluated = EvaluatedOrders(orders);
  for (int i = 1; i <= n; ++i) {
    if (!(x[u(i)] > kPresent)) continue;
    if (evaluated) HelmholtzDerivatives(i, orders, tau, delta, t);
    else PureResidualDerivatives(i, orders, tau, delta, t);
    for (std::size_t k = 0; k < m; ++k) sums[k] += x[u(i)] * terms[k];
  }
  for (int i = 1; i < n; ++i) {
    if (!(x[u(i)] > kPresent)) continue;
    for (int j = i + 1; j <= n; ++j) {
      if (!(x[u(j)] > kPresent)) continue;
      DepartureTerms(i, j, orders, tau, delta, x, false, t);
      for (std::size_t k = 0; k < m; ++k) sums[k] += terms[k];
    }
  }
  return true;
}

void FormReducingValues(const CompVec& x, double& tred, double& dred, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
  form_reducing_values(x, tred, dred, ierr, herr);
}

void RDXHMX(int iflag, int i, int j, const CompVec& x, double& tred, double& dred, int& ierr,
            std::string& herr) {
  ierr = 0;
  herr.clear();
  if (iflag == kReducingValues) return reducing_values(x, tred, dred, ierr, herr);
  if (iflag != kReducingFirstInX && iflag != kReducingSecondInX && iflag != kReducingMixedInX) return;
  if (i < 1 || i > nc()) return;
  double t = tred, v = dred;
  if (composition_derivative(iflag, i, j, x, t, v, ierr, herr)) {
    tred = t;
    dred = v;
  }
}

void CMBHMX() {
  MixPairs& mp = *MIXPAIRS;
  MIXCRITCACHE = MixCritCache{};
  MIXREDCACHE = MixRedCache{};
  ForgetDepartureFactors();
  const int n = nc();
  for (int i = 1; i <= n; ++i) {
    for (int j = i; j <= n; ++j) {
      const std::size_t a = u(i), b = u(j);
      const PairValues& p = mp.pairpar[a][b];
      const PairValues& q = mp.pairbeta[a][b];
      mp.tij[a][b] = std::sqrt(REDPARS.tzred[a] * REDPARS.tzred[b]);
      mp.vij[a][b] = std::pow(std::cbrt(1.0 / REDPARS.rhoz[a]) + std::cbrt(1.0 / REDPARS.rhoz[b]), 3) / 8.0;
      mp.atij[a][b] = 2.0 * p[1] * q[1] * p[2] * mp.tij[a][b];
      mp.avij[a][b] = 2.0 * p[3] * q[3] * p[4] * mp.vij[a][b];
      mp.p1sq[a][b] = p[1] * p[1];
      mp.p3sq[a][b] = p[3] * p[3];
      mp.q1sq[a][b] = q[1] * q[1];
      mp.q3sq[a][b] = q[3] * q[3];
    }
  }
  int slot = 0;
  for (int i = 1; i < n; ++i) {
    for (int j = i + 1; j <= n; ++j) {
      const std::size_t a = u(i), b = u(j);
      mp.depslot[a][b] = 0;
      mp.maxpower[a][b] = 2;
      const int cls = mp.pairdepclass[a][b];
      if (cls != 1000 && cls != 3000 && cls != 5000) continue;
      mp.depslot[a][b] = ++slot;
      const auto& count = mp.pairnterm[a][b];
      const int terms = std::min(count[1] + count[2] + count[3], static_cast<int>(kMaxDepartureTerms));
      for (int k = 1; k <= terms; ++k) {
        const double l = mp.paircoef[a][b][u(k)][4];
        if (l > 2.0) mp.maxpower[a][b] = std::max(mp.maxpower[a][b], static_cast<int>(std::min(l, 22.0)));
      }
    }
  }
}

}  // namespace valmeko
