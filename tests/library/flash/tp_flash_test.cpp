// Temperature-pressure flash: published single-phase states of R134a, the
// phase classification around the saturation pressure, input errors and the
// re-entry guard.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../properties/properties_fixture.h"
#include "library/flash/flash_flags.h"
#include "library/flash/tp_flash.h"
#include "library/saturation/saturation.h"

namespace valmeko {
namespace {

using testing::LoadProjectFluid;
using testing::PureComposition;

struct TpResult {
  double D = -1, Dl = -1, Dv = -1, q = 0, e = 0, h = 0, s = 0, Cv = 0, Cp = 0, w = 0;
  CompVec x{}, y{};
  int ierr = -1;
  std::string herr;
};

TpResult Flash(double T, double P, TpResult r = {}) {
  TPFLSH(T, P, PureComposition(), r.D, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.h, r.s, r.Cv, r.Cp, r.w, r.ierr, r.herr);
  return r;
}

class TpFlashR134a : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(LoadProjectFluid("R134A.FLD")); }
  void TearDown() override {
    EXPECT_EQ(FLASHFLAGS.nesting, 0);
    EXPECT_EQ(FLASHFLAGS.tpfl2nest, 0);
    EXPECT_EQ(FLASHFLAGS.satfallback, 0);
  }
};

// Independently computed states (T, p) -> D, cv, cp, w and enthalpy and
// entropy on the ASHRAE reference; the equation's gas constant there differs
// from the library's 8.3144598 in the seventh digit, hence 2e-6 relative.
struct CheckState {
  const char* region;
  double T, D, P, cv, cp, w, h, s;
  double q;  // expected quality code
};
const CheckState kCheckStates[] = {
    {"liquid", 261.94837661, 13.0504743016, 382.522783172, 88.3021868391, 133.856967508, 674.620692619,
     3777.7043494, 15.1718213889, -998.0},
    {"vapour", 336.790769927, 0.375765102393, 915.72134405, 88.6327709202, 105.087007484, 155.717807552,
     30468.5721924, 102.724713068, 998.0},
    {"supercritical", 449.054359902, 5.51924518396, 11528.2391897, 113.188674364, 188.49656137, 183.777717054,
     33931.823042, 97.42587386, 999.0},
};

TEST_F(TpFlashR134a, PublishedSinglePhaseStates) {
  TpResult first;
  for (const CheckState& c : kCheckStates) {
    const TpResult r = Flash(c.T, c.P);
    ASSERT_EQ(r.ierr, 0) << c.region << ": " << r.herr;
    EXPECT_EQ(r.q, c.q) << c.region;
    EXPECT_NEAR(r.D, c.D, 2e-6 * c.D) << c.region;
    EXPECT_NEAR(r.Cv, c.cv, 2e-6 * c.cv) << c.region;
    EXPECT_NEAR(r.Cp, c.cp, 2e-6 * c.cp) << c.region;
    EXPECT_NEAR(r.w, c.w, 2e-6 * c.w) << c.region;
    EXPECT_EQ(r.Dl, r.D);
    EXPECT_EQ(r.Dv, r.D);
    EXPECT_EQ(r.x[1], 1.0);
    if (&c == &kCheckStates[0]) {
      first = r;
      continue;
    }
    // Differences from the liquid state do not depend on the reference state.
    EXPECT_NEAR(r.h - first.h, c.h - kCheckStates[0].h, 2e-6 * std::abs(c.h - kCheckStates[0].h)) << c.region;
    EXPECT_NEAR(r.s - first.s, c.s - kCheckStates[0].s, 2e-6 * std::abs(c.s - kCheckStates[0].s)) << c.region;
  }
}

TEST_F(TpFlashR134a, SubcooledAndSuperheatedAt300K) {
  const TpResult liquid = Flash(300.0, 1000.0);
  ASSERT_EQ(liquid.ierr, 0) << liquid.herr;
  EXPECT_EQ(liquid.q, -998.0);
  EXPECT_GT(liquid.D, 10.0);
  const TpResult vapour = Flash(300.0, 500.0);
  ASSERT_EQ(vapour.ierr, 0) << vapour.herr;
  EXPECT_EQ(vapour.q, 998.0);
  EXPECT_LT(vapour.D, 1.0);
  EXPECT_GT(liquid.Cp, 0.0);
  EXPECT_GT(vapour.w, 0.0);
}

// Just above and just below the saturation pressure the accurate saturation
// point decides: the liquid and the vapour root, never a fraction.
TEST_F(TpFlashR134a, ClassifiedByTheSaturationPressureCloseToIt) {
  for (double T : {250.0, 300.0, 360.0}) {
    double P = 0.0, Dl = 0.0, Dv = 0.0;
    CompVec x{}, y{};
    int ierr = 0;
    std::string herr;
    SATT(T, PureComposition(), 1, P, Dl, Dv, x, y, ierr, herr);
    ASSERT_EQ(ierr, 0) << herr;
    const TpResult above = Flash(T, P * (1.0 + 1e-6));
    const TpResult below = Flash(T, P * (1.0 - 1e-6));
    EXPECT_EQ(above.q, -998.0) << T;
    EXPECT_NEAR(above.D, Dl, 1e-4 * Dl) << T;
    EXPECT_EQ(below.q, 998.0) << T;
    EXPECT_NEAR(below.D, Dv, 1e-4 * Dv) << T;
  }
}

TEST_F(TpFlashR134a, InvalidInputReportsError143AtZeroDensity) {
  for (auto [T, P] : {std::pair{0.0, 100.0}, std::pair{300.0, -1.0}}) {
    TpResult stale;
    stale.D = 12.0;  // a density left over from an earlier call must not be used
    const TpResult r = Flash(T, P, stale);
    EXPECT_EQ(r.ierr, 143);
    EXPECT_EQ(r.q, 999.0);
    EXPECT_EQ(r.D, 0.0);
    EXPECT_EQ(r.Dl, 0.0);
    EXPECT_NE(r.herr.find("[TPFLSH error 143] Input value equal to or less than zero."), std::string::npos)
        << r.herr;
  }
}

TEST_F(TpFlashR134a, VanishingPressureGivesTheIdealGasDensity) {
  const TpResult r = Flash(300.0, 1e-11);
  EXPECT_EQ(r.ierr, 0);
  EXPECT_NEAR(r.D, 1e-11 / (8.3144598 * 300.0), 1e-25);
  EXPECT_EQ(r.q, 998.0);
}

TEST_F(TpFlashR134a, ReturnsUntouchedWhileTheFlashLockIsRaised) {
  TpResult r;
  {
    CountGuard locked(FLASHFLAGS.tpfl2nest);
    r = Flash(300.0, 1000.0);
    EXPECT_EQ(FLASHFLAGS.nesting, 0);
  }
  EXPECT_EQ(r.D, -1.0);
  EXPECT_EQ(r.ierr, -1);
  EXPECT_EQ(r.q, 0.0);
}

}  // namespace
}  // namespace valmeko
