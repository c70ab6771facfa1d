// The nonanalytic terms of the Helmholtz term sum, every derivative order
// against the term's formula composed step by step in truncated Taylor series
// of both variables (an evaluation that shares nothing with the term sum's
// own, which uses that Dl is a quadratic in tau).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "library/eos/feq_loader.h"
#include "library/eos/feq_terms.h"
#include "library/eos/phihlm.h"
#include "library/eos/taylor_jet.h"
#include "library/setup/lib_flags.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

// tau^i delta^j d^(i+j) v / (dtau^i ddelta^j) of the nonanalytic term k of slot 1,
// from its formula: u = delta - 1 and w = 1 - tau kept at least 1e-10 from 0,
// theta = w + Ac |u|^(1/beta), Dl = theta^2 + Bc (u^2)^ae,
// v = a tau^t delta^d Dl^b exp(-Cn u^2 - D (tau - 1)^2).
double term_by_formula(int k, int i, int j, double tau, double delta) {
  const FeqTerms& f = FEQTERMS;
  const double u0 = std::abs(delta - 1.0) < 1e-10 ? (delta < 1.0 ? -1e-10 : 1e-10) : delta - 1.0;
  const double w0 = std::abs(1.0 - tau) < 1e-10 ? (tau > 1.0 ? -1e-10 : 1e-10) : 1.0 - tau;
  Jet u = constant(u0, 3, 3);
  u.c[0][1] = 1.0;
  Jet w = constant(w0, 3, 3);
  w.c[1][0] = -1.0;
  const Jet abs_u = (u0 < 0.0 ? -1.0 : 1.0) * u;
  const Jet theta = w + f.gammafeq[1][k] * power(abs_u, 1.0 / f.betafeq[1][k]);
  const Jet dl = theta * theta + f.p11feq[1][k] * power(u * u, f.p12feq[1][k]);
  const Jet psi = exponential((-f.deltafeq[1][k]) * (u * u) + (-f.p10feq[1][k]) * (w * w));
  const Jet v = f.afeq[1][k] * (power(tau_variable(tau, 3, 3), f.tifeq[1][k]) *
                                power(delta_variable(delta, 3, 3), f.difeq[1][k]) * power(dl, f.alphafeq[1][k]) * psi);
  const double factorial[] = {1.0, 1.0, 2.0, 6.0};
  return v.c[i][j] * factorial[i] * factorial[j] * std::pow(tau, i) * std::pow(delta, j);
}

class NonanalyticTerms : public ::testing::Test {
 protected:
  void SetUp() override {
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
  for (int n = 1; n <= FEQTERMS.nfeqterms[1]; ++n) {
    if (n != k) FEQTERMS.afeq[1][n] = 0.0;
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
    const int first = FEQTERMS.nfeqpoly[1] + FEQTERMS.nfeqgauss[1] + 1;
    const int last = FEQTERMS.nfeqpoly[1] + FEQTERMS.nfeqcrt[1];
    ASSERT_GT(last, first);  // at least two nonanalytic terms
    for (int k = first; k <= last; ++k) {
      keep_only(file, k);
      // With the cache, highest orders first, so that the delta orders are read
      // from the table of every tau order; without it, each order on its own.
      for (bool cache : {true, false}) {
        LIBFLAGS.lcache1 = cache;
        for (const auto& s : states) {
          for (int n = 15; n >= 0; --n) {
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
