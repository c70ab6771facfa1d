// The nonanalytic terms of the Helmholtz term sum, every derivative order
// against a second derivation of the term's derivatives that shares nothing
// with the term sum's (which composes the term in Taylor series of both
// variables): psi and the powers of tau and delta split into a tau and a delta
// factor, and Dl = theta^2 + Bc (u^2)^ae is a quadratic in tau, so every
// derivative follows from series in delta alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "../setup/setup_test_state.h"
#include "library/eos/feq_loader.h"
#include "library/eos/feq_terms.h"
#include "library/eos/phihlm.h"
#include "library/services/lib_flags.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

// Taylor coefficients c[n] = f^(n) / n!, n = 0..3, of a function of one variable.
using Series = std::array<double, 4>;

Series operator*(const Series& a, const Series& b) {
  Series r{};
  for (int n = 0; n < 4; ++n) {
    for (int k = 0; k <= n; ++k) r[n] += a[k] * b[n - k];
  }
  return r;
}
Series operator*(double x, Series a) {
  for (double& c : a) c *= x;
  return a;
}
Series operator+(Series a, const Series& b) {
  for (int n = 0; n < 4; ++n) a[n] += b[n];
  return a;
}

// c (x0 + h)^p about x0 from lead = c x0^p; with x0 = u and lead = c |u|^p, the
// series of c |u|^p (|u + h| = |u| + sign(u) h).
Series binomial(double lead, double p, double x0) {
  Series r{lead};
  for (int n = 1; n < 4; ++n) r[n] = r[n - 1] * (p - n + 1) / (n * x0);
  return r;
}

// lead exp(alpha h + gamma h^2).
Series gaussian(double lead, double alpha, double gamma) {
  return lead * Series{1.0, alpha, 0.5 * alpha * alpha + gamma, alpha * (alpha * alpha / 6.0 + gamma)};
}

// g^p (n g0 f_n = sum_k ((p + 1) k - n) g_k f_(n-k)).
Series power(const Series& g, double p) {
  Series f{std::pow(g[0], p)};
  for (int n = 1; n < 4; ++n) {
    double s = 0.0;
    for (int k = 1; k <= n; ++k) s += ((p + 1.0) * k - n) * g[k] * f[n - k];
    f[n] = s / (n * g[0]);
  }
  return f;
}

double off_zero(double x) { return std::abs(x) < 1e-10 ? (x < 0.0 ? -1e-10 : 1e-10) : x; }

// tau^i delta^j d^(i+j) v / (dtau^i ddelta^j) of nonanalytic term k of slot 1,
// v = a tau^t delta^d Dl^b psi with u = delta - 1 and w = 1 - tau kept 1e-10
// from 0, theta = w + Ac |u|^(1/beta), Dl = theta^2 + Bc (u^2)^ae and
// psi = exp(-Cn u^2 - D (tau - 1)^2); i, j = 0..3.
double term_by_formula(int k, int i, int j, double tau, double delta) {
  const FeqTerms& f = *FEQTERMS;
  const double a = f.afeq[1][k], t = f.tifeq[1][k], d = f.difeq[1][k], b = f.alphafeq[1][k];
  const double beta = f.betafeq[1][k], ac = f.gammafeq[1][k], cn = f.deltafeq[1][k];
  const double dd = f.p10feq[1][k], bc = f.p11feq[1][k], ae = f.p12feq[1][k];
  const double u = off_zero(delta - 1.0), w = off_zero(1.0 - tau);
  // In h = tau - tau0: tau^t exp(-D (w - h)^2); in delta: delta^d exp(-Cn u^2).
  const Series tau_part = binomial(std::pow(tau, t), t, tau) * gaussian(std::exp(-dd * w * w), 2.0 * dd * w, -dd);
  const Series delta_part = binomial(std::pow(delta, d), d, delta) * gaussian(std::exp(-cn * u * u), -2.0 * cn * u, -cn);
  // theta = (w - h) + th(delta): Dl = A0 + A1 h + h^2 with A0 = th'^2 + Bc |u|^(2 ae), A1 = -2 th', th' = th + w.
  Series theta = binomial(ac * std::pow(std::abs(u), 1.0 / beta), 1.0 / beta, u);
  theta[0] += w;
  const Series a0 = theta * theta + binomial(bc * std::pow(std::abs(u), 2.0 * ae), 2.0 * ae, u);
  const Series a1 = -2.0 * theta;
  // Coefficients of h^0..3 of (A0 + A1 h + h^2)^b.
  const double c2 = b * (b - 1.0) / 2.0, c3 = c2 * (b - 2.0) / 3.0;
  const std::array<Series, 4> rows = {power(a0, b), b * (power(a0, b - 1.0) * a1),
                                      c2 * (power(a0, b - 2.0) * (a1 * a1)) + b * power(a0, b - 1.0),
                                      c3 * (power(a0, b - 3.0) * (a1 * a1 * a1)) + (2.0 * c2) * (power(a0, b - 2.0) * a1)};
  Series in_delta{};
  for (int p = 0; p <= i; ++p) in_delta = in_delta + tau_part[i - p] * rows[p];
  const Series v = a * (in_delta * delta_part);
  const double factorial[] = {1.0, 1.0, 2.0, 6.0};
  return v[j] * factorial[i] * factorial[j] * std::pow(tau, i) * std::pow(delta, j);
}

