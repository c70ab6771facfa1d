#include "correlations/effectiveness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace condenser {
namespace {

// Closed forms of cross-flow effectiveness (e.g. Incropera, table 11.3).
double cmax_mixed(double ntu, double cr) { return (1.0 - std::exp(-cr * (1.0 - std::exp(-ntu)))) / cr; }
double cmin_mixed(double ntu, double cr) { return 1.0 - std::exp(-(1.0 - std::exp(-cr * ntu)) / cr); }

struct Case {
  int iarr;
  double C1, C2, UA;
  double cmin, eff;
};

TEST(Epsntu, ArrangementsAgainstClosedForms) {
  const Case cases[] = {
      // One stream mixed, the air (unmixed) the smaller: 0.54197 at NTU 1, Cr 0.5 (by hand).
      {kCrossFlowOneMixed, 2.0, 1.0, 1.0, 1.0, 0.54197},
      {kCrossFlowOneMixed, 2.0, 1.0, 1.0, 1.0, cmax_mixed(1.0, 0.5)},
      // The refrigerant (mixed) the smaller.
      {kCrossFlowOneMixed, 1.0, 2.0, 1.5, 1.0, cmin_mixed(1.5, 0.5)},
      // Equal capacities: stream 1 is taken as Cmin.
      {kCrossFlowOneMixed, 1.0, 1.0, 1.0, 1.0, cmin_mixed(1.0, 1.0)},
      // Both mixed.
      {kCrossFlowBothMixed, 1.0, 4.0, 2.0, 1.0,
       1.0 / (1.0 / (1.0 - std::exp(-2.0)) + 0.25 / (1.0 - std::exp(-0.5)) - 1.0 / 2.0)},
      // Stream 1 condensing at constant temperature.
      {kConstantTemperature, 5.0, 2.0, 3.0, 2.0, 1.0 - std::exp(-1.5)},
      // Any other number is taken as constant temperature too.
      {kCrossFlowBothMixed + 4, 5.0, 2.0, 3.0, 2.0, 1.0 - std::exp(-1.5)},
  };
  for (const auto& c : cases) {
    double cmin = 0.0, eff = 0.0;
    EPSNTU(c.iarr, c.C1, c.C2, 1.0, 1.0, c.UA, cmin, eff);
    EXPECT_DOUBLE_EQ(cmin, c.cmin) << c.iarr;
    EXPECT_NEAR(eff, c.eff, 1e-5) << c.iarr << " C1 " << c.C1 << " C2 " << c.C2;
  }
}

TEST(Epsntu, LimitsOfNtuAndCapacityRatio) {
  for (int iarr : {kConstantTemperature, kCrossFlowOneMixed, kCrossFlowBothMixed}) {
    double cmin = 0.0, eff = 0.0;
    // NTU -> 0: the effectiveness vanishes like NTU.
    EPSNTU(iarr, 2.0, 1.0, 1.0, 1.0, 1e-9, cmin, eff);
    EXPECT_NEAR(eff, 1e-9, 1e-15) << iarr;
    EPSNTU(iarr, 2.0, 1.0, 1.0, 1.0, 0.0, cmin, eff);
    EXPECT_EQ(eff, 0.0) << iarr;
    // Cr -> 0 (the other stream of unlimited capacity): 1 - exp(-NTU) for every arrangement.
    EPSNTU(iarr, 1e12, 1.0, 1.0, 1.0, 1.3, cmin, eff);
    EXPECT_NEAR(eff, 1.0 - std::exp(-1.3), 1e-9) << iarr;
  }
  // NTU -> infinity.
  double cmin = 0.0, eff = 0.0;
  EPSNTU(kCrossFlowOneMixed, 2.0, 1.0, 1.0, 1.0, 1e6, cmin, eff);
  EXPECT_NEAR(eff, (1.0 - std::exp(-0.5)) / 0.5, 1e-12);
  EPSNTU(kCrossFlowOneMixed, 1.0, 2.0, 1.0, 1.0, 1e6, cmin, eff);
  EXPECT_NEAR(eff, 1.0 - std::exp(-2.0), 1e-12);
  EPSNTU(kCrossFlowBothMixed, 1.0, 2.0, 1.0, 1.0, 1e6, cmin, eff);
  EXPECT_NEAR(eff, 1.0 / 1.5, 1e-6);
  EPSNTU(kConstantTemperature, 1.0, 2.0, 1.0, 1.0, 1e6, cmin, eff);
  EXPECT_EQ(eff, 1.0);
}

TEST(Epsntu, NoAirFlowCarriesNoHeat) {
  for (int iarr : {kConstantTemperature, kCrossFlowOneMixed, kCrossFlowBothMixed}) {
    double cmin = -1.0, eff = -1.0;
    EPSNTU(iarr, 2.0, 1.006, 1.0, 0.0, 0.05, cmin, eff);  // zero air mass flow
    EXPECT_EQ(cmin, 0.0) << iarr;
    EXPECT_EQ(eff, 1.0) << iarr;
    EPSNTU(iarr, 2.0, 0.0, 1.0, 0.3, 0.05, cmin, eff);  // zero air specific heat
    EXPECT_EQ(cmin, 0.0) << iarr;
    EXPECT_TRUE(std::isfinite(eff)) << iarr;
  }
}

}  // namespace
}  // namespace condenser
