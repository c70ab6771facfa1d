// The thermal-conductivity and critical-enhancement sections of the project's
// fluid files, read by RDTCX and RDTK, against the published coefficients; the
// other layouts and the faults.
#include "library/transport/conductivity_store.h"

#include <gtest/gtest.h>

#include <string>

#include "library/error_sentinel.h"
#include "library/fluid_section_reader.h"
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

// Runs the two readers on two kinds of input: sections of real fluid files, compared with a table
// of coefficients, and short texts built in memory that reach the other layouts. Both readers
// leave their results in shared per-slot tables, so each test prepares the slot, calls a reader
// and then inspects TCXDATA, TKDATA, TKPARMS or TRNCODES. The slot is reused throughout, so a
// check is only meaningful if the value cannot be left over from an earlier read. The last test
// feeds faulty fixtures and checks the error, its message and what was stored before the failure.
constexpr int kSlot = 6;
constexpr std::size_t kI = kSlot;

// Published conductivity correlations: dilute numerator and denominator term
// counts and the first numerator coefficient, background term count and its
// last coefficient; the simplified Olchowy-Sengers enhancement: gamma, R0,
// xi0 (m), Gamma and qD (1/m).
struct ConductivityCase {
  const char* file;
  int n_dilute_num, n_dilute_den;
  double a_first;
  int n_background;
  double b_last;
  double gamma, r0, xi0, big_gamma, qd;
};
constexpr ConductivityCase kCases[] = {
    {"R134A.FLD", 2, 1, -0.0105248, 4, 0.00128672592, 1.239, 1.03, 1.94e-10, 0.0496, 1892020000.0},
    {"R125.FLD", 3, 1, -0.0046082, 10, 0.00211196, 1.239, 1.03, 1.94e-10, 0.0496, 1713900000.0},
    {"PROPANE.FLD", 3, 1, -0.00124778, 10, 0.00616079, 1.239, 1.03, 1.94e-10, 0.0496, 1395410494.88},
    {"ISOBUTAN.FLD", 3, 1, -0.00237901, 10, 0.00520901, 1.239, 1.03, 1.94e-10, 0.0496, 1520540217.5},
    {"R1234YF.FLD", 3, 1, -0.0102778, 10, 0.00336228, 1.239, 1.03, 1.94e-10, 0.0496, 1713796058.2},
    {"R1234ZEE.FLD", 3, 1, -0.0103589, 10, 0.0021019, 1.239, 1.03, 1.94e-10, 0.0496, 1713796058.2},
    {"NITROGEN.FLD", 3, 0, 0.001511, 6, 0.0002672, 1.2415, 1.01, 1.7e-10, 0.055, 2500000000.0},
};

// All rows go through the same slot in turn. A failed ASSERT leaves the whole test, so the files
// after it in the table are not tried; a failed EXPECT lets the loop go on.
TEST(ConductivitySections, EveryProjectFluidWithItsOwnCorrelation) {
  for (const ConductivityCase& c : kCases) {
    SCOPED_TRACE(c.file);
    prepare_slot(kSlot, c.file);
    // Cleared for each file because the slot still holds the previous one's data; the non-zero
    // start expected after RDTK must come from this read.
    TKDATA->limits[kI][1] = 0.0;
    platform::LineReader unit;
    ASSERT_TRUE(open_section(unit, fluid_path(c.file), "TCX", "TC1"));
    int ierr = kErrorNotSet;
    std::string herr;
    RDTCX(unit, kSlot, "TC1", ierr, herr);
    ASSERT_EQ(ierr, 0) << herr;
    EXPECT_EQ(TRNCODES.htk[kI], "TK3");
    EXPECT_EQ(TCXDATA->n1[kI], c.n_dilute_num);
    EXPECT_EQ(TCXDATA->n2[kI], c.n_dilute_den);
    // The background count is kept in two parts, and only their sum is compared with the table.
    EXPECT_EQ(TCXDATA->n3[kI] + TCXDATA->n4[kI], c.n_background);
    EXPECT_TRUE(same_number(TCXDATA->a[kI][1], c.a_first));
    // Numerator, denominator and background terms lie one after another in a, counted from 1, so
    // the sum of the counts is the index of the last background term: 2 + 1 + 4 = 7 for R134A, 3 +
    // 0 + 6 = 9 for nitrogen.
    const auto last = static_cast<std::size_t>(c.n_dilute_num + c.n_dilute_den + c.n_background);
    EXPECT_TRUE(same_number(TCXDATA->a[kI][last], c.b_last));

    ASSERT_TRUE(open_section(unit, fluid_path(c.file), "AUX", "TK3"));
    RDTK(unit, kSlot, "TK3", ierr, herr);
    ASSERT_EQ(ierr, 0) << herr;
    EXPECT_EQ(TKDATA->m1[kI], 9);
    EXPECT_NE(CriticalEnhancementStart(kSlot), 0.0);  // a section has been read for the slot
    EXPECT_TRUE(same_number(TKDATA->c[kI][2], c.gamma));
    EXPECT_TRUE(same_number(TKDATA->c[kI][3], c.r0));
    EXPECT_TRUE(same_number(TKDATA->c[kI][6], c.xi0));
    EXPECT_TRUE(same_number(TKDATA->c[kI][7], c.big_gamma));
    // Taking the reciprocal rounds, so this is compared with a relative tolerance: for nitrogen,
    // 2.5e9 within 2.5e-4.
    EXPECT_NEAR(1.0 / TKDATA->c[kI][8], c.qd, 1e-13 * c.qd);  // the files hold qD^-1
  }
}

