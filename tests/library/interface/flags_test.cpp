/*
 * Drives FLAGS, which sets or queries library switches by keyword, and compares its result with
 * the global blocks that the keyword acts on. Calls within a test build on each other: a value
 * that a keyword does not define mostly acts as a query, so an expected result is often what an
 * earlier call left behind. The debug test needs a folder of its own because it deletes files, and
 * the last tests load R134a because they compare gas constants and model settings of a real fluid.
 */
#include "library/error_sentinel.h"
#include "library/interface/flags.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "library/eos/cp0_params.h"
#include "library/interface/unit_factors.h"
#include "library/mixture/mixture_stores.h"
#include "library/properties/properties_fixture.h"
#include "library/saturation/envelope.h"
#include "library/services/flash_flags.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/reset.h"
#include "library/setup/setup_blocks.h"
#include "library/setup/setup_test_state.h"
#include "platform/temp_folder.h"

namespace valmeko {
namespace {

using setup_test::trimmed;

class Flags : public setup_test::FreshLibrary {
 protected:
  // The error number and message start with marker values, so a caller that asks for them can tell
  // whether FLAGS wrote them.
  static int flag(const std::string& key, int value, int* ierr_out = nullptr, std::string* herr_out = nullptr) {
    int result = 0;
    int ierr = kErrorNotSet;
    std::string herr = "old";
    FLAGS(key, value, result, ierr, herr);
    if (ierr_out) *ierr_out = ierr;
    if (herr_out) *herr_out = herr;
    return result;
  }
};

TEST_F(Flags, KeywordsMatchUpperCasedUpToTheirFirstNul) {
  EXPECT_EQ(flag("Calorie", 1), 1);
  // The explicit length 7 keeps the NUL and the text after it in the string; built from the
  // literal alone it would end at NC and test nothing new.
  EXPECT_EQ(flag(std::string("NC\0junk", 7), 3), 3);
  EXPECT_EQ(FLDCONST.nc, 3);
  EXPECT_EQ(flag("cache    ", 1), 1);  // trailing blanks do not count
}

TEST_F(Flags, UnknownOrBlankPrefixedKeywordGives601) {
  for (const std::string key : {" CALORIE", "NO SUCH SWITCH"}) {
    int ierr = 0;
    std::string herr;
    EXPECT_EQ(flag(key, 0, &ierr, &herr), kFlagNotSet) << key;
    EXPECT_EQ(ierr, kInvalidInput);
    // The keyword is quoted with its leading blank, so the first case expects two blanks after the
    // colon.
    EXPECT_EQ(trimmed(herr), "[FLAGS error 601] Invalid input: " + key);
  }
}

TEST_F(Flags, NanReportsTheUnsetResultWithoutError) {
  int ierr = kErrorNotSet;
  // The result is the same as for an unknown keyword, so only the error number 0 tells the two
  // apart.
  EXPECT_EQ(flag("NAN", 5, &ierr), kFlagNotSet);
  EXPECT_EQ(ierr, 0);
  EXPECT_TRUE(LIBFLAGS.nanswitch);
}

TEST_F(Flags, ReturnErrorsSettingSurvivesResets) {
  // 0, 1 and 2 are settings here; 5 and -3 only report. Each query after a reset therefore shows
  // that the setting was kept through that reset level.
  EXPECT_EQ(flag("RETURN ERRORS", 5), 0);
  EXPECT_EQ(flag("RETURN ERRORS", 1), 1);
  EXPECT_EQ(FLASHFLAGS.nesting, -1000);
  RESETL(kResetCaches);
  EXPECT_EQ(flag("RETURN ERRORS", 5), 1);
  EXPECT_EQ(flag("RETURN ERRORS", 2), 2);
  RESETL(kResetEnvelope);
  EXPECT_EQ(flag("RETURN ERRORS", -3), 2);
  EXPECT_EQ(flag("RETURN ERRORS", 0), 0);
}

TEST_F(Flags, WriteErrorsTakesNegativeSettingsAndQueriesFromTen) {
  EXPECT_EQ(flag("WRITE ERRORS", -1), -1);
  EXPECT_EQ(LIBFLAGS.printswitch, -1);
  // -1 is a real setting of this keyword, so it cannot serve as the query value as it does
  // elsewhere; -10 and 10 both report the -1 set above.
  EXPECT_EQ(flag("WRITE ERRORS", -10), -1);
  EXPECT_EQ(flag("WRITE ERRORS", 10), -1);
  EXPECT_EQ(flag("WRITE ERRORS", 0), 0);
}

TEST_F(Flags, CacheMaskSwitchesBothCaches) {
  struct Case {
    int value, result;
    bool first_on, second_on;
  };
  // Bit 1 turns the second cache off and bit 2 the first, so 3 = 1 + 2 turns off both. The rows
  // depend on their order: -1 reports the 2 of the row before it, and 6 ends with both caches on
  // and result 0.
  const Case cases[] = {{1, 1, true, false}, {3, 3, false, false}, {2, 2, false, true},
                        {-1, 2, false, true}, {6, 0, true, true},  {0, 0, true, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(flag("CACHE", c.value), c.result) << c.value;
    EXPECT_EQ(LIBFLAGS.lcache1, c.first_on) << c.value;
    EXPECT_EQ(LIBFLAGS.lcache2, c.second_on) << c.value;
  }
}

TEST_F(Flags, SwitchesWithQueriesAndReloadFlag) {
  struct Case {
    const char* key;
    int value, result;
    int reload;  // reload flag afterwards (starts at 0)
  };
  // Rows run in order and share settings. MIXTURE REFERENCE 3 reports the 2 stored through SETREF,
  // and BOUNDS -1 reports the 1 stored through IGNORE BOUNDS. The reload flag does not simply
  // follow a change: SKIP ECS 5 keeps the setting at 1 and still raises it, while -1 leaves it at
  // 0.
  const Case cases[] = {
      {"SKIP ECS", 1, 1, 1},         {"SKIP ECS", -1, 1, 0},        {"SKIP ECS", 5, 1, 1},
      {"SKIP ECS", 0, 0, 1},         {"SETREF", 2, 2, 1},           {"MIXTURE REFERENCE", 3, 2, 1},
      {"MIXTURE REFERENCE", -1, 2, 0}, {"DIR SEARCH", 2, 2, 1},      {"DIR SEARCH", -4, 2, 0},
      {"IGNORE BOUNDS", 1, 1, 0},    {"BOUNDS", -1, 1, 0},          {"TRNFLAG", -888, -888, 0},
      {"HMX", 1, 0, 1},              {"RESET HMX", -1, 0, 0},
  };
  for (const Case& c : cases) {
    // Cleared for each row, so that a reload request from an earlier row cannot pass for this
    // one's.
    LIBFLAGS.settingschanged = 0;
    EXPECT_EQ(flag(c.key, c.value), c.result) << c.key << " " << c.value;
    EXPECT_EQ(LIBFLAGS.settingschanged, c.reload) << c.key << " " << c.value;
  }
  EXPECT_EQ(FLASHFLAGS.ignorebounds, 1);
  EXPECT_EQ(LIBFLAGS.trnflag, -888);
}

TEST_F(Flags, SkipSetrefQueryWhileOnStillNeutralisesTheReferenceState) {
  EXPECT_EQ(flag("SKIP SETREF", 1), 1);
  // Marker values for component 2. The query with -1 overwrites them with 300, 0.001 and 0 while
  // the switch is on, so here a query has a side effect; with the switch off the same query leaves
  // 250 alone.
  REFSTATE.tref[2] = 250.0;
  REFSTATE.href[2] = 1234.0;
  LIBFLAGS.refstored = true;
  EXPECT_EQ(flag("SKIP SETREF", -1), 1);
  EXPECT_EQ(REFSTATE.tref[2], 300.0);
  EXPECT_EQ(REFSTATE.pref[2], 0.001);
  EXPECT_EQ(REFSTATE.href[2], 0.0);
  EXPECT_FALSE(LIBFLAGS.refstored);
  EXPECT_EQ(flag("SKIP SETREF", 0), 0);
  REFSTATE.tref[2] = 250.0;
  EXPECT_EQ(flag("SKIP SETREF", -1), 0);
  EXPECT_EQ(REFSTATE.tref[2], 250.0);
}

TEST_F(Flags, CalorieSetsBothConversionFactors) {
  EXPECT_EQ(flag("CALORIE", 1), 1);
  EXPECT_EQ(CALFACS.CALFAC, 4.1868);
  EXPECT_DOUBLE_EQ(CALFACS.BTUFAC, 1.05505585262);  // the international-table Btu in kJ
  EXPECT_EQ(flag("CALORIE", 7), 1);                  // undefined value keeps the setting
  EXPECT_EQ(flag("CALORIE", 0), 0);
  EXPECT_EQ(CALFACS.CALFAC, 4.184);
  EXPECT_DOUBLE_EQ(CALFACS.BTUFAC, 4.184 * kBtuPerCalorie);
}

TEST_F(Flags, PureFluidAndComponentCount) {
  EXPECT_EQ(flag("NC", 2), 2);
  EXPECT_EQ(flag("PURE FLUID", 2), 2);
  EXPECT_EQ(LIBFLAGS.icomppure, 2);
  // The same value 2 was accepted above only because NC had been set to 2 first.
  EXPECT_EQ(flag("PURE FLUID", 3), 2);  // above the component count: a query
  EXPECT_EQ(flag("PURE FLUID", 0), 0);
  // 21 is not taken as a count, and the result shows the 2 still in force. Zero, in the next call,
  // is a valid count.
  EXPECT_EQ(flag("COMPONENT NUMBER", 21), 2);
  EXPECT_EQ(flag("NC", 0), 0);
}

TEST_F(Flags, CpFormSwitchesNothingForUndefinedValues) {
  // Both values come back as given, unlike the queries above, which report the stored setting.
  EXPECT_EQ(flag("CP0PH0", -1), -1);
  EXPECT_EQ(flag("CP0PH0", 3), 3);
}

// DEBUG deletes files by relative name, so this test runs in a temporary folder.
class FlagsInAFolder : public setup_test::FreshLibraryInTempFolder {};

TEST_F(FlagsInAFolder, DebugLevelsStartFreshLogs) {
  // Leftovers of an earlier run. Level 1 removes the input and output logs but leaves
  // filename.dat, which goes only at level 2.
  make_file("input.dat", "old\n");
  make_file("output.dat", "old\n");
  make_file("filename.dat", "old\n");
  int level = 0, ierr = 0;
  std::string herr;
  FLAGS("DEBUG", 1, level, ierr, herr);
  EXPECT_EQ(level, 1);
  EXPECT_FALSE(std::filesystem::exists("input.dat"));
  EXPECT_FALSE(std::filesystem::exists("output.dat"));
  EXPECT_TRUE(std::filesystem::exists("filename.dat"));
  FLAGS("DEBUG", -1, level, ierr, herr);
  EXPECT_EQ(level, 1);
  FLAGS("DEBUG", 2, level, ierr, herr);
  EXPECT_EQ(level, 2);
  EXPECT_FALSE(std::filesystem::exists("filename.dat"));
  FLAGS("DEBUG", 0, level, ierr, herr);
  EXPECT_EQ(level, 0);
}

TEST_F(Flags, KijModesZeroAndRestoreThePairTable) {
  PRKIJS->prkij2[1][2][1] = 0.1;
  // The working table starts equal to the stored one. Mode 2 zeroes the working entry, and mode 0
  // must bring the 0.1 back.
  PRKIJS->fprkij[1][2] = PRKIJS->prkij2[1][2];
  EXPECT_EQ(flag("KIJ ZERO", 2), 2);
  EXPECT_EQ(PRKIJS->fprkij[1][2][1], 0.0);
  EXPECT_EQ(flag("KIJ ZERO", 11), 2);  // out of range: a query
  EXPECT_EQ(flag("KIJ ZERO", 0), 0);
  EXPECT_EQ(PRKIJS->fprkij[1][2][1], 0.1);
  // Discards the pair table, so the planted 0.1 does not stay behind.
  PRKIJS.reset();
}

TEST_F(Flags, SplinesOffDiscardsTheEnvelope) {
  // Stands for a built envelope. The result is the availability and not the value passed: 0 gives
  // 1, and 1 gives 0 after the envelope is discarded.
  SATSPLNCMN.available = 1;
  EXPECT_EQ(flag("SPLINES OFF", 0), 1);  // only reports
  EXPECT_EQ(flag("SPLINES OFF", 1), 0);
  EXPECT_EQ(SATSPLNCMN.available, 0);
}

class FlagsWithFluid : public Flags {
 protected:
  // The base set-up has to come first, as it prepares the library into which the fluid is loaded.
  // A failed load is fatal, so the test body does not run without a fluid.
  void SetUp() override {
    Flags::SetUp();
    ASSERT_TRUE(testing::LoadProjectFluid("R134A.FLD"));
  }
};

TEST_F(FlagsWithFluid, GasConstantSettingsRoundTripThroughTheirQuery) {
  // The checks below tell the settings apart by this constant differing from 8.3144598, so the
  // test stops if the file holds another one.
  ASSERT_EQ(FLDCONST.rfldeos[1], 8.314471);  // the constant of the R134a file
  EXPECT_EQ(flag("R", 1), 1);
  EXPECT_EQ(FLDCONST.reos[1], 8.3144598);
  EXPECT_EQ(CP0PARMS.credCp0[1], CP0PARMS.credcp0std[1]);
  EXPECT_EQ(flag("GAS CONSTANT", 2), 2);
  EXPECT_EQ(FLDCONST.reos[1], 8.314471);
  EXPECT_EQ(CP0PARMS.credCp0[1], CP0PARMS.credcp0fil[1]);
  // The reported setting must be usable as an argument: passing the 2 back has to leave the
  // constant at 8.314471.
  const int saved = flag("R", kFlagQuery);
  EXPECT_EQ(saved, 2);
  EXPECT_EQ(flag("R", saved), 2);
  EXPECT_EQ(FLDCONST.reos[1], 8.314471);
  EXPECT_EQ(flag("R", 7), 1);  // switches only
  EXPECT_EQ(FLDCONST.reos[1], 8.314471);
  // Setting 0 restores the constant saved at loading, and its reported number depends on whether
  // the library is set to use the file's own constants.
  EXPECT_EQ(flag("R", 0), LIBFLAGS.rownfile ? 0 : 1);
  EXPECT_EQ(FLDCONST.reos[1], FLDCONST.reossav[1]);
  // The library-wide constant still has its usual value; the calls above changed the one kept per
  // component.
  EXPECT_EQ(GASCONST.rxgas, 8.3144598);
}

TEST_F(FlagsWithFluid, ResetAllWithoutLevelRestoresModelsAndCalorie) {
  flag("CALORIE", 1);
  flag("GAS CONSTANT", 2);
  flag("GERG", 1);
  flag("CP0PH0", 2);
  // A witness value: it must still be 4 at the end, which shows that -1 restores the models
  // without running a level reset.
  LIBFLAGS.printswitch = 4;
  EXPECT_EQ(flag("RESET ALL", -1), -1);
  EXPECT_EQ(CALFACS.CALFAC, 4.184);
  EXPECT_EQ(flag("R", -1), LIBFLAGS.rownfile ? 0 : 1);
  EXPECT_EQ(FLDCONST.reos[1], FLDCONST.reossav[1]);
  EXPECT_EQ(LIBFLAGS.gergstate, -1);
  EXPECT_EQ(LIBFLAGS.printswitch, 4);  // no level reset
  // The form is compared only if the fluid has heat capacity terms.
  if (HeatCapacityTermCount(1) > 0) {
    EXPECT_EQ(CP0PARMS.icp0mod[1], kIdealGasHeatCapacityForm);
  }
}

TEST_F(FlagsWithFluid, PengRobinsonSwitchReportsTheMixtureModel) {
  // Setting 1 is reported as 2, so a caller must not expect the result to echo the value passed.
  EXPECT_EQ(flag("PR", kFlagQuery), 0);
  EXPECT_EQ(flag("PENG-ROBINSON", 1), 2);
  EXPECT_EQ(flag("PR", 3), 3);
  EXPECT_EQ(flag("PR", 0), 0);
}

}  // namespace
}  // namespace valmeko
