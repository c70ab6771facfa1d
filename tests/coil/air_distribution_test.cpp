#include "coil/air_distribution.h"

#include <gtest/gtest.h>

#include <sstream>

#include "coil/circuit.h"
#include "coil/coil_blocks.h"
#include "coil_fixture.h"
#include "platform/console.h"

namespace condenser {
namespace {

using testing::kSlot;

// Exact integrals of the piecewise-linear profile (heights 0, 25, 105, 185,
// 265, 317.5 mm; velocities 1.7, 1.7, 2.1, 2.3, 2.0, 2.0) over the strip of
// every row-1 tube, in mm m/s. The strips are one pitch (25.4 mm) centred on
// the tubes at 25.4 mm, 50.8 mm, ...; the first starts at 0, the last ends at
// 317.5 mm. Tube 1, 0 to 38.1 mm: 1.7 x 25 + (1.7 + 1.7655) / 2 x 13.1, with
// 1.7655 the velocity at 38.1 mm; tube 12, 292.1 to 317.5 mm: 2.0 x 25.4.
constexpr double kStripFlow[] = {65.199025, 46.4566, 49.6824, 52.8000875, 54.737, 56.3499,
                                 57.86826875, 56.68645, 54.2671, 51.85316875, 50.8, 50.8};
// Whole profile: 42.5 + 152 + 176 + 172 + 105.
constexpr double kFaceFlow = 647.5;

TEST(AirDistribution, FirstRowSharesFollowTheProfile) {
  testing::load_three_row_coil();
  CIRINI(kSlot);
  DISTR4(kSlot);
  double sum = 0.0;
  for (int i = 1; i <= 12; ++i) {
    EXPECT_NEAR(AIRDIST.AIRFR[kSlot][i], kStripFlow[i - 1] / kFaceFlow, 1e-14) << "tube " << i;
    sum += AIRDIST.AIRFR[kSlot][i];
  }
  EXPECT_NEAR(sum, 1.0, 1e-14);
}

TEST(AirDistribution, RowsBehindTakeTheAirOfTheTubesInFront) {
  testing::load_three_row_coil();
  CIRINI(kSlot);
  DISTR4(kSlot);
  const auto& d = AIRDIST;
  const auto a = [&](int i) { return d.AIRFR[kSlot][i]; };
  // Row 2 sits half a pitch lower (first tube centre 12.7 mm): its bottom tube
  // takes 25.4 / (25.4 + 12.7) of the front bottom tube's air, its top tube
  // half of tube 11 and all of tube 12 (its centre is 25.4 mm below the top).
  EXPECT_EQ(d.IUP1[kSlot][13], 1);
  EXPECT_EQ(d.IUP2[kSlot][13], 0);
  EXPECT_NEAR(d.FUP1[kSlot][13], 2.0 / 3.0, 1e-15);
  EXPECT_NEAR(a(13), 2.0 / 3.0 * a(1), 1e-15);
  for (int i = 14; i <= 23; ++i) {
    EXPECT_EQ(d.IUP1[kSlot][i], i - 13) << i;
    EXPECT_EQ(d.IUP2[kSlot][i], i - 12) << i;
    EXPECT_NEAR(a(i), 0.5 * (a(i - 13) + a(i - 12)), 1e-15) << i;
  }
  EXPECT_EQ(d.IUP1[kSlot][24], 11);
  EXPECT_EQ(d.IUP2[kSlot][24], 12);
  EXPECT_NEAR(a(24), 0.5 * a(11) + a(12), 1e-15);
  // Row 3 is back in line with row 1, half a pitch above row 2.
  EXPECT_EQ(d.IUP1[kSlot][25], 13);
  EXPECT_EQ(d.IUP2[kSlot][25], 14);
  EXPECT_NEAR(a(25), a(13) + 0.5 * a(14), 1e-15);
  for (int i = 26; i <= 35; ++i) {
    EXPECT_EQ(d.IUP1[kSlot][i], i - 12) << i;
    EXPECT_EQ(d.IUP2[kSlot][i], i - 11) << i;
  }
  EXPECT_EQ(d.IUP1[kSlot][36], 24);
  EXPECT_EQ(d.IUP2[kSlot][36], 0);
  EXPECT_NEAR(d.FUP1[kSlot][36], 2.0 / 3.0, 1e-15);
}

TEST(AirDistribution, FlatProfileGivesEqualShares) {
  testing::reset_coil_blocks();
  testing::set_rows(10);
  COILGEO.PT[kSlot] = 0.025;
  COILGEO.YOFF[kSlot] = 0.0125;
  COILGEO.HFACE[kSlot] = 0.25;
  COILGEO.NROW[kSlot] = 1;
  COILGEO.NTUBE[kSlot] = 10;
  AIRPROF.NPROF[kSlot] = 2;
  AIRPROF.HPROF[kSlot][2] = 0.25;
  AIRPROF.VPROF[kSlot][1] = AIRPROF.VPROF[kSlot][2] = 3.0;
  DISTR4(kSlot);
  for (int i = 1; i <= 10; ++i) EXPECT_NEAR(AIRDIST.AIRFR[kSlot][i], 0.1, 1e-15) << i;
}

TEST(AirDistribution, StripAboveTheLastProfilePointTakesTheLastVelocity) {
  testing::reset_coil_blocks();
  testing::set_rows(4);
  COILGEO.PT[kSlot] = 0.1;
  COILGEO.YOFF[kSlot] = 0.05;
  COILGEO.HFACE[kSlot] = 0.4;
  COILGEO.NROW[kSlot] = 1;
  COILGEO.NTUBE[kSlot] = 4;
  // The profile stops at 0.3 m; the strip of tube 4 reaches 0.4 m.
  AIRPROF.NPROF[kSlot] = 3;
  AIRPROF.HPROF[kSlot][2] = 0.1;
  AIRPROF.HPROF[kSlot][3] = 0.3;
  AIRPROF.VPROF[kSlot][1] = 1.0;
  AIRPROF.VPROF[kSlot][2] = 1.0;
  AIRPROF.VPROF[kSlot][3] = 2.0;
  AIRPROF.HPROF[kSlot][4] = 7.0;  // stale values past the last point must not be read
  AIRPROF.VPROF[kSlot][4] = 1e9;
  std::istringstream in;
  std::ostringstream out;
  {
    platform::ConsoleRedirect redirect(in, out);
    DISTR4(kSlot);
  }
  EXPECT_EQ(out.str(), " BAD INPUT COIL DATA, MESSAGE FROM DISTR4, LOOP 20\n");
  // Profile flow 0.1 x 1 + 0.2 x 1.5 = 0.4; tube 3 (0.2 to 0.3 m) 0.175, tube 4
  // (0.3 to 0.4 m, above the profile) 0.1 x 2.0.
  EXPECT_NEAR(AIRDIST.AIRFR[kSlot][3], 0.175 / 0.4, 1e-15);
  EXPECT_NEAR(AIRDIST.AIRFR[kSlot][4], 0.2 / 0.4, 1e-15);
}

TEST(AirDistribution, RowsOfDifferentLengthTakeAirOnlyFromTheRowInFront) {
  testing::reset_coil_blocks();
  testing::set_rows(2, 5);
  COILGEO.PT[kSlot] = 0.025;
  COILGEO.YOFF[kSlot] = 0.0125;
  COILGEO.HFACE[kSlot] = 0.125;
  COILGEO.NROW[kSlot] = 2;
  COILGEO.NTUBE[kSlot] = 7;
  AIRPROF.NPROF[kSlot] = 2;
  AIRPROF.HPROF[kSlot][2] = 0.125;
  AIRPROF.VPROF[kSlot][1] = AIRPROF.VPROF[kSlot][2] = 1.0;
  DISTR4(kSlot);
  for (int i = 3; i <= 7; ++i) {
    EXPECT_GE(AIRDIST.IUP1[kSlot][i], 1) << i;
    EXPECT_LE(AIRDIST.IUP1[kSlot][i], 2) << i;
    EXPECT_LE(AIRDIST.IUP2[kSlot][i], 2) << i;
  }
}

}  // namespace
}  // namespace condenser

