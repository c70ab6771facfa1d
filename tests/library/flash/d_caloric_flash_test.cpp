// The density flashes with h and s on and near the saturation lines: the
// states of TQFLSH (saturated liquid and vapour, 2e-8 inside either line and
// well inside the dome) must come back from DHFLSH and DSFLSH as the same
// states, saturated ends as saturated (q 0 or 1 with the saturation pressure),
// and every two-phase answer must be a state of the library's own equations
// with the given density and h or s.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../properties/properties_fixture.h"
#include "../setup/project_blends.h"
#include "../setup/setup_test_state.h"
#include "flash_fixtures.h"
#include "library/eos/pressure.h"
#include "library/eos/pressure_rounding.h"
#include "library/flash/caloric_flash.h"
#include "library/flash/input_codes.h"
#include "library/flash/quality_code_values.h"
#include "library/properties/caloric.h"
#include "library/properties/pressure.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"
#include "own_equilibrium.h"

namespace valmeko {
namespace {

using flash_test::State;

struct Fluid {
  const char* name;  // a fluid file, or a blend of project_blends.h
  const setup_test::ProjectBlend* blend;
  std::vector<double> temperatures;
};

const Fluid kFluids[] = {
    {"R32.FLD", nullptr, {150.0, 179.4719, 250.0, 330.0}},
    {"PROPANE.FLD", nullptr, {104.0, 210.0, 360.0}},
    {"R410A", &setup_test::kR410A, {203.0, 260.0, 320.0}},
    {"R407C", &setup_test::kR407C, {180.0, 273.0, 320.0}},
    {"R454B", &setup_test::kR454B, {148.0, 250.0, 300.0}},
};

// Saturated ends, 2e-8 inside each line, and the middle of the dome.
const double kQualities[] = {0.0, 2e-8, 0.3, 1.0 - 2e-8, 1.0};

CompVec Load(const Fluid& f) {
  setup_test::fresh_library();
  if (f.blend != nullptr) return setup_test::LoadProjectBlend(*f.blend);
  testing::LoadProjectFluid(f.name);
  return testing::PureComposition();
}

double pressure_at(double T, double D, const CompVec& z) {
  double P = 0.0;
  PRESTD(T, D, z, P);
  return P;
}

State DensityFlash(double D, bool enthalpy, double b, const CompVec& z) {
  State r;
  if (enthalpy) {
    DHFLSH(D, b, z, r.T, r.P, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.s, r.Cv, r.Cp, r.w, r.ierr, r.herr);
  } else {
    DSFLSH(D, b, z, r.T, r.P, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.h, r.Cv, r.Cp, r.w, r.ierr, r.herr);
  }
  return r;
}

// Before the fix a density on a saturated one came back with P 0 (and q 0.05
// on the liquid side), states within 1e-6 of the dew line were refused (the
// quality beyond 1 was reflected back into the dome) and two-phase states
// stopped with T and P off by up to 6e-7.
TEST(DensityCaloricFlash, SaturationStatesComeBackFromDensityAndEnthalpyOrEntropy) {
  constexpr double R = 8.314462618;
  for (const Fluid& f : kFluids) {
    const CompVec z = Load(f);
    const bool pure = f.blend == nullptr;
    for (double T : f.temperatures) {
      for (double q : kQualities) {
        const State t = flash_test::TqFlash(T, q, z);
        ASSERT_EQ(t.ierr, 0) << f.name << " T " << T << " q " << q << ": " << t.herr;
        for (bool enthalpy : {true, false}) {
          const double b = enthalpy ? t.h : t.s;
          const State a = DensityFlash(t.D, enthalpy, b, z);
          SCOPED_TRACE(std::string(f.name) + (enthalpy ? " DH" : " DS") + " T " + std::to_string(T) + " q " +
                       std::to_string(q));
          ASSERT_EQ(a.ierr, 0) << a.herr;
          // A blend's TQFLSH state is itself converged to some 1e-9 in P.
          const double tol = pure ? 1e-9 : 1e-8;
          EXPECT_NEAR(a.T / T, 1.0, tol / 10.0);
          EXPECT_NEAR(a.P / t.P, 1.0, tol);
          EXPECT_NEAR(a.q, q, 1e-9);
          const double other = enthalpy ? a.s : a.h, other_truth = enthalpy ? t.s : t.h;
          EXPECT_LE(std::abs(other - other_truth) / std::max(std::abs(other_truth), enthalpy ? R : R * T), 5e-9);
          // (The split's quality, resolved to some 1e-15, moves the bulk
          // density by that times Dl/Dv: beyond 1e6 below 1e-4 kPa.)
          if (a.q > 1e-9 && a.q < 1.0 - 1e-9 && a.Dl < 1e6 * a.Dv) {
            const flash_test::TwoPhaseAnswer own{a.T, a.P, a.Dl, a.Dv, a.q, a.x, a.y};
            const int icode = enthalpy ? kLetterEnthalpy : kLetterEntropy;
            EXPECT_LE(flash_test::OwnEquilibriumMiss(own, z, t.D, icode, b), 2e-9);
          }
        }
      }
    }
  }
}

// Whether a two-phase answer's phases are the saturation at its own T: both
// give its pressure and the same Gibbs energy. A liquid near the triple point
// turns the last digits of its density into more than its whole pressure, so
// its pressure is held to what 1e-13 of its density moves, or to what the
// equation resolves there where that is more (a saturated end's liquid is
// the given density itself: R22's at 116.23 K misses by 1.3e-13 and 2.8e-13
// of D dP/dD, within the scatter of P(T, D) at that density).
void ExpectSaturationAtItsTemperature(const State& a, const CompVec& z) {
  double Pl = 0, Pv = 0, e = 0, h = 0, s = 0, gl = 0, gv = 0, dPdD = 0;
  PEHSG(a.T, a.Dl, z, Pl, e, h, s, gl);
  PEHSG(a.T, a.Dv, z, Pv, e, h, s, gv);
  PDERD(a.T, a.Dl, z, dPdD);
  const double stiffness = a.Dl * dPdD;
  EXPECT_LE(std::abs(Pl - a.P), std::max(1e-13 * stiffness, PressureResolution(a.T, a.Dl, z, stiffness)))
      << "liquid P " << Pl << " for P " << a.P;
  EXPECT_NEAR(Pv / a.P, 1.0, 1e-10);
  // (The saturation of a vapour density meets equal Gibbs energy to some 2e-10 R T.)
  EXPECT_NEAR(gl, gv, 1e-9 * 8.314462618 * a.T);
}

// Near the triple point, where a liquid at a few mPa is stiffest. Two faults:
// the saturation cache answered a split within 1e-9 K of an earlier one with
// that temperature's phases (ethane 1e-4 inside the vapour line: P(T, Dl)
// 1.3e-3 off), and a state on the saturation line took its pressure from T and
// D as one liquid phase (propane's saturated liquid: 7.2e-6 kPa for 2.1e-7).
// Both now give the saturation at the answer's temperature.
TEST(DensityCaloricFlash, StatesOnAndJustInsideTheLinesNearTheTriplePointAreTheSaturationAtTheirT) {
  const struct {
    const char* name;
    double T;
  } cases[] = {{"ETHANE.FLD", 90.868}, {"PROPANE.FLD", 86.025}, {"R22.FLD", 116.23}, {"R141B.FLD", 170.18},
               {"R1234ZEZ.FLD", 273.5}, {"AMMONIA.FLD", 195.995}};
  for (const auto& c : cases) {
    setup_test::fresh_library();
    testing::LoadProjectFluid(c.name);
    const CompVec z = testing::PureComposition();
    const State liquid = flash_test::TqFlash(c.T, 0.0, z), vapour = flash_test::TqFlash(c.T, 1.0, z);
    ASSERT_EQ(liquid.ierr, 0) << liquid.herr;
    for (const double D : {liquid.D, liquid.D * (1.0 - 1e-4), vapour.D * (1.0 + 1e-4), vapour.D}) {
      const State t = flash_test::TdFlash(c.T, D, z);
      for (bool enthalpy : {true, false}) {
        SCOPED_TRACE(std::string(c.name) + (enthalpy ? " DH" : " DS") + " D " + std::to_string(D));
        const State a = DensityFlash(D, enthalpy, enthalpy ? t.h : t.s, z);
        ASSERT_EQ(a.ierr, 0) << a.herr;
        EXPECT_NEAR(a.T / c.T, 1.0, 1e-10);
        ExpectSaturationAtItsTemperature(a, z);
      }
    }
  }
}

// Just above water's triple point the second pass's temperature, 5 % below
// the saturation temperature of the density, lay below it (water's equation
// reaches lower, along the melting line, which SATT answers there): the
// answer was a "split" of two liquids at 612 MPa with error 0 (T 272.29 K for
// a state at 273.66 K, q 0.2). The passes now stay above the triple point.
TEST(DensityCaloricFlash, WaterJustAboveItsTriplePointStaysAboveIt) {
  setup_test::fresh_library();
  testing::LoadProjectFluid("WATER.FLD");
  const CompVec z = testing::PureComposition();
  for (double q : {0.2, 0.6, 1.0 - 2e-8}) {
    const State t = flash_test::TqFlash(273.66, q, z);
    ASSERT_EQ(t.ierr, 0) << t.herr;
    for (bool enthalpy : {true, false}) {
      SCOPED_TRACE(std::string(enthalpy ? "DH" : "DS") + " q " + std::to_string(q));
      const State a = DensityFlash(t.D, enthalpy, enthalpy ? t.h : t.s, z);
      ASSERT_EQ(a.ierr, 0) << a.herr;
      EXPECT_NEAR(a.T / 273.66, 1.0, 1e-10);
      EXPECT_NEAR(a.P / t.P, 1.0, 1e-9);
      EXPECT_NEAR(a.q, q, 1e-9);
      ExpectSaturationAtItsTemperature(a, z);
    }
  }
}


// Water's liquid density rises to a maximum near 277 K, so a liquid density
// above the triple point's is saturated at two temperatures. The flashes took
// the density as out of range and answered a single liquid: the colder
// saturated liquid with q -998 and a pressure off by 1e-8, and a liquid with
// a trace of vapour as a stretched liquid (a third of the vapour pressure,
// error 0) or at negative pressure (error 4). Now the saturated liquid at the
// colder temperature is q 0 at its saturation pressure, a trace of vapour is
// the split at the saturation of its temperature, and a compressed liquid
// colder or warmer than the two stays one phase.
TEST(DensityCaloricFlash, WaterLiquidDensitiesSaturatedAtTwoTemperatures) {
  setup_test::fresh_library();
  testing::LoadProjectFluid("WATER.FLD");
  const CompVec z = testing::PureComposition();
  const struct {
    double T, q, P;  // a TQ state (P 0) or a TP liquid (q unused)
    bool saturated_label;  // on the colder root a state on the line must be q 0
  } cases[] = {{273.2, 0.0, 0.0, true},   {273.66, 0.0, 0.0, true},  {274.5, 0.0, 0.0, true},
               {276.9, 0.0, 0.0, true},   {278.5, 0.0, 0.0, false},  {280.4, 0.0, 0.0, false},
               {273.66, 1e-12, 0.0, true}, {275.5, 1e-11, 0.0, true}, {274.5, 1e-11, 0.0, true},
               {278.5, 1e-12, 0.0, true},  {280.4, 1e-12, 0.0, true}, {273.5, 0.0, 20.0, true},
               {274.0, 0.0, 50.0, true},  {279.0, 0.0, 3.0, true}};
  for (const auto& c : cases) {
    const bool liquid = c.P > 0.0;
    const State t = liquid ? flash_test::TpFlash(c.T, c.P, z) : flash_test::TqFlash(c.T, c.q, z);
    ASSERT_EQ(t.ierr, 0) << t.herr;
    for (bool enthalpy : {true, false}) {
      SCOPED_TRACE(std::string(enthalpy ? "DH" : "DS") + " T " + std::to_string(c.T) + " q " + std::to_string(c.q) +
                   " P " + std::to_string(c.P));
      const State a = DensityFlash(t.D, enthalpy, enthalpy ? t.h : t.s, z);
      ASSERT_EQ(a.ierr, 0) << a.herr;
      // (Near the density maximum the saturated liquid's density hardly
      // moves with T: the density's last bits leave T some 1e-12.)
      EXPECT_NEAR(a.T / c.T, 1.0, 1e-11);
      if (liquid) {
        // TPFLSH's density meets P to some 1e-8 here: the answer's own
        // pressure of T and D is the truth.
        EXPECT_NEAR(a.P / t.P, 1.0, 3e-8);
        EXPECT_NEAR(pressure_at(a.T, t.D, z) / a.P, 1.0, 1e-12);
        EXPECT_EQ(a.q, kQualitySubcooled);
        continue;
      }
      EXPECT_NEAR(a.P / t.P, 1.0, 1e-9);
      if (c.saturated_label || a.q >= 0.0) {
        EXPECT_NEAR(a.q, c.q, 1e-15);
        ExpectSaturationAtItsTemperature(a, z);
      } else {
        EXPECT_EQ(a.q, kQualitySubcooled);  // the saturated liquid at the warmer root, as its boundary liquid
      }
    }
  }
}

// Blends whose saturation at the density is not found: vapours of 1e-8 and
// 1e-11 mol/dm3, far below the envelope's lowest dew density, and states
// near the envelope's top were taken as two-phase and refused with 226 (the
// saturation's failure left the envelope's upper bound as the temperature to
// compare with); a dew point's value within rounding of its own was sent to a
// split that could not form. Each state is the TD flash's, which answers it.
TEST(DensityCaloricFlash, BlendStatesWithoutASaturationAtTheirDensity) {
  const struct {
    const setup_test::ProjectBlend* blend;
    double T, D;
  } cases[] = {{&setup_test::kR404A, 161.56033343539181, 1.000000371651424e-08},
               {&setup_test::kR404A, 343.9, 1e-11},
               {&setup_test::kR407C, 152.89153615693397, 1e-8},
               {&setup_test::kR410A, 143.38608455631532, 1e-11},
               {&setup_test::kR454B, 425.36168351331202, 1e-8},
               {&setup_test::kR404A, 343.94820161694264, 4.8846169716902024},
               {&setup_test::kR407C, 363.66005883894132, 5.5954035782189289},
               {&setup_test::kR407C, 410.88674322053168, 5.4412110352392489},
               {&setup_test::kR410A, 343.25656103788594, 6.4862471107477573},
               {&setup_test::kR454B, 349.88701566864074, 4.9041304654605025}};
  for (const auto& c : cases) {
    setup_test::fresh_library();
    const CompVec z = setup_test::LoadProjectBlend(*c.blend);
    const State t = flash_test::TdFlash(c.T, c.D, z);
    ASSERT_EQ(t.ierr, 0) << c.blend->name << " " << t.herr;
    for (bool enthalpy : {true, false}) {
      SCOPED_TRACE(std::string(c.blend->name) + (enthalpy ? " DH" : " DS") + " T " + std::to_string(c.T) + " D " +
                   std::to_string(c.D));
      const double b = enthalpy ? t.h : t.s;
      const State a = DensityFlash(c.D, enthalpy, b, z);
      ASSERT_EQ(a.ierr, 0) << a.herr;
      EXPECT_NEAR(a.T / c.T, 1.0, 1e-9);
      EXPECT_NEAR(a.P / t.P, 1.0, 1e-8);
      if (std::abs(t.q) >= kQualityCodeMagnitude) {
        EXPECT_GE(std::abs(a.q), kQualityCodeMagnitude);
        EXPECT_NEAR(pressure_at(a.T, c.D, z) / a.P, 1.0, 1e-10);
      } else {
        EXPECT_NEAR(a.q, t.q, 1e-8);
        if (a.q > 0.0 && a.q < 1.0) {
          const flash_test::TwoPhaseAnswer own{a.T, a.P, a.Dl, a.Dv, a.q, a.x, a.y};
          EXPECT_LE(flash_test::OwnEquilibriumMiss(own, z, c.D, enthalpy ? kLetterEnthalpy : kLetterEntropy, b), 2e-9);
        }
      }
    }
  }
}

// Pure-fluid densities whose saturation SATD refuses: R245FA's next to the
// top of its line (saturated within 1e-4 K of Tmax), and R13's in the gap of
// its line, which the file's critical temperature cuts below the equation's
// own (no saturated phase between the densities at the cut end). The flash
// went on from the refusal's temperature, the critical point, as if it were
// the saturation temperature of the density: R245FA's two-phase states were
// refused with 226, and a liquid whose saturation was refused far from the
// top (R134a at 233.8 K) came back a saturated liquid 1e-5 off D with error 0.
// Each state is now the TD flash's, by DH, DS and DE alike. (SATD now answers
// R245FA's densities next to the top; where the two-phase iteration from its
// answer does not converge, at 427.009 K, the isochore is searched.) R13's
// 5.0 mol/dm3 above Tmax is taken at 303.5 K, above the equation's own
// critical temperature (303.05 K): at 302.5 K it lies between the coexisting
// phases of the equation's loop, no stable single phase, and is refused.
TEST(DensityCaloricFlash, PureDensitiesWhoseSaturationIsRefused) {
  const struct {
    const char* name;
    double D;
    std::vector<double> temperatures;
  } cases[] = {{"R245FA.FLD", 3.87, {400.0, 427.009, 427.0099, 427.02}},
               {"R13.FLD", 5.0, {250.0, 301.87, 303.5}},
               {"R13.FLD", 6.5, {301.5, 305.0}}};
  const struct {
    const char* hab;
    int icode;
  } letters[] = {{"DH", kLetterEnthalpy}, {"DS", kLetterEntropy}, {"DE", kLetterEnergy}};
  for (const auto& c : cases) {
    setup_test::fresh_library();
    testing::LoadProjectFluid(c.name);
    const CompVec z = testing::PureComposition();
    for (double T : c.temperatures) {
      const State t = flash_test::TdFlash(T, c.D, z);
      ASSERT_EQ(t.ierr, 0) << c.name << " " << t.herr;
      for (const auto& l : letters) {
        SCOPED_TRACE(std::string(c.name) + " " + l.hab + " T " + std::to_string(T));
        const double b = l.icode == kLetterEnthalpy ? t.h : (l.icode == kLetterEntropy ? t.s : t.e);
        State a;
        DBFLSH(c.D, b, z, l.hab, a.T, a.P, a.Dl, a.Dv, a.x, a.y, a.q, a.e, a.h, a.s, a.Cv, a.Cp, a.w, a.ierr, a.herr);
        ASSERT_EQ(a.ierr, 0) << a.herr;
        EXPECT_NEAR(a.T / T, 1.0, 1e-10);
        EXPECT_NEAR(a.P / t.P, 1.0, 1e-9);
        if (std::abs(t.q) >= kQualityCodeMagnitude) {
          EXPECT_GE(std::abs(a.q), kQualityCodeMagnitude);
          EXPECT_NEAR(pressure_at(a.T, c.D, z) / a.P, 1.0, 1e-10);
        } else {
          // 1e-7 K below the top q moves by some 400 per K: T within the
          // 1e-10 (4e-8 K) above fixes it only to some 1e-5, the split's
          // equilibrium below to some 1e-7 (R245FA at 427.0099 K: 1.4e-8).
          EXPECT_NEAR(a.q, t.q, 1e-7);
          const flash_test::TwoPhaseAnswer own{a.T, a.P, a.Dl, a.Dv, a.q, a.x, a.y};
          EXPECT_LE(flash_test::OwnEquilibriumMiss(own, z, c.D, l.icode, b), 2e-9);
        }
      }
    }
  }
}

// A pure fluid's density next to its critical one whose saturation SATD
// refuses (R125 at 4.711 mol/dm3, its critical density 4.779) is searched on
// its isochore with the TD flash, whose bracket closes to 1e-13 of T: the
// saturation store answered a temperature within 1e-9 K of an earlier pass
// with that pass's phases, whose liquid at the answer's T missed the pressure
// (R125 at 208.68 K, from the random hunt: 1.1e-6 kPa of 42 kPa, some 600
// times what P(T, D) resolves there). Each answer is the saturation at its
// own T, within each call's history: the density flashes run one after the
// other in one library.
TEST(DensityCaloricFlash, IsochoreSearchAnswersTheSaturationAtItsOwnTemperature) {
  constexpr double kD = 4.7109360452997882;  // mol/dm3
  setup_test::fresh_library();
  testing::LoadProjectFluid("R125.FLD");
  const CompVec z = testing::PureComposition();
  const struct {
    const char* hab;
    int icode;
  } letters[] = {{"DS", kLetterEntropy}, {"DH", kLetterEnthalpy}, {"DE", kLetterEnergy}};
  State a;
  DBFLSH(kD, 83.2627988085722, z, "DS", a.T, a.P, a.Dl, a.Dv, a.x, a.y, a.q, a.e, a.h, a.s, a.Cv, a.Cp, a.w, a.ierr,
         a.herr);
  ASSERT_EQ(a.ierr, 0) << a.herr;
  ASSERT_GT(a.q, 0.0);
  ASSERT_LT(a.q, 1.0);
  ExpectSaturationAtItsTemperature(a, z);
  for (const double T : {208.676, 240.0, 300.0}) {
    const State t = flash_test::TdFlash(T, kD, z);
    ASSERT_EQ(t.ierr, 0) << t.herr;
    for (const auto& l : letters) {
      SCOPED_TRACE(std::string(l.hab) + " T " + std::to_string(T));
      const double b = l.icode == kLetterEnthalpy ? t.h : (l.icode == kLetterEntropy ? t.s : t.e);
      DBFLSH(kD, b, z, l.hab, a.T, a.P, a.Dl, a.Dv, a.x, a.y, a.q, a.e, a.h, a.s, a.Cv, a.Cp, a.w, a.ierr, a.herr);
      ASSERT_EQ(a.ierr, 0) << a.herr;
      EXPECT_NEAR(a.T / T, 1.0, 1e-10);
      ExpectSaturationAtItsTemperature(a, z);
    }
  }
}

// On an isochore in R13's gap the TD flash steps at Tmax from the two-phase
// state below to the single phase above (the line ends there): a value
// between the two has no state. It is refused, not answered with the state
// at Tmax that misses it.
TEST(DensityCaloricFlash, ValueInTheStepAtACutLineIsRefused) {
  setup_test::fresh_library();
  testing::LoadProjectFluid("R13.FLD");
  const CompVec z = testing::PureComposition();
  const double D = 5.0, Tmax = FLDCONST.tcrit[1];
  const State below = flash_test::TdFlash(Tmax - 1e-3, D, z), above = flash_test::TdFlash(Tmax + 1e-3, D, z);
  ASSERT_LT(below.h, above.h - 100.0);  // the step, some 150 J/mol
  const State a = DensityFlash(D, true, 0.5 * (below.h + above.h), z);
  EXPECT_EQ(a.ierr, kTwoPhaseNotConverged) << a.herr;
}

// Whether the phase of density D at T gives the pressure P to what the
// equation resolves there.
::testing::AssertionResult PressureResolved(double T, double D, double P, const CompVec& z) {
  double own = 0.0, dPdD = 0.0;
  PRESTD(T, D, z, own);
  PDERD(T, D, z, dPdD);
  const double resolution = PressureResolution(T, D, z, D * dPdD);
  if (std::abs(own - P) <= resolution) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "P(T, D) " << own << " misses " << P << " by more than " << resolution;
}

// States of the hunt next to the triple point, where a liquid's P(T, D)
// scatters by several times its saturation pressure. R22's saturated liquid
// came back with the saturation's own liquid density, 2.6e-13 off D, whose
// P(T, Dl) missed Psat by 1.1 sampled roundings: the phase of D is now D
// itself, at Psat. R123's two-phase state is the saturation at its T, whose
// liquid misses Psat by 1.4 sampled roundings: within what P resolves (the
// samples span the middle of the scatter only).
TEST(DensityCaloricFlash, HuntStatesNearTheTriplePointReproduceTheirPressure) {
  const struct {
    const char* name;
    double D, h, q;
  } cases[] = {{"R22.FLD", 19.904214231891334, 2566.6581997370731, 0.0},
               {"R123.FLD", 0.020366990021790956, 15173.937361200311, 0.00015813655441734563}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    setup_test::fresh_library();
    testing::LoadProjectFluid(c.name);
    const CompVec z = testing::PureComposition();
    const State a = DensityFlash(c.D, true, c.h, z);
    ASSERT_EQ(a.ierr, 0) << a.herr;
    EXPECT_NEAR(a.q, c.q, 1e-12);
    if (c.q == 0.0) {
      EXPECT_EQ(a.Dl, c.D);
    }
    const State sat = flash_test::TqFlash(a.T, 0.0, z);
    ASSERT_EQ(sat.ierr, 0) << sat.herr;
    EXPECT_NEAR(a.P / sat.P, 1.0, 1e-10);
    EXPECT_TRUE(PressureResolved(a.T, a.Dl, a.P, z));
    double Pv = 0, e = 0, h = 0, s = 0, gl = 0, gv = 0;
    PEHSG(a.T, a.Dv, z, Pv, e, h, s, gv);
    double Pl = 0;
    PEHSG(a.T, a.Dl, z, Pl, e, h, s, gl);
    EXPECT_NEAR(Pv / a.P, 1.0, 1e-10);
    EXPECT_NEAR(gl, gv, 1e-9 * 8.314462618 * a.T);
  }
}

// The saturated ends near the triple point, where the liquid's P resolves
// from 4e-16 (butane) to 1e-12 (R22) of D dP/dD: a liquid end carries the
// saturation pressure, and its liquid gives it back to that resolution.
TEST(DensityCaloricFlash, SaturatedLiquidEndsNearTheTriplePointGiveTheirPressureBack) {
  for (const char* fluid : {"BUTANE.FLD", "PROPANE.FLD", "R22.FLD", "R123.FLD"}) {
    setup_test::fresh_library();
    testing::LoadProjectFluid(fluid);
    const CompVec z = testing::PureComposition();
    for (const double above : {0.01, 0.5, 5.0}) {
      const State t = flash_test::TqFlash(FLDCONST.ttpn[1] + above, 0.0, z);
      ASSERT_EQ(t.ierr, 0) << fluid << " " << t.herr;
      for (bool enthalpy : {true, false}) {
        SCOPED_TRACE(std::string(fluid) + (enthalpy ? " DH" : " DS") + " " + std::to_string(above) + " K above");
        const State a = DensityFlash(t.D, enthalpy, enthalpy ? t.h : t.s, z);
        ASSERT_EQ(a.ierr, 0) << a.herr;
        EXPECT_EQ(a.q, 0.0);
        EXPECT_NEAR(a.P / t.P, 1.0, 1e-9);
        EXPECT_TRUE(PressureResolved(a.T, a.Dl, a.P, z));
      }
    }
  }
}

// Saturated ends answered by the two-phase flash (a vapour fraction of 0 or
// 1: R22's liquid at 116.23 K, 0.5 K above its triple point, and ammonia's
// at its triple point; R22's and R125's vapours near their critical points)
// kept that flash's own phase density, 5e-14 to 3e-13 off the given one: the
// phase at the end is the given density itself, whose P(T, D) gives SATT's
// saturation pressure at the answer's T back.
TEST(DensityCaloricFlash, SaturatedEndsOfTheSplitHaveTheGivenDensity) {
  const struct {
    const char* name;
    bool given_t;  // the seed from TQFLSH at a, else from PQFLSH at a
    double a, q;
  } cases[] = {{"R22.FLD", true, 116.23, 0.0},
               {"AMMONIA.FLD", true, 195.995, 0.0},
               {"R22.FLD", false, 3190.7105959037826, 1.0},
               {"R125.FLD", false, 3301.15125, 1.0}};
  for (const auto& c : cases) {
    setup_test::fresh_library();
    testing::LoadProjectFluid(c.name);
    const CompVec z = testing::PureComposition();
    const State t = c.given_t ? flash_test::TqFlash(c.a, c.q, z) : flash_test::PqFlash(c.a, c.q, z);
    ASSERT_EQ(t.ierr, 0) << c.name << " " << t.herr;
    for (bool enthalpy : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (enthalpy ? " DH" : " DS") + " q " + std::to_string(c.q));
      const State a = DensityFlash(t.D, enthalpy, enthalpy ? t.h : t.s, z);
      ASSERT_EQ(a.ierr, 0) << a.herr;
      EXPECT_EQ(a.q, c.q);
      EXPECT_EQ(c.q == 0.0 ? a.Dl : a.Dv, t.D);
      EXPECT_NEAR((c.q == 0.0 ? a.Dv : a.Dl) / (c.q == 0.0 ? t.Dv : t.Dl), 1.0, 1e-9);
      const State sat = flash_test::TqFlash(a.T, c.q, z);
      ASSERT_EQ(sat.ierr, 0) << sat.herr;
      EXPECT_NEAR(a.P / sat.P, 1.0, 1e-10);
      EXPECT_TRUE(PressureResolved(a.T, t.D, sat.P, z));
    }
  }
}

// A split 1e-4 inside R22's liquid line at 135 K, where the vapour is 8e-7
// as dense as the liquid, holds a vapour fraction of only 8e-11: it is no
// saturated end (P(T, D) of the given density is -188 kPa at a saturation
// pressure of 0.017 kPa), and its liquid stays the split's own.
TEST(DensityCaloricFlash, TraceOfVapourInsideTheLiquidLineNearTheTriplePointIsASplit) {
  setup_test::fresh_library();
  testing::LoadProjectFluid("R22.FLD");
  const CompVec z = testing::PureComposition();
  const double T = 135.0;
  const State l = flash_test::TqFlash(T, 0.0, z), v = flash_test::TqFlash(T, 1.0, z);
  ASSERT_EQ(l.ierr, 0) << l.herr;
  ASSERT_EQ(v.ierr, 0) << v.herr;
  const double D = l.D * (1.0 - 1e-4);
  const double q = (1.0 / D - 1.0 / l.D) / (1.0 / v.D - 1.0 / l.D);
  ASSERT_LT(q, 1e-10);
  ASSERT_LT(pressure_at(T, D, z), 0.0);
  for (bool enthalpy : {true, false}) {
    SCOPED_TRACE(enthalpy ? "DH" : "DS");
    const double b = enthalpy ? l.h + q * (v.h - l.h) : l.s + q * (v.s - l.s);
    const State a = DensityFlash(D, enthalpy, b, z);
    ASSERT_EQ(a.ierr, 0) << a.herr;
    EXPECT_NEAR(a.T, T, 1e-6);
    EXPECT_NEAR(a.q / q, 1.0, 1e-5);
    EXPECT_NEAR(a.Dl / l.D, 1.0, 1e-9);
    EXPECT_NEAR((1.0 - a.q) / a.Dl + a.q / a.Dv, 1.0 / D, 1e-12 / D);
    EXPECT_NEAR(a.P / l.P, 1.0, 1e-6);
  }
}

// The two-phase state of a pure fluid at T with bulk density D by the lever
// rule between the saturated phases of TQFLSH, and those phases' Gibbs
// energies: the truth the density flashes must give back.
struct LeverState {
  double P = 0, q = 0, h = 0, s = 0, e = 0, gl = 0, gv = 0;
  int ierr = 0;
};

LeverState LeverAt(double T, double D, const CompVec& z) {
  const State l = flash_test::TqFlash(T, 0.0, z), v = flash_test::TqFlash(T, 1.0, z);
  LeverState r;
  r.ierr = std::max(l.ierr, v.ierr);
  r.P = l.P;
  r.q = (1.0 / D - 1.0 / l.D) / (1.0 / v.D - 1.0 / l.D);
  r.h = l.h + r.q * (v.h - l.h), r.s = l.s + r.q * (v.s - l.s), r.e = l.e + r.q * (v.e - l.e);
  double P = 0, e = 0, h = 0, s = 0;
  PEHSG(T, l.D, z, P, e, h, s, r.gl);
  PEHSG(T, v.D, z, P, e, h, s, r.gv);
  return r;
}

// The answer of a density flash with the lever-rule value b (property icode)
// of T and D: T, P and q of that state, and a state of the library's own
// equations (phases at its P and equal Gibbs energy, D and b by its lever).
void ExpectLeverState(const State& a, double T, double D, const LeverState& t, const CompVec& z, int icode,
                      double b) {
  ASSERT_EQ(a.ierr, 0) << a.herr;
  EXPECT_NEAR(a.T / T, 1.0, 1e-10);
  EXPECT_NEAR(a.P / t.P, 1.0, 1e-9);
  EXPECT_NEAR(a.q, t.q, 1e-9);
  EXPECT_NEAR(t.gl, t.gv, 1e-9 * 8.314462618 * T);
  // (Below 1e-4 kPa the split's quality, resolved to some 1e-15, moves the
  // bulk density by that times Dl/Dv, beyond 1e6: propane at 85.8 K.)
  if (a.Dl > 1e6 * a.Dv) return;
  const flash_test::TwoPhaseAnswer own{a.T, a.P, a.Dl, a.Dv, a.q, a.x, a.y};
  EXPECT_LE(flash_test::OwnEquilibriumMiss(own, z, D, icode, b), 2e-9);
}

// Methane's entropy is near zero in its dome (negative in much of it). The
// start near the critical density for a value far below the critical one
// took the mark of an undefined zero-density entropy (-9999960) for the
// entropy there, so every such entropy started at 0.35 Tc, below the triple
// point, and was refused with 226 (the states of the flash hunt below, argon's
// alike). Truth: the lever rule between TQFLSH's phases at the T found gives
// back s and D; the DH flash of the same state gives back the same T.
TEST(DensityCaloricFlash, MethaneTwoPhaseEntropyNearTheCriticalDensity) {
  setup_test::fresh_library();
  testing::LoadProjectFluid("METHANE.FLD");
  const CompVec z = testing::PureComposition();
  const double cases[][2] = {  // D mol/dm3, s J/(mol K)
      {10.134610968384305, -7.4417947746542401}, {10.72606544082643, 0.33674474427321305},
      {10.985460950297506, -9.4473211913159787}, {11.560121653814171, -2.2594418251028605},
      {12.719307538774212, -8.6949166402232851}, {12.983634599254286, -1.7798664263584398},
      {13.185489393421955, 3.1182609261806578},  {14.594071577151782, -0.89545635721789096},
      {14.699060696227781, 3.8956767380361819},  {14.962753326202208, -9.4349115541001822},
      {15.037038478193615, -3.5464788756139392}, {15.114558481277314, 7.9100688400840617},
      {5.0747653943943032, -9.7353165242569659}, {5.1900842281117558, -10.370404413021758},
      {5.277425693938425, -2.9479969065226679},  {6.9774779056865484, -4.8842134065981266},
      {7.6607336789201526, 0.17386711099929097}, {8.86530571639104, -5.5307033827830594}};
  for (const auto& c : cases) {
    SCOPED_TRACE("D " + std::to_string(c[0]) + " s " + std::to_string(c[1]));
    const State a = DensityFlash(c[0], false, c[1], z);
    ASSERT_EQ(a.ierr, 0) << a.herr;
    const LeverState t = LeverAt(a.T, c[0], z);
    ASSERT_EQ(t.ierr, 0);
    EXPECT_LE(std::abs(t.s - c[1]) / std::max(std::abs(c[1]), 8.314462618), 1e-9);
    ExpectLeverState(a, a.T, c[0], t, z, kLetterEntropy, c[1]);
    ExpectLeverState(DensityFlash(c[0], true, t.h, z), a.T, c[0], t, z, kLetterEnthalpy, t.h);
  }
}

// Two-phase states near the critical density whose start from estimates
// failed and were refused with 226: R14's h and e there started above Tmax
// (1.25 Tmax), R13's a little above its triple point. They are now searched
// from the saturation of D. Propane's next to its triple point (q some 1e-10)
// are found on the isochore, which no longer steps below the equation's
// lowest temperature (at 18 K the TD flash's value broke the bracket).
TEST(DensityCaloricFlash, TwoPhaseStatesNearTheCriticalDensityFromTheLeverRule) {
  const struct {
    const char* name;
    const char* hab;
    double T, D;
  } cases[] = {{"R14.FLD", "DH", 169.2565154, 7.1094194},   {"R14.FLD", "DH", 164.0969149, 3.696898088},
               {"R14.FLD", "DE", 177.4159346, 3.696898088}, {"R13.FLD", "DH", 98.45, 6.417},
               {"R13.FLD", "DE", 98.45, 8.2584},           {"R13.FLD", "DS", 98.16, 2.9016},
               {"ARGON.FLD", "DS", 83.816, 13.407429658556124}, {"ARGON.FLD", "DS", 101.1007759, 6.97186342244918},
               {"PROPANE.FLD", "DS", 85.825, 2.6},          {"PROPANE.FLD", "DS", 85.825, 5.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.hab + " T " + std::to_string(c.T) + " D " + std::to_string(c.D));
    setup_test::fresh_library();
    testing::LoadProjectFluid(c.name);
    const CompVec z = testing::PureComposition();
    const LeverState t = LeverAt(c.T, c.D, z);
    ASSERT_EQ(t.ierr, 0);
    const int icode = c.hab[1] == 'H' ? kLetterEnthalpy : (c.hab[1] == 'S' ? kLetterEntropy : kLetterEnergy);
    const double b = c.hab[1] == 'H' ? t.h : (c.hab[1] == 'S' ? t.s : t.e);
    State a;
    DBFLSH(c.D, b, z, c.hab, a.T, a.P, a.Dl, a.Dv, a.x, a.y, a.q, a.e, a.h, a.s, a.Cv, a.Cp, a.w, a.ierr, a.herr);
    ExpectLeverState(a, c.T, c.D, t, z, icode, b);
  }
}

}  // namespace
}  // namespace valmeko
