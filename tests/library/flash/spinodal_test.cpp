// Spinodals: zero slope of the isotherm, on the right side of the critical
// density, and the critical-point cases.
#include "library/flash/spinodal.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../properties/properties_fixture.h"
#include "library/eos/critical.h"
#include "library/properties/pressure.h"
#include "library/services/flash_flags.h"
#include "library/services/message_numbers.h"

namespace valmeko::testing {
namespace {

// Holds a pure composition and the critical temperature, pressure and density of the fluid last
// loaded. The three critical values are zero until Load runs, so each test calls it before scaling
// or offsetting tc.
class SpinodalTest : public ::testing::Test {
 protected:
  void Load(const char* file) {
    ASSERT_TRUE(LoadProjectFluid(file));
    int ierr = 0;
    std::string herr;
    CRITMX(x, tc, pc, dc, ierr, herr);
  }
  CompVec x = PureComposition();
  double tc = 0, pc = 0, dc = 0;
};

TEST_F(SpinodalTest, SlopeVanishesOnBothBranches) {
  for (const char* file : {"R134A.FLD", "R32.FLD", "PROPANE.FLD", "R1234YF.FLD"}) {
    Load(file);
    for (double tr : {0.7, 0.9, 0.97}) {
      SCOPED_TRACE(std::string(file) + " T/Tc " + std::to_string(tr));
      const double T = tr * tc;
      // slope starts at 1, far above the bound of about 0.0025 at 300 K (1e-6 * 8.3144598 * 300),
      // so a slope left unwritten fails the first check.
      double dl = 0, dv = 0, slope = 1, curv = 0;
      int ierr = 0;
      std::string herr;
      LIQSPNDL(T, x, dl, ierr, herr);
      EXPECT_EQ(ierr, 0) << herr;
      PDERD(T, dl, x, slope);
      PDERD2(T, dl, x, curv);
      EXPECT_LT(std::abs(slope), 1e-6 * 8.3144598 * T);  // against the ideal-gas slope R T
      // Positive curvature makes the zero slope a pressure minimum along the isotherm, the liquid
      // end; the vapour end below is the maximum, with negative curvature.
      EXPECT_GT(curv, 0.0);
      EXPECT_GT(dl, dc);
      VAPSPNDL(T, x, dv, ierr, herr);
      EXPECT_EQ(ierr, 0) << herr;
      PDERD(T, dv, x, slope);
      PDERD2(T, dv, x, curv);
      EXPECT_LT(std::abs(slope), 1e-6 * 8.3144598 * T);  // against the ideal-gas slope R T
      EXPECT_LT(curv, 0.0);
      EXPECT_LT(dv, dc);
      EXPECT_EQ(FLASHFLAGS.nesting, 0);
    }
  }
}

// The nitrogen equation has no liquid spinodal at 0.9 Tc: dP/dD has a positive
// minimum near 19.5 mol/dm3. The search stops at that inflection with a warning.
TEST_F(SpinodalTest, InflectionInsteadOfASpinodal) {
  Load("NITROGEN.FLD");
  // curv starts at 1 so that the bound of 1e-3 holds only if PDERD2 has written it.
  double D = 0, curv = 1;
  int ierr = 0;
  std::string herr;
  LIQSPNDL(0.9 * tc, x, D, ierr, herr);
  EXPECT_EQ(ierr, kSpinodalNotFound);
  EXPECT_EQ(herr.find("[LIQSPNDL warning -638] Spinodal not found, point of zero curvature returned."), 0u);
  PDERD2(0.9 * tc, D, x, curv);
  EXPECT_LT(std::abs(curv), 1e-3);
  EXPECT_GT(D, dc);
}

TEST_F(SpinodalTest, AtAndAboveTheCriticalTemperature) {
  Load("R134A.FLD");
  double D = 0;
  int ierr = 0;
  std::string herr;
  LIQSPNDL(tc - 5e-6, x, D, ierr, herr);
  EXPECT_EQ(ierr, 0);
  // Exact equality: 5e-6 K below tc both routines must return the critical density itself, not a
  // root near it.
  EXPECT_EQ(D, dc);
  VAPSPNDL(tc - 5e-6, x, D, ierr, herr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(D, dc);
  // Clears the dc left by the calls above, which would otherwise satisfy the check after the
  // error.
  D = 0;
  LIQSPNDL(tc + 2e-8, x, D, ierr, herr);
  EXPECT_EQ(ierr, kTemperatureAboveCritical);
  EXPECT_EQ(D, dc);
  EXPECT_EQ(herr.find("[LIQSPNDL error 121] Temperature input is greater than the critical"), 0u) << herr;
  VAPSPNDL(tc + 1.0, x, D, ierr, herr);
  EXPECT_EQ(ierr, kTemperatureAboveCritical);
  EXPECT_EQ(FLASHFLAGS.nesting, 0);
}

TEST_F(SpinodalTest, NestedCallReturnsOnlyTheNumber) {
  Load("R134A.FLD");
  double D = 0;
  int ierr = 0;
  std::string herr;
  {
    // The inner block ends the guard's life before the expectations run.
    NestingGuard outer;
    VAPSPNDL(tc + 1.0, x, D, ierr, herr);
  }
  EXPECT_EQ(ierr, kTemperatureAboveCritical);
  // Only the routine's own message prefix must be absent; the error number still reaches the
  // caller.
  EXPECT_EQ(herr.find("[VAPSPNDL"), std::string::npos);
}

}  // namespace
}  // namespace valmeko::testing
