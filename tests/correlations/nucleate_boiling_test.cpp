// Flow-boiling coefficients against their formulas evaluated by hand, and the
// property fetch against published saturated R134a.
#include "correlations/nucleate_boiling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../library/properties/properties_fixture.h"
#include "correlations/boiling_prefactors.h"
#include "correlations/tube_side.h"
#include "library/setup/setup.h"
#include "props/access/lookup_table_blocks.h"
#include "props/access/property_access.h"

namespace condenser {
namespace {

// The G check below is held to 1e-9, so the mass flow must be built with the same rounded pi that
// the tested code divides by. Full-precision pi on one side only would move a G of 250 by about
// 4e-6 and fail it.
constexpr double kPi = 3.1415927;

// Saturated R134a at 5 C (349.9 kPa) boiling in an 8 mm tube from quality 0.3 to 0.4 over 1 m.
BoilingProps r134a_at_5C(double X1 = 0.3, double X2 = 0.4) {
  // Units are mixed on purpose: k_l is in kW/(m K) and cp_l in kJ/(kg K), so the Prandtl number
  // still comes out dimensionless, 1.3515 * 250.9e-6 / 0.0897e-3 = 3.78. Taking the absolute
  // quality change makes the order of X1 and X2 irrelevant.
  BoilingProps s;
  s.T = 281.0;
  s.P = 349.9;
  s.xm = (X1 + X2) / 2.0;
  s.dx = std::abs(X2 - X1);
  s.D = 0.008;
  s.L = 1.0;
  s.G = 250.0;
  s.rho_l = 1277.1;
  s.rho_v = 17.13;
  s.mu_l = 250.9e-6;
  s.mu_v = 10.91e-6;
  s.k_l = 0.0897e-3;
  s.cp_l = 1.3515;
  s.sigma = 0.01049;
  const double WR = s.G * kPi * s.D * s.D / 4.0;
  // Heat balance over the tube wall: the heat that evaporates dx of the flow, spread over the
  // inner surface. With the defaults, 0.012566 * 194.77 * 0.1 / (pi * 0.008 * 1) gives about 9.74
  // kW/m2. Equal end qualities give q = 0.
  s.q = WR * 194.77 * s.dx / (kPi * s.D * s.L);
  return s;
}

// Needs a mean quality strictly between 0 and 1, because xm is a divisor. At the default xm of
// 0.35 the three factors are about 1.746, 0.116 and 1.368, giving 0.277.
double martinelli(const BoilingProps& s) {
  return std::pow((1 - s.xm) / s.xm, 0.9) * std::pow(s.rho_v / s.rho_l, 0.5) * std::pow(s.mu_l / s.mu_v, 0.1);
}

TEST(NucleateBoiling, PureFluidForm) {
  const BoilingProps s = r134a_at_5C();
  const double Xtt = martinelli(s);
  EXPECT_NEAR(boiling_martinelli(s), Xtt, 1e-12 * Xtt);
  // The heat flux, mass flux and latent heat cancel out of the boiling number once q comes from
  // the heat balance, leaving only geometry and quality change: 0.008 * 0.1 / 4 = 2e-4.
  const double Bo = s.D * s.dx / (4 * s.L);
  const double Pr = s.cp_l * s.mu_l / s.k_l;
  const double db = 0.0146 * 35 * std::sqrt(2 * s.sigma / ((s.rho_l - s.rho_v) * 9.81));
  // The default state has Xtt of about 0.277, so the first form applies and Nb is about 0.056. The
  // second form is what a drier-to-wetter shift past Xtt = 1 would select.
  const double Nb = Xtt < 1 ? 4048 * std::pow(Xtt, 1.22) * std::pow(Bo, 1.13)
                            : 2 - 0.1 * std::pow(Xtt, -0.28) * std::pow(Bo, -0.33);
  const double hsa = 207 * s.k_l / db * std::pow(s.q * db / (s.k_l * s.T), 0.745) * std::pow(s.rho_v / s.rho_l, 0.581) *
                     std::pow(Pr, 0.533);
  const double hc = 0.023 * 2.37 * s.k_l / s.D * std::pow(s.G * (1 - s.xm) * s.D / s.mu_l, 0.8) * std::pow(Pr, 0.4) *
                    std::pow(1 / Xtt + 0.29, 0.85);
  const double H = pure_boiling_coefficient(s);
  EXPECT_NEAR(H, hc + Nb * hsa, 1e-9 * H);
  EXPECT_GT(H, 1.0);  // kW/(m2 K): a few kW/(m2 K) for such flow boiling
  EXPECT_LT(H, 10.0);
}

TEST(NucleateBoiling, EqualEndQualitiesGiveTheSinglePhaseLikeValue) {
  // Here dx and q are both zero, so the split into convective and nucleate parts has no boiling
  // number to work with. Both functions must fall back to the same convective formula, and no
  // composition is set for the mixture one.
  const BoilingProps s = r134a_at_5C(0.35, 0.35);
  const double Pr = s.cp_l * s.mu_l / s.k_l;
  const double expected = 0.023 * 3.22 * s.k_l / s.D * std::pow(s.G * s.D / s.mu_l, 0.8) * std::pow(Pr, 0.4) /
                          std::pow(martinelli(s), 0.3);
  EXPECT_NEAR(pure_boiling_coefficient(s), expected, 1e-9 * expected);
  EXPECT_NEAR(mixture_boiling_coefficient(s), expected, 1e-9 * expected);
}

TEST(NucleateBoiling, MixtureForm) {
  // These are global blocks read by the mixture function, with component arrays counted from 1.
  // They are cleared again at the end so that later tests do not inherit a two-component mixture.
  BOILPF = BoilPf{};
  HOSTNC.NC = 2;
  BOILPF.ICMIN = 1;
  BOILPF.PFMIN = 5782.0;
  BOILPF.PF[1] = 0.9;
  BOILPF.PF[2] = 0.7;
  BoilingProps s = r134a_at_5C();
  s.x[1] = 0.6;
  s.x[2] = 0.4;
  s.x_key = 0.6;
  s.y_key = 0.7;
  const double xi = 0.6, yi = 0.7, pr = s.P / 5782.0;
  // The 0.1 is the vapour-liquid difference yi - xi. Using 1.01 instead of 1 in the logarithm
  // keeps it finite as a composition approaches 1.
  const double b2 = std::pow(0.1, 1.5) + (1 - xi) * std::log((1.01 - xi) / (1.01 - yi)) + xi * std::log(xi / yi);
  const double Cun = (1 + 0.92 * std::pow(0.1, 0.001) * std::pow(pr, 0.66)) * (1 + b2 * (1 + 152 * std::pow(pr, 3.9)));
  // Mole-fraction-weighted sum of reciprocal component factors: 0.6667 + 0.5714 = 1.238.
  const double S = 0.6 / 0.9 + 0.4 / 0.7;
  const double Xtt = martinelli(s), Bo = s.D * s.dx / (4 * s.L);
  const double Nb = Xtt < 1 ? 4048 * std::pow(Xtt, 1.22) * std::pow(Bo, 1.13)
                            : 2 - 0.1 * std::pow(Xtt, -0.28) * std::pow(Bo, -0.33);
  const double Pr = s.cp_l * s.mu_l / s.k_l;
  const double hc = 0.023 * 2.37 * s.k_l / s.D * std::pow(s.G * (1 - s.xm) * s.D / s.mu_l, 0.8) * std::pow(Pr, 0.4) *
                    std::pow(1 / Xtt + 0.29, 0.85);
  // Cun divides twice, once for the pool-boiling coefficient and once for Nb, while the convective
  // part is only trimmed by the factor 0.990.
  const double expected = hc * (1 - 0.35 * std::pow(0.1, 1.56)) + std::pow(s.q / s.T, 0.745) / S / Cun * Nb / Cun;
  EXPECT_NEAR(mixture_boiling_coefficient(s), expected, 1e-9 * expected);
  HOSTNC.NC = 0;
  BOILPF = BoilPf{};
}

TEST(NucleateBoiling, SurfaceKinds) {
  BoilingProps s = r134a_at_5C();
  s.G = 350.0;
  EXPECT_EQ(boiling_surface_factor(s, 1), 1.0);
  EXPECT_DOUBLE_EQ(boiling_surface_factor(s, 2), 1.9);
  s.G = 700.0;
  EXPECT_NEAR(boiling_surface_factor(s, 2), 1.9 * std::pow(2.0, -0.32), 1e-12);
  // Micro-fin tubes without a stored fin geometry are priced as smooth (no division by a zero fin count).
  ASSERT_FALSE(micro_fin_geometry_set());
  EXPECT_EQ(boiling_surface_factor(s, 3), 1.0);
}

class BoilingR134a : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(valmeko::testing::LoadProjectFluid("R134A.FLD"));
    saved_table_ = TABLEHDR.IUSETB;
    TABLEHDR.IUSETB = 0;
    HOSTNC.NC = 1;
    HOSTNC.ICOMP[1] = 1;
    REFCOMP.XMOLE = CompVec{};
    REFCOMP.XMOLE[1] = 1.0;
    REFCOMP.WM[1] = 102.032;
    double pc = 0;
    CRITW(REFCOMP.XMOLE, HOSTCRIT.TCRIT, pc, HOSTCRIT.VCRIT);
  }
  void TearDown() override {
    TABLEHDR.IUSETB = saved_table_;
    HOSTNC.NC = 0;
  }
  // TearDown runs even when SetUp stops at a failed load, and this initial value is then what it
  // writes to IUSETB.
  int saved_table_ = 1;
};

