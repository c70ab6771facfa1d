/*
 * Drives RDPRFL, the reader of a fluid file's Peng-Robinson section, and checks what it leaves in
 * the library's global stores, then the translation estimate of PRVTC and the model switch SETPRM.
 * The reader tests start from main constants unlike those in the data file, so a value taken over
 * can be told from one left alone. PRVTC depends on an earlier read, because it estimates a
 * translation when that read supplied none. SETPRM takes its mode by reference: -1 asks and is
 * overwritten with the mode in force, 0 restores the saved codes.
 */
#include <gtest/gtest.h>

#include <string>

#include "../setup/setup_test_state.h"
#include "library/eos/peng_robinson.h"
#include "library/error_sentinel.h"
#include "library/services/errors.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/model_numbers.h"
#include "library/setup/one_line_changed.h"
#include "library/setup/section_readers.h"
#include "library/setup/setup_blocks.h"
#include "library/setup/setup_hooks.h"
#include "platform/files.h"

namespace valmeko {
namespace {

std::string fixture(const std::string& file) { return std::string(TEST_DATA_DIR) + "/eos/" + file; }

class PengRobinsonSectionTest : public setup_test::FreshLibrary {
 protected:
  void SetUp() override {
    FreshLibrary::SetUp();
    FLDCONST.nc = 1;
    FLDTEXT.hname[1] = "TESTPR";
    FLDCONST.tcrit[1] = 300.0;
    FLDCONST.pcrit[1] = 4000.0;
    FLDCONST.accen[1] = 0.3;
    FLDCONST.dcrit[1] = 6.0;
    FLDCONST.ttpn[1] = 90.0;
    GASCONST.rxgas = 8.0;
    ClearPengRobinsonTerms(1);
    // Cleared so that a 1 found after a read was set by the reader; the faulty files must leave it
    // at 0.
    FLDMISC.prword[1] = 0;
  }
  // A failed ASSERT here returns from this helper, not from the calling test, which then goes on
  // with ierr as it was preset.
  void read(const std::string& file, int mode, int& ierr, std::string& herr, int icomp = 1) {
    platform::LineReader unit(fixture(file));
    ASSERT_TRUE(unit.is_open()) << file;
    RDPRFL(mode, unit, icomp, ierr, herr);
  }
};

TEST_F(PengRobinsonSectionTest, ModelSectionBecomesTheMainConstants) {
  int ierr = kErrorNotSet;
  std::string herr;
  read("pr_section.fld", 0, ierr, herr);
  ASSERT_EQ(ierr, 0) << herr;
  EXPECT_EQ(PRCONST.acnpr[1], 0.1521);
  EXPECT_EQ(PRCONST.tcpr[1], 369.89);
  EXPECT_EQ(PRCONST.pcpr[1], 4251.2);
  EXPECT_EQ(PRCONST.prcoef[1][1], 0.0031);
  EXPECT_EQ(PRCONST.prcoef[1][2], 0.5);
  EXPECT_EQ(FLDMISC.prword[1], 1);
  EXPECT_EQ(FLDCONST.tmeos[1], 85.525);
  EXPECT_EQ(MODELCODES.code[1][kModelCp0], "CPP");
  EXPECT_EQ(FLDCONST.wmas[1], 44.09562);
  EXPECT_EQ(FLDCONST.tcrit[1], 369.89);
  EXPECT_EQ(FLDCONST.pcrit[1], 4251.2);
  EXPECT_EQ(FLDCONST.accen[1], 0.1521);
  EXPECT_EQ(FLDCONST.dcrit[1], 5.0);
  // Two gas constants are kept apart: rfldeos holds the section's own 8.314472, while reos and
  // rxgas get 8.3144598, the latter replacing the fixture's 8.0.
  EXPECT_EQ(FLDCONST.rfldeos[1], 8.314472);
  EXPECT_EQ(FLDCONST.reos[1], 8.3144598);
  EXPECT_EQ(GASCONST.rxgas, 8.3144598);
  EXPECT_EQ(REDPARS.tzred[1], 369.89);
  EXPECT_EQ(REDPARS.rhoz[1], 5.0);
  // The reducing volume is the reciprocal of the reducing density: 1 / 5.0 = 0.2.
  EXPECT_EQ(REDPARS.vzred[1], 0.2);
  EXPECT_EQ(FLDCONST.dtpn[1], 20.6);
  EXPECT_EQ(FLDCONST.ptpn[1], 0.0);
  EXPECT_EQ(FLDCONST.ttpn[1], 90.0);  // left as it was
}

TEST_F(PengRobinsonSectionTest, ConstantsOnlyModeSkipsSixRecordsAndKeepsTheMainConstants) {
  int ierr = kErrorNotSet;
  std::string herr;
  read("pr_section.fld", 1, ierr, herr);
  ASSERT_EQ(ierr, 0) << herr;
  EXPECT_EQ(PRCONST.tcpr[1], 369.89);
  EXPECT_EQ(PRCONST.acnpr[1], 0.1521);
  EXPECT_EQ(PRCONST.prcoef[1][1], 0.0031);
  // The fixture's 300, 6 and 8 survive: in mode 1 the section's critical values go to PRCONST and
  // not to the main constants.
  EXPECT_EQ(FLDCONST.tcrit[1], 300.0);
  EXPECT_EQ(FLDCONST.dcrit[1], 6.0);
  EXPECT_EQ(GASCONST.rxgas, 8.0);
}

TEST_F(PengRobinsonSectionTest, FileWithoutSectionUsesItsMainConstants) {
  // A default-constructed reader has no file open, so mode 2 has to succeed without reading a
  // record.
  platform::LineReader no_file;
  int ierr = kErrorNotSet;
  std::string herr;
  RDPRFL(2, no_file, 1, ierr, herr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(PRCONST.tcpr[1], 300.0);
  EXPECT_EQ(PRCONST.pcpr[1], 4000.0);
  EXPECT_EQ(PRCONST.acnpr[1], 0.3);
}

TEST_F(PengRobinsonSectionTest, TranslationIsEstimatedOnlyWhenTheFileGaveNone) {
  int ierr = kErrorNotSet;
  std::string herr;
  read("pr_no_translation.fld", 0, ierr, herr);
  ASSERT_EQ(ierr, 0) << herr;
  EXPECT_EQ(FLDMISC.prword[1], 0);
  EXPECT_EQ(PRCONST.prcoef[1][1], 0.0);
  PRVTC(1);
  // The estimate is R Tc / Pc times a quartic in the acentric factor: 0.7234 * (-0.00594) gives
  // about -0.0043, which cannot be mistaken for the 0.0031 of pr_section.fld.
  const double w = 0.1521;
  const double expected = 8.3144598 * 369.89 / 4251.2 *
                          (-0.014471 + 0.067498 * w - 0.084852 * w * w + 0.067298 * w * w * w - 0.017366 * w * w * w * w);
  EXPECT_NEAR(PRCONST.prcoef[1][1], expected, 1e-15);

  // This read supplies a translation and sets prword, so the next PRVTC must leave 0.0031 in
  // place.
  read("pr_section.fld", 0, ierr, herr);
  ASSERT_EQ(ierr, 0) << herr;
  PRVTC(1);
  EXPECT_EQ(PRCONST.prcoef[1][1], 0.0031);
  PRVTC(0);   // no such component: nothing happens
  PRVTC(21);
}

TEST_F(PengRobinsonSectionTest, FaultySectionsGiveFileErrorsNamingTheComponent) {
  const char* files[] = {"pr_too_many.fld", "pr_early_end.fld", "pr_bad_number.fld"};
  for (const char* file : files) {
    for (int mode : {0, 1}) {
      // A mark of -1 reveals any write to the coefficient, a zero included.
      PRCONST.prcoef[1].fill(-1.0);
      FLDMISC.prword[1] = 0;
      int ierr = 0;
      std::string herr;
      read(file, mode, ierr, herr);
      EXPECT_EQ(ierr, kFileError) << file << " mode " << mode;
      EXPECT_NE(herr.find("component 1: TESTPR"), std::string::npos) << herr;
      // A count over the 20 coefficients is refused before any coefficient is written.
      EXPECT_EQ(PRCONST.prcoef[1][1], -1.0) << file;
      EXPECT_EQ(FLDMISC.prword[1], 0) << file;
    }
  }
}

// A zero critical density loaded with a reducing volume of infinity; the
// section's critical values are checked in both modes, its limits and molar
// mass when it is the model. pr_section.fld with one line changed:
TEST_F(PengRobinsonSectionTest, ImpossibleConstantsAreRefusedNamingTheLine) {
  // The line number serves twice: it selects the record to replace, and it must reappear in the
  // error text.
  struct Case {
    int mode, line;
    const char* old_start;
    const char* replacement;
    const char* fault;
  };
  const Case cases[] = {
      {0, 2, "650.0 ", "80.0", "upper temperature limit 80.0 is not above the lower limit 85.525"},
      {0, 6, "44.09562 ", "0.0", "molar mass 0.0"},
      {0, 10, "5.0 ", "0.0", "critical density 0.0"},
      {1, 9, "4251.2 ", "-1.0", "critical pressure -1.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    // The text is read under the name pr_section.fld because the message is expected to quote that
    // name with the line.
    auto unit = platform::LineReader::from_text(
        "pr_section.fld", setup_test::one_line_changed(fixture("pr_section.fld"), c.line, c.old_start, c.replacement));
    int ierr = 0;
    std::string herr;
    RDPRFL(c.mode, unit, 1, ierr, herr);
    EXPECT_EQ(ierr, kFileError);
    // The fault and its place are looked for in ERRTXT.hstr2, not in the herr that the call
    // returns.
    EXPECT_NE(ERRTXT.hstr2.find(c.fault), std::string::npos) << ERRTXT.hstr2;
    EXPECT_NE(ERRTXT.hstr2.find("pr_section.fld, line " + std::to_string(c.line)), std::string::npos)
        << ERRTXT.hstr2;
  }
}

TEST_F(PengRobinsonSectionTest, ComponentOutsideTheStoreIsRefused) {
  // The component store runs from 1 to 20, so 0 and 21 are its nearest invalid neighbours.
  for (int icomp : {0, 21}) {
    int ierr = 0;
    std::string herr;
    read("pr_section.fld", 0, ierr, herr, icomp);
    EXPECT_EQ(ierr, kFileError) << icomp;
  }
}

// Component 2 gets another equation code than the rest, so a restore that gave every component the
// same code would fail.
class SetPrmTest : public setup_test::FreshLibrary {
 protected:
  void SetUp() override {
    FreshLibrary::SetUp();
    FLDCONST.nc = 2;
    for (auto& code : SETUPREQ.hreqeos) code.clear();
    for (std::size_t i = 1; i <= kMaxComponents; ++i) {
      MODELCODES.code[i][kModelEos] = "FEQ";
      // The code text and the model number live in separate stores, MODELCODES and LIBFLAGS; both
      // are set so that they agree before the switch.
      SETCMPMOD(static_cast<int>(i), "FEQ");
    }
    MODELCODES.code[2][kModelEos] = "ECS";
    SETCMPMOD(2, "ECS");
    SETMIXMOD("HMX");
  }
  // These stores outlive the test, so codes, numbers and mixture model go back to the standard
  // ones for whatever runs next.
  void TearDown() override {
    for (auto& code : SETUPREQ.hreqeos) code.clear();
    MODELCODES.code = standard_codes();
    LIBFLAGS.imodel.fill(0);
    SETMIXMOD(kStandardModel);
  }
};

TEST_F(SetPrmTest, SwitchQueryAndRestore) {
  int mode = -1;
  SETPRM(mode);
  EXPECT_EQ(mode, 0);

  mode = 2;
  SETPRM(mode);
  EXPECT_EQ(LIBFLAGS.imixmodel, kModelPr);
  EXPECT_EQ(LIBFLAGS.imodel[1], kModelPr);
  // With nc = 2, slot 20 shows that the switch reaches the whole component store and not just the
  // loaded components.
  EXPECT_EQ(LIBFLAGS.imodel[20], kModelPr);
  mode = -1;
  SETPRM(mode);
  EXPECT_EQ(mode, 2);

  // Switching again keeps the codes saved first.
  mode = 3;
  SETPRM(mode);
  EXPECT_EQ(LIBFLAGS.imodel[2], kModelPr3);
  mode = -1;
  SETPRM(mode);
  EXPECT_EQ(mode, 3);

  // Had the step from mode 2 to 3 saved the codes again, the Peng-Robinson codes would come back
  // here instead of FEQ, ECS and HMX.
  mode = 0;
  SETPRM(mode);
  EXPECT_EQ(MODELCODES.code[1][kModelEos], "FEQ");
  EXPECT_EQ(MODELCODES.code[2][kModelEos], "ECS");
  EXPECT_EQ(LIBFLAGS.imodel[2], kModelEcs);
  EXPECT_EQ(LIBFLAGS.imixmodel, kModelHmx);
  EXPECT_EQ(MIXMODEL.heos, "HMX");

  // Nothing saved: restoring changes nothing.
  SETMIXMOD("FEQ");
  SETPRM(mode);
  EXPECT_EQ(MIXMODEL.heos, "FEQ");
}

}  // namespace
}  // namespace valmeko
