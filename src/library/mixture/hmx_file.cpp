// Reading HMX.BNC: the file head, the pair section and the departure-model section.
#include "library/mixture/hmx_file.h"

#include <cmath>

#include "library/mixture/mixture_stores.h"
#include "library/mixture/pair_assignment.h"
#include "library/services/errors.h"
#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/file_search.h"
#include "library/setup/identifiers.h"
#include "library/setup/setup_blocks.h"
#include "platform/fixed_text.h"
#include "platform/list_input.h"

namespace valmeko {
namespace {

constexpr std::size_t kLineLength = 255;
constexpr std::size_t kIdLength = 15;
constexpr std::size_t kDescriptionLength = 254;
constexpr int kMaxDataLines = 20;         // data lines of one pair block
constexpr int kMaxSectionLines = 50000;   // lines scanned in the departure section
constexpr int kMaxCommentReads = 1000;    // "?" lines of one departure-model head
constexpr std::size_t kNameField = 9;     // a parameter name and its blank
constexpr int kFileLocked = 1;            // FINDFL kind of a mixture-parameter file
constexpr int kGgClass = 3000;

// One line cut at 255 characters; false at the end of the file.
bool read_line(platform::LineReader& unit, std::string& line) {
  if (!unit.read_line(line)) return false;
  if (line.size() > kLineLength) line.resize(kLineLength);
  return true;
}

char at(const std::string& s, std::size_t i) { return i < s.size() ? s[i] : ' '; }
std::string from(const std::string& s, std::size_t i) { return i < s.size() ? s.substr(i) : std::string(); }
bool starts(const std::string& s, std::string_view prefix) { return s.compare(0, prefix.size(), prefix) == 0; }
std::string left_adjusted(const std::string& s) { return std::string(platform::trim_left(s)); }
std::string trimmed(std::string_view s) { return std::string(platform::trim_right(s)); }

// " (file NAME, line N)": where the reading failed, appended to the message.
std::string location(const platform::LineReader& unit) { return " (" + unit.where() + ")"; }

void fail_mixture_file_read(platform::LineReader& unit, const char* tag, int& ierr, std::string& herr) {
  ERRSET(kMixtureFileReadError, 0, tag, location(unit), 0.0, 0.0, 0.0, ierr, herr);
}
void fail_file_error(platform::LineReader& unit, int& ierr, std::string& herr) {
  ERRSET(kFileError, kFileError, "", location(unit), 0.0, 0.0, 0.0, ierr, herr);
}

// Reads values.size() numbers free-format from `text`, which must hold them
// all; false on a malformed number or too few.
template <class Span>
bool read_numbers(const std::string& text, Span values) {
  platform::LineReader line = platform::LineReader::from_text("pair line", text);
  platform::ListScanner scanner(line);
  for (double& v : values) {
    if (!scanner.read(v)) return false;
  }
  return true;
}

// Section search of the pair section: true once "#BNC" / "@BNC" with model code
// "BNC" has been read and its comment lines skipped.
bool find_pair_section(platform::LineReader& unit, int& ierr, std::string& herr) {
  std::string line;
  for (;;) {
    if (!read_line(unit, line)) return fail_mixture_file_read(unit, "RDBNC", ierr, herr), false;
    if (at(line, 0) != '#' && at(line, 0) != '@') continue;
    const std::string kind = line.substr(1, 3);
    if (kind == "END" || kind == "end") return fail_mixture_file_read(unit, "RDBNC", ierr, herr), false;
    std::string code;
    if (!read_line(unit, code)) return fail_mixture_file_read(unit, "RDBNC", ierr, herr), false;
    do {
      if (!read_line(unit, line)) return fail_mixture_file_read(unit, "RDBNC", ierr, herr), false;
    } while (at(line, 0) == '?');
    if (kind == "BNC" && starts(code, "BNC")) return true;
  }
}

// Reference text: the first "?" line, each further one appended after a line break.
void add_reference(std::string& ref, const std::string& text) {
  if (ref.empty()) {
    ref = trimmed(text);
  } else {
    const std::size_t run = ref.find(std::string(21, ' '));
    ref = trimmed(ref.substr(0, run)) + "\r\n" + trimmed(text);
  }
  if (ref.size() > kLineLength) ref.resize(kLineLength);
}

int model_class(const std::string& data) {
  if (starts(data, "KW")) return 3000;
  if (starts(data, "XR")) return 4000;
  if (data[0] == 'B') return 5000;
  if (starts(data, "LJ")) return 1000;
  if (starts(data, "TR")) return 3;
  if (starts(data, "i=")) return 2;
  return 0;
}

// One data line of pair k (left-adjusted, not blank). False with ierr set on 118 / 907.
bool pair_data_line(platform::LineReader& unit, std::size_t k, const std::string& data, int& ierr,
                    std::string& herr) {
  BncStore& s = *BNCSTORE;
  const std::string numbers = from(data, 3);
  // Every number of a data line must be read: a line cut short or holding a
  // malformed number would silently change the pair.
  auto need_all = [&](bool all) {
    if (!all) fail_mixture_file_read(unit, "RDBNC", ierr, herr);
    return all;
  };
  if (starts(data, "TC") || starts(data, "VC")) {
    const bool tc = data[0] == 'T';
    if (!need_all(read_numbers(numbers, std::span(tc ? s.bnctc[k] : s.bncvc[k]).subspan(1)))) return false;
    (tc ? s.bnctcform[k] : s.bncvcform[k]) = at(data, 2) - '0';
    return true;
  }
  if (starts(data, "PR")) return need_all(read_numbers(numbers, std::span(s.bncprkij[k]).subspan(1, 1)));
  if (starts(data, "ST")) return need_all(read_numbers(numbers, std::span(s.bncst[k]).subspan(1)));
  if (starts(data, "TRN")) return need_all(read_numbers(numbers, std::span(s.bnctrn[k]).subspan(1)));
  if (starts(data, "GE")) {
    ERRSET(kOldMixtureFile, 0, "", unit.where(), 0.0, 0.0, 0.0, ierr, herr);
    return false;
  }
  // A model line.
  s.bnccode[k] = trimmed(data.substr(0, 3));
  s.bncclass[k][1] = s.bncclass[k][2] = 0;
  if (starts(data, "GG")) {
    if (!need_all(read_numbers(numbers, std::span(s.bncgg[k]).subspan(1)))) return false;
    s.bncggchar[k] = static_cast<unsigned char>(at(data, 2));
    s.bncggclass[k][1] = s.bncggclass[k][2] = kGgClass;
  } else {
    s.bncclass[k][1] = s.bncclass[k][2] = model_class(data);
  }
  return need_all(read_numbers(numbers, std::span(s.bncpar[k]).subspan(1)));
}

// Header "id1/id2 [first data line]" of pair k.
void pair_header(std::size_t k, const std::string& line, std::string& rest) {
  const std::size_t slash = line.find('/');
  const std::string id1 = left_adjusted(line.substr(0, slash)).substr(0, kIdLength);
  const std::string after = left_adjusted(line.substr(slash + 1));
  const std::size_t blank = after.find(' ');
  const std::string id2 = after.substr(0, blank).substr(0, kIdLength);
  BNCSTORE->bncid[k][1] = FLDIDNUM(id1);
  BNCSTORE->bncid[k][2] = FLDIDNUM(id2);
  rest = blank == std::string::npos ? std::string() : left_adjusted(after.substr(blank));
}

// Data lines of pair k, the first in `first` (empty: read it). False on an error.
bool pair_block(platform::LineReader& unit, std::size_t k, std::string first, int& ierr, std::string& herr) {
  std::string line = first;
  if (platform::is_blank(line) && !read_line(unit, line)) return true;
  for (int handled = 1;; ++handled) {
    const std::string data = left_adjusted(line);
    if (data.empty()) return fail_mixture_file_read(unit, "RDBNC", ierr, herr), false;
    if (!pair_data_line(unit, k, data, ierr, herr)) return false;
    if (!read_line(unit, line)) return true;
    if (handled >= kMaxDataLines) return true;  // the line read after the last one is dropped
    const char c = at(line, 0);
    if (c == '!' || platform::is_blank(line)) return true;
    // A comment, section or next-pair line closes the block and is read again by the next step.
    if (c == '?' || c == '#' || c == '@') {
      unit.backspace();
      return true;
    }
  }
}

void clear_pair_tables() {
  BncStore& s = *BNCSTORE;
  for (std::size_t k = 1; k <= kMaxPairs; ++k) {
    s.bnctc[k] = {};
    s.bncvc[k] = {};
    s.bncprkij[k] = {};
    s.bncst[k] = {};
    s.bnctrn[k] = {};
    s.bncggchar[k] = 0;
    s.bnctcform[k] = s.bncvcform[k] = 0;
  }
  MXMSTORE->ixr0 = MXMSTORE->ilj6 = 0;
}

// Model block m of the departure section (the "#MXM" line has been read).
bool model_block(platform::LineReader& unit, std::size_t m, int& ierr, std::string& herr) {
  MxmStore& s = *MXMSTORE;
  std::string line;
  if (!read_line(unit, line)) return fail_mixture_file_read(unit, "RDMIX", ierr, herr), false;
  s.mxmcode[m] = trimmed(line.substr(0, 3));
  s.mxmdesc[m] = trimmed(line.substr(0, kDescriptionLength));
  for (int n = 0;; ++n) {
    if (!read_line(unit, line)) return fail_mixture_file_read(unit, "RDMIX", ierr, herr), false;
    if (at(line, 0) != '?' || n >= kMaxCommentReads) break;
  }
  if (s.mxmcode[m] == "XR0") s.ixr0 = static_cast<int>(m);
  if (s.mxmcode[m] == "LJ6") s.ilj6 = static_cast<int>(m);
  if (!read_line(unit, line)) return fail_mixture_file_read(unit, "RDMIX", ierr, herr), false;
  for (std::size_t k = 1; k <= kPairValues; ++k)
    s.mxmparname[m][k] = trimmed(platform::fixed(from(line, (k - 1) * kNameField), kParameterNameLength));
  if (!platform::read_list(unit, std::span(s.mxmdefault[m]).subspan(1))) return fail_file_error(unit, ierr, herr), false;
  auto& count = s.mxmcount[m];
  count = {};
  // A count that is no whole number ("8.0") would drop the model's terms.
  if (!platform::read_list(unit, std::span(count).subspan(1))) return fail_file_error(unit, ierr, herr), false;
  if (count[3] == 1) ++count[2];
  const long k1 = count[1], k2 = count[4], k3 = count[6];
  if (k1 < 0 || k2 < 0 || k3 < 0 || k1 + k2 + k3 > static_cast<long>(kMaxDepartureTerms))
    return fail_file_error(unit, ierr, herr), false;
  const std::array<std::pair<long, int>, 3> groups{{{k1, count[2]}, {k2, count[5]}, {k3, count[7]}}};
  std::size_t row = 0;
  for (const auto& [rows, columns] : groups) {
    if (columns < 0 || columns > static_cast<int>(kDepartureColumns)) return fail_file_error(unit, ierr, herr), false;
    for (long r = 0; r < rows; ++r) {
      auto& values = s.mxmcoef[m][++row];
      if (!platform::read_list(unit, std::span(values).subspan(1, static_cast<std::size_t>(columns))))
        return fail_file_error(unit, ierr, herr), false;
      // Column 4 indexes the table of delta powers: 0..22 (group 2 may hold a negative eta).
      const double l = values[4];
      if (!std::isfinite(l) || l >= static_cast<double>(kMaxDeltaPower + 1) || (&rows == &groups[0].first && l < 0.0))
        return fail_file_error(unit, ierr, herr), false;
    }
  }
  return true;
}

void load_file(const std::string& mixfile, int& ierr, std::string& herr) {
  platform::LineReader unit;
  std::string path;
  SETUPSTR.hlookup.clear();
  int ierr2 = 0;
  std::string herr2;
  FINDFL(0, unit, mixfile, path, kFileLocked, ierr2, herr2);
  // The sub-code equal to the number asks for the mixture file's text.
  if (ierr2 != 0 || !unit.is_open())
    return ERRSET(kFileOpenFailed, kFileOpenFailed, "SETHMX", mixfile.substr(0, 80), 0.0, 0.0, 0.0, ierr, herr);
  std::string line;
  if (!read_line(unit, line)) return fail_file_error(unit, ierr, herr);
  if (trimmed(platform::fixed(line, 3)) != trimmed(platform::fixed(MIXMODEL.heos, 3)))
    return ERRSET(kMixtureFileModelMismatch, 0, "", "", 0.0, 0.0, 0.0, ierr, herr);
  double version = 0.0;
  if (!platform::read_list(unit, version)) return fail_file_error(unit, ierr, herr);
  LIBFLAGS.bncversion = version < 3.0 ? 2.0 : version;
  RDBNC(unit, ierr, herr);
  if (ierr > 0) return;
  ierr = 0;
  herr.clear();
  RDMIX(unit, ierr, herr);
}

}  // namespace

void RDBNC(platform::LineReader& unit, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
  if (LIBFLAGS.bncread == 1) return;
  clear_pair_tables();
  if (!find_pair_section(unit, ierr, herr)) return;
  std::string line;
  for (std::size_t k = 1;; ++k) {
    std::string ref;
    for (;;) {
      if (!read_line(unit, line)) return fail_mixture_file_read(unit, "RDBNC", ierr, herr);
      if (starts(line, "#MXM")) {
        BNCSTORE->nbncpair = static_cast<int>(k - 1);
        unit.backspace();
        LIBFLAGS.bncread = 1;
        return;
      }
      if (at(line, 0) == '?') {
        if (at(line, 1) != '#') add_reference(ref, from(line, 1));
        continue;
      }
      if (at(line, 0) == '!' || platform::is_blank(line) || line.find('/') == std::string::npos) continue;
      break;
    }
    if (k > kMaxPairs) return fail_mixture_file_read(unit, "RDBNC", ierr, herr);  // more pairs than the store holds
    std::string rest;
    pair_header(k, line, rest);
    BNCSTORE->bncref[k] = ref;
    if (!pair_block(unit, k, rest, ierr, herr)) return;
  }
}

void RDMIX(platform::LineReader& unit, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
  if (LIBFLAGS.mxmread == 1) return;
  for (std::size_t m = 1; m <= kMaxDepartureModels; ++m) {
    MXMSTORE->mxmcoef[m] = {};
    MXMSTORE->mxmcount[m] = {};
  }
  std::size_t m = 0;
  std::string line;
  for (int n = 0; n < kMaxSectionLines; ++n) {
    if (!read_line(unit, line)) return fail_mixture_file_read(unit, "RDMIX", ierr, herr);
    if (at(line, 0) != '#' && at(line, 0) != '@') continue;
    const std::string kind = line.substr(1, 3);
    if (kind == "END") break;
    if (kind != "MXM") continue;
    if (++m > kMaxDepartureModels) return fail_mixture_file_read(unit, "RDMIX", ierr, herr);
    if (!model_block(unit, m, ierr, herr)) return;
  }
  MXMSTORE->nmxm = static_cast<int>(m);
  LIBFLAGS.mxmread = 1;
}

void SETHMX(const std::string& mixfile, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
  ResetPairTables(mixfile);
  if (LIBFLAGS.bncread != 1 || LIBFLAGS.mxmread != 1) {
    load_file(mixfile, ierr, herr);
    if (ierr > 0) return;
    ierr = 0;
    herr.clear();
  }
  AssignMixturePairs(ierr, herr);
}

}  // namespace valmeko