class NonanalyticTerms : public setup_test::FreshLibrary {
 protected:
  void SetUp() override {
    FreshLibrary::SetUp();
    FLDCONST.nc = 1;
    FLDCONST.ifluidid.fill(0);
    LIBFLAGS.lcache1 = true;
  }
};

// Slot 1 holding the file's equation with every term but k switched off.
void keep_only(const std::string& file, int k) {
  int ierr = 0;
  std::string herr;
  if (file.rfind("feq_", 0) == 0) {
    feq_test::load_fixture(file, 1, ierr, herr);
  } else {
    feq_test::load_fluid(file, 1, ierr, herr);
  }
  ASSERT_EQ(ierr, 0) << herr;
  for (int n = 1; n <= FEQTERMS->nfeqterms[1]; ++n) {
    if (n != k) FEQTERMS->afeq[1][n] = 0.0;
  }
  PrepareHelmholtzTerms(1);
}

TEST_F(NonanalyticTerms, EveryOrderOfEveryTermMatchesTheFormula) {
  // Carbon dioxide and water (ae = 3.5), and a fixture term with (u^2)^2.2.
  // States near the critical point on each side of tau = 1 and delta = 1,
  // at it (both shifts 1e-10), farther away, and along a density iteration
  // and a temperature iteration (one variable kept).
  const double states[][2] = {{1.0, 1.0},     {1.002, 1.05},  {0.998, 0.95}, {1.0005, 0.999}, {0.97, 1.3},
                              {1.05, 0.6},    {1.05, 0.62},   {1.04, 0.62},  {1.2, 2.5},      {0.999, 1.0 + 5e-11},
                              {1.0 - 1e-11, 1.2}};
  for (const char* file : {"CO2.FLD", "WATER.FLD", "feq_nonanalytic.fld"}) {
    keep_only(file, 0);
    const int first = FEQTERMS->nfeqpoly[1] + FEQTERMS->nfeqgauss[1] + 1;
    const int last = FEQTERMS->nfeqpoly[1] + FEQTERMS->nfeqcrt[1];
    ASSERT_GT(last, first);  // at least two nonanalytic terms
    for (int k = first; k <= last; ++k) {
      keep_only(file, k);
      // With the cache, the orders rising (each state's expansion widened step by
      // step, as a flash asks) and falling (every order from the widest one);
      // without it, each order from the smallest expansion holding it.
      for (int pass = 0; pass < 3; ++pass) {
        LIBFLAGS.lcache1 = pass < 2;
        for (const auto& s : states) {
          for (int m = 0; m < 16; ++m) {
            const int n = pass == 0 ? m : 15 - m;
            const int i = n / 4, j = n % 4;
            SCOPED_TRACE(std::string(file) + " term " + std::to_string(k) + " tau " + std::to_string(s[0]) +
                         " delta " + std::to_string(s[1]) + " order (" + std::to_string(i) + ", " +
                         std::to_string(j) + ")");
            const double expected = term_by_formula(k, i, j, s[0], s[1]);
            ASSERT_TRUE(std::isfinite(expected));
            EXPECT_NEAR(PHIHLM(1, i, j, s[0], s[1]), expected, 1e-12 * std::max(std::abs(expected), 1e-300));
          }
        }
      }
      LIBFLAGS.lcache1 = true;
    }
  }
}

}  // namespace
}  // namespace valmeko
