// Companions of extended corresponding states: the shape corrections, the
// internal factor, the mixing rules of the equivalent substance and the
// dilute-gas viscosity of a mixture.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "library/services/arithmetic.h"
#include "library/services/lib_flags.h"
#include "library/setup/fluid_codes.h"
#include "library/transport/collision_integrals.h"
#include "library/transport/ecs_store.h"
#include "library/transport/ecs_transport.h"
#include "library/transport/transport_common.h"
#include "library/transport/viscosity.h"

namespace valmeko {
namespace {

using ShapeTable = platform::OneBased2<double, kMaxEcsTerms, kEcsTermValues>;

double shape_sum(const ShapeTable& term, std::size_t first, std::size_t last, double x1, double x2, bool with_x2) {
  double s = 0.0;
  for (std::size_t k = first; k <= std::min(last, kMaxEcsTerms); ++k) {
    s += term[k][1] * std::pow(x1, term[k][2]) * (with_x2 ? std::pow(x2, term[k][3]) : 1.0);
  }
  return s;
}

// A shape correction: the main set, or the alternative set below its switch line.
double shape(int nMain, int nAlt, const ShapeTable& term, double x1, double x2) {
  if (nMain <= 0) return 1.0;
  const std::size_t m = static_cast<std::size_t>(nMain);
  if (nAlt >= 2 && m + 1 <= kMaxEcsTerms && (x1 < term[m + 1][1] || x2 < term[m + 1][2])) {
    return shape_sum(term, m + 2, m + static_cast<std::size_t>(nAlt), x1, x2, true);
  }
  return shape_sum(term, 1, m, x1, x2, x2 > 0.0);
}

// Mixture-file versions below 3 use the older dilute-gas rules.
bool old_mixture_file() { return LIBFLAGS.bncversion < 3.0; }

// The components present in x, in slot order.
class Present {
 public:
  explicit Present(const CompVec& x) {
    for (int i = 1; i <= FLDCONST.nc && n_ < kMaxComponents; ++i) {
      if (x[slot_index(i)] > 0.0) list_[n_++] = i;
    }
  }
  std::size_t size() const { return n_; }
  int operator[](std::size_t a) const { return list_[a]; }
  const int* begin() const { return list_.data(); }
  const int* end() const { return list_.data() + n_; }

