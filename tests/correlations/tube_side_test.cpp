/*
 * Checks single-phase heat transfer, friction, bend losses, micro-fin factors and surface tension
 * against formulas written out by hand. Flow rates are derived from a chosen Reynolds number, so
 * each case lands on a known side of a regime limit. Where formulas change over, the tests either
 * compare both regimes or require the values on the two sides to meet. The micro-fin cases depend
 * on the global MFGEOM block, which is empty unless a test fills it.
 */
#include "correlations/tube_side.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace condenser {
namespace {

// Liquid-like fluid in an 8 mm tube.
constexpr double kCp = 1.4, kVis = 1.6e-4, kTcx = 7.5e-5, kD = 0.008, kTL = 1.0;

// Inverts Re = G * D / mu and multiplies by the bore area, with 0.7853982 as pi / 4. For Re = 1e4,
// G is 200 and the flow about 0.01005 kg/s.
double flow_for(double Re) { return Re * kVis / kD * 0.7853982 * kD * kD; }
double prandtl() { return kVis * kCp / kTcx; }

TEST(Htctub, SmoothTubeLaminarAndDittusBoelter) {
  // The values 1999.9 and 2000.1 straddle the laminar limit without sitting on it, where rounding
  // in the recovered Re could pick either formula. The 1.9 enhancement applies only above it.
  for (double Re : {1999.9, 2000.1, 1e4, 1e5}) {
    const double expected =
        Re < 2000.0 ? 4.364 * kTcx / kD : 0.023 * kTcx / kD * std::pow(Re, 0.8) * std::pow(prandtl(), 0.4);
    EXPECT_NEAR(HTCTUB(kCp, kVis, kTcx, flow_for(Re), kD, kTL, 1), expected, 1e-6 * expected) << Re;
    const double enhanced = Re < 2000.0 ? expected : 1.9 * expected;
    EXPECT_NEAR(HTCTUB(kCp, kVis, kTcx, flow_for(Re), kD, kTL, 2), enhanced, 1e-6 * enhanced) << Re;
  }
}

TEST(Htctub, UnsupportedSurfaceIsASmoothTubeWithoutConsoleWait) {
  const double wr = flow_for(2e4);
  const double smooth = HTCTUB(kCp, kVis, kTcx, wr, kD, kTL, 1);
  testing::internal::CaptureStdout();
  for (int isur : {0, 3, 4}) EXPECT_EQ(HTCTUB(kCp, kVis, kTcx, wr, kD, kTL, isur), smooth) << isur;
  EXPECT_EQ(DPTUBE(wr, 1.0, kD, 1e-3, kVis, 4), DPTUBE(wr, 1.0, kD, 1e-3, kVis, 1));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(SurfaceKind, MicroFinWithoutGeometryIsRefusedWithAReason) {
  std::string message;
  EXPECT_TRUE(surface_kind_supported(1, message));
  EXPECT_TRUE(surface_kind_supported(2, message));
  EXPECT_FALSE(surface_kind_supported(3, message));
  EXPECT_NE(message.find("micro-fin geometry"), std::string::npos);
  message.clear();
  EXPECT_FALSE(surface_kind_supported(5, message));
  EXPECT_FALSE(message.empty());
}

TEST(Htctub, MicroFinFormsJoinContinuously) {
  // The fin geometry is global, so it is saved here and put back at the end; the tests that expect
  // an unset geometry rely on that.
  const MfGeom saved = MFGEOM;
  MFGEOM = MfGeom{60.0, 0.0075, 4.2e-5, 1.2, 1.1, 1.0, 1.0, 1.0};
  for (double Re : {3500.0, 10000.0}) {
    // Re = 3500 and 10000 are where the micro-fin formula changes. Stepping one part in 1e9 to
    // each side exposes a jump without the slope mattering.
    const double below = HTCTUB(kCp, kVis, kTcx, flow_for(Re * (1.0 - 1e-9)), kD, kTL, 3);
    const double above = HTCTUB(kCp, kVis, kTcx, flow_for(Re * (1.0 + 1e-9)), kD, kTL, 3);
    EXPECT_NEAR(below, above, 1e-6 * above) << Re;
  }
  // Turbulent form by hand at Re 2e4.
  const double Re = 2e4, n = 60.0;
  const double Nu = 0.023 * (1.0 + 0.769 / n) * std::pow(Re, 0.8) * std::pow(prandtl(), 0.4) * std::pow(1.2, 0.8) *
                    std::pow(1.1, 0.2);
  EXPECT_NEAR(HTCTUB(kCp, kVis, kTcx, flow_for(Re), kD, kTL, 3), kTcx * Nu / kD, 1e-9 * kTcx * Nu / kD);
  MFGEOM = saved;
}

TEST(Dptube, SmoothAndEnhancedFriction) {
  const double V = 8.7e-4, L = 2.0;
  for (double Re : {1000.0, 3e4}) {
    const double wr = Re * kVis / kD * 3.1415927 * kD * kD / 4.0;
    const double G = wr / (3.1415927 * kD * kD / 4.0);
    // The factor 0.001 turns Pa into kPa.
    const double dynamic = 0.001 * V * L * G * G / (2.0 * kD);
    const double turbulent = 4.0 / std::pow(1.58 * std::log(Re) - 3.28, 2);
    const double smooth = (Re < 2000.0 ? 64.0 / Re : turbulent) * dynamic;
    EXPECT_NEAR(DPTUBE(wr, L, kD, V, kVis, 1), smooth, 1e-9 * smooth) << Re;
    const double enhanced = (1.5497 + 1.1846e-4 * G) * turbulent * dynamic;  // no laminar form
    EXPECT_NEAR(DPTUBE(wr, L, kD, V, kVis, 2), enhanced, 1e-9 * enhanced) << Re;
  }
}

TEST(Dpbnd2, EndsAreTheSinglePhaseDropsAndTheBlendsJoin) {
  const double WR = 0.02, D = 0.008, CB = 0.0254, VL = 8.7e-4, VV = 0.02, VISL = 1.6e-4, VISV = 1.2e-5;
  // The bend is a half circle whose diameter is CB, so its length is pi * 0.0254 / 2, about 0.0399
  // m.
  const double G = WR / (3.1415927 * D * D / 4.0), Lb = 3.1415927 * CB / 2.0;
  auto single = [&](double v, double mu) {
    double dp = 0.0;
    DPBND1(Lb, D, G, mu, v, dp);
    return dp;
  };
  double dp = 0.0;
  DPBND2(WR, D, CB, 0.0, VL, VV, VISL, VISV, dp);
  EXPECT_DOUBLE_EQ(dp, single(VL, VISL));
  DPBND2(WR, D, CB, 1.0, VL, VV, VISL, VISV, dp);
  EXPECT_DOUBLE_EQ(dp, single(VV, VISV));
  // The blend between the single-phase ends changes form at these two qualities, so the drop must
  // match from both sides.
  for (double X : {0.3, 0.8}) {
    double lo = 0.0, hi = 0.0;
    DPBND2(WR, D, CB, X - 1e-9, VL, VV, VISL, VISV, lo);
    DPBND2(WR, D, CB, X + 1e-9, VL, VV, VISL, VISV, hi);
    EXPECT_NEAR(lo, hi, 1e-6 * hi) << X;
  }
  // Single-phase bend: friction over the length plus the loss coefficient 0.15.
  const double Re = G * D / VISL;
  const double f = 4.0 / std::pow(1.58 * std::log(Re) - 3.28, 2);
  EXPECT_NEAR(single(VL, VISL), G * G * VL / 2.0 * 0.001 * (f * Lb / D + 0.15), 1e-12);
}

TEST(MicroFinFactors, FloorsAndReferenceFluxes) {
  for (double G : {100.0, 223.5, 378.0, 570.5, 800.0}) {
    for (double X : {0.0, 0.3, 0.7, 1.0}) {
      double f1 = 0.0, f2 = 0.0;
      MFFAC1(G, X, f1);
      MFFAC2(G, X, f2);
      EXPECT_GE(f1, 1.1);
      EXPECT_GE(f2, 1.6);
    }
  }
  double f = 0.0;
  MFFAC1(223.5, 0.5, f);
  // At G = 223.5 MFFAC1 follows the same line that MFFAC2 follows at 570.5, both giving 1.73 at X
  // = 0.5, well above their floors.
  EXPECT_NEAR(f, 0.12 * 0.5 + 1.67, 1e-12);
  MFFAC1(378.0, 0.5, f);
  EXPECT_NEAR(f, -0.32 * 0.25 + 0.96 * 0.5 + 1.43, 1e-12);
  MFFAC2(570.5, 0.5, f);
  EXPECT_NEAR(f, 0.12 * 0.5 + 1.67, 1e-12);
}

TEST(Hnbfac, VanishesAtTheCriticalPoint) {
  // Starts at a nonzero value so that the exact zero must come from the function.
  double sigma = 1.0;
  HNBFAC(374.2, 374.2, 0.1993, sigma);
  EXPECT_EQ(sigma, 0.0);
  // R134a at 300 K (Tc 374.21 K, vc 0.1993 m3/kmol): about 8 mN/m.
  HNBFAC(300.0, 374.21, 0.1993, sigma);
  EXPECT_NEAR(sigma, 0.0081, 0.0025);
}

TEST(Dpjmpf, FrictionAndSecondPart) {
  const double WR = 0.01, D = 0.008, V = 0.01, VIS = 1.2e-5, L = 0.3;
  double dpf, dpa, dpt, re, rc;
  DPJMPF(WR, 0.1, 0.5, 0.2, 0.6, V, VIS, L, D, 2, dpf, dpa, dpt, re, rc);
  const double G = WR / (3.1415927 * D * D / 4.0);
  EXPECT_NEAR(re, D * G / VIS, 1e-9);
  // Gives about 135.9. With re near 132600 the ratio is about 976, and its fourth root, 5.59,
  // divides the friction constant below.
  EXPECT_NEAR(rc, 0.4 * 1000.0 / (9.81 * L), 1e-12);
  const double cf = 0.0185 / std::pow(re / rc, 0.25) * L / D * 1.4;
  EXPECT_NEAR(dpf, cf * G * G * V * 0.4 / 1000.0, 1e-12);
  EXPECT_NEAR(dpa, 0.4 / 0.4 * G * G * V * 0.4 / 1000.0, 1e-12);
  EXPECT_DOUBLE_EQ(dpt, dpf + dpa);
}

}  // namespace
}  // namespace condenser
