/*
 * Checks VALMEKO, the call that takes fluids, input code, output names and units as strings and
 * does everything from loading the fluid files to converting the answers. An empty fluid string
 * works on with the fluids already loaded, so many tests load once and then pass "". Calls also
 * share the last state in HLCACHE, the flags in LIBFLAGS and the unit systems in UNITTAB, so the
 * order of calls within a test matters and the fixture resets the library around each one.
 * Positive codes are errors; negative ones are warnings that come with usable results.
 */
#include "library/error_sentinel.h"
#include "library/interface/string_call.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "interface_fixture.h"
#include "library/flash/quality_code_values.h"
#include "library/interface/unit_systems.h"
#include "library/interface/unit_tables.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"
#include "platform/temp_folder.h"

namespace valmeko {
namespace {

using interface_test::LiquidR134a;
using setup_test::trimmed;

std::string fluid(const std::string& file) { return std::string(PROJECT_DATA_DIR) + "/fluids/" + file; }

// Collects the outputs of one call. Everything starts at zero or empty, so a test can tell a slot
// that the call never wrote from one that it marked. Results count from 1.
struct Answer {
  ListValues results{};
  std::string hunit;
  int iunitcode = 0;
  CompVec x{}, y{}, x3{};
  double q = 0.0;
  int ierr = 0;
  std::string herr;
};

// Clears the library and HLCACHE before and after each test, because a remembered state could
// otherwise answer a call of the next one. The temporary folder serves the debug test, which reads
// back input.dat and output.dat.
class StringCall : public platform_test::TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    setup_test::fresh_library();
    HLCACHE = HlCache{};
    // A pure fluid by default; tests of blends overwrite the first two entries.
    z[1] = 1.0;
  }
  void TearDown() override {
    setup_test::fresh_library();
    HLCACHE = HlCache{};
    TempFolderTest::TearDown();
  }
  Answer call(const std::string& hfld, const std::string& hin, const std::string& hout, int iunits, double a,
              double b, int imass = kMoleFractions, int iflag = 0) {
    Answer r;
    VALMEKO(hfld, hin, hout, iunits, imass, iflag, a, b, z, r.results, r.hunit, r.iunitcode, r.x, r.y, r.x3, r.q,
            r.ierr, r.herr);
    return r;
  }
  CompVec z{};
};

// The check state of liquid R134a given by T and density, in MASS SI (K, kg/m3; MPa, kJ/(kg K), m/s).
TEST_F(StringCall, StateGivenDirectlyInMassSi) {
  using L = LiquidR134a;
  const double r = L::r();
  const Answer ans = call(fluid("R134A.FLD"), "TD&", "P,CP,W,D,PHASE", kUnitsMassSi, L::T, L::D * L::M);
  ASSERT_EQ(ans.ierr, 0) << ans.herr;
  EXPECT_NEAR(ans.results[1], L::P * r / 1000.0, 1e-8 * L::P / 1000.0);
  EXPECT_NEAR(ans.results[2], L::cp * r / L::M, 1e-8);
  EXPECT_NEAR(ans.results[3], L::w * std::sqrt(r), 1e-6);
  EXPECT_NEAR(ans.results[4], L::D * L::M, 1e-9);
  // In a list the unit string belongs to the first value, so the phase leaves just its marker
  // here; asked for alone, its text comes back in hunit.
  EXPECT_EQ(ans.results[5], -9999950.0);  // a text, given alone as the output string
  EXPECT_EQ(ans.hunit, "MPa");
  EXPECT_EQ(ans.iunitcode, kDimensionPressure);
}

