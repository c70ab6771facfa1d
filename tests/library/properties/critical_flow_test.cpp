// Critical flow against its definition: the throat lies on the stagnation
// isentrope, its enthalpy drop equals the kinetic energy at sonic speed, and a
// near-ideal gas follows the ideal-gas nozzle relations.
#include "library/properties/critical_flow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "library/error_sentinel.h"
#include "library/flash/caloric_flash.h"
#include "library/flash/tp_flash.h"
#include "library/properties/standard_set.h"
#include "library/services/message_numbers.h"
#include "properties_fixture.h"

namespace valmeko::testing {
namespace {

constexpr double kMolarMassN2 = 28.01348;  // g/mol

class CriticalFlow : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(LoadProjectFluid("NITROGEN.FLD")); }
  CompVec x = PureComposition();
};

TEST_F(CriticalFlow, ThroatIsSonicOnTheStagnationIsentrope) {
  const double T = 300.0, P = 100.0;
  double Cs = 0, Ts = 0, Ds = 0, Ps = 0, ws = 0;
  int ierr = kErrorNotSet;
  std::string herr;
  CSTAR(T, P, 0.0, x, Cs, Ts, Ds, Ps, ws, ierr, herr);
  ASSERT_EQ(ierr, 0) << herr;
  double D0 = 0, Dl = 0, Dv = 0, q = 0, e = 0, h0 = 0, s0 = 0, cv = 0, cp = 0, w0 = 0;
  CompVec xl{}, xv{};
  TPFLSH(T, P, x, D0, Dl, Dv, xl, xv, q, e, h0, s0, cv, cp, w0, ierr, herr);
  double Pt = 0, et = 0, ht = 0, st = 0, cvt = 0, cpt = 0, wt = 0, jt = 0;
  PROPSTD(Ts, Ds, x, Pt, et, ht, st, cvt, cpt, wt, jt);
  EXPECT_NEAR(st, s0, 1e-8);
  EXPECT_NEAR(Pt, Ps, 1e-9 * Ps);
  EXPECT_NEAR(wt, ws, 1e-9 * ws);
  EXPECT_NEAR(ht + ws * ws * kMolarMassN2 / 2000.0, h0, 1e-7 * std::abs(h0));
  // Nitrogen at 100 kPa is nearly ideal with k = 7/5: Ts = 2T/(k+1), Cs = sqrt(k) (2/(k+1))^((k+1)/(2(k-1))).
  const double k = 1.4;
  EXPECT_NEAR(Ts, 2.0 * T / (k + 1.0), 0.5);
  EXPECT_NEAR(Cs, std::sqrt(k) * std::pow(2.0 / (k + 1.0), (k + 1.0) / (2.0 * (k - 1.0))), 2e-3);
}

TEST_F(CriticalFlow, ApproachVelocityAddsItsKineticEnergy) {
  // With approach velocity v the state (T, P) carries v^2 M / 2000 more energy
  // on the same isentrope, so the throat lies at a higher temperature.
  double Cs0 = 0, Ts0 = 0, Ds0 = 0, Ps0 = 0, ws0 = 0, Cs = 0, Ts = 0, Ds = 0, Ps = 0, ws = 0;
  int ierr = 0;
  std::string herr;
  CSTAR(300.0, 500.0, 0.0, x, Cs0, Ts0, Ds0, Ps0, ws0, ierr, herr);
  CSTAR(300.0, 500.0, 50.0, x, Cs, Ts, Ds, Ps, ws, ierr, herr);
  ASSERT_EQ(ierr, 0) << herr;
  EXPECT_GT(Ts, Ts0);
  double P = 0, e = 0, h = 0, s = 0, cv = 0, cp = 0, w = 0, jt = 0, h0 = 0;
  PROPSTD(Ts, Ds, x, P, e, h, s, cv, cp, w, jt);
  PROPSTD(Ts0, Ds0, x, P, e, h0, s, cv, cp, w, jt);
  EXPECT_NEAR(h + (ws * ws - 2500.0) * kMolarMassN2 / 2000.0, h0 + ws0 * ws0 * kMolarMassN2 / 2000.0,
              1e-6 * std::abs(h0));
}

