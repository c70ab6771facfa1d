// Temperature-pressure flash: published single-phase states of R134a, the
// phase classification around the saturation pressure, input errors and the
// re-entry guard; blend liquids colder than a bubble point kept at their
// pressure; states at the critical pressure next to the critical temperature.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "../properties/properties_fixture.h"
#include "../setup/setup_test_state.h"
#include "flash_fixtures.h"
#include "library/eos/critical.h"
#include "library/eos/pressure.h"
#include "library/error_sentinel.h"
#include "library/flash/quality_code_values.h"
#include "library/saturation/phase_codes.h"
#include "library/services/flash_flags.h"
#include "library/flash/tp_flash.h"
#include "library/interface/flags.h"
#include "library/properties/pressure.h"
#include "library/saturation/saturation.h"
#include "library/saturation/saturation_cache.h"
#include "library/services/flash_flags.h"
#include "library/services/message_numbers.h"

namespace valmeko {
namespace {

using testing::LoadProjectFluid;
using testing::PureComposition;

struct TpResult {
  double D = -1, Dl = -1, Dv = -1, q = 0, e = 0, h = 0, s = 0, Cv = 0, Cp = 0, w = 0;
  CompVec x{}, y{};
  int ierr = kErrorNotSet;
  std::string herr;
};

TpResult Flash(double T, double P, TpResult r = {}) {
  TPFLSH(T, P, PureComposition(), r.D, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.h, r.s, r.Cv, r.Cp, r.w, r.ierr, r.herr);
  return r;
}

class TpFlashR134a : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(LoadProjectFluid("R134A.FLD")); }
  void TearDown() override {
    EXPECT_EQ(FLASHFLAGS.nesting, 0);
    EXPECT_EQ(FLASHFLAGS.tpfl2nest, 0);
    EXPECT_EQ(FLASHFLAGS.satfallback, 0);
  }
};

// Independently computed states (T, p) -> D, cv, cp, w and enthalpy and
// entropy on the ASHRAE reference; the equation's gas constant there differs
// from the library's 8.3144598 in the seventh digit, hence 2e-6 relative.
struct CheckState {
  const char* region;
  double T, D, P, cv, cp, w, h, s;
  double q;  // expected quality code
};
const CheckState kCheckStates[] = {
    {"liquid", 261.94837661, 13.0504743016, 382.522783172, 88.3021868391, 133.856967508, 674.620692619, 3777.7043494,
     15.1718213889, kQualitySubcooled},
    {"vapour", 336.790769927, 0.375765102393, 915.72134405, 88.6327709202, 105.087007484, 155.717807552, 30468.5721924,
     102.724713068, kQualitySuperheated},
    {"supercritical", 449.054359902, 5.51924518396, 11528.2391897, 113.188674364, 188.49656137, 183.777717054,
     33931.823042, 97.42587386, kQualitySupercritical},
};

TEST_F(TpFlashR134a, PublishedSinglePhaseStates) {
  TpResult first;
  for (const CheckState& c : kCheckStates) {
    const TpResult r = Flash(c.T, c.P);
    ASSERT_EQ(r.ierr, 0) << c.region << ": " << r.herr;
    EXPECT_EQ(r.q, c.q) << c.region;
    EXPECT_NEAR(r.D, c.D, 2e-6 * c.D) << c.region;
    EXPECT_NEAR(r.Cv, c.cv, 2e-6 * c.cv) << c.region;
    EXPECT_NEAR(r.Cp, c.cp, 2e-6 * c.cp) << c.region;
    EXPECT_NEAR(r.w, c.w, 2e-6 * c.w) << c.region;
    EXPECT_EQ(r.Dl, r.D);
    EXPECT_EQ(r.Dv, r.D);
    EXPECT_EQ(r.x[1], 1.0);
    if (&c == &kCheckStates[0]) {
      first = r;
      continue;
    }
    // Differences from the liquid state do not depend on the reference state.
    EXPECT_NEAR(r.h - first.h, c.h - kCheckStates[0].h, 2e-6 * std::abs(c.h - kCheckStates[0].h)) << c.region;
    EXPECT_NEAR(r.s - first.s, c.s - kCheckStates[0].s, 2e-6 * std::abs(c.s - kCheckStates[0].s)) << c.region;
  }
}