// The same state in ENGLISH units: F, lbm/ft3; psia, Btu/(lbm R) of the thermochemical Btu, ft/s.
TEST_F(StringCall, StateGivenDirectlyInEnglishUnits) {
  using L = LiquidR134a;
  const double r = L::r();
  // Kelvin to Celsius to Fahrenheit, with the offset taken off before scaling: 300 K is 26.85 C,
  // or 80.33 F.
  const double t_f = (L::T - 273.15) * 1.8 + 32.0;
  // One lbm/ft3 is 16.018 kg/m3, so the mass density D * M is divided by it.
  const double d_lbft3 = L::D * L::M / 16.018463373960;
  const Answer ans = call(fluid("R134A.FLD"), "td&", "p;cp;w", kUnitsEnglish, t_f, d_lbft3);
  ASSERT_EQ(ans.ierr, 0) << ans.herr;
  EXPECT_NEAR(ans.results[1], L::P * r / 6.894757293168, 1e-8 * ans.results[1]);
  // One Btu/(lbm R) equals 4.184 kJ/(kg K) with the thermochemical Btu; the International Table
  // Btu would miss this tolerance.
  EXPECT_NEAR(ans.results[2], L::cp * r / L::M / 4.184, 1e-9);
  EXPECT_NEAR(ans.results[3], L::w * std::sqrt(r) / 0.3048, 1e-6);
  EXPECT_EQ(ans.hunit, "psia");
}

// A temperature-pressure flash finds the check density; the phase is named.
TEST_F(StringCall, TemperaturePressureFlashAndPhase) {
  using L = LiquidR134a;
  // The pressure carries the factor r() so that it is the one this library calculates at the check
  // density. The unscaled L::P would lead the flash to a slightly different density.
  const Answer ans = call(fluid("R134A.FLD"), "TP", "D;PHASE", kUnitsDefault, L::T, L::P * L::r());
  ASSERT_EQ(ans.ierr, 0) << ans.herr;
  EXPECT_NEAR(ans.results[1], L::D, 1e-9);
  // In a single phase q holds a code that names the phase, not a vapour fraction.
  EXPECT_EQ(ans.q, kQualitySubcooled);
  const Answer phase = call("", "TP", "PHASE", kUnitsDefault, L::T, L::P * L::r());
  EXPECT_EQ(phase.hunit, "Subcooled liquid");
  EXPECT_EQ(phase.results[1], -9999950.0);
}

// The names asked for are no part of the cache key: H after D is served from the saved state. The
// mass switch is part of it, so changing it forces a new flash, even for a pure fluid whose
// fractions are the same on both bases.
TEST_F(StringCall, RepeatedStateComesFromTheLastCallCache) {
  using L = LiquidR134a;
  call(fluid("R134A.FLD"), "TP", "D", kUnitsDefault, L::T, L::P * L::r());
  EXPECT_EQ(LIBFLAGS.cachevalid, 0);  // the first call flashes
  const Answer second = call(fluid("R134A.FLD"), "TP", "H", kUnitsDefault, L::T, L::P * L::r());
  EXPECT_EQ(LIBFLAGS.cachevalid, 1);  // the second takes the saved state
  EXPECT_EQ(second.ierr, 0);
  const Answer d = call("", "TP", "D", kUnitsDefault, L::T, L::P * L::r());
  EXPECT_NEAR(d.results[1], L::D, 1e-9);
  call("", "TP", "D", kUnitsDefault, L::T, L::P * L::r(), kMassFractions);  // another mass switch
  EXPECT_EQ(LIBFLAGS.cachevalid, 0);
}

