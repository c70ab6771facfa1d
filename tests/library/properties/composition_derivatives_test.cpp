#include "library/properties/composition_derivatives.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "../setup/project_blends.h"
#include "../setup/setup_test_state.h"
#include "library/eos/reducing.h"
#include "library/eos/residual_dispatch.h"
#include "library/error_sentinel.h"
#include "library/properties/composition_derivatives_fixture.h"
#include "library/setup/setup.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

class CompositionDerivativesTest : public PengRobinsonMixture {};

// Sum_i x_i n dalpha_r/dn_i = delta dalpha_r/ddelta (Euler's theorem on n alpha_r),
// and the second derivatives are symmetric, at liquid-like and gas-like states.
TEST_F(CompositionDerivativesTest, EulerSumAndSymmetryOfThePengRobinsonMixture) {
  const double states[][3] = {{280.0, 9.0, 0.3}, {320.0, 0.5, 0.6}, {250.0, 11.0, 0.9}};
  for (const auto& s : states) {
    CompVec x{};
    x[1] = s[2];
    x[2] = 1.0 - s[2];
    CompVec dadn{}, dnadn{};
    int ierr = kErrorNotSet;
    std::string herr;
    PHIDERV(kFirstLevel, s[0], s[1], x, dadn, dnadn, ierr, herr);
    ASSERT_EQ(ierr, 0) << herr;
    double tred = 0.0, dred = 0.0;
    REDTD(x, tred, dred);
    const double a01 = PHIRX(0, 1, tred / s[0], s[1] / dred, x);
    const double a00 = PHIRX(0, 0, tred / s[0], s[1] / dred, x);
    EXPECT_NEAR(x[1] * dadn[1] + x[2] * dadn[2], a01, 1e-12 * (1.0 + std::abs(a01))) << s[0];
    EXPECT_NEAR(x[1] * dnadn[1] + x[2] * dnadn[2], a00 + a01, 1e-12 * (1.0 + std::abs(a00 + a01))) << s[0];
    // The Peng-Robinson mixture always gets the full level.
    EXPECT_NEAR(MIXDERIV.d2adnn[1][2], MIXDERIV.d2adnn[2][1], 1e-12 * (1.0 + std::abs(MIXDERIV.d2adnn[1][2])));
    EXPECT_NE(MIXDERIV.dphidnj[1][1], 0.0);
  }
}

