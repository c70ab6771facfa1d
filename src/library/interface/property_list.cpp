/*
 * Turns a list of property names into codes, evaluates the numeric ones in one PROPBYCODE call and
 * converts the results to the requested units. A direct or pre-check call parses the list into
 * HLCACHE; the bulk and phase passes reuse those stored slots, so a parsing call has to come
 * first. For each slot, encode decides whether this pass computes it. Two-phase values and texts
 * are filled in on the spot and their evaluation code is set to zero, which keeps PROPBYCODE away
 * from them. Errors collect in the call's working state and are merged into the caller's through
 * ERRKEEP.
 */
#include "library/interface/property_list.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "library/interface/keywords.h"
#include "library/interface/property_by_code.h"
#include "library/interface/property_list_texts.h"
#include "library/interface/unit_conversion.h"
#include "library/interface/unit_systems.h"
#include "library/interface/unit_tables.h"
#include "library/mixture/pair_parameters.h"
#include "library/services/arithmetic.h"
#include "library/services/errors.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/services/text_utils.h"
#include "library/setup/setup_blocks.h"
#include "platform/fixed_text.h"

namespace valmeko {
namespace {

// Lies above kLastComponentCode, so an unrecognised name is never spread over the components;
// encode treats it as code 0 but it still occupies its slot.
constexpr int kEmptySlot = 9999970;
constexpr int kMaxComponentNumber = 41;
constexpr int kFirstComponentCode = 421;
constexpr int kLastComponentCode = 99999;
constexpr int kFirstTextCode = 471;
constexpr int kLastTextCode = 509;
constexpr int kPairParameters = 480;  // "FIJMIX"
constexpr int kTextsLeftToTheCall[] = {475, 489, 490};  // PHASE and the phase fluid strings
constexpr std::size_t kMaxName = 255;

// One name of the list: its keyword, component number and phase suffix.
struct ListName {
  std::string text;   // as written, without component number and suffix
  int comp = 0;       // component number given in parentheses, 0 none
  bool bad_comp = false;
  int phase = 0;      // 1 "LIQ", 2 "VAP"
};

// Cuts the next name off the list: it ends before the first "," of the rest,
// else the first ";", else the first "|", else the first blank.
std::string next_name(std::string& rest) {
  // The kind of separator is chosen anew for each name, and a comma anywhere in the rest wins over
  // an earlier semicolon: "T;P,D" gives "T;P" first, then "D".
  std::size_t sep = std::string::npos;
  for (char c : {',', ';', '|', ' '}) {
    sep = rest.find(c);
    if (sep != std::string::npos) break;
  }
  std::string name = rest.substr(0, sep);
  rest = sep == std::string::npos ? std::string() : rest.substr(sep + 1);
  if (name.size() > kMaxName) name.resize(kMaxName);
  return name;
}

ListName parse_name(std::string text) {
  ListName n;
  // The search positions demand at least one character before the parenthesis and one inside it.
  // "DLIQ(2)" gives component 2, then phase 1 and the text "D".
  const std::size_t open = text.find('(', 1);
  const std::size_t close = open == std::string::npos ? std::string::npos : text.find(')', open + 2);
  if (close != std::string::npos) {
    const std::string number(platform::trim(text.substr(open + 1, close - open - 1)));
    int k = -1;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), k);
    // The whole trimmed number must be digits within 0 to 41, so "2A" and "42" are rejected. A
    // written 0 is accepted and means the same as no number.
    n.bad_comp = ec != std::errc() || end != number.data() + number.size() || k < 0 || k > kMaxComponentNumber;
    n.comp = n.bad_comp ? 0 : k;
    text.resize(open);
  }
  const std::string trimmed(platform::trim_right(text));
  // Four characters are required so that something is left once the suffix is cut; a bare "LIQ"
  // stays a name.
  if (trimmed.size() >= 4 && (trimmed.ends_with("LIQ") || trimmed.ends_with("VAP"))) {
    n.phase = trimmed.ends_with("LIQ") ? 1 : 2;
    text = trimmed.substr(0, trimmed.size() - 3);
  }
  n.text = text;
  return n;
}