// The last-call cache took a NaN input for the saved one (|NaN - a| < 1e-10
// is false, so it never counted as different) and kept a state refused with
// an error below 100 as a good one: both came back with error 0. Sequences of
// calls on R454B (R32/R1234yf) with the error code each must give.
TEST_F(StringCall, LastCallCacheHoldsOnlyGoodStatesOfFiniteInputs) {
  struct Step {
    double T, P;  // K, kPa
    int ierr;
  };
  struct Sequence {
    const char* what;
    std::vector<Step> steps;
  };
  // Both limits are broken at 100 K, and the two codes are reported as their sum.
  constexpr int kBelowLimits = kTemperatureOutOfRange + kDensityOutOfRange;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const Sequence sequences[] = {
      {"NaN after a refused state", {{100.0, 1000.0, kBelowLimits}, {nan, 1000.0, kInputNotFinite}}},
      {"refused state repeated", {{100.0, 1000.0, kBelowLimits}, {100.0, 1000.0, kBelowLimits}}},
      {"NaN temperature after a good state", {{300.0, 1000.0, 0}, {nan, 1000.0, kInputNotFinite}, {300.0, 1000.0, 0}}},
      {"NaN pressure after a good state", {{300.0, 1000.0, 0}, {300.0, nan, kInputNotFinite}}},
      {"infinite temperature after a good state", {{300.0, 1000.0, 0}, {inf, 1000.0, kInputNotFinite}}},
      {"good state kept over a refused one", {{300.0, 1000.0, 0}, {100.0, 1000.0, kBelowLimits}, {300.0, 1000.0, 0}}},
  };
  const std::string blend = fluid("R32.FLD") + ";" + fluid("R1234YF.FLD");
  // Each sequence starts from an empty library, so what its calls return depends on its own steps
  // alone.
  for (const Sequence& seq : sequences) {
    setup_test::fresh_library();
    HLCACHE = HlCache{};
    z[1] = 0.8292479218087119;  // R454B, 68.9/31.1 by mass, in mole fractions
    z[2] = 0.17075207819128815;
    std::string hfld = blend;
    double good_density = 0.0;
    for (std::size_t i = 0; i < seq.steps.size(); ++i) {
      const Step& st = seq.steps[i];
      const Answer ans = call(hfld, "TP", "T;D", kUnitsDefault, st.T, st.P);
      // The first call loads the blend; the later ones use what is loaded.
      hfld.clear();
      const std::string where = std::string(seq.what) + ", call " + std::to_string(i + 1);
      EXPECT_EQ(ans.ierr, st.ierr) << where << ": " << ans.herr;
      if (st.ierr == kInputNotFinite) {
        EXPECT_NE(ans.results[1], 100.0) << where;  // not the state of an earlier call
        EXPECT_NE(ans.results[1], 300.0) << where;
      } else if (st.ierr == 0) {
        EXPECT_EQ(ans.results[1], st.T) << where;
        // The first good density of the sequence becomes the reference, with 0.0 meaning none yet.
        // Later good calls must match it exactly, whether calculated or taken from the cache.
        if (good_density == 0.0) good_density = ans.results[2];
        EXPECT_EQ(ans.results[2], good_density) << where;
      }
    }
  }
}

// A state that came with a warning is cached with it, and a repeated call
// gives the warning again.
TEST_F(StringCall, CachedStateKeepsItsWarning) {
  const double T = 280.0;
  // Takes the enthalpy of a two-phase state, quality 0.3 at 280 K, as a value to be given back
  // together with the temperature.
  const Answer tq = call(fluid("R134A.FLD"), "TQ", "H", kUnitsDefault, T, 0.3);
  ASSERT_EQ(tq.ierr, 0) << tq.herr;
  const Answer first = call("", "TH", "D", kUnitsDefault, T, tq.results[1]);
  ASSERT_LT(first.ierr, 0) << first.herr;  // another root of the same enthalpy exists
  // The list differs from the first call, so D moves to slot 2; the state, the code and the
  // message must still be those saved before.
  const Answer second = call("", "TH", "P;D", kUnitsDefault, T, tq.results[1]);
  EXPECT_EQ(LIBFLAGS.cachevalid, 1);
  EXPECT_EQ(second.ierr, first.ierr);
  EXPECT_EQ(second.herr, first.herr);
  EXPECT_EQ(second.results[2], first.results[1]);
}

