// Bulk properties of two-phase flash results and the quality codes.
#include "library/flash/quality_codes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

#include "../properties/properties_fixture.h"
#include "library/flash/ph_flash.h"
#include "library/properties/caloric.h"
#include "library/properties/standard_set.h"
#include "library/services/message_numbers.h"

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
  TWOPHP(kBulkDensity, 0, q, kT, P, D, Dl, Dv, z, x, y, qout, e, h, s, cv, cp, w);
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
  TWOPHP(kBulkMassBasis, 0, q, kT, P, D, Dl, Dv, z, x, y, qout, e, h, s, cv, cp, w);
  const double M = 102.032;  // g/mol of R134a: molar and mass quality agree for one fluid
  EXPECT_NEAR(qout, 0.25, 1e-14);
  EXPECT_NEAR(D, M / (0.75 / kDl + 0.25 / kDv), 1e-3);
  EXPECT_EQ(q, 0.25);
}

TEST_F(TwoPhpTest, SaturatedEndTakesThePhaseDensity) {
  double q = 0.0, D = 0, Dl = kDl, Dv = kDv;
  TWOPHP(kBulkPressure, 0, q, kT, P, D, Dl, Dv, z, x, y, qout, e, h, s, cv, cp, w);
  EXPECT_EQ(D, kDl);
  double p2, e2, h2, s2, cv2, cp2, w2, hjt;
  PROPSTD(kT, kDl, z, p2, e2, h2, s2, cv2, cp2, w2, hjt);
  EXPECT_EQ(h, h2);
  EXPECT_EQ(P, p2);
  q = 1.0, D = 0;
  TWOPHP(kBulkPlain, 0, q, kT, P, D, Dl, Dv, z, x, y, qout, e, h, s, cv, cp, w);
  EXPECT_EQ(D, kDv);
}

TEST_F(TwoPhpTest, FailedSplitIsSinglePhaseWithQuality999) {
  double q = 0.5, D = 5.0, Dl = kDl, Dv = kDv;
  TWOPHP(kBulkDensity, kDewPointFailed, q, kT, P, D, Dl, Dv, z, x, y, qout, e, h, s, cv, cp, w);
  EXPECT_EQ(q, kQualitySupercritical);
  EXPECT_EQ(Dl, 5.0);
  EXPECT_EQ(Dv, 5.0);
  EXPECT_EQ(D, 5.0);
  EXPECT_GT(cv, 0.0);
}

// Reference point of the cases below: Tc 374.21 K, Pc 4059.28 kPa, Dc 5.017 mol/dm3.
constexpr double kTc = 374.21, kPc = 4059.28, kDc = 5.017;
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Same bits, so that a NaN expected matches a NaN result and 0 is told from -0.
bool same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(QualityCode, FractionsStayAndCodesFollowTheSideOfTheReferencePoint) {
  struct Case {
    double T, P, D, q;
    double kept;        // QCODE: a density that compares neither way leaves q
    double superheated; // the pressure flashes' form: such a density is the vapour side
  };
  const Case cases[] = {
      // Magnitudes below 100 are returned as they are, on any side.
      {300, 500, 12, 0.3, 0.3, 0.3},
      {400, 5000, 6, 0.0, 0.0, 0.0},
      {400, 5000, 6, -0.0, -0.0, -0.0},
      {400, 5000, 6, 1.0, 1.0, 1.0},
      {400, 5000, 6, 1.5, 1.5, 1.5},
      {300, 500, 0.2, -50, -50, -50},
      {300, 500, 0.2, 99.99999999, 99.99999999, 99.99999999},
      {300, 500, 0.2, -99.99999999, -99.99999999, -99.99999999},
      // The four sides, from any value of magnitude 100 or more.
      {400, 5000, 6, kQualitySupercritical, kQualitySupercritical, kQualitySupercritical},
      {300, 5000, 12, kQualitySupercritical, kQualitySubcooled, kQualitySubcooled},
      {400, 1000, 1, kQualitySupercritical, kQualitySuperheated, kQualitySuperheated},
      {300, 500, 12, kQualitySupercritical, kQualitySubcooled, kQualitySubcooled},
      {300, 500, 0.2, kQualitySubcooled, kQualitySuperheated, kQualitySuperheated},
      {300, 500, 12, 100, kQualitySubcooled, kQualitySubcooled},
      {300, 500, 0.2, -100, kQualitySuperheated, kQualitySuperheated},
      {300, 500, 12, 1e300, kQualitySubcooled, kQualitySubcooled},
      {300, 500, 12, -kInf, kQualitySubcooled, kQualitySubcooled},
      {300, 500, 12, kNaN, kQualitySubcooled, kQualitySubcooled},
      // Ties at the reference point belong to the upper side.
      {kTc, kPc, 1, kQualitySupercritical, kQualitySupercritical, kQualitySupercritical},
      {300, kPc, 1, kQualitySupercritical, kQualitySubcooled, kQualitySubcooled},
      {kTc, 500, 12, kQualitySupercritical, kQualitySuperheated, kQualitySuperheated},
      {300, 500, kDc, kQualitySupercritical, kQualitySubcooled, kQualitySubcooled},
      // A density that compares neither way: only the two forms differ.
      {300, 500, kNaN, kQualitySupercritical, kQualitySupercritical, kQualitySuperheated},
      {300, 500, kNaN, 150, 150, kQualitySuperheated},
      {300, 500, kNaN, kNaN, kNaN, kQualitySuperheated},
      // Above Tc the density is not asked.
      {400, 1000, kNaN, kQualitySupercritical, kQualitySuperheated, kQualitySuperheated},
      // A temperature that compares neither way is below.
      {kNaN, 500, 12, kQualitySupercritical, kQualitySubcooled, kQualitySubcooled},
      {300, kNaN, 0.2, kQualitySupercritical, kQualitySuperheated, kQualitySuperheated},
  };
  for (const Case& c : cases) {
    const std::string where = "T " + std::to_string(c.T) + " P " + std::to_string(c.P) + " D " +
                              std::to_string(c.D) + " q " + std::to_string(c.q);
    double q = c.q;
    QCODE(c.T, c.P, c.D, kTc, kPc, kDc, q);
    EXPECT_TRUE(same(q, c.kept)) << where << ": QCODE gives " << q;
    EXPECT_TRUE(same(quality_code(c.q, c.T, c.P, c.D, kTc, kPc, kDc, UnorderedDensity::kKeepQuality), c.kept))
        << where;
    const double code = quality_code(c.q, c.T, c.P, c.D, kTc, kPc, kDc, UnorderedDensity::kSuperheated);
    EXPECT_TRUE(same(code, c.superheated)) << where << ": gives " << code;
  }
}

