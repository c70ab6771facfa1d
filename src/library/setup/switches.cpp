/*
 * Changes or reports the calling thread's set-up state. Component numbers are range-checked before
 * they index or size a table; a bad one is ignored, turned into 0 or answered with blanks. The
 * GERG switch records a request and raises the settings-changed flag, while folder texts are
 * stored without trailing blanks.
 */
#include "library/setup/switches.h"

#include <algorithm>
#include <array>
#include <utility>

#include "library/services/errors.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/model_numbers.h"
#include "library/setup/reset.h"
#include "library/setup/setup_blocks.h"
#include "library/setup/setup_text.h"
#include "platform/fixed_text.h"

namespace valmeko {

void RSTNC(int i) {
  RESETL(kResetCaches);
  LIBFLAGS.icomppure = (i >= 0 && i <= static_cast<int>(kMaxComponents)) ? i : 0;
}

void HMXSW(int n) {
  // The count sizes every loop over the component tables: one beyond them is refused.
  if (n < 0 || n > static_cast<int>(kMaxComponents)) return;
  FLDCONST.nc = n;
  // A count of 0 or 1 leaves the mixture code alone; from two components on, "FEQ" gives way to
  // "HMX".
  if (n > 1 && same_code(MIXMODEL.heos, "FEQ")) SETMIXMOD("HMX");
}

void GERG08(int, int request, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
  const int before = LIBFLAGS.gergstate;
  int& state = LIBFLAGS.gergstate;
  if (request > 0) {
    if (state == kGergOff || state == kGergRequestedOff) state = kGergRequestedOn;
  } else if (state == kGergRequestedOn || state == kGergOn) {
    state = kGergRequestedOff;
  }
  // Only a pending request goes on: switching on what is already on, or off what is already off,
  // returns here without raising the flag.
  if (state != kGergRequestedOn && state != kGergRequestedOff) return;
  LIBFLAGS.settingschanged = 1;
  if (LIBFLAGS.aga8 != 0) {
    ERRSET(kAga8AndGergActive, 0, "GERG08", "", 0.0, 0.0, 0.0, ierr, herr);
    // A refused request leaves the state as it was on entry.
    state = before;
  }
}

void SETPTH(const std::string& folder) {
  std::string prefix(platform::before_nul(folder).substr(0, kTextLength));
  const std::size_t last = prefix.find_last_not_of(' ');
  if (last == std::string::npos) {
    SETUPSTR.hprefix.clear();
    return;
  }
  prefix.resize(last + 1);
  const char c = prefix.back();
  // Files are named by appending to the prefix, so "fluids" becomes "fluids\", while "C:" stays; a
  // text already at full length has no room for the separator.
  if (prefix.size() < kTextLength && c != '\\' && c != ':' && c != '/') prefix += '\\';
  SETUPSTR.hprefix = prefix;
}

void GETPTH(std::string& folder) { folder = SETUPSTR.hprefix; }

void SETHPATH(const std::string& path) {
  FLDTEXT.hpath = std::string(platform::trim_right(platform::before_nul(path).substr(0, kTextLength)));
}

void MODINFO(int i, const std::string& hcode, std::string& hmodel, std::string& htext) {
  // Two-letter keys carry a blank because the caller's code is padded to three: "de" is looked up
  // as "DE ". "ETA" and "VIS" give the same text.
  static const std::array<std::pair<const char*, TextKind>, 15> kKinds{{
      {"EOS", kTextEos}, {"CP0", kTextCp0}, {"ETA", kTextEta}, {"VIS", kTextEta},
      {"VSK", kTextVsk}, {"TCX", kTextTcx}, {"TKK", kTextTkk}, {"STN", kTextStn},
      {"DE ", kTextDe},  {"MLT", kTextMlt}, {"SBL", kTextSbl}, {"PS ", kTextPs},
      {"PL ", kTextPl},  {"DL ", kTextDl},  {"DV ", kTextDv},
  }};
  const std::string code = three_upper(hcode);
  htext.clear();
  hmodel = "   ";
  if (i < 1 || i > static_cast<int>(kMaxComponents)) return;
  const auto kind = std::find_if(kKinds.begin(), kKinds.end(),
                                 [&](const auto& entry) { return code == entry.first; });
  if (kind == kKinds.end()) return;
  htext = FLDTEXT.hmodel[static_cast<std::size_t>(i)][kind->second];
  hmodel = htext.substr(0, 3);
  hmodel.resize(3, ' ');
}

}  // namespace valmeko
