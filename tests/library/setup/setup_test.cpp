// SETUP and SETUP0: loading, the skip of an unchanged load, the state after an
// error, and the release of every file handle.
#include "library/error_sentinel.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "library/services/lib_flags.h"
#include "library/setup/model_numbers.h"
#include "library/setup/set_models.h"
#include "library/setup/setup_blocks.h"
#include "library/setup/switches.h"
#include "platform/temp_folder.h"
#include "setup_test_state.h"

namespace valmeko {
namespace {

using setup_test::trimmed;

// Returns the whole file as one string. A file that cannot be opened gives an empty string, and
// the first replace in r125() then throws std::out_of_range, because find() returned npos.
std::string fixture() {
  std::ifstream in(std::string(TEST_DATA_DIR) + "/setup/R32MINI.FLD", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A second fluid made from the fixture: R125 with its own molar mass.
std::string r125() {
  // Only the three characters of the name are replaced; the blank in the search text keeps the
  // match to the whole word and stays behind it.
  std::string text = fixture();
  text.replace(text.find("R32 "), 3, "R125");
  // The molar mass of the header and of the equation of state.
  for (std::size_t at = text.find("52.024 "); at != std::string::npos; at = text.find("52.024 ", at)) {
    // Six characters for six, so the columns after the number do not move. The new text no longer
    // matches the search, which lets the loop go on from the same position and still end.
    text.replace(at, 6, "120.02");
  }
  text.replace(text.find("7b05bb60"), 8, "abcd1234");
  return text;
}

// The mixture-parameter file of the fixtures: their one pair, reducing functions only.
std::string mixture_file() {
  std::ifstream in(std::string(TEST_DATA_DIR) + "/mixture/SETUP.BNC", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Counts this process's open descriptors through Linux's /proc. The handle of the directory walk
// itself is counted too, but equally in each call, so it cancels out when two counts are compared.
int open_handles() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

// Fixture with two fluid files and a mixture file in a temporary working folder. The base SetUp()
// has to run first, since the relative paths below depend on that folder.
class Setup : public setup_test::FreshLibraryInTempFolder {
 protected:
  void SetUp() override {
    FreshLibraryInTempFolder::SetUp();
    make_file("fluids/R32.FLD", fixture());
    make_file("fluids/R125.FLD", r125());
    make_file("fluids/HMX.BNC", mixture_file());
  }

  // Loads the named fluids in the given order and returns SETUP's error number. Names go into
  // slots 1 and up, so {"R32", "R125"} fills files[1] and files[2] and passes a count of 2. ierr
  // starts at a sentinel, so a path through SETUP that forgets to set it does not pass for 0.
  int setup(std::initializer_list<const char*> names, std::string& herr, const char* ref = "DEF") {
    FileNameList files;
    std::size_t k = 0;
    for (const char* name : names) files[++k] = name;
    int ierr = kErrorNotSet;
    SETUP(static_cast<int>(k), files, "HMX.BNC", ref, ierr, herr);
    return ierr;
  }
};

TEST_F(Setup, VersionAndLoadedCount) {
  std::string herr;
  FileNameList files;
  int ierr = 0;
  // For the two queries the first argument is a request code, and ierr carries the answer instead
  // of an error.
  SETUP(kSetupVersionQuery, files, "", "", ierr, herr);
  EXPECT_EQ(ierr, kLibraryVersionNumber);
  EXPECT_EQ(herr, "10.0");
  ASSERT_EQ(setup({"R32", "R125"}, herr), 0) << herr;
  SETUP(kSetupCountQuery, files, "", "", ierr, herr);
  const int loaded = ierr;  // SETUP(-2) answers with the count of loaded fluids
  EXPECT_EQ(loaded, 2);
}

TEST_F(Setup, MixtureLoadsBothComponentsWithMixtureModels) {
  std::string herr;
  ASSERT_EQ(setup({"R32", "R125"}, herr), 0) << herr;
  EXPECT_EQ(FLDCONST.nc, 2);
  EXPECT_EQ(FLDCONST.wmas[1], 52.024);
  // 120.02 occurs only in the second file, so this shows that slot 2 was filled from its own file
  // and not from the first.
  EXPECT_EQ(FLDCONST.wmas[2], 120.02);
  EXPECT_EQ(FLDTEXT.hname[2], "R125");
  EXPECT_EQ(MIXMODEL.heos, "HMX");
  EXPECT_EQ(LIBFLAGS.imixmodel, kModelHmx);
  EXPECT_EQ(MIXMODEL.heta, "ECS");
  EXPECT_EQ(MIXMODEL.hstn, "PAR");
  EXPECT_EQ(MIXMODEL.hdiel, "DEM");
  EXPECT_EQ(LIBFLAGS.imodel[1], 20);
  EXPECT_EQ(LIBFLAGS.imodel[2], 20);
  // The load result is -1 after a plain success; other tests here see 0 after a failed load and
  // 901 after a retired name.
  EXPECT_EQ(LIBFLAGS.setupresult, -1);
  EXPECT_EQ(LIBFLAGS.settingschanged, 0);
}

TEST_F(Setup, UnchangedLoadReadsNoFile) {
  std::string herr;
  ASSERT_EQ(setup({"R32", "R125"}, herr), 0) << herr;
  // With the file gone, any attempt to read it again would fail, so a return of 0 proves that the
  // load was skipped.
  std::filesystem::remove("fluids/R32.FLD");
  EXPECT_EQ(setup({"R32", "R125"}, herr), 0) << "the files were read again";
  EXPECT_EQ(setup({"R32", "R125"}, herr, "NBP"), 0);  // only the reference state changes
  EXPECT_EQ(FLDCONST.nc, 2);
  // Another order is another load: it needs the file again.
  EXPECT_EQ(setup({"R125", "R32"}, herr), kFileOpenFailed);
}

TEST_F(Setup, GergRequestForcesAReloadWithGergCodes) {
  std::string herr;
  ASSERT_EQ(setup({"R32"}, herr), 0) << herr;
  int ierr = 0;
  // Moves the GERG state from 0 to 1, a request still waiting for SETUP. The next SETUP names the
  // same fluid, which would otherwise be skipped, and takes the state to 2.
  GERG08(0, 1, ierr, herr);
  EXPECT_EQ(LIBFLAGS.gergstate, 1);
  // The file has no "FEK" model: it is read twice and loads "FEQ".
  ASSERT_EQ(setup({"R32"}, herr), 0) << herr;
  EXPECT_EQ(LIBFLAGS.gergstate, 2);
  EXPECT_TRUE(LIBFLAGS.gergactive);
  EXPECT_EQ(MODELCODES.code[1][kModelEos], "FEQ");
  EXPECT_EQ(LIBFLAGS.imodel[1], 20);
}

TEST_F(Setup, ComponentCountErrors) {
  std::string herr;
  FileNameList files;
  int ierr = 0;
  for (int nc : {0, 21}) {
    SETUP(nc, files, "HMX.BNC", "DEF", ierr, herr);
    EXPECT_EQ(ierr, kComponentCountOutOfBounds) << nc;
    EXPECT_EQ(trimmed(herr), "[SETUP error 113] Number of components out of bounds.");
    EXPECT_EQ(FLDCONST.nc, 0);
  }
  ModelCodeList codes;
  // Records an expected count of 2, which the one-fluid load below contradicts.
  SETMOD(2, "EOS", "HMX", codes, ierr, herr);
  EXPECT_EQ(setup({"R32"}, herr), kComponentCountMismatch);
  EXPECT_EQ(trimmed(herr), "[SETUP error 114] Number of components does not match value sent to SETMOD.");
  EXPECT_EQ(FLDCONST.nc, 0);
}

TEST_F(Setup, FailedLoadLeavesNothingLoaded) {
  std::string herr;
  ASSERT_EQ(setup({"R32", "R125"}, herr), 0) << herr;
  std::string broken = r125();
  // Spoils only the first molar mass, in the header, and keeps its width of six characters.
  broken.replace(broken.find("120.02 "), 6, "x     ");
  make_file("fluids/R125.FLD", broken);
  // The third name matters: a changed file alone is not noticed, and the two names of the first
  // load would be skipped. Component 1 reads well and component 2 fails, so the tables are half
  // filled when the error comes.
  EXPECT_EQ(setup({"R32", "R125", "R32"}, herr), kFileError);
  EXPECT_TRUE(trimmed(herr).starts_with("[SETUP error 102] Error in file or premature end of file for component 2: R125 (")) << trimmed(herr);
  EXPECT_EQ(FLDCONST.nc, 0);
  EXPECT_EQ(LIBFLAGS.setupresult, 0);
  // Nothing of the half-read load is left in the tables.
  EXPECT_EQ(FLDCONST.wmas[1], 0.0);
  EXPECT_EQ(FLDTEXT.hname[1], "");
  EXPECT_EQ(FLDTEXT.hname[2], "");
  // The cleared value of a critical temperature is 300.0, not zero.
  EXPECT_EQ(FLDCONST.tcrit[2], 300.0);
  EXPECT_EQ(LIBFLAGS.imodel[1], 0);
  // A following good load works.
  make_file("fluids/R125.FLD", r125());
  // These are the names of the first load, but the failure emptied the fluid set, so the files are
  // read again.
  EXPECT_EQ(setup({"R32", "R125"}, herr), 0) << herr;
  EXPECT_EQ(FLDCONST.nc, 2);
}

// Runs a good load, one with a missing second file and two with files cut short, then compares the
// handle counts. The return values are left unchecked because only the handles matter here.
TEST_F(Setup, EveryFileHandleIsReleased) {
  std::string herr;
  const int before = open_handles();
  setup({"R32", "R125"}, herr);
  setup({"R32", "NOSUCH"}, herr);
  make_file("fluids/BAD.FLD", fixture().substr(0, 200));
  setup({"BAD"}, herr);
  // Cuts the text just before this number. The fixture must contain it, since with npos substr()
  // would keep the whole file and the case would no longer end early.
  make_file("fluids/SHORT.FLD", fixture().substr(0, fixture().find("27.4734")));
  setup({"SHORT"}, herr);
  EXPECT_EQ(open_handles(), before);
}

TEST_F(Setup, PseudoPureFlagFollowsTheName) {
  // Same content as R32, so a flag of 1 can only come from the file that the name leads to.
  make_file("fluids/AIR.PPF", fixture());
  std::string herr;
  ASSERT_EQ(setup({"Air"}, herr), 0) << herr;
  EXPECT_EQ(LIBFLAGS.ppfflag[1], 1);
  EXPECT_EQ(FLDTEXT.hfile[1], "fluids/AIR.PPF");
  ASSERT_EQ(setup({"R32"}, herr), 0) << herr;
  EXPECT_EQ(LIBFLAGS.ppfflag[1], 0);
}

TEST_F(Setup, RetiredNameLoadsTheReplacementAndReportsIt) {
  make_file("fluids/R1234ZEE.FLD", fixture());
  std::string herr;
  EXPECT_EQ(setup({"fluids\\R1234ze"}, herr), kFileNameRetired);
  EXPECT_EQ(trimmed(herr), "[SETUP error 901] The file name R1234ZE is no longer valid, please use R1234ZEE instead.");
  EXPECT_EQ(FLDCONST.nc, 1);  // loaded all the same
  EXPECT_EQ(FLDTEXT.hfile[1], "fluids/R1234ZEE.FLD");
  EXPECT_EQ(LIBFLAGS.setupresult, 901);
  std::filesystem::remove("fluids/R1234ZEE.FLD");
  // The skipped load returns 0, so the notice about the retired name is not repeated.
  EXPECT_EQ(setup({"fluids\\R1234ze"}, herr), 0);  // the same call again loads nothing
  EXPECT_EQ(FLDCONST.nc, 1);
}

TEST_F(Setup, OthReferenceThroughSetupIsAWarning) {
  std::string herr;
  // The warning does not stop the load: the fluid is in place with the default reference state.
  EXPECT_EQ(setup({"R32"}, herr, "OTH"), kOtherReferenceNeedsSetref);
  EXPECT_EQ(trimmed(herr),
            "[SETUP warning -105] Must use routine SETREF for (OTH) reference state choice; default (DEF) will "
            "be used.");
  EXPECT_EQ(FLDCONST.nc, 1);
}

TEST_F(Setup, Setup0SplitsTheNames) {
  int ierr = 0;
  std::string herr;
  // A count of 0 lets SETUP0 take the number of fluids from the names; a positive count must match
  // them.
  SETUP0(0, "R32;R125", "HMX.BNC", "DEF", ierr, herr);
  ASSERT_EQ(ierr, 0) << herr;
  EXPECT_EQ(FLDCONST.nc, 2);
  SETUP0(2, "R32;R125;R32", "HMX.BNC", "DEF", ierr, herr);
  EXPECT_EQ(ierr, kFluidNameCount);
  EXPECT_EQ(trimmed(herr), "[SETUP0 error 109] Too many fluid names; additional text sent to routine: R32");
  SETUP0(3, "R32;R125", "HMX.BNC", "DEF", ierr, herr);
  EXPECT_EQ(ierr, kFluidNameCount);
  EXPECT_EQ(trimmed(herr), "[SETUP0 error 109] Insufficient fluid names; n=2.");
  EXPECT_EQ(FLDCONST.nc, 2);  // SETUP was not called
  SETUP0(kSetupReloadLoaded, "R32", "HMX.BNC", "DEF", ierr, herr);  // reload with the loaded count (2) but one name
  EXPECT_EQ(ierr, kFluidNameCount);
  // Unlike the mismatches with an explicit count above, a failed reload request leaves no fluids
  // loaded.
  EXPECT_EQ(FLDCONST.nc, 0);
}

}  // namespace
}  // namespace valmeko