platform::LineReader body(const std::string& text) { return platform::LineReader::from_text("crafted.fld", text); }
// The four lines that open each crafted section. They count towards the line numbers checked in
// EnhancementLayouts.
const std::string kLimits = "100\n500\n1000\n20\n";

// Returns only the error code; the values read stay in the tables of kSlot for the caller to
// check.
int read_tcx(const std::string& model, const std::string& text) {
  auto unit = body(text);
  int ierr = kErrorNotSet;
  std::string herr;
  RDTCX(unit, kSlot, model, ierr, herr);
  return ierr;
}

// If lines is given, it receives the reader's line number after the call, which shows how much of
// the text was consumed.
int read_tk(const std::string& model, const std::string& text, int* lines = nullptr) {
  auto unit = body(text);
  int ierr = kErrorNotSet;
  std::string herr;
  RDTK(unit, kSlot, model, ierr, herr);
  if (lines) *lines = unit.line_number();
  return ierr;
}

TEST(ConductivitySections, GeneralLayoutEdgeCases) {
  prepare_slot(kSlot, "CRAFTED");
  // No numerator terms: no reducing line, the two denominator lines are terms 1 and 2;
  // no background terms: straight to the enhancement code.
  ASSERT_EQ(read_tcx("TC1", kLimits + "0 2\n1.5 0\n2.5 1\n0 0\nNUL\n"), 0);
  EXPECT_EQ(TCXDATA->a[kI][2], 2.5);
  EXPECT_EQ(TRNCODES.htk[kI], "NUL");
  // An unknown third character takes this layout too.
  ASSERT_EQ(read_tcx("TCX", kLimits + "1 0\n300 1\n7 0\n1 0\n300 5 1\n8 0 1 0 !comment\nTK9\n"), 0);
  // The dilute term "7 0" takes index 1, so the background term 8 lands at index 2; the text after
  // "!" on its line does no harm.
  EXPECT_EQ(TCXDATA->a[kI][2], 8.0);
  EXPECT_EQ(TCXDATA->dbred[kI], 5.0);
  EXPECT_EQ(TRNCODES.htk[kI], "TK9");
}

TEST(ConductivitySections, OtherLayouts) {
  prepare_slot(kSlot, "CRAFTED");
  ASSERT_EQ(read_tcx("TC0", kLimits + "H2O\n1 0 1 0\n647 17.9 1\n1 0 0 0 1\n2 1 1 0 0\nTK2\n"), 0);
  EXPECT_EQ(TRNCODES.htc0[kI], "H2O");
  // The flag is the fifth number of the first term line, "1 0 0 0 1".
  EXPECT_EQ(TCXDATA->flag[kI][1], 1);
  EXPECT_EQ(TCXDATA->a[kI][2], 2.0);

  std::string tc2 = kLimits + "CI1\n";
  for (int k = 1; k <= 13; ++k) tc2 += std::to_string(k) + "\n";
  ASSERT_EQ(read_tcx("TC2", tc2 + "NUL\n99\n"), 0);  // ends at the "NUL" code
  EXPECT_EQ(TRNCODES.hcitcx[kI], "CI1");
  EXPECT_EQ(TCXDATA->a[kI][13], 13.0);
  // Extends the same 13 coefficients: the code goes in once, before 14, and 17 more numbers follow
  // it, up to index 30.
  for (int k = 14; k <= 30; ++k) tc2 += (k == 14 ? "TK2\n" : "") + std::to_string(k) + "\n";
  ASSERT_EQ(read_tcx("TC2", tc2), 0);
  EXPECT_EQ(TCXDATA->a[kI][30], 30.0);
  EXPECT_EQ(TRNCODES.htk[kI], "TK2");

  // The fourth number, 0.5, goes to t and not to a, so the loop resumes at 4 and each later number
  // still equals its index in a.
  std::string tc3 = kLimits + "1\n2\n3\n0.5\n";
  for (int k = 4; k <= 26; ++k) tc3 += std::to_string(k) + "\n";
  ASSERT_EQ(read_tcx("TC3", tc3 + "NUL\n"), 0);
  EXPECT_EQ(TCXDATA->t[kI][3], 0.5);
  EXPECT_EQ(TCXDATA->a[kI][26], 26.0);

  ASSERT_EQ(read_tcx("TC5", kLimits + "0.45\n250\n0.2 1.5 0\n0\nNUL\n"), 0);
  EXPECT_EQ(TCXDATA->chungRows[kI][1][1], 0.45);  // the parameters stay in row 1
  EXPECT_EQ(TCXDATA->chungRows[kI][1][3], 0.2);

  EXPECT_EQ(read_tcx("TC7", kLimits + "$DG RED SUM:1\n"), kEquationTextError);  // the equation block ends before "$CF"
  // The same header passes once "$CF" and its rows follow.
  EXPECT_EQ(read_tcx("TC7", kLimits + "$DG RED SUM:1\n$CF\n1 1 1 0 0\n2 0 0 0 0\n"), 0);
}

