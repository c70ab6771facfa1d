/*
 * Turns a fluid string into loaded fluids and a composition on the caller's basis. SETFLDSTR
 * drives the work: READFLUIDSTRING parses the text, the fractions become mole fractions, and the
 * load goes through SETMIX for a mixture file or SETFLUIDS for a list. LASTFLUIDS remembers the
 * string, so a repeated one skips parsing and loading unless LIBFLAGS.settingschanged is up. A
 * failed parse or load clears that text, which makes the next call start afresh. Conversions
 * between mass and mole fractions need the molar masses of loaded fluids, so their place in the
 * sequence matters.
 */
#include "library/setup/fluid_strings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "library/interface/flags.h"
#include "library/interface/unit_systems.h"
#include "library/interface/unit_tables.h"
#include "library/saturation/envelope.h"
#include "library/services/arithmetic.h"
#include "library/services/errors.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/services/text_utils.h"
#include "library/setup/compositions.h"
#include "library/setup/mixture_file.h"
#include "library/setup/reference_state.h"
#include "library/setup/setup_blocks.h"
#include "platform/fixed_text.h"
#include "platform/list_input.h"

namespace valmeko {

thread_local FldStrMod FLDSTRMOD;

namespace {

constexpr int kMaxNames = static_cast<int>(kMaxComponents);

using Fractions = platform::OneBased<double, kMaxComponents>;

// A number read free-format from text; false when none can be read. The text
// must begin with a number: a free-format read takes a leading "/" as the end
// of the input, which would swallow a fluid name with a folder as a fraction.
bool read_fraction(const std::string& text, double& value) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos || std::string_view("+-.0123456789").find(text[first]) == std::string_view::npos)
    return false;
  platform::LineReader in = platform::LineReader::from_text("fluid string", text);
  double v = 0.0;
  if (!platform::read_list(in, v)) return false;
  value = v;
  return true;
}

// Position of the earlier of the first ";" and the first "*", npos when neither.
std::size_t next_separator(const std::string& w) { return w.find_first_of(";*"); }

// The caller must pass a real position: npos + 1 wraps to 0 and would return the whole text again.
// A separator at the very end gives an empty string.
std::string after(const std::string& w, std::size_t k) { return k + 1 < w.size() ? w.substr(k + 1) : std::string(); }

// Names, then "|" (or "~"), then the fractions.
bool names_and_fractions(std::string w, std::size_t bar, std::string& hnames, int& count, Fractions& fr) {
  hnames = w.substr(0, bar);
  w = after(w, bar);
  // count follows the fractions, not the names: "A;B|0.4;0.6" gives hnames "A;B" and count 2. An
  // empty piece between two separators fails the read, while one trailing separator just ends the
  // loop.
  while (!platform::is_blank(w) && count < kMaxNames) {
    ++count;
    const std::size_t k = next_separator(w);
    if (!read_fraction(w.substr(0, k), fr[static_cast<std::size_t>(count)])) return false;
    if (k == std::string::npos) break;
    w = after(w, k);
  }
  return true;
}

// name;fraction;name;fraction... with fractions optional.
void list_form(std::string w, std::string& hnames, int& count, Fractions& fr) {
  hnames.clear();
  auto item_end = [](const std::string& s) {
    const std::size_t k = next_separator(s);
    if (k != std::string::npos) return k;
    // Nine blanks in a row end an item just as a separator does. The padding guarantees that find
    // succeeds, and the min brings a hit inside the padding back to the end of the text.
    const std::size_t run = platform::fixed(s, s.size() + 9).find("         ");
    return std::min(run, s.size());
  };
  for (int i = 1; i <= kMaxNames && !platform::is_blank(w); ++i) {
    const std::size_t k = item_end(w);
    ++count;
    hnames += w.substr(0, k) + ";";
    w = after(w, k);
    const std::size_t k2 = item_end(w);
    double& f = fr[static_cast<std::size_t>(count)];
    f = 0.0;
    // An item is a fraction if it can be read as one. In "A;B;0.6" the "B" cannot, so A keeps 0
    // and w still starts at "B", which the next pass takes as a name and gives 0.6.
    if (read_fraction(w.substr(0, k2), f)) w = after(w, k2);
  }
  if (!hnames.empty()) hnames.pop_back();
}