namespace condenser {
namespace {

TEST(AirDistribution, StripOverMoreThanFiveProfileSegmentsKeepsTheTopFive) {
  testing::reset_coil_blocks();
  testing::set_rows(1);
  COILGEO.PT[testing::kSlot] = 0.1;
  COILGEO.YOFF[testing::kSlot] = 0.05;
  COILGEO.HFACE[testing::kSlot] = 0.7;
  COILGEO.NROW[testing::kSlot] = 1;
  COILGEO.NTUBE[testing::kSlot] = 1;
  // Seven segments of 0.1 m at velocity 1: the single tube spans all of them.
  AIRPROF.NPROF[testing::kSlot] = 8;
  for (int j = 1; j <= 8; ++j) {
    AIRPROF.HPROF[testing::kSlot][j] = 0.1 * (j - 1);
    AIRPROF.VPROF[testing::kSlot][j] = 1.0;
  }
  std::istringstream in;
  std::ostringstream out;
  {
    platform::ConsoleRedirect redirect(in, out);
    DISTR4(testing::kSlot);
  }
  EXPECT_EQ(out.str(), " ERROR IN DISTR4, LOOP 25, IIO,ITUBE= 2 1\n");
  EXPECT_NEAR(AIRDIST.AIRFR[testing::kSlot][1], 5.0 / 7.0, 1e-14);
}

}  // namespace
}  // namespace condenser
