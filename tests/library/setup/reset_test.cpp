/*
 * Checks what RESETL clears at each level and what it leaves alone. The tests dirty the library's
 * shared blocks, partly through disturb(), call RESETL and compare the fields afterwards. Level 0
 * drops working state, level 1 discards the phase envelope, and level 2 returns user switches to
 * their start values, while loaded fluids stay in place. The blocks outlive a test, so the fixture
 * resets them before and after each one.
 */
#include "library/setup/reset.h"

#include <gtest/gtest.h>

#include "library/interface/unit_systems.h"
#include "library/saturation/envelope.h"
#include "library/services/flash_flags.h"
#include "library/services/lib_flags.h"
#include "library/setup/setup_blocks.h"
#include "library/setup/setup_blocks.h"
#include "setup_test_state.h"

namespace valmeko {
namespace {

using setup_test::FreshLibrary;
using ResetLevels = FreshLibrary;

// Switches a user may have set, and working words of the last calculation.
void disturb() {
  FLASHFLAGS.nesting = 3;
  FLASHFLAGS.energy = kCaloricEnergy;
  FLASHFLAGS.satfallback = 1;
  FLASHFLAGS.ignorebounds = 1;
  LIBFLAGS.icomppure = 2;
  LIBFLAGS.printswitch = -3;
  LIBFLAGS.debuglevel = 2;
  LIBFLAGS.dirsearch = 1;
  LIBFLAGS.skipecs = true;
  LIBFLAGS.lcache1 = false;
  // The start value is 1, so 0 is the value that makes a restore at level 2 visible; lcache1 is
  // false for the same reason.
  LIBFLAGS.settingschanged = 0;
  LIBFLAGS.lastcallkey = kUnitsMassSi;
  // Differs from the 8.3144598 that RESETL puts back, so a restored constant can be told from an
  // untouched one.
  GASCONST.rxgas = 8.314472;
  SETUPSTR.hprefix = "fluids\\";
  SETUPSTR.hdefref = "NBP";
  REFSTATE.reqt0 = 250.0;
  REFSTATE.reqx[1] = 0.4;
  FLDMISC.kijzero = 1;
  FLDCONST.nc = 2;
  FLDCONST.wmas[1] = 52.024;
}

TEST_F(ResetLevels, LevelZeroClearsWorkingStateAndKeepsSwitchesAndFluids) {
  disturb();
  RESETL(kResetCaches);
  EXPECT_EQ(FLASHFLAGS.nesting, 0);
  EXPECT_EQ(FLASHFLAGS.energy, kCaloricEnthalpy);
  EXPECT_EQ(FLASHFLAGS.satfallback, 0);
  EXPECT_EQ(LIBFLAGS.icomppure, 0);
  EXPECT_EQ(LIBFLAGS.lastcallkey, kNoLastCall);
  EXPECT_EQ(GASCONST.rxgas, 8.3144598);
  EXPECT_TRUE(SETUPSTR.hprefix.empty());
  EXPECT_EQ(REFSTATE.reqt0, 0.0);
  EXPECT_EQ(REFSTATE.reqx[1], 0.0);
  // User switches and loaded fluids survive.
  EXPECT_EQ(LIBFLAGS.printswitch, -3);
  EXPECT_EQ(LIBFLAGS.debuglevel, 2);
  EXPECT_TRUE(LIBFLAGS.skipecs);
  // This switch shares a block with nesting, energy and satfallback, yet level 0 clears those
  // three and keeps this one, so the block cannot be reset as a whole.
  EXPECT_EQ(FLASHFLAGS.ignorebounds, 1);
  EXPECT_EQ(SETUPSTR.hdefref, "NBP");
  EXPECT_EQ(FLDCONST.nc, 2);
  EXPECT_EQ(FLDCONST.wmas[1], 52.024);
}

TEST_F(ResetLevels, LevelTwoRestoresStartSwitches) {
  disturb();
  RESETL(kResetAll);
  EXPECT_EQ(LIBFLAGS.printswitch, 0);
  EXPECT_EQ(LIBFLAGS.debuglevel, 0);
  EXPECT_EQ(LIBFLAGS.dirsearch, 0);
  EXPECT_FALSE(LIBFLAGS.skipecs);
  EXPECT_TRUE(LIBFLAGS.lcache1);
  EXPECT_EQ(LIBFLAGS.settingschanged, 1);
  EXPECT_EQ(FLASHFLAGS.ignorebounds, 0);
  EXPECT_EQ(SETUPSTR.hdefref, "DEF");
  EXPECT_EQ(FLDMISC.kijzero, 0);
  EXPECT_EQ(FLDCONST.nc, 2);  // loaded fluids are never touched
}

TEST_F(ResetLevels, ReturnErrorsSettingSurvivesBelowLevelTwo) {
  struct Case {
    int level;
    int setting;
    int after;
  };
  // 1000 and -1000 survive below level 2, whereas 99 falls to 0 even at level 0.
  const Case cases[] = {{kResetCaches, 1000, 1000}, {kResetEnvelope, 1000, 1000}, {kResetCaches, -1000, -1000},
                        {kResetAll, 1000, 0},       {kResetAll + 3, 1000, 0},     {kResetCaches - 1, 1000, 1000},
                        {kResetCaches, 99, 0}};
  for (const Case& c : cases) {
    FLASHFLAGS.nesting = c.setting;
    RESETL(c.level);
    EXPECT_EQ(FLASHFLAGS.nesting, c.after) << "level " << c.level << ", setting " << c.setting;
  }
}

TEST_F(ResetLevels, LevelOneDiscardsThePhaseEnvelope) {
  const auto envelope = [] {
    SATSPLNCMN.available = 1;
    SATSPLNCMN.node_count = 120;
    SATSPLNCMN.composition[1] = 0.7;
    SATSPLNCMN.density_tmax = 5.0;
  };
  envelope();
  RESETL(kResetCaches);
  EXPECT_EQ(SATSPLNCMN.available, 1);
  EXPECT_EQ(SATSPLNCMN.node_count, 120);
  // Goes at level 0 already, although the 120 nodes stay available.
  EXPECT_EQ(SATSPLNCMN.density_tmax, 0.0);
  // Filled again so that level 1 starts from the same envelope as level 0 did.
  envelope();
  RESETL(kResetEnvelope);
  EXPECT_EQ(SATSPLNCMN.available, 0);
  EXPECT_EQ(SATSPLNCMN.node_count, 0);
  EXPECT_EQ(SATSPLNCMN.composition[1], 0.0);
}

TEST_F(ResetLevels, OutOfRangeLevelsActAsTheNearestLevel) {
  disturb();
  RESETL(kResetAll + 3);  // as kResetAll
  EXPECT_EQ(LIBFLAGS.printswitch, 0);
  disturb();
  RESETL(kResetCaches - 1);  // as kResetCaches
  EXPECT_EQ(LIBFLAGS.printswitch, -3);
  EXPECT_EQ(LIBFLAGS.icomppure, 0);
}

}  // namespace
}  // namespace valmeko
