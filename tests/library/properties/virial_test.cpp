// Virial coefficients against the low-density behaviour of the equation of
// state, their temperature derivatives against differences, the acoustic
// coefficients against the low-density speed of sound.
#include "library/properties/virial.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "../setup/project_blends.h"
#include "composition_derivatives_fixture.h"
#include "library/properties/pressure.h"
#include "library/properties/standard_set.h"
#include "library/services/lib_flags.h"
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

// B2, B3 and B4 of the least-squares polynomial Z - 1 = c1 D + ... + c7 D^7
// through the library's own pressure at 24 equally spaced densities up to top
// [mol/dm3]; Gram-Schmidt in D/top, each column orthogonalised twice so that
// the fit keeps the precision of Z.
struct Series {
  std::array<double, 3> b{};  // B2, B3, B4
};

Series fit_low_density_pressure(double T, const CompVec& x, double top) {
  constexpr std::size_t kPoints = 24, kTerms = 7;
  std::array<std::array<double, kPoints>, kTerms> q{};
  std::array<double, kPoints> z{};
  for (std::size_t k = 0; k < kPoints; ++k) {
    const double s = static_cast<double>(k + 1) / kPoints;
    double power = s;
    for (std::size_t j = 0; j < kTerms; ++j, power *= s) q[j][k] = power;
    z[k] = z_minus_one_over_d(T, s * top, x) * s * top;
  }
  const auto dot = [](const std::array<double, kPoints>& a, const std::array<double, kPoints>& b) {
    double sum = 0.0;
    for (std::size_t k = 0; k < kPoints; ++k) sum += a[k] * b[k];
    return sum;
  };
  std::array<std::array<double, kTerms>, kTerms> r{};
  for (std::size_t j = 0; j < kTerms; ++j) {
    for (int pass = 0; pass < 2; ++pass) {
      for (std::size_t i = 0; i < j; ++i) {
        const double projection = dot(q[i], q[j]);
        r[i][j] += projection;
        for (std::size_t k = 0; k < kPoints; ++k) q[j][k] -= projection * q[i][k];
      }
    }
    r[j][j] = std::sqrt(dot(q[j], q[j]));
    for (double& e : q[j]) e /= r[j][j];
  }
  std::array<double, kTerms> c{};
  for (std::size_t j = kTerms; j-- > 0;) {
    c[j] = dot(q[j], z);
    for (std::size_t i = j + 1; i < kTerms; ++i) c[j] -= r[j][i] * c[i];
    c[j] /= r[j][j];
  }
  Series series;
  for (std::size_t j = 0; j < 3; ++j) series.b[j] = c[j] / std::pow(top, static_cast<double>(j + 1));
  return series;
}

// B2, B3, B4 of VIRSET and B4 of D4VIR against the fit over 0.1 mol/dm3. Its
// own error (truncation of the series, rounding of Z) is bounded by comparing
// it with the fit over 0.125 mol/dm3: for the fluids and blends here they
// differ by at most a fifth of each tolerance, which leaves the missing
// nonanalytic terms (1.5e-6 of carbon dioxide's B2 at 300 K, 8e-5 of B3, 1.8e-7
// dm9/mol3 in B4) 35 times the tolerance or more.
void expect_coefficients_match_fit(double T, const CompVec& x) {
  const Series fit = fit_low_density_pressure(T, x, 0.1);
  const Series wider = fit_low_density_pressure(T, x, 0.125);
  std::array<double, 3> b{};
  double spare = 0;
  VIRSET(T, x, b[0], b[1], b[2], spare);
  const std::array<double, 3> tolerance{1e-10 * std::abs(fit.b[0]), 1e-8 * std::abs(fit.b[1]),
                                        2e-6 * std::abs(fit.b[2]) + 5e-9};
  static constexpr const char* kNames[] = {"B2", "B3", "B4"};
  for (std::size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(kNames[k]);
    ASSERT_NEAR(wider.b[k], fit.b[k], 0.5 * tolerance[k]);
    EXPECT_NEAR(b[k], fit.b[k], tolerance[k]);
  }
  double b4 = 0;
  D4VIR(T, x, b4);
  EXPECT_NEAR(b4, fit.b[2], tolerance[2]);
}

class PureFluidVirials : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { ASSERT_TRUE(LoadProjectFluid(GetParam())); }
  CompVec x = PureComposition();
};

TEST_P(PureFluidVirials, CoefficientsAreTheLimitsOfTheCompressibilityFactor) {
  for (const double T : {300.0, 400.0, 500.0}) {
    SCOPED_TRACE(T);
    expect_coefficients_match_fit(T, x);
    double B2 = 0, B3 = 0, B4 = 0, spare = -1;
    VIRSET(T, x, B2, B3, B4, spare);
    EXPECT_EQ(spare, 0.0);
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

// The temperature derivatives of VIRALL against five-point differences of its
// values and first derivatives with step dT, to tolerance (relative).
void expect_derivatives_match_differences(double T, const CompVec& x, double dT, double tolerance) {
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
    EXPECT_NEAR(v.*derivative, difference(value), tolerance * std::abs(v.*derivative));
  }
}

TEST_P(PureFluidVirials, TemperatureDerivativesMatchDifferences) {
  const double T = 320.0;
  expect_derivatives_match_differences(T, x, 0.05, 1e-7);
  // The single-value forms of the zero-density route agree with the set.
  const Virials v = all_virials(T, x);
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
// Nonanalytic terms: the term route once left them out (carbon dioxide's B4 6.5 % off at 300 K).
INSTANTIATE_TEST_SUITE_P(NonanalyticTerms, PureFluidVirials, ::testing::Values("CO2.FLD"));

// A blend of the project's fluids and the temperatures at which its coefficients are checked.
struct Model {
  const char* name;
  std::vector<const char*> files;
  std::vector<double> mole_fractions;
  std::vector<double> temperatures;
};

void PrintTo(const Model& m, std::ostream* os) { *os << m.name; }

class BlendVirials : public ::testing::TestWithParam<Model> {
 protected:
  void SetUp() override {
    x = setup_test::LoadProjectBlend(GetParam().files, GetParam().mole_fractions);
    ASSERT_FALSE(HasFailure());
  }
  CompVec x{};
};

// B4 was taken where the departure function's third density derivative is lost
// to rounding: R410A's came out 2 % of its value at 300 K, of the wrong sign at 400 K.
TEST_P(BlendVirials, CoefficientsMatchAFitOfTheLowDensityPressure) {
  for (const double T : GetParam().temperatures) {
    SCOPED_TRACE(T);
    expect_coefficients_match_fit(T, x);
  }
}

// B4, whose values carry the rounding of the departure function, has smooth
// temperature derivatives: five-point differences over 1 K.
TEST_P(BlendVirials, TemperatureDerivativesMatchDifferences) {
  for (const double T : GetParam().temperatures) {
    SCOPED_TRACE(T);
    expect_derivatives_match_differences(T, x, 1.0, 1e-5);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Blends, BlendVirials,
    ::testing::Values(
        Model{"R410A", setup_test::kR410A.files, setup_test::kR410A.mole_fractions, {250.0, 300.0, 400.0}},
        Model{"R407C", setup_test::kR407C.files, setup_test::kR407C.mole_fractions, {250.0, 300.0, 450.0}},
        Model{"R454B", setup_test::kR454B.files, setup_test::kR454B.mole_fractions, {250.0, 300.0, 450.0}}),
    [](const ::testing::TestParamInfo<Model>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace valmeko::testing