TEST_F(StringCall, TwoPhaseBulkAndPhaseValues) {
  // R134a saturated at 299.369573268 K (check values, published R).
  const double T = 299.369573268, dl = 11.7813737115, dv = 0.328868887775;
  const double hl = 8993.3861946, hv = 27018.6574823;
  Answer ans = call(fluid("R134A.FLD"), "TQ", "H;DLIQ;DVAP;QMOLE", kUnitsDefault, T, 0.25);
  ASSERT_EQ(ans.ierr, 0) << ans.herr;
  EXPECT_NEAR(ans.results[2], dl, 1e-5 * dl);
  EXPECT_NEAR(ans.results[3], dv, 1e-4 * dv);
  EXPECT_EQ(ans.results[4], 0.25);
  // The bulk enthalpy lies a quarter of the heat of vaporisation above the liquid.
  const Answer liquid = call("", "TQ", "H", kUnitsDefault, T, 0.0);
  // Compares a difference, since the zero of enthalpy depends on the reference state and cancels
  // here: 0.25 * (27018.66 - 8993.39) is about 4506 J/mol.
  EXPECT_NEAR(ans.results[1] - liquid.results[1], 0.25 * (hv - hl), 1e-4 * (hv - hl));
  ans = call("", "TQ", "CP", kUnitsDefault, T, 0.25);
  // Alone, CP fails the whole call with a positive code. In the list with H below, the same code
  // is negated, since H can still be given.
  EXPECT_EQ(ans.ierr, kNotDefinedForTwoPhase);
  EXPECT_EQ(ans.results[1], -9999990.0);
  ans = call("", "TQ", "CP,H", kUnitsDefault, T, 0.25);
  EXPECT_EQ(ans.ierr, -kNotDefinedForTwoPhase);
}

TEST_F(StringCall, ArgumentChecks) {
  // Has to come first, while no fluid is loaded; the next call loads R134a for those after it.
  Answer ans = call("", "TP", "D", kUnitsDefault, 300.0, 100.0);
  EXPECT_EQ(ans.ierr, kNoFluidsLoaded);
  EXPECT_EQ(trimmed(ans.herr).substr(0, 71),
            "[VALMEKO error 104] No fluid files have been loaded. Please call SETUP,");
  ans = call(fluid("R134A.FLD"), "TP", "", kUnitsDefault, 300.0, 100.0);
  EXPECT_EQ(ans.ierr, kNoOutputRequested);
  EXPECT_EQ(ans.results[1], -9999990.0);
  ans = call("", "", "D", kUnitsDefault, 300.0, 100.0);
  EXPECT_EQ(ans.ierr, kInputStringRequired);
  EXPECT_EQ(trimmed(ans.herr), "[VALMEKO warning -807] An input string is required for the requested output string.");
  // With neither input nor output there is nothing to calculate, and this is not an error.
  ans = call("", "", "", kUnitsDefault, 300.0, 100.0);
  EXPECT_EQ(ans.ierr, 0);
}

TEST_F(StringCall, MissingFluidIsLoadedAgainNextTime) {
  Answer ans = call(fluid("NOSUCH.FLD"), "TP", "D", kUnitsDefault, 300.0, 100.0);
  EXPECT_EQ(ans.ierr, kFileOpenFailed);
  // The failed name is not remembered. Otherwise the second call would take it for the loaded
  // fluid and go on without one.
  EXPECT_TRUE(LASTFLUIDS.text.empty());
  ans = call(fluid("NOSUCH.FLD"), "TP", "D", kUnitsDefault, 300.0, 100.0);
  EXPECT_EQ(ans.ierr, kFileOpenFailed);
}