TEST_F(TpFlashR134a, SubcooledAndSuperheatedAt300K) {
  const TpResult liquid = Flash(300.0, 1000.0);
  ASSERT_EQ(liquid.ierr, 0) << liquid.herr;
  EXPECT_EQ(liquid.q, kQualitySubcooled);
  EXPECT_GT(liquid.D, 10.0);
  const TpResult vapour = Flash(300.0, 500.0);
  ASSERT_EQ(vapour.ierr, 0) << vapour.herr;
  EXPECT_EQ(vapour.q, kQualitySuperheated);
  EXPECT_LT(vapour.D, 1.0);
  EXPECT_GT(liquid.Cp, 0.0);
  EXPECT_GT(vapour.w, 0.0);
}

// Just above and just below the saturation pressure the accurate saturation
// point decides: the liquid and the vapour root, never a fraction.
TEST_F(TpFlashR134a, ClassifiedByTheSaturationPressureCloseToIt) {
  for (double T : {250.0, 300.0, 360.0}) {
    double P = 0.0, Dl = 0.0, Dv = 0.0;
    CompVec x{}, y{};
    int ierr = 0;
    std::string herr;
    SATT(T, PureComposition(), kPhaseLiquid, P, Dl, Dv, x, y, ierr, herr);
    ASSERT_EQ(ierr, 0) << herr;
    const TpResult above = Flash(T, P * (1.0 + 1e-6));
    const TpResult below = Flash(T, P * (1.0 - 1e-6));
    EXPECT_EQ(above.q, kQualitySubcooled) << T;
    EXPECT_NEAR(above.D, Dl, 1e-4 * Dl) << T;
    EXPECT_EQ(below.q, kQualitySuperheated) << T;
    EXPECT_NEAR(below.D, Dv, 1e-4 * Dv) << T;
  }
}

TEST_F(TpFlashR134a, InvalidInputReportsError143AtZeroDensity) {
  for (auto [T, P] : {std::pair{0.0, 100.0}, std::pair{300.0, -1.0}}) {
    TpResult stale;
    stale.D = 12.0;  // a density left over from an earlier call must not be used
    const TpResult r = Flash(T, P, stale);
    EXPECT_EQ(r.ierr, kInputNotPositive);
    EXPECT_EQ(r.q, 0.0);  // a refused call returns no values: zeros beside the error
    EXPECT_EQ(r.D, 0.0);
    EXPECT_EQ(r.Dl, 0.0);
    EXPECT_NE(r.herr.find("[TPFLSH error 143] Input value equal to or less than zero."), std::string::npos)
        << r.herr;
  }
}

TEST_F(TpFlashR134a, VanishingPressureGivesTheIdealGasDensity) {
  const TpResult r = Flash(300.0, 1e-11);
  EXPECT_EQ(r.ierr, 0);
  EXPECT_NEAR(r.D, 1e-11 / (8.3144598 * 300.0), 1e-25);
  EXPECT_EQ(r.q, kQualitySuperheated);
}

TEST_F(TpFlashR134a, ReturnsUntouchedWhileTheFlashLockIsRaised) {
  TpResult r;
  {
    CountGuard locked(FLASHFLAGS.tpfl2nest);
    r = Flash(300.0, 1000.0);
    EXPECT_EQ(FLASHFLAGS.nesting, 0);
  }
  EXPECT_EQ(r.D, -1.0);
  EXPECT_EQ(r.ierr, kErrorNotSet);
  EXPECT_EQ(r.q, 0.0);
}

// Under "RETURN ERRORS" 1 (texts always formed) TPFLSH skipped its final limit
// check, which it ran only at a counter of exactly 0, and returned a state above
// the temperature limit with ierr 0; the setting now changes texts only.
TEST_F(TpFlashR134a, AlwaysFormingTextsKeepsTheFinalLimitCheck) {
  const TpResult plain = Flash(500.0, 1000.0);
  EXPECT_EQ(plain.ierr, -kTemperatureOutOfRange) << plain.herr;
  int setting = 0, ierr = 0;
  std::string herr;
  FLAGS("RETURN ERRORS", 1, setting, ierr, herr);
  const TpResult always = Flash(500.0, 1000.0);
  FLAGS("RETURN ERRORS", 0, setting, ierr, herr);
  EXPECT_EQ(always.ierr, plain.ierr);
  EXPECT_EQ(always.herr, plain.herr);
  EXPECT_EQ(always.D, plain.D);
}

