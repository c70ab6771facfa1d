/*
 * Answers one text-driven property request: strings and two raw inputs go in, values, unit text
 * and one merged error code come out. VALMEKO runs enter, prepare and outputs in that order, and
 * each step returns a Next that picks the following one. The steps share their state through
 * HLCACHE, LIBFLAGS and UNITTAB, so enter has to reset these before anything else runs. Errors do
 * not end the call at once; they wait in the slots of Call until merge_errors folds them. VALMEKO1
 * and VALMEKO2 are narrower doors to the same path.
 */
#include "library/flash/ab_flash.h"
#include "library/interface/property_list.h"
#include "library/interface/string_call.h"

#include <cmath>

#include "library/flash/quality_codes.h"
#include "library/interface/commands.h"
#include "library/interface/keywords.h"
#include "library/interface/special_io.h"
#include "library/interface/string_call_steps.h"
#include "library/interface/unit_conversion.h"
#include "library/interface/unit_systems.h"
#include "library/interface/unit_tables.h"
#include "library/properties/state_checks.h"
#include "library/services/arithmetic.h"
#include "library/services/errors.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/services/text_utils.h"
#include "library/setup/setup_blocks.h"
#include "platform/fixed_text.h"

namespace valmeko {
namespace {

using string_call::Call;
using string_call::ErrorSlot;
using namespace string_call;  // slot names

// At 999 this option lies above the limit of 100 in prepare, so the mass-basis option is not added
// to it.
constexpr int kTheRootMustBeChosen = 999;
constexpr int kMassBasisOption = 200;
constexpr int kEnergyCode = 5, kEnthalpyCode = 6, kTemperatureCode = 1;

// Where the call goes on after a step.
enum class Next { kOn, kDispatch, kUnitString, kErrors };

// A step can also end the normal path without an error, by leaving a state word other than
// kStateContinue in HLCACHE; the dispatch in VALMEKO then reads that word.
bool stops(const ErrorSlot& s) { return StopsTheCall(s.ierr) || HLCACHE.state != kStateContinue; }

// Trimming comes after the cut to 255 characters, so blanks exposed by the cut go too and a blank
// string becomes empty, which prepare tests for.
std::string upper255(const std::string& s) {
  std::string u = UPCASEL(s);
  if (u.size() > platform::kLen255) u.resize(platform::kLen255);
  return std::string(platform::trim_right(u));
}

// Keeps the phase-pass selector at 0 outside the phase passes, however the call ends.
class PhasePassGuard {
 public:
  PhasePassGuard() = default;
  // outputs can return in the middle of a phase pass with phasepass still at 1 or 2. The
  // destructor covers that return and an exception thrown during the bulk pass.
  ~PhasePassGuard() {
    LIBFLAGS.phasepass = 0;
    LIBFLAGS.twophasepass = false;
  }
  // Not copyable, because the end of a copy would clear the selectors in mid-call.
  PhasePassGuard(const PhasePassGuard&) = delete;
  PhasePassGuard& operator=(const PhasePassGuard&) = delete;
};

// T and D start as a and b in the caller's units; the converted inputs go to HLCACHE.a and b
// later.
void enter(Call& c, double a, double b, CompVec& x, CompVec& y, CompVec& x3, double& q, int& ierr,
           const std::string& hin, const std::string& hout) {
  HlCache& h = HLCACHE;
  q = kUnsetValue;
  ierr = 0;
  h.option = 0;
  h.listtextslot = 0;
  LIBFLAGS.setupresult = 0;
  LIBFLAGS.setrefresult = 0;
  h.T = a;
  h.D = b;
  // The state word carries the caller's flag into the first VMCOMMAND; straight after that, stops
  // reads it as a state.
  h.state = c.iflag;
  h.hin = upper255(hin);
  h.hout = upper255(hout);
  // A 1 here only permits use of the last-call cache. load_fluids withdraws it when fluids are
  // loaded, and after CALLCACHE flash reads it as hit or miss.
  LIBFLAGS.cachevalid = LIBFLAGS.lcache2 ? 1 : 0;
  h.LISTPHASE.fill(0);
  // The count belongs to the fluids of the previous call, as set-up comes later. With none loaded,
  // the first two entries are cleared. Compositions are indexed from 1.
  const std::size_t nc = FLDCONST.nc > 0 ? static_cast<std::size_t>(FLDCONST.nc) : 2;
  for (std::size_t i = 1; i <= nc; ++i) x[i] = y[i] = x3[i] = 0.0;
}

// Steps 14 and 15: the letters of the input code and the inputs in library units.
void convert_inputs(const Call& c, double a, double b) {
  // Needs HLCACHE.z from SetUpFluids, since the conversion takes the composition for its molar
  // mass. A one-letter code gives empty text for the second letter, because substr accepts a start
  // equal to the length.
  HlCache& h = HLCACHE;
  int codes[2] = {0, 0};
  for (std::size_t k = 0; k < 2; ++k) {
    int e = 0;
    std::string m;
    GETENUM(kPropertyGroup, h.hin.substr(k, 1), codes[k], e, m);
  }
  const bool t_first = codes[0] == kTemperatureCode || codes[1] == kTemperatureCode;
  const bool caloric = codes[0] == kEnergyCode || codes[0] == kEnthalpyCode || codes[1] == kEnergyCode ||
                       codes[1] == kEnthalpyCode;
  // Temperature with energy or enthalpy can have more than one solution. SPECIALIO runs
  // afterwards, so a third character of the code can still choose the root.
  if (t_first && caloric) h.option = kTheRootMustBeChosen;
  int e = 0;
  std::string m, unit;
  // The negated system number makes UNITNUMCNV convert towards library units: 25 in a Celsius
  // system becomes 298.15.
  h.a = UNITNUMCNV(a, -c.iunits, codes[0], h.z, unit, e, m);
  h.b = UNITNUMCNV(b, -c.iunits, codes[1], h.z, unit, e, m);
}

// Steps 18 and 19: the state from the last-call cache or the flash.
Next flash(Call& c, CompVec& x, CompVec& y, CompVec& x3, double& q) {
  // On a cache hit x, y, x3, q and the phase densities come from CALLCACHE and no flash is run.
  HlCache& h = HLCACHE;
  int cache_err = 0;
  std::string cache_msg;
  CALLCACHE(kCacheTestAndRestore, c.iunits, c.imass, c.iflag, x, y, x3, q, c.dl, c.dv, cache_err, cache_msg);
  const bool hit = LIBFLAGS.cachevalid == 1;
  if (StopsTheCall(cache_err) || h.state != kStateContinue) return Next::kDispatch;
  if (hit) {
    // The saved state answers with the warning its flash gave.
    c.slot[kFlash] = ErrorSlot{cache_err, cache_msg};
    return Next::kOn;
  }
  if (h.hin.empty()) return Next::kOn;
  ErrorSlot& f = c.slot[kFlash];
  double e = 0.0, hh = 0.0, s = 0.0, cv = 0.0, cp = 0.0, w = 0.0;
  // Only the two property letters reach the flash; a third character has already been turned into
  // h.option by SPECIALIO.
  ABFLSH(h.hin.substr(0, 2), h.a, h.b, h.z, h.option, h.T, h.P, h.D, c.dl, c.dv, x, y, q, e, hh, s, cv, cp, w,
         f.ierr, f.herr);
  if (StopsTheCall(f.ierr)) return Next::kUnitString;
  ErrorSlot& check = c.slot[kFlashCheck];
  FLSHCHK(h.hin.substr(0, 2), h.T, h.D, h.P, h.z, check.ierr, check.herr);
  if (StopsTheCall(check.ierr)) return Next::kUnitString;
  // Only a state without error is kept, with the first warning of the flash
  // and its check: an error below 100 still returns a state, but a repeated
  // call must report the error again.
  int work = f.ierr, later = check.ierr;
  // ERRKEEP merges copies, so both slots keep their own code and text for merge_errors.
  std::string work_msg = f.herr, later_msg = check.herr;
  ERRKEEP(work, later, work_msg, later_msg);
  // Saved before unit_string puts x, y and q on a mass basis. A later hit therefore restores
  // mole-based values and passes through that conversion once, like a fresh flash.
  CALLCACHE2(kCacheSave, c.iunits, c.imass, c.iflag, x, y, x3, q, c.dl, c.dv, work, work_msg);
  return Next::kOn;
}

// Step 20.2: the bulk values of a two-phase state for the list.
void two_phase_bulk(const Call& c, const CompVec& x, const CompVec& y, double q) {
  HlCache& h = HLCACHE;
  h.QFLASH = kUnsetValue;
  // Both ends count as two-phase, so a saturated state with q of 0 or 1 gets bulk values; any
  // other q leaves QFLASH unset.
  if (q < 0.0 || q > 1.0) return;
  // Stays on for the bulk ALLPROPS call that follows; outputs switches it off after that.
  LIBFLAGS.twophasepass = true;
  // TWOPHP works on copies, so the flash state is not altered by the bulk calculation.
  double qq = q, P = h.P, D = h.D, dl = c.dl, dv = c.dv, qout = 0.0, cv = 0.0, cp = 0.0, w = 0.0;
  CompVec xl = x, xv = y;
  TWOPHP(kBulkPressure, 0, qq, h.T, P, D, dl, dv, h.z, xl, xv, qout, h.EFLASH, h.HFLASH, h.SFLASH, cv, cp, w);
  h.PFLASH = P;
  // When pressure was an input, a recomputed value within 0.1 percent is replaced by the state's
  // own pressure. With 1000 and 1000.5 the relative difference is about 0.0005, so 1000 is
  // reported.
  const bool pressure_given = h.hin.size() >= 2 && (h.hin[0] == 'P' || h.hin[1] == 'P');
  if (pressure_given && DIVZ(std::abs(h.PFLASH - h.P), h.PFLASH) < 0.001) h.PFLASH = h.P;
  double qkg = 0.0, wl = 0.0, wv = 0.0;
  CompVec xkg{}, ykg{};
  int e = 0;
  std::string m;
  QMASS(q, x, y, qkg, xkg, ykg, wl, wv, e, m);
  h.QMOLEFL = q;
  h.QMASSFL = qkg;
  h.QFLASH = c.imass != kMoleFractions ? qkg : q;
}

// Step 20: special outputs, bulk pass and phase passes.
Next outputs(Call& c, ListValues& results, std::string& hunit, int& iunitcode, const CompVec& x, const CompVec& y,
             const CompVec& x3, double& q) {
  // Special output words come first, because SPECIALIO may answer them completely and leave a
  // state that ends the step.
  HlCache& h = HLCACHE;
  ErrorSlot& so = c.slot[kSpecialOut];
  SPECIALIO(kSpecialOutput, c.imass, x, y, x3, q, results, hunit, so.ierr, so.herr);
  if (stops(so)) return Next::kDispatch;
  two_phase_bulk(c, x, y, q);
  ErrorSlot& bulk = c.slot[kBulk];
  UNITTAB.LISTMODE = kListBulkPass;
  // The basis is kMoleFractions whatever the caller's imass, since z, x and y are still mole-based
  // here.
  ALLPROPS(h.hout, -c.iunits, kMoleFractions, kListFirstUnit, h.T, h.D, h.z, results, c.hunits, c.dims, bulk.ierr,
           bulk.herr);
  LIBFLAGS.twophasepass = false;
  if (stops(bulk)) return Next::kDispatch;
  // Taken from the first listed property of the bulk pass, before the phase passes hand the same
  // arrays to ALLPROPS again.
  hunit = c.hunits[1];
  iunitcode = c.dims[1];
  int suffixes = 0;
  for (std::size_t i = 1; i <= static_cast<std::size_t>(h.NLIST); ++i) suffixes += h.LISTPHASE[i];
  // A single-phase state needs the phase passes only if some listed property carries a phase mark.
  if (!((q >= 0.0 && q <= 1.0) || (h.NLIST > 0 && suffixes > 0))) return Next::kUnitString;
  for (int pass = 1; pass <= 2; ++pass) {
    ErrorSlot& s = c.slot[pass == 1 ? kLiquid : kVapour];
    LIBFLAGS.phasepass = pass;
    UNITTAB.LISTMODE = kListPhasePass;
    // The liquid pass uses dl with x, the vapour pass dv with y, and both write to the results
    // array of the bulk pass.
    ALLPROPS(h.hout, -c.iunits, kMoleFractions, kListFirstUnit, h.T, pass == 1 ? c.dl : c.dv, pass == 1 ? x : y,
             results, c.hunits, c.dims, s.ierr, s.herr);
    if (stops(s)) return Next::kDispatch;
  }
  LIBFLAGS.phasepass = 0;
  return Next::kUnitString;
}

// Step 21 after its first test: the unit text between braces, mass-based phases.
void unit_string(const Call& c, std::string& hunit, CompVec& x, CompVec& y, double& q) {
  // Reduces a text such as "T {K}" to "K". Text without an opening brace stays whole, and a
  // missing closing brace keeps everything after the opening one.
  if (const std::size_t open = hunit.find('{'); open != std::string::npos) {
    hunit = hunit.substr(open + 1);
    hunit = hunit.substr(0, hunit.find('}'));
  }
  // Has to follow outputs, which needs mole-based x and y. The bounds are strict: at exactly 0 or
  // 1 nothing is converted.
  if (q > 0.0 && q < 1.0 && c.imass != kMoleFractions) {
    double qkg = 0.0, wl = 0.0, wv = 0.0;
    CompVec xkg{}, ykg{};
    int e = 0;
    std::string m;
    QMASS(q, x, y, qkg, xkg, ykg, wl, wv, e, m);
    x = xkg;
    y = ykg;
    q = qkg;
  }
  HLCACHE.QFLASH = 0.0;
}

// Step 22: the slots merged in their order; the first error, else the first warning.
void merge_errors(Call& c, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
  for (std::size_t k = 1; k <= kSlots; ++k) {
    ERRKEEP(ierr, c.slot[k].ierr, herr, c.slot[k].herr);
    // An unset flag is not treated as a failure; clearing the code lets a later slot still report
    // its own.
    if (ierr == kFlagNotSet) ierr = 0;
  }
  if (ierr == 0) herr.clear();
}

// kOwn is the last slot merged, so an error already held by an earlier slot is reported instead of
// this one.
void own_message(Call& c, int number) {
  ErrorSlot& s = c.slot[kOwn];
  ERRSET(number, 0, "VALMEKO", "", 0.0, 0.0, 0.0, s.ierr, s.herr);
}

// Steps 1 to 19; returns where the call goes on.
Next prepare(Call& c, const std::string& hin, const std::string& hout, double a, double b, CompVec& z,
             ListValues& results, std::string& hunit, int& iunitcode, CompVec& x, CompVec& y, CompVec& x3, double& q) {
  HlCache& h = HLCACHE;
  ErrorSlot& c1 = c.slot[kCommand1];
  VMCOMMAND(c.hfld, c.iunits, kCommandsBeforeSetUp, a, b, results, hunit, iunitcode, c.hunits, c1.ierr, c1.herr);
  if (stops(c1)) return Next::kDispatch;
  SetUpFluids(c, z);
  // enter cleared by the old component count; the newly loaded fluids may have more components.
  if (LIBFLAGS.setupresult != 0) {
    for (std::size_t i = 1; i <= static_cast<std::size_t>(FLDCONST.nc); ++i) x[i] = y[i] = x3[i] = 0.0;
  }
  if (stops(c.slot[kFluids])) return Next::kDispatch;
  const bool no_in = platform::is_blank(hin) || h.hin.empty();
  const bool no_out = platform::is_blank(hout) || h.hout.empty();
  if (!no_in && no_out) {
    own_message(c, kNoOutputRequested);
    return Next::kErrors;
  }
  // With both strings blank the call serves to set up the fluids, and the merged code is whatever
  // set-up reported.
  if (no_in && no_out) return Next::kErrors;
  if (FLDCONST.nc < 1) {
    own_message(c, kNoFluidsLoaded);
    return Next::kErrors;
  }
  ErrorSlot& c2 = c.slot[kCommand2];
  // Runs before the blank-input test, so a command word in hout can be carried out without any
  // input code.
  VMCOMMAND(c.hfld, c.iunits, kCommandsAfterSetUp, a, b, results, hunit, iunitcode, c.hunits, c2.ierr, c2.herr);
  if (stops(c2)) return Next::kDispatch;
  if (no_in) {
    own_message(c, kInputStringRequired);
    return Next::kErrors;
  }
  convert_inputs(c, a, b);
  ErrorSlot& si = c.slot[kSpecialIn];
  SPECIALIO(kSpecialInput, c.imass, x, y, x3, q, results, hunit, si.ierr, si.herr);
  if (stops(si)) return Next::kDispatch;
  // Options below 100 are moved to their mass-based form: 0 becomes 200 and 10 becomes 210.
  if (c.imass == kMassFractions && h.option < 100) h.option += kMassBasisOption;
  return flash(c, x, y, x3, q);
}

}  // namespace

void VALMEKO(const std::string& hfld, const std::string& hin, const std::string& hout, int iunits, int imass,
             int iflag, double a, double b, CompVec& z, ListValues& results, std::string& hunit, int& iunitcode,
             CompVec& x, CompVec& y, CompVec& x3, double& q, int& ierr, std::string& herr) {
  PhasePassGuard pass_guard;
  Call c;
  c.hfld = hfld;
  c.iunits = iunits;
  c.imass = imass;
  c.iflag = iflag;
  enter(c, a, b, x, y, x3, q, ierr, hin, hout);
  if (LIBFLAGS.debuglevel != 0) {
    ++LIBFLAGS.callcounter;
    LogInput(c, a, b, z);
  }
  // A unit system outside the tables (a negative one would also turn the
  // conversion of the inputs round) is refused before anything is done.
  Next next = Next::kErrors;
  if (iunits >= kUnitsDefault && iunits <= static_cast<int>(kUnitSystems)) {
    next = prepare(c, hin, hout, a, b, z, results, hunit, iunitcode, x, y, x3, q);
  } else {
    own_message(c, kUnitNotAvailable);
  }
  if (next == Next::kOn) next = outputs(c, results, hunit, iunitcode, x, y, x3, q);
  // Tells whether an unrecognised first result blanks the unit text. That holds for the normal
  // path and for completed outputs; other states keep the hunit they were given.
  bool first_test = true;
  if (next == Next::kDispatch) {
    HLCACHE.QFLASH = 0.0;
    const int state = HLCACHE.state;
    first_test = state == kStateOutputsComplete;
    // A state set directly has skipped flash and kOn, so its outputs are computed here. If outputs
    // dispatches in turn, the state word it left is read afresh.
    if (state == kStateKnown) {
      next = outputs(c, results, hunit, iunitcode, x, y, x3, q);
      first_test = true;
      if (next == Next::kDispatch) first_test = HLCACHE.state == kStateOutputsComplete;
    } else if (state == kStateInvalidInput || state == kStateMaxDensityWarning || state == kStateFlagsWithFluids) {
      // The warning states are the magnitudes of their warnings.
      own_message(c, state == kStateInvalidInput ? kInvalidCallInput : -state);
      next = Next::kErrors;
    }
  }
  // The error path skips this block, leaving hunit, x, y and q as the failed step left them.
  if (next != Next::kErrors) {
    if (first_test && results[1] == kNotRecognised) hunit.clear();
    unit_string(c, hunit, x, y, q);
  }
  merge_errors(c, ierr, herr);
  if (LIBFLAGS.debuglevel != 0) LogOutput(ierr, iunitcode, results, x, q, hunit, herr);
}

// The empty fluid string means the fluids already loaded; phase compositions and the unit code are
// dropped.
void VALMEKO1(const std::string& hin, const std::string& hout, int iunits, int imass, double a, double b, CompVec& z,
              double& result, double& q, int& ierr, std::string& herr) {
  ListValues results{};
  std::string hunit;
  int iunitcode = 0;
  CompVec x{}, y{}, x3{};
  VALMEKO("", hin, hout, iunits, imass, 0, a, b, z, results, hunit, iunitcode, x, y, x3, q, ierr, herr);
  result = results[1];
  // A warning also has a nonzero code, so its message stays in herr and no unit text is returned.
  if (ierr == 0) herr = hunit;
}

void VALMEKO2(const std::string& hfld, const std::string& hin, const std::string& hout, int iunits, int iflag,
              double a, double b, CompVec& z, ListValues& results, double& q, int& ierr, std::string& herr) {
  std::string hunit;
  int iunitcode = 0;
  CompVec x{}, y{}, x3{};
  VALMEKO(hfld, hin, hout, iunits, kMoleFractions, iflag, a, b, z, results, hunit, iunitcode, x, y, x3, q, ierr, herr);
  if (ierr == 0) herr = hunit;
}

}  // namespace valmeko
