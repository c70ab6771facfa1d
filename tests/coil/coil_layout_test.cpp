#include "coil/coil_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "coil/circuit.h"
#include "coil/coil_blocks.h"
#include "coil_fixture.h"

namespace condenser {
namespace {

using testing::kSlot;

constexpr double kPi = 3.1415927410125732;  // single-precision pi of the coil routines
// The coil file's millimetres, converted as the reader converts them.
constexpr double PT = 25.4 / 1000, PR = 22.0 / 1000, DI = 8.92 / 1000, DO = 9.52 / 1000, TL = 600.0 / 1000,
                 H = (323.5 - 6) / 1000, SF = 1.8 / 1000, TF = 0.115 / 1000;

class ThreeRowCoil : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::load_three_row_coil();
    CIRINI(kSlot);
  }
};

TEST_F(ThreeRowCoil, CopperTubesAndAluminiumFinsWeighWhatTheirVolumesSay) {
  double vfin = 0, mfin = 0, vtube = 0, mtube = 0;
  std::string finmat, tubemat;
  COILMASS(kSlot, vfin, mfin, vtube, mtube, finmat, tubemat);
  // Each circuit has 11 bends: 9 between neighbours of a row (length pi PT / 2)
  // and 2 between rows (0.5707963705 PT + sqrt(PR^2 + (PT/2)^2)).
  const double cross = std::sqrt(PR * PR + PT * PT / 4);
  const double bends = 33 * 0.5707963705062866 * PT + 27 * PT + 6 * cross;
  const double tube_volume = kPi * (DO * DO - DI * DI) / 4 * (bends + 36 * TL);
  const double fin_volume = TF * TL * (3 * H * PR - kPi * 36 * DO * DO / 4) / SF;
  EXPECT_NEAR(bends, 1.31665687131568, 1e-12);
  EXPECT_NEAR(vtube, tube_volume, 1e-18);
  EXPECT_NEAR(vfin, fin_volume, 1e-18);
  EXPECT_EQ(tubemat, "copper  ");
  EXPECT_EQ(finmat, "aluminum");
  EXPECT_NEAR(mtube, 8900 * tube_volume, 1e-12);  // about 1.772 kg
  EXPECT_NEAR(mfin, 2700 * fin_volume, 1e-12);    // about 1.904 kg
  EXPECT_NEAR(mtube, 1.7723249, 1e-6);
  EXPECT_NEAR(mfin, 1.9036223, 1e-6);
}

TEST_F(ThreeRowCoil, OtherConductivitiesAreCustomMaterialsWithoutMass) {
  COILGEO.KTUBE[kSlot] = 0.3;
  COILGEO.KFIN[kSlot] = 0.2369;  // outside the 1e-4 band around 0.237
  double vfin = 0, mfin = -1, vtube = 0, mtube = -1;
  std::string finmat, tubemat;
  COILMASS(kSlot, vfin, mfin, vtube, mtube, finmat, tubemat);
  EXPECT_EQ(tubemat, "custom  ");
  EXPECT_EQ(finmat, "custom  ");
  EXPECT_EQ(mtube, 0.0);
  EXPECT_EQ(mfin, 0.0);
  EXPECT_GT(vtube, 0.0);
}

TEST_F(ThreeRowCoil, SurfacesOfOneTube) {
  SETCURCOIL(kSlot);
  const double deq = 2 * std::sqrt(25.4 * 22.0 / 3.141590118408203) / 1000;  // equivalent fin diameter
  const double outer = kPi * DO * TL;
  const CurCoil& c = CURCOIL;
  EXPECT_EQ(c.DIC, DI);
  EXPECT_EQ(c.TLC, TL);
  EXPECT_NEAR(c.AIC, kPi * DI * TL, 1e-17);              // 0.016814 m2
  EXPECT_NEAR(c.AMC, (kPi * DI * TL + outer) / 2, 1e-17);  // 0.017379 m2
  EXPECT_NEAR(c.APC, (SF - TF) / SF * outer, 1e-17);     // 0.016798 m2
  // Both faces of TL / SF fins of area (pi/4)(DEQ^2 - DO^2), pi/2 as 1.570796.
  EXPECT_NEAR(c.AOC, c.APC + 1.570796012878418 * (deq * deq - DO * DO) * TL / SF, 1e-15);
  EXPECT_NEAR(c.AOC, 0.341878, 1e-6);
  EXPECT_NEAR(c.HWALLC, 2 * 0.386 / (DO - DI), 1e-9);
  EXPECT_EQ(c.HFIC, 1e10);
  EXPECT_EQ(c.HFOC, 1e10);
}

TEST_F(ThreeRowCoil, JumperLengthsAndTubePositions) {
  const struct {
    int from, to;
    double length;
  } cases[] = {
      {2, 1, 0.0},        // neighbours of a row
      {3, 1, PT},         // two pitches apart
      {33, 21, 0.0},      // neighbours of adjacent rows: within 0.2 PT of PT
      {1, 12, 10 * PT},   // bottom to top of a row
  };
  for (const auto& c : cases) {
    double length = -1;
    JMPLEN(kSlot, c.from, c.to, length);
    EXPECT_NEAR(length, c.length, 1e-15) << c.from << " -> " << c.to;
  }
  double x1 = 0, y1 = 0, x13 = 0, y13 = 0;
  tube_position(kSlot, 1, x1, y1);
  tube_position(kSlot, 13, x13, y13);
  EXPECT_EQ(y13 - y1, PT / 2);  // an even row sits half a pitch higher
  EXPECT_EQ(x13 - x1, PR);
}

TEST_F(ThreeRowCoil, EdgeFactorsAreOne) {
  EDGEFAC(kSlot);
  for (int i = 1; i <= 36; ++i) EXPECT_EQ(AIRDIST.EDGEF[kSlot][i], 1.0);
}

TEST_F(ThreeRowCoil, NeighboursAndFinConduction) {
  TUBNBR(kSlot);
  // Row 2 lies half a pitch lower (first tube centre above half a pitch).
  const int expected13[] = {14, 1, 25};
  ASSERT_EQ(TUBNB.NNBR[13], 3);
  for (int m = 1; m <= 3; ++m) EXPECT_EQ(TUBNB.NBR[13][m], expected13[m - 1]);
  EXPECT_EQ(TUBNB.NBR[13][4], kUnusedTube);
  ASSERT_EQ(TUBNB.NNBR[14], 6);
  const int expected14[] = {13, 15, 1, 2, 25, 26};
  for (int m = 1; m <= 6; ++m) EXPECT_EQ(TUBNB.NBR[14][m], expected14[m - 1]);

  FINHEAT.TTUBE.fill(300.0);
  FINHEAT.TTUBE[14] = 310.0;
  FINXFR(kSlot);
  const double conductance = 0.237 * DO * TF * (TL / SF);  // kW m / K per metre of distance
  const double cross = std::sqrt(PR * PR + PT * PT / 4);
  EXPECT_NEAR(FINHEAT.QFIN[14], -10.0 * conductance * (2 / PT + 4 / cross), 1e-12);
  EXPECT_NEAR(FINHEAT.QFIN[13], 10.0 * conductance / PT, 1e-12);
  EXPECT_NEAR(FINHEAT.QFIN[1], 10.0 * conductance / cross, 1e-12);
  EXPECT_EQ(FINHEAT.QFIN[30], 0.0);
}

}  // namespace
}  // namespace condenser
