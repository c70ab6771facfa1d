// Characteristic curves against their definitions through the pressure and
// property routines, and their zero-density ends against the second virial
// coefficient: B = 0 (ideal and Boyle curves), B = T dB/dT (Joule-Thomson
// inversion) and dB/dT = 0 (Joule inversion).
#include "library/properties/characteristic_curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "library/error_sentinel.h"
#include "library/properties/pressure.h"
#include "library/properties/standard_set.h"
#include "library/properties/virial.h"
#include "library/services/message_numbers.h"
#include "properties_fixture.h"

namespace valmeko::testing {
namespace {

using Curve = void (*)(double, const CompVec&, double&, int&, std::string&);

class CharacteristicCurves : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(LoadProjectFluid("NITROGEN.FLD")); }
  CompVec x = PureComposition();

  double curve(Curve routine, double D, double start = 0.0) {
    double T = start;
    int ierr = kErrorNotSet;
    std::string herr;
    routine(D, x, T, ierr, herr);
    EXPECT_EQ(ierr, 0) << herr;
    return T;
  }

  // Root of g(T) between a and b by bisection.
  static double root(const std::function<double(double)>& g, double a, double b) {
    for (int k = 0; k < 200; ++k) {
      const double m = 0.5 * (a + b);
      (g(a) < 0) == (g(m) < 0) ? a = m : b = m;
    }
    return 0.5 * (a + b);
  }
  double B(double T) {
    double b = 0;
    B2VIR(T, x, b);
    return b;
  }
  double dBdT(double T) {
    double d = 0;
    B2VIRT(T, x, d);
    return d;
  }
};

TEST_F(CharacteristicCurves, ZeroDensityEndsMatchTheSecondVirialCoefficient) {
  const double D = 1e-7;
  const double boyle = root([&](double T) { return B(T); }, 200.0, 600.0);
  EXPECT_NEAR(boyle, 327.2, 1.5);  // published Boyle temperature of nitrogen
  EXPECT_NEAR(curve(&IDCRV, D), boyle, 1e-4);
  EXPECT_NEAR(curve(&BLCRV, D), boyle, 1e-4);
  const double inversion = root([&](double T) { return B(T) - T * dBdT(T); }, 300.0, 1500.0);
  EXPECT_NEAR(curve(&JTCRV, D), inversion, 1e-4);
  const double maximum = root([&](double T) { return dBdT(T); }, 1000.0, 5000.0);
  EXPECT_NEAR(curve(&JICRV, D), maximum, 1e-3);
}

TEST_F(CharacteristicCurves, CurvesSatisfyTheirDefinitionsAtFiniteDensity) {
  const double D = 4.0;
  const double Tideal = curve(&IDCRV, D);
  double P = 0, e = 0, h = 0, s = 0, cv = 0, cp = 0, w = 0, jt = 0;
  PROPSTD(Tideal, D, x, P, e, h, s, cv, cp, w, jt);
  EXPECT_NEAR(P / (D * GASCONST.rxgas * Tideal), 1.0, 1e-9);
  // Boyle: Z has zero slope in D.
  const double Tboyle = curve(&BLCRV, D);
  const auto Z = [&](double d) {
    PROPSTD(Tboyle, d, x, P, e, h, s, cv, cp, w, jt);
    return P / (d * GASCONST.rxgas * Tboyle);
  };
  EXPECT_NEAR((Z(D + 1e-4) - Z(D - 1e-4)) / 2e-4, 0.0, 1e-8);
  // Joule-Thomson inversion: the Joule-Thomson coefficient vanishes.
  const double Tjt = curve(&JTCRV, D);
  PROPSTD(Tjt, D, x, P, e, h, s, cv, cp, w, jt);
  EXPECT_NEAR(jt, 0.0, 1e-10);
  // Joule inversion: T (dP/dT)_D = P.
  const double Tj = curve(&JICRV, D);
  double dPdT = 0;
  PDERT(Tj, D, x, dPdT);
  PROPSTD(Tj, D, x, P, e, h, s, cv, cp, w, jt);
  EXPECT_NEAR(Tj * dPdT / P, 1.0, 1e-9);
  // A positive start value is used as given and leads to the same curve point.
  EXPECT_NEAR(curve(&JTCRV, D, 1.1 * Tjt), Tjt, 1e-6);
  EXPECT_NEAR(curve(&BLCRV, D, -5.0), Tboyle, 1e-6);
}

TEST_F(CharacteristicCurves, NoCurvePointGivesError151) {
  // At zero density every residual vanishes; a negative start value of the ideal
  // and Joule-Thomson curves is rejected; R134a (below) has no Joule inversion curve.
  const std::pair<Curve, double> cases[] = {{&IDCRV, 0.0}, {&IDCRV, -10.0}, {&JTCRV, -10.0}, {&BLCRV, 0.0}};
  for (const auto& [routine, start] : cases) {
    const double D = start < 0.0 ? 4.0 : 0.0;
    double T = start;
    int ierr = 0;
    std::string herr;
    routine(D, x, T, ierr, herr);
    EXPECT_EQ(ierr, kIterationNotConverged);
    EXPECT_EQ(T, 300.0);
    EXPECT_NE(herr.find("error 151] Iteration failed to converge."), std::string::npos) << herr;
  }
  ASSERT_TRUE(LoadProjectFluid("R134A.FLD"));
  double T = 0;
  int ierr = 0;
  std::string herr;
  JICRV(1.0, x, T, ierr, herr);
  EXPECT_EQ(ierr, kIterationNotConverged);
  EXPECT_EQ(herr.substr(0, 20), "[JICRV error 151] It");
  EXPECT_EQ(T, 300.0);
}

}  // namespace
}  // namespace valmeko::testing
