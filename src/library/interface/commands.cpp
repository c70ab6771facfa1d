/*
 * Carries out the calls whose input or output string is a command instead of a request for a
 * state, in two passes around the fluid set-up. VMCOMMAND resets the outputs, makes sure the unit
 * table is filled and runs first_mode or second_mode. Both read the upper-cased strings from
 * HLCACHE, and their return value becomes HLCACHE.state, which tells whether the call is done or
 * goes on. Commands that change units, flags, path or reference state also clear the cache flag,
 * since the last-call cache does not compare those settings.
 */
#include "library/interface/commands.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "library/eos/limits_check.h"
#include "library/interface/flags.h"
#include "library/interface/keywords.h"
#include "library/interface/property_list.h"
#include "library/interface/special_io.h"
#include "library/interface/unit_conversion.h"
#include "library/interface/unit_strings.h"
#include "library/interface/unit_systems.h"
#include "library/interface/unit_tables.h"
#include "library/saturation/envelope.h"
#include "library/services/arithmetic.h"
#include "library/services/errors.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/reference_state.h"
#include "library/setup/setup.h"
#include "library/setup/setup_blocks.h"
#include "library/setup/switches.h"
#include "platform/fixed_text.h"
#include "platform/list_input.h"

namespace valmeko {
namespace {

// Unit kinds set by "UNITUSER", in the order of its numbers, with the unit numbers of each kind.
struct UserKind {
  int kind, first, last;
};
// user_units pairs numbers with entries by position, so the order here is part of the command's
// syntax. Both limits are inclusive. Specific volume has no entry because it follows from the
// density unit.
constexpr std::array<UserKind, 13> kUserKinds = {{{kUnitKindTemperature, 101, 104},
                                                  {kUnitKindPressure, 151, 162},
                                                  {kUnitKindDensity, 201, 211},
                                                  {kUnitKindEnergy, 301, 309},
                                                  {kUnitKindEntropy, 351, 360},
                                                  {kUnitKindSpeed, 401, 405},
                                                  {kUnitKindDiffusivity, 451, 453},
                                                  {kUnitKindViscosity, 501, 510},
                                                  {kUnitKindConductivity, 551, 559},
                                                  {kUnitKindSurfaceTension, 601, 604},
                                                  {kUnitKindMolarMass, 751, 753},
                                                  {kUnitKindMassFlux, 861, 861},
                                                  {kUnitKindHeatingValue, 881, 882}}};
constexpr int kVolumeOffset = 50;  // the specific-volume unit of a density unit

std::string trimmed(const std::string& s) { return std::string(platform::trim_right(s)); }

// Length of the text before its first run of four blanks.
std::size_t word_length(const std::string& s) {
  // The padding adds at least four blanks at the end, so the search always succeeds: "PATH" gives
  // 4 and an empty string 0. Shorter runs of blanks count as part of the word.
  return platform::fixed(s, std::max<std::size_t>(s.size() + 4, platform::kLen255)).find("    ");
}

std::string upper_text(const std::string& s) { return platform::to_upper(platform::before_nul(s)); }

void spline_nodes(ListValues& results, int& iunitcode) {
  const int nodes = SATSPLNCMN.node_count;
  // The node count goes back even when the requested node does not exist, so a caller can ask for
  // it first.
  iunitcode = nodes;
  const int n = HLCACHE.state;
  // The state word still holds the caller's node number here. With no nodes this test rejects
  // every number, and SPLNODES is not dereferenced.
  if (n < 1 || n > nodes) return;
  const std::size_t row = static_cast<std::size_t>(n);
  const std::size_t nc = static_cast<std::size_t>(FLDCONST.nc);
  auto node = [&](std::size_t column) { return EXP100(SPLNODES->values[column][row]); };
  results[1] = node(0);
  // The three columns behind the components come before them in the results: with two components,
  // columns 3 to 5 go to slots 2 to 4 and columns 1 and 2 to slots 5 and 6.
  for (std::size_t j = 1; j <= 3; ++j) results[1 + j] = node(nc + j);
  for (std::size_t j = 1; j <= nc; ++j) results[4 + j] = node(j);
}

// The user system is changed only when every number given names a unit of its
// kind: a number outside the unit table would be read past its end later.
void user_units(const std::string& hout, int& iunitcode, int& ierr, std::string& herr) {
  std::string numbers = HLCACHE.hin;
  // The list reader separates items by commas, whereas the command may use semicolons.
  std::replace(numbers.begin(), numbers.end(), ';', ',');
  std::array<int, kUserKinds.size()> units{};
  platform::LineReader in = platform::LineReader::from_text("UNITUSER", numbers);
  platform::ListScanner scan(in);
  for (int& u : units) {
    // Numbers not read stay 0, which means that the unit of that kind is kept: "101;151" changes
    // temperature and pressure only.
    if (!scan.read(u)) break;
  }
  // A '2' right after "UNITUSER" selects the second user system.
  const int system = hout.size() > 8 && hout[8] == '2' ? kUnitsUser2 : kUnitsUser;
  iunitcode = system;
  for (std::size_t j = 0; j < kUserKinds.size(); ++j) {
    if (units[j] != 0 && (units[j] < kUserKinds[j].first || units[j] > kUserKinds[j].last)) {
      ERRSET(kUnitNotAvailable, 0, "", "", 0.0, 0.0, 0.0, ierr, herr);
      return;
    }
  }
  auto& row = UNITTAB.iunitdef[static_cast<std::size_t>(system)];
  for (std::size_t j = 0; j < kUserKinds.size(); ++j) {
    if (units[j] == 0) continue;
    const int kind = kUserKinds[j].kind;
    row[static_cast<std::size_t>(kind)] = units[j];
    // Density and specific volume stay a matching pair: density unit 201 sets volume unit 251.
    if (kind == kUnitKindDensity) row[kUnitKindVolume] = units[j] + kVolumeOffset;
  }
}

// Output-string commands beginning "UNIT".
int unit_command(const std::string& hfld, int iunits, double a, double b, ListValues& results, std::string& hunit,
                 int& iunitcode, UnitTexts& hunits, int& ierr, std::string& herr) {
  const std::string hout = trimmed(HLCACHE.hout);
  iunitcode = iunits;
  LIBFLAGS.cachevalid = 0;
  if (hout.starts_with("UNITCONV")) {
    // One unit name follows the first underscore and the other is in hfld; without an underscore
    // the command ends with its result still unset.
    const std::size_t under = hout.find('_');
    if (under == std::string::npos) return kStateDone;
    results[1] = UNITCONV(a, hout.substr(under + 1), hfld, trimmed(HLCACHE.hin), b, ierr, herr);
    // On success herr carries text for hunit, not an error message.
    if (ierr == 0) hunit = herr;
    return kStateDone;
  }
  if (hout.starts_with("UNITUSER")) {
    user_units(hout, iunitcode, ierr, herr);
    return kStateDone;
  }
  // Only "UNITSTRING" with a blank hfld keeps the caller's unit system; otherwise hfld names the
  // system to look up.
  if (!(hout == "UNITSTRING" && platform::is_blank(hfld))) {
    GETENUM(kUnitSystemGroup, upper_text(hfld), iunitcode, ierr, herr);
    if (std::abs(iunitcode) > 1000) iunitcode = kUnitsMassSi;  // a name that is no unit system
  }
  if (hout == "UNITNUMB") return kStateDone;
  if (platform::is_blank(HLCACHE.hin)) return kStateInvalidInput;
  ListInts dims{};
  UNITTAB.LISTMODE = kListDirect;
  // Only labels are wanted, so 300.0 and 0.0 merely fill the places where second_mode passes T and
  // D.
  ALLPROPS(HLCACHE.hin, -iunitcode, kMoleFractions, kListLabelsOnly, 300.0, 0.0, HLCACHE.z, results, hunits, dims, ierr,
           herr);
  hunit = hunits[1].substr(0, kUnitTextLength);
  return kStateOutputsComplete;
}

int first_mode(const std::string& hfld, int iunits, double a, double b, ListValues& results, std::string& hunit,
               int& iunitcode, UnitTexts& hunits, int& ierr, std::string& herr) {
  const std::string hin = trimmed(HLCACHE.hin);
  const std::size_t h = word_length(HLCACHE.hin);
  if (h == 4 && hin == "PATH") {
    LIBFLAGS.cachevalid = 0;
    SETHPATH(hfld.substr(0, platform::kLen255));
    return kStateDone;
  }
  if (h == 5 && hin == "FLAGS") {
    LIBFLAGS.cachevalid = 0;
    FLAGS(HLCACHE.hout, HLCACHE.state, iunitcode, ierr, herr);
    results[1] = iunitcode;
    // Text in hfld means that fluids came along with the flag, so the call must go on to them.
    return platform::is_blank(hfld) ? kStateDone : kStateFlagsWithFluids;
  }
  if (h == 11 && hin == "SPLINENODES") {
    spline_nodes(results, iunitcode);
    return kStateDone;
  }
  // No output command is this short, so ordinary outputs such as "T" leave here.
  if (word_length(HLCACHE.hout) <= 3) return kStateContinue;
  const std::string hout = trimmed(HLCACHE.hout);
  if (hout == "DLL#") {
    FileNameList none;
    std::string version;
    // The answer comes back in the message argument. SETUP's integer goes to iunitcode, and ierr
    // is set to 0 whatever that integer is.
    SETUP(kSetupVersionQuery, none, "", "DEF", iunitcode, version);
    hunit = version;
    ierr = 0;
    results[1] = kTextResult;
    return kStateDone;
  }
  if (hout.starts_with("UNIT")) return unit_command(hfld, iunits, a, b, results, hunit, iunitcode, hunits, ierr, herr);
  return kStateContinue;
}

// "SETREF": reference code, and optionally ";T0;P0;h0;s0" (a decimal comma read as a point).
int set_reference(double a, int& ierr, std::string& herr) {
  // An enthalpy or entropy input means another state under a new reference, so the saved call must
  // not be matched again.
  LIBFLAGS.cachevalid = 0;
  const int option = static_cast<int>(a);
  // Any number other than the two known options falls back to the mixture basis.
  LIBFLAGS.refoption = option == kReferencePure || option == kReferenceMixture ? option : kReferenceMixture;
  const std::string hout = trimmed(HLCACHE.hout);
  SETUPSTR.hdefref = hout.substr(0, 3);
  RefState& r = REFSTATE;
  if (const std::size_t semi = hout.find(';'); semi != std::string::npos) {
    std::string values = hout.substr(semi + 1);
    // Decimal commas must become points before semicolons become commas: "300,5;101,3;0;0" turns
    // into "300.5,101.3,0,0". In the other order the separators would become points too.
    std::replace(values.begin(), values.end(), ',', '.');
    std::replace(values.begin(), values.end(), ';', ',');
    platform::LineReader in = platform::LineReader::from_text("SETREF", values);
    double t0 = 0.0, p0 = 0.0, h0 = 0.0, s0 = 0.0;
    // The values are read into locals first, so an unreadable list leaves those in REFSTATE
    // unchanged.
    if (!platform::read_list(in, t0, p0, h0, s0)) return kStateInvalidInput;
    r.usert0 = t0;
    r.userp0 = p0;
    r.userh0 = h0;
    r.users0 = s0;
  }
  LASTFLUIDS.text.clear();
  // Without a semicolon in the command, the values already in REFSTATE are used. The arguments run
  // h0, s0, T0, P0, unlike the order in the text.
  SETREF(SETUPSTR.hdefref, LIBFLAGS.refoption, HLCACHE.z, r.userh0, r.users0, r.usert0, r.userp0, ierr, herr);
  return kStateDone;
}

int eos_maximum(int iunits, ListValues& results, int& ierr, std::string& herr) {
  HlCache& c = HLCACHE;
  double tmin = 0.0;
  // The limits overwrite T, D and P of the current call in HLCACHE; the lowest temperature is not
  // used.
  MODLIMIT("EOS", c.z, tmin, c.T, c.D, c.P);
  const std::string hout = trimmed(c.hout);
  std::string unit;
  // The output must be exactly one of these letters; anything else leaves results[1] at the unset
  // value given by VMCOMMAND.
  if (hout == "T") results[1] = UNITNUMCNV(c.T, iunits, kUnitKindTemperature, c.z, unit, ierr, herr);
  if (hout == "P") results[1] = UNITNUMCNV(c.P, iunits, kUnitKindPressure, c.z, unit, ierr, herr);
  if (hout == "D") results[1] = UNITNUMCNV(c.D, iunits, kUnitKindDensity, c.z, unit, ierr, herr);
  return kStateMaxDensityWarning;
}

int second_mode(int iunits, double a, ListValues& results, std::string& hunit, int& iunitcode, UnitTexts& hunits,
                int& ierr, std::string& herr) {
  HlCache& c = HLCACHE;
  const std::string hin = trimmed(c.hin);
  const std::size_t h = word_length(c.hin);
  if (h == 6 && hin == "SETREF") return set_reference(a, ierr, herr);
  if (h == 6 && hin == "EOSMAX") return eos_maximum(iunits, results, ierr, herr);
  if (h == 7 && hin == "SATSPLN") {
    SATSPLN(c.z, ierr, herr);
    return kStateDone;
  }
  if (h == 9 && hin == "SETREFOFF") {
    LIBFLAGS.cachevalid = 0;
    // The option records that no reference is set, although SETREF itself still runs with "DEF" on
    // the mixture basis and zero values.
    LIBFLAGS.refoption = kReferenceNone;
    LASTFLUIDS.text.clear();
    SETUPSTR.hdefref = "DEF";
    SETREF("DEF", kReferenceMixture, c.z, 0.0, 0.0, 0.0, 0.0, ierr, herr);
    return kStateDone;
  }
  ListInts dims{};
  UNITTAB.LISTMODE = kListPreCheck;
  // No input command matched, so the output list is checked before any flash, which yields the
  // first unit and its dimension code.
  ALLPROPS(c.hout, -iunits, kMoleFractions, kListFirstUnit, c.T, c.D, c.z, results, hunits, dims, ierr, herr);
  hunit = hunits[1].substr(0, kUnitTextLength);
  iunitcode = dims[1];
  // Must follow the assignment from hunits, which is cut to kUnitTextLength; a long text in the
  // first slot replaces it whole.
  if (c.listtextslot == 1) hunit = c.LISTTEXT;
  return UNITTAB.LISTNOSTATE == 1 ? kStateDone : kStateContinue;
}

}  // namespace

void VMCOMMAND(const std::string& hfld, int iunits, int mode, double a, double b, ListValues& results,
               std::string& hunit, int& iunitcode, UnitTexts& hunits, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
  iunitcode = 0;
  hunit.clear();
  // Only the first 20 slots are reset; later ones keep the caller's values unless a command writes
  // them.
  for (std::size_t i = 1; i <= 20; ++i) results[i] = kUnsetValue;
  // The marker entry shows whether the unit table has been filled. This has to come before the
  // commands, because "UNITUSER" writes into the table.
  if (UNITTAB.idimcode[kFilledMarkerProperty] == kDimensionless) UNITINIT();
  if (mode == kCommandsBeforeSetUp) {
    // HLCACHE.state is not reset here as it is for the second pass: "FLAGS" and "SPLINENODES" read
    // the caller's number from it before the result replaces it.
    HLCACHE.state = first_mode(hfld, iunits, a, b, results, hunit, iunitcode, hunits, ierr, herr);
  } else {
    HLCACHE.state = kStateContinue;
    HLCACHE.state = second_mode(iunits, a, results, hunit, iunitcode, hunits, ierr, herr);
  }
}

}  // namespace valmeko
