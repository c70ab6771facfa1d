/*
 * Pins the friction and pressure-drop correlations to closed forms that each test writes out again
 * with its own numbers, so a changed constant or exponent in a correlation shows up as a mismatch.
 * Friction factors are Fanning values, and gradients worked out in Pa are divided by 1000 before
 * comparison because the functions give drops in kPa. The bend tests also cover how a surface flag
 * is found by following the tube connections to the circuit's end. No test depends on another's
 * result.
 */
#include "correlations/friction.h"

#include <gtest/gtest.h>

#include <cmath>

#include "correlations/return_bend.h"

namespace condenser {
namespace {

// Smooth-tube Fanning friction factor at Re = 1e4 from the Colebrook equation:
// Darcy 0.03089, Fanning 0.007723. Every code lies within a few per cent of it.
TEST(Ffrict, CodesAgainstTheirFormsAndTheSmoothTubeValue) {
  const double Re = 1e4;
  struct Case {
    int code;
    double f;
  };
  const Case cases[] = {
      {501, 0.079 * std::pow(Re, -0.25)},
      {502, 0.25 / std::pow(1.8 * std::log10(Re / 6.9), 2)},
      {503, 0.25 / std::pow(0.79 * std::log(Re) - 1.64, 2)},
      {504, 0.25 * 0.3164 * std::pow(Re, -0.25)},
      {777, 0.079 * std::pow(Re, -0.25)},
  };
  for (const auto& c : cases) {
    // FFRICT takes the code by reference and may rewrite it, hence the copy. The unlisted 777
    // computes Blasius like 501 but must come back as 777.
    int code = c.code;
    EXPECT_NEAR(FFRICT(Re, code), c.f, 1e-15) << c.code;
    EXPECT_NEAR(FFRICT(Re, code), 0.007723, 0.04 * 0.007723) << c.code;
    EXPECT_EQ(code, c.code);
  }
}

TEST(Ffrict, CodeZeroBecomesBlasius) {
  int code = 0;
  EXPECT_EQ(FFRICT(5e4, code), 0.079 * std::pow(5e4, -0.25));
  EXPECT_EQ(code, 501);
}

TEST(Ffrict, ExtendedFormNearlyContinuous) {
  // The form changes at Re = 1e5, which itself belongs to the upper branch. The step is about
  // 0.00004, far above the 1e-6 tolerance, so the side of the switch is fixed too.
  int code = 504;
  EXPECT_NEAR(FFRICT(99999.999, code), 0.004448, 1e-6);
  EXPECT_NEAR(FFRICT(100000.0, code), 0.004409, 1e-6);
}

TEST(TwoPhaseDrop, EndsAreTheAllLiquidAndAllVapourGradients) {
  const double G = 300.0, L = 1.0, DI = 0.008, rl = 1147.0, rv = 50.0, ml = 1.6e-4, mv = 1.25e-5;
  const double A = 2.0 * 0.079 * std::pow(G * DI / ml, -0.25) * G * G / (rl * DI);
  const double B = 2.0 * 0.079 * std::pow(G * DI / mv, -0.25) * G * G / (rv * DI);
  EXPECT_NEAR(two_phase_friction_drop(G, L, DI, rl, rv, ml, mv, 0.0), A / 1000.0, 1e-12);
  EXPECT_NEAR(two_phase_friction_drop(G, L, DI, rl, rv, ml, mv, 1.0), B / 1000.0, 1e-12);
  // Mueller-Steinhagen and Heck at x = 0.5.
  const double x = 0.5;
  // At x = 0.5 the bracket reduces to B, about 1698 Pa/m, so the sum is B (0.794 + 0.125), or 1.56
  // kPa over the 1 m tube.
  const double msh = (A + 2.0 * (B - A) * x) * std::cbrt(1.0 - x) + B * x * x * x;
  EXPECT_NEAR(two_phase_friction_drop(G, L, DI, rl, rv, ml, mv, x), msh / 1000.0, 1e-7 * msh / 1000.0);
}

TEST(SinglePhaseDrop, StraightTubeAndMicroFinFactor) {
  const double G = 400.0, L = 2.0, DI = 0.008, VIS = 1.6e-4, V = 0.0890, WMX = 102.03;
  // V is a molar volume in L/mol and WMX is in g/mol, so their quotient is directly kg/m3, here
  // about 1146.
  const double rho = WMX / V, f = 0.079 * std::pow(G * DI / VIS, -0.25);
  const double smooth = 4.0 * f * G * G / (2.0 * rho) * L / DI / 1000.0;
  double dp = 0.0;
  DPF1PX(G, L, DI, VIS, V, WMX, 1, dp);
  EXPECT_NEAR(dp, smooth, 1e-12 * smooth);
  const double phi = std::pow(DI / ((DI + 0.0002) * 0.629 - 0.000162), 1.25);
  EXPECT_NEAR(micro_fin_drop_factor(DI), phi, 1e-6 * phi);
  DPF1PX(G, L, DI, VIS, V, WMX, 2, dp);
  // For this 8 mm tube phi is about 1.80, so the factor is 0.83 * 1.80 = 1.50 and the floor of 1
  // does not act.
  EXPECT_NEAR(dp, smooth * std::max(0.83 * phi, 1.0), 1e-6 * dp);
  EXPECT_GE(dp, smooth);
}

TEST(Dpmomx, HomogeneousVolumeChange) {
  double dp = 0.0;
  DPMOMX(300.0, 0.001, 100.0, 0.5, 0.09, 2.0, dp);
  EXPECT_NEAR(dp, 300.0 * 300.0 * ((0.5 * 0.09 + 0.5 * 2.0) / 100.0 - 0.001) / 1000.0, 1e-12);
  // All liquid at the outlet is denser than the inlet's 0.001 m3/kg, so the drop is negative:
  // 90000 * (0.0009 - 0.001) / 1000 = -0.009 kPa.
  DPMOMX(300.0, 0.001, 100.0, 0.0, 0.09, 2.0, dp);
  EXPECT_NEAR(dp, 300.0 * 300.0 * (0.09 / 100.0 - 0.001) / 1000.0, 1e-12);
}

TEST(Bends, MultiplierAndSingleBendLoss) {
  const double G = 300.0, X = 0.4, DI = 0.008, mv = 1.25e-5, VL = 0.089, VV = 2.0, PT = 0.0254;
  const double phi = 0.0065 * std::pow(G * X * DI / mv, 0.54) * std::pow(1.0 / X - 1.0, 0.21) *
                     std::pow(VV / VL, 0.34) * std::pow(PT / DI, -0.67);
  EXPECT_NEAR(bend_multiplier(G, X, DI, mv, VL, VV, PT), phi, 1e-6 * phi);
  // The quality term is limited to 0.01 ... 0.995; the Reynolds term is not.
  const double at_edge = bend_multiplier(G, 0.999, DI, mv, VL, VV, PT);
  EXPECT_NEAR(at_edge,
              0.0065 * std::pow(G * 0.999 * DI / mv, 0.54) * std::pow(1.0 / 0.995 - 1.0, 0.21) *
                  std::pow(VV / VL, 0.34) * std::pow(PT / DI, -0.67),
              1e-6 * at_edge);
  double dp = 0.0;
  const double VIS = 1.6e-4, V = 0.089, WMX = 102.03;
  RBENDS(G, DI, PT, VIS, V, WMX, 0.0, dp);
  // The bend radius is half the tube pitch; r is that radius in tube diameters, 1.5875 here.
  const double r = PT / 2.0 / DI, f = 0.079 * std::pow(G * DI / VIS, -0.25);
  EXPECT_NEAR(dp, (0.294 / r + 3.15 * r * f) * 2.0 * G * G / (WMX / V) / 1000.0, 1e-12);
}

TEST(Bends, SurfaceFlagAlternatesBackAlongTheCircuit) {
  TubeConnections conn{};
  const int k = 2;
  conn[k][1] = 2;
  conn[k][2] = 3;
  conn[k][3] = 0;  // circuit end
  conn[k][4] = 5;
  conn[k][5] = 4;    // a loop that never ends
  conn[k][6] = 999;  // into a position not in use
  // Position 3 ends the circuit and keeps the given flag 2; each step upstream swaps it, so
  // position 2 gets 1 and position 1 gets 2.
  EXPECT_EQ(bend_surface_flag(k, 3, 2, conn, 6), 2);
  EXPECT_EQ(bend_surface_flag(k, 2, 2, conn, 6), 1);
  EXPECT_EQ(bend_surface_flag(k, 1, 2, conn, 6), 2);
  EXPECT_EQ(bend_surface_flag(k, 3, 1, conn, 6), 1);
  // Without a circuit end to count from, the flag falls back to 1.
  EXPECT_EQ(bend_surface_flag(k, 4, 2, conn, 6), 1);
  EXPECT_EQ(bend_surface_flag(k, 6, 2, conn, 6), 1);
}

TEST(Pwrlaw, PowerLawGroup) {
  const double e = (2.0 - 1.0) * (3.0 - 0.5);
  // e is 2.5 and cancels out, leaving Z = 3.5 / 8 = 0.4375 and a result near 0.538.
  const double Z = 7.0 / (6.0 / 3.0) / e * (4.0 * e * 5.0 / (2.0 * 2.0 * 5.0)) / 8.0;
  EXPECT_NEAR(PWRLAW(1.0, 2.0, 3.0, 0.5, 5.0, 6.0, 7.0, 8.0), 0.57 * std::pow(Z, 0.07), 1e-7);
}

}  // namespace
}  // namespace condenser