// A 4- or 5-character name "R4..." or "R5..." without "." names a blend file.
bool blend_name(const std::string& w) {
  if (w.find('.') != std::string::npos) return false;
  // The padding makes run the length of a name that has no long gap. "R410A" gives 5 and starts
  // with "R4", so it is a blend; "R134A" has the length but not the prefix, and "R41" is too
  // short.
  const std::size_t run = platform::fixed(w, w.size() + 4).find("    ");
  const std::string first = platform::to_upper(w.substr(0, 2));
  return (run == 4 || run == 5) && (first == "R4" || first == "R5");
}

void reject(int number, int& ierr, std::string& herr) {
  ERRSET(number, 0, "VALMEKO", "", 0.0, 0.0, 0.0, ierr, herr);
}

// The loaded predefined mixture named again: its composition, or error 813.
bool predefined_guard(const std::string& hfld, CompVec& x, int& ierr, std::string& herr) {
  const int nc = FLDCONST.nc;
  if (MIXFILECMP.nc == 0 || MIXFILECMP.nc != nc || platform::is_blank(hfld)) return true;
  std::string upper = UPCASEL(hfld);
  // Both names are upper-cased and cut before ".MIX", so "r410a.mix" and "R410A" match the same
  // loaded mixture.
  upper = std::string(platform::trim_right(upper.substr(0, upper.find(".MIX"))));
  if (upper != platform::trim_right(SETUPREQ.hlastmix)) return true;
  double given = 0.0, differ = 0.0;
  for (std::size_t i = 1; i <= static_cast<std::size_t>(nc); ++i) {
    // Absolute values are summed so that entries of opposite sign cannot cancel and pass for an
    // empty or an equal composition.
    given += std::abs(x[i]);
    differ += std::abs(x[i] - MIXFILECMP.x[i]);
  }
  if (given <= 0.0) {
    for (std::size_t i = 1; i <= static_cast<std::size_t>(nc); ++i) x[i] = MIXFILECMP.x[i];
  } else if (!ISZERO(differ)) {
    reject(kCompositionNotOfMixture, ierr, herr);
    return false;
  }
  return true;
}

// Percentages become fractions; a sum far from one is error 805 (kept).
void check_sum(int count, Fractions& fr, double& sum, int& ierr, std::string& herr) {
  if (!AcceptFractionSum(count, fr, sum)) reject(kCompositionSumNotOne, ierr, herr);
}

}  // namespace

std::string MixtureFileName(const std::string& name) {
  std::string cut = LADJ(platform::before_nul(name));
  cut = std::string(platform::trim_right(cut));
  // The test ignores case but the name keeps its own: "r410a" becomes "r410a.mix", and "R410A.MIX"
  // stays as it is.
  if (UPCASEL(cut).find(".MIX") == std::string::npos) cut += ".mix";
  return cut;
}

void READFLUIDSTRING(const std::string& hfld, std::string& hnames, int& imass, int& imix, int& status, int& ncomp,
                     CompVec& x, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
  imass = kMoleFractions;
  imix = kFluidList;
  status = kFluidStringUnchanged;
  ncomp = FLDCONST.nc;
  const std::string text = hfld.substr(0, kFluidListLength);
  hnames = text;
  Fractions fr{};
  // This runs before the unchanged test because that test returns early; a repeated mixture name
  // must still have its composition filled in or checked.
  if (!predefined_guard(text, x, ierr, herr)) return;
  if (platform::same_text(text, LASTFLUIDS.text) && LIBFLAGS.settingschanged == 0) return;
  // The text is stored before the blank test, so a blank string empties the record and the next
  // named string is parsed even if its fluids are still loaded.
  LASTFLUIDS.text = std::string(platform::trim_right(text));
  if (platform::is_blank(text)) return;
  std::string w(platform::trim_right(text));
  UNITTAB.imixfile = kFluidList;
  status = kFluidStringParsed;
  ncomp = 0;
  const std::string upper = platform::to_upper(w);
  if (upper.find(".MIX") != std::string::npos) imix = kPredefinedMixture;
  // The cut comes before the bar is sought and keeps the word out of the last fraction:
  // "A;B|0.3;0.7 MASS" goes on as "A;B|0.3;0.7 ".
  if (const std::size_t mass = upper.find("MASS"); mass != std::string::npos) {
    imass = kMassFractions;
    w.resize(mass);
  }
  std::size_t bar = w.find('|');
  if (bar == std::string::npos) bar = w.find('~');
  if (bar != std::string::npos) {
    if (!names_and_fractions(w, bar, hnames, ncomp, fr)) {
      ncomp = 0;
      // With the text forgotten, the same string is parsed again next time instead of being
      // reported as unchanged.
      LASTFLUIDS.text.clear();
      reject(kFluidStringError, ierr, herr);
      return;
    }
  } else if (next_separator(w) == std::string::npos) {
    ncomp = 1;
    // Cutting "R410A MASS" leaves a trailing blank, which would otherwise end up in front of the
    // appended ".MIX".
    w = std::string(platform::trim_right(w));
    if (blend_name(w)) {
      w += ".MIX";
      imix = kPredefinedMixture;
    }
    hnames = w;
  } else {
    list_form(w, hnames, ncomp, fr);
  }
  // A single fluid needs no fractions, so x keeps the caller's values.
  if (ncomp <= 1) return;
  double sum = 0.0;
  check_sum(ncomp, fr, sum, ierr, herr);
  if (ierr == kCompositionSumNotOne) LASTFLUIDS.text.clear();
  // A list of bare names sums to zero and leaves x as it was. Entries above ncomp are not touched.
  if (sum > 0.0) {
    for (std::size_t i = 1; i <= static_cast<std::size_t>(ncomp); ++i) x[i] = fr[i];
  }
}