TEST_F(StringCall, CompositionsOfAFluidList) {
  const std::string blend = fluid("R32.FLD") + ";" + fluid("R125.FLD");
  z[1] = 50.0;
  // A sum near 100 is read as percent and divided by 100, not by the sum: the second fraction
  // becomes 0.50005, where normalising would give about 0.500025.
  z[2] = 50.005;
  Answer ans = call(blend, "TD&", "XMOLE", kUnitsDefault, 300.0, 1.0);
  EXPECT_EQ(ans.ierr, kExtraPropertiesInOutput);
  EXPECT_NEAR(HLCACHE.z[1], 0.5, 1e-15);
  EXPECT_NEAR(ans.results[2], 0.50005, 1e-15);
  z[1] = 0.5;
  z[2] = 0.50005;
  ans = call("", "TD&", "XMOLE(2)", kUnitsDefault, 300.0, 1.0);
  // A sum of 1.00005 is within the tolerance and the fractions are used as given.
  EXPECT_EQ(ans.ierr, 0);
  EXPECT_EQ(ans.results[1], 0.50005);
  // Now the sum is 1.5, neither near 1 nor near 100, and the call is refused.
  z[2] = 1.0;
  ans = call("", "TD&", "XMOLE(2)", kUnitsDefault, 300.0, 1.0);
  EXPECT_EQ(ans.ierr, kCompositionSumNotOne);
  // A composition of zeros is not reported as a wrong sum.
  z[1] = z[2] = 0.0;
  ans = call("", "TD&", "T", kUnitsDefault, 300.0, 1.0);
  EXPECT_EQ(ans.ierr, 0);
}

TEST_F(StringCall, FlagsAndUnitCommands) {
  // For the FLAGS command the output string names the flag and the last argument is its new value,
  // which returns in both the result and the unit code.
  Answer ans = call("", "FLAGS", "DEBUG", kUnitsDefault, 0.0, 0.0, kMoleFractions, 1);
  EXPECT_EQ(ans.ierr, 0);
  EXPECT_EQ(ans.results[1], 1.0);
  EXPECT_EQ(ans.iunitcode, 1);
  EXPECT_EQ(LIBFLAGS.debuglevel, 1);
  // Fluids do not belong in this command: the flag is still set, but the code reports them and
  // they are not loaded.
  ans = call(fluid("R134A.FLD"), "FLAGS", "DEBUG", kUnitsDefault, 0.0, 0.0, kMoleFractions, 0);
  EXPECT_EQ(ans.ierr, kFluidsWithFlags);
  EXPECT_EQ(LIBFLAGS.debuglevel, 0);
  EXPECT_EQ(FLDCONST.nc, 0);  // the fluids were not loaded
  ans = call("MASS SI", "", "UNITNUMB", kUnitsDefault, 0.0, 0.0);
  EXPECT_EQ(ans.iunitcode, kUnitsMassSi);
  // An empty name keeps the system named last, MASS SI, although the argument says kUnitsDefault.
  // The unknown name below keeps it too, with an error.
  ans = call("", "", "UNITNUMB", kUnitsDefault, 0.0, 0.0);
  EXPECT_EQ(ans.iunitcode, kUnitsMassSi);
  EXPECT_EQ(ans.ierr, 0);
  ans = call("NO SYSTEM", "", "UNITNUMB", kUnitsDefault, 0.0, 0.0);
  EXPECT_EQ(ans.iunitcode, kUnitsMassSi);
  EXPECT_EQ(ans.ierr, kStringNotRecognised);
  // The fluid string is the unit to convert from and the input string the one to convert to:
  // (373.15 - 273.15) * 1.8 + 32 = 212.
  ans = call("K", "F", "UNITCONV_T", kUnitsDefault, 373.15, 0.0);
  EXPECT_NEAR(ans.results[1], 212.0, 1e-12);
  EXPECT_EQ(ans.hunit, "F");
  ans = call("", "", "DLL#", kUnitsDefault, 0.0, 0.0);
  EXPECT_EQ(ans.results[1], -9999950.0);
  EXPECT_FALSE(ans.hunit.empty());
}