// QFRACT is the lever rule on the given property followed by the pressure
// flashes' form of the quality-code rule.
TEST(QualityCode, QfractLeverRuleThenCode) {
  struct Case {
    double T, P, D, y, yl, yv, expected;
  };
  const Case cases[] = {
      {300, 500, 12, 2.0, 1.0, 5.0, 0.25},                         // a fraction
      {300, 500, 12, 6.0, 1.0, 5.0, 1.25},                         // just outside 0..1: kept
      {300, 500, 12, 501.0, 1.0, 5.0, kQualitySubcooled},          // q 125: a code, liquid by density
      {400, 1000, 1, 3.0, 2.0, 2.0 + 1e-13, kQualitySuperheated},  // no spread between yl and yv: a code
      {300, 500, kNaN, 3.0, 2.0, 2.0, kQualitySuperheated},        // a density that compares neither way: vapour side
  };
  for (const Case& c : cases) {
    double q = 0.0;
    QFRACT(3, c.T, c.P, c.D, kTc, kPc, kDc, c.y, c.yl, c.yv, q);
    EXPECT_EQ(q, c.expected) << "y " << c.y << " yl " << c.yl << " yv " << c.yv << " D " << c.D;
  }
}

TEST(QualityCode, SinglePhaseQualitySnapsToTheSaturatedEndsOrBecomesACode) {
  struct Case {
    double q, liquid_tolerance, expected;
  };
  const Case cases[] = {
      {0.0, 1e-6, 0.0},
      {-0.0, 1e-6, -0.0},
      {5e-7, 1e-6, 0.0},
      {5e-7, 1e-8, kNoQuality},
      {5e-9, 1e-8, 0.0},
      {1e-6, 1e-6, kNoQuality},
      {1e-8, 1e-8, kNoQuality},
      {0.5, 1e-6, kNoQuality},
      {0.999999, 1e-6, kNoQuality},
      {0.9999995, 1e-8, 1.0},
      {1.0, 1e-6, 1.0},
      {1.0000001, 1e-6, 1.0000001},
      {-1e-9, 1e-6, -1e-9},
      {kQualitySuperheated, 1e-6, kQualitySuperheated},
      {kQualitySubcooled, 1e-6, kQualitySubcooled},
      {kQualitySupercritical, 1e-8, kQualitySupercritical},
      {kNaN, 1e-6, kNaN},
  };
  for (const Case& c : cases) {
    const double q = cleaned_single_phase_quality(c.q, c.liquid_tolerance);
    EXPECT_TRUE(same(q, c.expected)) << "q " << c.q << " tolerance " << c.liquid_tolerance << " gives " << q;
  }
}

}  // namespace
}  // namespace valmeko::testing
