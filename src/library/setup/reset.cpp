#include "library/setup/reset.h"

#include <algorithm>
#include <cstdlib>

#include "library/flash/lowest_dew_point.h"
#include "library/flash/saturation_at_pressure_store.h"
#include "library/flash/two_phase_isobar_store.h"
#include "library/services/flash_flags.h"
#include "library/services/lib_flags.h"
#include "library/setup/reference_state.h"
#include "library/setup/section_readers.h"
#include "library/setup/setup_blocks.h"
#include "library/setup/setup_hooks.h"

namespace valmeko {
namespace {

// A nesting counter of this magnitude is the "RETURN ERRORS" setting, not a
// count of running routines, and survives levels 0 and 1.
constexpr int kReturnErrorsSetting = 100;

void reset_working_state() {
  if (std::abs(FLASHFLAGS.nesting) < kReturnErrorsSetting) FLASHFLAGS.nesting = 0;
  LIBFLAGS.icomppure = 0;
  FLASHFLAGS.energy = kCaloricEnthalpy;
  FLASHFLAGS.satfallback = 0;
  FLASHFLAGS.sattguard = 0;
  FLASHFLAGS.envtrace = 0;
  FLASHFLAGS.tpfl2nest = 0;
  FLASHFLAGS.satcachevalid.fill(0);
  ResetSaturationAtPressureStore();
  ResetIsobarStore();
  ResetLowestDewPoints();
  // The phase-root words of the K-value saturation carry the last phase
  // identification; a reset must not hand it to the next set-up's fluids.
  FLASHFLAGS.rootx = 0;
  FLASHFLAGS.rooty = 0;
  LIBFLAGS.phasepass = 0;
  LIBFLAGS.lastcallkey = kNoLastCall;
  ResetDepartureCache();
  ResetHelmholtzCache();
  ResetIdealGasCaches();
  REFSTATE.reqx.fill(0.0);
  REFSTATE.reqt0 = 0.0;
  FLASHFLAGS.pengrobinson = 0;
  FLASHFLAGS.pengrobinsonaux.fill(0);
  LIBFLAGS.twophasepass = false;
  LIBFLAGS.trnflag = 0;
  GASCONST.rxgas = kStandardGasConstant;
  SETUPSTR.hprefix.clear();
}

void reset_user_switches() {
  LIBFLAGS.lerrswt = false;
  LIBFLAGS.skipsetref = false;
  LIBFLAGS.skipecs = false;
  LIBFLAGS.lcache1 = true;
  LIBFLAGS.lcache2 = true;
  SETUPSTR.hdefref = "DEF";
  LIBFLAGS.settingschanged = 1;
  LIBFLAGS.dirsearch = 0;
  FLASHFLAGS.ignorebounds = 0;
  LIBFLAGS.debuglevel = 0;
  LIBFLAGS.px0 = 0;
  FLASHFLAGS.nesting = 0;
  FLDMISC.kijzero = 0;
  LIBFLAGS.printswitch = 0;
  LIBFLAGS.refoption = kReferenceNone;
  LIBFLAGS.trnflag = 0;
  int mode = 0;
  SETPRM(mode);
}

}  // namespace

void RESETL(int level) {
  reset_working_state();
  // The saturation subsystem clears its caches at every level and its
  // envelope from level 1 on.
  ResetSaturationState(std::clamp(level, kResetCaches, kResetAll));
  if (level >= kResetAll) reset_user_switches();
}

}  // namespace valmeko
