/*
 * Checks the translation of model codes into numbers and their storage for a component and for the
 * mixture.
 */
#include "library/setup/model_numbers.h"

#include <gtest/gtest.h>

#include "library/services/lib_flags.h"
#include "library/setup/setup_blocks.h"
#include "setup_test_state.h"

namespace valmeko {
namespace {

using setup_test::FreshLibrary;
using ModelNumbers = FreshLibrary;

TEST_F(ModelNumbers, CodesMapToTheirNumbersExactly) {
  struct Case {
    const char* code;
    int number;
  };
  // Matching is case-sensitive, and an unknown or empty code gives 0. Several codes may share a
  // number: PR, with or without its trailing blank, and PRT all give 50, while PR3 has its own 53.
  const Case cases[] = {
      {"HMX", 10}, {"FEQ", 20}, {"FEK", 20}, {"FE1", 20}, {"FEX", 20}, {"EFQ", 0},  {"AGA", 40},
      {"PR ", 50}, {"PR", 50},  {"PRT", 50}, {"PR3", 53}, {"PRX", 0},  {"ECS", 60}, {"QKB", 70},
      {"BWR", 30}, {"feq", 0},  {"hmx", 0},  {"NUL", 0},  {"", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ModelNumber(c.code), c.number) << '"' << c.code << '"';
    SETCMPMOD(3, c.code);
    EXPECT_EQ(LIBFLAGS.imodel[3], c.number) << '"' << c.code << '"';
  }
}

TEST_F(ModelNumbers, AgaKeepsTheLastOtherMixtureCode) {
  SETMIXMOD("HMX");
  SETMIXMOD("AGA");
  EXPECT_EQ(LIBFLAGS.imixmodel, kModelAga);
  EXPECT_EQ(MIXMODEL.heos, "AGA");
  // AGA must not overwrite this field, so the mixture model used before it stays known.
  EXPECT_EQ(MIXMODEL.heosnonaga, "HMX");
  SETMIXMOD("PR3");
  EXPECT_EQ(LIBFLAGS.imixmodel, kModelPr3);
  EXPECT_EQ(MIXMODEL.heos, "PR3");
  EXPECT_EQ(MIXMODEL.heosnonaga, "PR3");
}

}  // namespace
}  // namespace valmeko
