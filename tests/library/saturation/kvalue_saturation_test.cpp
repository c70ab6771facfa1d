/*
 * Checks the parts of the K-value saturation code that can be tested with no fluid loaded: phase
 * compositions from given K-values, the refusal of bad input, and the clearing of the stored phase
 * roots. The fixture supplies just a component count and a composition. The count lives in a
 * library-wide block that outlives the fixture, so it is set before each test and zeroed after it.
 */
#include "library/saturation/kvalue_saturation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "library/services/flash_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/reset.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

class KValueSaturationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FLDCONST.nc = 2;
    z[1] = 0.4;
    z[2] = 0.6;
  }
  void TearDown() override { FLDCONST.nc = 0; }
  CompVec z{};
};

TEST_F(KValueSaturationTest, CompositionsFromKValues) {
  CompVec lnk{}, k{}, x{}, y{};
  lnk[1] = std::log(3.0);
  lnk[2] = std::log(0.5);
  KVALXY(z, 0.0, lnk, k, x, y);
  EXPECT_DOUBLE_EQ(x[1], 0.4);
  EXPECT_DOUBLE_EQ(k[1], 3.0);
  // With no vapour x equals z, and y_i is K_i z_i over its sum: 3.0 * 0.4 = 1.2 and 0.5 * 0.6 =
  // 0.3 add to 1.5, so y1 = 0.8.
  EXPECT_NEAR(y[1], 1.2 / 1.5, 1e-15);
  // Two-phase: x_i = z_i/(1 - vf + vf K_i), y_i = K_i x_i, each normalised.
  KVALXY(z, 0.3, lnk, k, x, y);
  // The divisors are 1 - 0.3 + 0.3 * 3.0 = 1.6 and 1 - 0.3 + 0.3 * 0.5 = 0.85.
  const double x1 = 0.4 / 1.6, x2 = 0.6 / 0.85;
  EXPECT_NEAR(x[1], x1 / (x1 + x2), 1e-15);
  EXPECT_NEAR(y[1], 3.0 * x1 / (3.0 * x1 + 0.5 * x2), 1e-15);
}

// Input errors end the call before anything is computed, restore x and y and
// leave the nesting counter as it was.
TEST_F(KValueSaturationTest, InputErrors) {
  struct Case {
    double vf, zsum, dl, dv;
    int err;
  };
  const Case cases[] = {{1.5, 1.0, 10.0, 1.0, kVapourFractionOutOfRange},
                        {0.0, 0.0, 10.0, 1.0, kZeroComposition},
                        {0.0, 0.9, 10.0, 1.0, kCompositionSumNotOne},
                        {1.0, 1.0, 10.0, -1.0, kDensityOutOfRange}};
  for (const Case& c : cases) {
    CompVec zz = z;
    // The second fraction makes up the wanted sum, 0.5 for a sum of 0.9. For a sum of 0 it would
    // be -0.4, so that case zeroes both.
    zz[2] = c.zsum - zz[1];
    if (c.zsum == 0.0) zz[1] = zz[2] = 0.0;
    CompVec x{}, y{};
    x[1] = 0.25;
    y[1] = 0.75;
    double T = 300.0, P = 1000.0, Dl = c.dl, Dv = c.dv;
    int ierr = 0;
    std::string herr;
    SATGV(T, P, zz, c.vf, 0.0, kIterateOnPressure, kTemperatureGiven, kNoSplineStart, Dl, Dv, x, y, ierr, herr);
    EXPECT_EQ(ierr, c.err) << herr;
    EXPECT_EQ(x[1], 0.25);
    EXPECT_EQ(y[1], 0.75);
    EXPECT_EQ(FLASHFLAGS.nesting, 0);
  }
}

TEST_F(KValueSaturationTest, FugacitiesNeedAPositiveDensity) {
  int kph = 0, ierr = 0;
  std::string herr;
  double D = 0.0, P = 100.0, dpdt = 0.0, dpdd = 0.0, dddt = 0.0;
  CompVec lnf{};
  LNPHITP(kLnFugacityAtP, kph, 300.0, D, P, z, lnf, dpdt, dpdd, dddt, ierr, herr);
  EXPECT_EQ(ierr, kFailedWithoutMessage);
  EXPECT_EQ(lnf[1], 1.0);
  EXPECT_EQ(FLASHFLAGS.nesting, 0);
}

// The phase-root words are library state: the reset clears them.
TEST_F(KValueSaturationTest, ResetClearsThePhaseRootWords) {
  FLASHFLAGS.rootx = 2;
  FLASHFLAGS.rooty = 1;
  RESETL(kResetCaches);
  EXPECT_EQ(FLASHFLAGS.rootx, 0);
  EXPECT_EQ(FLASHFLAGS.rooty, 0);
}

}  // namespace
}  // namespace valmeko