// Property code of a name (group 2, else group 3 stored negated unless the
// name carries a phase suffix); kEmptySlot when it is not recognised.
int resolve(const ListName& n, int& lerr, std::string& lherr) {
  int code = kUnrecognisedKeyword;
  GETENUM(kPropertyGroup, n.text, code, lerr, lherr);
  if (code != kUnrecognisedKeyword && code != 0) return code;
  GETENUM(kFluidInfoGroup, n.text, code, lerr, lherr);
  if (code == kUnrecognisedKeyword || code == 0) return kEmptySlot;
  // The minus sign marks a value that needs no state: encode delivers it in the pre-check and
  // skips it in the later passes. With a phase suffix the code stays positive and waits for a
  // phase pass.
  return n.phase != 0 ? code : -code;
}

// The magnitude is tested because codes of the second group are stored negated.
bool per_component(int stored) {
  const int c = std::abs(stored);
  return c >= kFirstComponentCode && c <= kLastComponentCode && stored != kEmptySlot;
}


// Working state of one ALLPROPS call.
struct ListCall {
  // Copy of UNITTAB.LISTMODE, which ALLPROPS resets before it returns.
  int mode = 0;
  int option = 0;  // the option value o
  int iflag = 0;
  int nc = 1;
  double T = 0.0, D = 0.0;        // internal units
  double Tin = 0.0, Din = 0.0;    // as the caller passed them ("FIJMIX")
  CompVec x{};                    // mole fractions
  // What PROPBYCODE is asked for, per slot; 0 means nothing to compute there.
  ListInts evalcode{};
  platform::OneBased<bool, kListSlots> active{};  // evaluated in this pass
  bool needs_state = false;
  bool stop = false;  // error 804 of a text item ends the call
  // Error of the step in progress. encode merges it into the caller's error and clears it, so that
  // one slot's message does not reach the next.
  int lerr = 0;
  std::string lherr;
  std::string msgwork;
};

// Names without a suffix belong to pass 0 and suffixed names to the pass of their phase. Outside 0
// to 1 the quality means a single phase, and either phase pass then serves both suffixes: a "LIQ"
// name runs only in pass 1 at quality 0.4, but also in pass 2 at 1.2.
bool evaluated_in_pass(int phase) {
  const int pass = LIBFLAGS.phasepass;
  if (phase == 0) return pass == 0;
  if (pass == 0) return false;
  const double q = HLCACHE.QFLASH;
  return phase == pass || q < 0.0 || q > 1.0;
}

// Acts only on values still unset. A lone property gives error 810, while in a longer list it is a
// warning, so the other values can still be returned. Codes 410 to 420 stay unset without a
// message.
void two_phase_error(ListCall& lc, int c, double value, int& ierr, std::string& herr) {
  if (value != kUnsetValue) return;
  if (c == 8) {
    ERRSET(kQualityBasisUnclear, 0, "", "", 0.0, 0.0, 0.0, ierr, herr);
  } else if (c < 410 || c > 420) {
    const bool alone = HLCACHE.NLIST == 1;
    ERRSET(alone ? kNotDefinedForTwoPhase : -kNotDefinedForTwoPhase, 0, alone ? "error 810" : "warning -810", "", 0.0,
           0.0, 0.0, lc.lerr, lc.lherr);
  }
}

// Values of the two-phase state that come from the flash, not from the
// homogeneous state (bulk pass with 0 < q < 1, or the quality codes).
void two_phase_value(ListCall& lc, std::size_t i, int c, ListValues& out, int& ierr, std::string& herr) {
  const HlCache& h = HLCACHE;
  const double q = h.QFLASH;
  // Unset comes first so that a code outside the switch is recognised by two_phase_error. Clearing
  // the evaluation code then stops PROPBYCODE from replacing the flash value with one of the
  // homogeneous state at the overall density.
  if (q > 0.0 && q < 1.0) {
    out[i] = kUnsetValue;
    switch (c) {
      case 1: out[i] = lc.T; break;
      case 2: out[i] = h.PFLASH; break;
      case 3: out[i] = lc.D; break;
      case 4: out[i] = DIVZ3(1.0, lc.D); break;
      case 5: out[i] = h.EFLASH; break;
      case 6: out[i] = h.HFLASH; break;
      case 7: out[i] = h.SFLASH; break;
      default: break;
    }
    lc.evalcode[i] = 0;
  }
  // The limits are included here, unlike above: at quality exactly 0 or 1 the flash still supplies
  // the quality, while the other properties are evaluated normally.
  if (q >= 0.0 && q <= 1.0 && (c == 9 || c == 10)) {
    out[i] = c == 9 ? h.QMOLEFL : h.QMASSFL;
    lc.evalcode[i] = 0;
  }
  if (q > 0.0 && q < 1.0) two_phase_error(lc, c, out[i], ierr, herr);
}

