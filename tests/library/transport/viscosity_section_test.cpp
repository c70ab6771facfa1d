// The viscosity sections of the project's fluid files, read by RDETA, against
// the published coefficients; the storage order of the term groups; the other
// section layouts and the faults.
#include "library/transport/viscosity_store.h"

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

constexpr int kSlot = 5;
constexpr std::size_t kI = kSlot;

double a_at(ViscosityGroup g, std::size_t k) { return VISCCOEF->a[kI][ViscosityGroupStart(kI, g) + k - 1]; }

// Published viscosity correlations: collision-integral model, Lennard-Jones
// sigma (nm) and epsilon/k (K), initial-density terms (count, last b and t),
// close-packed density (terms: g, and for R134a the two further terms of its
// denominator p; first g), simple-polynomial terms (count,
// first and last a) and the rational numerator f.
struct ViscosityCase {
  const char* file;
  const char* ci;
  double sigma, epsk;
  int n_initial;
  double b_last, tb_last;
  int n_close_packed;
  double g_first;
  int n_poly;
  double a_first, a_last, f;
};
constexpr ViscosityCase kCases[] = {
    {"R134A.FLD", "CI1", 0.46893199999999996, 299.363, 9, -0.34664158, -5.5, 3, 3.163695636, 6, -2.06900719e-05, -3.51593275e-06, 0.00021476332},
    {"R125.FLD", "CI0", 0.5235, 237.077, 9, -0.34664158, -5.5, 2, 3.033797, 2, 5.677448e-06, -5.096662e-06, 0.0001412564},
    {"PROPANE.FLD", "CI1", 0.49748000000000003, 263.88, 9, -0.34664158, -5.5, 2, 2.50053938863, 12, 3.59873030195e-05, -1.43971968187e-05, 0.00161688405374},
    {"ISOBUTAN.FLD", "CI1", 0.46445, 307.55, 9, -0.34664158, -5.5, 2, 2.33859774637, 12, 0.000103511763411, -2.1396018405e-05, 0.0019403760699},
    {"NITROGEN.FLD", "CI1", 0.36560000000000004, 98.94, 0, 0.0, 0.0, 0, 1.0, 5, 1.072e-05, 4.62e-06, 0.0},
};

TEST(ViscositySection, EveryProjectFluidWithItsOwnCorrelation) {
  for (const ViscosityCase& c : kCases) {
    SCOPED_TRACE(c.file);
    prepare_slot(kSlot, c.file);
    platform::LineReader unit;
    ASSERT_TRUE(open_section(unit, fluid_path(c.file), "ETA", "VS1"));
    int ierr = kErrorNotSet;
    std::string herr;
    RDETA(unit, kSlot, "VS1", ierr, herr);
    ASSERT_EQ(ierr, 0) << herr;
    EXPECT_EQ(TRNCODES.hcieta[kI], c.ci);
    EXPECT_EQ(platform::trim_right(TRNCODES.hetaend[kI]), "NUL");
    EXPECT_TRUE(same_number(TRNVARS.sigma[kI], c.sigma));
    EXPECT_TRUE(same_number(TRNVARS.epsk[kI], c.epsk));
    EXPECT_EQ(VISCNT.n[kI][kViscDilute], 1);
    EXPECT_EQ(VISCNT.n[kI][kViscInitial], c.n_initial);
    if (c.n_initial > 0) {
      EXPECT_TRUE(same_number(a_at(kViscInitial, 1), -19.572881));  // Rainwater-Friend b_0
      EXPECT_TRUE(same_number(a_at(kViscInitial, 9), c.b_last));
      EXPECT_TRUE(same_number(VISCCOEF->t[kI][ViscosityGroupStart(kI, kViscInitial) + 8], c.tb_last));
    }
    EXPECT_EQ(ViscosityGroupSize(kI, kViscClosePacked), static_cast<std::size_t>(c.n_close_packed));
    if (c.n_close_packed > 0) {
      EXPECT_TRUE(same_number(a_at(kViscClosePacked, 1), c.g_first));
    }
    ASSERT_EQ(VISCNT.n[kI][kViscPolynomial], c.n_poly);
    EXPECT_TRUE(same_number(a_at(kViscPolynomial, 1), c.a_first));
    EXPECT_TRUE(same_number(a_at(kViscPolynomial, static_cast<std::size_t>(c.n_poly)), c.a_last));
    if (c.f != 0.0) {
      EXPECT_TRUE(same_number(a_at(kViscRationalNum, 1), c.f));
    }
    // The dilute-gas reducing values of the file (1 K, factor 1) are kept.
    EXPECT_EQ(TRNVARS.tDilute[kI], 1.0);
    EXPECT_EQ(TRNVARS.fResidual[kI], 1e6);
  }
}