// TPFLSH returned R123's compressed liquid at 166.5 K (0.5 K above its triple
// point, where the equation has d2P/dTdD < 0) with error 704 and a message
// that reads "[CHECKSTATE warning 704]". The liquid is the state asked for
// (far above the vapour pressure, on its root at P): the flash keeps it with
// the warning -704, and quality code and message agree with that.
TEST(TpFlashR123, CompressedLiquidNextToTheTriplePointCarriesAWarning) {
  ASSERT_TRUE(LoadProjectFluid("R123.FLD"));
  const double T = 166.5;
  double Psat = 0.0, Dl = 0.0, Dv = 0.0;
  CompVec x{}, y{};
  int ierr = 0;
  std::string herr;
  SATT(T, PureComposition(), kPhaseLiquid, Psat, Dl, Dv, x, y, ierr, herr);
  ASSERT_EQ(ierr, 0) << herr;
  for (const double P : {18.36, 900.0}) {
    const TpResult r = Flash(T, P);
    EXPECT_EQ(r.ierr, -kNegativeCrossDerivative) << P;
    EXPECT_EQ(r.herr.rfind("[CHECKSTATE warning -704] State appears to be two-phase:  d^2(P)/dTdD is negative.", 0),
              0u)
        << r.herr;
    EXPECT_EQ(r.q, kQualitySubcooled) << P;
    // The liquid root at P, denser than the saturated liquid.
    double p_at_d = 0.0;
    PRESTD(T, r.D, PureComposition(), p_at_d);
    EXPECT_NEAR(p_at_d, P, 1e-6 * P) << P;
    EXPECT_GT(r.D, Dl) << P;
    EXPECT_GT(r.h, 0.0) << P;
  }
  EXPECT_EQ(FLASHFLAGS.nesting, 0);
}

// At the critical pressure within 1e-9 K of Tc, dP/dD is near zero and the
// pressure's own rounding (some 1e-14 of it) spans densities some 1e-7 apart:
// the density solver's Newton step from that noise never became small, and
// water within 2e-12 of Tc above it came back with error 215 (first call after
// the set-up). Each state is answered, single phase, and gives back P; the
// library is fresh for each, as the first call meets it. Below Tc the state
// check may leave a warning (water's liquid within some 5e-12 of Tc: d(Cv)/dT).
TEST(TpFlashAtTheCriticalPressure, EachStateNextToTcGivesBackP) {
  struct Case {
    const char* file;
    double above;  // T / Tc - 1
  };
  const Case cases[] = {{"WATER.FLD", 1.8e-13},  {"WATER.FLD", 3.2e-13}, {"WATER.FLD", 1.8e-12},
                        {"WATER.FLD", 2.318e-12}, {"WATER.FLD", 0.0},     {"WATER.FLD", 1e-9},
                        {"WATER.FLD", -1e-9},     {"WATER.FLD", 1e-6},    {"WATER.FLD", -1e-6},
                        {"R22.FLD", 0.0},         {"R22.FLD", 1e-9},      {"R22.FLD", -1e-9},
                        {"AMMONIA.FLD", 2.4e-13}, {"AMMONIA.FLD", 1e-7},  {"CO2.FLD", 1e-8},
                        {"PROPANE.FLD", -1e-8},   {"R134A.FLD", 1e-6},    {"R32.FLD", -1e-7}};
  for (const Case& c : cases) {
    setup_test::fresh_library();
    ASSERT_TRUE(LoadProjectFluid(c.file));
    double tc = 0.0, pc = 0.0, dc = 0.0;
    PureCriticalPoint(1, tc, pc, dc);
    const double T = tc * (1.0 + c.above);
    char where[64];
    std::snprintf(where, sizeof where, "%s T/Tc - 1 = %g", c.file, c.above);
    const TpResult r = Flash(T, pc);
    if (T >= tc) {
      EXPECT_EQ(r.ierr, 0) << where << ": " << r.herr;
      EXPECT_EQ(r.q, kQualitySupercritical) << where;
    } else {
      // A liquid or, where the file's critical point lies off the equation's
      // (R32: P(Tc, Dc) 1.1e-4 above Pc), a vapour.
      EXPECT_LE(r.ierr, 0) << where << ": " << r.herr;
      EXPECT_TRUE(r.q == kQualitySubcooled || r.q == kQualitySuperheated) << where << ": q " << r.q;
    }
    double p_at_d = 0.0;
    PRESTD(T, r.D, PureComposition(), p_at_d);
    EXPECT_LT(std::abs(p_at_d / pc - 1.0), 1e-9) << where;
    EXPECT_EQ(FLASHFLAGS.nesting, 0) << where;
  }
  setup_test::fresh_library();
}

