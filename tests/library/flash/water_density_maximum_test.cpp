// Water near 4 C: the saturated liquid's density has a maximum (near 277.15
// K), so a liquid density between the triple point's and that maximum is
// saturated at two temperatures, and on such an isochore a liquid colder than
// the colder one is compressed, not two-phase. SATD must answer both roots
// (the warmer by default, the colder with kPhaseLiquidUnchecked), and the
// cold compressed liquids of TPFLSH must come back from DH, DS, PD and TS.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../properties/properties_fixture.h"
#include "../setup/setup_test_state.h"
#include "../saturation/blend_point_checks.h"
#include "flash_fixtures.h"
#include "library/eos/pressure.h"
#include "library/flash/caloric_flash.h"
#include "library/flash/quality_code_values.h"
#include "library/properties/caloric.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/services/message_numbers.h"

namespace valmeko {
namespace {

using flash_test::State;

constexpr double kTriplePoint = 273.16;     // K
constexpr double kDensityMaximumT = 277.15;  // K, within some 0.01 K

class WaterNearItsDensityMaximum : public setup_test::FreshLibrary {
 protected:
  void SetUp() override {
    FreshLibrary::SetUp();
    ASSERT_TRUE(testing::LoadProjectFluid("WATER.FLD"));
  }
  const CompVec z_ = testing::PureComposition();