platform::LineReader body(const std::string& text) { return platform::LineReader::from_text("crafted.fld", text); }
const std::string kLimits = "100\n500\n1000\n20\n";

int read(const std::string& model, const std::string& text, platform::LineReader* keep = nullptr) {
  auto unit = body(text);
  int ierr = kErrorNotSet;
  std::string herr;
  RDETA(keep ? *keep : unit, kSlot, model, ierr, herr);
  return ierr;
}

// The section lists the exponential groups before the polynomial and rational
// groups; the residual sum walks polynomial, rational, then exponential terms.
TEST(ViscositySection, GroupsAreStoredInTheOrderTheyAreEvaluated) {
  prepare_slot(kSlot, "CRAFTED");
  const std::string text = kLimits +
                           "0\n"                     // no dilute-gas terms
                           "1\n2 0.5\n10 0\n"        // one initial-density term
                           "-1 2 1 1 1 1\n"          // close-packed, poly, rational, exponential counts
                           "300 5 1\n"
                           "31 0\n"                  // close-packed
                           "71 0 1 1\n72 0 2 2\n"    // exponential numerator, denominator
                           "41 0 1 0 0\n42 0 2 0 0\n"  // polynomial
                           "51 0 1 0 0\n61 0 1 0 0\n"  // rational numerator, denominator
                           "NUL\n";
  ASSERT_EQ(read("VS1", text), 0);
  const double expected[] = {10, 31, 41, 42, 51, 61, 71, 72};
  for (std::size_t k = 1; k <= 8; ++k) EXPECT_EQ(VISCCOEF->a[kI][k], expected[k - 1]) << "position " << k;
  EXPECT_EQ(VISCCOEF->l[kI][7], 1);  // exponential terms keep their integer exponent
  EXPECT_EQ(VISCCOEF->r[kI][7], 0.0);
  EXPECT_EQ(ViscosityGroupStart(kI, kViscExponentialNum), 7u);
  // Without dilute-gas data the dilute reducing values take the residual ones.
  EXPECT_EQ(TRNVARS.tDilute[kI], 300.0);
  EXPECT_EQ(TRNVARS.fDilute[kI], 1.0);
}

TEST(ViscositySection, FluidSpecificCorrelationLayout) {
  prepare_slot(kSlot, "CRAFTED");
  const std::string text = kLimits + "ETY\n1 1 0 1 0 0 1 0\nCI1\n0.4\n200\n1 1\n0.1 0.5\n300 5 1\n"
                                     "11 0\n71 0 1 2\n41 0 1 0 0\nI85\n";
  ASSERT_EQ(read("VS0", text), 0);
  EXPECT_EQ(TRNCODES.hvs0[kI], "ETY");
  EXPECT_EQ(TRNCODES.hcieta[kI], "CI1");
  EXPECT_EQ(TRNCODES.hetaend[kI], "I85");
  EXPECT_EQ(VISCCOEF->a[kI][2], 11.0);  // initial density after the dilute term
  EXPECT_EQ(VISCCOEF->a[kI][3], 41.0);  // polynomial before the exponential numerator
  EXPECT_EQ(VISCCOEF->a[kI][4], 71.0);
  EXPECT_EQ(VISCCOEF->l[kI][4], 2);
}

TEST(ViscositySection, FixedCoefficientLayoutByFileVersion) {
  std::string text = kLimits + "CI1\n0.4\n200\n1.5\n";
  for (int k = 2; k <= 12; ++k) text += std::to_string(k) + "\n";
  text += "NUL\n";
  prepare_slot(kSlot, "CRAFTED", 6.0);
  FLDCONST.dcrit[kI] = 7.5;
  ASSERT_EQ(read("VS2", text), 0);
  EXPECT_EQ(VISCCOEF->t[kI][1], 0.5);
  EXPECT_EQ(VISCCOEF->a[kI][12], 12.0);
  EXPECT_EQ(VISCCOEF->a[kI][13], 7.5);  // critical density of files before 6.099
  EXPECT_EQ(VISCNT.vs2Flag[kI], 1);
  EXPECT_EQ(TRNVARS.tDilute[kI], 1.0);
}

