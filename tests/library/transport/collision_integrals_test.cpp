// Collision integrals: the closed forms, the fitted forms with the published
// coefficients of the project's fluid files, and the reader RDCI.
#include "library/transport/collision_integrals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "library/error_sentinel.h"
#include "library/fluid_section_reader.h"
#include "library/services/message_numbers.h"
#include "library/setup/section_readers.h"
#include "platform/fixed_text.h"

namespace valmeko {
namespace {

using section_test::fixture_path;
using section_test::fluid_path;
using section_test::open_section;
using section_test::prepare_slot;
using section_test::same_number;

// A slot other than 1 shows that coefficients are stored and looked up by component. kSlot goes
// into the calls, kI into the array indices.
constexpr int kSlot = 4;
constexpr std::size_t kI = kSlot;

TEST(CollisionIntegrals, ClosedFormsOfTheLennardJonesPotential) {
  // Omega(2,2)* and Omega(1,1)* at T* = 1 from the Neufeld-Janzen-Aziz sums.
  const double omega22 = 1.16145 + 0.52487 * std::exp(-0.7732) + 2.16178 * std::exp(-2.43787);
  // At T* = 1 the power of T* in the leading term is 1, so that term is its bare coefficient and
  // each exponential keeps its bare constant.
  const double omega11 =
      1.06036 + 0.193 * std::exp(-0.47635) + 1.03587 * std::exp(-1.52996) + 1.76474 * std::exp(-3.89411);
  EXPECT_DOUBLE_EQ(OMEGAS(2, 2, 1.0), omega22);
  EXPECT_NEAR(OMEGAS(2, 2, 1.0), 1.5925, 5e-5);
  EXPECT_DOUBLE_EQ(OMEGAS(1, 1, 1.0), omega11);
  EXPECT_NEAR(OMEGAS(1, 1, 1.0), 1.4405, 5e-5);
  EXPECT_DOUBLE_EQ(OMEGAS(1, 2, 2.0), OMEGAS(2, 2, 2.0));  // anything but (1, 1) is Omega(2,2)*
  EXPECT_EQ(OMEGAS(2, 2, 0.0), 0.0);
  // Temperature 300 over energy parameter 300 gives T* = 1, so "CI0" must return the closed form
  // for (2,2).
  EXPECT_DOUBLE_EQ(COLINT(kSlot, 300.0, 300.0, "CI0"), omega22);
  // Cases that cannot be evaluated give the neutral factor 1.0, not an error or a division by
  // zero.
  EXPECT_EQ(COLINT(kSlot, 300.0, 0.0, "CI0"), 1.0);    // no energy parameter
  EXPECT_EQ(COLINT(kSlot, 300.0, 150.0, "XYZ"), 1.0);  // unknown form
  EXPECT_EQ(COLINT(kSlot, -1.0, 150.0, "CI1"), 1.0);
}

// Published ln Omega* = sum a_k (ln T*)^t_k of the fluid files' "CI1" sections.
struct CiCase {
  // Expected contents of one section: the number of terms, then coefficient and exponent of term 1
  // and of the last term. The terms between are not compared one by one.
  const char* file;
  int terms;
  double a_first;
  int t_first;
  double a_last;
  int t_last;
};
// Exponents need not run without gaps: with three terms each, R134A ends at exponent 2 and PROPANE
// at 3, so they have to come from the file and not from the term's position.
constexpr CiCase kCases[] = {
    {"R134A.FLD", 3, 0.355404, 0, 0.0257353, 2},
    {"PROPANE.FLD", 3, 0.25104574, 0, 0.060836515, 3},
    {"ISOBUTAN.FLD", 3, 0.53583008, 0, 0.049911282, 2},
    {"NITROGEN.FLD", 5, 0.431, 0, -0.00331, 4},
};

// For each fluid, open_section() brings the reader to the "CI1" section, RDCI stores the terms in
// CIPARMS under the slot, and COLINT evaluates them from there. Terms are numbered from 1, so the
// last one sits at index c.terms.
TEST(CollisionIntegrals, FittedFormOfEveryProjectFluid) {
  for (const CiCase& c : kCases) {
    SCOPED_TRACE(c.file);
    prepare_slot(kSlot, c.file);
    platform::LineReader unit;
    ASSERT_TRUE(open_section(unit, fluid_path(c.file), "AUX", "CI1"));
    int ierr = kErrorNotSet;
    std::string herr;
    RDCI(unit, kSlot, "CI1", ierr, herr);
    EXPECT_EQ(ierr, 0) << herr;
    ASSERT_EQ(CIPARMS->ciTerms[kI], c.terms);
    EXPECT_TRUE(same_number(CIPARMS->ciCoef[kI][1], c.a_first));
    EXPECT_EQ(CIPARMS->ciExp[kI][1], c.t_first);
    EXPECT_TRUE(same_number(CIPARMS->ciCoef[kI][static_cast<std::size_t>(c.terms)], c.a_last));
    EXPECT_EQ(CIPARMS->ciExp[kI][static_cast<std::size_t>(c.terms)], c.t_last);
    // At T* = e every power of ln T* is 1: Omega* = exp(sum a_k).
    double sum = 0.0;
    for (int k = 1; k <= c.terms; ++k) sum += CIPARMS->ciCoef[kI][static_cast<std::size_t>(k)];
    // Temperature 100e over 100 gives T* = e. The small tolerance allows for rounding in the
    // division and the logarithm.
    EXPECT_NEAR(COLINT(kSlot, 100.0 * std::exp(1.0), 100.0, "CI1"), std::exp(sum), 1e-14);
  }
}

platform::LineReader body(const std::string& text) { return platform::LineReader::from_text("crafted.fld", text); }

// Feeds RDCI short hand-made sections and evaluates each with COLINT. The blocks share one slot,
// so each load replaces the coefficients of the one before, and COLINT must be asked for the form
// just read.
TEST(CollisionIntegrals, OtherFittedForms) {
  prepare_slot(kSlot, "CRAFTED");
  {
    // Four lines are passed over, then comes the term count, then one coefficient per line. They
    // go with d cubed, d squared and d, so d = 1 gives the plain sum 2 + 0.5 + 0.25 = 2.75, whose
    // inverse is the result.
    auto unit = body("a\nb\nc\nd\n3\n2.0\n0.5\n0.25\n");
    int ierr = kErrorNotSet;
    std::string herr;
    RDCI(unit, kSlot, "CI2", ierr, herr);
    ASSERT_EQ(ierr, 0);
    EXPECT_DOUBLE_EQ(COLINT(kSlot, 0.0, 100.0, "CI2"), 1.0 / 2.75);  // d = 1 at T = 0
    // T* = 8: d = 1/2, sum = 2/8 + 0.5/4 + 0.25/2.
    EXPECT_DOUBLE_EQ(COLINT(kSlot, 800.0, 100.0, "CI2"), 1.0 / (0.25 + 0.125 + 0.125));
  }
  {
    auto unit = body("a\nb\nc\nd\n2\n0.5 0\n-0.1 1\n");
    int ierr = kErrorNotSet;
    std::string herr;
    RDCI(unit, kSlot, "CI3", ierr, herr);
    ASSERT_EQ(ierr, 0);
    // "CI3" uses powers of T* itself, not of its logarithm: at T* = 2 the exponent is 0.5 * 1 -
    // 0.1 * 2 = 0.3.
    EXPECT_DOUBLE_EQ(COLINT(kSlot, 200.0, 100.0, "CI3"), std::exp(0.5 - 0.2));
  }
  {
    auto unit = body("a\nb\nc\nd\n0\n9 9\n");
    int ierr = kErrorNotSet;
    std::string herr;
    RDCI(unit, kSlot, "CI1", ierr, herr);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(COLINT(kSlot, 200.0, 100.0, "CI1"), 1.0);  // no terms: exp(0)
    // Four skipped lines and the count make five; with a count of 0 the "9 9" line must stay
    // unread.
    EXPECT_EQ(unit.line_number(), 5);
  }
}

TEST(CollisionIntegrals, FaultsAreError102ForTheComponent) {
  for (const char* fixture : {"ci_bad_number.fld", "ci_early_end.fld", "ci_too_many.fld"}) {
    SCOPED_TRACE(fixture);
    prepare_slot(kSlot, "CRAFTED");
    // Zeroed so that the check at the end can tell whether RDCI stored a count it refused.
    CIPARMS->ciTerms[kI] = 0;
    platform::LineReader unit;
    ASSERT_TRUE(open_section(unit, fixture_path(std::string("sections/") + fixture), "AUX", "CI1"));
    int ierr = 0;
    std::string herr;
    RDCI(unit, kSlot, "CI1", ierr, herr);
    EXPECT_EQ(ierr, kFileError);
    // The 4 is the slot handed to RDCI, and CRAFTED is the name given to prepare_slot().
    EXPECT_TRUE(platform::trim_right(herr).starts_with("[SETUP error 102] Error in file or premature end of file for component 4: CRAFTED (")) << platform::trim_right(herr);
    if (std::string(fixture) == "ci_too_many.fld") {
      // A count that is too large must be turned down before it is stored, or COLINT could later
      // take it as its number of terms.
      EXPECT_EQ(CIPARMS->ciTerms[kI], 0);
    }
  }
}

}  // namespace
}  // namespace valmeko
