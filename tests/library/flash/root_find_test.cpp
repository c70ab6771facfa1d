// Root finding: density at given pressure, temperature at given enthalpy, an
// extremum of a function, an ancillary inverse and the invalid code.
#include <gtest/gtest.h>

#include <cmath>

#include "../properties/properties_fixture.h"
#include "library/auxiliary/ancillary.h"
#include "library/eos/pressure.h"
#include "library/flash/density_solver.h"
#include "library/services/flash_flags.h"
#include "library/flash/spinodal.h"
#include "library/properties/caloric.h"
#include "library/properties/pressure.h"
#include "library/services/message_numbers.h"

namespace valmeko::testing {
namespace {

// R134a liquid check state.
constexpr double kT = 261.94837661, kD = 13.0504743016;

class RootFindTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(LoadProjectFluid("R134A.FLD")); }
  CompVec x = PureComposition();
  int ierr = 0;
  std::string herr;
  double value = 0;
};

TEST_F(RootFindTest, DensityAtGivenPressureByHalleySteps) {
  double P = 0;
  PRESTD(kT, kD, x, P);
  double T = kT, D = 12.5;
  ROOTFIND(" ", 16, 0, P, x, 0, 0, 0, 0, 0, 0, T, D, value, ierr, herr);
  EXPECT_EQ(ierr, 0) << herr;
  EXPECT_NEAR(D, kD, 1e-9 * kD);
  EXPECT_EQ(T, kT);
}

TEST_F(RootFindTest, TemperatureAtGivenEnthalpyAndEntropy) {
  for (int iprop : {8, 19, 5}) {
    double p, e, h, s, g;
    PEHSG(kT, kD, x, p, e, h, s, g);
    const double target = iprop == 8 ? h : iprop == 19 ? s : e;
    double T = 0.97 * kT, D = kD;
    ROOTFIND(" ", iprop, 0, target, x, 0, 0, 1, 0, 0, 0, T, D, value, ierr, herr);
    EXPECT_EQ(ierr, 0) << iprop << herr;
    EXPECT_NEAR(T, kT, 1e-7 * kT) << iprop;
    EXPECT_NEAR(value, target, 1e-6 * std::abs(target)) << iprop;
  }
}

// The root of the slope's value (nder 0 on "D1") is the liquid spinodal.
TEST_F(RootFindTest, ZeroSlopeIsTheSpinodal) {
  const double T = 340.0;
  double dsp = 0;
  LIQSPNDL(T, x, dsp, ierr, herr);
  ASSERT_EQ(ierr, 0) << herr;
  double Tv = T, D = 1.03 * dsp;
  ROOTFIND("D1", 0, 0, 0.0, x, 0, 0, 0, 0, 0, 0, Tv, D, value, ierr, herr);
  EXPECT_EQ(ierr, 0) << herr;
  EXPECT_NEAR(D, dsp, 1e-6 * dsp);
  // The same point as the extremum of the pressure found from its numerical derivative (nder 1).
  D = 1.03 * dsp;
  ROOTFIND("D1", 0, 0, 0.0, x, 0, 1, 0, 0, 0, 0, Tv, D, value, ierr, herr);  // d2P/dD2 = 0: the inflection
  double slope = 0, curv = 0;
  PDERD2(Tv, D, x, curv);
  EXPECT_EQ(ierr, 0) << herr;
  EXPECT_LT(std::abs(curv), 1e-3);
  PDERD(Tv, D, x, slope);
  EXPECT_NEAR(value, slope, 1e-9 * std::abs(slope) + 1e-9);  // value is the function, not its derivative
}

// The inverse of the vapour-pressure ancillary as the saturation-temperature routine calls it.
TEST_F(RootFindTest, InverseOfTheVapourPressureAncillary) {
  for (double Ts : {200.0, 280.0, 360.0}) {
    double Ps = 0;
    PSATK(1, Ts, Ps, ierr, herr);
    ASSERT_EQ(ierr, 0);
    double T = 0.8 * 374.21, D = 0;
    ROOTFIND("PVA", 0, 0, Ps, x, 0, 0, 1, 1, 2, 1, T, D, value, ierr, herr);
    EXPECT_EQ(ierr, 0) << herr;
    EXPECT_NEAR(T, Ts, 1e-8 * Ts) << Ts;
  }
}

TEST_F(RootFindTest, UnknownCodeIsRejected) {
  double T = 300, D = 1;
  FLASHFLAGS.nesting = 0;
  ROOTFIND("XYZ", 0, 0, 1.0, x, 0, 0, 1, 0, 0, 0, T, D, value, ierr, herr);
  EXPECT_EQ(ierr, kInvalidInput);
  EXPECT_EQ(herr.find("[ROOTFIND error 601] Invalid input: XYZ"), 0u) << herr;
  EXPECT_EQ(T, 300);
}

}  // namespace
}  // namespace valmeko::testing
