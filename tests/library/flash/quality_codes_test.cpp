// Bulk properties of two-phase flash results and the quality codes.
#include "library/flash/quality_codes.h"

#include <gtest/gtest.h>

#include "../properties/properties_fixture.h"
#include "library/properties/caloric.h"
#include "library/properties/standard_set.h"

namespace valmeko::testing {
namespace {

// R134a saturation at 299.369573268 K (check values).
constexpr double kT = 299.369573268, kDl = 11.7813737115, kDv = 0.328868887775;

class TwoPhpTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(LoadProjectFluid("R134A.FLD")); }
  CompVec z = PureComposition(), x = PureComposition(), y = PureComposition();
  double P = -1, e = 0, h = 0, s = 0, cv = 0, cp = 0, w = 0, qout = 0;
};

TEST_F(TwoPhpTest, TwoPhaseBulkDensityAndMolarAverages) {
  double q = 0.5, D = 0, Dl = kDl, Dv = kDv;
  TWOPHP(2, 0, q, kT, P, D, Dl, Dv, z, x, y, qout, e, h, s, cv, cp, w);
  double pl, el, hl, sl, gl, pv, ev, hv, sv, gv;
  PEHSG(kT, kDl, z, pl, el, hl, sl, gl);
  PEHSG(kT, kDv, z, pv, ev, hv, sv, gv);
  EXPECT_DOUBLE_EQ(D, 1.0 / (0.5 / kDl + 0.5 / kDv));
  EXPECT_DOUBLE_EQ(h, 0.5 * (hl + hv));
  EXPECT_DOUBLE_EQ(s, 0.5 * (sl + sv));
  EXPECT_DOUBLE_EQ(e, 0.5 * (el + ev));
  EXPECT_EQ(cv, -9999990.0);
  EXPECT_EQ(cp, -9999980.0);
  EXPECT_EQ(w, -9999980.0);
  EXPECT_EQ(P, -1.0);  // not written for iflag 2
  EXPECT_EQ(qout, 0.5);
}

TEST_F(TwoPhpTest, MassBasisForAPureFluidKeepsTheQuality) {
  double q = 0.25, D = 0, Dl = kDl, Dv = kDv;
  TWOPHP(3, 0, q, kT, P, D, Dl, Dv, z, x, y, qout, e, h, s, cv, cp, w);
  const double M = 102.032;  // g/mol of R134a: molar and mass quality agree for one fluid
  EXPECT_NEAR(qout, 0.25, 1e-14);
  EXPECT_NEAR(D, M / (0.75 / kDl + 0.25 / kDv), 1e-3);
  EXPECT_EQ(q, 0.25);
}

TEST_F(TwoPhpTest, SaturatedEndTakesThePhaseDensity) {
  double q = 0.0, D = 0, Dl = kDl, Dv = kDv;
  TWOPHP(1, 0, q, kT, P, D, Dl, Dv, z, x, y, qout, e, h, s, cv, cp, w);
  EXPECT_EQ(D, kDl);
  double p2, e2, h2, s2, cv2, cp2, w2, hjt;
  PROPSTD(kT, kDl, z, p2, e2, h2, s2, cv2, cp2, w2, hjt);
  EXPECT_EQ(h, h2);
  EXPECT_EQ(P, p2);
  q = 1.0, D = 0;
  TWOPHP(0, 0, q, kT, P, D, Dl, Dv, z, x, y, qout, e, h, s, cv, cp, w);
  EXPECT_EQ(D, kDv);
}

TEST_F(TwoPhpTest, FailedSplitIsSinglePhaseWithQuality999) {
  double q = 0.5, D = 5.0, Dl = kDl, Dv = kDv;
  TWOPHP(2, 224, q, kT, P, D, Dl, Dv, z, x, y, qout, e, h, s, cv, cp, w);
  EXPECT_EQ(q, 999.0);
  EXPECT_EQ(Dl, 5.0);
  EXPECT_EQ(Dv, 5.0);
  EXPECT_EQ(D, 5.0);
  EXPECT_GT(cv, 0.0);
}

TEST(Qcode, SideOfTheCriticalPoint) {
  struct Case {
    double T, P, D, q, expected;
  };
  // Tc 374.21 K, Pc 4059.28 kPa, Dc 5.017 mol/dm3.
  const Case cases[] = {{300, 500, 12, 0.3, 0.3},  {400, 1000, 1, 999, 998},   {400, 5000, 6, 999, 999},
                        {300, 5000, 12, 999, -998}, {300, 500, 12, 999, -998}, {300, 500, 0.2, -998, 998}};
  for (const Case& c : cases) {
    double q = c.q;
    QCODE(c.T, c.P, c.D, 374.21, 4059.28, 5.017, q);
    EXPECT_EQ(q, c.expected) << c.T << " " << c.P << " " << c.D;
  }
}

}  // namespace
}  // namespace valmeko::testing