 private:
  std::array<int, kMaxComponents> list_{};
  std::size_t n_ = 0;
};

// Whether transport pair value k of (i, j) is that of (j, i), so that a pair's
// terms may be formed once for both orders.
bool symmetric_pair(int k, int i, int j) { return TransportPairValue(k, i, j) == TransportPairValue(k, j, i); }

// Pair values of the equivalent substance: h, f and molar mass of pair (i, j).
struct PairFactors {
  double h, f, M;
};

PairFactors pair_factors(int i, int j, const EcsWork& w, int bf, int bh) {
  const std::size_t si = slot_index(i), sj = slot_index(j);
  if (i == j) return {w.hc[si], w.fc[si], w.Meff[si]};
  const double h = std::pow(std::cbrt(w.hc[si]) + std::cbrt(w.hc[sj]), 3) / 8.0 * (1.0 - TransportPairValue(bh, i, j));
  const double f = std::sqrt(w.fc[si] * w.fc[sj]) * (1.0 - TransportPairValue(bf, i, j));
  const double M = 2.0 * w.Meff[si] * w.Meff[sj] / ONEIFZ(w.Meff[si] + w.Meff[sj]);
  return {h, f, M};
}

// Molar mass of the a-th present component.
double present_molar_mass(const Present& list, std::size_t a) { return FLDCONST.wmas[slot_index(list[a])]; }

// Square tables over the present components, row-major.
constexpr std::size_t kPairs = kMaxComponents * kMaxComponents;
using PairMatrix = std::array<double, kPairs>;

// Pair molar mass, Chapman-Enskog viscosity and the A/Omega(1,1) group of
// each present pair.
struct PairCollisionTables {
  PairMatrix Mik, eta, diff;
};

// Fills the pair tables at T; a pair's two orders give the same values. False
// when a pair has no Lennard-Jones well depth (the mixture then has no
// dilute-gas viscosity).
bool pair_collision_tables(double T, const Present& list, PairCollisionTables& t) {
  const std::size_t n = list.size();
  auto M = [&](std::size_t a) { return present_molar_mass(list, a); };
  for (std::size_t a = 0; a < n; ++a) {
    for (std::size_t b = 0; b < n; ++b) {
      const int i = list[a], k = list[b];
      if (b < a && symmetric_pair(1, i, k) && symmetric_pair(2, i, k)) {
        t.Mik[a * n + b] = t.Mik[b * n + a];
        t.eta[a * n + b] = t.eta[b * n + a];
        t.diff[a * n + b] = t.diff[b * n + a];
        continue;
      }
      const std::size_t si = slot_index(i), sk = slot_index(k);
      const double m = a == b ? M(a) : 2.0 * M(a) * M(b) / (M(a) + M(b));
      const double eps = std::sqrt(ECSTRN->ljEpsk[si] * ECSTRN->ljEpsk[sk]) * (a == b ? 1.0 : 1.0 - TransportPairValue(2, i, k));
      const double sig = (ECSTRN->ljSigma[si] + ECSTRN->ljSigma[sk]) / 2.0 * (a == b ? 1.0 : 1.0 - TransportPairValue(1, i, k));
      if (std::abs(eps) < 1e-20) return false;
      const double A = std::sqrt(m * T) / (sig * sig);
      t.Mik[a * n + b] = m;
      t.eta[a * n + b] = 0.026692 * A / OMEGAS(2, 2, T / eps);
      t.diff[a * n + b] = 0.3203 * A / OMEGAS(1, 1, T / eps);
    }
  }
  return true;
}

// The matrix H of the dilute-gas mixture viscosity, whose solution of H b = 1
// weighs each component's contribution.
void dilute_viscosity_matrix(const Present& list, const CompVec& x, const PairCollisionTables& t, PairMatrix& H) {
  const std::size_t n = list.size();
  auto M = [&](std::size_t a) { return present_molar_mass(list, a); };
  for (std::size_t a = 0; a < n; ++a) {
    for (std::size_t m = 0; m < n; ++m) {
      double s = 0.0;
      for (std::size_t k = 0; k < n; ++k) {
        const double dim = a == m ? 1.0 : 0.0, dmk = m == k ? 1.0 : 0.0;
        const double mik = t.Mik[a * n + k];
        s += x[slot_index(list[k])] * mik * mik *
             ((dim + dmk) / (2.0 * t.eta[a * n + k]) + (M(m) / M(k)) * (dim - dmk) / t.diff[a * n + k]);
      }
      H[a * n + m] = s / (M(a) * M(m));
    }
  }
}

// Solves H b = 1 (n unknowns) by Gauss-Jordan elimination without pivoting;
// H is overwritten.
void solve_for_unit_sums(std::size_t n, PairMatrix& H, std::array<double, kMaxComponents>& b) {
  std::fill(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(n), 1.0);
  for (std::size_t p = 0; p < n; ++p) {
    const double piv = H[p * n + p];
    for (std::size_t c = 0; c < n; ++c) H[p * n + c] /= piv;
    b[p] /= piv;
    for (std::size_t q = 0; q < n; ++q) {
      if (q == p) continue;
      const double fac = H[q * n + p];
      for (std::size_t c = 0; c < n; ++c) H[q * n + c] -= fac * H[p * n + c];
      b[q] -= fac * b[p];
    }
  }
}

// The older mixture files' binary correction of the a-th weight ba.
void old_file_correction(const Present& list, const CompVec& x, std::size_t a, double& ba) {
  const int i = list[a];
  const double xi = x[slot_index(i)];
  for (std::size_t c = 0; c < list.size(); ++c) {
    if (c == a) continue;
    const int j = list[c];
    const double xj = x[slot_index(j)];
    const double y = xi / (xi + xj);
    ba *= 1.0 + (xi + xj) * y * (1.0 - y) * (TransportPairValue(8, i, j) - TransportPairValue(9, i, j) * y);
  }
}

// Ratio of component i's own dilute-gas viscosity at T to its Chapman-Enskog
// value etaCE; 1 when the component has none.
double pure_dilute_ratio(int i, double T, double etaCE) {
  double e = 0.0;
  int ierr = 0;
  std::string herr;
  ETAK0(i, T, e, ierr, herr);
  if (e <= 0.0) ETAKR(i, T, 0.0, e, ierr, herr);
  return (ierr <= 0 && etaCE != 0.0) ? e / etaCE : 1.0;
}

}  // namespace

double PSIETA(int i, double x1, double x2) {
  if (!IsSlot(i)) return 1.0;
  const std::size_t s = slot_index(i);
  return shape(ECSTRN->psiTerms[s], ECSTRN->psiAltTerms[s], ECSTRN->psiTerm[s], x1, x2);
}

double CHITCX(int i, double x1, double x2) {
  if (!IsSlot(i)) return 1.0;
  const std::size_t s = slot_index(i);
  return shape(ECSTRN->chiTerms[s], ECSTRN->chiAltTerms[s], ECSTRN->chiTerm[s], x1, x2);
}

double FINTPOL(int i, double T) {
  if (!IsSlot(i)) return 0.00132;
  const std::size_t s = slot_index(i);
  const int n = ECSTRN->fintTerms[s];
  if (n <= 0) return 0.00132;
  double f = 0.0;
  for (std::size_t k = 1; k <= std::min(static_cast<std::size_t>(n), kMaxEcsTerms); ++k) {
    f += ECSTRN->fintTerm[s][k][1] * std::pow(T, ECSTRN->fintTerm[s][k][2]);
  }
  return f;
}

void ECSMIXR(int mode, int r, int i, double Dp, const CompVec& x, EcsWork& w, double ratio, double& S, double& Sint) {
  if (mode == 3) {
    if (!IsComponent(i)) return;
    const std::size_t s = slot_index(i);
    const int id = FLDCONST.ifluidid[s];
    const double dr = Dp / FLDCONST.dcrit[s];
    if ((id == kFluidHelium || id == kFluidParahydrogen || id == kFluidHydrogen || id == kFluidDeuterium) &&
        dr <= 1.0) {
      ratio = 1.0 + (1.0 - std::pow(1.0 - dr, 5.86)) * (ratio - 1.0);
    }
    w.Meff[s] = FLDCONST.wmas[slot_index(r)] * ratio * ratio;
    return;
  }
  const Present list(x);
  const std::size_t n = list.size();
  const int bf = mode == 1 ? 3 : 6, bh = mode == 1 ? 4 : 7;
  // Term of each ordered pair; a pair's two orders give the same term (its
  // factors, products and sums are symmetric) and are added in turn as before.
  std::array<double, kMaxComponents * kMaxComponents> term;
  S = 0.0;
  for (std::size_t a = 0; a < n; ++a) {
    const int j = list[a];
    for (std::size_t c = 0; c < n; ++c) {
      const int k = list[c];
      if (c < a && symmetric_pair(bf, k, j) && symmetric_pair(bh, k, j)) {
        term[a * n + c] = term[c * n + a];
      } else {
        const PairFactors p = pair_factors(k, j, w, bf, bh);
        const double xx = x[slot_index(k)] * x[slot_index(j)] * std::pow(p.h, 4.0 / 3.0);
        term[a * n + c] = mode == 1 ? xx * std::sqrt(p.M * p.f) : xx * std::sqrt(p.f / ONEIFZ(p.M));
      }
      S += term[a * n + c];
    }
  }
  if (mode != 2) return;
  Sint = 0.0;
  for (int j : list) {
    const std::size_t sj = slot_index(j);
    double den = 0.0;
    for (int k : list) {
      const std::size_t sk = slot_index(k);
      double B = 1.0;
      if (k != j) {
        const double bdil = TransportPairValue(5, k, j);
        const double Mj = FLDCONST.wmas[sj], Mk = FLDCONST.wmas[sk];
        const double R = (old_mixture_file() && std::abs(bdil) > 0.001) ? Mj / Mk : Mk / Mj;
        B = std::pow(1.0 + std::sqrt(DIVZ(w.eta0[sj], w.eta0[sk]) * std::sqrt(R)), 2) * (1.0 - bdil) /
            std::sqrt(8.0 * (1.0 + Mj / Mk));
      }
      den += x[sk] * B;
    }
    if (den != 0.0) Sint += x[sj] * (w.a[sj] + w.b[sj]) / den;
  }
}

double ETA0MX(double T, const CompVec& x) {
  const Present list(x);
  const std::size_t n = list.size();
  if (n == 0) return 0.0;
  PairCollisionTables pairs;
  if (!pair_collision_tables(T, list, pairs)) return 0.0;
  PairMatrix H;
  dilute_viscosity_matrix(list, x, pairs, H);
  std::array<double, kMaxComponents> b;
  solve_for_unit_sums(n, H, b);
  double result = 0.0;
  for (std::size_t a = 0; a < n; ++a) {
    const int i = list[a];
    const double xi = x[slot_index(i)];
    if (old_mixture_file()) old_file_correction(list, x, a, b[a]);
    result += xi * b[a] * pure_dilute_ratio(i, T, pairs.eta[a * n + a]);
  }
  return result;
}

}  // namespace valmeko
