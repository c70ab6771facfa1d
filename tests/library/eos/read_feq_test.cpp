/*
 * Reads Helmholtz equation sections with RDFEQ, directly or through SETUP, and compares the stored
 * term counts, coefficients and constants with published values and small fixtures. Terms sit in
 * one numbered sequence per slot, first block, then second, then third, so the block counts decide
 * where a coefficient is found. Further tests cover the choice between the file's gas constant and
 * the standard one, and the state left after a failed read. Library state is global, so tests
 * depend on the fixture's reset and set fluid codes after it.
 */
#include <gtest/gtest.h>

#include <string>

#include "../setup/setup_test_state.h"
#include "library/eos/feq_loader.h"
#include "library/eos/feq_terms.h"
#include "library/eos/phihlm.h"
#include "library/services/errors.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/fluid_codes.h"
#include "library/setup/section_readers.h"
#include "library/setup/setup.h"
#include "library/setup/setup_blocks.h"
#include "platform/fixed_text.h"

namespace valmeko {
namespace {

using feq_test::load_fixture;
using feq_test::load_fluid;

// Starts from a single fluid with no fluid code and the standard gas constant, the state in which
// the file's own constant is not used. The base class reset has to run first, or it could undo
// these settings. The name in slot 1 is the one error messages are expected to quote.
class ReadFeqTest : public setup_test::FreshLibrary {
 protected:
  void SetUp() override {
    FreshLibrary::SetUp();
    FLDCONST.nc = 1;
    FLDCONST.ifluidid.fill(0);
    FLDTEXT.hname[1] = "TESTFLUID";
    LIBFLAGS.rownfile = false;
    LIBFLAGS.runiform = true;
    GASCONST.rxgas = kStandardGasConstant;
  }
};

// Term counts and the first and last coefficients of the published equations of state.
struct PublishedEos {
  const char* file;
  // In the listed fluids the second block holds Gaussian terms only, so the same number is
  // expected for nfeqcrt and nfeqgauss.
  int first_block;
  int second_block;
  double first;
  // Sits at index first_block + second_block; for R125 that is 15 + 3 = 18. A miscounted or
  // shifted block therefore shows up here.
  double last;
  double gas_constant;  // J/(mol K), as published
  double tred;          // K
  double rhored;        // mol/dm3
  bool general;         // Gaussian exponents other than squares
};

const PublishedEos kPublished[] = {
    {"R134A.FLD", 21, 0, 0.05586817, -0.0001285458, 8.314471, 374.18, 4.978830171, false},
    {"R32.FLD", 19, 0, 1.046634, 0.8263017, 8.314471, 351.255, 8.1500846, false},
    {"R125.FLD", 15, 3, 5.28076, 0.02296658, 8.314472, 339.173, 4.779, true},
    {"R143A.FLD", 17, 0, 7.7736443, 0.0049080492, 8.314472, 345.857, 5.12845, false},
    {"R1234YF.FLD", 10, 7, 0.0340387, -0.3141002, 8.314462618, 367.85, 4.18, false},
    {"R1234ZEE.FLD", 10, 6, 0.03982797, -0.008798793, 8.314472, 382.513, 4.29, false},
    {"R22.FLD", 35, 0, 0.0695645445236, -0.00178930036389, 8.31451, 369.295, 6.05822, false},
    {"PROPANE.FLD", 11, 7, 0.042910051, -0.017486824, 8.314472, 369.89, 5.0, false},
    {"ISOBUTAN.FLD", 23, 2, 2.0686820727966, -0.0053001044558079, 8.314472, 407.81, 3.879756788283995, false},
    {"NITROGEN.FLD", 32, 4, 0.924803575275, 2627.67566274, 8.31451, 126.192, 11.183901464580623, false},
};

TEST_F(ReadFeqTest, ProjectFluidFilesHoldThePublishedTerms) {
  for (const PublishedEos& eos : kPublished) {
    SCOPED_TRACE(eos.file);
    int ierr = 0;
    std::string herr;
    // The section is read without SETUP, with the fluid codes cleared by the fixture. That is why
    // even nitrogen is expected to end with the standard gas constant here, while the SETUP test
    // below expects 8.31451.
    load_fluid(eos.file, 1, ierr, herr);
    ASSERT_EQ(ierr, 0) << herr;
    const int n = eos.first_block + eos.second_block;
    EXPECT_EQ(FEQTERMS->nfeqpoly[1], eos.first_block);
    EXPECT_EQ(FEQTERMS->nfeqcrt[1], eos.second_block);
    EXPECT_EQ(FEQTERMS->nfeqblk3[1], 0);
    EXPECT_EQ(FEQTERMS->nfeqterms[1], n);
    EXPECT_EQ(FEQTERMS->nfeqna[1], 0);
    EXPECT_EQ(FEQTERMS->nfeqgauss[1], eos.second_block);
    // Exact comparison is intended: a decimal number in the file must become the same double as
    // the literal in the table.
    EXPECT_EQ(FEQTERMS->afeq[1][1], eos.first);
    EXPECT_EQ(FEQTERMS->afeq[1][n], eos.last);
    EXPECT_EQ(FEQTERMS->lfeqgen[1], eos.general);
    EXPECT_EQ(FLDCONST.rfldeos[1], eos.gas_constant);
    EXPECT_EQ(REDPARS.tzred[1], eos.tred);
    EXPECT_EQ(REDPARS.rhoz[1], eos.rhored);
    EXPECT_DOUBLE_EQ(REDPARS.vzred[1], 1.0 / eos.rhored);
    EXPECT_EQ(MODELCODES.code[1][kModelCp0], "CPP");
    EXPECT_EQ(FLDCONST.dtpv[1], 0.0);
    // No project fluid has a fluid code that keeps its file's gas constant.
    EXPECT_EQ(FLDCONST.reos[1], kStandardGasConstant);
    EXPECT_EQ(GASCONST.rxgas, kStandardGasConstant);
  }
}

// The set-up positions each file at its section and hands it to the reader.
TEST_F(ReadFeqTest, SetupReadsTheSectionOfEveryProjectFluid) {
  for (const PublishedEos& eos : kPublished) {
    SCOPED_TRACE(eos.file);
    FileNameList files;
    files[1] = feq_test::project_fluid(eos.file);
    int ierr = 0;
    std::string herr;
    SETUP(1, files, "", "DEF", ierr, herr);
    // Only a positive code counts as failure; zero and negative codes let the test go on.
    ASSERT_LE(ierr, 0) << herr;
    const int n = eos.first_block + eos.second_block;
    EXPECT_EQ(FEQTERMS->nfeqterms[1], n);
    EXPECT_EQ(FEQTERMS->afeq[1][1], eos.first);
    EXPECT_EQ(FEQTERMS->afeq[1][n], eos.last);
    EXPECT_EQ(REDPARS.tzred[1], eos.tred);
    // Nitrogen's fluid code is one of those that keep the file's gas constant.
    const bool own = std::string(eos.file) == "NITROGEN.FLD";
    EXPECT_EQ(GASCONST.rxgas, own ? eos.gas_constant : kStandardGasConstant);
  }
}

TEST_F(ReadFeqTest, R134aConstantsAndFirstBlockLayout) {
  int ierr = 0;
  std::string herr;
  // Slot 3 is used although nc is 1, which shows that the constants go to the slot asked for and
  // not to the first one.
  load_fluid("R134A.FLD", 3, ierr, herr);
  ASSERT_EQ(ierr, 0) << herr;
  EXPECT_EQ(FLDCONST.tmeos[3], 169.85);
  EXPECT_EQ(FLDCONST.txeos[3], 455.0);
  EXPECT_EQ(FLDCONST.peos[3], 70000.0);
  EXPECT_EQ(FLDCONST.wmas[3], 102.032);
  EXPECT_EQ(FLDCONST.tcrit[3], 374.21);
  EXPECT_EQ(FLDCONST.pcrit[3], 4059.28);
  EXPECT_EQ(FLDCONST.dcrit[3], 5.017053);
  EXPECT_EQ(FLDCONST.accen[3], 0.32684);
  // Published term 21: n = -0.0001285458, t = 50, d = 10, l = 4.
  EXPECT_EQ(FEQTERMS->tifeq[3][21], 50.0);
  EXPECT_EQ(FEQTERMS->difeq[3][21], 10.0);
  EXPECT_EQ(FEQTERMS->ldlifeq[3][21], 4);
  EXPECT_EQ(FEQTERMS->gfeq[3][21], 1.0);
  // The largest density exponent inside the exponentials, reached by term 21 with l = 4.
  EXPECT_EQ(FEQTERMS->maxlfeq[3], 4);
}

TEST_F(ReadFeqTest, GeneralFixtureLayout) {
  int ierr = 0;
  std::string herr;
  load_fixture("feq_general.fld", 1, ierr, herr);
  ASSERT_EQ(ierr, 0) << herr;
  const FeqTerms& f = *FEQTERMS;
  // The counts fix the index ranges used below: terms 1 to 5 are the first block, 6 to 8 the
  // second and 9 the third, 5 + 3 + 1 = 9.
  EXPECT_EQ(f.nfeqpoly[1], 5);
  EXPECT_EQ(f.nfeqcrt[1], 3);
  EXPECT_EQ(f.nfeqblk3[1], 1);
  EXPECT_EQ(f.nfeqterms[1], 9);
  EXPECT_EQ(f.nfeqgauss[1], 3);
  EXPECT_EQ(f.nfeqna[1], 0);
  EXPECT_TRUE(f.lfeqgen[1]);
  EXPECT_EQ(f.maxlfeq[1], 3);
  // Five numbers per first-block line: g is read.
  EXPECT_EQ(f.gfeq[1][1], 5.0);
  EXPECT_EQ(f.gfeq[1][3], 1.3);
  // l = 1.7 is kept as read and used as 1.
  EXPECT_EQ(f.dlifeq[1][2], 1.7);
  EXPECT_EQ(f.ldlifeq[1][2], 1);
  EXPECT_EQ(f.gfeq[1][6], 0.0);
  EXPECT_EQ(f.p5feq[1][7], 2.5);
  EXPECT_EQ(f.p10feq[1][9], 0.5);
  // A third-block line whose 12th number is 0 has form 1; other blocks have no form.
  EXPECT_EQ(f.formfeq[1][9], 1);
  EXPECT_EQ(f.formfeq[1][6], 0);
  EXPECT_EQ(f.formfeq[1][1], 0);
}

TEST_F(ReadFeqTest, CountRecordEndedBySlashHasNoThirdBlock) {
  int ierr = 0;
  std::string herr;
  load_fixture("feq_slash_counts.fld", 1, ierr, herr);
  ASSERT_EQ(ierr, 0) << herr;
  // A slash ends a list-directed record early, and the count it cuts off must read as 0 rather
  // than keep an old value.
  EXPECT_EQ(FEQTERMS->nfeqblk3[1], 0);
  EXPECT_EQ(FEQTERMS->nfeqterms[1], 3);
  // Four numbers per first-block line (k1 = 4): g = 1.
  EXPECT_EQ(FEQTERMS->gfeq[1][2], 1.0);
  EXPECT_FALSE(FEQTERMS->lfeqgen[1]);
}

TEST_F(ReadFeqTest, NonanalyticLinesAreCountedAtTheEndOfTheSecondBlock) {
  int ierr = 0;
  std::string herr;
  load_fixture("feq_nonanalytic.fld", 1, ierr, herr);
  ASSERT_EQ(ierr, 0) << herr;
  // The second block's count includes both kinds: 1 Gaussian and 3 nonanalytic terms make 4.
  // Nonanalytic lines have to come last; a Gaussian line after them is refused, as the faulty-file
  // test shows.
  EXPECT_EQ(FEQTERMS->nfeqcrt[1], 4);
  EXPECT_EQ(FEQTERMS->nfeqna[1], 3);
  EXPECT_EQ(FEQTERMS->nfeqgauss[1], 1);
  EXPECT_EQ(FEQTERMS->p12feq[1][6], 2.2);
}

// The section of feq_general.fld with another gas constant, read from memory.
void load_with_gas_constant(const std::string& r, int icomp, int& ierr, std::string& herr) {
  // The whole line marked "!gas constant" is replaced by r, so r must be a complete record; the
  // other lines are copied unchanged.
  platform::LineReader file(feq_test::eos_fixture("feq_general.fld"));
  std::string text, line;
  while (file.read_line(line)) text += (line.find("!gas constant") != std::string::npos ? r : line) + "\n";
  platform::LineReader unit = platform::LineReader::from_text("gas.fld", text);
  RDFEQ(unit, icomp, ierr, herr);
}

TEST_F(ReadFeqTest, GasConstantOfTheFileOnlyForListedFluidCodes) {
  struct Case {
    const char* r;
    int fluid_code;
    int slot;
    double reos;
    bool uniform;
  };
  // The threshold is on the difference from 8.3144598: 8.314472 is 1.22e-5 away and counts as a
  // different constant, while 8.3144600 is 2e-7 away and is replaced by the standard value even
  // for a listed fluid.
  const Case cases[] = {
      {"8.314472", kNoFluidCode, 1, kStandardGasConstant, true},     // fluid code not listed
      {"8.314472", kFluidNitrogen, 1, 8.314472, false},              // listed: the file's value is kept
      {"8.3144600", kFluidNitrogen, 1, kStandardGasConstant, true},  // within 8e-6 of the standard value
      {"8.314472", kFluidNitrogen, 21, 8.314472, false},             // a reference fluid keeps it too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.r) + " code " + std::to_string(c.fluid_code) + " slot " + std::to_string(c.slot));
    // Each case needs a fresh state: the second one leaves runiform false, which would spoil the
    // third, where true is expected.
    SetUp();
    // Must follow SetUp, which clears the fluid codes.
    FLDCONST.ifluidid[static_cast<std::size_t>(c.slot)] = c.fluid_code;
    int ierr = 0;
    std::string herr;
    load_with_gas_constant(c.r, c.slot, ierr, herr);
    ASSERT_EQ(ierr, 0) << herr;
    const std::size_t s = static_cast<std::size_t>(c.slot);
    EXPECT_EQ(FLDCONST.reos[s], c.reos);
    EXPECT_EQ(FLDCONST.reossav[s], c.reos);
    EXPECT_EQ(LIBFLAGS.runiform, c.uniform);
    EXPECT_EQ(LIBFLAGS.rownfile, !c.uniform);
    // Only a pure fluid in slot 1 sets the gas constant of the composition.
    EXPECT_EQ(GASCONST.rxgas, c.slot == 1 ? c.reos : kStandardGasConstant);
  }
}

TEST_F(ReadFeqTest, FaultyFilesGiveErrorsNamingTheComponent) {
  struct Case {
    const char* fixture;
    int ierr;
    const char* text;
    // Text expected in the stored error detail; for file errors it must also appear in the
    // returned message, which the last case does not require.
    const char* detail;
  };
  const Case cases[] = {
      {"feq_bad_number.fld", kFileError,
       "[SETUP error 102] Error in file or premature end of file for component 1: TESTFLUID", "line 6"},
      {"feq_early_end.fld", kFileError,
       "[SETUP error 102] Error in file or premature end of file for component 1: TESTFLUID", "feq_early_end.fld"},
      {"feq_too_many_terms.fld", kFileError,
       "[SETUP error 102] Error in file or premature end of file for component 1: TESTFLUID", "56 terms"},
      {"feq_huge_count.fld", kFileError,
       "[SETUP error 102] Error in file or premature end of file for component 1: TESTFLUID", "line 15"},
      {"feq_negative_count.fld", kFileError,
       "[SETUP error 102] Error in file or premature end of file for component 1: TESTFLUID", "line 15"},
      {"feq_gauss_after_nonanalytic.fld", kFileError,
       "[SETUP error 102] Error in file or premature end of file for component 1: TESTFLUID", "line 18"},
      {"feq_huge_exponent.fld", kFileError,
       "[SETUP error 102] Error in file or premature end of file for component 1: TESTFLUID", "line 17"},
      {"feq_bad_form.fld", kFileError,
       "[SETUP error 102] Error in file or premature end of file for component 1: TESTFLUID", "line 17"},
      {"feq_missing_term.fld", kTooFewEosTerms, "[SETFEQ error 116] Insufficient terms in EOS for component 1.", "end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    // A loaded slot beside the one read must stay as it is.
    FEQTERMS->afeq[2][1] = 123.0;
    // The last element of the slot read is a second marker. It must survive too, so a file with
    // too many terms may not be written up to the end of the array before it is refused.
    FEQTERMS->afeq[1][kMaxEosTerms] = -7.0;
    int ierr = 0;
    std::string herr;
    load_fixture(c.fixture, 1, ierr, herr);
    EXPECT_EQ(ierr, c.ierr);
    const std::string message(platform::trim_right(herr));
    EXPECT_TRUE(message.starts_with(c.text)) << message;
    // Where the reading stopped is kept with the error record, and a file error says it.
    EXPECT_NE(ERRTXT.hstr2.find(c.detail), std::string::npos) << ERRTXT.hstr2;
    if (c.ierr == kFileError) {
      EXPECT_NE(message.find(c.detail), std::string::npos) << message;
    }
    // The slot holds no terms after a failed read.
    EXPECT_EQ(FEQTERMS->nfeqterms[1], 0);
    // With a count of zero the evaluation yields 0, so coefficients left from a partly read
    // section cannot enter a result.
    EXPECT_EQ(PHIHLM(1, 0, 1, 1.2, 0.5), 0.0);
    EXPECT_EQ(FEQTERMS->afeq[2][1], 123.0);
    EXPECT_EQ(FEQTERMS->afeq[1][kMaxEosTerms], -7.0);
  }
}

TEST_F(ReadFeqTest, EmptiedStoreHoldsNoTerms) {
  int ierr = 0;
  std::string herr;
  load_fluid("R134A.FLD", 1, ierr, herr);
  ASSERT_EQ(ierr, 0) << herr;
  // Proves that the slot did give a value at this state, so the zero after emptying is a real
  // change.
  EXPECT_NE(PHIHLM(1, 0, 0, 1.2, 0.5), 0.0);
  EmptyHelmholtzTerms();
  EXPECT_EQ(FEQTERMS->nfeqterms[1], 0);
  EXPECT_EQ(PHIHLM(1, 0, 0, 1.2, 0.5), 0.0);
}

TEST_F(ReadFeqTest, SlotOutsideTheStoreIsAnError) {
  for (int icomp : {0, -3, 42}) {
    platform::LineReader unit(feq_test::eos_fixture("feq_general.fld"));
    int ierr = 0;
    std::string herr;
    RDFEQ(unit, icomp, ierr, herr);
    EXPECT_EQ(ierr, kFileError) << icomp;
    EXPECT_EQ(unit.line_number(), 0);
  }
}

}  // namespace
}  // namespace valmeko