void SETFLUIDS(const std::string& hfld, int& ierr) {
  FldStrMod& mod = FLDSTRMOD;
  for (auto& name : mod.listnames) name.clear();
  mod.hrefcode = "   ";
  mod.splitter = hfld.substr(0, kFluidListLength);
  // SETMIX can put a folder in front of mod.hfmix, so the bare default is restored before each
  // load.
  mod.hfmix = kDefaultMixtureParameterFile;
  int n = 0;
  int split = 0;
  std::string rest;
  SPLITSTR(kMaxNames, mod.splitter, ";*#|", n, std::span<std::string>(mod.listnames), split, rest);
  if (n >= 1 && n <= kMaxNames && split <= 100) {
    SETUP(n, mod.listnames, mod.hfmix, mod.hrefcode, ierr, mod.herr);
    return;
  }
  ERRSET(kFluidNameCount, split > 100 ? -1 : n, "SETFLUIDS", rest, 0.0, 0.0, 0.0, ierr, mod.herr);
}

namespace {

// What READFLUIDSTRING made of a fluid string.
struct ParsedFluidString {
  std::string hnames;
  int imass = kMoleFractions, imix = kFluidList, status = 0, count = 0;
};

// Mole fractions z of the fractions given in xcaller (mass fractions where the
// string or the mode says so), brought to a sum of one for a mixture.
void given_mole_fractions(const ParsedFluidString& f, int mode, const CompVec& xcaller, CompVec& z, int& ierr,
                          std::string& herr) {
  z = CompVec{};
  for (std::size_t i = 1; i <= static_cast<std::size_t>(std::max(f.count, 0)); ++i) z[i] = xcaller[i];
  // Only an unchanged string is converted here, because its fluids are already loaded. For a newly
  // parsed mass string, load_named_fluids converts after the load.
  if (f.status == kFluidStringUnchanged && (mode == kMassFractions || f.imass == kMassFractions)) {
    double wm = 0.0;
    XMOLEFR(xcaller, z, wm);
  }
  if (f.count >= 2) {
    Fractions fr = z;
    double sum = 0.0;
    int e = 0;
    std::string m;
    check_sum(f.count, fr, sum, e, m);
    z = fr;
    ERRKEEP(ierr, e, herr, m);
  }
}

// Loads a predefined mixture file: z from the file, xcaller in the mode's basis.
void load_mixture_file(const std::string& hnames, int mode, CompVec& z, CompVec& xcaller, int& ierr,
                       std::string& herr) {
  FldStrMod& mod = FLDSTRMOD;
  mod.hfmix = kDefaultMixtureParameterFile;
  int ncc = 0;
  SETMIX(MixtureFileName(hnames), mod.hfmix, "   ", ncc, mod.mixnames, z, ierr, herr);
  UNITTAB.imixfile = kPredefinedMixture;
  // The file's composition replaces whatever the caller passed in.
  xcaller = z;
  if (mode == kMassFractions) {
    double wm = 0.0;
    XMASSFR(z, xcaller, wm);
  }
}

// Loads the named fluids: z and xcaller converted between the bases as given.
void load_named_fluids(const ParsedFluidString& f, int mode, CompVec& z, CompVec& xcaller, int& ierr,
                       std::string& herr) {
  FldStrMod& mod = FLDSTRMOD;
  SETFLUIDS(f.hnames, ierr);
  herr = mod.herr;
  double wm = 0.0;
  // The string's basis and the caller's are independent. A mass string with a mole caller replaces
  // xcaller by z; with a mass caller xcaller is already right. A mole string with a mass caller
  // gets xcaller from z, and with a mole caller nothing needs converting.
  if (f.imass == kMassFractions) {
    XMOLEFR(xcaller, z, wm);
    if (mode == kMoleFractions) xcaller = z;
  } else if (mode == kMassFractions) {
    XMASSFR(z, xcaller, wm);
  }
  UNITTAB.imixfile = kFluidList;
}

// Loads what the string names; false when the load failed (the remembered
// string is then forgotten).
bool load_fluid_string(const ParsedFluidString& f, int mode, CompVec& z, CompVec& xcaller, int& ierr,
                       std::string& herr) {
  LIBFLAGS.cachevalid = 0;
  // Zeroing the remembered setting makes SETFLDSTR issue a nonzero "PR" switch again after the
  // load.
  LIBFLAGS.prmemory = 0;
  const std::string kept = LASTFLUIDS.text.substr(0, platform::kLen255);
  if (f.imix == kPredefinedMixture) {
    load_mixture_file(f.hnames, mode, z, xcaller, ierr, herr);
  } else {
    load_named_fluids(f, mode, z, xcaller, ierr, herr);
  }
  LASTFLUIDS.text.clear();
  // The text is already cleared here, so a failed load is tried again on the next call. After
  // error 805 kept is empty too, and the string stays forgotten even when the load succeeds.
  if (ierr > 0) return false;
  LASTFLUIDS.text = kept;
  LIBFLAGS.cachevalid = 0;
  reference_state_as_warning(z, ierr, herr);
  return true;
}

// Sets up the phase envelope of z when the fluids were named or none is stored.
void envelope_for(const std::string& hfld, const CompVec& z, int& ierr, std::string& herr) {
  double stored = 0.0;
  // A stored composition that sums to zero counts as no envelope. With a blank hfld an existing
  // envelope is kept, whatever z is.
  for (std::size_t i = 1; i <= kMaxComponents; ++i) stored += SATSPLNCMN.composition[i];
  if (!platform::is_blank(hfld) || stored == 0.0) {
    int e = 0;
    std::string m;
    SATSPLN(z, e, m);
    ERRKEEP(ierr, e, herr, m);
  }
}

}  // namespace

