// Virial coefficients against the low-density behaviour of the equation of
// state, their temperature derivatives against differences, the acoustic
// coefficients against the low-density speed of sound.
#include "library/properties/virial.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "composition_derivatives_fixture.h"
#include "library/properties/pressure.h"
#include "library/properties/standard_set.h"
#include "library/setup/lib_flags.h"
#include "properties_fixture.h"

namespace valmeko::testing {
namespace {

struct Virials {
  double B2 = 0, B3 = 0, B4 = 0, spare = -1, dB2 = 0, d2B2 = 0, dB3 = 0, d2B3 = 0, dB4 = 0, d2B4 = 0;
  double betaa = 0, gammaa = 0;
};

Virials all_virials(double T, const CompVec& x) {
  Virials v;
  VIRALL(T, x, v.B2, v.B3, v.B4, v.spare, v.dB2, v.d2B2, v.dB3, v.d2B3, v.dB4, v.d2B4, v.betaa, v.gammaa);
  return v;
}

// (Z - 1)/D at density D from the pressure routine.
double z_minus_one_over_d(double T, double D, const CompVec& x) {
  double P = 0, a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
  PDERIV(T, D, x, P, a, b, c, d, e, f);
  return (P / (D * GASCONST.rxgas * T) - 1.0) / D;
}

class PureFluidVirials : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { ASSERT_TRUE(LoadProjectFluid(GetParam())); }
  CompVec x = PureComposition();
};

TEST_P(PureFluidVirials, CoefficientsAreTheLimitsOfTheCompressibilityFactor) {
  for (const double T : {300.0, 400.0, 500.0}) {
    SCOPED_TRACE(T);
    double B2 = 0, B3 = 0, B4 = 0, spare = -1;
    VIRSET(T, x, B2, B3, B4, spare);
    EXPECT_EQ(spare, 0.0);
    // (Z-1)/D = B2 + B3 D + B4 D^2 + ...: the cubic through four small densities.
    const double h = 1e-3;
    double y[5] = {};
    for (int k = 1; k <= 4; ++k) y[k] = z_minus_one_over_d(T, k * h, x);
    EXPECT_NEAR(B2, 4.0 * y[1] - 6.0 * y[2] + 4.0 * y[3] - y[4], 1e-8 * std::abs(B2));
    const double b3_fit = (-13.0 / 3.0 * y[1] + 9.5 * y[2] - 7.0 * y[3] + 11.0 / 6.0 * y[4]) / h;
    const double b4_fit = (1.5 * y[1] - 4.0 * y[2] + 3.5 * y[3] - y[4]) / (h * h);
    EXPECT_NEAR(B3, b3_fit, 1e-5 * std::abs(B3));
    EXPECT_NEAR(B4, b4_fit, 1e-2 * std::abs(B4));
    // The stand-alone routines take the zero-density route; the set its term sums.
    double b3 = 0, b4 = 0, b2 = 0;
    C3VIR(T, x, b3);
    D4VIR(T, x, b4);
    B2VIR(T, x, b2);
    EXPECT_NEAR(b2, B2, 1e-8 * std::abs(B2));
    EXPECT_NEAR(b3, B3, 1e-8 * std::abs(B3));
    EXPECT_NEAR(b4, B4, 1e-8 * std::abs(B4));
  }
}

TEST_P(PureFluidVirials, TemperatureDerivativesMatchDifferences) {
  // Five-point differences of the values and first derivatives.
  const double T = 320.0, dT = 0.05;
  const Virials v = all_virials(T, x);
  const Virials p1 = all_virials(T + dT, x), p2 = all_virials(T + 2 * dT, x);
  const Virials m1 = all_virials(T - dT, x), m2 = all_virials(T - 2 * dT, x);
  const auto difference = [&](double Virials::*q) {
    return (8.0 * (p1.*q - m1.*q) - (p2.*q - m2.*q)) / (12.0 * dT);
  };
  const std::pair<double Virials::*, double Virials::*> pairs[] = {
      {&Virials::dB2, &Virials::B2},   {&Virials::dB3, &Virials::B3},   {&Virials::dB4, &Virials::B4},
      {&Virials::d2B2, &Virials::dB2}, {&Virials::d2B3, &Virials::dB3}, {&Virials::d2B4, &Virials::dB4}};
  for (const auto& [derivative, value] : pairs) {
    EXPECT_NEAR(v.*derivative, difference(value), 1e-7 * std::abs(v.*derivative));
  }
  // The single-value forms of the zero-density route agree with the set.
  double dB3 = 0, d2B3 = 0, d2B2 = 0;
  C3VIRT(T, x, dB3);
  C3VIRTT(T, x, d2B3);
  B2VIRTT(T, x, d2B2);
  EXPECT_NEAR(dB3, v.dB3, 1e-5 * std::abs(dB3));
  EXPECT_NEAR(d2B3, v.d2B3, 1e-5 * std::abs(d2B3));
  EXPECT_NEAR(d2B2, v.d2B2, 1e-7 * std::abs(d2B2));
}

TEST_P(PureFluidVirials, AcousticCoefficientsDescribeTheLowDensitySpeedOfSound) {
  // w^2 = w0^2 (1 + betaa D + gammaa D^2 + ...): the quadratic through three small densities.
  const double T = 350.0;
  const Virials v = all_virials(T, x);
  double betaa = 0, gammaa = 0;
  BACOUS(T, x, betaa);
  CACOUS(T, x, gammaa);
  EXPECT_NEAR(betaa, v.betaa, 1e-7 * std::abs(betaa));
  EXPECT_NEAR(gammaa, v.gammaa, 1e-4 * std::abs(gammaa));
  const auto w_squared = [&](double D) {
    double P = 0, e = 0, h = 0, s = 0, cv = 0, cp = 0, w = 0, jt = 0;
    PROPSTD(T, D, x, P, e, h, s, cv, cp, w, jt);
    return w * w;
  };
  const double w0 = w_squared(1e-14), h = 1e-3;
  const auto y = [&](double D) { return (w_squared(D) / w0 - 1.0) / D; };  // betaa + gammaa D + ...
  const double y1 = y(h), y2 = y(2 * h), y3 = y(3 * h);
  const double curvature = (y3 - 2.0 * y2 + y1) / (2.0 * h * h);
  EXPECT_NEAR(betaa, 3.0 * y1 - 3.0 * y2 + y3, 1e-7 * std::abs(betaa));
  EXPECT_NEAR(gammaa, (y2 - y1) / h - 3.0 * curvature * h, 1e-4 * std::abs(gammaa));
}

INSTANTIATE_TEST_SUITE_P(Fluids, PureFluidVirials, ::testing::Values("R134A.FLD", "PROPANE.FLD", "R1234YF.FLD"));
// A fixture with a third-block term of each exponent form, whose coefficients the term route sums exactly.
INSTANTIATE_TEST_SUITE_P(ThirdBlockForms, PureFluidVirials, ::testing::Values(TEST_DATA_DIR "/eos/SPECIAL.FLD"));

TEST(Virials, NothingIsComputedAtZeroTemperature) {
  ASSERT_TRUE(LoadProjectFluid("R32.FLD"));
  const CompVec x = PureComposition();
  const Virials v = all_virials(0.0, x);
  for (const double r : {v.B2, v.B3, v.B4, v.dB2, v.d2B2, v.dB3, v.d2B3, v.dB4, v.d2B4, v.betaa, v.gammaa})
    EXPECT_EQ(r, 0.0);
  double B2 = 1, B3 = 1, B4 = 1, spare = 1, one = 1, B12 = 1;
  VIRSET(0.0, x, B2, B3, B4, spare);
  EXPECT_EQ(B2 + B3 + B4 + spare, 0.0);
  for (auto* routine : {&BACOUS, &CACOUS, &D4VIR, &C3VIR, &C3VIRT, &C3VIRTT, &B2VIRTT}) {
    one = 1;
    routine(0.0, x, one);
    EXPECT_EQ(one, 0.0);
  }
  BCROSS(300.0, x, B12);  // one component loaded
  EXPECT_EQ(B12, 0.0);
}

// With the van der Waals mixing rule of the Peng-Robinson mixture the second
// virial coefficient is quadratic in the composition, so B12 does not depend on it.
TEST_F(PengRobinsonMixture, CrossSecondVirialCoefficientIsIndependentOfComposition) {
  const double T = 320.0;
  LIBFLAGS.imodel[1] = LIBFLAGS.imodel[2] = kModelPr3;  // the pure components by their own constants
  CompVec x{};
  x[1] = 0.3;
  x[2] = 0.7;
  double B12a = 0, B12b = 0;
  BCROSS(T, x, B12a);
  x[1] = 0.8;
  x[2] = 0.2;
  BCROSS(T, x, B12b);
  EXPECT_LT(B12a, 0.0);
  EXPECT_NEAR(B12a, B12b, 1e-7 * std::abs(B12a));
  // Mixture coefficients from the zero-density route still describe Z.
  double B2 = 0, B3 = 0, B4 = 0, spare = 0;
  VIRSET(T, x, B2, B3, B4, spare);
  EXPECT_NEAR(B2, z_minus_one_over_d(T, 1e-5, x) - B3 * 1e-5, 1e-6 * std::abs(B2));
  x[2] = 0.0;
  x[1] = 1.0;
  BCROSS(T, x, B12a);
  EXPECT_EQ(B12a, 0.0);
  LIBFLAGS.imodel[1] = LIBFLAGS.imodel[2] = 0;
}

}  // namespace
}  // namespace valmeko::testing