TEST(ViscositySection, FrictionTheoryRowsByFileVersion) {
  const std::string head = kLimits + "1 0 0\nCI0\n0.4\n200\n1 1\n0.2 0.5\n0\n";
  std::string three_values, five_values;
  for (int row = 1; row <= 7; ++row) three_values += std::to_string(row) + " 1 1\n";
  for (int row = 1; row <= 8; ++row) five_values += std::to_string(row) + " 1 1 1 1\n";
  prepare_slot(kSlot, "CRAFTED", 8.0);
  ASSERT_EQ(read("VS4", head + three_values + "NUL\n"), 0);
  EXPECT_EQ(VISCCOEF->friction[kI][7][1], 7.0);
  EXPECT_EQ(VISCCOEF->friction[kI][7][4], 0.0);
  EXPECT_EQ(VISCCOEF->friction[kI][8][1], 0.0);
  prepare_slot(kSlot, "CRAFTED", 9.0);
  ASSERT_EQ(read("VS4", head + five_values + "NUL\n"), 0);
  EXPECT_EQ(VISCCOEF->friction[kI][8][1], 8.0);
  EXPECT_EQ(VISCCOEF->friction[kI][8][5], 1.0);
  // A reference-fluid slot has no friction table.
  prepare_slot(25, "REFERENCE", 9.0);
  auto unit = body(head + five_values + "NUL\n");
  int ierr = 0;
  std::string herr;
  RDETA(unit, 25, "VS4", ierr, herr);
  EXPECT_EQ(ierr, kFileError);
}

TEST(ViscositySection, ChungLayout) {
  prepare_slot(kSlot, "CRAFTED");
  const std::string text = kLimits + "1\nCI0\n0.45\n250\n1 1\n0.3 0.5\n0\n0.2 1.5 0.0\n2\n"
                                     "0.46 251 0.21 1.6 0.01\n0.5 260 0.3 0 0\nNUL\n";
  ASSERT_EQ(read("VS5", text), 0);
  EXPECT_EQ(VISCCOEF->chungSigma[kI], 0.45);
  EXPECT_EQ(VISCNT.n[kI][kViscChung], 1);
  EXPECT_EQ(VISCNT.vs5Flag[kI], 1);
  EXPECT_EQ(VISCCOEF->chungRows[kI][1][2], 251.0);  // row 1 replaced by the first table line
  EXPECT_EQ(VISCCOEF->chungRows[kI][2][1], 0.5);
  EXPECT_EQ(TRNVARS.fResidual[kI], 1.0);
}

TEST(ViscositySection, ReversePolishEquationsGoToTheEquationReader) {
  prepare_slot(kSlot, "CRAFTED");
  EXPECT_EQ(read("VS7", kLimits + "NUL\n$DG RED SUM:1\n"), kEquationTextError);  // the equation block ends before "$CF"
  EXPECT_EQ(read("VS7", kLimits + "NUL\n$DG RED SUM:1\n$CF\n1 1 1 0 0\n2 0 0 0 0\n"), 0);
}

TEST(ViscositySection, FaultsAreError102ForTheComponent) {
  for (const char* fixture : {"eta_bad_number.fld", "eta_early_end.fld", "eta_too_many.fld"}) {
    SCOPED_TRACE(fixture);
    prepare_slot(kSlot, "CRAFTED");
    platform::LineReader unit;
    ASSERT_TRUE(open_section(unit, fixture_path(std::string("sections/") + fixture), "ETA", "VS1"));
    int ierr = 0;
    std::string herr;
    RDETA(unit, kSlot, "VS1", ierr, herr);
    EXPECT_EQ(ierr, kFileError);
    EXPECT_TRUE(platform::trim_right(herr).starts_with("[SETUP error 102] Error in file or premature end of file for component 5: CRAFTED (")) << platform::trim_right(herr);
    if (std::string(fixture) == "eta_too_many.fld") {
      EXPECT_EQ(VISCNT.n[kI][kViscPolynomial], 0);  // the count was refused before it was stored
    }
  }
  prepare_slot(kSlot, "CRAFTED");
  EXPECT_EQ(read("VS1", kLimits + "0\n0\n0 -2 0 0 0 0\n300 5 1\nNUL\n"), kFileError);  // a negative group count
}

}  // namespace
}  // namespace valmeko