TEST_F(CriticalFlow, InvalidInputs) {
  double Cs = 1, Ts = 1, Ds = 1, Ps = 1, ws = 1;
  int ierr = kErrorNotSet;
  std::string herr = "kept";
  CSTAR(300.0, 0.0, 0.0, x, Cs, Ts, Ds, Ps, ws, ierr, herr);
  EXPECT_EQ(ierr, kErrorNotSet);
  EXPECT_EQ(Cs + Ts + Ds + Ps + ws, 0.0);
  double P = 100.0, G = 1, T0 = 0, P0 = 0, Ma = 1, v = 1, Tt = 0, Pt = 0;
  MASSFLUX(300.0, P, x, 0.5, 1.0, G, Cs, T0, P0, Ma, v, Tt, Pt, ierr, herr);
  EXPECT_EQ(ierr, kIterationNotConverged);
  EXPECT_EQ(herr.substr(0, 41), "[MASSFLUX error 151] Iteration failed to ");
  EXPECT_EQ(G + Cs + Ma + v, 0.0);
}

TEST(CriticalFlowLiquid, ExpandingLiquidReachesTwoPhaseAndFails) {
  ASSERT_TRUE(LoadProjectFluid("R134A.FLD"));
  const CompVec x = PureComposition();
  double Cs = 0, Ts = 0, Ds = 0, Ps = 0, ws = 0;
  int ierr = 0;
  std::string herr;
  CSTAR(300.0, 3000.0, 0.0, x, Cs, Ts, Ds, Ps, ws, ierr, herr);
  EXPECT_EQ(ierr, kIterationNotConverged);
}

TEST_F(CriticalFlow, NozzleMassFluxAgreesWithTheStagnationState) {
  {
    double P = 0, D = 0, Dl = 0, Dv = 0, q = 0, e = 0, h = 0, s = 0, cv = 0, cp = 0, w = 0;
    CompVec a{}, b{};
    int ierr = 0;
    std::string herr;
    TPFLSH(300.0, 400.0, x, D, Dl, Dv, a, b, q, e, h, s, cv, cp, w, ierr, herr);
    ASSERT_EQ(ierr, 0) << herr;
    TSFLSH(280.0, s, x, kHigherRoot, P, D, Dl, Dv, a, b, q, e, h, cv, cp, w, ierr, herr);
    ASSERT_EQ(ierr, 0) << herr;
  }
  double P = 400.0, G = 0, Cs = 0, T0 = 0, P0 = 0, Ma = 0, v = 0, Tt = 0, Pt = 0;
  const double beta = 0.4, r = 0.6;
  int ierr = kErrorNotSet;
  std::string herr;
  MASSFLUX(300.0, P, x, beta, r, G, Cs, T0, P0, Ma, v, Tt, Pt, ierr, herr);
  ASSERT_EQ(ierr, 0) << herr;
  // The throat from the stagnation state is that of CSTAR.
  double Cs2 = 0, Ts = 0, Ds = 0, Ps = 0, ws = 0;
  CSTAR(T0, P0, 0.0, x, Cs2, Ts, Ds, Ps, ws, ierr, herr);
  EXPECT_NEAR(Cs, Cs2, 1e-6);
  EXPECT_NEAR(Tt, Ts, 1e-4);
  EXPECT_NEAR(Pt, Ps, 1e-5 * Ps);
  EXPECT_NEAR(G, Ds * ws * kMolarMassN2, 1e-5 * G);
  // Mass balance between inlet and throat, and the measured temperature.
  const double T_static = (300.0 - r * T0) / (1.0 - r);
  double D_static = 0, Dl = 0, Dv = 0, q = 0, e = 0, h = 0, s = 0, cv = 0, cp = 0, w = 0;
  CompVec a{}, b{};
  TPFLSH(T_static, P, x, D_static, Dl, Dv, a, b, q, e, h, s, cv, cp, w, ierr, herr);
  EXPECT_NEAR(D_static * v * kMolarMassN2, G * beta * beta, 1e-5 * G);
  EXPECT_NEAR(Ma, v / w, 1e-8);
}

}  // namespace
}  // namespace valmeko::testing
