/*
 * Turns a loosely written file name into an open reader by building candidate paths and trying
 * them in turn until one opens. FINDFL splits the request into a folder and one or two names, runs
 * phase1 and phase2 of a Search with lower-case subfolder names, then repeats them in upper case,
 * and last turns to the built-in data folders. Candidates end in TRYOPN, which shares one list and
 * one counter across the whole search, so overlapping patterns cost a single open. FINDFL reads
 * success from the reader's own state. ADDPTH and IsBareFluidName work on names alone and open
 * nothing.
 */
#include "library/setup/file_search.h"

#include <array>

#include "library/services/lib_flags.h"
#include "library/services/message_numbers.h"
#include "library/setup/setup_blocks.h"
#include "library/setup/setup_text.h"
#include "platform/data_folders.h"
#include "platform/environment.h"
#include "platform/fixed_text.h"

namespace valmeko {
namespace {

constexpr std::array<char, 3> kSeparators{'\\', '/', ':'};
const char* const kDebugLog = "filename.dat";

// The VMprefix folder, read from the environment once per run; empty when the
// variable is missing, empty or holds only a separator.
const std::string& vm_prefix() {
  // The lambda runs on the first call only, so a later change of the environment variable has no
  // effect. One trailing backslash is dropped because the patterns put their own separator after
  // the prefix.
  static const std::string prefix = [] {
    std::string folder(platform::trim(platform::vmprefix()));
    if (!folder.empty() && folder.back() == '\\') folder.pop_back();
    return folder;
  }();
  return prefix;
}

// A backslash wins over "/", and "/" over ":", wherever they stand: "c:/data/r32.fld" splits at
// index 7 and "c:r32.fld" at index 1. The result is npos when there is no folder part.
std::size_t last_separator(std::string_view text) {
  std::size_t pos = text.rfind('\\');
  if (pos == std::string_view::npos) pos = text.rfind('/');
  if (pos == std::string_view::npos) pos = text.rfind(':');
  return pos;
}

// Candidate text with "?" standing for the separator of the current variant.
std::string with_separator(std::string pattern, char sep) {
  for (char& c : pattern) {
    if (c == '?') c = sep;
  }
  return pattern;
}

// The name part of a candidate: what follows its last "/", "\" or ":".
std::size_t name_start(std::string_view candidate) {
  const std::size_t pos = candidate.find_last_of("/\\:");
  return pos == std::string_view::npos ? 0 : pos + 1;
}

std::string name_part_mapped(const std::string& candidate, bool to_upper) {
  const std::size_t start = name_start(candidate);
  const std::string part = candidate.substr(start);
  return candidate.substr(0, start) + (to_upper ? platform::to_upper(part) : platform::to_lower(part));
}

// Matches by exact case, so ".Fld" stays as it is. The search starts at the name part, which
// leaves a folder such as "x.fld" unchanged.
std::string extension_mapped(std::string candidate, bool to_upper) {
  static const std::array<std::pair<const char*, const char*>, 3> kExtensions{
      {{".fld", ".FLD"}, {".bnc", ".BNC"}, {".mix", ".MIX"}}};
  const std::size_t start = name_start(candidate);
  for (const auto& [low, up] : kExtensions) {
    const std::string from = to_upper ? low : up;
    const std::string to = to_upper ? up : low;
    for (std::size_t pos = candidate.find(from, start); pos != std::string::npos;
         pos = candidate.find(from, pos + to.size()))
      candidate.replace(pos, from.size(), to);
  }
  return candidate;
}

// The list counts from 1 and `count` is its last used entry. The comparison respects letter case,
// so the case forms of one name are separate candidates.
bool was_tried(const std::string& candidate, int count, const TriedNames& list) {
  for (int i = 1; i <= count; ++i) {
    if (list[static_cast<std::size_t>(i)] == candidate) return true;
  }
  return false;
}

// Expects "\" to be replaced by "/" already. The second test starts at index 2 so that a
// one-letter drive, "c:/", passes it. A "c::" start arises when the ":" variant fills "c:?Program
// Files", which gives "c::Program Files".
bool rejected(const std::string& candidate, int mode) {
  if (mode > 0 && candidate.size() >= 3 && candidate.compare(1, 2, ":/") == 0) return true;
  if (candidate.size() >= 3 && candidate.find(":/", 2) != std::string::npos) return true;
  return candidate.size() >= 3 && candidate[0] == 'c' && candidate[1] == ':' && candidate[2] == ':';
}

// One search: the requested name split up and the candidates tried so far.
struct Search {
  explicit Search(platform::LineReader& reader) : unit(reader) {}
  platform::LineReader& unit;
  std::string folder;       // given folder, without its last separator
  std::string search_path;  // library search path, trailing separator dropped
  std::array<std::string, 2> names;
  int name_count = 1;
  std::string subfolder;
  int pass = 1;
  TriedNames tried;
  int count = 0;

