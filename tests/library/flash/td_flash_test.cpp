// Flashes at given temperature and density: the two-phase worker against a
// published saturation state of R134a and against quality states of R410A,
// its reuse of the last result, and its input errors.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "flash_fixtures.h"
#include "library/flash/quality_flash.h"
#include "library/flash/td_flash.h"
#include "library/saturation/saturation.h"
#include "../setup/setup_test_state.h"

namespace valmeko {
namespace {

using flash_test::ExpectSwitchesAtRest;
using flash_test::State;

State Tdfl2(double T, double D, const CompVec& z) {
  State r;
  r.T = T;
  TDFL2(r.T, D, z, r.P, r.Dl, r.Dv, r.x, r.y, r.q, r.ierr, r.herr);
  return r;
}

State TqFlash(double T, double q, const CompVec& z) {
  State r;
  r.T = T;
  TQFLSH(T, q, z, 1, r.P, r.D, r.Dl, r.Dv, r.x, r.y, r.e, r.h, r.s, r.Cv, r.Cp, r.w, r.ierr, r.herr);
  return r;
}

// Bulk density of quality q between the saturated densities.
double BulkDensity(double q, double Dl, double Dv) { return 1.0 / ((1.0 - q) / Dl + q / Dv); }

class TdFlashR134a : public setup_test::FreshLibrary {
 protected:
  void SetUp() override {
    FreshLibrary::SetUp();
    ASSERT_TRUE(testing::LoadProjectFluid("R134A.FLD"));
  }
};

// A pure fluid gives the saturation state at T, with the quality from the
// lever rule on specific volumes.
TEST_F(TdFlashR134a, TwoPhaseStateIsThePublishedSaturationState) {
  using namespace flash_test;
  for (double q : {0.0, 0.3, 0.9}) {
    const double D = BulkDensity(q, kR134aSatDl, kR134aSatDv);
    const State r = Tdfl2(kR134aSatT, D, testing::PureComposition());
    ExpectSwitchesAtRest("TDFL2");
    ASSERT_EQ(r.ierr, 0) << r.herr;
    EXPECT_NEAR(r.P, kR134aSatP, 2e-6 * kR134aSatP) << q;
    EXPECT_NEAR(r.Dl, kR134aSatDl, 2e-6 * kR134aSatDl) << q;
    EXPECT_NEAR(r.Dv, kR134aSatDv, 2e-6 * kR134aSatDv) << q;
    EXPECT_NEAR(r.q, q, 1e-5) << q;
  }
}

TEST_F(TdFlashR134a, InputErrorsAndReuseOfTheLastResult) {
  const CompVec z = testing::PureComposition();
  const State good = Tdfl2(280.0, 2.0, z);
  ASSERT_EQ(good.ierr, 0) << good.herr;
  for (const auto& [T, D] : {std::pair{280.0, 0.0}, std::pair{280.0, -1.0}, std::pair{0.0, 2.0}}) {
    const State bad = Tdfl2(T, D, z);
    EXPECT_EQ(bad.ierr, 143) << T << " " << D;
    EXPECT_EQ(setup_test::trimmed(bad.herr), "[TDFL2 error 143] Input value equal to or less than zero.");
    ExpectSwitchesAtRest("TDFL2 error");
  }
  // A negative temperature loads the stored state of the last good call (the
  // failed ones above left it alone) and is not an error.
  State reuse = Tdfl2(-280.0, 2.0, z);
  EXPECT_EQ(reuse.T, 280.0);
  EXPECT_EQ(reuse.ierr, 0) << reuse.herr;
  EXPECT_DOUBLE_EQ(reuse.P, good.P);
  EXPECT_DOUBLE_EQ(reuse.q, good.q);
}

class TdFlashR410A : public setup_test::FreshLibrary {};

// Quality states of TQFLSH come back from their bulk density with the same
// pressure, quality and phase compositions. The pressure iteration stops once
// ln(bulk density / D) is below a tolerance that has grown to 1e-6 by its
// fifteenth pass (a near-azeotrope needs about that many).
TEST_F(TdFlashR410A, QualityStatesRoundTripThroughDensity) {
  const CompVec z = flash_test::LoadR410A();
  for (double T : {260.0, 300.0}) {
    for (double q : {0.05, 0.3, 0.7}) {
      const std::string where = "T " + std::to_string(T) + " q " + std::to_string(q);
      const State tq = TqFlash(T, q, z);
      ASSERT_EQ(tq.ierr, 0) << where << ": " << tq.herr;
      const State r = Tdfl2(T, tq.D, z);
      ExpectSwitchesAtRest(where);
      ASSERT_EQ(r.ierr, 0) << where << ": " << r.herr;
      EXPECT_NEAR(r.P, tq.P, 1e-6 * tq.P) << where;
      EXPECT_NEAR(r.q, q, 1e-6) << where;
      EXPECT_NEAR(BulkDensity(r.q, r.Dl, r.Dv), tq.D, 1e-6 * tq.D) << where;
      EXPECT_NEAR(r.x[1], tq.x[1], 1e-6) << where;
      EXPECT_NEAR(r.y[1], tq.y[1], 1e-6) << where;
    }
  }
}

// A density above the bubble-point liquid density is not two-phase.
TEST_F(TdFlashR410A, CompressedLiquidIsRejected) {
  const CompVec z = flash_test::LoadR410A();
  const State bubble = TqFlash(280.0, 0.0, z);
  ASSERT_EQ(bubble.ierr, 0) << bubble.herr;
  const State r = Tdfl2(280.0, 1.05 * bubble.Dl, z);
  EXPECT_EQ(r.ierr, 226);
  EXPECT_EQ(setup_test::trimmed(r.herr), "[TDFL2 error 226] 2-phase iteration did not converge.");
  ExpectSwitchesAtRest("compressed liquid");
}

}  // namespace
}  // namespace valmeko