TEST_F(StringCall, SecondUserSystemTakesItsUnits) {
  // Fills the tables now, so that the copy taken next holds the real defaults for comparison.
  UNITINIT();
  const auto before = UNITTAB.iunitdef[kUnitsUser2];
  // Numbers are matched to kinds by position, temperature first and then pressure; kinds left out
  // keep their unit, as density does here.
  const Answer ans = call("", "104;158", "UNITUSER2", kUnitsDefault, 0.0, 0.0);
  EXPECT_EQ(ans.iunitcode, kUnitsUser2);
  EXPECT_EQ(UNITTAB.iunitdef[kUnitsUser2][kUnitKindTemperature], 104);
  EXPECT_EQ(UNITTAB.iunitdef[kUnitsUser2][kUnitKindPressure], 158);
  EXPECT_EQ(UNITTAB.iunitdef[kUnitsUser2][kUnitKindDensity], before[kUnitKindDensity]);
  // Setting the second user system must leave the first alone.
  EXPECT_EQ(UNITTAB.iunitdef[kUnitsUser][kUnitKindTemperature], 101);
}

// "UNITUSER" with a number that names no unit of its kind changes nothing and
// reports 610; a later call in the user system then reads only named units.
TEST_F(StringCall, UserSystemRefusesNumbersOutsideTheUnitTable) {
  UNITINIT();
  const auto before = UNITTAB.iunitdef[kUnitsUser];
  // The bad number stands in various places, also behind good ones: "104;158;990" must not leave
  // 104 and 158 set, so the list is checked whole before it is stored. The zeros ahead of 883 keep
  // the error at that last place.
  for (const char* numbers : {"1200", "104;99999", "-5", "201", "104;158;990", "0;0;0;0;0;0;0;0;0;0;0;0;883"}) {
    SCOPED_TRACE(numbers);
    const Answer ans = call("", numbers, "UNITUSER", kUnitsDefault, 0.0, 0.0);
    EXPECT_EQ(ans.ierr, kUnitNotAvailable) << ans.herr;
    EXPECT_EQ(UNITTAB.iunitdef[kUnitsUser], before);
  }
  // Reads many kinds of unit through the user system; 300 comes back unchanged because its
  // temperature unit is still kelvin.
  const Answer ans = call(fluid("R134A.FLD"), "TD&", "T,P,D,H,S,W,ETA,TCX", kUnitsUser, 300.0, 10.0);
  EXPECT_LE(ans.ierr, 0) << ans.herr;
  EXPECT_EQ(ans.results[1], 300.0);
}

// A unit system outside 0..40 is refused before anything is done: a negative
// one would convert the inputs the wrong way.
TEST_F(StringCall, UnitSystemOutsideTheTablesIsRefused) {
  for (int iunits : {-kUnitsMassSi, -kUnitsMolarSi, static_cast<int>(kUnitSystems) + 1}) {
    SCOPED_TRACE(iunits);
    const Answer ans = call(fluid("R134A.FLD"), "TP", "T,P", iunits, 300.0, 100.0);
    EXPECT_EQ(ans.ierr, kUnitNotAvailable) << ans.herr;
    EXPECT_NE(ans.herr.find("[UNITCONV error 610]"), std::string::npos) << ans.herr;
    // Still the 0.0 from Answer: the call stopped before it wrote even a marker.
    EXPECT_EQ(ans.results[2], 0.0);
  }
}

// Transport values that are not available pass through every unit system as
// -9999990, and so do the groups formed from them (kinematic viscosity,
// thermal diffusivity, Prandtl number).
TEST_F(StringCall, TransportNotAvailablePassesThroughUnscaled) {
  call(fluid("R134A.FLD"), "TD&", "T", kUnitsDefault, 300.0, 0.01);
  // Switches the models off after loading. The calls below pass no fluid name, since loading again
  // could bring the models back.
  MODELCODES.code[1][kModelEta] = "NUL";
  MODELCODES.code[1][kModelTcx] = "NUL";
  for (int iunits : {kUnitsDefault, kUnitsMolarSi, kUnitsMassSi, kUnitsEnglish, kUnitsMassBaseSi}) {
    SCOPED_TRACE(iunits);
    // 300 would be far too hot in Fahrenheit; 80 F is about 299.8 K, close to the other systems.
    // The density is small in each of the units.
    const Answer ans = call("", "TD&", "ETA,TCX,KV,TD,PRANDTL", iunits, iunits == kUnitsEnglish ? 80.0 : 300.0, 0.01);
    EXPECT_EQ(ans.ierr, kTransportNotAvailable) << ans.herr;
    for (std::size_t i = 1; i <= 5; ++i) EXPECT_EQ(ans.results[i], -9999990.0) << i;
  }
}

