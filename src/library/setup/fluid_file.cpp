// SETFLD: one fluid file into one component slot -- the header, the keyed
// lines and the model sections.
#include "library/setup/fluid_file.h"

#include <algorithm>
#include <array>

#include "library/services/errors.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/constant_checks.h"
#include "library/setup/file_search.h"
#include "library/setup/fluid_names.h"
#include "library/setup/fluid_sections.h"
#include "library/setup/identifiers.h"
#include "library/setup/section_readers.h"
#include "library/setup/setup_blocks.h"
#include "library/setup/setup_hooks.h"
#include "library/setup/setup_text.h"
#include "platform/fixed_text.h"
#include "platform/list_input.h"

namespace valmeko {
namespace {

constexpr std::size_t kShortNameLength = 60;
constexpr std::size_t kCasLength = 12;
constexpr std::size_t kAltIdLength = 15;
constexpr std::size_t kHashLength = 8;
constexpr int kMaxKeyedLines = 100;
const std::string kNotAvailable = "Not available";
const std::string kFileNotFound = "File not found";

bool is_component(int k) { return k >= 1 && k <= static_cast<int>(kMaxComponents); }

std::string before_comment(const std::string& line) {
  return std::string(platform::trim_right(line.substr(0, line.find('!'))));
}

std::string folder_of(const std::string& path) {
  const std::size_t sep = path.find_last_of("\\/:");
  return sep == std::string::npos ? std::string() : path.substr(0, sep + 1);
}

// Defaults of a slot before its file is read.
void clear_slot(int k) {
  const std::size_t s = slot_index(k);
  FLDTEXT.hfile[s] = kFileNotFound;
  FLDCONST.wmas[s] = 0.0;
  LIBFLAGS.cp0state = 0;
  LIBFLAGS.ph0state = 0;
  LIBFLAGS.etaread = false;
  LIBFLAGS.tcxread = false;
  if (!is_component(k)) return;
  for (std::string* text : {&FLDTEXT.hfamily[s], &FLDTEXT.hun[s], &FLDTEXT.hinchi[s], &FLDTEXT.hinchikey[s],
                            &FLDTEXT.hsafety[s], &FLDTEXT.haltid[s]})
    *text = kNotAvailable;
  FLDCONST.hfrm[s] = -1.0;
  FLDCONST.gwp[s] = -1.0;
  FLDCONST.odp[s] = -1.0;
  FLDCONST.heatvalue[s] = -1.0;
  FLDCONST.fusion[s].fill(-1.0);
  ClearPengRobinsonTerms(s);
  FLDMISC.prword[s] = 0;
}

// Text of error 101: the file name without its folder, the looked-up name, the folder searched.
std::string open_failure_text(const std::string& name) {
  const std::string folder = folder_of(std::string(platform::trim_right(name)));
  const std::string file(platform::trim_right(name).substr(folder.size()));
  std::string text = file;
  const std::string looked(platform::trim_right(SETUPSTR.hlookup));
  if (!looked.empty() && looked != platform::to_upper(file)) text += " or " + looked;
  if (!folder.empty()) {
    text += " in the path " + folder;
  } else if (!platform::is_blank(FLDTEXT.hpath)) {
    text += " in the path " + std::string(platform::trim_right(FLDTEXT.hpath));
  }
  return text;
}

bool parse_number(const std::string& text, double& value) {
  auto in = platform::LineReader::from_text("keyed line", text);
  double v = 0.0;
  if (!platform::read_list(in, v)) return false;
  value = v;
  return true;
}

// Current form "value :KEY: comment"; false when the line is not of that form.
bool keyed_line(int k, const std::string& line, int& ierr, std::string& herr) {
  const std::size_t open = line.find(" :");
  if (open == std::string::npos) return false;
  const std::size_t close = line.find(": ", open + 2);
  if (close == std::string::npos) return true;
  const std::string key = platform::to_upper(platform::trim(line.substr(open + 2, close - open - 2)));
  std::string value = line.substr(0, std::min(line.find('!'), open));
  value = std::string(platform::trim(value));
  if (value.rfind("????", 0) == 0) value = kNotAvailable;
  const std::size_t s = slot_index(k);
  if (key == "FAMILY") {
    FLDTEXT.hfamily[s] = value;
  } else if (key == "UN") {
    FLDTEXT.hun[s] = value;
  } else if (key == "INCHI") {
    FLDTEXT.hinchi[s] = value;
  } else if (key == "INCHIKEY") {
    FLDTEXT.hinchikey[s] = value;
  } else if (key == "SAFETY") {
    FLDTEXT.hsafety[s] = value;
  } else if (key == "HEAT") {
    parse_number(value, FLDCONST.hfrm[s]);
  } else if (key == "GWP") {
    parse_number(value, FLDCONST.gwp[s]);
  } else if (key == "ODP") {
    parse_number(value, FLDCONST.odp[s]);
  } else if (key == "ALTID") {
    FLDTEXT.haltid[s] = std::string(platform::trim_right(value.substr(0, value.find('(')).substr(0, kAltIdLength)));
    FLDCONST.altidnum[s] = FLDIDNUM(FLDTEXT.haltid[s]);
  } else if (key == "HASH") {
    FLDTEXT.hhash[s] = value;
    if (value.size() != kHashLength && ierr <= 0) {
      ERRSET(kBadHashLength, 0, "SETFLD", "", 0.0, 0.0, 0.0, ierr, herr);
    }
  }
  return true;
}

// Older form "value !tag".
void tagged_line(int k, const std::string& line) {
  const std::size_t bang = line.find('!');
  if (bang == std::string::npos) return;
  const std::string tag = line.substr(bang);
  const std::string value(platform::trim(line.substr(0, bang)));
  const std::size_t s = slot_index(k);
  auto is = [&](std::string_view t) { return tag.compare(0, t.size(), t) == 0; };
  if (is("!family")) {
    FLDTEXT.hfamily[s] = value;
  } else if (is("!UN")) {
    FLDTEXT.hun[s] = value;
  } else if (is("!heat")) {
    parse_number(value, FLDCONST.hfrm[s]);
  } else if (is_component(k)) {
    static constexpr std::array<const char*, kFusionValues> kFusionTags{"!dcpfus", "!hfus", "!vfus",
                                                                         "!pfusref", "!tfusref"};
    for (std::size_t i = 0; i < kFusionValues; ++i) {
      if (is(kFusionTags[i])) parse_number(value, FLDCONST.fusion[s][i + 1]);
    }
  }
}

enum class HeaderFault { kNone, kText, kNumber };

// Header lines 6 to 13: molar mass, triple point, normal boiling point and
// critical point must be positive; `detail` says which is not, and where.
bool read_header_constants(platform::LineReader& unit, std::size_t s, std::string& detail) {
  struct Constant {
    double* value;
    const char* positive;  // name of a value that must be positive, nullptr for any value
  };
  const std::array<Constant, 8> constants{{{&FLDCONST.wmas[s], "molar mass"},
                                           {&FLDCONST.ttpn[s], "triple-point temperature"},
                                           {&FLDCONST.tnbp[s], "normal boiling point"},
                                           {&FLDCONST.tcrit[s], "critical temperature"},
                                           {&FLDCONST.pcrit[s], "critical pressure"},
                                           {&FLDCONST.dcrit[s], "critical density"},
                                           {&FLDCONST.accen[s], nullptr},
                                           {&FLDCONST.dipole[s], nullptr}}};
  for (const Constant& c : constants) {
    if (platform::ReadResult r = platform::read_list(unit, *c.value); !r) {
      detail = r.message;
      return false;
    }
    const std::string fault = c.positive ? NotAbove(c.positive, *c.value) : std::string();
    if (!fault.empty()) {
      detail = fault + " in " + unit.where();
      return false;
    }
  }
  return true;
}

// Header lines 1..16 and the keyed lines. ierr/herr may receive error 911;
// `detail` tells what made a constant's line fail.
HeaderFault read_header(platform::LineReader& unit, int k, int& ierr, std::string& herr, std::string& detail) {
  const std::size_t s = slot_index(k);
  std::string line;
  std::array<std::string, 5> text;
  for (std::string& t : text) {
    if (!ReadRecord(unit, line)) return HeaderFault::kText;
    t = line;
  }
  FLDTEXT.hname[s] = before_comment(text[0].substr(0, kShortNameLength));
  FLDTEXT.hcas[s] = std::string(platform::trim_right(text[1].substr(0, kCasLength)));
  FLDTEXT.hfull[s] = before_comment(text[2]);
  FLDTEXT.hsyn[s] = before_comment(text[3]);
  const std::size_t brace = text[3].find('{');
  if (brace == std::string::npos) {
    FLDTEXT.hformula[s] = FLDTEXT.hsyn[s];
  } else {
    const std::size_t end = text[3].find('}', brace + 1);
    FLDTEXT.hformula[s] = std::string(platform::trim_right(
        text[3].substr(brace + 1, end == std::string::npos ? std::string::npos : end - brace - 1)));
  }
  FLDTEXT.hdesc[s] = before_comment(text[4]);

  if (!read_header_constants(unit, s, detail)) return HeaderFault::kNumber;
  if (!ReadRecord(unit, line)) return HeaderFault::kNumber;
  FLDTEXT.hrefcode[s] = three(line);
  if (FLDTEXT.hrefcode[s].compare(0, 2, "OT") == 0 &&
      !platform::read_list(unit, REFSTATE.toth[s], REFSTATE.poth[s], REFSTATE.hoth[s], REFSTATE.soth[s]))
    return HeaderFault::kNumber;
  if (!platform::read_list(unit, FLDCONST.version[s])) return HeaderFault::kNumber;

  for (int n = 0; n < kMaxKeyedLines; ++n) {
    if (!ReadRecord(unit, line)) return HeaderFault::kText;
    if (platform::is_blank(line)) break;
    if (!keyed_line(k, line, ierr, herr)) tagged_line(k, line);
  }
  return HeaderFault::kNone;
}

// Identity of the fluid from the keyed lines: heat of formation in J/mol, hash and fluid code.
void finish_identity(int k) {
  const std::size_t s = slot_index(k);
  if (FLDCONST.hfrm[s] != -1.0) FLDCONST.hfrm[s] *= 1000.0;  // kJ/mol to J/mol
  if (platform::is_blank(FLDTEXT.hhash[s])) FLDTEXT.hhash[s] = FLDTEXT.hcas[s];
  int id = 0;
  HASHID(FLDTEXT.hcas[s], FLDTEXT.hhash[s], id);
  FLDCONST.ifluidid[s] = id;
  FLDCONST.hashnum[s] = FLDIDNUM(FLDTEXT.hhash[s]);
}

// Built-in data: no file; the equation of state, ideal-gas and transport
// sections are handed to their readers without a file.
void read_builtin(SectionScan& scan) {
  const int k = scan.k;
  HandleSection(scan, ' ', "EOS", three(MIXMODEL.heos), "");
  if (scan.failed) return;
  HandleSection(scan, ' ', "AUX", three(MODELCODES.code[slot_index(k)][kModelCp0]), "");
  if (scan.failed) return;
  HandleSection(scan, ' ', "TRN", three(MODELCODES.code[slot_index(k)][kModelEta]), "");
}

// Viscosity and conductivity models asked for but not found (error 105).
void check_transport(SectionScan& scan) {
  const int k = scan.k;
  const std::size_t s = slot_index(k);
  std::string& eta = MODELCODES.code[s][kModelEta];
  std::string& tcx = MODELCODES.code[s][kModelTcx];
  int ierr = 0;
  std::string herr;
  // A blank code (a file without a transport model, read again for GERG-2008) asks for nothing.
  if (!LIBFLAGS.etaread && !same_code(eta, kStandardModel) && !platform::is_blank(eta)) {
    ERRSET(kModelNotFound, k + 100, three(eta), "", 0.0, 0.0, 0.0, ierr, herr);
    KeepResult(scan, ierr, herr);
  }
  if (!LIBFLAGS.tcxread && !same_code(tcx, kStandardModel) && !platform::is_blank(tcx)) {
    ERRSET(kModelNotFound, k + 100, three(tcx), "", 0.0, 0.0, 0.0, ierr, herr);
    KeepResult(scan, ierr, herr);
  }
  if (!LIBFLAGS.etaread) eta = scan.altvis;
  if (!LIBFLAGS.tcxread) tcx = scan.alttcx;
}

// Equation of state read: an ideal-gas part must have been read too.
void check_ideal_gas(SectionScan& scan) {
  const int k = scan.k;
  const bool cpp_default = LIBFLAGS.cp0state == 1 && same_code(MODELCODES.code[slot_index(k)][kModelCp0], "CPP");
  if (LIBFLAGS.cp0state != 2 && !cpp_default && LIBFLAGS.ph0state != 2) {
    int ierr = 0;
    std::string herr;
    ERRSET(kIdealGasModelNotFound, k, "", "", 0.0, 0.0, 0.0, ierr, herr);
    KeepResult(scan, ierr, herr);
  }
  if (!scan.pr_read) {
    platform::LineReader no_file;
    int ierr = 0;
    std::string herr;
    RDPRFL(2, no_file, k, ierr, herr);
  }
}

// An error of the name resolution (a retired name, 901) does not stop the load:
// the name already names the replacement file. It reaches the caller of SETUP
// as the pending error, formed again from the error record with its own words.
void keep_as_pending(int ierr_alias) {
  if (ierr_alias <= 0 || ERRCMN.ierr != ierr_alias) return;
  const auto tag_length = static_cast<std::size_t>(std::max(ERRCMN.lenrout, 0));
  const auto text_length = static_cast<std::size_t>(std::max(ERRCMN.lenstr2, 0));
  int ierr = 0;
  std::string herr;
  ERRSET(ERRCMN.ierr, ERRCMN.jerr, ERRTXT.hrout.substr(0, tag_length), ERRTXT.hstr2.substr(0, text_length),
         ERRCMN.val1, ERRCMN.val2, kPendingMarker, ierr, herr);
}

// Opens the file named for the slot (after resolving a retired name) and
// records its path. False, with the error set, when it cannot be found.
bool open_fluid_file(SectionScan& scan, int& ierr, std::string& herr) {
  const int k = scan.k;
  const std::size_t s = slot_index(k);
  int ierr2 = 0;
  std::string herr2;
  std::string& name = scan.fnames[s];
  FLDTEXT.hinpnme[s] = name;
  FLDALIAS(k, name, ierr2, herr2);
  keep_as_pending(ierr2);
  std::string path;
  FINDFL(k, scan.unit, name, path, 1, ierr2, herr2);
  if (ierr2 != 0) {
    if (!is_component(k)) {
      ERRSET(kReferenceFileMissing, k, std::string(platform::trim_right(name).substr(0, 80)), "", 0.0, 0.0, kPendingMarker, ierr,
             herr);
    } else {
      ERRSET(kFileOpenFailed, k, open_failure_text(name), "", 0.0, 0.0, 0.0, ierr, herr);
    }
    return false;
  }
  FLDTEXT.hfile[s] = path;
  FLDTEXT.hdir[s] = folder_of(path);
  return true;
}

// Opens the slot's file and reads its header and sections. False, with the
// error set, when the file could not be opened or its header read.
bool read_fluid_file(SectionScan& scan, int& ierr, std::string& herr) {
  if (!open_fluid_file(scan, ierr, herr)) return false;
  const int k = scan.k;
  std::string detail;
  const HeaderFault fault = read_header(scan.unit, k, scan.ierr, scan.herr, detail);
  if (fault == HeaderFault::kText) {
    ERRSET(kFileOpenFailed, k, open_failure_text(scan.fnames[slot_index(k)]), "", 0.0, 0.0, 0.0, ierr, herr);
    return false;
  }
  if (fault == HeaderFault::kNumber) {
    ReportFileError(k, ierr, herr, detail);
    return false;
  }
  finish_identity(k);
  ScanSections(scan);
  return true;
}

enum class Outcome { kDone, kReadAgain };

// A component's equation of state: with one read, its ideal-gas part must be
// there too; without, GERG-2008's "FEK" falls back to "FEQ" (read again) and
// any other model is missing (error 105).
Outcome check_equation_of_state(SectionScan& scan) {
  const int k = scan.k;
  const std::size_t s = slot_index(k);
  if (scan.eos_read) {
    check_ideal_gas(scan);
  } else if (same_code(MODELCODES.code[s][kModelEos], "FEK")) {
    MODELCODES.code[s][kModelEos] = "FEQ";
    EmptyReversePolishStore();
    return Outcome::kReadAgain;
  } else {
    int ierr2 = 0;
    std::string herr2;
    ERRSET(kModelNotFound, k, three(MODELCODES.code[s][kModelEos]), std::string(platform::trim_right(scan.fnames[s]).substr(0, 100)),
           0.0, 0.0, 0.0, ierr2, herr2);
    KeepResult(scan, ierr2, herr2);
  }
  return Outcome::kDone;
}

// One read of the file of slot k; kReadAgain when GERG-2008 asked for "FEK" and the file has none.
Outcome read_file(int k, FluidFileList& fnames, int& ierr, std::string& herr) {
  const std::size_t s = slot_index(k);
  clear_slot(k);
  platform::LineReader unit;
  SectionScan scan{unit, k, fnames};

  if (platform::to_upper(platform::trim_left(fnames[s])).rfind("BDATA", 0) == 0) {
    read_builtin(scan);
  } else if (!read_fluid_file(scan, ierr, herr)) {
    return Outcome::kDone;
  }
  if (scan.failed) {
    ierr = scan.ierr;
    herr = scan.herr;
    return Outcome::kDone;
  }

  check_transport(scan);
  unit.close();
  if (is_component(k) && check_equation_of_state(scan) == Outcome::kReadAgain) return Outcome::kReadAgain;
  ierr = scan.ierr;
  herr = scan.herr;
  return Outcome::kDone;
}

}  // namespace

void SETFLD(int k, FluidFileList& fnames, int mode, int& ierr, std::string& herr) {
  int caller_ierr = mode == 0 ? 0 : ierr;
  std::string caller_herr = mode == 0 ? std::string() : herr;
  ierr = 0;
  herr.clear();
  if (k < 1 || k > static_cast<int>(kComponentSlots)) return;
  while (read_file(k, fnames, ierr, herr) == Outcome::kReadAgain) {
    ierr = 0;
    herr.clear();
  }
  if (mode != 0) {
    ERRKEEP(caller_ierr, ierr, caller_herr, herr);
    ierr = caller_ierr;
    herr = caller_herr;
  }
}

}  // namespace valmeko
