// How the random-state hunt judges a pure fluid's single phase above its
// file's critical temperature, where R40's equation still holds a loop (its
// own critical point lies at 418.63 K, the file's at 416.3 K): at 416.963 K
// and 6745.84 kPa the isotherm has three roots. The hunt's TD seed of
// 7.1695 mol/dm3 lay in the middle (dP/dD < 0); of the outer two the vapour's
// is the stable one and the liquid's lies some 2.3e-4 R T higher in Gibbs
// energy, which the test measures from the equation itself.
#include <gtest/gtest.h>

#include <string>

#include "hunt/isotherm_roots.h"
#include "library/eos/pressure.h"
#include "library/properties/free_energy.h"
#include "sweep/sweep_fluids.h"

namespace hunt {
namespace {

using valmeko::CompVec;

const std::string kFluidFolder = std::string(PROJECT_DATA_DIR) + "/fluids";
constexpr double kT = 416.96287348936994;  // K
constexpr double kP = 6745.8444141609616;  // kPa
constexpr double kDmax = 22.14973602021793;  // mol/dm3, R40's equation's highest density
constexpr double kGasConstant = 8.314462618;  // J/(mol K), as the hunt scales g

double pressure(double D, const CompVec& z) {
  double p = 0.0;
  valmeko::PRESTD(kT, D, z, p);
  return p;
}

double gibbs(double D, const CompVec& z) {
  double a = 0.0, g = 0.0;
  valmeko::AGTD(kT, D, z, a, g);
  return g;
}

// The root of P(T, D) = kP between a and b.
double root(double a, double b, const CompVec& z) {
  const bool low_at_a = pressure(a, z) < kP;
  for (int k = 0; k < 100; ++k) {
    const double m = 0.5 * (a + b);
    ((pressure(m, z) < kP) == low_at_a ? a : b) = m;
  }
  return 0.5 * (a + b);
}

TEST(HuntIsothermRoots, R40LoopAboveTheFilesCriticalTemperature) {
  sweep::SweepFluid fluid;
  CompVec z{};
  std::string message;
  ASSERT_TRUE(sweep::find_fluid(kFluidFolder, "R40", fluid));
  ASSERT_TRUE(sweep::load_fluid(kFluidFolder, fluid, z, message)) << message;
  // The loop's brackets: P rises to a maximum near 6.0 mol/dm3 and falls to a
  // minimum near 7.7 mol/dm3, both on the far side of kP.
  const double vapour = root(4.0, 6.0, z), middle = root(6.0, 7.7, z), liquid = root(7.7, 10.0, z);
  ASSERT_NEAR(vapour, 5.23395628732181, 1e-9);
  ASSERT_NEAR(middle, 7.169474275, 1e-8);
  const double lift = (gibbs(liquid, z) - gibbs(vapour, z)) / (kGasConstant * kT);
  ASSERT_GT(lift, 1e-4);
  EXPECT_EQ(unstable_root_depth(kT, vapour, kP, z, kDmax), 0.0);
  EXPECT_EQ(unstable_root_depth(kT, middle, kP, z, kDmax), 1.0);
  EXPECT_NEAR(unstable_root_depth(kT, liquid, kP, z, kDmax), lift, 1e-6 * lift);
}

}  // namespace
}  // namespace hunt
