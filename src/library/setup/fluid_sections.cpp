/*
 * Walks the sections of an open fluid file and fills the tables of one component slot from them.
 * ScanSections finds a section line, reads the model line after it, lets RDDOI take the key and
 * comment lines, and passes the section to HandleSection, which picks the readers by section kind.
 * What gets selected depends on the model codes already in MODELCODES for the slot, and several
 * handlers rewrite those codes as they go, so the order of sections in the file matters.
 * SectionScan carries the merged result along; once its failed flag is set, the remaining sections
 * are left unread.
 */
#include "library/setup/fluid_sections.h"

#include <algorithm>

#include "library/services/errors.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/file_search.h"
#include "library/setup/model_numbers.h"
#include "library/setup/section_readers.h"
#include "library/setup/setup_blocks.h"
#include "library/setup/setup_hooks.h"
#include "library/setup/setup_text.h"
#include "platform/fixed_text.h"
#include "platform/list_input.h"

namespace valmeko {
namespace {

constexpr int kMaxScanLines = 10000;   // lines read in one search for a section line
constexpr int kMaxKeyLines = 10000;    // ":" key lines and "?" comment lines of a section
// With the three-letter code in front, a stored model text comes to at most 254 characters.
constexpr std::size_t kDescriptionLength = 251;

// Kind of literature reference named by the first two letters of a model code.
std::size_t reference_kind(const std::string& model) {
  const std::string two = model.substr(0, 2);
  if (two == "FE" || two == "BW") return kRefEos;
  if (two == "VS") return kRefEta;
  if (two == "TC") return kRefTcx;
  if (two == "EC") return kRefEcs;
  if (two == "ST") return kRefStn;
  if (two == "DE") return kRefDe;
  if (two == "ML") return kRefMlt;
  if (two == "SB") return kRefSbl;
  // Other codes, such as "PR", have no reference entry, and store_key_line drops their key lines.
  return 0;
}

void store_key_line(int k, char hsection, const std::string& model, const std::string& key,
                    const std::string& value) {
  // Standard and alternative sections share one entry per kind, so key lines of an "@" section
  // would overwrite those of the standard model; only "EC" models are let through from either.
  if (hsection != '#' && !begins(model, "EC")) return;
  const std::size_t kind = reference_kind(model);
  if (kind == 0) return;
  if (key == "DOI") {
    FLDTEXT.hdoi[slot_index(k)][kind] = value;
  } else if (key == "WEB") {
    FLDTEXT.hweb[slot_index(k)][kind] = value;
  } else if (key == "TRUECRITICALPOINT") {
    auto in = platform::LineReader::from_text("TRUECRITICALPOINT", value);
    double t = 0.0, d = 0.0;
    // Both numbers must be readable; otherwise the slot keeps the pair it had.
    if (platform::read_list(in, t, d)) {
      TRUECRIT.ttrue[slot_index(k)] = t;
      TRUECRIT.dtrue[slot_index(k)] = d;
    }
  }
}

// The model text of a slot: code and description as on the model line.
void set_model_text(int k, TextKind kind, const std::string& model, const std::string& desc) {
  if (k < 1 || k > static_cast<int>(kComponentSlots)) return;
  FLDTEXT.hmodel[slot_index(k)][kind] = std::string(platform::trim_right(three(model) + desc));
}

// The form number is the third character of the code: "PS5" gives 5, while a letter, a blank or a
// code shorter than three characters gives 0.
int ancillary_form(const std::string& code) {
  const char c = code.size() > 2 ? code[2] : ' ';
  return (c >= '1' && c <= '9') ? c - '0' : 0;
}

std::string& eos_code(int k) { return MODELCODES.code[slot_index(k)][kModelEos]; }

// A section reader that failed ends the file with error 102 (its own message
// is replaced). When the reader registered error 102 for the slot itself, its
// account of the fault (file, line, what was wrong) is kept.
void check_reader(SectionScan& scan, int ierr) {
  if (ierr == 0) return;
  // The second text belongs to this failure only if the registered error is 102 for this very
  // slot; otherwise it may describe something else. The substr below copies it before
  // ReportFileError calls ERRSET, which registers a new error. A negative length is raised to 0
  // because the cast would turn it into a huge one.
  const bool own_account = ierr == kFileError && ERRCMN.ierr == kFileError && ERRCMN.jerr == scan.k;
  const std::size_t length = static_cast<std::size_t>(std::max(ERRCMN.lenstr2, 0));
  ReportFileError(scan.k, scan.ierr, scan.herr, own_account ? ERRTXT.hstr2.substr(0, length) : std::string());
  scan.failed = true;
}

// The extended corresponding states model ("EC"): its reader, then the
// reference fluid it names, read into slot k + 20.
void read_ecs_model(SectionScan& scan) {
  const int k = scan.k;
  int ierr = 0;
  std::string herr;
  eos_code(k) = "ECS";
  SETCMPMOD(k, eos_code(k));
  if (begins(MIXMODEL.heos, "EC")) SETMIXMOD("ECS");
  std::string hfile, hcode;
  RDECS(scan.unit, k, hfile, hcode, ierr, herr);
  check_reader(scan, ierr);
  // Slots 1 to 20 have a partner slot for their reference fluid: slot 3 puts the file name into
  // slot 23, with hcode as that slot's equation of state. A name that is not accepted leaves the
  // partner slot as it was, and the scan goes on.
  if (!scan.failed && k <= static_cast<int>(kMaxComponents) && !platform::is_blank(hfile) &&
      AcceptReferenceName(hfile, k + 20)) {
    ADDPTH(scan.fnames[slot_index(k)], hfile);
    scan.fnames[slot_index(k + 20)] = hfile;
    eos_code(k + 20) = hcode;
  }
}

// The selected equation of state of the families "FE" (Helmholtz), "BW"
// (MBWR, kept under "FEQ") and "EC"; a reader that fails ends the file.
void read_equation_of_state(SectionScan& scan, const std::string& two) {
  const int k = scan.k;
  int ierr = 0;
  std::string herr;
  if (two == "FE") {
    SETCMPMOD(k, eos_code(k));
    SETMIXMOD(MIXMODEL.heos);
    RDFEQ(scan.unit, k, ierr, herr);
    KeepResult(scan, ierr, herr);
    // A negative result is merged as a warning and reading continues; the "BW" and "EC" readers go
    // through check_reader, where any non-zero result ends the file.
    if (ierr > 0) scan.failed = true;
  } else if (two == "BW") {
    eos_code(k) = "FEQ";
    SETCMPMOD(k, eos_code(k));
    if (begins(MIXMODEL.heos, "BW")) SETMIXMOD("FEQ");
    RDBWR(scan.unit, k, ierr, herr);
    check_reader(scan, ierr);
  } else {
    read_ecs_model(scan);
  }
}

// A Peng-Robinson section, read always (for the PR parameters) and as the
// equation of state when selected. True when it is the equation of state.
bool read_peng_robinson(SectionScan& scan) {
  const int k = scan.k;
  int ierr = 0;
  std::string herr;
  // Mode 1 reads the parameters alone, mode 0 makes the section the slot's equation of state. Only
  // mode 0 returns true, so handle_eos stores the model text in that case alone.
  int mode = 1;
  if (begins(eos_code(k), "PR")) {
    eos_code(k) = "PR ";
    SETCMPMOD(k, eos_code(k));
    if (begins(MIXMODEL.heos, "PR")) SETMIXMOD("PR ");
    mode = 0;
  }
  RDPRFL(mode, scan.unit, k, ierr, herr);
  check_reader(scan, ierr);
  if (scan.failed) return false;
  scan.pr_read = true;
  if (mode != 0) return false;
  scan.eos_read = true;
  return true;
}

// Equation-of-state section ("EOS").
void handle_eos(SectionScan& scan, char hsection, const std::string& model, const std::string& desc) {
  const int k = scan.k;
  // The standard-model placeholder is replaced before the selection test below: a "#" section with
  // "FEQ" turns the slot's placeholder into "FEQ" and is then selected at once. The mixture model
  // follows the file only when there is a single component.
  if (hsection == '#') {
    if (FLDCONST.nc == 1 && same_code(MIXMODEL.heos, kStandardModel)) SETMIXMOD(model);
    if (same_code(eos_code(k), kStandardModel)) eos_code(k) = model;
  }
  // The first matching section wins; eos_read keeps a later one with the same code from being
  // selected.
  const bool selected = same_code(eos_code(k), model) && !scan.eos_read;
  const std::string two = model.substr(0, 2);
  if (two == "FE" || two == "BW" || two == "EC") {
    if (!selected) return;
    read_equation_of_state(scan, two);
    if (scan.failed) return;
    scan.eos_read = true;
  } else if (two == "PR") {
    if (k > static_cast<int>(kMaxComponents)) return;
    if (!read_peng_robinson(scan)) return;
  } else {
    int ierr = 0;
    std::string herr;
    // An unknown code is reported even when it was not the selected one, but failed stays unset,
    // so the scan goes on.
    ERRSET(kUnknownModelInFile, k, three(model), "", 0.0, 0.0, 0.0, ierr, herr);
    KeepResult(scan, ierr, herr);
    return;
  }
  if (k <= static_cast<int>(kMaxComponents)) set_model_text(k, kTextEos, model, desc);
}

// Ideal-gas sections ("AUX" with a "CP", "PH" or "PX" model), slots 1..20.
void handle_ideal_gas(SectionScan& scan, const std::string& model, const std::string& desc) {
  const int k = scan.k;
  // This is a reference, so the "PX" branch changes the slot's own code. The two state flags rank
  // what has been read: 0 nothing, 1 a fallback section, 2 the selected model.
  std::string& cp0 = MODELCODES.code[slot_index(k)][kModelCp0];
  int mode = 0;
  int form = 0;
  bool text = false;
  if (begins(model, "CP") && same_code(model, cp0)) {
    mode = 1, form = 101, text = true;
    LIBFLAGS.cp0state = 2;
  } else if (same_code(model, "CPP") && LIBFLAGS.cp0state == 0) {
    // An unselected "CPP" section serves as a fallback and sets form and text only while no
    // selected "PH" or "PX" model has been read. With "PH0" selected, CPP followed by PH0 goes
    // from form 101 to 102, and PH0 followed by CPP stays at 102.
    mode = 1;
    LIBFLAGS.cp0state = 1;
    if (LIBFLAGS.ph0state != 2) form = 101, text = true;
  } else if (begins(model, "PH") && same_code(model, cp0) && LIBFLAGS.ph0state != 2) {
    mode = 2, form = 102, text = true;
    LIBFLAGS.ph0state = 2;
  } else if (begins(model, "PX") && same_code(model, cp0)) {
    mode = 3, form = 102, text = true;
    LIBFLAGS.ph0state = 2;
    // "PX0" becomes "PH0" here. A later "PH0" section would then match the slot's code, but
    // ph0state 2 keeps it from being read over this one.
    cp0 = "PH" + three(cp0).substr(2, 1);
  } else if ((same_code(model, "PX0") || same_code(model, "PH0")) && LIBFLAGS.ph0state == 0) {
    // The form stays 0, so the data is read without touching the slot's form or model text.
    mode = same_code(model, "PX0") ? 3 : 2;
    LIBFLAGS.ph0state = 1;
  } else {
    return;
  }
  if (form != 0) SetIdealGasForm(slot_index(k), form);
  if (text) set_model_text(k, kTextCp0, model, desc);
  int ierr = 0;
  std::string herr;
  RDIDG(scan.unit, k, mode, ierr, herr);
  if (ierr > 0) check_reader(scan, ierr);
}

// Reference fluid of an extended-corresponding-states transport model.
void take_transport_reference(SectionScan& scan, std::string name, const std::string& code) {
  const int k = scan.k;
  // AcceptReferenceName is tested last because it registers a warning, which a blank name or a
  // reference slot must not cause.
  if (platform::is_blank(name) || k > static_cast<int>(kMaxComponents) || !AcceptReferenceName(name, 41)) return;
  ADDPTH(scan.fnames[slot_index(k)], name);
  scan.fnames[kMixtureReferenceSlot] = name;
  eos_code(static_cast<int>(kMixtureReferenceSlot)) = code;
  // Slot 41 takes the latest accepted name, but slot k + 20 is filled only while unused, so a
  // reference fluid already named by an "EC" equation of state stays.
  if (scan.fnames[slot_index(k + 20)] == kNoModel) {
    scan.fnames[slot_index(k + 20)] = name;
    eos_code(k + 20) = code;
  }
}

// Melting, sublimation and ancillary sections: the kind, its model code and
// the mode of the ancillary reader.
struct AncillaryKind {
  const char* kind;
  ModelKind code;
  TextKind text;
  int mode;
};
// The trailing blank in "PS " counts, since HandleSection compares the whole three-character kind.
constexpr AncillaryKind kAncillaryKinds[] = {
    {"MLT", kModelMlt, kTextMlt, 5}, {"SBL", kModelSbl, kTextSbl, 6}, {"PS ", kModelPs, kTextPs, 2},
    {"PL ", kModelPl, kTextPl, 1},   {"DL ", kModelDl, kTextDl, 3},   {"DV ", kModelDv, kTextDv, 4},
};

void handle_ancillary(SectionScan& scan, const AncillaryKind& anc, const std::string& model,
                      const std::string& desc) {
  const int k = scan.k;
  MODELCODES.code[slot_index(k)][anc.code] = model;
  MODELCODES.form[slot_index(k)][anc.code] = ancillary_form(model);
  set_model_text(k, anc.text, model, desc);
  int ierr = 0;
  std::string herr;
  RDANC(scan.unit, k, anc.mode, ierr, herr);
  // A failure is taken up only while the scan's result is still zero; otherwise the earlier result
  // stands and the scan continues.
  if (ierr != 0 && scan.ierr == 0) check_reader(scan, ierr);
}

}  // namespace

bool ReadRecord(platform::LineReader& unit, std::string& line) {
  if (!unit.read_line(line)) return false;
  if (line.size() > kTextLength) line.resize(kTextLength);
  return true;
}

void ReportFileError(int k, int& ierr, std::string& herr, const std::string& detail) {
  ERRSET(kFileError, k, FLDTEXT.hname[slot_index(k)], detail.substr(0, kMessageLength), 0.0, 0.0, 0.0, ierr, herr);
}

void KeepResult(SectionScan& scan, int ierr, const std::string& herr) {
  // Works on copies, so whatever ERRKEEP does to the second result stays out of the caller's
  // variables.
  int second = ierr;
  std::string text = herr;
  ERRKEEP(scan.ierr, second, scan.herr, text);
}

bool AcceptReferenceName(const std::string& name, int target_slot) {
  std::string bare(platform::trim(name));
  // A name given with the ".FLD" of a fluid file in any case is still bare.
  if (IsBareFluidName(bare)) return true;
  int ierr = 0;
  std::string herr;
  // The local result is dropped: the scan's own result does not change, and the callers simply
  // skip the reference fluid.
  ERRSET(kReferenceFileMissing, target_slot, bare.substr(0, 80), "", 0.0, 0.0, kPendingMarker, ierr, herr);
  return false;
}

void HandleSection(SectionScan& scan, char hsection, const std::string& kind, const std::string& model,
                   const std::string& desc) {
  const int k = scan.k;
  const bool component = k >= 1 && k <= static_cast<int>(kMaxComponents);
  if (kind == "EOS") {
    handle_eos(scan, hsection, model, desc);
  } else if (kind == "AUX" && component) {
    handle_ideal_gas(scan, model, desc);
  }
  // After a failed reader the position in the file is unknown, so RDAUX must not read on from
  // there.
  if (scan.failed) return;

  std::string hrefcode, hreffile, haltvis, halttcx;
  int ierr = 0;
  std::string herr;
  RDAUX(scan.unit, k, hsection, kind, model, desc, hrefcode, hreffile, haltvis, halttcx, ierr, herr);
  KeepResult(scan, ierr, herr);
  // A blank code leaves an earlier alternative in place, so sections that name none do not erase
  // it.
  if (!platform::is_blank(haltvis)) scan.altvis = haltvis;
  if (!platform::is_blank(halttcx)) scan.alttcx = halttcx;
  take_transport_reference(scan, hreffile, hrefcode);

  // Reference slots 21 to 41 take no ancillary sections, and neither do "@" sections for a
  // component.
  if (hsection == '#' && component) {
    for (const AncillaryKind& anc : kAncillaryKinds) {
      if (kind == anc.kind) handle_ancillary(scan, anc, model, desc);
    }
  }
}

void RDDOI(int k, int, platform::LineReader& unit, char hsection, const std::string& hmodel, int& ierr) {
  ierr = 0;
  std::string line;
  for (int n = 0; n < kMaxKeyLines; ++n) {
    if (!ReadRecord(unit, line)) {
      ierr = kFileError;
      return;
    }
    const std::string adjusted(platform::trim_left(line));
    if (adjusted.empty() || adjusted[0] != ':') break;
    // Only the second colon ends the key, so a web address keeps the colon of its own. ":Doi: abc
    // ! note" gives the key "DOI" and the value "abc".
    const std::size_t second = adjusted.find(':', 1);
    if (second == std::string::npos) break;  // counts as the first line that is no key line
    const std::string key = platform::to_upper(platform::trim(adjusted.substr(1, second - 1)));
    std::string value = adjusted.substr(second + 1);
    value = std::string(platform::trim(value.substr(0, value.find('!'))));
    store_key_line(k, hsection, three_upper(hmodel), key, value);
    line.clear();
  }
  // The line that ended the loop is already consumed, so the section's reader starts after it. If
  // it was a "?" line, everything up to and including the first line without "?" is consumed as
  // well.
  if (!begins(platform::trim_left(line), "?")) return;
  for (int n = 0; n < kMaxKeyLines; ++n) {
    if (!ReadRecord(unit, line)) {
      ierr = kFileError;
      return;
    }
    if (!begins(platform::trim_left(line), "?")) return;
  }
}

void ScanSections(SectionScan& scan) {
  std::string line;
  while (!scan.failed) {
    // The next section line: "#" (standard model) or "@" (alternative) and its kind.
    bool found = false;
    for (int n = 1; n <= kMaxScanLines && !found; ++n) {
      // Running out of lines here is a normal end without an error; running out after a section
      // line has been found is error 102.
      if (!ReadRecord(scan.unit, line)) return;
      // The last permitted line counts as found whatever it holds, which bounds the search.
      found = n == kMaxScanLines || (!line.empty() && (line[0] == '#' || line[0] == '@'));
    }
    const char hsection = line.empty() ? ' ' : line[0];
    const std::string kind = three_upper(line.size() > 1 ? line.substr(1) : std::string());
    if (kind == "END") return;

    std::string model_line;
    int ierr = 0;
    if (!ReadRecord(scan.unit, model_line)) {
      ReportFileError(scan.k, scan.ierr, scan.herr);
      scan.failed = true;
      return;
    }
    const std::string model = three_upper(model_line);
    const std::string desc = model_line.size() > 3 ? model_line.substr(3, kDescriptionLength) : std::string();
    RDDOI(scan.k, 0, scan.unit, hsection, model, ierr);
    if (ierr != 0) {
      ReportFileError(scan.k, scan.ierr, scan.herr);
      scan.failed = true;
      return;
    }
    // Data lines that no reader took are passed over by the search at the top of the loop, as long
    // as they do not start with "#" or "@".
    HandleSection(scan, hsection, kind, model, desc);
  }
}

}  // namespace valmeko
