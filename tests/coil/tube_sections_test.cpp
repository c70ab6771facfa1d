#include "coil/tube_sections.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "coil/coil_blocks.h"
#include "coil_fixture.h"

namespace condenser {
namespace {

// Heat exchanged by a cross-flow piece of length fraction F, the inverse of
// cross_flow_length_fraction: the refrigerant stream (capacity rate C_r) sees
// the air's conductance share over F of the piece.
double cross_flow_heat(double F, double TAI, double TIN, double C_r, double UA, double C_air) {
  const double share = 1.0 - std::exp(-UA / C_air);
  return (TIN - TAI) * C_r * (1.0 - std::exp(-F * share * C_air / C_r));
}

TEST(LengthFraction, CrossFlowInvertsTheHeatOfAPartialPiece) {
  // Q = 1 kW from a stream of 0.1 kg/s x 1 kJ/(kg K), 20 K above the air:
  // r = 0.5, F = -0.1 ln 0.5 / ((1 - e^-0.5) x 1) = 0.176161...
  const double F = cross_flow_length_fraction(1.0, 300.0, 320.0, 1.0, 0.1, 0.5, 1.0);
  EXPECT_NEAR(F, -0.1 * std::log(0.5) / (1.0 - std::exp(-0.5)), 1e-15);
  EXPECT_NEAR(cross_flow_heat(F, 300.0, 320.0, 0.1, 0.5, 1.0), 1.0, 1e-12);
}

TEST(LengthFraction, RatioAtOrBeyondOneIsTakenAsPointNineNine) {
  const double at_099 = -0.1 * std::log(1.0 - 0.99) / (1.0 - std::exp(-0.5));
  for (double Q : {2.0, 2.5, 100.0}) {  // r = 1, 1.25, 50: the logarithm has no argument above 0
    const double F = cross_flow_length_fraction(Q, 300.0, 320.0, 1.0, 0.1, 0.5, 1.0);
    EXPECT_TRUE(std::isfinite(F)) << Q;
    EXPECT_NEAR(F, at_099, 1e-12) << Q;
  }
  // Refrigerant at the air temperature: r infinite, still finite.
  EXPECT_NEAR(cross_flow_length_fraction(1.0, 300.0, 300.0, 1.0, 0.1, 0.5, 1.0), at_099, 1e-12);
}

TEST(LengthFraction, IsothermalStreamAndPiecesWithoutAirOrConductance) {
  // Q = C_air dT (1 - e^-UA/C_air) F.
  const double share = 1.0 - std::exp(-0.5);
  EXPECT_NEAR(isothermal_length_fraction(0.25 * 20.0 * share, 300.0, 320.0, 0.5, 1.0), 0.25, 1e-15);
  EXPECT_EQ(isothermal_length_fraction(1.0, 300.0, 320.0, 0.5, 0.0), 1.0);
  EXPECT_EQ(cross_flow_length_fraction(1.0, 300.0, 320.0, 1.0, 0.1, 0.5, 0.0), 1.0);
  EXPECT_EQ(cross_flow_length_fraction(1.0, 300.0, 320.0, 1.0, 0.1, 0.0, 1.0), 1.0);
}

TEST(AirExitTemperature, BalancesTheHeatAndLeavesAirWithoutFlowUnchanged) {
  const double T = air_exit_temperature(300.0, 0.8, 0.05, 1.006);
  EXPECT_NEAR((T - 300.0) * 0.05 * 1.006, 0.8, 1e-13);
  EXPECT_EQ(air_exit_temperature(300.0, 0.8, 0.0, 1.006), 300.0);
}

TEST(SubSteps, GrowWithTheTemperatureSpan) {
  struct Case {
    double tin, tout;
    bool supercritical;
    int n;
  };
  for (const Case& c : {Case{320, 318.5, false, 4}, Case{320, 317.1, false, 4}, Case{320, 310, false, 20},
                        Case{310, 320, false, 20}, Case{320, 310, true, 40}, Case{320, 319, true, 8}}) {
    EXPECT_EQ(superheated_substeps(c.tin, c.tout, c.supercritical), c.n) << c.tin << ' ' << c.tout;
  }
  EXPECT_EQ(subcooled_substeps(310.0, 309.0), 1);
  EXPECT_EQ(subcooled_substeps(310.0, 315.0), 1);
  EXPECT_EQ(subcooled_substeps(310.0, 308.0), 2);
  EXPECT_EQ(subcooled_substeps(310.0, 300.5), 9);
  EXPECT_EQ(liquid_span_substeps(310.0, 300.5), 9);
  EXPECT_EQ(liquid_span_substeps(310.0, 312.0), 0);
}

TEST(SubSteps, UnknownOrAbsurdSpansStayCountable) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(superheated_substeps(nan, 300.0, false), 4);
  EXPECT_EQ(subcooled_substeps(nan, 300.0), 1);
  EXPECT_EQ(liquid_span_substeps(nan, 300.0), 0);
  EXPECT_EQ(superheated_substeps(1e300, 0.0, false), 10000);
}

TEST(DampedMean, StartsAtTheEleventhIteration) {
  EXPECT_EQ(damped_mean(4.0, 1.0, 10), 4.0);
  EXPECT_EQ(damped_mean(4.0, 1.0, 11), 2.5);
  EXPECT_EQ(damped_mean(4.0, 1.0, 12), 2.0);
}

// A superheated piece without air flow transfers no heat: the outlet keeps the
// inlet enthalpy and the whole piece stays superheated. (Its outlet
// temperature is the state at the outlet pressure, a matter of the property
// access.)
TEST(Supht, PieceWithoutAirFlowTransfersNoHeat) {
  testing::reset_coil_blocks();
  CURCOIL.DIC = 0.00892;
  CURCOIL.TLC = 0.6;
  AIRDIST.EDGEF[testing::kSlot][1] = 1.0;
  double Q = 5, POUT = 0, HOUT = 0, TOUT = 0, XOUT = 0, V = 0, F = 0, cpr = 0, hr = 0, ua = 0, eps = 0, cmin = 0;
  int iter = -1;
  SUPHT(testing::kSlot, 1, 1500.0, 450.0, 340.0, 1.0, 0.01, 1495.0, 330.0, 1.0, 1.0, 300.0, 1.006, 0.0, 1.0, 1.0, Q,
        POUT, HOUT, TOUT, XOUT, V, F, cpr, hr, ua, eps, cmin, iter, 0, 1, 0);
  EXPECT_EQ(Q, 0.0);
  EXPECT_EQ(HOUT, 450.0);
  EXPECT_EQ(F, 1.0);
  EXPECT_EQ(iter, 0);
}

}  // namespace
}  // namespace condenser