TEST_F(StringCall, MixtureReferenceStateCommand) {
  call(fluid("R134A.FLD"), "TD&", "T", kUnitsDefault, 300.0, 1.0);
  // Semicolons separate the fields, so the comma in "300,5" can be read as a decimal sign and
  // gives 300.5. The reference temperature, pressure, enthalpy and entropy follow in this order.
  const Answer ans = call("", "SETREF", "OTH;300,5;1000;100;2", kUnitsDefault, 1.0, 0.0);
  EXPECT_EQ(REFSTATE.usert0, 300.5);
  EXPECT_EQ(REFSTATE.userp0, 1000.0);
  EXPECT_EQ(REFSTATE.userh0, 100.0);
  EXPECT_EQ(REFSTATE.users0, 2.0);
  EXPECT_EQ(LIBFLAGS.refoption, 1);
  EXPECT_EQ(SETUPSTR.hdefref, "OTH");
  EXPECT_LE(ans.ierr, 0) << ans.herr;
}

TEST_F(StringCall, EquationOfStateMaximum) {
  call(fluid("R134A.FLD"), "TD&", "T", kUnitsDefault, 300.0, 1.0);
  Answer ans = call("", "EOSMAX", "P", kUnitsDefault, 0.0, 0.0);
  EXPECT_EQ(ans.ierr, kMaxDensityNotAtMaxPressure);
  EXPECT_EQ(ans.results[1], FLDCONST.peos[1]);
  // The unknown letter returns the same code as P; the marker in the result is what tells them
  // apart.
  ans = call("", "EOSMAX", "X", kUnitsDefault, 0.0, 0.0);
  EXPECT_EQ(ans.ierr, kMaxDensityNotAtMaxPressure);
  EXPECT_EQ(ans.results[1], -9999990.0);
}

TEST_F(StringCall, DebugLogsOneLinePerCall) {
  LIBFLAGS.debuglevel = 1;
  call(fluid("R134A.FLD"), "TD&", "T", kUnitsDefault, 300.0, 1.0);
  call("", "TD&", "T", kUnitsDefault, 300.0, 1.0);
  const std::string in = file_content("input.dat");
  const std::string out = file_content("output.dat");
  // The second call must add to the files rather than start them again, or one line would be left.
  EXPECT_EQ(std::count(in.begin(), in.end(), '\n'), 2);
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2);
  // The record opens with whole numbers in fields of five characters.
  EXPECT_EQ(in.substr(0, 20), "    1    0    0    0");
}

TEST_F(StringCall, PhaseFluidStringOfAMassBasedMixture) {
  const std::string blend = fluid("R32.FLD") + ";" + fluid("R125.FLD");
  z[1] = z[2] = 0.5;  // mass fractions
  const Answer ans = call(blend, "TP", "LIQUIDFLUIDSTRING", kUnitsDefault, 300.0, 100.0, kMassFractions);
  // Text names count as per-component names of a mixture, so the list warns that it was spread.
  ASSERT_EQ(ans.ierr, kExtraPropertiesInOutput) << ans.herr;
  // The text gives the fractions on the caller's mass basis, although the calculation below runs
  // in moles.
  EXPECT_EQ(ans.hunit, "R32;R125|0.500000000;0.500000000 mass");
  EXPECT_EQ(ans.results[1], -9999950.0);
  const double m1 = FLDCONST.wmas[1], m2 = FLDCONST.wmas[2];
  // Equal masses are not equal moles: dividing by the molar masses gives the lighter R32 more than
  // half.
  EXPECT_NEAR(HLCACHE.z[1], (0.5 / m1) / (0.5 / m1 + 0.5 / m2), 1e-15);  // the flash used mole fractions
}

