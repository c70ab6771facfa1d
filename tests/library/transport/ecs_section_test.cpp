// The extended-corresponding-states transport sections of the project's fluid
// files, read by RDTRN, against the published coefficients; the reference-fluid
// name, the version-dependent lines and the faults.
#include "library/transport/ecs_store.h"

#include <gtest/gtest.h>

#include <string>

#include "library/error_sentinel.h"
#include "library/fluid_section_reader.h"
#include "library/services/errors.h"
#include "library/services/message_numbers.h"
#include "library/setup/section_readers.h"
#include "library/setup/setup_blocks.h"
#include "platform/fixed_text.h"

namespace valmeko {
namespace {

using section_test::fixture_path;
using section_test::fluid_path;
using section_test::open_section;
using section_test::prepare_slot;
using section_test::same_number;

// Reads corresponding-states sections with RDTRN, first from real fluid files against a table of
// coefficients, then from crafted texts that vary one feature at a time. The reader returns the
// reference file name and its equation code, and writes the rest to ECSTRN, TRNCODES and
// MODELCODES, where the tests look for it. Model codes of the reference fluid go to slots other
// than the component's own, so those checks use a different index. Slots are prepared before
// reading, since the tables outlive each test.
constexpr int kSlot = 7;
constexpr std::size_t kI = kSlot;
// The reference fluid's codes are looked up 20 slots above the component: 27 for component 7.
constexpr std::size_t kReference = kSlot + 20;

// Published corresponding-states models: reference fluid, Lennard-Jones sigma
// (nm) and epsilon/k (K), internal-factor terms (count, first and last
// coefficient), viscosity shape factor (count, first coefficient) and
// conductivity shape factor (count, first coefficient).
struct EcsCase {
  const char* file;
  const char* reference;
  double sigma, epsk;
  int n_fint;
  double fint_first, fint_last;
  int n_psi;
  double psi_first;
  int n_chi;
  double chi_first;
};
// Where a count is 0, the coefficients beside it are only fillers and are not compared.
constexpr EcsCase kCases[] = {
    {"R32.FLD", "PROPANE.FLD", 0.4098, 289.65, 2, 0.000436654, 1.78134e-06, 3, 0.7954, 2, 1.2942},
    {"R143A.FLD", "R134A.FLD", 0.5025, 267.1, 2, 0.0010066, 1.3729e-06, 2, 1.134, 4, 1.1779},
    {"R22.FLD", "R134A.FLD", 0.4666, 284.72, 2, 0.00077817, 1.2536e-06, 2, 1.106, 2, 1.075},
    {"R1234YF.FLD", "R134A.FLD", 0.5327999999999999, 281.14, 0, 0.0, 0.0, 3, 0.17682139, 0, 0.0},
    {"R1234ZEE.FLD", "R134A.FLD", 0.5017, 292.11, 0, 0.0, 0.0, 3, 0.72309634, 0, 0.0},
};

struct Result {
  int ierr = kErrorNotSet;
  std::string herr, file, code;
};

// Starts from a fresh Result, so a name or code from an earlier call cannot satisfy a check. The
// reader is taken by non-const reference, so callers must keep it in a named variable.
Result read(platform::LineReader& unit, int slot = kSlot) {
  Result r;
  RDTRN(unit, slot, r.file, r.code, r.ierr, r.herr);
  return r;
}

TEST(EcsSection, EveryProjectFluidWithCorrespondingStates) {
  for (const EcsCase& c : kCases) {
    SCOPED_TRACE(c.file);
    prepare_slot(kSlot, c.file);
    platform::LineReader unit;
    ASSERT_TRUE(open_section(unit, fluid_path(c.file), "TRN", "ECS"));
    const Result r = read(unit);
    ASSERT_EQ(r.ierr, 0) << r.herr;
    EXPECT_EQ(r.file, c.reference);
    EXPECT_EQ(r.code, "FEQ");
    // The viscosity code is checked in the reference slot and the conductivity code in the mixture
    // reference slot, so both destinations are covered.
    EXPECT_EQ(MODELCODES.code[kReference][kModelEta], "VS1");
    EXPECT_EQ(MODELCODES.code[kMixtureReferenceSlot][kModelTcx], "TC1");
    EXPECT_EQ(TRNCODES.htkecs[kI], "TK3");
    EXPECT_EQ(ECSTRN->etaDilFactor[kI], 1.0);
    EXPECT_EQ(ECSTRN->ljMode[kI], 1);
    EXPECT_TRUE(same_number(ECSTRN->ljSigma[kI], c.sigma));
    EXPECT_TRUE(same_number(ECSTRN->ljEpsk[kI], c.epsk));
    ASSERT_EQ(ECSTRN->fintTerms[kI], c.n_fint);
    if (c.n_fint > 0) {
      EXPECT_TRUE(same_number(ECSTRN->fintTerm[kI][1][1], c.fint_first));
      // Terms are counted from 1, so the count itself is the index of the last term.
      EXPECT_TRUE(same_number(ECSTRN->fintTerm[kI][static_cast<std::size_t>(c.n_fint)][1], c.fint_last));
    }
    ASSERT_EQ(ECSTRN->psiTerms[kI], c.n_psi);
    EXPECT_TRUE(same_number(ECSTRN->psiTerm[kI][1][1], c.psi_first));
    ASSERT_EQ(ECSTRN->chiTerms[kI], c.n_chi);
    if (c.n_chi > 0) {
      EXPECT_TRUE(same_number(ECSTRN->chiTerm[kI][1][1], c.chi_first));
    }
  }
}

platform::LineReader body(const std::string& text) { return platform::LineReader::from_text("crafted.fld", text); }
const std::string kLimits = "100\n500\n1000\n20\n";
// Placed after the model codes, and after the dilute-gas lines where the layout has them.
const std::string kTail = "1\n0.5\n300\n";  // Lennard-Jones mode, sigma, epsilon/k

TEST(EcsSection, ReferenceNameMustBeBare) {
  prepare_slot(kSlot, "CRAFTED");
  auto plain =
      body(kLimits + "   FEQ r134a.fld   !reference fluid\nVS1\nTC1\nNUL\n" + kTail + "0\n0 0 0\n0 0 0\nNUL\n");
  Result r = read(plain);
  EXPECT_EQ(r.ierr, 0);
  EXPECT_EQ(r.code, "FEQ");  // leading blanks dropped before the code
  EXPECT_EQ(r.file, "r134a.fld");
  EXPECT_EQ(TRNCODES.htkecs[kI], "NUL");

  for (const char* name : {"../secret/R134A.FLD", "/etc/passwd", "c:\\fluids\\R134A.FLD"}) {
    SCOPED_TRACE(name);
    // Cleared for each name, because the one before has already set the pending code and would
    // make the check below pass by itself.
    ERRCMN.ierrpend = 0;
    auto unit = body(kLimits + "FEQ " + name + "\nVS1\nTC1\nNUL\n" + kTail + "0\n0 0 0\n0 0 0\nNUL\n");
    r = read(unit);
    EXPECT_EQ(r.ierr, 0);         // the section itself is sound
    EXPECT_EQ(r.file, "");        // but no such reference fluid is loaded
    EXPECT_EQ(ERRCMN.ierrpend, kReferenceFileMissing);  // the set-up reports it as a warning
  }
}

TEST(EcsSection, LinesThatDependOnTheFileVersion) {
  prepare_slot(kSlot, "CRAFTED", 5.0);
  // At version 5.0 the tail follows "TC1" directly, and no internal-factor count comes before the
  // shape factors: "1 0 0" is already the viscosity count line and "2 0 0 0" its term.
  auto old = body(kLimits + "FEQ N2.FLD\nVS1\nTC1\n" + kTail + "1 0 0\n2 0 0 0\n0 0 0\nTK6\n");
  Result r = read(old);
  ASSERT_EQ(r.ierr, 0) << r.herr;
  EXPECT_EQ(ECSTRN->fintTerms[kI], 0);
  EXPECT_EQ(ECSTRN->psiTerm[kI][1][1], 2.0);
  EXPECT_EQ(TRNCODES.htkecs[kI], "TK6");

  prepare_slot(kSlot, "CRAFTED", 10.0);
  // At version 10.0 a code line follows "TC1"; with "CI1" it is followed by the factor 1.25,
  // whereas "NUL" in the other texts has no such line. The single "0" after the tail is the
  // internal-factor count.
  auto factor = body(kLimits + "FEQ N2.FLD\nVS1\nTC1\nCI1\n1.25\n" + kTail +
                     "0\n1 1 0\n3 0 0 0\n0.9 0.5 0 0\n0 0 0\nNUL\n");
  r = read(factor);
  ASSERT_EQ(r.ierr, 0) << r.herr;
  EXPECT_EQ(ECSTRN->etaDilFactor[kI], 1.25);
  EXPECT_EQ(ECSTRN->psiAltTerms[kI], 1);
  // One main term takes index 1, so the alternative term "0.9 0.5 0 0" is at index 2 and its
  // second number is 0.5.
  EXPECT_EQ(ECSTRN->psiTerm[kI][2][2], 0.5);  // the switch line follows the main terms

  // A reference fluid's own section reaches only the mixture reference slot.
  prepare_slot(27, "REFERENCE");
  // VS9 and TC9 differ from the codes used in the other tests, so finding VS9 shows that this read
  // wrote it.
  auto own = body(kLimits + "FEQ N2.FLD\nVS9\nTC9\nNUL\n" + kTail + "0\n0 0 0\n0 0 0\nNUL\n");
  r = read(own, 27);
  ASSERT_EQ(r.ierr, 0);
  EXPECT_EQ(MODELCODES.code[kMixtureReferenceSlot][kModelEta], "VS9");
}

TEST(EcsSection, FaultsAreError102ForTheComponent) {
  for (const char* fixture : {"trn_bad_number.fld", "trn_early_end.fld", "trn_too_many.fld"}) {
    SCOPED_TRACE(fixture);
    prepare_slot(kSlot, "CRAFTED");
    // Zeroed so that a non-zero count afterwards can only come from this read.
    ECSTRN->psiTerms[kI] = 0;
    platform::LineReader unit;
    ASSERT_TRUE(open_section(unit, fixture_path(std::string("sections/") + fixture), "TRN", "ECS"));
    const Result r = read(unit);
    EXPECT_EQ(r.ierr, kFileError);
    EXPECT_TRUE(platform::trim_right(r.herr).starts_with("[SETUP error 102] Error in file or premature end of file for component 7: CRAFTED (")) << platform::trim_right(r.herr);
    const bool over = std::string(fixture) == "trn_too_many.fld";
    // The count must still be 0 only for the too_many fixture; the other two fail after a count
    // has been stored.
    EXPECT_EQ(ECSTRN->psiTerms[kI] == 0, over);
  }
  prepare_slot(kSlot, "CRAFTED");
  // The text stops where the conductivity code should follow "VS1"; a missing code line is the
  // same file error as a missing number.
  auto early = body(kLimits + "FEQ N2.FLD\nVS1\n");  // the file ends at a code line
  EXPECT_EQ(read(early).ierr, kFileError);
}

}  // namespace
}  // namespace valmeko