TEST_F(BoilingR134a, PropertiesAndVariantsAgree) {
  const double WR = 250.0 * kPi * 0.008 * 0.008 / 4.0;
  const BoilingProps s = boiling_properties(281.0, 349.9, 0.3, 0.4, WR, 0.008, 1.0);
  // Published saturated R134a at 5 C.
  EXPECT_NEAR(s.rho_l, 1277.1, 1.0);
  EXPECT_NEAR(s.rho_v, 17.13, 0.05);
  EXPECT_NEAR(s.G, 250.0, 1e-9);
  EXPECT_NEAR(s.q, WR * 194.8 * 0.1 / (kPi * 0.008), 0.01);
  EXPECT_NEAR(s.mu_l, 250.0e-6, 10e-6);
  EXPECT_NEAR(s.k_l, 0.0897e-3, 0.003e-3);
  double xtt1 = 0, h1 = 0, xtt3 = 0, h3 = 0;
  // The two variants are compared exactly, so they must share one calculation path; a rounding
  // difference between them fails the test.
  BOILH1(281.0, 349.9, 0.3, 0.4, WR, 0.008, 1.0, xtt1, 1, h1);
  BOILH3(281.0, 349.9, 0.3, 0.4, WR, 0.008, 1.0, xtt3, 1, h3);
  EXPECT_EQ(h1, h3);
  EXPECT_EQ(xtt1, xtt3);
  EXPECT_NEAR(h3, pure_boiling_coefficient(s), 1e-12 * h3);
  EXPECT_NEAR(xtt3, martinelli(s), 1e-12);
}

}  // namespace
}  // namespace condenser
