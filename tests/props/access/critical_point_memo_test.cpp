// The critical point of CRITW: kept per composition only while a memo lives,
// and the library's notes that the wrappers keep to themselves written once.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "coil/coil_blocks.h"
#include "library/eos/critical.h"
#include "library/services/flash_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup.h"
#include "platform/fixed_text.h"
#include "props/access/library_wrappers.h"
#include "sim_services/diagnostics.h"

namespace condenser {
namespace {

struct Critical {
  double Tc = 0, Pc = 0, vc = 0;
};

Critical critw(const CompVec& z) {
  Critical c;
  CRITW(z, c.Tc, c.Pc, c.vc);
  return c;
}

Critical library(const CompVec& z, int& ierr) {
  Critical c;
  double Dc = 0;
  std::string herr;
  valmeko::CRITMX(z, c.Tc, c.Pc, Dc, ierr, herr);
  c.vc = 1.0 / Dc;
  return c;
}

void expect_same(const Critical& a, const Critical& b) {
  EXPECT_EQ(a.Tc, b.Tc);
  EXPECT_EQ(a.Pc, b.Pc);
  EXPECT_EQ(a.vc, b.vc);
}

class CriticalPointMemoTest : public ::testing::Test {
 protected:
  static void load(int nc, const char* first, const char* second) {
    valmeko::FileNameList files;
    files.fill("");
    files[1] = std::string(PROJECT_DATA_DIR) + "/fluids/" + first;
    if (second != nullptr) files[2] = std::string(PROJECT_DATA_DIR) + "/fluids/" + second;
    int ierr = 0;
    std::string herr;
    valmeko::SETUP(nc, files, std::string(PROJECT_DATA_DIR) + "/fluids/HMX.BNC", "DEF", ierr, herr);
    ASSERT_LE(ierr, 0) << herr;
    HOSTNC = HostNc{};
    HOSTNC.NC = nc;
  }
  void SetUp() override {
    load(2, "R32.FLD", "R125.FLD");
    r410a_[1] = 0.6976;  // R410A, 50/50 by mass
    r410a_[2] = 0.3024;
    equal_[1] = equal_[2] = 0.5;
  }
  void TearDown() override {
    HOSTNC = HostNc{};
    COILGEO.IWARN = 0;
    set_diagnostic_stream(nullptr);
  }
  CompVec r410a_{}, equal_{};
};

TEST_F(CriticalPointMemoTest, MemoAnswersOnlyTheCompositionItWasComputedFor) {
  int ierr = 0;
  const Critical expected = library(r410a_, ierr);
  const Critical other = library(equal_, ierr);
  expect_same(critw(r410a_), expected);
  {
    const CriticalPointMemo memo;
    expect_same(critw(r410a_), expected);
    expect_same(critw(r410a_), expected);
    EXPECT_EQ(REFCOMP.PCH, expected.Pc);
    expect_same(critw(equal_), other);
    EXPECT_EQ(REFCOMP.PCH, other.Pc);
    expect_same(critw(r410a_), expected);
  }
  // A fluid loaded after the memo ends is seen: pure R134a, composition 1.
  load(1, "R134A.FLD", nullptr);
  CompVec pure{};
  pure[1] = 1.0;
  const Critical r134a = library(pure, ierr);
  EXPECT_NEAR(r134a.Tc, 374.21, 1e-9);  // Tillner-Roth and Baehr
  const CriticalPointMemo memo;
  expect_same(critw(r410a_), r134a);  // one component: the composition is the pure fluid
}

// A pure fluid's point is kept apart from the blends' compositions: it is
// answered again with PCH set, and forgotten when the memo ends, so that the
// next fluid's point is asked for.
TEST_F(CriticalPointMemoTest, PureFluidPointEndsWithTheMemo) {
  CompVec pure{};
  pure[1] = 1.0;
  int ierr = 0;
  load(1, "R134A.FLD", nullptr);
  const Critical r134a = library(pure, ierr);
  {
    const CriticalPointMemo memo;
    expect_same(critw(pure), r134a);
    REFCOMP.PCH = 0.0;
    expect_same(critw(pure), r134a);
    EXPECT_EQ(REFCOMP.PCH, r134a.Pc);
  }
  load(1, "R32.FLD", nullptr);
  const Critical r32 = library(pure, ierr);
  EXPECT_NEAR(r32.Tc, 351.255, 1e-9);  // Tillner-Roth and Yokozeki
  const CriticalPointMemo memo;
  expect_same(critw(pure), r32);
  expect_same(critw(pure), r32);
}

// Without critical-line data for R32/R125 the library estimates the point and
// says so on every call; the estimate is used and nothing is logged.
TEST_F(CriticalPointMemoTest, EstimatedPointIsNotLoggedAndRepeatedNotesAreCounted) {
  int ierr = 0;
  library(r410a_, ierr);
  ASSERT_EQ(ierr, -valmeko::kNoCriticalLineCoefficients);
  std::ostringstream diag;
  set_diagnostic_stream(&diag);
  COILGEO.IWARN = 1;
  for (int i = 0; i < 100; ++i) critw(r410a_);
  EXPECT_EQ(diag.str(), "");

  for (int i = 0; i < 4; ++i) note_library_error("TRNW", 203, "[TPRHO error 203] Vapor iteration has not converged   ");
  note_library_error("TRNW", 202, "[TPRHO error 202] Liquid iteration has not converged");
  write_repeat_counts();
  EXPECT_EQ(diag.str(),
            " TRNW: library code 203 [TPRHO error 203] Vapor iteration has not converged\n"
            " TRNW: library code 202 [TPRHO error 202] Liquid iteration has not converged\n"
            " TRNW: library code 203 noted 3 more times\n");
}

// CRITW leaves the library's text of a warning unformed, but an error of the
// critical point reaches the diagnostic stream with the library's own text.
TEST_F(CriticalPointMemoTest, ErrorOfTheCriticalPointIsLoggedWithTheLibrarysText) {
  const CompVec none{};  // no composition: error 312
  int ierr = 0;
  double Tc = 0, Pc = 0, Dc = 0;
  std::string herr;
  valmeko::CRITMX(none, Tc, Pc, Dc, ierr, herr);
  ASSERT_GT(ierr, 0);
  std::ostringstream diag;
  set_diagnostic_stream(&diag);
  COILGEO.IWARN = 1;
  const Critical c = critw(none);
  EXPECT_EQ(c.Tc, Tc);
  EXPECT_EQ(c.Pc, Pc);
  EXPECT_EQ(valmeko::FLASHFLAGS.nesting, 0);
  const std::string text(platform::trim_right(herr));
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(diag.str(), " CRITW: library code " + std::to_string(ierr) + " " + text + "\n");
}

}  // namespace
}  // namespace condenser
