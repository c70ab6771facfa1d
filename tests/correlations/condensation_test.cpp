#include "correlations/condensation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "correlations/tube_side.h"

namespace condenser {
namespace {

// Saturated R134a at 40 degC (1016.6 kPa; critical pressure 4059.3 kPa) in an
// 8 mm tube at 300 kg/(m2 s).
CondensingProps r134a_at_40C(int isur = 1) {
  CondensingProps s;
  s.DI = 0.008;
  s.WR = 300.0 * 3.1415927 * s.DI * s.DI / 4.0;
  s.TL = 1.0;
  s.ISUR = isur;
  s.cp_l = 1.4974;
  s.mu_l = 161.5e-6;
  s.k_l = 0.07477e-3;
  s.v_l = 1.0 / 1146.7;
  s.cp_v = 1.1392;
  s.mu_v = 12.36e-6;
  s.k_v = 0.01530e-3;
  s.v_v = 1.0 / 50.085;
  s.p_reduced = 1016.6 / 4059.3;
  return s;
}

constexpr double kG = 300.0;

TEST(Shah, PublishedFormAtMidQuality) {
  const CondensingProps s = r134a_at_40C();
  const double X = 0.5;
  const double Prl = s.cp_l * s.mu_l / s.k_l;
  const double hlo = 0.023 * s.k_l / s.DI * std::pow(kG * s.DI / s.mu_l, 0.8) * std::pow(Prl, 0.4);
  const double h =
      hlo * (std::pow(1.0 - X, 0.8) + 3.8 * std::pow(X, 0.76) * std::pow(1.0 - X, 0.04) / std::pow(s.p_reduced, 0.38));
  EXPECT_NEAR(shah_coefficient(s, X), h, 1e-6 * h);
  EXPECT_GT(h, 2.0);  // kW/(m2 K): a few kW/(m2 K) is typical here
  EXPECT_LT(h, 6.0);
}

// The powers of the properties are kept from call to call while the
// properties repeat: a call with other properties (a changed viscosity, Prandtl
// number or reduced pressure each alone) between two calls with the same ones
// must get its own powers, and the first properties their own again.
TEST(Shah, ChangedPropertiesBetweenRepeatsGetTheirOwnPowers) {
  auto published = [](const CondensingProps& s, double X) {
    const double Prl = s.cp_l * s.mu_l / s.k_l;
    const double hlo = 0.023 * s.k_l / s.DI * std::pow(kG * s.DI / s.mu_l, 0.8) * std::pow(Prl, 0.4);
    return hlo * (std::pow(1.0 - X, 0.8) +
                  3.8 * std::pow(X, 0.76) * std::pow(1.0 - X, 0.04) / std::pow(s.p_reduced, 0.38));
  };
  const CondensingProps base = r134a_at_40C();
  CondensingProps viscous = base, conductive = base, reduced = base;
  viscous.mu_l *= 1.2;          // Reynolds and Prandtl numbers both change
  conductive.cp_l *= 1.1;       // the Prandtl number alone
  reduced.p_reduced = 0.5;      // the reduced pressure alone
  for (const CondensingProps* other : {&viscous, &conductive, &reduced}) {
    for (double X : {0.3, 0.6}) {
      const double h_base = published(base, X), h_other = published(*other, X);
      EXPECT_NEAR(shah_coefficient(base, X), h_base, 1e-6 * h_base) << X;
      EXPECT_NEAR(shah_coefficient(base, X), h_base, 1e-6 * h_base) << X;
      EXPECT_NEAR(shah_coefficient(*other, X), h_other, 1e-6 * h_other) << X;
      EXPECT_NEAR(shah_coefficient(base, X), h_base, 1e-6 * h_base) << X;
      EXPECT_GT(std::abs(h_other - h_base), 1e-3 * h_base) << X;  // the change shows
    }
  }
}

TEST(Traviss, PublishedFormAtMidQuality) {
  const CondensingProps s = r134a_at_40C();
  const double X = 0.5;
  const double Prl = s.cp_l * s.mu_l / s.k_l;
  const double Rel = kG * (1.0 - X) * s.DI / s.mu_l;
  const double Xtt = std::pow((1.0 - X) / X, 0.9) * std::pow(s.v_l / s.v_v, 0.5) * std::pow(s.mu_l / s.mu_v, 0.1);
  const double F = 0.15 * (1.0 / Xtt + 2.85 * std::pow(Xtt, -0.476));
  ASSERT_GE(Rel, 1125.0);
  const double F2 = 5.0 * Prl + 5.0 * std::log(1.0 + 5.0 * Prl) + 2.5 * std::log(0.0031 * std::pow(Rel, 0.812));
  const double h = s.k_l / s.DI * Prl * std::pow(Rel, 0.9) * std::pow(F, F > 2.0 ? 1.15 : 1.0) / F2;
  EXPECT_NEAR(traviss_coefficient(s, X), h, 1e-6 * h);
}

TEST(ShahAndTraviss, AgreeWithinTheirKnownSpread) {
  const CondensingProps s = r134a_at_40C();
  for (double X : {0.2, 0.35, 0.5, 0.65, 0.8}) {
    const double ratio = shah_coefficient(s, X) / traviss_coefficient(s, X);
    EXPECT_GT(ratio, 0.7) << X;
    EXPECT_LT(ratio, 1.4) << X;
  }
}

TEST(ShahAndTraviss, BlendIntoTheSinglePhaseCoefficients) {
  const CondensingProps s = r134a_at_40C();
  const double hl1 = HTCTUB(s.cp_l, s.mu_l, s.k_l, s.WR, s.DI, s.TL, s.ISUR);
  const double hv1 = HTCTUB(s.cp_v, s.mu_v, s.k_v, s.WR, s.DI, s.TL, s.ISUR);
  EXPECT_NEAR(shah_coefficient(s, 0.0), hl1, 1e-12 * hl1);
  EXPECT_NEAR(shah_coefficient(s, 1.0), hv1, 1e-12 * hv1);
  EXPECT_NEAR(traviss_coefficient(s, 0.0), hl1, 1e-12 * hl1);
  EXPECT_NEAR(traviss_coefficient(s, 1.0), hv1, 1e-12 * hv1);
  EXPECT_EQ(shah_coefficient(s, -0.2), hl1);
  EXPECT_EQ(shah_coefficient(s, 1.2), hv1);
  // The blends start at 0.1 and 0.95 without a jump.
  for (double X : {0.1, 0.95}) {
    EXPECT_NEAR(shah_coefficient(s, X - 1e-10), shah_coefficient(s, X + 1e-10), 1e-6) << X;
    EXPECT_NEAR(traviss_coefficient(s, X - 1e-10), traviss_coefficient(s, X + 1e-10), 1e-6) << X;
  }
  // Traviss extrapolates its blends outside 0 ... 1.
  EXPECT_NEAR(traviss_coefficient(s, -0.1), (traviss_coefficient(s, 0.1) * -0.1 + 0.2 * hl1) / 0.1, 1e-9);
}

TEST(Shah, EnhancedSurfaceFactor) {
  const CondensingProps smooth = r134a_at_40C(1);
  const CondensingProps enhanced = r134a_at_40C(2);
  for (double X : {0.3, 0.7}) {
    double F = 0.0;
    MFFAC3(kG, X, F);
    EXPECT_GE(F, 1.3);
    EXPECT_NEAR(shah_coefficient(enhanced, X), F * shah_coefficient(smooth, X), 1e-12) << X;
  }
  // Micro-fin surface without its geometry is priced as smooth.
  EXPECT_EQ(shah_coefficient(r134a_at_40C(3), 0.5), shah_coefficient(smooth, 0.5));
}

TEST(Mffac3, ReferenceFluxesAndFloor) {
  const double X = 0.6;
  const double Fa = -0.64 * X * X + 1.08 * X + 1.48;
  const double Fb = -0.88 * X * X + 1.62 * X + 1.56;
  const double Fc = -4.4 * X * X + 7.66 * X + 0.56;
  double F = 0.0;
  MFFAC3(223.5, X, F);
  EXPECT_NEAR(F, std::max(Fa, 1.3), 1e-12);
  MFFAC3(378.0, X, F);
  EXPECT_NEAR(F, std::max(Fb, 1.3), 1e-12);
  MFFAC3(570.5, X, F);
  EXPECT_NEAR(F, std::max(Fc, 1.3), 1e-12);
  MFFAC3(570.5, 0.0, F);  // Fc = 0.56 lies below the floor
  EXPECT_EQ(F, 1.3);
}

}  // namespace
}  // namespace condenser