TEST_F(StringCall, RootChoiceOfTheTemperatureEnthalpyPair) {
  call(fluid("R134A.FLD"), "TH", "D", kUnitsDefault, 300.0, 1000.0);
  EXPECT_EQ(HLCACHE.option, 999);
  call("", "TH<", "D", kUnitsDefault, 300.0, 1000.0);
  EXPECT_EQ(HLCACHE.option, 600);
  call("", "TH", "D", kUnitsDefault, 300.0, 1000.0, kMassFractions);
  EXPECT_EQ(HLCACHE.option, 999);  // no mass-basis offset above 100
  // TP starts from option 0, so here the mass-basis offset of 200 becomes visible.
  call("", "TP", "D", kUnitsDefault, 300.0, 1000.0, kMassFractions);
  EXPECT_EQ(HLCACHE.option, 200);
}

TEST_F(StringCall, UnitStringsOfAList) {
  Answer ans = call("MASS SI", "CP,T", "UNITSTRING", kUnitsDefault, 0.0, 0.0);
  EXPECT_EQ(ans.ierr, 0) << ans.herr;
  // Two names were given, and the text is the unit of the first.
  EXPECT_EQ(ans.hunit, "(kJ/kg)/K");
  ans = call("MASS SI", "", "UNITSTRING", kUnitsDefault, 0.0, 0.0);
  EXPECT_EQ(ans.ierr, kInvalidCallInput);
  EXPECT_EQ(trimmed(ans.herr), "[VALMEKO error 801] Invalid input.");
}

TEST_F(StringCall, SplineNodesWithoutANodeGiveTheCount) {
  // There is no node 5000, so the result is a marker and the unit code carries the number of
  // nodes, 0 with nothing loaded.
  const Answer ans = call("", "SPLINENODES", "", kUnitsDefault, 0.0, 0.0, kMoleFractions, 5000);
  EXPECT_EQ(ans.ierr, 0);
  EXPECT_EQ(ans.iunitcode, 0);
  EXPECT_EQ(ans.results[1], -9999990.0);
}

TEST_F(StringCall, EnvelopeRequestForAPureFluidIsNoError) {
  // The final 1 asks for a phase envelope, which a pure fluid does not have; the request is passed
  // over and the state is still calculated.
  const Answer ans = call(fluid("R134A.FLD"), "TD&", "T", kUnitsDefault, 300.0, 1.0, kMoleFractions, 1);
  EXPECT_EQ(ans.ierr, 0) << ans.herr;
  EXPECT_EQ(ans.results[1], 300.0);
}

TEST_F(StringCall, SearchPathCommand) {
  // For this command the fluid string is the folder, stored just as given.
  call("/my/fluids", "PATH", "", kUnitsDefault, 0.0, 0.0);
  EXPECT_EQ(FLDTEXT.hpath, "/my/fluids");
}

TEST_F(StringCall, ThinEntries) {
  using L = LiquidR134a;
  // VALMEKO1 takes no fluid string, so the fluid must be loaded beforehand.
  call(fluid("R134A.FLD"), "TD&", "T", kUnitsDefault, 300.0, 1.0);
  double result = 0.0, q = 0.0;
  int ierr = kErrorNotSet;
  std::string herr;
  VALMEKO1("TD&", "D", kUnitsMassSi, kMoleFractions, L::T, L::D * L::M, z, result, q, ierr, herr);
  EXPECT_EQ(ierr, 0);
  EXPECT_NEAR(result, L::D * L::M, 1e-9);
  // These entries have no argument for the unit text. After a good call the message string carries
  // it, for a list the unit of the first value.
  EXPECT_EQ(herr, "kg/m^3");
  ListValues results{};
  VALMEKO2("", "TD&", "T;D", kUnitsDefault, 0, L::T, L::D, z, results, q, ierr, herr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(results[2], L::D);
  EXPECT_EQ(herr, "K");
}

}  // namespace
}  // namespace valmeko
