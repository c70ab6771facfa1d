/*
 * FLAGS turns a keyword and an integer into a change or a query of the library's shared switches.
 * The normalised keyword is offered to four handlers in turn; the one that knows it stores the
 * result and ends the search, and what is left goes to the combined section or is reported as
 * invalid input. The settings live in shared blocks such as LIBFLAGS, FLASHFLAGS and FLDCONST, so
 * they last beyond the call. Switches that would make cached results stale also call RESETL.
 */
#include "library/interface/flags.h"

#include <cstdlib>
#include <string_view>

#include "library/eos/cp0_params.h"
#include "library/eos/peng_robinson.h"
#include "library/interface/flags_sections.h"
#include "library/mixture/mixture_stores.h"
#include "library/saturation/envelope.h"
#include "library/services/errors.h"
#include "library/services/flash_flags.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/reference_state.h"
#include "library/setup/reset.h"
#include "library/setup/section_readers.h"
#include "library/setup/setup_blocks.h"
#include "library/setup/switches.h"
#include "platform/files.h"
#include "platform/fixed_text.h"

namespace valmeko {

// Each thread has its own factors, so BTUFAC stays 0 on a thread until flags_calorie has run
// there.
thread_local constinit CalorieFactors CALFACS;

namespace {

// "RETURN ERRORS" parks the nesting counter at these values.
constexpr int kAlwaysFormMessages = -1000;
// Both settings lie far from a real nesting depth: negative reads back as 1, and 1000 leaves a
// margin of 900 above the threshold that tells a setting from a count.
constexpr int kNeverFormMessages = 1000;
constexpr int kNestingSetting = 100;  // magnitudes from here on are a setting, not a count
constexpr int kMaxPrintSwitch = 9;
constexpr int kMaxDebugLevel = 10;
constexpr int kMaxKijMode = 10;
// Modes 3 to 10 are accepted too, but they are only recorded and leave the kij matrix as it
// stands.
constexpr int kKijFromFile = 0;
constexpr int kKijEstimated = 1;
constexpr int kKijZero = 2;

// Keyword as FLAGS compares it: cut at its first NUL, at most 255 characters,
// letters a-z upper-cased, trailing blanks dropped.
std::string keyword_of(const std::string& hflag) {
  std::string key(platform::before_nul(hflag));
  if (key.size() > platform::kLen255) key.resize(platform::kLen255);
  key = platform::to_upper(key);
  // Trimming comes last because the cut at 255 characters can itself leave blanks at the end.
  return std::string(platform::trim_right(key));
}

int bool_result(bool on) { return on ? 1 : 0; }

// Values other than 0, 1 and 2 only report. After v = 2 the counter is 1000 and the result 2; an
// ordinary depth of 3 gives 0.
int return_errors(int v) {
  int& nesting = FLASHFLAGS.nesting;
  if (v == 0) nesting = 0;
  if (v == 1) nesting = kAlwaysFormMessages;
  if (v == 2) nesting = kNeverFormMessages;
  if (nesting < 0) return 1;
  return nesting >= kNestingSetting ? 2 : 0;
}

// "SKIP SETREF": while the switch is on no reference state is in force: the
// per-component reference values go to a neutral state and SETREF's memory of
// its last request is forgotten.
int skip_setref(int v) {
  if (v >= 0) {
    if (v <= 1) LIBFLAGS.skipsetref = v == 1;
    LIBFLAGS.settingschanged = 1;
  }
  // The stored switch is tested, not v, so a query also puts the neutral values back while the
  // switch is on. Switching off does not bring the earlier reference values back.
  if (LIBFLAGS.skipsetref) {
    for (std::size_t k = 1; k <= kMaxComponents; ++k) {
      REFSTATE.tref[k] = 300.0;
      REFSTATE.pref[k] = 0.001;
      REFSTATE.href[k] = 0.0;
      REFSTATE.sref[k] = 0.0;
    }
    LIBFLAGS.refoptionlast = 0;
    LIBFLAGS.refstored = false;
  }
  return bool_result(LIBFLAGS.skipsetref);
}

// The value is a bit mask of caches to turn off: bit 0 stands for lcache2, bit 1 for lcache1. So 1
// leaves only lcache1 on, 3 turns both off, and 4 or more turns both on. The result uses the same
// mask, so it can be passed back.
int cache_switches(int v) {
  if (v >= 0 && v <= 3) {
    LIBFLAGS.lcache2 = (v & 1) == 0;
    LIBFLAGS.lcache1 = (v & 2) == 0;
  } else if (v >= 4) {
    LIBFLAGS.lcache1 = LIBFLAGS.lcache2 = true;
  }
  return (LIBFLAGS.lcache2 ? 0 : 1) + (LIBFLAGS.lcache1 ? 0 : 2);
}

// Only 1 forgets the mixture data and empties the pair store; other non-negative values just mark
// the settings as changed.
int reset_hmx(int v) {
  if (v >= 0) LIBFLAGS.settingschanged = 1;
  if (v == 1) {
    LIBFLAGS.bncread = 0;
    LIBFLAGS.mxmread = 0;
    BNCSTORE->nbncpair = 0;
  }
  return LIBFLAGS.bncread == 1 ? 1 : 0;
}

int peng_robinson(int v) {
  if (v >= 0 && v <= 3) {
    RESETL(kResetCaches);
    int mode = v;
    SETPRM(mode);
  }
  // SETPRM answers through its argument, so -1 goes in as a query and the mode in force comes
  // back, whether or not v was accepted.
  int query = -1;
  SETPRM(query);
  return query;
}

void kij_mode(int v, int& ierr, std::string& herr) {
  FLDMISC.kijzero = v;
  RESETL(kResetCaches);
  auto& kij = PRKIJS->fprkij;
  const int nc = FLDCONST.nc;
  if (v == kKijFromFile) {
    // The estimated and zero modes write only to fprkij, so prkij2 still holds the values to
    // restore here.
    kij = PRKIJS->prkij2;
  } else if (v == kKijEstimated) {
    for (int i = 1; i <= nc; ++i) {
      // Starting at j = i estimates each pair once, the diagonal included; the two assignments
      // below keep the matrix symmetric. Only value 1 of a pair is replaced.
      for (int j = i; j <= nc; ++j) {
        double kij_ij = 0.0;
        PRKIJ(i, j, 0.0, kij_ij, ierr, herr);
        kij[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)][1] = kij_ij;
        kij[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)][1] = kij_ij;
      }
    }
  } else if (v == kKijZero) {
    for (auto& row : kij)
      for (auto& pair : row) pair.fill(0.0);
  }
}