void pair_parameters(ListCall& lc, std::size_t i, ListValues& out, UnitTexts& hUnits) {
  // The temperature and density arguments carry the two component numbers here, so they are read
  // as the caller passed them, before unit conversion: 1.0 and 2.0 select the pair 1, 2.
  const int a = static_cast<int>(lc.Tin), b = static_cast<int>(lc.Din);
  if (a < 1 || a > lc.nc || b < 1 || b > lc.nc) {
    ERRSET(kComponentNumberOutOfRange, 0, "", "", 0.0, 0.0, 0.0, lc.lerr, lc.lherr);
    lc.stop = true;
    return;
  }
  std::string model, mixfile, reftext, description;
  PairValues fij{};
  ParameterNames names;
  GETKTV(a, b, model, fij, mixfile, names, reftext, description);
  hUnits[i] = model.substr(0, 3);
  // The values are written from slot 1 onward whatever i is; only the model code goes to slot i.
  for (std::size_t j = 1; j <= fij.size() - 1; ++j) out[j] = fij[j];
}

void text_item(ListCall& lc, std::size_t i, int c, int comp, ListValues& out, UnitTexts& hUnits,
               std::string& herr) {
  // A pure fluid needs no component number; in a mixture the number must be between 1 and the
  // component count, or the whole call stops.
  const int k = lc.nc == 1 ? 1 : comp;
  out[i] = kTextResult;
  if (c == kPairParameters) {
    pair_parameters(lc, i, out, hUnits);
    return;
  }
  for (int left : kTextsLeftToTheCall) {
    if (c == left) return;
  }
  if (k < 1 || k > FLDCONST.nc) {
    ERRSET(kComponentNumberOutOfRange, 0, "", "", 0.0, 0.0, 0.0, lc.lerr, lc.lherr);
    lc.stop = true;
    return;
  }
  bool long_text = false;
  const std::string text = FluidInfoText(c, k, long_text);
  hUnits[i] = text.substr(0, kUnitTextLength);
  if (!long_text) return;
  // The unit text holds only 50 characters, so a long text is also kept up to 255 characters
  // together with its slot. It goes into herr as well, but only when no message is there.
  HLCACHE.LISTTEXT = text.substr(0, platform::kLen255);
  HLCACHE.listtextslot = static_cast<int>(i);
  if (platform::is_blank(herr)) herr = HLCACHE.LISTTEXT;
}

// Encoding of slot i (its stored code, component and suffix in HLCACHE).
void encode(ListCall& lc, std::size_t i, ListValues& out, UnitTexts& hUnits, ListInts& iUnit, int& ierr,
            std::string& herr) {
  const HlCache& h = HLCACHE;
  const int stored = h.LISTCODE[i];
  int c = stored == kEmptySlot ? 0 : stored;
  lc.active[i] = false;
  // The phase test is left out in the pre-check, where positive codes are deferred anyway, and for
  // labels, which depend on no pass.
  if (lc.mode != kListPreCheck && !evaluated_in_pass(h.LISTPHASE[i]) && lc.option != kListLabelsOnly) c = 0;
  const int ac = std::abs(c);
  iUnit[i] = ac <= static_cast<int>(kPropertyCodes) ? UNITTAB.idimcode[static_cast<std::size_t>(ac)] : kDimensionless;
  // Positive codes need a state that is not known yet; needs_state later tells the caller so
  // through LISTNOSTATE.
  if (lc.mode == kListPreCheck && c > 0) {
    c = 0;
    lc.needs_state = true;
  }
  // Negated codes were delivered by the pre-check. Skipping them leaves their values alone, since
  // Output is not refilled in these passes.
  if ((lc.mode == kListBulkPass || lc.mode == kListPhasePass) && c < 0) c = 0;
  if (c != 0) {
    lc.active[i] = true;
    // The component number sits above the four code digits: component 2 with code 421 gives 20421.
    lc.evalcode[i] = h.LISTCOMP[i] * 10000 + stored;
    if (lc.option != kListLabelsOnly) {
      // The blank test lets this message be set once per call; it becomes an error only when NLIST
      // is 1.
      if ((c == 9 || c == 10) && platform::is_blank(lc.msgwork) && (h.QFLASH < 0.0 || h.QFLASH > 1.0)) {
        lc.msgwork = "State is single phase, quality not calculated";
        if (h.NLIST == 1) {
          lc.lerr = kQualityNotCalculated;
          lc.lherr = lc.msgwork;
        }
      }
      if (LIBFLAGS.twophasepass) two_phase_value(lc, i, c, out, ierr, herr);
      if (std::abs(c) >= kFirstTextCode && std::abs(c) <= kLastTextCode) {
        lc.evalcode[i] = 0;
        text_item(lc, i, std::abs(c), h.LISTCOMP[i], out, hUnits, herr);
      }
    }
  }
  if (lc.lerr != 0) {
    ERRKEEP(ierr, lc.lerr, herr, lc.lherr);
    // An error replaces the slot's unit text with the part of the message after "]", whereas a
    // warning does so only where that text is blank.
    if (ierr > 0 || (ierr < 0 && platform::is_blank(hUnits[i]))) {
      GETERRMSG(ierr, herr);
      const std::size_t bracket = herr.find(']');
      if (bracket != std::string::npos) hUnits[i] = LADJ(herr.substr(bracket + 1)).substr(0, kUnitTextLength);
    }
    lc.lerr = 0;
    lc.lherr.clear();
  }
}

