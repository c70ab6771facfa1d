// Flashes with a caloric property: published R134a states come back from
// their enthalpy, entropy or energy at given temperature (or density, or from
// enthalpy and entropy), two-phase states of TQFLSH at q = 0.3 come back
// through each flash for R134a and R410A, blend vapours come back from the
// single-phase pressure flashes, and the root choice, the range errors and the
// input errors behave as documented.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../setup/setup_test_state.h"
#include "flash_fixtures.h"
#include "library/flash/caloric_flash.h"
#include "library/flash/quality_code_values.h"
#include "library/saturation/saturation.h"
#include "library/flash/ph_flash.h"
#include "library/flash/quality_flash.h"
#include "library/flash/single_phase_flash.h"
#include "library/properties/caloric.h"
#include "library/saturation/phase_codes.h"
#include "library/saturation/saturation.h"
#include "library/saturation/saturation_extremes.h"
#include "library/services/message_numbers.h"

namespace valmeko {
namespace {

using flash_test::ExpectSwitchesAtRest;
using flash_test::State;
using flash_test::TqFlash;

enum class Given { kH, kS, kE };
const char* Name(Given g) { return g == Given::kH ? "h" : (g == Given::kS ? "s" : "e"); }

double Value(const State& st, Given g) { return g == Given::kH ? st.h : (g == Given::kS ? st.s : st.e); }

State Caloric(double T, double D, const CompVec& z) {
  State r;
  r.T = T, r.D = D;
  double g = 0.0;
  PEHSG(T, D, z, r.P, r.e, r.h, r.s, g);
  return r;
}

State TFlash(double T, Given g, double b, const CompVec& z, int kr = 0) {
  State r;
  r.T = T;
  const char* code = g == Given::kH ? "TH" : (g == Given::kS ? "TS" : "TE");
  TBFLSH(T, b, z, kr, code, r.P, r.D, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.h, r.s, r.Cv, r.Cp, r.w, r.ierr, r.herr);
  return r;
}

// The complete PH or PS flash.
State PFlash(double P, Given g, double b, const CompVec& z) {
  State r;
  r.P = P;
  if (g == Given::kH) {
    PHFLSH(P, b, z, r.T, r.D, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.s, r.Cv, r.Cp, r.w, r.ierr, r.herr);
  } else {
    PSFLSH(P, b, z, r.T, r.D, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.h, r.Cv, r.Cp, r.w, r.ierr, r.herr);
  }
  return r;
}

State DFlash(double D, Given g, double b, const CompVec& z) {
  State r;
  r.D = D;
  switch (g) {
    case Given::kH:
      DHFLSH(D, b, z, r.T, r.P, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.s, r.Cv, r.Cp, r.w, r.ierr, r.herr);
      r.h = b;
      break;
    case Given::kS:
      DSFLSH(D, b, z, r.T, r.P, r.Dl, r.Dv, r.x, r.y, r.q, r.e, r.h, r.Cv, r.Cp, r.w, r.ierr, r.herr);
      r.s = b;
      break;
    case Given::kE:
      DEFLSH(D, b, z, r.T, r.P, r.Dl, r.Dv, r.x, r.y, r.q, r.h, r.s, r.Cv, r.Cp, r.w, r.ierr, r.herr);
      r.e = b;
      break;
  }
  return r;
}

class CaloricFlashR134a : public flash_test::R134aLoaded {};

// Published single-phase states: the caloric values at the published (T, D)
// give back the published density at T. The enthalpy of a compressed liquid
// exceeds that of the saturated liquid at its temperature, so the same
// enthalpy also belongs to a two-phase state just inside the dome: the liquid
// is the higher-density root (kr 2), returned with warning -238.
TEST_F(CaloricFlashR134a, PublishedStatesComeBackAtGivenTemperature) {
  for (const auto& c : flash_test::kR134aStates) {
    const State ref = Caloric(c.T, c.D, z_);
    for (Given g : {Given::kH, Given::kS, Given::kE}) {
      const std::string where = std::string(c.region) + " given " + Name(g);
      const bool liquid_enthalpy = g == Given::kH && std::string(c.region) == "liquid";
      const State r = TFlash(c.T, g, Value(ref, g), z_, liquid_enthalpy ? 2 : 0);
      ExpectSwitchesAtRest(where);
      ASSERT_LE(r.ierr, 0) << where << ": " << r.herr;
      if (liquid_enthalpy) {
        EXPECT_EQ(r.ierr, kHigherDensityRootTaken) << where;
      }
      EXPECT_NEAR(r.D, c.D, 2e-6 * c.D) << where;
      EXPECT_NEAR(r.P, ref.P, 1e-6 * ref.P) << where;
      EXPECT_NEAR(Value(r, g), Value(ref, g), 1e-8 * std::abs(Value(ref, g)) + 1e-6) << where;
      EXPECT_TRUE(r.q < 0.0 || r.q > 1.0) << where << " q " << r.q;
    }
  }
}

// Inside the dome at q = 0.3 the enthalpy and the energy give the saturation
// pressure and the lever-rule quality, with the warning that a compressed
// liquid of the same value exists; the entropy is monotonic and warns of nothing.
TEST_F(CaloricFlashR134a, TwoPhaseStatesAtGivenTemperature) {
  using namespace flash_test;
  const State tq = TqFlash(kR134aSatT, 0.3, z_);
  ASSERT_EQ(tq.ierr, 0) << tq.herr;
  for (Given g : {Given::kH, Given::kS, Given::kE}) {
    const State r = TFlash(kR134aSatT, g, Value(tq, g), z_);
    ExpectSwitchesAtRest(Name(g));
    EXPECT_EQ(r.ierr, g == Given::kS ? 0 : kLowerDensityRootTaken) << Name(g) << ": " << r.herr;
    EXPECT_NEAR(r.q, 0.3, 1e-9) << Name(g);
    EXPECT_NEAR(r.P, kR134aSatP, 2e-6 * kR134aSatP) << Name(g);
    EXPECT_NEAR(r.D, tq.D, 1e-8 * tq.D) << Name(g);
    EXPECT_EQ(r.Cv, -9999990.0);
  }
  const State warned = TFlash(kR134aSatT, Given::kH, tq.h, z_);
  EXPECT_EQ(setup_test::trimmed(warned.herr),
            "[THFLSH warning -239] Two solutions exist for the input values; the lower density root has been "
            "calculated.");
}

// The higher-density root of a two-phase enthalpy is a compressed liquid of
// the same enthalpy; an enthalpy below every liquid value at T has no root.
TEST_F(CaloricFlashR134a, HigherRootAndMissingLiquidRoot) {
  using namespace flash_test;
  const State tq = TqFlash(kR134aSatT, 0.3, z_);
  const State high = TFlash(kR134aSatT, Given::kH, tq.h, z_, kHigherRoot);
  ExpectSwitchesAtRest("kr 2");
  EXPECT_EQ(high.ierr, kHigherDensityRootTaken) << high.herr;
  EXPECT_GT(high.D, kR134aSatDl);
  EXPECT_LT(high.q, 0.0);
  EXPECT_NEAR(high.h, tq.h, 1e-9 * std::abs(tq.h));

  const State liquid = Caloric(kR134aSatT, kR134aSatDl, z_);
  const State none = TFlash(kR134aSatT, Given::kH, liquid.h - 5000.0, z_);
  ExpectSwitchesAtRest("no root");
  EXPECT_EQ(none.ierr, kNoLiquidRoot);
  EXPECT_EQ(none.D, 0.0);
  EXPECT_NE(setup_test::trimmed(none.herr).find("[THFLSH error 238] No root exists in the liquid phase"),
            std::string::npos)
      << none.herr;
}

// Above the critical temperature the enthalpy isotherm falls to a minimum
// (near 9.8 mol/dm3 at 449 K) and rises again: one enthalpy has a root on
// either side of the minimum, and the root flag chooses the side.
TEST_F(CaloricFlashR134a, SupercriticalIsothermWithTwoEnthalpyRoots) {
  const double T = 449.054359902;
  const State low_side = Caloric(T, 6.0, z_);
  const State low = TFlash(T, Given::kH, low_side.h, z_, 0);
  const State high = TFlash(T, Given::kH, low_side.h, z_, kHigherRoot);
  ExpectSwitchesAtRest("supercritical roots");
  EXPECT_EQ(low.ierr, kLowerDensityRootTaken) << low.herr;
  EXPECT_EQ(high.ierr, kHigherDensityRootTaken) << high.herr;
  EXPECT_NEAR(low.D, 6.0, 1e-7 * 6.0);
  EXPECT_GT(high.D, 10.0);
  EXPECT_NEAR(Caloric(T, high.D, z_).h, low_side.h, 1e-8 * std::abs(low_side.h));
  EXPECT_EQ(high.q, kQualitySupercritical);
}

TEST_F(CaloricFlashR134a, DensityFlashInputErrorsAndZeroDensity) {
  const State neg = DFlash(-1.0, Given::kH, 20000.0, z_);
  EXPECT_EQ(neg.ierr, kNonPositiveDensityOrPressure);
  EXPECT_EQ(setup_test::trimmed(neg.herr),
            "[DHFLSH error 207] Density or pressure equal to or less than zero, no solution available.");
  const State zero_s = DFlash(0.0, Given::kS, 100.0, z_);
  EXPECT_EQ(zero_s.ierr, kNonPositiveDensityOrPressure);
  EXPECT_EQ(setup_test::trimmed(zero_s.herr).substr(0, 20), "[DSFLSH error 207] D");
  // At zero density the enthalpy is that of the ideal gas: T on that isochore.
  const State ideal = Caloric(320.0, 0.0, z_);
  const State r = DFlash(0.0, Given::kH, ideal.h, z_);
  ExpectSwitchesAtRest("zero density");
  ASSERT_EQ(r.ierr, 0) << r.herr;
  EXPECT_NEAR(r.T, 320.0, 1e-8);
  EXPECT_EQ(r.P, 0.0);
  EXPECT_EQ(r.h, ideal.h);
}

// Published states and the q = 0.3 state come back at given density; the
// given value is returned bit for bit.
TEST_F(CaloricFlashR134a, StatesComeBackAtGivenDensity) {
  using namespace flash_test;
  const State tq = TqFlash(kR134aSatT, 0.3, z_);
  for (Given g : {Given::kH, Given::kS, Given::kE}) {
    for (const auto& c : kR134aStates) {
      const State ref = Caloric(c.T, c.D, z_);
      const std::string where = std::string(c.region) + " given " + Name(g);
      const State r = DFlash(c.D, g, Value(ref, g), z_);
      ExpectSwitchesAtRest(where);
      ASSERT_LE(r.ierr, 0) << where << ": " << r.herr;
      EXPECT_NEAR(r.T, c.T, 2e-6 * c.T) << where;
      EXPECT_NEAR(r.P, c.P, 2e-6 * c.P) << where;
      EXPECT_EQ(Value(r, g), Value(ref, g)) << where;
    }
    const State r = DFlash(tq.D, g, Value(tq, g), z_);
    ExpectSwitchesAtRest(std::string("two-phase given ") + Name(g));
    ASSERT_LE(r.ierr, 0) << Name(g) << ": " << r.herr;
    EXPECT_NEAR(r.T, kR134aSatT, 2e-6 * kR134aSatT) << Name(g);
    EXPECT_NEAR(r.q, 0.3, 1e-6) << Name(g);
  }
}

// Published single-phase states come back from their enthalpy and entropy
// (or energy and entropy), and from the single-phase part alone.
TEST_F(CaloricFlashR134a, SinglePhaseStatesComeBackFromEnthalpyAndEntropy) {
  for (const auto& c : flash_test::kR134aStates) {
    const State ref = Caloric(c.T, c.D, z_);
    const State r = flash_test::HsFlash(ref.h, ref.s, z_);
    ExpectSwitchesAtRest(c.region);
    ASSERT_LE(r.ierr, 0) << c.region << ": " << r.herr;
    EXPECT_NEAR(r.T, c.T, 2e-6 * c.T) << c.region;
    EXPECT_NEAR(r.D, c.D, 2e-6 * c.D) << c.region;
    EXPECT_NEAR(r.P, ref.P, 1e-6 * ref.P) << c.region;
    double T = 0.0, D = 0.0;
    int ierr = 0;
    std::string herr;
    HSFL1(ref.h, ref.s, z_, 0.0, 0.0, T, D, ierr, herr);
    EXPECT_LE(ierr, 0) << herr;
    EXPECT_NEAR(T, c.T, 2e-6 * c.T) << c.region;
  }
}

// The energy-entropy flash runs with the energy switch raised and lowers it
// again; its single-phase part is refused by the single-phase flash.
TEST_F(CaloricFlashR134a, EnergyEntropyFlashLowersTheEnergySwitch) {
  const auto& c = flash_test::kR134aStates[1];
  const State ref = Caloric(c.T, c.D, z_);
  State r;
  ESFLSH(ref.e, ref.s, z_, r.T, r.P, r.D, r.Dl, r.Dv, r.x, r.y, r.q, r.h, r.Cv, r.Cp, r.w, r.ierr, r.herr);
  ExpectSwitchesAtRest("ESFLSH");
  EXPECT_EQ(r.ierr, kInvalidInput);
  EXPECT_EQ(setup_test::trimmed(r.herr), "[ABFL1 error 601] Invalid input: SE");
}

TEST_F(CaloricFlashR134a, TwoPhaseStateComesBackFromEnthalpyAndEntropy) {
  using namespace flash_test;
  const State tq = TqFlash(kR134aSatT, 0.3, z_);
  const State r = flash_test::HsFlash(tq.h, tq.s, z_);
  ExpectSwitchesAtRest("two-phase");
  ASSERT_LE(r.ierr, 0) << r.herr;
  EXPECT_NEAR(r.T, kR134aSatT, 2e-6 * kR134aSatT);
  EXPECT_NEAR(r.P, kR134aSatP, 2e-6 * kR134aSatP);
  EXPECT_NEAR(r.q, 0.3, 1e-6);
}

class CaloricFlashR410A : public setup_test::FreshLibrary {};

// Two-phase states of the blend come back from their enthalpy, entropy or
// energy at given temperature with the same pressure and quality.
TEST_F(CaloricFlashR410A, TwoPhaseStatesAtGivenTemperature) {
  const CompVec z = flash_test::LoadR410A();
  for (double T : {260.0, 300.0}) {
    const State tq = TqFlash(T, 0.3, z);
    ASSERT_EQ(tq.ierr, 0) << tq.herr;
    for (Given g : {Given::kH, Given::kS, Given::kE}) {
      const std::string where = "T " + std::to_string(T) + " given " + Name(g);
      const State r = TFlash(T, g, Value(tq, g), z);
      ExpectSwitchesAtRest(where);
      ASSERT_LE(r.ierr, 0) << where << ": " << r.herr;
      EXPECT_NEAR(r.q, 0.3, 1e-6) << where;
      EXPECT_NEAR(r.P, tq.P, 1e-7 * tq.P) << where;
      EXPECT_NEAR(r.D, tq.D, 1e-6 * tq.D) << where;
    }
  }
}

// Liquid and vapour states of the blend from TQFLSH's saturated densities
// pushed outward come back through the temperature flashes.
TEST_F(CaloricFlashR410A, SinglePhaseStatesAtGivenTemperature) {
  const CompVec z = flash_test::LoadR410A();
  const State bubble = TqFlash(280.0, 0.0, z), dew = TqFlash(280.0, 1.0, z);
  ASSERT_EQ(bubble.ierr, 0) << bubble.herr;
  ASSERT_EQ(dew.ierr, 0) << dew.herr;
  for (double D : {1.02 * bubble.D, 0.8 * dew.D}) {
    const State ref = Caloric(280.0, D, z);
    for (Given g : {Given::kH, Given::kS}) {
      const std::string where = "D " + std::to_string(D) + " given " + Name(g);
      const int kr = g == Given::kH && D > bubble.D ? 2 : 0;  // the liquid enthalpy is the higher root
      const State r = TFlash(280.0, g, Value(ref, g), z, kr);
      ExpectSwitchesAtRest(where);
      ASSERT_LE(r.ierr, 0) << where << ": " << r.herr;
      EXPECT_NEAR(r.D, D, 1e-7 * D) << where;
    }
  }
}

// Blend vapours well above the envelope, at given T and P.
struct BlendVapour {
  const setup_test::ProjectBlend* blend;
  double T, P;  // K, kPa
};
const BlendVapour kBlendVapours[] = {
    {&setup_test::kR507A, 490.0, 562.0}, {&setup_test::kR507A, 514.656395, 468.7869328},
    {&setup_test::kR404A, 478.0, 562.0}, {&setup_test::kR410A, 378.0, 2088.0},
    {&setup_test::kR507A, 463.0, 731.0}, {&setup_test::kR407C, 363.66, 950.0},
};

// The superheated vapour of the TP flash at (T, P) of case c.
State VapourAt(const BlendVapour& c, const CompVec& z, std::string& at) {
  at = std::string(c.blend->name) + " T " + std::to_string(c.T) + " P " + std::to_string(c.P);
  const State tp = flash_test::TpFlash(c.T, c.P, z);
  EXPECT_EQ(tp.ierr, 0) << at << ": " << tp.herr;
  EXPECT_EQ(tp.q, kQualitySuperheated) << at << ": a superheated vapour";
  return tp;
}

// (T, D) is the state tp and reproduces P and the value given.
void ExpectState(const State& tp, double T, double D, const CompVec& z, Given g, const std::string& where) {
  EXPECT_NEAR(T, tp.T, 1e-7) << where;
  EXPECT_NEAR(D / tp.D, 1.0, 1e-9) << where;
  const State back = Caloric(T, D, z);
  EXPECT_NEAR(back.P / tp.P, 1.0, 1e-9) << where;
  EXPECT_NEAR(Value(back, g) / Value(tp, g), 1.0, 1e-10) << where;
}

class SinglePhasePressureFlash : public setup_test::FreshLibrary {};

// Runs check(c, z, tp, g, where) on the TP flash's vapour tp of each case,
// given h and given s.
template <class Check>
void ForEachVapourGiven(const Check& check) {
  for (const BlendVapour& c : kBlendVapours) {
    const CompVec z = setup_test::LoadProjectBlend(*c.blend);
    std::string at;
    const State tp = VapourAt(c, z, at);
    ASSERT_FALSE(::testing::Test::HasFailure()) << at;
    for (Given g : {Given::kH, Given::kS}) check(c, z, tp, g, at + " given " + Name(g));
  }
}

// The single-phase flash asked for the vapour without start values: its first
// density lies inside the envelope, where the temperature solve finds
// unstable states; the step that moved such a density went up toward the
// liquid, so the enthalpy iteration ended on a negative density with error 207
// (these cases) or took some 20 M instructions (R507A at 468.8 kPa).
TEST_F(SinglePhasePressureFlash, BlendVapourComesBackWithoutStartValues) {
  ForEachVapourGiven([](const BlendVapour& c, const CompVec& z, const State& tp, Given g, const std::string& where) {
    double T = 0.0, D = 0.0;
    int ierr = 0;
    std::string herr;
    if (g == Given::kH) PHFL1(c.P, tp.h, z, kPhaseVapour, T, D, ierr, herr);
    else PSFL1(c.P, tp.s, z, kPhaseVapour, T, D, ierr, herr);
    ExpectSwitchesAtRest(where);
    ASSERT_LE(ierr, 0) << where << ": " << herr;
    ExpectState(tp, T, D, z, g, where);
  });
}

// The complete pressure flashes of the same vapours, which start from Newton
// steps from the vapour at the flash's top temperature and P.
TEST_F(SinglePhasePressureFlash, BlendVapourComesBackFromTheCompleteFlash) {
  ForEachVapourGiven([](const BlendVapour& c, const CompVec& z, const State& tp, Given g, const std::string& where) {
    const State r = PFlash(c.P, g, Value(tp, g), z);
    ExpectSwitchesAtRest(where);
    ASSERT_LE(r.ierr, 0) << where << ": " << r.herr;
    EXPECT_GT(r.q, 1.0) << where << ": beyond the dew point";
    ExpectState(tp, r.T, r.D, z, g, where);
  });
}

// R454B at 1.0456e-6 kPa and 151.65 J/(mol K), a pressure met by HSFLSH's
// search along an isentrope: the single-phase flash answered, with only the
// range warning 1, a vapour at 32.8 K whose entropy was 46 % off (vapour
// asked for) or one at 68.5 K whose pressure was 9.4e3 times P (no phase
// given, liquid asked for), far below the blend's lower limit. Its density
// test passes dilute states whatever their pressure; an answer that still
// misses its inputs is refused.
TEST_F(SinglePhasePressureFlash, DiluteAnswerThatMissesItsInputsIsRefused) {
  const CompVec z = setup_test::LoadProjectBlend(setup_test::kR454B);
  const double P = 1.0456112935898288e-06, s = 151.64869133735064;
  for (const int kph : {kPhaseNotGiven, kPhaseLiquid, kPhaseVapour}) {
    const std::string where = "kph " + std::to_string(kph);
    double T = 0.0, D = 0.0;
    int ierr = 0;
    std::string herr;
    PSFL1(P, s, z, kph, T, D, ierr, herr);
    ExpectSwitchesAtRest(where);
    if (ierr >= kFirstStoppingError) continue;
    const State r = Caloric(T, D, z);
    EXPECT_NEAR(r.P / P, 1.0, 1e-9) << where << ": T " << T << " D " << D;
    EXPECT_NEAR(r.s / s, 1.0, 1e-9) << where << ": T " << T << " D " << D;
  }
}

// Compressed liquids at pressures above the blends' envelopes, where neither
// a bubble nor a dew point exists at P (the coldest isotherm of the sweep).
struct LiquidAboveEnvelope {
  const setup_test::ProjectBlend* blend;
  double T, P;  // K, kPa
};
const LiquidAboveEnvelope kLiquidsAboveEnvelope[] = {
    {&setup_test::kR407C, 152.89, 4693.12}, {&setup_test::kR404A, 161.56, 3814.49},
    {&setup_test::kR410A, 143.39, 4908.40}, {&setup_test::kR454B, 127.42, 5385.33},
};

// The density iteration of the pressure flashes crept up on these liquids
// from one side, some twenty temperature solves (3.8 M instructions for
// R407C); Newton on T and D from its first state now lands on them. The
// liquid of the TP flash comes back from its h and s, through the complete
// flash (warning -235: no saturation point at P) and without start values.
TEST_F(SinglePhasePressureFlash, CompressedLiquidAboveTheEnvelopeComesBack) {
  for (const LiquidAboveEnvelope& c : kLiquidsAboveEnvelope) {
    const CompVec z = setup_test::LoadProjectBlend(*c.blend);
    const std::string at = std::string(c.blend->name) + " T " + std::to_string(c.T) + " P " + std::to_string(c.P);
    const State tp = flash_test::TpFlash(c.T, c.P, z);
    ASSERT_EQ(tp.ierr, 0) << at << ": " << tp.herr;
    ASSERT_EQ(tp.q, kQualitySubcooled) << at << ": a compressed liquid";
    for (Given g : {Given::kH, Given::kS}) {
      const std::string where = at + " given " + Name(g);
      const State r = PFlash(c.P, g, Value(tp, g), z);
      ExpectSwitchesAtRest(where);
      EXPECT_EQ(r.ierr, kPhaseUnknown) << where << ": " << r.herr;
      EXPECT_EQ(r.q, kQualitySubcooled) << where;
      ExpectState(tp, r.T, r.D, z, g, where + " (complete flash)");
      double T = 0.0, D = 0.0;
      int ierr = 0;
      std::string herr;
      if (g == Given::kH) PHFL1(c.P, tp.h, z, kPhaseLiquid, T, D, ierr, herr);
      else PSFL1(c.P, tp.s, z, kPhaseLiquid, T, D, ierr, herr);
      ASSERT_LE(ierr, 0) << where << ": " << herr;
      ExpectState(tp, T, D, z, g, where + " (no start values)");
    }
  }
}

}  // namespace
}  // namespace valmeko
