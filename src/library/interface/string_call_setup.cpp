// Fluid set-up steps of the string-driven call.
#include <cmath>
#include <cstdlib>

#include "library/interface/flags.h"
#include "library/interface/string_call_steps.h"
#include "library/interface/unit_systems.h"
#include "library/interface/unit_tables.h"
#include "library/saturation/envelope.h"
#include "library/services/errors.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/services/text_utils.h"
#include "library/setup/compositions.h"
#include "library/setup/fluid_strings.h"
#include "library/setup/mixture_file.h"
#include "library/setup/reference_state.h"
#include "library/setup/setup.h"
#include "library/setup/setup_blocks.h"
#include "platform/fixed_text.h"
#include "platform/fortran_format.h"

namespace valmeko::string_call {
namespace {

constexpr int kMaxNames = static_cast<int>(kMaxComponents);


// A composition of two or more fractions: percentages become fractions, a sum
// far from one is error 805 (the composition is used as given).
void check_composition(int n, CompVec& zc, ErrorSlot& slot) {
  // A pure fluid has no sum to check.
  if (n < 2) return;
  double sum = 0.0;
  // AcceptFractionSum works on zc itself, which is HLCACHE.z, so 40 and 60 are stored there as 0.4
  // and 0.6 while the caller's z keeps its numbers.
  if (!AcceptFractionSum(n, zc, sum)) ERRSET(kCompositionSumNotOne, 0, "VALMEKO", "", 0.0, 0.0, 0.0, slot.ierr, slot.herr);
}

// The string interface's mixture reference state; its failure only as a warning.
void mixture_reference(ErrorSlot& slot) {
  if (LIBFLAGS.refoption <= kReferenceNone) return;
  int e = 0;
  std::string m;
  const RefState& r = REFSTATE;
  SETREF(SETUPSTR.hdefref, LIBFLAGS.refoption, HLCACHE.z, r.userh0, r.users0, r.usert0, r.userp0, e, m);
  // The sign makes any failure a warning, 120 becoming -120, so load_fluids does not reject fluids
  // that were loaded but lack their reference state.
  e = -std::abs(e);
  ERRKEEP(slot.ierr, e, slot.herr, m);
}

// The file supplies the composition: SETMIX writes mole fractions to HLCACHE.z, and the caller's z
// is overwritten from there.
void load_mixture_file(const Call& c, const std::string& parsed, CompVec& z, ErrorSlot& slot) {
  std::string hfmix = kDefaultMixtureParameterFile;
  int ncc = 0;
  int e = 0;
  std::string m;
  SETMIX(MixtureFileName(parsed), hfmix, "   ", ncc, FLDSTRMOD.mixnames, HLCACHE.z, e, m);
  ERRKEEP(slot.ierr, e, slot.herr, m);
  mixture_reference(slot);
  if (slot.ierr != 0) GETERRMSG(slot.ierr, slot.herr);
  UNITTAB.imixfile = kPredefinedMixture;
  for (std::size_t i = 1; i <= static_cast<std::size_t>(FLDCONST.nc); ++i) z[i] = HLCACHE.z[i];
  if (c.imass == kMassFractions) {
    double wm = 0.0;
    // Only the caller's copy becomes mass-based; HLCACHE.z stays in mole fractions for the
    // calculations.
    XMASSFR(HLCACHE.z, z, wm);
  }
}

void load_list(const Call& c, const std::string& parsed, int n, int imassflag, CompVec& z, ErrorSlot& slot) {
  FileNameList names;
  for (auto& name : names) name.clear();
  int count = 0, split = 0;
  std::string rest;
  SPLITSTR(kMaxNames, parsed, ";*#|", count, std::span<std::string>(names), split, rest);
  int e = 0;
  std::string m;
  // Nothing is set up when the list is empty, has too many names or reports a split above 100; the
  // last case is passed to the message as -1.
  if (count >= 1 && count <= kMaxNames && split <= 100) {
    SETUP(count, names, kDefaultMixtureParameterFile, "   ", e, m);
  } else {
    ERRSET(kFluidNameCount, split > 100 ? -1 : count, "SETFLUIDS", rest, 0.0, 0.0, 0.0, e, m);
  }
  ERRKEEP(slot.ierr, e, slot.herr, m);
  // Conversion needs the molar masses of the new fluids, so it has to come after SETUP.
  if (c.imass == kMassFractions || imassflag == kMassFractions) {
    double wm = 0.0;
    XMOLEFR(z, HLCACHE.z, wm);
    // Mass fractions in the fluid string with a mole-based call: z is rewritten so that the caller
    // gets it back on the basis it asked for.
    if (imassflag == kMassFractions && c.imass == kMoleFractions) {
      for (std::size_t i = 1; i <= static_cast<std::size_t>(n); ++i) z[i] = HLCACHE.z[i];
    }
  }
  UNITTAB.imixfile = kFluidList;
}

// Step 8: loads the fluids; false when the set-up failed.
bool load_fluids(Call& c, const std::string& parsed, int n, int imassflag, int imix, int pr_choice, CompVec& z) {
  // The cached state belongs to the old fluids, so it is invalidated before anything is loaded.
  ErrorSlot& slot = c.slot[kFluids];
  LIBFLAGS.cachevalid = 0;
  LIBFLAGS.prmemory = 0;
  // The fluid text is set aside, cleared, and put back only after a successful load. A failed
  // set-up thus leaves no text behind that names fluids as loaded.
  const std::string kept = LASTFLUIDS.text.substr(0, platform::kLen255);
  if (imix == kPredefinedMixture) {
    load_mixture_file(c, parsed, z, slot);
  } else {
    load_list(c, parsed, n, imassflag, z, slot);
  }
  LIBFLAGS.massbasis = c.imass;
  LASTFLUIDS.text.clear();
  if (slot.ierr != 0) GETERRMSG(slot.ierr, slot.herr);
  // Warnings pass this test, so such a load still counts as successful.
  if (IsError(slot.ierr)) return false;
  LASTFLUIDS.text = kept;
  LIBFLAGS.cachevalid = 0;
  mixture_reference(slot);
  // The choice was read before the load, so the setting survives a change of fluids.
  if (pr_choice != 0) {
    LIBFLAGS.cachevalid = 0;
    int result = 0, e = 0;
    std::string m;
    FLAGS("PR", pr_choice, result, e, m);
  }
  LIBFLAGS.prmemory = pr_choice;
  return true;
}

}  // namespace

void SetUpFluids(Call& c, CompVec& z) {
  ErrorSlot& slot = c.slot[kFluids];
  // A changed mass basis forces a reload of named fluids further down. The first call has no
  // earlier basis to compare with and does not count as a change.
  if (c.imass != LIBFLAGS.massbasis && LIBFLAGS.massbasis != kMassSwitchNotSet) LIBFLAGS.settingschanged = 1;
  LIBFLAGS.massbasis = c.imass;
  int pr_choice = 0, e = 0;
  std::string m;
  // Queried before any loading, because load_fluids resets prmemory.
  FLAGS("PR", kFlagQuery, pr_choice, e, m);
  std::string parsed;
  int imassflag = kMoleFractions, imix = kFluidList, status = 0, n = 0;
  READFLUIDSTRING(c.hfld, parsed, imassflag, imix, status, n, z, slot.ierr, slot.herr);
  // A composition sum that is off does not stop the set-up: the error stays in the slot and the
  // fractions are still used.
  if (IsError(slot.ierr) && slot.ierr != kCompositionSumNotOne) return;
  CompVec& zc = HLCACHE.z;
  const bool same = status == kFluidStringUnchanged;
  // Cleared in full first, so fractions of an earlier, longer mixture cannot remain beyond n.
  zc = CompVec{};
  for (std::size_t i = 1; i <= static_cast<std::size_t>(std::max(n, 0)); ++i) zc[i] = z[i];
  // With unchanged fluids the loaded molar masses already apply, so the conversion is done here.
  // For new fluids they are not known yet, and load_list converts after SETUP.
  if (same && (c.imass == kMassFractions || imassflag == kMassFractions)) {
    double wm = 0.0;
    XMOLEFR(z, zc, wm);
  }
  check_composition(n, zc, slot);
  // A blank fluid string names nothing to load again, so changed settings alone do not trigger a
  // load for it.
  const bool load = !same || (LIBFLAGS.settingschanged != 0 && !platform::is_blank(c.hfld));
  if (load && !load_fluids(c, parsed, n, imassflag, imix, pr_choice, z)) return;
  if (c.iflag == 1) {
    // A stored composition that sums to zero means no splines exist yet. With a blank fluid string
    // existing splines are reused; a named fluid has them computed again.
    double stored = 0.0;
    for (std::size_t i = 1; i <= kMaxComponents; ++i) stored += SATSPLNCMN.composition[i];
    if (!platform::is_blank(c.hfld) || stored == 0.0) {
      int es = 0;
      std::string ms;
      SATSPLN(zc, es, ms);
      ERRKEEP(slot.ierr, es, slot.herr, ms);
    }
  }
}

// Logging is best effort: if the file cannot be opened, the call goes on without a record. Only
// the first two fractions are written.
void LogInput(const Call& c, double a, double b, const CompVec& z) {
  platform::LineWriter out("input.dat", platform::WriteMode::kAppend);
  if (!out.is_open()) return;
  const HlCache& h = HLCACHE;
  std::string fluid = c.hfld.size() > 250 ? c.hfld.substr(0, 250) : c.hfld;
  out.write_line(platform::format_i(LIBFLAGS.callcounter, 5) + platform::format_i(c.iunits, 5) +
                 platform::format_i(c.imass, 5) + platform::format_i(c.iflag, 5) + platform::format_f(a, 15, 8) +
                 platform::format_f(b, 15, 8) + platform::format_f(z[1], 15, 8) + platform::format_f(z[2], 15, 8) +
                 "  " + platform::fixed(h.hin, 50) + "  " + platform::fixed(h.hout, 30) + "  " +
                 platform::format_a(fluid, 250));
}

void LogOutput(int ierr, int iunitcode, const ListValues& results, const CompVec& x, double q,
               const std::string& hunit, const std::string& herr) {
  platform::LineWriter out("output.dat", platform::WriteMode::kAppend);
  if (!out.is_open()) return;
  const HlCache& h = HLCACHE;
  // The call counter is the same as in the input record, so the lines of the two logs can be
  // matched.
  std::string line = platform::format_i(LIBFLAGS.callcounter, 5) + platform::format_i(ierr, 5) +
                     platform::format_i(iunitcode, 5);
  // Written after the merge and the mass conversion, so x and q appear as the caller receives
  // them.
  for (double v : {results[1], results[2], h.z[1], h.z[2], x[1], x[2], q}) line += platform::format_f(v, 25, 8);
  out.write_line(line + "  " + platform::fixed(hunit, 20) + "  " + platform::fixed(herr, 255));
}

}  // namespace valmeko::string_call
