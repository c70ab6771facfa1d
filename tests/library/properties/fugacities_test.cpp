#include "library/properties/fugacities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "../setup/project_blends.h"
#include "../setup/setup_test_state.h"
#include "library/eos/reducing.h"
#include "library/eos/residual_dispatch.h"
#include "library/error_sentinel.h"
#include "library/properties/composition_derivatives_fixture.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/model_numbers.h"
#include "library/setup/setup.h"

namespace valmeko {
namespace {

class FugacitiesTest : public PengRobinsonMixture {};

// The analytic fugacities agree with the central differences in mole numbers.
TEST_F(FugacitiesTest, AnalyticAndNumericalFugacitiesAgree) {
  const double states[][3] = {{280.0, 9.0, 0.3}, {320.0, 0.5, 0.6}, {250.0, 11.0, 0.99995}, {300.0, 2.0, 5e-5}};
  for (const auto& s : states) {
    CompVec x{};
    x[1] = s[2];
    x[2] = 1.0 - s[2];
    CompVec f{}, fn{};
    int ierr = kErrorNotSet;
    std::string herr;
    FUGX(s[0], s[1], x, f, ierr, herr);
    ASSERT_EQ(ierr, 0) << herr;
    FUGNUM(s[0], s[1], x, fn);
    for (std::size_t i = 1; i <= 2; ++i) EXPECT_NEAR(f[i] / fn[i], 1.0, 1e-7) << s[0] << " " << i;
  }
}

// Ideal-gas limit, pure fluid, zero fraction and the low-density guard.
TEST_F(FugacitiesTest, LimitsAndGuards) {
  CompVec x{};
  x[1] = 0.5;
  x[2] = 0.5;
  CompVec f{}, phi{}, mu{};
  int ierr = 0;
  std::string herr;
  const double T = 400.0, D = 1e-7;
  FUGX(T, D, x, f, ierr, herr);
  EXPECT_NEAR(f[1] / (0.5 * D * kStandardGasConstant * T), 1.0, 1e-6);

  CompVec pure{};
  pure[1] = 1.0;
  LIBFLAGS.imodel[1] = kModelPr3;  // the component's own Peng-Robinson equation
  const double Dp = 0.5;
  FUGX(300.0, Dp, pure, f, ierr, herr);
  double tred = 0.0, dred = 0.0;
  REDTD(pure, tred, dred);
  const double a00 = PHIRX(0, 0, tred / 300.0, Dp / dred, pure), a01 = PHIRX(0, 1, tred / 300.0, Dp / dred, pure);
  EXPECT_NEAR(f[1], Dp * kStandardGasConstant * 300.0 * std::exp(a00 + a01), 1e-9 * f[1]);
  EXPECT_EQ(f[2], 0.0);
  FUGPHI(300.0, Dp, pure, phi, ierr, herr);
  EXPECT_NEAR(phi[1], std::exp(a00 + a01) / (1.0 + a01), 1e-9);
  EXPECT_EQ(phi[2], 1.0);
  LIBFLAGS.imodel[1] = 0;

  f[1] = 3.0;
  FUGX(300.0, 1e-41, x, f, ierr, herr);
  EXPECT_EQ(ierr, kIterationNotConverged);
  EXPECT_EQ(f[1], 0.0);
  FUGPHI(300.0, 1e-41, x, phi, ierr, herr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(phi[1], 1.0);
  CHMPOT(300.0, 1e-41, x, mu, ierr, herr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(mu[2], -9999960.0);
}

// The same agreement for the Helmholtz mixture model of R32 + R125.
class HelmholtzFugacitiesTest : public setup_test::FreshLibrary {
 protected:
  void SetUp() override {
    setup_test::FreshLibrary::SetUp();
    setup_test::LoadProjectBlend(setup_test::kR410A);
    ASSERT_FALSE(HasFailure());
  }
};

// d(n alpha_r)/dn_i by a Richardson-extrapolated central difference at
// constant T and V: independent truth for the analytic derivative.
double richardson_dnadn(double T, double D, const CompVec& x, std::size_t i) {
  auto n_alpha = [&](double d) {
    CompVec xp{};
    for (std::size_t k = 1; k <= 2; ++k) xp[k] = (x[k] + (k == i ? d : 0.0)) / (1.0 + d);
    double tred = 0.0, dred = 0.0;
    REDTD(xp, tred, dred);
    return (1.0 + d) * PHIRX(0, 0, tred / T, D * (1.0 + d) / dred, xp);
  };
  auto central = [&](double h) { return (n_alpha(h) - n_alpha(-h)) / (2.0 * h); };
  const double h = std::min(2e-3, 0.5 * x[i]);
  return (4.0 * central(h / 2.0) - central(h)) / 3.0;
}

// Liquid and vapour states; in the liquid the third derivatives of n alpha_r
// are large, so the fixed step of FUGNUM carries a truncation error of a few
// 1e-7 there, while the analytic value matches the extrapolated difference.
TEST_F(HelmholtzFugacitiesTest, AnalyticAndNumericalFugacitiesAgree) {
  struct Case {
    double t, d, x1, tolerance;
  };
  const Case cases[] = {{260.0, 16.5, 0.6976, 2e-6}, {300.0, 0.6, 0.6976, 1e-8},
                        {280.0, 13.0, 0.3, 2e-6},   {250.0, 1.0, 5e-5, 1e-7}};
  for (const Case& c : cases) {
    CompVec x{};
    x[1] = c.x1;
    x[2] = 1.0 - c.x1;
    CompVec f{}, fn{};
    int ierr = kErrorNotSet;
    std::string herr;
    FUGX(c.t, c.d, x, f, ierr, herr);
    ASSERT_EQ(ierr, 0) << herr;
    FUGNUM(c.t, c.d, x, fn);
    for (std::size_t i = 1; i <= 2; ++i) {
      EXPECT_NEAR(f[i] / fn[i], 1.0, c.tolerance) << c.t << " " << i;
      const double expected = x[i] * c.d * GASCONST.rxgas * c.t * std::exp(richardson_dnadn(c.t, c.d, x, i));
      EXPECT_NEAR(f[i] / expected, 1.0, 1e-8) << c.t << " " << i;
    }
  }
}

}  // namespace
}  // namespace valmeko
