// Mole-to-mass conversions of compositions and qualities.
#include <gtest/gtest.h>

#include "props/access/property_access.h"

namespace condenser {
namespace {

// R32 / R125 molar masses (g/mol).
constexpr double kR32 = 52.024;
constexpr double kR125 = 120.02;

// The conversions work on shared state: the component count in HOSTNC and the molar masses in
// REFCOMP. Both are set before a test and put back to their defaults after it, so that no mixture
// carries over to the next test.
class ConversionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HOSTNC.NC = 2;
    REFCOMP.WM = {};
    REFCOMP.WM[1] = kR32;
    REFCOMP.WM[2] = kR125;
  }
  void TearDown() override {
    HOSTNC = HostNc{};
    REFCOMP = RefComp{};
  }
  // Components are numbered from 1; the remaining slots stay zero.
  static CompVec comp(double a, double b) {
    CompVec c{};
    c[1] = a;
    c[2] = b;
    return c;
  }
};

TEST_F(ConversionsTest, MassQualityShortcutsAndTwoPhaseCase) {
  const CompVec& wm = REFCOMP.WM;
  const CompVec z = comp(0.7, 0.3);
  const double mz = 0.7 * kR32 + 0.3 * kR125;
  struct Case {
    const char* what;
    double q;
    CompVec x, y;
    double w, vlm, vvm;
  };
  const double ml = 0.8 * kR32 + 0.2 * kR125, mv = 0.6 * kR32 + 0.4 * kR125;
  // In the first three rows the quality comes back unchanged and both volumes are divided by the
  // overall molar mass mz, about 72.42. In the last, each volume is divided by the molar mass of
  // its own phase, and 0.5 by moles becomes 79.22 / (65.62 + 79.22), about 0.547 by mass.
  const Case cases[] = {
      // |x1 - y1| = 0.004 is below the single-precision 0.005: the phases count as one.
      {"phases alike", 0.5, comp(0.702, 0.298), comp(0.698, 0.302), 0.5, 0.1 / mz, 2.0 / mz},
      {"nearly vapour", 0.99995, comp(0.8, 0.2), comp(0.6, 0.4), 0.99995, 0.1 / mz, 2.0 / mz},
      {"nearly liquid", 5e-5, comp(0.8, 0.2), comp(0.6, 0.4), 5e-5, 0.1 / mz, 2.0 / mz},
      {"two phases", 0.5, comp(0.8, 0.2), comp(0.6, 0.4), mv / (ml + mv), 0.1 / ml, 2.0 / mv},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    double w = 0, vlm = 0, vvm = 0;
    QMASSD(wm, c.q, z, c.x, c.y, 0.1, 2.0, w, vlm, vvm);
    EXPECT_DOUBLE_EQ(w, c.w);
    EXPECT_DOUBLE_EQ(vlm, c.vlm);
    EXPECT_DOUBLE_EQ(vvm, c.vvm);
  }
}

TEST_F(ConversionsTest, MolarAndMassQualitiesRoundTrip) {
  const CompVec x = comp(0.8, 0.2), y = comp(0.6, 0.4);
  // Close to either end the quality is returned as given, hence the exact comparison.
  EXPECT_EQ(QMOLMS(1e-6, x, y), 1e-6);
  EXPECT_EQ(QMOLMS(0.999995, x, y), 0.999995);
  EXPECT_DOUBLE_EQ(QMOLMS(0.5, x, x), 0.5);
  for (double q : {0.001, 0.1, 0.37, 0.5, 0.9, 0.99}) {
    const double w = QMOLMS(q, x, y);
    // Mass of vapour over total mass, formed independently.
    const double mv = q * (0.6 * kR32 + 0.4 * kR125), ml = (1 - q) * (0.8 * kR32 + 0.2 * kR125);
    EXPECT_NEAR(w, mv / (mv + ml), 1e-15);
    EXPECT_NEAR(QMSMOL(w, x, y), q, 1e-14);
  }
}

TEST_F(ConversionsTest, MassFractionsOfMoleFractions) {
  HOSTNC.NC = 3;
  CompVec wm{};
  wm[1] = kR32;
  wm[2] = kR125;
  wm[3] = 102.03;
  wm[4] = wm[5] = 50.0;
  CompVec x{}, w{};
  x[1] = 0.5;
  x[2] = 0.3;
  x[3] = 0.2;
  // Filled with stale values, and given molar masses above, to show that slots beyond the three
  // components are cleared and not left as they were.
  w[4] = w[5] = 9.0;
  XMOLMS(3, x, wm, HOSTNC.ICOMP, w);
  const double m = 0.5 * kR32 + 0.3 * kR125 + 0.2 * 102.03;
  EXPECT_DOUBLE_EQ(w[1], 0.5 * kR32 / m);
  EXPECT_DOUBLE_EQ(w[2], 0.3 * kR125 / m);
  EXPECT_DOUBLE_EQ(w[3], 0.2 * 102.03 / m);
  EXPECT_EQ(w[4], 0.0);
  EXPECT_EQ(w[5], 0.0);
  EXPECT_NEAR(w[1] + w[2] + w[3], 1.0, 1e-15);
  // Back to mole fractions: x_i = (w_i / M_i) / sum(w_j / M_j).
  const double n = w[1] / kR32 + w[2] / kR125 + w[3] / 102.03;
  EXPECT_NEAR(w[1] / kR32 / n, 0.5, 1e-15);
  EXPECT_NEAR(w[3] / 102.03 / n, 0.2, 1e-15);
}

TEST_F(ConversionsTest, DotProductRunsOverTheRefrigerantComponents) {
  const CompVec a = comp(2.0, 3.0), b = comp(5.0, 7.0);
  double s = 0;
  HOSTNC.NC = 1;
  // The number of terms comes from HOSTNC.NC and not from an argument: with one component the sum
  // is 2 * 5 = 10, and the second adds 3 * 7 to make 31.
  DOTPRD(a, b, s);
  EXPECT_EQ(s, 10.0);
  HOSTNC.NC = 2;
  DOTPRD(a, b, s);
  EXPECT_EQ(s, 31.0);
}

}  // namespace
}  // namespace condenser