  bool open(const std::string& candidate, bool first_form) {
    int ok = 1;
    if (first_form) {
      TRYOPN(unit, count, 0, ok, candidate, tried);
    } else {
      // On the second pass these forms use mode 1, so those that begin with a drive are refused;
      // first forms keep mode 0 on both passes.
      TRYOP2(unit, count, pass == 1 ? 0 : 1, ok, candidate, tried);
    }
    return ok == 0;
  }

  // The five case forms tried after a candidate of separator variants 2 to 4.
  bool open_case_forms(const std::string& candidate) {
    // The chain stops at the first form that opens. Forms that change nothing, such as upper case
    // for an upper-case name, are dropped by the tried list.
    return open(candidate, false) || open(name_part_mapped(candidate, true), false) ||
           open(name_part_mapped(candidate, false), false) ||
           open(extension_mapped(candidate, true), false) ||
           open(extension_mapped(candidate, false), false);
  }

  bool phase1() {
    for (char sep : kSeparators) {
      for (int v = 0; v < name_count; ++v) {
        const std::string& name = names[static_cast<std::size_t>(v)];
        const std::string base = !folder.empty() ? folder : search_path;
        // Without a subfolder the candidate would be the same on both passes, so it is tried on
        // the first only.
        if (pass == 1 && open(with_separator(base + "?" + name, sep), true)) return true;
        const std::string inner = base.empty() ? subfolder + "?" + name : base + "?" + subfolder + "?" + name;
        if (open(with_separator(inner, sep), false)) return true;
      }
    }
    return false;
  }

  // Candidate u of the prefix table for one name, "?" still in place.
  std::string prefixed(int u, const std::string& name) const {
    const std::string tail = subfolder + "?" + name;
    switch (u) {
      case 1: return name;
      case 2: return tail;
      case 3: return vm_prefix() + "?" + tail;
      case 4: return "?Valmeko?" + tail;
      case 5: return "c:?Program Files?Valmeko?" + tail;
      default: return "c:?Program Files (x86)?Valmeko?" + tail;
    }
  }

  // A component's file with a folder or a search path, or with "DIR SEARCH" 1,
  // is looked for there only: no prefix folders, no built-in data.
  bool confined(int icomp) const {
    const bool located = !folder.empty() || !search_path.empty();
    return icomp <= 20 && (LIBFLAGS.dirsearch == 1 || located);
  }

  // A confined search uses the first two patterns of `prefixed`, placed behind the folder or
  // search path; the others use all six as they stand.
  bool phase2(int icomp) {
    const bool located = !folder.empty() || !search_path.empty();
    const bool own_file = icomp <= 20;
    const int prefixes = confined(icomp) ? 2 : 6;
    const int variants = (located && own_file) ? 3 : 4;
    for (int s = 1; s <= variants; ++s) {
      // Variants 1 to 3 take "\", "/" and ":"; variant 4 takes ":" again. TRYOPN turns "\" into
      // "/", so variant 2 repeats the plain candidates of variant 1 and its gain is the case
      // forms.
      const char sep = kSeparators[static_cast<std::size_t>(s == 4 ? 3 : s) - 1];
      for (int v = 0; v < name_count; ++v) {
        for (int u = 1; u <= prefixes; ++u) {
          // With an empty prefix the pattern would begin with the separator and point at the root
          // folder, "/fluids/...", so it is skipped.
          if (u == 3 && vm_prefix().empty()) continue;
          std::string pattern = prefixed(u, names[static_cast<std::size_t>(v)]);
          if (prefixes == 2) {
            if (!search_path.empty()) pattern = search_path + "?" + pattern;
            if (!folder.empty()) pattern = folder + "?" + pattern;
          }
          std::string candidate = with_separator(pattern, sep);
          if (s == 4) {
            // No new prefix: the variant-3 candidate, with the search path in front.
            if (!search_path.empty()) candidate = search_path + "\\" + candidate;
            if (open_case_forms(candidate)) return true;
            continue;
          }
          if (open(candidate, true)) return true;
          if (s >= 2 && open_case_forms(candidate)) return true;
        }
      }
    }
    return false;
  }