class TpFlashBlend : public setup_test::FreshLibrary {};

// A liquid's properties at P follow its bubble point at P, which the library
// keeps; a colder liquid at that P is then flashed from the kept point without
// a saturation point of its own. A little colder the kept liquid density lies
// below the root on the rising isotherm; tens of kelvin colder it lies where
// the colder isotherm falls. Either way the flash must give the liquid root of
// a fresh library: denser than the saturated liquid, on a rising isotherm, at
// the pressure asked.
TEST_F(TpFlashBlend, ColderLiquidAfterTheBubblePointAtItsPressure) {
  struct Case {
    const setup_test::ProjectBlend* blend;
    double P;
    bool by_quality;  // the bubble point from the quality flash at q = 0, else from SATP
  };
  const Case cases[] = {{&setup_test::kR410A, 2000.0, true},
                        {&setup_test::kR410A, 3500.0, false},
                        {&setup_test::kR407C, 1800.0, true},
                        {&setup_test::kR407C, 1800.0, false}};
  for (const Case& c : cases) {
    const std::string name = std::string(c.blend->name) + " P " + std::to_string(c.P);
    // The bubble point at P, solved again after each fresh set-up below.
    const auto bubble_point = [&c, &name](const CompVec& z, double& Tb, double& Dl) {
      if (c.by_quality) {
        const flash_test::State b = flash_test::PqFlash(c.P, 0.0, z);
        ASSERT_EQ(b.ierr, 0) << name << ": " << b.herr;
        Tb = b.T, Dl = b.Dl;
        return;
      }
      double Dv = 0.0;
      CompVec x{}, y{};
      int ierr = 0;
      std::string herr;
      SATP(c.P, z, kPhaseLiquid, Tb, Dl, Dv, x, y, ierr, herr);
      ASSERT_EQ(ierr, 0) << name << ": " << herr;
    };
    setup_test::fresh_library();
    double Tb = 0.0, Dl = 0.0;
    bubble_point(setup_test::LoadProjectBlend(*c.blend), Tb, Dl);
    ASSERT_FALSE(HasFatalFailure()) << name;
    for (double below : {0.5, 5.0, 25.0, 45.0, 85.0}) {
      const double T = Tb - below;
      const std::string where = name + " T " + std::to_string(T);
      setup_test::fresh_library();
      const flash_test::State fresh = flash_test::TpFlash(T, c.P, setup_test::LoadProjectBlend(*c.blend));
      setup_test::fresh_library();
      const CompVec z = setup_test::LoadProjectBlend(*c.blend);
      bubble_point(z, Tb, Dl);
      ASSERT_FALSE(HasFatalFailure()) << where;
      const flash_test::State kept = flash_test::TpFlash(T, c.P, z);
      SatCachePoint own;
      EXPECT_FALSE(SatCacheLastPoint(0, kBubbleAtT, z, own) && own.t == T) << where << ": a bubble point at T was solved";
      ASSERT_EQ(fresh.ierr, 0) << where << ": " << fresh.herr;
      ASSERT_EQ(kept.ierr, 0) << where << ": " << kept.herr;
      EXPECT_EQ(kept.q, kQualitySubcooled) << where;
      EXPECT_EQ(kept.q, fresh.q) << where;
      EXPECT_NEAR(kept.D / fresh.D, 1.0, 1e-9) << where;
      EXPECT_GT(kept.D, Dl) << where;
      double P = 0.0, dPdD = 0.0;
      PRESTD(T, kept.D, z, P);
      PDERD(T, kept.D, z, dPdD);
      EXPECT_NEAR(P / c.P, 1.0, 1e-9) << where;
      EXPECT_GT(dPdD, 0.0) << where;
    }
  }
}

}  // namespace
}  // namespace valmeko
