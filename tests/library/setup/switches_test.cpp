/*
 * Checks the calls that change library settings outside SETUP: the GERG-2008 request, the forced
 * pure component, the HMX switch, the fluid folder and the model query. Each test puts the shared
 * blocks into a known state, makes the call and reads the blocks or the output arguments back.
 */
#include "library/error_sentinel.h"
#include "library/services/message_numbers.h"
#include "library/setup/switches.h"

#include <gtest/gtest.h>

#include "library/services/lib_flags.h"
#include "library/setup/model_numbers.h"
#include "library/setup/setup_blocks.h"
#include "setup_test_state.h"

namespace valmeko {
namespace {

using setup_test::FreshLibrary;
using setup_test::trimmed;
using Switches = FreshLibrary;

TEST_F(Switches, Gerg08Transitions) {
  struct Case {
    int state;
    int request;
    int after;
    int changed;  // settings-changed flag afterwards (starts at 0)
  };
  // A request of 1 takes -1, 0 or 1 to state 1 and raises the changed flag, even when 1 was
  // already there. Any other request, such as -5, counts as off and takes 1 or 2 to -1. State 2
  // with request 1 is already satisfied, so nothing changes.
  const Case cases[] = {
      {0, 1, 1, 1},  {-1, 1, 1, 1},   {1, 1, 1, 1},  {2, 1, 2, 0}, {0, 0, 0, 0},
      {-1, 0, -1, 1}, {1, 0, -1, 1},  {2, -5, -1, 1}, {5, 1, 5, 0}, {-3, 0, -3, 0},
  };
  for (const Case& c : cases) {
    LIBFLAGS.gergstate = c.state;
    LIBFLAGS.settingschanged = 0;
    int ierr = kErrorNotSet;
    std::string herr = "x";
    GERG08(0, c.request, ierr, herr);
    EXPECT_EQ(LIBFLAGS.gergstate, c.after) << c.state << " request " << c.request;
    EXPECT_EQ(LIBFLAGS.settingschanged, c.changed) << c.state << " request " << c.request;
    EXPECT_EQ(ierr, 0);
  }
}

TEST_F(Switches, Gerg08RefusedWhileAga8IsOn) {
  LIBFLAGS.aga8 = 1;
  LIBFLAGS.gergstate = 0;
  LIBFLAGS.settingschanged = 0;
  int ierr = 0;
  std::string herr;
  GERG08(0, 1, ierr, herr);
  EXPECT_EQ(ierr, kAga8AndGergActive);
  EXPECT_EQ(LIBFLAGS.gergstate, 0);
  // The changed flag goes up even though the request was refused and the state stayed 0.
  EXPECT_EQ(LIBFLAGS.settingschanged, 1);
  EXPECT_EQ(trimmed(herr),
            "[GERG08 error 809] The AGA8 and GERG08 models cannot be simultaneously active - no change was "
            "made. (SETUP must be recalled after resetting the GERG flag to deactivate the model).");
  // Asking for the state it already has is no change, and no error.
  LIBFLAGS.gergstate = 2;
  GERG08(0, 1, ierr, herr);
  EXPECT_EQ(ierr, 0);
}

TEST_F(Switches, ForcedPureComponentIsClamped) {
  // 20 is the highest component kept. Values outside the range become 0, not the nearest limit: 21
  // gives 0, not 20.
  const std::pair<int, int> cases[] = {{20, 20}, {21, 0}, {-1, 0}, {3, 3}, {0, 0}};
  for (const auto& [given, forced] : cases) {
    GASCONST.rxgas = 1.0;
    RSTNC(given);
    // A level-0 reset clears this field as well, so RSTNC has to store the component after the
    // reset, not before it.
    EXPECT_EQ(LIBFLAGS.icomppure, forced) << given;
    EXPECT_EQ(GASCONST.rxgas, 8.3144598);  // the level-0 reset ran
  }
}

TEST_F(Switches, HmxswSwitchesFeqMixturesOnly) {
  SETMIXMOD("FEQ");
  // One component is no mixture, so FEQ stays; the same call with 3 turns it into HMX.
  HMXSW(1);
  EXPECT_EQ(MIXMODEL.heos, "FEQ");
  HMXSW(3);
  EXPECT_EQ(MIXMODEL.heos, "HMX");
  EXPECT_EQ(LIBFLAGS.imixmodel, kModelHmx);
  SETMIXMOD("AGA");
  HMXSW(3);
  EXPECT_EQ(MIXMODEL.heos, "AGA");
  EXPECT_EQ(FLDCONST.nc, 3);
  // A count beyond the component tables is refused.
  HMXSW(21);
  HMXSW(-1);
  EXPECT_EQ(FLDCONST.nc, 3);
}

TEST_F(Switches, FolderPrefixGetsASeparator) {
  const std::pair<std::string, std::string> cases[] = {
      {"c:\\fluids", "c:\\fluids\\"}, {"data/", "data/"}, {"d:", "d:"}, {"   ", ""},
      {std::string("lib\0junk", 8), "lib\\"}, {std::string(255, 'a'), std::string(255, 'a')},
  };
  // A backslash is added unless the name ends in a slash, backslash or colon. Blanks give an empty
  // folder, text after a NUL is dropped, and a name of 255 characters gets no separator.
  for (const auto& [given, stored] : cases) {
    SETPTH(given);
    std::string folder;
    GETPTH(folder);
    EXPECT_EQ(folder, stored) << given;
  }
}

TEST_F(Switches, ModinfoReturnsTheModelOfOneKind) {
  FLDTEXT.hmodel[2][kTextEta] = "VS1  extended friction theory model";
  std::string code, text;
  // "vis" in lower case finds the entry stored under kTextEta, and the code is the first three
  // characters of its text.
  MODINFO(2, "vis", code, text);
  EXPECT_EQ(code, "VS1");
  EXPECT_EQ(text, "VS1  extended friction theory model");
  MODINFO(21, "ETA", code, text);
  // A component beyond the tables gives three blanks for the code but an empty text.
  EXPECT_EQ(code, "   ");
  EXPECT_EQ(text, "");
  MODINFO(2, "XYZ", code, text);
  EXPECT_EQ(text, "");
}

}  // namespace
}  // namespace valmeko
