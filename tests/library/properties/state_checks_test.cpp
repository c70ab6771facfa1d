// Checks of single-phase states against the two-phase region and the final
// check of flash results.
#include <gtest/gtest.h>

#include <string>

#include "../setup/project_blends.h"
#include "../setup/setup_test_state.h"
#include "library/error_sentinel.h"
#include "library/properties/pressure.h"
#include "library/properties/state_checks.h"
#include "library/saturation/phase_codes.h"
#include "library/services/flash_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"
#include "platform/fixed_text.h"
#include "properties_fixture.h"

namespace valmeko::testing {
namespace {

class StateChecksTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(LoadProjectFluid("R134A.FLD")); }
  CompVec x = PureComposition();
  double dtest = -1.0;
  int ierr = kErrorNotSet;
  std::string herr;
};

TEST_F(StateChecksTest, StatesOutsideTheTwoPhaseDomePass) {
  const double Tc = FLDCONST.tcrit[1], Dtl = FLDCONST.dtpn[1];
  for (const auto& [T, D] : {std::pair{300.0, Dtl}, std::pair{Tc, 5.0}, std::pair{Tc + 20.0, 5.0}}) {
    CHECKSTATE(kPhaseNotGiven, kPhaseNotGiven, T, D, x, dtest, ierr, herr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(dtest, 0.0);
  }
  // A compressed liquid above the liquid-side bound returns with the bound.
  CHECKSTATE(kPhaseLiquid, kPhaseNotGiven, 250.0, 14.2, x, dtest, ierr, herr);
  EXPECT_EQ(ierr, 0);
  const double theta = (250.0 - FLDCONST.ttpn[1]) / (Tc - FLDCONST.ttpn[1]);
  const double f = 1.03 - 0.476 * theta;
  EXPECT_DOUBLE_EQ(dtest, FLDCONST.dcrit[1] + (Dtl - FLDCONST.dcrit[1]) * f);
  // A stable vapour passes every derivative test; dtest is then its pressure.
  CHECKSTATE(kPhaseVapour, kPhaseNotGiven, 300.0, 0.05, x, dtest, ierr, herr);
  EXPECT_EQ(ierr, 0);
  double P = 0, a = 0, b = 0, c = 0, d = 0, e = 0, g = 0;
  PDERIV(300.0, 0.05, x, P, a, b, c, d, e, g);
  EXPECT_DOUBLE_EQ(dtest, P);
}

TEST_F(StateChecksTest, StateDeepInsideTheDomeIsReported) {
  CHECKSTATE(kPhaseNotGiven, kPhaseNotGiven, 300.0, 5.0, x, dtest, ierr, herr);
  EXPECT_EQ(ierr, kDeepInTwoPhase);
  EXPECT_EQ(dtest, 1.0);
  EXPECT_EQ(platform::trim_right(herr),
            "[CHECKSTATE warning 701] State appears to be two-phase:  State is deep within 2-phase boundary.");
}

// A check whose state the caller keeps turns into a warning of the same text;
// warnings and other codes stay as they are.
TEST_F(StateChecksTest, KeptStateCarriesTheCheckAsAWarning) {
  struct Case {
    int in, out;
    const char* text;  // expected message opening, empty when untouched
  };
  const Case cases[] = {
      {kNegativeCrossDerivative, -kNegativeCrossDerivative,
       "[CHECKSTATE warning -704] State appears to be two-phase:  d^2(P)/dTdD is negative."},
      {kDeepInTwoPhase, -kDeepInTwoPhase,
       "[CHECKSTATE warning -701] State appears to be two-phase:  State is deep within 2-phase boundary."},
      {kBetweenAncillaryDensities, -kBetweenAncillaryDensities,
       "[CHECKSTATE warning -700] State appears to be two-phase:  Density is between ancillary values."},
      {-kPositiveLogPressureSlope, -kPositiveLogPressureSlope, ""},
      {0, 0, ""},
      {kLiquidDensityNotConverged, kLiquidDensityNotConverged, ""},
  };
  for (const Case& c : cases) {
    int code = c.in;
    std::string text = "untouched";
    StateCheckAsWarning(code, text);
    EXPECT_EQ(code, c.out) << c.in;
    if (*c.text != '\0') {
      EXPECT_EQ(platform::trim_right(text), c.text) << c.in;
    } else {
      EXPECT_EQ(text, "untouched") << c.in;
    }
  }
}

// Asked for one number only, the check reports that one: inside the spinodals dP/dD < 0.
TEST_F(StateChecksTest, SingleNumberIsTestedAlone) {
  double dPdD = 0;
  PDERD(300.0, 5.0, x, dPdD);
  ASSERT_LT(dPdD, 0.0);
  CHECKSTATE(kNegativePressureSlope, kPhaseNotGiven, 300.0, 5.0, x, dtest, ierr, herr);
  EXPECT_EQ(ierr, kNegativePressureSlope);
  EXPECT_DOUBLE_EQ(dtest, -dPdD);
  CHECKSTATE(kPositiveResidualEnergy, kPhaseNotGiven, 300.0, 5.0, x, dtest, ierr, herr);
  EXPECT_EQ(ierr, 0);
}

TEST_F(StateChecksTest, DenseMixtureStatePassesWithoutTests) {
  FLDCONST.nc = 2;
  CompVec mix{};
  mix[1] = 0.5;
  mix[2] = 0.5;
  CHECKSTATE(kPhaseNotGiven, kPhaseNotGiven, 300.0, 60.0, mix, dtest, ierr, herr);
  FLDCONST.nc = 1;
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(dtest, 0.0);
}

// A blend on the Helmholtz mixture sums runs the derivative tests without the
// pure-fluid ones: a stable vapour passes with its pressure, a state inside the
// dome is reported, and asked for 702 alone the check gives -dP/dD where the
// isotherm falls.
class BlendStateChecksTest : public setup_test::FreshR410A {
 protected:
  double dtest = -1.0;
  int ierr = kErrorNotSet;
  std::string herr;
};

TEST_F(BlendStateChecksTest, DerivativeTestsOfABlend) {
  for (const auto& [T, D] : {std::pair{300.0, 0.5}, std::pair{280.0, 0.05}}) {
    double P = 0, dPdD = 0, a = 0, b = 0, d = 0, e = 0, g = 0;
    PDERIV(T, D, z, P, dPdD, a, b, d, e, g);
    CHECKSTATE(kPhaseNotGiven, kPhaseNotGiven, T, D, z, dtest, ierr, herr);
    EXPECT_EQ(ierr, 0) << T << " K " << D << " mol/dm3 " << herr;
    EXPECT_DOUBLE_EQ(dtest, P);
  }
  // Between the saturated vapour (about 1 mol/dm3) and liquid (about 15) at 300 K.
  CHECKSTATE(kPhaseNotGiven, kPhaseNotGiven, 300.0, 6.0, z, dtest, ierr, herr);
  EXPECT_GE(ierr, kFirstStateCheck) << herr;
  bool falling = false;
  for (double D = 2.0; D <= 12.0 && !falling; D += 0.25) {
    double dPdD = 0;
    PDERD(300.0, D, z, dPdD);
    if (dPdD >= 0.0) continue;
    falling = true;
    CHECKSTATE(kNegativePressureSlope, kPhaseNotGiven, 300.0, D, z, dtest, ierr, herr);
    EXPECT_EQ(ierr, kNegativePressureSlope) << D;
    EXPECT_NEAR(dtest, -dPdD, 1e-9 * std::abs(dPdD));
  }
  EXPECT_TRUE(falling);
}

TEST_F(StateChecksTest, FlashCheckInsideNestedCallChangesNothing) {
  FLASHFLAGS.nesting = 1;
  int code = kErrorNotSet;
  std::string text = "kept";
  FLSHCHK("TP", 1e6, 1.0, 1.0, x, code, text);
  FLASHFLAGS.nesting = 0;
  EXPECT_EQ(code, kErrorNotSet);
  EXPECT_EQ(text, "kept");
  code = 0;
  FLSHCHK("TP", 300.0, 1.0, 100.0, x, code, text);
  EXPECT_EQ(code, 0);
}

}  // namespace
}  // namespace valmeko::testing

namespace valmeko::testing {
namespace {

// A result outside the limits of the equation of state is reported under the caller's name.
TEST_F(StateChecksTest, FlashCheckNamesTheCallingRoutine) {
  for (const auto& [code, name] : {std::pair{"TP", "TPFLSH"}, std::pair{"S6", "SATTP"}, std::pair{"S1", "SATT"}}) {
    int result = 0;
    std::string text;
    FLSHCHK(code, 5000.0, 1.0, 100.0, x, result, text);
    EXPECT_NE(result, 0) << code;
    EXPECT_EQ(text.rfind(std::string("[") + name + (result < 0 ? " warning " : " error "), 0), 0u) << text;
  }
}

}  // namespace
}  // namespace valmeko::testing
