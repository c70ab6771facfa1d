// How the random-state hunt tells another root of a saturation routine's
// input from a wrong answer. Water's liquid between its triple point's
// density and the density maximum near 277 K is saturated on either side of
// the maximum, and SATD answers either root as asked: each gives the density
// back through SATT at its own T. A liquid a little lighter than the triple
// point's is saturated on the warm side only (the cold root would lie below
// the triple point); the hunt's seed 402 met SATD answering it near 273.16 K,
// a state that does not give the density back. An answer moved off the line
// by 1e-5 of its T or P does not either, for SATD, SATP and SATT alike.
#include <gtest/gtest.h>

#include <string>

#include "hunt/saturation_round_trip.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "sweep/sweep_fluids.h"

namespace hunt {
namespace {

using valmeko::CompVec;

const std::string kFluidFolder = std::string(PROJECT_DATA_DIR) + "/fluids";
constexpr double kHuntTolerance = 1e-9;  // the hunt's miss of a state's own inputs
constexpr double kOffLine = 1e-5;        // relative shift of an answer's T or P off the line

CompVec loaded(const char* name) {
  sweep::SweepFluid fluid;
  CompVec z{};
  std::string message;
  EXPECT_TRUE(sweep::find_fluid(kFluidFolder, name, fluid)) << name;
  EXPECT_TRUE(sweep::load_fluid(kFluidFolder, fluid, z, message)) << message;
  return z;
}

// SATD's answer at the saturated liquid density of water at T, asked with kph.
struct DensityAnswer {
  double D = 0, T = 0, P = 0;
  int kr = 0;
};

DensityAnswer water_answer(const CompVec& z, double T_line, int kph) {
  DensityAnswer a;
  double Dl = 0, Dv = 0;
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
  valmeko::SATT(T_line, z, valmeko::kPhaseLiquid, a.P, a.D, Dv, x, y, ierr, herr);
  EXPECT_LE(ierr, 0) << herr;
  valmeko::SATD(a.D, z, kph, a.kr, a.T, a.P, Dl, Dv, x, y, ierr, herr);
  EXPECT_LE(ierr, 0) << herr;
  return a;
}

double density_miss(const DensityAnswer& a, const CompVec& z, double T) {
  return round_trip_miss(SaturationGiven::kDensity, a.D, T, a.P, z, a.kr);
}

TEST(HuntSaturationRoundTrip, WatersTwoLiquidRootsGiveTheirDensityBackAndALoneRootsFalseTwinDoesNot) {
  const CompVec z = loaded("WATER");
  // 275 K: the colder of two roots; SATD answers the warmer unless asked.
  const DensityAnswer warm = water_answer(z, 275.0, valmeko::kPhaseNotGiven);
  const DensityAnswer cold = water_answer(z, 275.0, valmeko::kPhaseLiquidUnchecked);
  EXPECT_GT(warm.T, 278.0);
  EXPECT_NEAR(cold.T, 275.0, 1e-6);
  EXPECT_LE(density_miss(warm, z, warm.T), kHuntTolerance);
  EXPECT_LE(density_miss(cold, z, cold.T), kHuntTolerance);
  EXPECT_GT(density_miss(warm, z, warm.T * (1 + kOffLine)), kHuntTolerance);
  // 281.3776138 K: the hunt's seed, lighter than the triple point's liquid;
  // 273.1608593 K: SATD's answer to its density.
  const DensityAnswer lone = water_answer(z, 281.3776138, valmeko::kPhaseNotGiven);
  EXPECT_LE(density_miss(lone, z, 281.3776138), kHuntTolerance);
  EXPECT_GT(density_miss(lone, z, 273.1608593), kHuntTolerance);
}

struct LineCase {
  const char* fluid;
  int kph;
  double T;  // K: the point on the line
};

TEST(HuntSaturationRoundTrip, SaturationAnswersGiveTheirInputBackOnlyOnTheLine) {
  const LineCase cases[] = {{"R134A", valmeko::kPhaseLiquid, 280.0},
                            {"R410A", valmeko::kPhaseLiquid, 250.0},
                            {"R407C", valmeko::kPhaseVapour, 300.0}};
  for (const LineCase& c : cases) {
    SCOPED_TRACE(std::string(c.fluid) + " side " + std::to_string(c.kph));
    const CompVec z = loaded(c.fluid);
    double P = 0, Dl = 0, Dv = 0;
    CompVec x{}, y{};
    int ierr = 0;
    std::string herr;
    valmeko::SATT(c.T, z, c.kph, P, Dl, Dv, x, y, ierr, herr);
    ASSERT_LE(ierr, 0) << herr;
    const double D = c.kph == valmeko::kPhaseVapour ? Dv : Dl;
    // SATT's answer P to T, SATP's answer T to P, SATD's answer T to D.
    EXPECT_LE(round_trip_miss(SaturationGiven::kTemperature, c.T, c.T, P, z, c.kph), kHuntTolerance);
    EXPECT_LE(round_trip_miss(SaturationGiven::kPressure, P, c.T, P, z, c.kph), kHuntTolerance);
    EXPECT_LE(round_trip_miss(SaturationGiven::kDensity, D, c.T, P, z, c.kph), kHuntTolerance);
    const double Toff = c.T * (1 + kOffLine), Poff = P * (1 + kOffLine);
    EXPECT_GT(round_trip_miss(SaturationGiven::kTemperature, c.T, c.T, Poff, z, c.kph), kHuntTolerance);
    EXPECT_GT(round_trip_miss(SaturationGiven::kPressure, P, Toff, P, z, c.kph), kHuntTolerance);
    EXPECT_GT(round_trip_miss(SaturationGiven::kDensity, D, Toff, P, z, c.kph), kHuntTolerance);
  }
}

}  // namespace
}  // namespace hunt