  struct Sat {
    int kr = 0, ierr = kErrorNotSet;
    double T = 0, P = 0, Dl = 0, Dv = 0;
    std::string herr;
  };
  Sat Satd(double D, int kph) const {
    Sat r;
    CompVec x{}, y{};
    SATD(D, z_, kph, r.kr, r.T, r.P, r.Dl, r.Dv, x, y, r.ierr, r.herr);
    return r;
  }
  double Pressure(double T, double D) const {
    double P = 0.0;
    PRESTD(T, D, z_, P);
    return P;
  }
  double Gibbs(double T, double D) const {
    double P = 0, e = 0, h = 0, s = 0, g = 0;
    PEHSG(T, D, z_, P, e, h, s, g);
    return g;
  }
  // D dP/dD at (T, D): a stiff liquid's pressure from T and D resolves to
  // some 1e-13 of it.
  double Stiffness(double T, double D) const {
    return (Pressure(T, D * (1.0 + 1e-6)) - Pressure(T, D * (1.0 - 1e-6))) / 2e-6;
  }
  // The saturated liquid of SATT at T.
  double SaturatedLiquid(double T) const {
    const testing::BlendPoint s = testing::SattPoint(T, z_, kPhaseLiquid);
    EXPECT_EQ(s.ierr, 0) << s.herr;
    return s.Dl;
  }
};

// Liquids saturated at T (SATT) come back from SATD at T: the colder root
// with kPhaseLiquidUnchecked, the warmer by default; lighter than the triple
// point's liquid (281.5 K and above) there is one root only. Each answer is a
// coexistence of the equation itself: equal pressures (the liquid's within
// its digits) and Gibbs energies.
// SATD refused the two-temperature densities with error 2 (and some just
// lighter than the triple point's with 160).
TEST_F(WaterNearItsDensityMaximum, SatdAnswersEitherSaturationTemperature) {
  const double temperatures[] = {273.2, 274.0, 275.5, 276.9, 277.5, 278.5, 280.0, 281.2, 281.31, 281.5, 283.0};
  for (double T : temperatures) {
    SCOPED_TRACE("T " + std::to_string(T));
    const double D = SaturatedLiquid(T);
    const int kph = T < kDensityMaximumT ? kPhaseLiquidUnchecked : kPhaseNotGiven;
    const Sat s = Satd(D, kph);
    ASSERT_EQ(s.ierr, 0) << s.herr;
    EXPECT_EQ(s.kr, kPhaseLiquid);
    EXPECT_NEAR(s.T / T, 1.0, 1e-10);
    EXPECT_NEAR(s.Dl / D, 1.0, 1e-12);
    EXPECT_NEAR(s.P / Pressure(s.T, s.Dv), 1.0, 1e-10);
    EXPECT_NEAR(Pressure(s.T, s.Dl), s.P, 1e-12 * Stiffness(s.T, s.Dl));
    EXPECT_NEAR(Gibbs(s.T, s.Dl) - Gibbs(s.T, s.Dv), 0.0, 1e-7);
  }
}

// Densities of the two-temperature band and just outside it: the colder root
// lies below the maximum, the warmer above, each with the given density;
// beyond the maximum no liquid is saturated (the melting branch's error 2).
TEST_F(WaterNearItsDensityMaximum, BandDensitiesHaveOneRootEachSideOfTheMaximum) {
  const double Dtp = SaturatedLiquid(kTriplePoint);
  const double band[] = {Dtp + 1e-12, Dtp + 5e-5, 55.4975, 55.500, 55.503, 55.5043, 55.50431};
  for (double D : band) {
    SCOPED_TRACE("D " + std::to_string(D));
    const Sat cold = Satd(D, kPhaseLiquidUnchecked);
    const Sat warm = Satd(D, kPhaseNotGiven);
    ASSERT_EQ(cold.ierr, 0) << cold.herr;
    ASSERT_EQ(warm.ierr, 0) << warm.herr;
    EXPECT_GE(cold.T, kTriplePoint);
    EXPECT_LT(cold.T, kDensityMaximumT);
    EXPECT_GT(warm.T, kDensityMaximumT);
    EXPECT_NEAR(cold.Dl / D, 1.0, 1e-12);
    EXPECT_NEAR(warm.Dl / D, 1.0, 1e-12);
    EXPECT_NEAR(SaturatedLiquid(warm.T) / D, 1.0, 1e-12);
  }
  const Sat beyond = Satd(55.5043162, kPhaseNotGiven);
  EXPECT_EQ(beyond.ierr, kDensityOutOfRange);
  const Sat lighter = Satd(Dtp - 5e-5, kPhaseNotGiven);
  ASSERT_EQ(lighter.ierr, 0) << lighter.herr;
  EXPECT_GT(lighter.T, 281.0);
}

// Liquids next to the triple point's, on both sides of it, and across the
// density maximum: each answer with error 0 is saturated at D itself (SATT at
// its T gives D back, equal Gibbs energies), the colder root below the
// maximum and the warmer above where two exist; lighter than the triple
// point's liquid the only root lies above 281 K. SATD answered liquids a
// little lighter than the triple point's (55.4967342 mol/dm3, saturated at
// 281.3776 K) at 273.1609 K with error 0, their density off D by 4e-6 (the
// line iteration stopped next to the triple point on its loosened
// tolerance), and others near 281.36 K off D by 2e-8.
TEST_F(WaterNearItsDensityMaximum, LiquidsNextToTheTriplePointAreSaturatedAtTheirDensity) {
  struct Case {
    double D;
    bool colder;  // the colder of two roots asked for (kPhaseLiquidUnchecked)
    double Tlow, Thigh;  // K, where the root lies
  };
  const Case cases[] = {
      {55.496734216638714, false, 281.0, 282.0}, {55.496734216638714, true, 281.0, 282.0},
      {55.496732563424601, false, 281.0, 282.0}, {55.496919660623995, false, 281.0, 282.0},
      {55.496779337724448, false, 281.0, 282.0}, {55.4969, false, 281.0, 282.0},
      {55.4975, true, kTriplePoint, kDensityMaximumT}, {55.4975, false, kDensityMaximumT, 282.0},
      {55.503, true, kTriplePoint, kDensityMaximumT},   {55.503, false, kDensityMaximumT, 282.0},
      {55.49, false, 282.0, 290.0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE("D " + std::to_string(k.D) + (k.colder ? " colder" : " warmer"));
    const Sat s = Satd(k.D, k.colder ? kPhaseLiquidUnchecked : kPhaseNotGiven);
    ASSERT_EQ(s.ierr, 0) << s.herr;
    EXPECT_EQ(s.kr, kPhaseLiquid);
    EXPECT_GE(s.T, k.Tlow);
    EXPECT_LE(s.T, k.Thigh);
    EXPECT_NEAR(s.Dl / k.D, 1.0, 1e-9);
    EXPECT_NEAR(SaturatedLiquid(s.T) / k.D, 1.0, 1e-9);
    EXPECT_NEAR(s.P / Pressure(s.T, s.Dv), 1.0, 1e-10);
    EXPECT_NEAR(Gibbs(s.T, s.Dl) - Gibbs(s.T, s.Dv), 0.0, 1e-7);
  }
}

// Cold compressed liquids (273.16-277 K, 0.62 kPa to 100 MPa) through DH, DS,
// PD and TS. DH and DS: the same single phase (the decision took liquids
// colder than the warmer root for two-phase, or labelled them saturated at
// the wrong temperature). PD: P and D name two states wherever the isochore's
// pressure falls before it rises (below the density maximum); the flash
// answers the warmer (its Newton steps come down the isochore from above),
// which must be an equilibrium state: a liquid denser than its saturated
// liquid, or two phases at the saturation of its temperature. TS: where the
// entropy still rises with density at the state (dP/dT at constant D below
// 0), the higher-density root is the state.
TEST_F(WaterNearItsDensityMaximum, ColdCompressedLiquidsComeBackFromTheOtherFlashes) {
  const double temperatures[] = {273.16, 273.5, 274.5, 275.8, 276.84, 277.0};
  const double pressures[] = {0.9, 2.0, 10.0, 100.0, 1000.0, 1e4, 3e4, 1e5};
  for (double T : temperatures) {
    for (double P : pressures) {
      SCOPED_TRACE("T " + std::to_string(T) + " P " + std::to_string(P));
      const State t = flash_test::TpFlash(T, P, z_);
      ASSERT_EQ(t.ierr, 0) << t.herr;
      ASSERT_EQ(t.q, kQualitySubcooled);
      for (bool enthalpy : {true, false}) {
        State a;
        if (enthalpy) {
          DHFLSH(t.D, t.h, z_, a.T, a.P, a.Dl, a.Dv, a.x, a.y, a.q, a.e, a.s, a.Cv, a.Cp, a.w, a.ierr, a.herr);
        } else {
          DSFLSH(t.D, t.s, z_, a.T, a.P, a.Dl, a.Dv, a.x, a.y, a.q, a.e, a.h, a.Cv, a.Cp, a.w, a.ierr, a.herr);
        }
        ASSERT_EQ(a.ierr, 0) << (enthalpy ? "DH " : "DS ") << a.herr;
        EXPECT_NEAR(a.T / T, 1.0, 1e-10) << (enthalpy ? "DH" : "DS");
        EXPECT_EQ(a.q, kQualitySubcooled) << (enthalpy ? "DH" : "DS");
        EXPECT_NEAR(a.P / Pressure(a.T, t.D), 1.0, 1e-12) << (enthalpy ? "DH" : "DS");
      }
      const State pd = flash_test::PdFlash(P, t.D, z_);
      ASSERT_EQ(pd.ierr, 0) << pd.herr;
      EXPECT_GE(pd.T, T * (1.0 - 1e-10));
      if (pd.q >= 0.0 && pd.q <= 1.0) {
        EXPECT_NEAR(pd.Dl / SaturatedLiquid(pd.T), 1.0, 1e-10);
      } else {
        EXPECT_NEAR(Pressure(pd.T, t.D), P, 1e-12 * Stiffness(pd.T, t.D));
        EXPECT_GT(t.D, SaturatedLiquid(pd.T));
      }
      const double dPdT = Pressure(T + 1e-4, t.D) - Pressure(T - 1e-4, t.D);
      if (dPdT >= 0.0 || T == kTriplePoint) continue;  // (273.16 - 1e-4 K is outside the range)
      State ts;
      TSFLSH(T, t.s, z_, kHigherRoot, ts.P, ts.D, ts.Dl, ts.Dv, ts.x, ts.y, ts.q, ts.e, ts.h, ts.Cv, ts.Cp, ts.w, ts.ierr,
             ts.herr);
      ASSERT_EQ(ts.ierr, 0) << ts.herr;
      EXPECT_NEAR(ts.D / t.D, 1.0, 1e-9);
    }
  }
}

}  // namespace
}  // namespace valmeko
