#include "library/eos/bwr_terms.h"

#include <algorithm>
#include <cmath>

#include "library/eos/feq_terms.h"

namespace valmeko {

const platform::OneBased<BwrExponents, kBwrTerms> kBwrExponents = {{
    {0, 0},                                                                        // unused
    {-1, 2}, {-0.5, 2}, {0, 2}, {1, 2}, {2, 2}, {-1, 3}, {0, 3}, {1, 3}, {2, 3},   // 1-9
    {-1, 4}, {0, 4}, {1, 4}, {0, 5}, {1, 6}, {2, 6}, {1, 7}, {1, 8}, {2, 8},       // 10-18
    {2, 9},                                                                        // 19
    {2, 3}, {3, 3}, {2, 5}, {4, 5}, {2, 7}, {3, 7}, {2, 9}, {4, 9}, {2, 11},       // 20-28
    {3, 11}, {2, 13}, {3, 13}, {4, 13},                                            // 29-32
}};

namespace {

static_assert(kBwrHelmholtzTerms <= static_cast<int>(kMaxEosTerms));

// A first-block term a tau^t delta^d exp(-g delta^l).
struct Term {
  double a, t, d, l, g;
};

class SlotWriter {
 public:
  explicit SlotWriter(int icomp) : s_(static_cast<std::size_t>(icomp)) {}
  int count() const { return n_; }

  void add(const Term& term) {
    FeqTerms& f = *FEQTERMS;
    ++n_;
    f.afeq[s_][n_] = term.a, f.tifeq[s_][n_] = term.t, f.difeq[s_][n_] = term.d;
    f.dlifeq[s_][n_] = term.l, f.gfeq[s_][n_] = term.g;
    f.ldlifeq[s_][n_] = static_cast<std::int32_t>(term.l);
  }

  // Adds the coefficient to an earlier term of the same form, or a new term.
  void merge(const Term& term) {
    FeqTerms& f = *FEQTERMS;
    for (int k = 1; k <= n_; ++k) {
      if (f.tifeq[s_][k] == term.t && f.difeq[s_][k] == term.d && f.dlifeq[s_][k] == term.l &&
          f.gfeq[s_][k] == term.g) {
        f.afeq[s_][k] += term.a;
        return;
      }
    }
    add(term);
  }

 private:
  std::size_t s_;
  int n_ = 0;
};

// c tau^t times the integral from 0 to delta of x^(m-1) exp(-A x^2) dx, by
// repeated integration by parts: x^(m-1) e = d/dx(-x^(m-2) e / (2A)) + (m-2)/(2A) x^(m-3) e.
// For even m the chain ends with the constant that makes the energy vanish at delta = 0.
void add_exponential_chain(SlotWriter& slot, double c, double t, double m, double big_a) {
  Term term{-c / (2.0 * big_a), t, m - 2.0, 2.0, big_a};
  slot.add(term);
  double h = (m - 2.0) / 2.0;
  double q = 1.0;
  while (term.g > 0.0) {
    if (term.d > 0.5) {
      q *= h;
      h -= 1.0;
    }
    term.d -= 2.0;
    if (term.d < -0.5 && term.g > 0.001) {
      term = Term{-term.a, t, 0.0, 0.0, 0.0};
    } else {
      term.a /= big_a;
    }
    slot.merge(Term{term.a * q, term.t, term.d, term.l, term.g});
  }
}

void clear_other_families(std::size_t s, int n) {
  FeqTerms& f = *FEQTERMS;
  f.nfeqpoly[s] = n;
  f.nfeqterms[s] = n;
  f.nfeqcrt[s] = 0;
  f.nfeqgauss[s] = 0;
  f.nfeqna[s] = 0;
  f.nfeqblk3[s] = 0;
  f.lfeqgen[s] = false;
  std::int32_t maxl = 0;
  for (int k = 1; k <= n; ++k) maxl = std::max(maxl, f.ldlifeq[s][k]);
  f.maxlfeq[s] = maxl;
}

}  // namespace

void BwrToHelmholtz(int icomp, const BwrCoefficients& b, double rho_g, double tc, double dc, double r) {
  double big_a = (dc / rho_g) * (dc / rho_g);
  if (std::abs(big_a - 1.0) < 1e-10) big_a = 1.0;
  SlotWriter slot(icomp);
  for (std::size_t k = 1; k <= kBwrTerms; ++k) {
    const double t = kBwrExponents[k].e1 + 1.0;
    const double m = kBwrExponents[k].e2 - 1.0;
    const double c = b[k] * std::pow(dc, m) / std::pow(tc, t) / r;
    if (k < kBwrFirstExponential) {
      // delta d(a tau^t delta^m)/ddelta times R T rho gives b_k T^(-e1) rho^(e2).
      slot.add(Term{c / m, t, m, 0.0, 0.0});
    } else {
      add_exponential_chain(slot, c, t, m, big_a);
    }
  }
  clear_other_families(static_cast<std::size_t>(icomp), slot.count());
  PrepareHelmholtzTerms(icomp);
}

}  // namespace valmeko
