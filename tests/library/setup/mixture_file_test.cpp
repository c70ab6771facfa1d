/*
 * Loads small mixture files written to a temporary folder and checks the composition, the stored
 * mixture data and the error codes. The fixture's load passes its members to SETMIX, and the tests
 * then compare them with the library's globals. Both outlive a single load, which lets a test show
 * that a failed load leaves the earlier mixture in place.
 */
#include "library/error_sentinel.h"
#include "library/services/message_numbers.h"
#include "library/setup/mixture_file.h"

#include <gtest/gtest.h>

#include <string>

#include "library/setup/fluid_strings.h"
#include "library/setup/setup_blocks.h"
#include "platform/temp_folder.h"
#include "setup_test_state.h"

namespace valmeko {
namespace {

using setup_test::trimmed;

std::string fluids() { return std::string(PROJECT_DATA_DIR) + "/fluids/"; }

// A two-component mixture file of the project's R32 and R125 files.
std::string mixture_text(const std::string& fractions, const std::string& flag = "0") {
  // The second of the four constants, 344.494, is the one read back as MIXFILECMP.tc. The paths
  // are absolute because the test files lie in another folder than the fluids.
  return "R32/R125 test blend\n72.585  344.494  4901.2  6.324\n2\n" + fluids() + "R32.FLD\n" + fluids() +
         "R125.FLD\n" + fractions + "\n" + flag + "\n";
}

class MixtureFile : public setup_test::FreshLibraryInTempFolder {
 protected:
  void load(const std::string& name) {
    // SETMIX replaces this name with a full path, so it is set again before each load; otherwise a
    // second load would start from the first one's result.
    hfmix = "HMX.BNC";
    SETMIX(name, hfmix, "DEF", ncc, files, x, ierr, herr);
  }
  std::string hfmix;
  int ncc = 0;
  FileNameList files;
  CompVec x{};
  int ierr = kErrorNotSet;
  std::string herr;
};

TEST_F(MixtureFile, LoadsItsComponentsAndKeepsTheMixture) {
  make_file("BLEND.MIX", mixture_text("0.697614  0.302386"));
  // The case differs from the file on disk on purpose; the remembered name is upper case without
  // its extension.
  load("blend.MIX");
  ASSERT_EQ(ierr, 0) << herr;
  EXPECT_EQ(ncc, 2);
  EXPECT_EQ(FLDCONST.nc, 2);
  EXPECT_EQ(x[1], 0.697614);
  EXPECT_EQ(MIXFILECMP.x[2], 0.302386);
  EXPECT_EQ(MIXFILECMP.nc, 2);
  EXPECT_EQ(MIXFILECMP.tc, 344.494);
  EXPECT_EQ(hfmix, fluids() + "HMX.BNC");  // beside the component files
  EXPECT_EQ(SETUPREQ.hlastmix, "BLEND");
  std::string hnam, full, hcas;
  // Component 0 asks for the mixture itself, whose name is the title line of the file.
  FLDNAME(0, hnam, full, hcas);
  EXPECT_EQ(trimmed(full), "R32/R125 test blend");
}

TEST_F(MixtureFile, FractionsNotSummingToOneAreNormalised) {
  make_file("BAD.MIX", mixture_text("0.5 0.6"));
  load("BAD.MIX");
  EXPECT_EQ(ierr, kCompositionSumNotOne);
  EXPECT_EQ(trimmed(herr),
            "[SETMIX error 805] The composition of the mixture does not sum to one, further calculation of "
            "properties will result in erroneous values or failure of the routines and/or DLL.");
  // The sum is 1.1, so the fractions become about 0.4545 and 0.5455. The error is reported
  // although the mixture is set up and usable.
  EXPECT_DOUBLE_EQ(x[1], 0.5 / 1.1);
  EXPECT_DOUBLE_EQ(x[2], 0.6 / 1.1);
  EXPECT_EQ(FLDCONST.nc, 2);
  // The sum 1.00005 is close enough to one: no error, and the fractions stay exactly as written
  // instead of being divided.
  make_file("NEAR.MIX", mixture_text("0.50004 0.50001"));
  load("NEAR.MIX");
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(x[1], 0.50004);
}

TEST_F(MixtureFile, FurtherParametersGiveAWarningThatOutranksTheSum) {
  make_file("MORE.MIX", mixture_text("0.5 0.5", "1"));
  load("MORE.MIX");
  EXPECT_EQ(ierr, kMixtureUpdatesIgnored);
  EXPECT_EQ(FLDCONST.nc, 2);
  make_file("BOTH.MIX", mixture_text("0.5 0.6", "1"));
  load("BOTH.MIX");
  EXPECT_EQ(ierr, kMixtureUpdatesIgnored);
  EXPECT_EQ(trimmed(herr), "[SETMIX warning -102] The mixture file contains updated parameters, which have been "
                           "ignored.");
}

TEST_F(MixtureFile, UnreadableFileLeavesTheLoadedMixture) {
  make_file("BLEND.MIX", mixture_text("0.697614  0.302386"));
  load("BLEND.MIX");
  ASSERT_EQ(ierr, 0);
  // The first text breaks off after one of its two component files; the second announces 25
  // components and names none. Both are reported as a failure to open the file.
  for (const char* text : {"R32/R125\n72.585 344.494 4901.2 6.324\n2\nR32.FLD\n", "X\n1 2 3 4\n25\n"}) {
    make_file("SHORT.MIX", text);
    load("SHORT.MIX");
    EXPECT_EQ(ierr, kFileOpenFailed);
    EXPECT_EQ(trimmed(herr), "[SETMIX error 101] Error in opening mixture file: SHORT.MIX");
    EXPECT_EQ(FLDCONST.nc, 2);
    EXPECT_EQ(MIXFILECMP.x[1], 0.697614);
    EXPECT_EQ(SETUPREQ.hlastmix, "BLEND");
  }
  load("MISSING.MIX");
  EXPECT_EQ(ierr, kFileOpenFailed);
}

TEST_F(MixtureFile, ShortFormAddsTheExtension) {
  make_file("blend.mix", mixture_text("0.697614  0.302386"));
  int e = -1;
  SETMIXTURE("  blend", x, e);
  EXPECT_EQ(e, 0) << FLDSTRMOD.herr;
  EXPECT_EQ(x[2], 0.302386);
  EXPECT_EQ(MixtureFileName("R410A.Mix"), "R410A.Mix");
  // The explicit length 10 keeps the null and the text behind it in the string; the name must end
  // at the null.
  EXPECT_EQ(MixtureFileName(std::string("R410A\0junk", 10)), "R410A.mix");
}

}  // namespace
}  // namespace valmeko