// Debug level 1 starts fresh call logs; level 2 a fresh list of tried file names.
int debug_level(int v) {
  if (v == 0) LIBFLAGS.debuglevel = 0;
  if (v >= 1 && v <= kMaxDebugLevel) {
    // Files are removed only when the level changes, so repeating level 1 keeps the logs gathered
    // so far.
    if (v != LIBFLAGS.debuglevel) {
      if (v == 1) {
        // output.dat is touched only once input.dat is absent or deleted, so a failed delete
        // leaves both logs in place.
        const bool input_gone = !platform::file_exists("input.dat") || platform::delete_file("input.dat");
        if (input_gone && platform::file_exists("output.dat")) platform::delete_file("output.dat");
      }
      if (v == 2 && platform::file_exists("filename.dat")) platform::delete_file("filename.dat");
    }
    LIBFLAGS.debuglevel = v;
  }
  return LIBFLAGS.debuglevel;
}

// This list must match the tests in combined_section: a keyword accepted here but not handled
// there would return kFlagNotSet without an error.
bool combined_keyword(std::string_view key) {
  return key == "CALORIE" || key == "AGA8" || key == "GAS CONSTANT" || key == "R" || key == "GERG 2008" ||
         key == "GERG";
}

// The four parts of the combined section, in order; "RESET ALL" runs them all.
int combined_section(std::string_view key, int v, bool reset_all, int& ierr, std::string& herr) {
  // Each part that runs overwrites the result. A single keyword runs one part; for a full reset
  // the calorie's result remains, and reset_all ignores it.
  int result = kFlagNotSet;
  if (reset_all || key == "GAS CONSTANT" || key == "R") result = flags_gas_constant(v, reset_all);
  if (reset_all || key == "AGA8") result = flags_aga8(v, reset_all, ierr, herr);
  if (reset_all || key == "GERG 2008" || key == "GERG") result = flags_gerg(v, reset_all, ierr, herr);
  if (reset_all || key == "CALORIE") result = flags_calorie(v, reset_all);
  return result;
}

// A negative value is no pure query here: the combined section and the ideal-gas form are reset
// anyway, and only RESETL is skipped. The form comes last, so it covers the components that nc
// counts after the reset.
int reset_all(int v, int& ierr, std::string& herr) {
  combined_section("RESET ALL", v, true, ierr, herr);
  if (v >= 0) RESETL(v);
  flags_switch_ideal_gas_form(kIdealGasHeatCapacityForm);
  return v;
}

// The error, message and file-search switches; false for another keyword.
bool error_flag(const std::string& key, int v, int& kflag, int& ierr, std::string& herr) {
  if (key == "RESET ALL") {
    kflag = reset_all(v, ierr, herr);
  } else if (key == "RETURN ERRORS") {
    kflag = return_errors(v);
  } else if (key == "WRITE ERRORS") {
    // Negative values down to -9 are settings for this keyword, so a query needs something beyond
    // that range, such as kFlagQuery.
    if (std::abs(v) <= kMaxPrintSwitch) LIBFLAGS.printswitch = v;
    kflag = LIBFLAGS.printswitch;
  } else if (key == "DIR SEARCH") {
    if (v >= 0) {
      LIBFLAGS.dirsearch = v;
      LIBFLAGS.settingschanged = 1;
    }
    kflag = LIBFLAGS.dirsearch;
  } else {
    return false;
  }
  return true;
}