// No entry of an earlier state survives a call: every array is cleared over
// the components in use, also on the early return for T <= 0 or tiny density.
TEST_F(CompositionDerivativesTest, EveryArrayIsClearedOnEntry) {
  CompVec x{};
  x[1] = 0.4;
  x[2] = 0.6;
  for (const auto& state : {std::pair{0.0, 9.0}, std::pair{300.0, 1e-13}}) {
    MIXDERIV.xlnfi[1] = 7.0;
    MIXDERIV.dlnphiidxj[2][1] = 7.0;
    MIXDERIV.dadxij[1][2] = 7.0;
    MIXDERIV.d2adnn[2][2] = 7.0;
    MIXDERIV.dddn[2] = 7.0;
    MIXDERIV.dtdn[3] = 7.0;  // outside the components in use
    CompVec dadn{}, dnadn{};
    dadn[1] = dnadn[2] = 5.0;
    int ierr = kErrorNotSet;
    std::string herr;
    PHIDERV(kFullLevel, state.first, state.second, x, dadn, dnadn, ierr, herr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(dadn[1], 0.0);
    EXPECT_EQ(dnadn[2], 0.0);
    EXPECT_EQ(MIXDERIV.xlnfi[1], 0.0);
    EXPECT_EQ(MIXDERIV.dlnphiidxj[2][1], 0.0);
    EXPECT_EQ(MIXDERIV.dadxij[1][2], 0.0);
    EXPECT_EQ(MIXDERIV.d2adnn[2][2], 0.0);
    EXPECT_EQ(MIXDERIV.dddn[2], 0.0);
    EXPECT_EQ(MIXDERIV.dtdn[3], 7.0);
  }
  MIXDERIV.dtdn[3] = 0.0;
}

// A fresh library with one of the project's blends loaded.
template <const setup_test::ProjectBlend& kBlend>
class BlendLoaded : public setup_test::FreshLibrary {
 protected:
  void SetUp() override {
    setup_test::FreshLibrary::SetUp();
    setup_test::LoadProjectBlend(kBlend);
    ASSERT_FALSE(HasFailure());
  }
};

// The Helmholtz mixture model of R32 + R125 (R410A): Euler's theorem on
// n alpha_r, symmetric second derivatives and the Gibbs-Duhem sum of
// n d ln phi_i/dn_j, at a liquid and a vapour state; the first level agrees
// with the full level.
using HelmholtzMixtureTest = BlendLoaded<setup_test::kR410A>;

TEST_F(HelmholtzMixtureTest, EulerSumSymmetryAndGibbsDuhem) {
  const double states[][3] = {{260.0, 17.5, 0.6976}, {300.0, 0.6, 0.6976}, {280.0, 13.5, 0.3}};
  for (const auto& s : states) {
    CompVec x{};
    x[1] = s[2];
    x[2] = 1.0 - s[2];
    CompVec dadn{}, dnadn{}, dadn1{}, dnadn1{};
    int ierr = kErrorNotSet;
    std::string herr;
    PHIDERV(kFirstLevel, s[0], s[1], x, dadn1, dnadn1, ierr, herr);
    ASSERT_EQ(ierr, 0) << herr;
    PHIDERV(kFullLevel, s[0], s[1], x, dadn, dnadn, ierr, herr);
    ASSERT_EQ(ierr, 0) << herr << s[0];
    double tred = 0.0, dred = 0.0;
    REDTD(x, tred, dred);
    const double a01 = PHIRX(0, 1, tred / s[0], s[1] / dred, x);
    const double scale = 1.0 + std::abs(a01);
    EXPECT_NEAR(x[1] * dadn[1] + x[2] * dadn[2], a01, 1e-12 * scale) << s[0];
    for (std::size_t i = 1; i <= 2; ++i) EXPECT_NEAR(dnadn[i], dnadn1[i], 1e-13 * (1.0 + std::abs(dnadn[i])));
    const MixDeriv& m = MIXDERIV;
    EXPECT_NEAR(m.d2adnn[1][2], m.d2adnn[2][1], 1e-10 * (1.0 + std::abs(m.d2adnn[1][2]))) << s[0];
    EXPECT_NEAR(m.dphidnj[1][2], m.dphidnj[2][1], 1e-10 * (1.0 + std::abs(m.dphidnj[1][2]))) << s[0];
    for (std::size_t j = 1; j <= 2; ++j) {
      EXPECT_NEAR(x[1] * m.dphidnj[1][j] + x[2] * m.dphidnj[2][j], 0.0, 1e-10) << s[0];
    }
    // sum x_i n dP/dn_i = rho (dP/drho)_T.
    const double rt = GASCONST.rxgas * s[0];
    const double a02 = PHIRX(0, 2, tred / s[0], s[1] / dred, x);
    const double dpdrho = rt * (1.0 + 2.0 * a01 + a02);
    EXPECT_NEAR(x[1] * m.dpdn[1] + x[2] * m.dpdn[2], s[1] * dpdrho, 1e-10 * s[1] * std::abs(dpdrho)) << s[0];
  }
}

// The composition derivatives of ln f against central differences in the mole numbers.
TEST_F(HelmholtzMixtureTest, FugacityDerivativesAgreeWithDifferences) {
  CompVec x{};
  x[1] = 0.6976;
  x[2] = 0.3024;
  const double T = 270.0, D = 13.0;
  CompVec dadn{}, dnadn{};
  int ierr = 0;
  std::string herr;
  PHIDERV(kFullLevel, T, D, x, dadn, dnadn, ierr, herr);
  ASSERT_EQ(ierr, 0) << herr;
  const MixDeriv saved = MIXDERIV;
  // n d2(n alpha_r)/dn_i dn_j at constant T, V from dnadn of perturbed mole numbers.
  const double h = 1e-5;
  for (std::size_t j = 1; j <= 2; ++j) {
    CompVec up{}, down{};
    for (std::size_t k = 1; k <= 2; ++k) up[k] = down[k] = x[k];
    up[j] += h;
    down[j] -= h;
    const double nu = 1.0 + h, nd = 1.0 - h;
    CompVec xu{}, xd{}, a{}, nau{}, nad{};
    for (std::size_t k = 1; k <= 2; ++k) {
      xu[k] = up[k] / nu;
      xd[k] = down[k] / nd;
    }
    PHIDERV(kFirstLevel, T, D * nu, xu, a, nau, ierr, herr);
    PHIDERV(kFirstLevel, T, D * nd, xd, a, nad, ierr, herr);
    for (std::size_t i = 1; i <= 2; ++i) {
      const double fd = (nau[i] - nad[i]) / (2.0 * h);
      EXPECT_NEAR(saved.d2adnn[i][j], fd, 1e-6 * (1.0 + std::abs(fd))) << i << j;
    }
  }
}

// The store after a call is the store that call leaves on a zeroed store,
// whatever an earlier call put there: a full level after a full level of
// another composition that has one component absent, a first level after a
// full level, and a full level after a mixture with an absent component.
// (A full level of a complete mixture writes every entry and clears nothing;
// every other way must clear.)
using TernaryMixtureTest = BlendLoaded<setup_test::kR407C>;

TEST_F(TernaryMixtureTest, NoEntryOfAnEarlierCallSurvives) {
  struct Call {
    int level;
    double T, D;
    std::array<double, 3> x;
  };
  const Call full{kFullLevel, 250.0, 15.0, {0.3, 0.3, 0.4}};
  const Call full_vapour{kFullLevel, 300.0, 0.5, {0.2, 0.5, 0.3}};
  const Call first{kFirstLevel, 250.0, 15.0, {0.3, 0.3, 0.4}};
  const Call absent{kFullLevel, 400.0, 8.0, {0.55, 0.45, 0.0}};
  const struct {
    Call earlier, call;
  } cases[] = {{full, absent}, {full, first}, {absent, full_vapour}, {full_vapour, full}};
  const auto run = [](const Call& c) {
    CompVec x{}, dadn{}, dnadn{};
    for (std::size_t i = 0; i < 3; ++i) x[i + 1] = c.x[i];
    int ierr = kErrorNotSet;
    std::string herr;
    PHIDERV(c.level, c.T, c.D, x, dadn, dnadn, ierr, herr);
    EXPECT_EQ(ierr, 0) << herr;
  };
  for (const auto& k : cases) {
    MIXDERIV = MixDeriv{};
    run(k.call);
    const MixDeriv alone = MIXDERIV;
    run(k.earlier);
    run(k.call);
    EXPECT_EQ(std::memcmp(&alone, &MIXDERIV, sizeof(MixDeriv)), 0)
        << "level " << k.call.level << " at " << k.call.T << " K after level " << k.earlier.level << " at "
        << k.earlier.T << " K";
  }
  // After a complete mixture, the absent component's entries are 0 and the others are not.
  run(full);
  run(absent);
  EXPECT_EQ(MIXDERIV.dpdn[3], 0.0);
  EXPECT_EQ(MIXDERIV.d2adnn[3][1], 0.0);
  EXPECT_EQ(MIXDERIV.dlnphiidxj[3][2], 0.0);
  EXPECT_NE(MIXDERIV.dpdn[1], 0.0);
  EXPECT_NE(MIXDERIV.d2adnn[2][1], 0.0);
}

}  // namespace
}  // namespace valmeko