// Modes 0 and 1: parses the list into HLCACHE and encodes each slot.
void parse_and_encode(ListCall& lc, const std::string& hOut, ListValues& out, UnitTexts& hUnits, ListInts& iUnit,
                      int& ierr, std::string& herr) {
  HlCache& h = HLCACHE;
  std::string rest = UPCASEL(hOut);
  std::size_t i = 1;
  while (i <= kListSlots && !lc.stop) {
    if (platform::is_blank(rest)) break;
    const ListName n = parse_name(next_name(rest));
    int code = kEmptySlot;
    if (n.bad_comp) {
      // Only a warning: the name keeps one empty slot, so the results of later names stay in step
      // with the list.
      ERRSET(-kComponentNumberOutOfRange, 0, "", "", 0.0, 0.0, 0.0, ierr, herr);
    } else {
      code = resolve(n, lc.lerr, lc.lherr);
    }
    // Without a component number such a code takes one slot per component: in a three-component
    // mixture it fills three slots, for components 1, 2 and 3.
    const bool spread = per_component(code) && n.comp == 0;
    const std::size_t slots = spread ? static_cast<std::size_t>(lc.nc) : 1;
    if (spread && lc.nc > 1) h.LISTEXPAND = true;
    for (std::size_t j = 0; j < slots && i <= kListSlots && !lc.stop; ++j, ++i) {
      // The slot and NLIST must be stored before encode runs, because encode reads them from
      // HLCACHE.
      h.LISTCODE[i] = code;
      h.LISTPHASE[i] = n.phase;
      h.LISTCOMP[i] = per_component(code) ? (spread ? static_cast<int>(j) + 1 : n.comp) : 0;
      hUnits[i] = n.text.substr(0, kUnitTextLength);
      h.NLIST = static_cast<int>(i);
      encode(lc, i, out, hUnits, iUnit, ierr, herr);
    }
  }
  h.NLIST = static_cast<int>(i) - 1;
  if (!lc.stop && !platform::is_blank(rest)) ERRSET(kMoreInputsThanOutputs, 0, "", "", 0.0, 0.0, 0.0, lc.lerr, lc.lherr);
}

void convert_units(ListCall& lc, int iUnits, ListValues& out, UnitTexts& hUnits, ListInts& iUnit, int& ierr,
                   std::string& herr) {
  const HlCache& h = HLCACHE;
  for (std::size_t i = 1; i <= static_cast<std::size_t>(h.NLIST); ++i) {
    const int stored = std::abs(h.LISTCODE[i]);
    // Flash values have a zero evaluation code, so they need the second test to be converted too.
    // Texts and unrecognised names fail both and keep their unit text.
    const bool evaluated = stored < 470 && lc.evalcode[i] != 0;
    const bool from_flash = LIBFLAGS.twophasepass && lc.active[i] && stored < 240 && stored != 18 && stored != 19;
    if (!evaluated && !from_flash) continue;
    // With iFlag -1 the general option is values only, yet slot 1 must still get its unit text, so
    // it alone is raised to kListAllUnits.
    const int opt = i == 1 && lc.iflag != kListValuesOnly ? kListAllUnits : lc.option;
    std::string label = hUnits[i];
    std::string unit;
    int e = 0;
    std::string m;
    UNITSYSCNV(std::abs(iUnits), iUnit[i], opt, h.LISTCOMP[i], lc.x, label, out[i], out[i], unit, e, m);
    hUnits[i] = unit.substr(0, kUnitTextLength);
    ERRKEEP(ierr, e, herr, m);
  }
}

}  // namespace

