// Root finding: density at given pressure, temperature at given enthalpy, an
// extremum of a function, an ancillary inverse, the invalid code, and the
// interface's codes against the typed search.
#include <gtest/gtest.h>

#include <cmath>

#include "../properties/properties_fixture.h"
#include "library/auxiliary/ancillary.h"
#include "library/auxiliary/melting.h"
#include "library/eos/limits_check.h"
#include "library/eos/pressure.h"
#include "library/error_sentinel.h"
#include "library/flash/root_find.h"
#include "library/flash/spinodal.h"
#include "library/properties/caloric.h"
#include "library/properties/pressure.h"
#include "library/services/flash_flags.h"
#include "library/services/message_numbers.h"
#include "library/services/message_numbers.h"

namespace valmeko::testing {
namespace {

// R134a liquid check state.
constexpr double kT = 261.94837661, kD = 13.0504743016;

class RootFindTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(LoadProjectFluid("R134A.FLD")); }
  CompVec x = PureComposition();
  int ierr = 0;
  std::string herr;
  double value = 0;
};

TEST_F(RootFindTest, DensityAtGivenPressureByHalleySteps) {
  double P = 0;
  PRESTD(kT, kD, x, P);
  double T = kT, D = 12.5;
  ROOTFIND(" ", kLetterPressure, 0, P, x, 0, 0, 0, 0, 0, 0, T, D, value, ierr, herr);
  EXPECT_EQ(ierr, 0) << herr;
  EXPECT_NEAR(D, kD, 1e-9 * kD);
  EXPECT_EQ(T, kT);
}

TEST_F(RootFindTest, TemperatureAtGivenEnthalpyAndEntropy) {
  for (int iprop : {kLetterEnthalpy, kLetterEntropy, kLetterEnergy}) {
    double p, e, h, s, g;
    PEHSG(kT, kD, x, p, e, h, s, g);
    const double target = iprop == kLetterEnthalpy ? h : iprop == kLetterEntropy ? s : e;
    double T = 0.97 * kT, D = kD;
    ROOTFIND(" ", iprop, 0, target, x, 0, 0, 1, 0, 0, 0, T, D, value, ierr, herr);
    EXPECT_EQ(ierr, 0) << iprop << herr;
    EXPECT_NEAR(T, kT, 1e-7 * kT) << iprop;
    EXPECT_NEAR(value, target, 1e-6 * std::abs(target)) << iprop;
  }
}

// The root of the slope's value (nder 0 on "D1") is the liquid spinodal.
TEST_F(RootFindTest, ZeroSlopeIsTheSpinodal) {
  const double T = 340.0;
  double dsp = 0;
  LIQSPNDL(T, x, dsp, ierr, herr);
  ASSERT_EQ(ierr, 0) << herr;
  double Tv = T, D = 1.03 * dsp;
  ROOTFIND("D1", 0, 0, 0.0, x, 0, 0, 0, 0, 0, 0, Tv, D, value, ierr, herr);
  EXPECT_EQ(ierr, 0) << herr;
  EXPECT_NEAR(D, dsp, 1e-6 * dsp);
  // The same point as the extremum of the pressure found from its numerical derivative (nder 1).
  D = 1.03 * dsp;
  ROOTFIND("D1", 0, 0, 0.0, x, 0, 1, 0, 0, 0, 0, Tv, D, value, ierr, herr);  // d2P/dD2 = 0: the inflection
  double slope = 0, curv = 0;
  PDERD2(Tv, D, x, curv);
  EXPECT_EQ(ierr, 0) << herr;
  EXPECT_LT(std::abs(curv), 1e-3);
  PDERD(Tv, D, x, slope);
  EXPECT_NEAR(value, slope, 1e-9 * std::abs(slope) + 1e-9);  // value is the function, not its derivative
}

// The inverse of the vapour-pressure ancillary as the saturation-temperature routine calls it.
TEST_F(RootFindTest, InverseOfTheVapourPressureAncillary) {
  for (double Ts : {200.0, 280.0, 360.0}) {
    double Ps = 0;
    PSATK(1, Ts, Ps, ierr, herr);
    ASSERT_EQ(ierr, 0);
    double T = 0.8 * 374.21, D = 0;
    ROOTFIND("PVA", 0, 0, Ps, x, 0, 0, 1, 1, 2, 1, T, D, value, ierr, herr);
    EXPECT_EQ(ierr, 0) << herr;
    EXPECT_NEAR(T, Ts, 1e-8 * Ts) << Ts;
  }
}

TEST_F(RootFindTest, UnknownCodeIsRejected) {
  double T = 300, D = 1;
  FLASHFLAGS.nesting = 0;
  ROOTFIND("XYZ", 0, 0, 1.0, x, 0, 0, 1, 0, 0, 0, T, D, value, ierr, herr);
  EXPECT_EQ(ierr, kInvalidInput);
  EXPECT_EQ(herr.find("[ROOTFIND error 601] Invalid input: XYZ"), 0u) << herr;
  EXPECT_EQ(T, 300);
}

