// Guards of the flash switches: every way out of a routine restores the word.
#include "library/services/flash_flags.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "library/services/errors.h"
#include "library/services/message_numbers.h"

namespace valmeko {
namespace {

class FlashGuards : public ::testing::Test {
 protected:
  void SetUp() override {
    FLASHFLAGS = FlashFlags{};
    ERRCMN = ErrCmn{};
    ERRTXT = ErrTxt{};
  }
};

// A routine shaped like a saturation routine: raises the counter, registers an
// error inside, and leaves early, late or by an exception.
int NestedRoutine(int way_out, std::string& herr_inside) {
  NestingGuard nested;
  int ierr = 0;
  ERRSET(kSaturationAtTNotConverged, 0, "SATT", "", 300.0, 0.0, 0.0, ierr, herr_inside);
  if (way_out == 0) return ierr;
  if (way_out == 1) throw std::runtime_error("inner failure");
  return FLASHFLAGS.nesting;
}

TEST_F(FlashGuards, NestingGuardRestoresTheCounterOnEveryWayOut) {
  std::string herr = "untouched";
  EXPECT_EQ(NestedRoutine(0, herr), kSaturationAtTNotConverged);
  EXPECT_EQ(FLASHFLAGS.nesting, 0);
  EXPECT_EQ(herr, "untouched");  // no text formed while raised

  EXPECT_THROW(NestedRoutine(1, herr), std::runtime_error);
  EXPECT_EQ(FLASHFLAGS.nesting, 0);
  EXPECT_EQ(herr, "untouched");

  EXPECT_EQ(NestedRoutine(2, herr), 1);
  EXPECT_EQ(FLASHFLAGS.nesting, 0);
}

TEST_F(FlashGuards, NestedGuardsStackAndTheOuterRoutineFormsTheText) {
  std::string herr = "untouched";
  int ierr = 0;
  {
    NestingGuard outer;
    {
      NestingGuard inner;
      EXPECT_EQ(FLASHFLAGS.nesting, 2);
      ERRSET(kIterationNotConverged, 0, "SATP", "", 0.0, 0.0, 0.0, ierr, herr);
    }
    EXPECT_EQ(FLASHFLAGS.nesting, 1);
    GETERRMSG(ierr, herr);
    EXPECT_EQ(herr, "untouched");
  }
  GETERRMSG(ierr, herr);
  EXPECT_EQ(herr.substr(0, 48), "[SATP error 151] Iteration failed to converge.  ");
}

TEST_F(FlashGuards, CountAndSwitchGuards) {
  {
    CountGuard lock(FLASHFLAGS.tpfl2nest);
    CountGuard again(FLASHFLAGS.tpfl2nest);
    EXPECT_EQ(FLASHFLAGS.tpfl2nest, 2);
    SwitchGuard fallback(FLASHFLAGS.satfallback, 1);
    EXPECT_EQ(FLASHFLAGS.satfallback, 1);
  }
  EXPECT_EQ(FLASHFLAGS.tpfl2nest, 0);
  EXPECT_EQ(FLASHFLAGS.satfallback, 0);

  // The switch goes to its exit value, not back to what it held before.
  FLASHFLAGS.boundsskip = 1;
  try {
    SwitchGuard skip(FLASHFLAGS.boundsskip, 1);
    throw std::runtime_error("dew point failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(FLASHFLAGS.boundsskip, 0);
}

}  // namespace
}  // namespace valmeko
