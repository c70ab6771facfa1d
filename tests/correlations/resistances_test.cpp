/*
 * Checks how RESNET adds thermal resistances in series into partial and overall coefficients, and
 * how RESNTS also stores the tube's refrigerant and air resistances in the global TUBERES block.
 * The stored values depend on earlier calls, so the order of the RESNTS calls matters and the
 * block is restored at the end.
 */
#include "correlations/resistances.h"

#include <gtest/gtest.h>

namespace condenser {
namespace {

TEST(Resnet, SeriesResistancesReferredToTheOuterArea) {
  const double F = 2.0, A1 = 0.1, A2 = 0.12, A3 = 0.14;
  const double H1 = 3.0, H2 = 1e10, H3 = 50.0, H4 = 20.0, H5 = 8.0, H6 = 0.06;
  double U1, U2, U3, U4, U;
  RESNET(F, A1, A2, A3, H1, H2, H3, H4, H5, H6, U1, U2, U3, U4, U);
  const double R1 = F / (H1 * A1) + F / (A1 * H2);
  const double R3 = R1 + F / (A2 * H3) + F / (A3 * H4);
  EXPECT_DOUBLE_EQ(U1, F / R1);
  EXPECT_DOUBLE_EQ(U3, F / R3);
  EXPECT_DOUBLE_EQ(U, F / (R3 + 1.0 / H5 + 1.0 / H6));
  EXPECT_GT(U1, U2);
  EXPECT_GT(U2, U3);
  EXPECT_GT(U3, U4);
  EXPECT_GT(U4, U);
  double V1, V2, V3, V4, V;
  // Near-infinite H5 and H6 make their resistances vanish, so the overall coefficient must
  // collapse to the third partial one.
  RESNET(F, A1, A2, A3, H1, H2, H3, H4, 1e300, 1e300, V1, V2, V3, V4, V);
  EXPECT_DOUBLE_EQ(V, V3);
}

TEST(Resnts, RecordsAndWeightsTheTubeResistances) {
  const TubeRes saved = TUBERES;
  double U1, U2, U3, U4, U;
  TUBERES.TRTUBE = 7;
  TUBERES.TRS1 = TUBERES.TRS2 = 1.0;
  RESNTS(1.0, 1.0, 1.0, 1.0, 2.0, 1e300, 4.0, 5.0, 10.0, 0.5, U1, U2, U3, U4, U);
  EXPECT_DOUBLE_EQ(TUBERES.RREF[7], 0.5);
  EXPECT_DOUBLE_EQ(TUBERES.RAIR[7], 2.0);
  // Equal comparison values: a repeated call simply overwrites.
  RESNTS(1.0, 1.0, 1.0, 1.0, 4.0, 1e300, 4.0, 5.0, 10.0, 0.5, U1, U2, U3, U4, U);
  EXPECT_DOUBLE_EQ(TUBERES.RREF[7], 0.25);
  // Differing values: first value x (1 - w) + latest value x w.
  TUBERES.TRS2 = 2.0;
  TUBERES.TRWT = 0.3;
  RESNTS(1.0, 1.0, 1.0, 1.0, 1.0, 1e300, 4.0, 5.0, 10.0, 0.5, U1, U2, U3, U4, U);
  EXPECT_DOUBLE_EQ(TUBERES.RREF[7], 0.25 * 0.7 + 1.0 * 0.3);
  // The blend starts from the stored first value 0.25, not from the previous blend: 0.175 + 0.6 =
  // 0.775. Compounding on 0.475 would give 0.9325 instead.
  RESNTS(1.0, 1.0, 1.0, 1.0, 0.5, 1e300, 4.0, 5.0, 10.0, 0.5, U1, U2, U3, U4, U);
  EXPECT_DOUBLE_EQ(TUBERES.RREF[7], 0.25 * 0.7 + 2.0 * 0.3);
  // A tube number outside the tube range is computed but not recorded.
  TUBERES.TRTUBE = 0;
  RESNTS(1.0, 1.0, 1.0, 1.0, 0.5, 1e300, 4.0, 5.0, 10.0, 0.5, U1, U2, U3, U4, U);
  EXPECT_GT(U, 0.0);
  TUBERES = saved;
}

}  // namespace
}  // namespace condenser