void ALLPROPS(const std::string& hOut, int iUnits, int iMass, int iFlag, double T, double D, const CompVec& z,
              ListValues& Output, UnitTexts& hUnits, ListInts& iUnit, int& ierr, std::string& herr) {
  HlCache& h = HLCACHE;
  ListCall lc;
  ierr = 0;
  herr.clear();
  lc.mode = UNITTAB.LISTMODE;
  lc.iflag = iFlag;
  // The magnitude would turn -1 into the option for all units, hence the separate case.
  lc.option = iFlag == kListFirstUnit ? kListValuesOnly : std::abs(iFlag);
  lc.nc = FLDCONST.nc > 0 ? FLDCONST.nc : 1;
  UNITTAB.LISTNOSTATE = 0;
  lc.x = z;
  // Must precede the unit conversion below, which is given the mole fractions.
  if (iMass > kMoleFractions) {
    double wm = 0.0;
    XMOLEFR(z, lc.x, wm);
  }
  lc.Tin = T;
  lc.Din = D;
  lc.T = T;
  lc.D = D;
  // DEFAULT and MOLAR SI have T and D in the internal units, K and mol/dm^3.
  if (iUnits > kUnitsMolarSi) {
    // The negated system number asks for conversion towards internal units; convert_units uses the
    // positive one for the results.
    int e = 0;
    std::string m, unit;
    lc.T = UNITNUMCNV(T, -iUnits, kUnitKindTemperature, lc.x, unit, e, m);
    lc.D = UNITNUMCNV(D, -iUnits, kUnitKindDensity, lc.x, unit, e, m);
  }
  h.LISTEXPAND = false;
  // Only these modes start a new list and clear the output.
  if (lc.mode == kListDirect || lc.mode == kListPreCheck) {
    h.NLIST = 0;
    iUnit.fill(0);
    Output.fill(kUnsetValue);
    parse_and_encode(lc, hOut, Output, hUnits, iUnit, ierr, herr);
  } else {
    for (std::size_t i = 1; i <= static_cast<std::size_t>(h.NLIST) && !lc.stop; ++i)
      encode(lc, i, Output, hUnits, iUnit, ierr, herr);
  }
  if (!lc.stop) {
    // A list of texts or deferred codes alone leaves the sum at zero, and PROPBYCODE is not
    // called.
    long sum = 0;
    for (std::size_t i = 1; i <= kListSlots; ++i) sum += std::abs(lc.evalcode[i]);
    if (lc.option != kListLabelsOnly && sum != 0) {
      int e = 0;
      PROPBYCODE(h.NLIST, lc.evalcode, 0, lc.T, lc.D, lc.x, Output, e, lc.msgwork);
      ERRKEEP(ierr, e, herr, lc.msgwork);
    }
    convert_units(lc, iUnits, Output, hUnits, iUnit, ierr, herr);
    // Becomes 0 only when the pre-check deferred a code; a stopped call keeps the 0 set at the
    // start.
    UNITTAB.LISTNOSTATE = lc.mode == kListPreCheck && lc.needs_state ? 0 : 1;
    // An error left from parsing, such as too many names, takes precedence over this notice.
    if (lc.lerr == 0 && h.LISTEXPAND) ERRSET(kExtraPropertiesInOutput, 0, "", "", 0.0, 0.0, 0.0, lc.lerr, lc.lherr);
  }
  ERRKEEP(ierr, lc.lerr, herr, lc.lherr);
  // The mode holds for one call, so the next one is direct unless its caller sets it again.
  UNITTAB.LISTMODE = 0;
}

void ALLPROPS1(const std::string& hOut, int iUnits, double T, double D, const CompVec& z, double& value, int& ierr,
               std::string& herr) {
  ListValues out{};
  UnitTexts units;
  ListInts dims{};
  // A name spread over several components yields only its first value here.
  ALLPROPS(hOut, iUnits, kMoleFractions, kListValuesOnly, T, D, z, out, units, dims, ierr, herr);
  value = out[1];
}

}  // namespace valmeko
