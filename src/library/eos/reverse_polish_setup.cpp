// Reading a reverse-Polish equation block of a fluid file: header lines
// ("$VR", "$DG", ... each followed by commands) up to "$CF", then the
// coefficient rows of every command that consumes them.
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "library/eos/reverse_polish.h"
#include "library/eos/reverse_polish_opcodes.h"
#include "library/services/lib_flags.h"
#include "library/services/text_utils.h"
#include "platform/fixed_text.h"
#include "platform/list_input.h"

namespace valmeko {
namespace {

using rpn::report;

// Sets that a block of this iflag fills, first..last; 0 when the iflag reads none.
struct SetRange {
  int first = 0;
  int last = 0;
};

SetRange set_range(int iflag) {
  switch (iflag) {
    case -1: return {1, 5};
    case -2: return {6, 9};
    case -3: return {10, 10};
    default: break;
  }
  if (iflag >= 1 && iflag <= 5) return {10 + iflag, 10 + iflag};
  return {};
}

// The set of a header code for this iflag; 0 when the code is not one of them.
int set_of_header(int iflag, std::string_view code) {
  struct Header {
    int iflag;
    std::string_view code;
    int set;
  };
  static constexpr Header kHeaders[] = {
      {-1, "$VR", 1}, {-1, "$DG", 2}, {-1, "$VV", 3}, {-1, "$RF", 4}, {-1, "$CE", 5},
      {-2, "$VR", 6}, {-2, "$DG", 7}, {-2, "$RF", 8}, {-2, "$CE", 9}, {-3, "$CE", 10},
  };
  if (iflag >= 1 && iflag <= 5) return code == "$FN" ? 10 + iflag : 0;
  for (const Header& h : kHeaders) {
    if (h.iflag == iflag && h.code == code) return h.set;
  }
  return 0;
}

// An integer read in free format from `text` (blanks around it allowed).
std::optional<int> read_integer(std::string_view text) {
  text = platform::trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// How the reading of one command word ended.
enum class WordResult { kStored, kUnreadable, kFailed };

struct Command {
  std::int32_t opcode = 0;
  std::int32_t count = 0;
};

// A word that is no keyword: registers, labels, conditional commands and numbers.
WordResult match_pattern(const std::string& word, Command& command, int& ierr, std::string& herr) {
  struct Prefix {
    std::string_view text;
    rpn::Opcode base;
  };
  static constexpr Prefix kPrefixes[] = {{"V", rpn::kPushV},   {"C", rpn::kPushC},  {"=V", rpn::kStoreV},
                                         {"=C", rpn::kStoreC}, {"JP", rpn::kLabel}, {"JMP", rpn::kPushLabel}};
  for (const Prefix& p : kPrefixes) {
    if (!word.starts_with(p.text)) continue;
    // The register or label number: the two characters after the prefix.
    const std::optional<int> n = read_integer(std::string_view(word).substr(p.text.size(), 2));
    if (!n) return WordResult::kUnreadable;
    if (*n < 0 || *n > rpn::kMaxRegister) break;  // no such register or label
    command.opcode = p.base + *n;
    return WordResult::kStored;
  }
  struct Conditional {
    std::string_view text;
    rpn::Opcode base;
  };
  static constexpr Conditional kConditionals[] = {
      {"POP", rpn::kPopIf}, {"EXIT", rpn::kExitIf}, {"JUMP", rpn::kJumpIf}};
  for (const Conditional& c : kConditionals) {
    if (!word.starts_with(c.text) || word.size() == c.text.size()) continue;
    const std::string_view op = std::string_view(word).substr(c.text.size());
    for (int k = 1; k <= 6; ++k) {
      if (op == rpn::kOperators[k - 1]) {
        command.opcode = c.base + k;
        return WordResult::kStored;
      }
    }
    report("Invalid input for conditional command.", ierr, herr);
    return WordResult::kFailed;
  }
  if (!word.empty() && word[0] >= '0' && word[0] <= '9') {
    const std::optional<int> n = read_integer(std::string_view(word).substr(0, 3));
    if (!n) return WordResult::kUnreadable;
    command.opcode = rpn::kNumber + *n;
    return WordResult::kStored;
  }
  report("Unknown input:  " + word, ierr, herr);
  return WordResult::kFailed;
}

// One command word, with an optional ":count" of coefficient rows.
WordResult parse_word(std::string word, Command& command, int& ierr, std::string& herr) {
  command = Command{};
  if (const std::size_t colon = word.find(':'); colon != std::string::npos) {
    const std::optional<int> count = read_integer(std::string_view(word).substr(colon + 1));
    if (!count) return WordResult::kUnreadable;
    // A count outside the coefficient table could never be read, and a negative
    // one would move the rows of the following commands in front of the set's own.
    if (*count < 0 || *count > kRpnRows) {
      report("Unknown input:  " + word, ierr, herr);
      return WordResult::kFailed;
    }
    command.count = *count;
    word.resize(colon);
  }
  if (word == "CNST" || word == "RED") command.count = 1;
  if (word == "ETA") LIBFLAGS.etause = true;
  for (const rpn::Keyword& k : rpn::kKeywords) {
    if (k.word == word) {
      command.opcode = k.opcode;
      return WordResult::kStored;
    }
  }
  return match_pattern(word, command, ierr, herr);
}

int rows_needed(const RpnSet& set) {
  int rows = 0;
  for (int i = 1; i <= set.ncommands; ++i) rows += set.count[static_cast<std::size_t>(i)];
  return rows;
}

// The commands of one header line, appended to `set`. The set's command count
// and rows needed are stored only when the whole line has been read.
WordResult read_commands(std::string text, RpnSet& set, int& ierr, std::string& herr) {
  int n = set.ncommands;
  WordResult result = WordResult::kStored;
  while (!platform::is_blank(text)) {
    text = std::string(platform::trim_left(text));
    if (platform::trim_right(text) == "END") break;
    if (++n > kRpnCommands) {
      report("Array size not large enough for number of commands.", ierr, herr);
      return WordResult::kFailed;
    }
    const std::size_t blank = text.find(' ');
    const std::string word = text.substr(0, blank);
    text = blank == std::string::npos ? std::string() : text.substr(blank);
    Command command;
    result = parse_word(word, command, ierr, herr);
    if (result != WordResult::kStored) break;
    set.opcode[static_cast<std::size_t>(n)] = command.opcode;
    set.count[static_cast<std::size_t>(n)] = command.count;
  }
  if (result == WordResult::kFailed) return result;
  // An unreadable number ends the block as its end of file does; the commands before it count.
  set.ncommands = result == WordResult::kStored ? n : n - 1;
  set.first_row = rows_needed(set);
  return result;
}

// How the header phase ended.
enum class HeaderEnd { kCoefficients, kEndOfFile, kFailed };

HeaderEnd read_headers(platform::LineReader& unit, int iflag, int icomp, bool& opened, int& ierr,
                       std::string& herr) {
  auto& sets = RPNSTORE->set[static_cast<std::size_t>(icomp)];
  int previous = 0;
  std::string line;
  while (unit.read_line(line)) {
    line = LADJ(line.substr(0, kTextLength));
    if (const std::size_t bang = line.find('!'); bang != std::string::npos) line.resize(bang);
    if (line.empty() || line[0] != '$') continue;
    const std::string upper = platform::to_upper(line);
    const std::string code = upper.substr(0, 3);
    if (code == "$CF") return HeaderEnd::kCoefficients;
    const int set = set_of_header(iflag, code);
    if (set == 0 || set < previous) {
      report("Unknown function:  " + std::string(platform::trim_right(upper)), ierr, herr);
      return HeaderEnd::kFailed;
    }
    previous = set;
    opened = true;
    const WordResult result =
        read_commands(upper.size() > 4 ? upper.substr(4) : std::string(), sets[static_cast<std::size_t>(set)],
                      ierr, herr);
    if (result == WordResult::kFailed) return HeaderEnd::kFailed;
    if (result == WordResult::kUnreadable) return HeaderEnd::kEndOfFile;
  }
  return HeaderEnd::kEndOfFile;
}

// How reading one coefficient row ended.
enum class RowEnd { kRead, kEndOfFile, kFailed };

// One coefficient row; lines "!..." and "^..." carry no data, "^12TERMS" and
// "^END12TERMS" switch between the short and the twelve-value form.
RowEnd read_row(platform::LineReader& unit, RpnRow& row, bool& twelve, int& ierr, std::string& herr) {
  std::string line;
  while (unit.read_line(line)) {
    line = LADJ(line.substr(0, kTextLength));
    if (!line.empty() && (line[0] == '!' || line[0] == '^')) {
      if (line.starts_with("^12TERMS")) twelve = true;
      if (line.starts_with("^END12TERMS")) twelve = false;
      continue;
    }
    if (const std::size_t bang = line.find('!'); bang != std::string::npos) line.resize(bang);
    platform::LineReader text = platform::LineReader::from_text(unit.name(), line);
    platform::OneBased<double, kRpnCoefficients> c = row.c;
    int l = 0;
    bool ok = false;
    if (twelve) {
      std::span<double, kRpnCoefficients> values(c.data() + 1, kRpnCoefficients);
      ok = static_cast<bool>(platform::read_list(text, values));
      // l is c5 truncated; a value without an integer form is no entry.
      ok = ok && c[5] > -2147483648.0 && c[5] < 2147483648.0;
      if (ok) l = static_cast<int>(c[5]);
    } else {
      ok = static_cast<bool>(platform::read_list(text, c[1], c[2], c[3], c[4], l));
    }
    if (!ok) {
      report("Missing or incorrect entry in coefficients:  " + std::string(platform::trim_right(line)), ierr, herr);
      return RowEnd::kFailed;
    }
    row.c = c;
    row.l = l;
    return RowEnd::kRead;
  }
  return RowEnd::kEndOfFile;
}

// Reads the rows of the block's sets and gives each set its first row.
void read_coefficients(platform::LineReader& unit, const SetRange& range, int icomp, int& ierr, std::string& herr) {
  auto& sets = RPNSTORE->set[static_cast<std::size_t>(icomp)];
  auto& rows = RPNCOEF->row[static_cast<std::size_t>(icomp)];
  int needed = 0;
  for (int s = range.first; s <= range.last; ++s) needed += rows_needed(sets[static_cast<std::size_t>(s)]);
  const int counter = RPNSTORE->rows_used;
  bool twelve = false;
  for (int r = counter + 1; r <= counter + needed; ++r) {
    if (r > kRpnRows) {
      report("Array size not large enough for the number of coefficients.", ierr, herr);
      return;
    }
    const RowEnd end = read_row(unit, rows[static_cast<std::size_t>(r)], twelve, ierr, herr);
    if (end == RowEnd::kFailed) {
      sets[static_cast<std::size_t>(range.first)].ncommands = 0;
      return;
    }
    if (end == RowEnd::kEndOfFile) break;  // the rows not read keep their old contents
  }
  int first = counter + 1;
  for (int s = range.first; s <= range.last; ++s) {
    RpnSet& set = sets[static_cast<std::size_t>(s)];
    const int own = rows_needed(set);
    set.first_row = first;
    first += own;
  }
  RPNSTORE->rows_used = counter + needed;
}

}  // namespace

double RPNEQN(int iflag, int icomp, platform::LineReader& unit, double, double, const CompVec&, double, int& ierr,
              std::string& herr) {
  ierr = 0;
  herr.clear();
  if (iflag > 5) {
    report("Array size not large enough for the input iFlag.", ierr, herr);
    return 0.0;
  }
  const SetRange range = set_range(iflag);
  if (range.first == 0) {
    report("Incorrect input for iFlag.", ierr, herr);
    return 0.0;
  }
  if (icomp < 1 || icomp > static_cast<int>(kComponentSlots)) {
    report("Component index out of range.", ierr, herr);
    return 0.0;
  }
  bool opened = false;
  const HeaderEnd end = read_headers(unit, iflag, icomp, opened, ierr, herr);
  if (end == HeaderEnd::kFailed) return 0.0;
  // A single function block may end with the file once its header line is read.
  if (end == HeaderEnd::kEndOfFile && !(iflag > 0 && opened)) {
    report("Premature end of file.", ierr, herr);
    return 0.0;
  }
  read_coefficients(unit, range, icomp, ierr, herr);
  return 0.0;
}

}  // namespace valmeko