  // After every other place: the data folders this library was built with (the
  // source's, then the installed one), in their lower-case subfolder.
  bool built_in_data() {
    for (const std::string& data : platform::built_in_data_folders()) {
      if (data.empty()) continue;
      for (int v = 0; v < name_count; ++v) {
        const std::string candidate = data + "/" + subfolder + "/" + names[static_cast<std::size_t>(v)];
        if (open(candidate, true) || open_case_forms(candidate)) return true;
      }
    }
    return false;
  }
};

std::string drop_trailing_separator(std::string text) {
  if (!text.empty() && (text.back() == '/' || text.back() == ':' || text.back() == '\\')) text.pop_back();
  return text;
}

}  // namespace

void TRYOPN(platform::LineReader& unit, int& count, int mode, int& ok, const std::string& name, TriedNames& list) {
  // Set before the early return, so a rejected or repeated candidate reports failure just like one
  // that does not open.
  ok = 1;
  std::string candidate = name;
  for (char& c : candidate) {
    if (c == '\\') c = '/';
  }
  if (rejected(candidate, mode) || was_tried(candidate, count, list)) return;
  // The name is stored before the open, so failures are remembered too. Once the list holds 150
  // names the count stays put and further candidates are still tried, but no longer remembered.
  if (count < static_cast<int>(kMaxTriedNames)) list[static_cast<std::size_t>(++count)] = candidate;
  if (LIBFLAGS.debuglevel == 2) {
    platform::LineWriter log(kDebugLog, platform::WriteMode::kAppend);
    log.write_line(candidate);
  }
  if (unit.open(candidate)) ok = 0;
}

void TRYOP2(platform::LineReader& unit, int& count, int mode, int& ok, const std::string& name, TriedNames& list) {
  TRYOPN(unit, count, mode, ok, name, list);
}

void FINDFL(int icomp, platform::LineReader& unit, const std::string& name, std::string& path, int kind,
            int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
  std::string requested = name;
  if (const std::size_t cr = requested.find('\r'); cr != std::string::npos) requested.erase(cr, 1);
  requested.resize(platform::len_trim(requested));

  Search search{unit};
  search.search_path = drop_trailing_separator(std::string(platform::trim(FLDTEXT.hpath)));
  const std::size_t sep = last_separator(requested);
  std::string bare = requested;
  if (sep != std::string::npos) {
    search.folder = requested.substr(0, sep);
    bare = requested.substr(sep + 1);
    // A folder in the name of a slot up to 20 replaces the search path; a reference fluid keeps
    // both, and its phase 2 still uses the path.
    if (icomp <= 20) search.search_path.clear();
  }
  bare = std::string(platform::trim(bare));
  const std::string ending = platform::to_upper(bare.size() > 4 ? bare.substr(bare.size() - 4) : bare);
  // Only the last four characters are examined: "R134A" ends in "134A", has no dot there and
  // becomes "R134A.FLD", while "R32.OLD" keeps its ending.
  if (ending != ".FLD" && ending != ".BNC" && ending != ".MIX" && !contains(ending, ".")) bare += ".FLD";
  search.names[0] = bare;
  const std::string alias(platform::trim_right(SETUPSTR.hlookup));
  // The alias is compared after the extension was added, so an identical name is not searched
  // twice. It is tried after the requested name within each separator variant.
  if (icomp <= 20 && !alias.empty() && alias != bare) {
    search.names[1] = alias;
    search.name_count = 2;
  }

  for (search.pass = 1; search.pass <= 2; ++search.pass) {
    const bool mixtures = kind == kSearchMixtures;
    search.subfolder = search.pass == 1 ? (mixtures ? "mixtures" : "fluids") : (mixtures ? "MIXTURES" : "FLUIDS");
    if (search.phase1()) break;
    // With "DIR SEARCH" 2 the search ends after the first pass of phase 1; the upper-case
    // subfolders and the built-in data are left out as well.
    if (LIBFLAGS.dirsearch == 2) break;
    if (search.phase2(icomp)) break;
  }
  if (!unit.is_open() && LIBFLAGS.dirsearch != 2 && !search.confined(icomp)) {
    // A failed loop leaves `pass` at 3, which would make the case forms use mode 1 and refuse data
    // folders that begin with a drive. Setting it to 1 prevents that.
    search.pass = 1;
    search.subfolder = kind == kSearchMixtures ? "mixtures" : "fluids";
    search.built_in_data();
  }
  if (unit.is_open()) {
    path = unit.path();
  } else {
    ierr = kFileOpenFailed;
    path = name;
  }
}

void ADDPTH(const std::string& reference, std::string& name) {
  if (platform::to_upper(platform::trim_left(reference)).rfind("BDATA", 0) == 0) return;
  if (name.find_first_of("\\:/") != std::string::npos) return;
  if (!platform::is_blank(SETUPSTR.hprefix)) {
    // The prefix is joined as it stands, so it must bring its own final separator.
    name = std::string(platform::trim_right(SETUPSTR.hprefix)) + name;
    return;
  }
  const std::string ref(platform::before_nul(reference));
  const std::size_t sep = last_separator(ref);
  // The separator is kept: with reference "fluids/r32.fld", "propane.fld" becomes
  // "fluids/propane.fld".
  if (sep != std::string::npos) name = ref.substr(0, sep + 1) + name;
}

bool IsBareFluidName(std::string_view name) {
  // The test sees a trimmed copy and the caller's name is unchanged; blanks inside the name fail.
  const std::string text(platform::trim(name));
  if (text.empty() || contains(text, "..")) return false;
  bool named = false;  // at least one letter or digit: "." alone names the folder itself
  for (char c : text) {
    // Explicit ranges keep the test independent of the locale and turn down accented letters.
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    const bool digit = c >= '0' && c <= '9';
    if (!letter && !digit && c != '-' && c != '(' && c != ')' && c != '.') return false;
    named = named || letter || digit;
  }
  return named;
}

}  // namespace valmeko
