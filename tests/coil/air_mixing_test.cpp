#include "coil/air_mixing.h"

#include <gtest/gtest.h>

#include <cmath>

#include "coil/air_distribution.h"
#include "coil/circuit.h"
#include "coil/coil_blocks.h"
#include "coil_fixture.h"

namespace condenser {
namespace {

using testing::kSlot;
constexpr double kAtm = 101.325;  // kPa

// Humidity ratio of saturated air from a water vapour pressure p_w (kPa).
double saturated_humidity(double p_w) { return 0.62198 * p_w / (kAtm - p_w); }

// Water vapour pressure over liquid water (Magnus form), kPa; T in K.
double magnus_pressure(double t) {
  const double c = t - 273.15;
  return 0.61094 * std::exp(17.625 * c / (c + 243.04));
}

TEST(AirMixing, EqualDryStreamsMixToTheMeanTemperature) {
  double m = 0, t = 0, w = -1, condensate = -1;
  MIXAIR(kAtm, 1.0, 293.15, 0.0, 1.0, 303.15, 0.0, m, t, w, condensate);
  EXPECT_NEAR(t, 298.15, 1e-10);
  EXPECT_NEAR(m, 2.0, 1e-14);
  EXPECT_EQ(w, 0.0);
  EXPECT_EQ(condensate, 0.0);
}

TEST(AirMixing, SaturatedStreamsCondenseAndEndOnSaturation) {
  // Saturated at 10 C and 40 C (steam-table vapour pressures 1.2282 and 7.3849 kPa).
  const double w1 = saturated_humidity(1.2282);
  const double w2 = saturated_humidity(7.3849);
  double m = 0, t = 0, w = 0, condensate = 0;
  MIXAIR(kAtm, 1.0, 283.15, w1, 1.0, 313.15, w2, m, t, w, condensate);
  EXPECT_GT(condensate, 0.0);
  EXPECT_NEAR(m + condensate, 2.0, 1e-12);  // no mass lost
  // Condensation releases heat: warmer than the dry-air mean of 298.15 K, and
  // the air leaves saturated.
  EXPECT_GT(t, 298.15);
  EXPECT_LT(t, 303.15);
  EXPECT_NEAR(w / saturated_humidity(magnus_pressure(t)), 1.0, 0.02);
}

TEST(AirMixing, GuardedEdgeCases) {
  struct Case {
    const char* name;
    double m1, t1, w1, m2, t2, w2;
    double m, t, w, condensate;
  };
  const Case cases[] = {
      // Above 212 F humidity and saturation are both taken as 0: no condensation.
      {"boiling stream", 1.0, 383.15, 0.05, 1.0, 293.15, 0.01, NAN, NAN, 0.0, 0.0},
      // One stream without air: the other passes unchanged.
      {"one empty stream", 0.0, 350.0, 0.0, 2.0, 300.0, 0.004, 2.0, 300.0, 0.004, 0.0},
      // No air at all: the mean state and no flow, never a division by zero.
      {"two empty streams", 0.0, 300.0, 0.002, 0.0, 310.0, 0.004, 0.0, 305.0, 0.003, 0.0},
  };
  for (const Case& c : cases) {
    double m = -1, t = -1, w = -1, condensate = -1;
    MIXAIR(kAtm, c.m1, c.t1, c.w1, c.m2, c.t2, c.w2, m, t, w, condensate);
    EXPECT_TRUE(std::isfinite(m) && std::isfinite(t)) << c.name;
    if (!std::isnan(c.m)) {
      EXPECT_NEAR(m, c.m, 1e-12) << c.name;
    }
    if (!std::isnan(c.t)) {
      EXPECT_NEAR(t, c.t, 1e-10) << c.name;
    }
    EXPECT_NEAR(w, c.w, 1e-15) << c.name;
    EXPECT_EQ(condensate, c.condensate) << c.name;
  }
}

TEST(PassAveraging, AveragesTheLastTwoRecordedValuesFromMode4On) {
  const struct {
    int mode;
    double value, expected;
  } steps[] = {{1, 10, 10}, {2, 20, 20}, {3, 30, 30}, {4, 40, 35}, {5, 50, 45}, {1, 7, 7}, {4, 9, 0.5 * (9 + 1e11)}};
  for (const auto& s : steps) {
    double out = 0;
    ITERAVG(s.mode, 17, s.value, out);
    EXPECT_EQ(out, s.expected) << "mode " << s.mode;
  }
}

TEST(AirInlet, EnteringAirComesFromTheTubesInFront) {
  testing::load_three_row_coil();
  CIRINI(kSlot);
  DISTR4(kSlot);
  auto& air = TUBEAIR;
  for (int i = 1; i <= 36; ++i) {
    air.TAIRT[kSlot][1][i] = 300.0;
    air.TAIRT[kSlot][2][i] = 300.0 + i;  // distinct exit temperatures, dry air
  }
  const double mair = 1.5;
  int itube = 0;
  AIRINL(kSlot, itube, 1, kAtm, mair, 0.5, 0.5);
  EXPECT_EQ(itube, 37);
  EXPECT_EQ(air.TAIRT[kSlot][1][5], 300.0);  // row 1 keeps the coil inlet air
  // Tube 13 takes part of tube 1's air only: its exit temperature, undamped in pass 1.
  EXPECT_EQ(air.TAIRT[kSlot][1][13], 301.0);
  // Tube 14 mixes half the air of tubes 1 and 2: the flow-weighted mean (dry air).
  const double a1 = AIRDIST.AIRFR[kSlot][1], a2 = AIRDIST.AIRFR[kSlot][2];
  EXPECT_NEAR(air.TAIRT[kSlot][1][14], (a1 * 301.0 + a2 * 302.0) / (a1 + a2), 1e-10);
  // Tube 25: all of tube 13 and half of tube 14.
  const double a13 = AIRDIST.AIRFR[kSlot][13], a14 = AIRDIST.AIRFR[kSlot][14];
  EXPECT_NEAR(air.TAIRT[kSlot][1][25], (a13 * 313.0 + 0.5 * a14 * 314.0) / (a13 + 0.5 * a14), 1e-10);
  for (int i = 13; i <= 36; ++i) EXPECT_EQ(air.WAIRT[kSlot][1][i], 0.0) << i;
}

TEST(AirInlet, TubeFullyBehindOneTubeMovesHalfwayEachPass) {
  testing::reset_coil_blocks();
  testing::set_rows(1, 1);
  COILGEO.NTUBE[kSlot] = 2;
  CIRCUIT->ROW[kSlot][1] = 1;
  CIRCUIT->ROW[kSlot][2] = 2;
  AIRDIST.IUP1[kSlot][2] = 1;
  AIRDIST.FUP1[kSlot][2] = 1.0;
  AIRDIST.AIRFR[kSlot][1] = AIRDIST.AIRFR[kSlot][2] = 1.0;
  TUBEAIR.TAIRT[kSlot][1][2] = 300.0;
  TUBEAIR.TAIRT[kSlot][2][1] = 310.0;
  TUBEAIR.WAIRT[kSlot][2][1] = 0.01;
  int itube = 0;
  AIRINL(kSlot, itube, 1, kAtm, 1.0, 0.5, 0.5);
  EXPECT_EQ(TUBEAIR.TAIRT[kSlot][1][2], 305.0);
  EXPECT_EQ(TUBEAIR.WAIRT[kSlot][1][2], 0.005);
  AIRINL(kSlot, itube, 2, kAtm, 1.0, 0.5, 0.5);
  EXPECT_EQ(TUBEAIR.TAIRT[kSlot][1][2], 307.5);
  EXPECT_EQ(itube, 3);
}

}  // namespace
}  // namespace condenser