// The ideal-gas form and the reference state; false for another keyword.
bool reference_flag(const std::string& key, int v, int& kflag) {
  if (key == "CP0PH0") {
    if (v == 1) flags_switch_ideal_gas_form(kIdealGasHeatCapacityForm);
    if (v == 2) flags_switch_ideal_gas_form(kIdealGasHelmholtzForm);
    // The result echoes the request, not the form in force; a component without terms of the
    // requested form keeps its old one.
    kflag = v < 0 ? -1 : v;
  } else if (key == "PX0") {
    if (v >= 0) {
      LIBFLAGS.px0 = v;
      if (v == 0) flags_switch_ideal_gas_form(kIdealGasHeatCapacityForm);
      if (v == 1) flags_switch_ideal_gas_form(kIdealGasHelmholtzForm);
    }
    kflag = LIBFLAGS.px0;
  } else if (key == "SKIP SETREF") {
    kflag = skip_setref(v);
  } else if (key == "MIXTURE REFERENCE" || key == "SETREF") {
    if (v >= 0) {
      // A value above kReferenceMixture leaves the option alone but still marks the settings as
      // changed.
      if (v <= kReferenceMixture) LIBFLAGS.refoption = v;
      LIBFLAGS.settingschanged = 1;
    }
    kflag = LIBFLAGS.refoption;
  } else {
    return false;
  }
  return true;
}

// The models and their shortcuts: ECS, splines, bounds, caches, mixing
// rules, the pure-fluid and component-count switches; false for another keyword.
bool model_flag(const std::string& key, int v, int& kflag, int& ierr, std::string& herr) {
  if (key == "SKIP ECS") {
    if (v >= 0) {
      if (v <= 1) LIBFLAGS.skipecs = v == 1;
      LIBFLAGS.settingschanged = 1;
    }
    kflag = bool_result(LIBFLAGS.skipecs);
  } else if (key == "SPLINES OFF") {
    if (v == 1) RESETL(kResetEnvelope);
    // The result tells whether splines are available, so 1 does not mean that they are off.
    kflag = bool_result(SATSPLNCMN.available == 1);
  } else if (key == "IGNORE BOUNDS" || key == "BOUNDS") {
    if (v >= 0) FLASHFLAGS.ignorebounds = v;
    kflag = FLASHFLAGS.ignorebounds;
  } else if (key == "CACHE") {
    kflag = cache_switches(v);
  } else if (key == "RESET HMX" || key == "HMX") {
    kflag = reset_hmx(v);
  } else if (key == "PENG-ROBINSON" || key == "PR") {
    kflag = peng_robinson(v);
  } else if (key == "KIJ ZERO") {
    if (v >= 0 && v <= kMaxKijMode) kij_mode(v, ierr, herr);
    kflag = FLDMISC.kijzero;
  } else {
    return false;
  }
  return true;
}

// The fluid set's component switches and the run's own switches; false for another keyword.
bool run_flag(const std::string& key, int v, int& kflag) {
  if (key == "PURE FLUID") {
    // The upper limit is the loaded count, so with nothing loaded only 0 is accepted.
    if (v >= 0 && v <= FLDCONST.nc) {
      RESETL(kResetCaches);
      LIBFLAGS.icomppure = v;
    }
    kflag = LIBFLAGS.icomppure;
  } else if (key == "COMPONENT NUMBER" || key == "NC") {
    // Zero is stored directly, while other counts go through HMXSW; the result is read back from
    // nc in either case.
    if (v == 0) FLDCONST.nc = 0;
    if (v >= 1 && v <= static_cast<int>(kMaxComponents)) HMXSW(v);
    kflag = FLDCONST.nc;
  } else if (key == "TRNFLAG") {
    // The value is stored unchecked, negative ones included, so this keyword has no query.
    LIBFLAGS.trnflag = v;
    kflag = v;
  } else if (key == "NAN") {
    LIBFLAGS.nanswitch = true;
  } else if (key == "DEBUG") {
    kflag = debug_level(v);
  } else {
    return false;
  }
  return true;
}

}  // namespace

void FLAGS(const std::string& hflag, int jflag, int& kflag, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
  kflag = kFlagNotSet;
  const std::string key = keyword_of(hflag);
  const int v = jflag;
  // The handlers share no keyword, so their order does not affect the outcome; the short circuit
  // stops at the first that claims the key.
  if (error_flag(key, v, kflag, ierr, herr) || reference_flag(key, v, kflag) ||
      model_flag(key, v, kflag, ierr, herr) || run_flag(key, v, kflag))
    return;
  if (combined_keyword(key)) {
    kflag = combined_section(key, v, false, ierr, herr);
  } else {
    ERRSET(kInvalidInput, 0, "FLAGS", key, 0.0, 0.0, 0.0, ierr, herr);
  }
}

}  // namespace valmeko
