#include "library/setup/fluid_names.h"

#include <algorithm>
#include <string_view>

#include "library/services/errors.h"
#include "library/services/message_numbers.h"
#include "library/services/text_utils.h"
#include "library/setup/setup_blocks.h"
#include "library/setup/synonyms.h"
#include "platform/fixed_text.h"

namespace valmeko {
namespace {

constexpr std::size_t kNameLength = 255;
constexpr int kPunctuationRounds = 6;

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Working names are kept as 255-character blank-padded fields, so that "the
// first blank" and "the name length" mean what they mean in a fixed field.
std::string field(std::string_view text) { return platform::fixed(text, kNameLength); }

// Removes the characters [pos, pos + count) and keeps the field's length.
void remove_at(std::string& name, std::size_t pos, std::size_t count) {
  name.erase(pos, count);
  name.append(count, ' ');
}

void remove_first(std::string& name, char c) {
  if (const std::size_t pos = name.find(c); pos != std::string::npos) remove_at(name, pos, 1);
}

// ".FLD" appended after the last character that is neither blank nor NUL.
std::string with_fld_extension(const std::string& name) {
  int last = 0;
  COUNTSTR(name, "", -static_cast<int>(name.size()), last);
  return name.substr(0, static_cast<std::size_t>(last)) + ".FLD";
}

// A canonical name as a file name: ".FLD" appended unless it is there.
std::string fld_file_name(std::string_view name) {
  const std::string bare(platform::trim_right(name));
  return contains(bare, ".FLD") ? bare : bare + ".FLD";
}

const NameAlias* find_alias(const auto& table, std::string_view name) {
  const NameAlias* found = nullptr;
  for (const auto& entry : table) {
    if (platform::same_text(name, entry.given)) found = &entry;
  }
  return found;
}

// Replaces a name found in the table by its alias; false when it is not there.
bool replace_alias(const auto& table, std::string& name) {
  const NameAlias* found = find_alias(table, name);
  if (found != nullptr) name = field(found->name);
  return found != nullptr;
}

// Records the looked-up name of slot i; a slot number outside the table records nothing.
void set_looked_up(int i, const std::string& name) {
  if (i >= 1 && static_cast<std::size_t>(i) < SETUPSTR.hlooked.size()) {
    SETUPSTR.hlooked[static_cast<std::size_t>(i)] = platform::trim_right(name);
  }
}

// The synonyms of the group for a name of `length` characters (0 or 17 and more:
// the long-name group), each tested against the name as it stands by then.
void apply_synonyms(std::size_t length, std::string& name) {
  const bool long_group = length == 0 || length >= kLongNameGroup;
  for (const auto& synonym : kSynonyms) {
    const bool in_group = long_group ? synonym.given.size() >= kLongNameGroup : synonym.given.size() == length;
    if (in_group && platform::same_text(name, synonym.given)) name = field(synonym.name);
  }
}

// Steps 8 to 10 of the normalisation: a leading "N-" dropped, "R-" closed up,
// punctuation and inner blanks removed (at most six of each), synonyms applied.
void normalise(std::string& name) {
  if (name.starts_with("N-")) remove_at(name, 0, 2);
  if (name.starts_with("R-")) remove_at(name, 1, 1);
  for (int round = 0; round < kPunctuationRounds; ++round) {
    for (char c : {'(', ')', '-', ',', ' '}) remove_first(name, c);
  }
  const std::size_t first_blank = name.find(' ');
  apply_synonyms(first_blank == std::string::npos ? 0 : first_blank, name);
}

}  // namespace

std::string UPCASE(const std::string& s) {
  return platform::fixed(platform::to_upper(platform::before_nul(s).substr(0, kNameLength)), kNameLength);
}

void FLDALIAS(int i, std::string& hfile, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
  std::string name = UPCASE(hfile);
  SETUPSTR.hlookup.clear();
  set_looked_up(i, name);
  if (contains(name, ".PPF")) return;
  if (const std::size_t ext = name.find(".FLD"); ext != std::string::npos) name = field(name.substr(0, ext));

  // Only the part after the last backslash names the fluid; the folder stays.
  const std::size_t slash = name.rfind('\\');
  const std::size_t folder_length = slash == std::string::npos ? 0 : slash + 1;
  name = field(name.substr(folder_length));
  const std::string folder = hfile.substr(0, std::min(folder_length, hfile.size()));
  const std::string given = name;

  std::string candidate;  // the canonical file name, when it differs from the given one
  if (platform::same_text(name, "AIR")) {
    // Air is read as the pseudo-pure fluid; as a mixture it needs "Air.mix".
    candidate = "AIR.PPF";
    hfile = folder + candidate;
    ERRSET(kAirNameAmbiguous, 0, "", "", 0.0, 0.0, 0.0, ierr, herr);
  } else if (contains(name, "(") && replace_alias(kIsomerNames, name)) {
    candidate = fld_file_name(name);
  } else {
    normalise(name);
    if (const NameAlias* retired = find_alias(kRetiredNames, name)) {
      ERRSET(kFileNameRetired, 0, std::string(retired->given), std::string(retired->name), 0.0, 0.0, 0.0, ierr, herr);
      candidate = fld_file_name(retired->name);
      hfile = folder + candidate;
    } else {
      if (!contains(UPCASE(hfile), ".FLD")) hfile = with_fld_extension(hfile);
      set_looked_up(i, hfile.substr(std::min(folder_length, hfile.size())));
      if (platform::same_text(name, given)) return;
      candidate = fld_file_name(name);
    }
  }
  set_looked_up(i, candidate);
  SETUPSTR.hlookup = candidate;
}

}  // namespace valmeko