// Each code and number of the interface must reach the search the typed
// request names: the same answer to the last bit.
TEST_F(RootFindTest, TheInterfaceReachesTheTypedSearch) {
  double p = 0, e = 0, h = 0, s = 0, g = 0, dl = 0, dv = 0, ps = 0, P = 0;
  DLSATMX(250.0, x, dl, ierr, herr);
  PEHSG(250.0, dl, x, p, e, h, s, g);
  DVSATMX(250.0, x, dv, ierr, herr);
  PSATMX(250.0, x, ps, ierr, herr);
  PRESTD(kT, kD, x, P);
  struct Case {
    const char* code;
    int iprop, nder, ivar, istart, ivtr, iftr;
    double target, T, D;
    RootRequest request;
  };
  using F = RootFunction;
  const Case cases[] = {
      {"HLA", kLetterEnthalpy, 0, 1, 21, 0, 0, h, 300.0, 0.0,
       {.function = F::kSatLiquidEnthalpy, .property = kLetterEnthalpy, .start = RootStart::kCriticalProperty}},
      {"SLA", kLetterEntropy, 0, 1, 21, 0, 0, s, 300.0, 0.0,
       {.function = F::kSatLiquidEntropy, .property = kLetterEntropy, .start = RootStart::kCriticalProperty}},
      {"PVA", 0, 0, 1, 1, 2, 1, ps, 300.0, 0.0,
       {.function = F::kVapourPressure, .start = RootStart::kCriticalPressure,
        .variable_transform = RootTransform::kReciprocal, .residual_transform = RootTransform::kLogarithm}},
      {"DLA", 0, 0, 1, 11, 0, 0, dl, 300.0, 0.0,
       {.function = F::kSatLiquidDensity, .start = RootStart::kCriticalDensity}},
      {"DVA", 0, 0, 1, 12, 2, 1, dv, 300.0, 0.0,
       {.function = F::kSatVapourDensity, .start = RootStart::kCriticalDensity,
        .variable_transform = RootTransform::kReciprocal, .residual_transform = RootTransform::kLogarithm}},
      {" ", kLetterPressure, 0, 0, 0, 0, 0, P, kT, 12.5,
       {.property = kLetterPressure, .varied = RootVariable::kDensity}},
      // A property code wins over a code that is not a saturated-liquid one.
      {"PVA", kLetterEntropy, 0, 1, 0, 0, 0, s, 300.0, dl, {.property = kLetterEntropy}},
      {"D1", 0, 1, 0, 0, 0, 0, 0.0, 340.0, 9.0, {.function = F::kPressureSlope, .derivative = RootDerivative::kFirst,
                                                 .varied = RootVariable::kDensity}},
  };
  for (Case c : cases) {
    c.request.target = c.target;
    double T = c.T, D = c.D;
    value = 0;
    ROOTFIND(c.code, c.iprop, 0, c.target, x, 0, c.nder, c.ivar, c.istart, c.ivtr, c.iftr, T, D, value, ierr, herr);
    EXPECT_EQ(ierr, 0) << c.code << herr;
    std::string herr_typed;
    const RootResult r = root_find(c.request, x, c.T, c.D, herr_typed);
    EXPECT_EQ(r.ierr, ierr) << c.code;
    EXPECT_EQ(r.T, T) << c.code;
    EXPECT_EQ(r.D, D) << c.code;
    EXPECT_EQ(r.value, value) << c.code;
  }
}

TEST_F(RootFindTest, TypedSearchRefusesAPropertyCodeOutsideTheList) {
  FLASHFLAGS.nesting = 0;
  const RootResult r = root_find({.property = kLetterDensity, .target = 1.0}, x, 300.0, 1.0, herr);
  EXPECT_EQ(r.ierr, kInvalidInput);
  EXPECT_EQ(herr.find("[ROOTFIND error 601] Invalid input:"), 0u) << herr;
  EXPECT_EQ(r.T, 300.0);
  EXPECT_EQ(r.D, 1.0);
  EXPECT_EQ(r.iterations, 0);
}

// A melting pressure equal to the pressure of water's lowest triple point of
// the liquid with two ices (ice Ih, ice III and liquid: 208.566 MPa) is the
// low end of the search: T = Tmin without an evaluation, value left as it was.
TEST(RootFindWater, MeltingPressureAtTheSpecialPointEndsAtTmin) {
  ASSERT_TRUE(LoadProjectFluid("WATER.FLD"));
  const CompVec x = PureComposition();
  double tsp = -999.0, psp = 0.0, p_ice1 = 0.0;
  MELTH2O(tsp, psp, p_ice1);
  EXPECT_NEAR(psp, 208566.0, 1.0);
  double tmin = 0, tmax = 0, dmax = 0, pmax = 0;
  MODLIMIT("EOS", x, tmin, tmax, dmax, pmax);
  double T = 260.0, D = 0.0, value = -1.0;
  int ierr = kErrorNotSet;
  std::string herr;
  ROOTFIND("PMA", 0, 0, psp, x, 0, 0, 1, 3, 0, 0, T, D, value, ierr, herr);
  EXPECT_EQ(ierr, 0) << herr;
  EXPECT_EQ(T, tmin);
  EXPECT_EQ(value, -1.0);
}

}  // namespace
}  // namespace valmeko::testing