TEST(ConductivitySections, EnhancementLayouts) {
  prepare_slot(kSlot, "CRAFTED");
  int lines = 0;
  // With both counts zero, reading stops at the count line: four limit lines plus one make 5, and
  // "9 9" is left unread.
  ASSERT_EQ(read_tk("TK6", kLimits + "0 0\n9 9\n", &lines), 0);
  EXPECT_EQ(lines, 5);
  // A non-zero second count alone brings in one more line, "1 1", but no coefficient line: the 9
  // stays unread.
  ASSERT_EQ(read_tk("TK6", kLimits + "0 1\n1 1\n9\n", &lines), 0);
  EXPECT_EQ(lines, 6);
  ASSERT_EQ(read_tk("TK6", kLimits + "2 0\n1 1\n0.63\n1.239\n"), 0);
  EXPECT_EQ(TKPARMS->value[kI][2], 1.239);
  ASSERT_EQ(read_tk("TK3", kLimits + "0 0 0\n1 1 1\n", &lines), 0);
  EXPECT_EQ(lines, 5);
  // This layout has four numbers on its reducing line: the second, 9, goes to tk4extra and the
  // last, 1, to lkred.
  ASSERT_EQ(read_tk("TK4", kLimits + "2 0 0\n300 9 5 1\n0.1\n0.2\n"), 0);
  EXPECT_EQ(TKDATA->tk4extra[kI], 9.0);
  EXPECT_EQ(TKDATA->lkred[kI], 1.0);
  EXPECT_EQ(TKDATA->c[kI][2], 0.2);
  // The counts 1 0 2 share one index range: the first term is 1 and the last two are 2 and 3.
  // Index 3 is therefore the line "8 1 5 3 6 0", whose third and fifth numbers are p = 5 and q =
  // 6. The line "200 4" between the groups supplies t2red.
  ASSERT_EQ(read_tk("TK1", kLimits + "1 0 2\n300 5 1\n1 2 3 4 5 1\n200 4\n7 1 2 3 4 0\n8 1 5 3 6 0\n"), 0);
  EXPECT_EQ(TKDATA->e4[kI][1], 5.0);
  EXPECT_EQ(TKDATA->t2red[kI], 200.0);
  EXPECT_EQ(TKDATA->p[kI][3], 5);
  EXPECT_EQ(TKDATA->q[kI][3], 6);
  EXPECT_EQ(read_tk("TK7", kLimits + "$CE RED\n"), kEquationTextError);  // the equation block ends before "$CF"
  EXPECT_EQ(read_tk("TK7", kLimits + "$CE RED\n$CF\n1 1 1 0 0\n"), 0);
}

struct FaultCase {
  const char* fixture;
  const char* kind;
  const char* model;
};
constexpr FaultCase kFaults[] = {
    {"tcx_bad_number.fld", "TCX", "TC1"}, {"tcx_early_end.fld", "TCX", "TC1"}, {"tcx_too_many.fld", "TCX", "TC1"},
    {"tk_bad_number.fld", "AUX", "TK3"},  {"tk_early_end.fld", "AUX", "TK3"},  {"tk_too_many.fld", "AUX", "TK3"},
};

TEST(ConductivitySections, FaultsAreError102ForTheComponent) {
  for (const FaultCase& c : kFaults) {
    SCOPED_TRACE(c.fixture);
    prepare_slot(kSlot, "CRAFTED");
    // Both counts are zeroed because the last check adds them; the reader that does not run
    // contributes 0, so the sum shows what the other one stored.
    TCXDATA->n1[kI] = 0;
    TKDATA->m1[kI] = 0;
    platform::LineReader unit;
    ASSERT_TRUE(open_section(unit, fixture_path(std::string("sections/") + c.fixture), c.kind, c.model));
    // Starts at 0, so the error code has to be set by the reader.
    int ierr = 0;
    std::string herr;
    // Converted to std::string because comparing two char pointers would compare addresses, not
    // text.
    if (std::string(c.kind) == "TCX") {
      RDTCX(unit, kSlot, c.model, ierr, herr);
    } else {
      RDTK(unit, kSlot, c.model, ierr, herr);
    }
    EXPECT_EQ(ierr, kFileError);
    EXPECT_TRUE(platform::trim_right(herr).starts_with("[SETUP error 102] Error in file or premature end of file for component 6: CRAFTED (")) << platform::trim_right(herr);
    // A count within the table is stored before its terms; one over it never is.
    const bool over = std::string(c.fixture).find("too_many") != std::string::npos;
    // Each side is a truth value: the sum must be 0 for the too_many fixtures and non-zero for the
    // other faults, which fail after their count is stored.
    EXPECT_EQ(TCXDATA->n1[kI] + TKDATA->m1[kI] == 0, over);
  }
}

}  // namespace
}  // namespace valmeko