void SETFLDSTR(const std::string& hfld, int mode, int ienv, CompVec& z, CompVec& xcaller, int& ierr,
               std::string& herr) {
  ierr = 0;
  herr.clear();
  // This must precede READFLUIDSTRING: the raised flag defeats its unchanged test, so a named
  // string is loaded again on the new basis. The first call has no earlier mode and does not count
  // as a change.
  if (mode != LIBFLAGS.lastmode && LIBFLAGS.lastmode != kMassSwitchNotSet) LIBFLAGS.settingschanged = 1;
  LIBFLAGS.lastmode = mode;
  int pr_setting = 0, flag_ierr = 0;
  std::string flag_herr;
  FLAGS("PR", kFlagQuery, pr_setting, flag_ierr, flag_herr);
  ParsedFluidString f;
  READFLUIDSTRING(hfld, f.hnames, f.imass, f.imix, f.status, f.count, xcaller, ierr, herr);
  // Error 805 does not stop the call; the fluids are loaded even though their fractions are off.
  if (ierr > 0 && ierr != kCompositionSumNotOne) return;
  given_mole_fractions(f, mode, xcaller, z, ierr, herr);
  const bool reload =
      f.status != kFluidStringUnchanged || (LIBFLAGS.settingschanged != 0 && !platform::is_blank(hfld));
  if (reload && !load_fluid_string(f, mode, z, xcaller, ierr, herr)) return;
  if (pr_setting != LIBFLAGS.prmemory) {
    LIBFLAGS.cachevalid = 0;
    int result = 0;
    FLAGS("PR", pr_setting, result, flag_ierr, flag_herr);
    LIBFLAGS.prmemory = pr_setting;
  }
  if (ienv == kBuildEnvelope) envelope_for(hfld, z, ierr, herr);
}

}  // namespace valmeko
