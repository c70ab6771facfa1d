#include "coil/distributor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "sim_services/diagnostics.h"

namespace condenser {
namespace {

TEST(Distributor, EntranceLossIsAQuarterOfTheDynamicPressure) {
  // 0.01 kg/s of liquid (1000 kg/m3) through 1e-5 m2: u = 1 m/s, 0.25 x 500 Pa... = 0.25 kPa.
  EXPECT_NEAR(distributor_entrance_loss(0.01, 1e-5, 0.0, 0.001, 0.05), 0.25, 1e-15);
  // Half vapour: rho = 1 / (0.5 x 0.001 + 0.5 x 0.05) = 39.2157 kg/m3.
  const double rho = 1.0 / (0.5 * 0.001 + 0.5 * 0.05);
  const double u = 0.01 / (1e-5 * rho);
  EXPECT_NEAR(distributor_entrance_loss(0.01, 1e-5, 0.5, 0.001, 0.05), 0.25 * rho * u * u / 1000.0, 1e-12);
}

TEST(Distributor, TubeDropOfFlashingFlowAndOfLiquid) {
  const double G = 2000.0, L = 0.5, D = 0.003;
  const double K = 0.5 * (0.02 + 0.025) * 0.15;  // mean vapour volume x mean quality
  const double expected = G * G * K * (0.1 / 0.15) / 1000.0 + K * std::pow(G, 1.75) * (0.012000000104308128 * L / D) / 1000.0;
  EXPECT_NEAR(distributor_tube_drop(G, L, D, 0.1, 0.2, 0.02, 0.025), expected, 1e-12 * expected);
  EXPECT_EQ(distributor_tube_drop(G, L, D, 0.0, 0.0, 0.02, 0.02), 0.0);
}

TEST(Distributor, SecantOnTheInverseFifthPowerHitsAnExactPowerLaw) {
  // Drop c / d^5: the secant in d^-5 is exact.
  const double c = 1e-9;
  const auto drop = [c](double d) { return c / std::pow(d, 5.0); };
  const double d = next_distributor_diameter(2, 0.005, drop(0.005), 0.006, drop(0.006));
  EXPECT_NEAR(drop(d), 50.0, 1e-9);
  EXPECT_NEAR(next_distributor_diameter(1, 0.005, 320.0, 0.0, 0.0), 0.005 * std::pow(3.2, 0.2), 1e-15);
}

TEST(Distributor, DiameterStaysWithinItsLimits) {
  EXPECT_EQ(next_distributor_diameter(1, 0.04, 1e6, 0.0, 0.0), 0.05);
  EXPECT_EQ(next_distributor_diameter(1, 0.002, 1e-6, 0.0, 0.0), 0.001);
  // Equal misses (no slope): the first-trial rule instead of a division by zero.
  EXPECT_NEAR(next_distributor_diameter(3, 0.005, 80.0, 0.006, 80.0), 0.005 * std::pow(0.8, 0.2), 1e-15);
}

TEST(Distributor, UnsetTubeLengthLeavesTheDistributorUnsized) {
  std::ostringstream diag;
  set_diagnostic_stream(&diag);
  DISTRB = Distrb{};
  DISTRB.DDIS[1] = 0.004;
  CompVec wm{}, z{};
  DISTRD(2, wm, 250.0, z, 100.0, 1500.0, 0.0, 0.05);
  set_diagnostic_stream(nullptr);
  EXPECT_EQ(DISTRB.DDIS[1], 0.004);
  EXPECT_NE(diag.str().find("DISTRD;"), std::string::npos);
}

}  // namespace
}  // namespace condenser
