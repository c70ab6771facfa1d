// Critical point of a composition and the extreme points of its envelope.
#include <gtest/gtest.h>

#include <string>

#include "../setup/setup_test_state.h"
#include "library/eos/critical.h"
#include "library/error_sentinel.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup.h"
#include "library/setup/setup_blocks.h"

namespace valmeko {
namespace {

using CriticalTest = setup_test::FreshLibrary;

std::string project_fluid(const std::string& file) { return std::string(PROJECT_DATA_DIR) + "/fluids/" + file; }

void setup_fluids(std::initializer_list<const char*> names) {
  FileNameList files;
  files.fill("");
  std::size_t k = 0;
  for (const char* name : names) files[++k] = project_fluid(name);
  int ierr = 0;
  std::string herr;
  SETUP(static_cast<int>(k), files, "HMX.BNC", "DEF", ierr, herr);
  ASSERT_LE(ierr, 0) << herr;
}

// The critical point of the fluid file's header.
TEST_F(CriticalTest, PureFluidGivesItsFileCriticalPoint) {
  struct Case {
    const char* file;
    double tc, pc, dc;
  };
  const Case cases[] = {{"R134A.FLD", 374.21, 4059.28, 5.017053},
                        {"R32.FLD", 351.255, 5782.0, 8.1500846},
                        {"NITROGEN.FLD", 126.192, 3395.8, 11.183901464580623}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    setup_fluids({c.file});
    CompVec x{};
    x[1] = 1.0;
    double tc = 0.0, pc = 0.0, dc = 0.0;
    int ierr = kErrorNotSet;
    std::string herr;
    CRITMX(x, tc, pc, dc, ierr, herr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(tc, c.tc);
    EXPECT_EQ(pc, c.pc);
    EXPECT_EQ(dc, c.dc);
  }
}

// Within a mixture set-up, a pure composition and a forced pure component.
TEST_F(CriticalTest, PureCompositionOfAMixtureSetup) {
  setup_fluids({"R134A.FLD", "R32.FLD"});
  CompVec x{};
  x[2] = 1.0;
  double tc = 0.0, pc = 0.0, dc = 0.0;
  int ierr = 0;
  std::string herr;
  CRITMX(x, tc, pc, dc, ierr, herr);
  EXPECT_EQ(tc, 351.255);
  LIBFLAGS.icomppure = 1;
  CRITMX(x, tc, pc, dc, ierr, herr);
  EXPECT_EQ(tc, 374.21);
}

// No critical density in the file: floors keep callers' divisions finite; the
// envelope maxima of a pure fluid are its critical point without a warning.
TEST_F(CriticalTest, MissingValuesGetFloorsAndMaximaOfPureFluid) {
  setup_fluids({"R32.FLD"});
  FLDCONST.dcrit[1] = 0.0;
  FLDCONST.pcrit[1] = -1.0;
  CompVec x{};
  x[1] = 1.0;
  double t = 0.0, p = 0.0, d = 0.0;
  int ierr = 0;
  std::string herr;
  CRITMX(x, t, p, d, ierr, herr);
  EXPECT_EQ(t, 351.255);
  EXPECT_EQ(p, 1.0);
  EXPECT_EQ(d, 1.0);
  MAXT(x, t, p, d, ierr, herr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(t, 351.255);
  EXPECT_EQ(d, 1.0);
  MAXP(x, t, p, d, ierr, herr);
  EXPECT_EQ(ierr, 0);
  // The rigorous search has nothing to solve for a pure fluid.
  t = 320.0;
  ierr = kErrorNotSet;
  CRTPNT(x, t, p, d, ierr, herr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(t, 351.255);
  EXPECT_EQ(d, 1.0);
  FLDCONST.tcrit[1] = 0.0;
  CRITMX(x, t, p, d, ierr, herr);
  EXPECT_EQ(t, 100.0);
}

// This program never builds the envelope splines, so a mixture has no maxima.
TEST_F(CriticalTest, MixtureMaximaWithoutEnvelope) {
  setup_fluids({"R134A.FLD", "R32.FLD"});
  CompVec x{};
  x[1] = 0.5;
  x[2] = 0.5;
  double t = 0.0, p = 1.0, d = 1.0;
  int ierr = 0;
  std::string herr;
  MAXT(x, t, p, d, ierr, herr);
  EXPECT_EQ(ierr, kSplinesNotAvailable);
  EXPECT_EQ(setup_test::trimmed(herr), "[MAXT error 331] Splines not available for saturation calculations.");
  EXPECT_EQ(t, 300.0);
  EXPECT_EQ(p, 0.0);
  EXPECT_EQ(d, 0.0);
  MAXP(x, t, p, d, ierr, herr);
  EXPECT_EQ(ierr, kSplinesNotAvailable);
  EXPECT_EQ(setup_test::trimmed(herr), "[MAXP error 331] Splines not available for saturation calculations.");
}

// The equation's own critical point (independent check values: R32 and
// propane, whose file critical points differ from it in the last digits).
TEST_F(CriticalTest, InflectionOfTheCriticalIsotherm) {
  struct Case {
    const char* file;
    double tc, pc, dc;
    double gas_constant;  // of the published equation, used by the check values
  };
  const Case cases[] = {{"R32.FLD", 351.255000449, 5782.64509395, 8.15008399947, 8.314471},
                        {"PROPANE.FLD", 369.890008951, 4251.16532801, 5.00000062346, 8.314472}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    setup_fluids({c.file});
    CompVec x{};
    x[1] = 1.0;
    double t = 0.0, p = -1.0, d = 0.0;
    int ierr = kErrorNotSet;
    std::string herr;
    CRTINFL(x, d, p, t, ierr, herr);
    EXPECT_EQ(ierr, 0);
    EXPECT_NEAR(t, c.tc, 1e-5);
    // The library's gas constant is 8.3144598 for both.
    EXPECT_NEAR(p * c.gas_constant / kStandardGasConstant, c.pc, 1e-4);
    EXPECT_NEAR(d, c.dc, 1e-4);
    double d_inflection = 0.9 * c.dc;
    EXPECT_NEAR(DINFLECT(x, c.tc, d_inflection), c.dc, 1e-4);
  }
}

}  // namespace
}  // namespace valmeko
