#include "library/setup/fluid_names.h"

#include <algorithm>
#include <string_view>

#include "library/services/errors.h"
#include "library/setup/setup_blocks.h"
#include "library/setup/synonyms.h"
#include "platform/fixed_text.h"

namespace valmeko {
namespace {

constexpr std::size_t kNameLength = 255;
constexpr int kAirWarning = -114;
constexpr int kRetiredNameError = 901;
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
  const std::size_t last = name.find_last_not_of(std::string_view(" \0", 2));
  const std::size_t keep = last == std::string::npos ? 0 : last + 1;
  return name.substr(0, keep) + ".FLD";
}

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
  std::string text = platform::fixed(s, kNameLength);
  const std::size_t nul = text.find('\0');
  if (nul != std::string::npos) text.replace(nul, std::string::npos, kNameLength - nul, ' ');
  for (char& c : text) c = platform::upper_char(c);
  return std::string(platform::trim_right(text));
}

void FLDALIAS(int i, std::string& hfile, int& ierr, std::string& herr) {
  ierr = 0;
  herr.clear();
  std::string name = field(UPCASE(hfile));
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

  bool second_candidate = true;
  if (platform::same_text(name, "AIR")) {
    // Air read as the pseudo-pure fluid; the mixture needs "Air.mix".
    name = "AIR.PPF";
    hfile = folder + name;
    ERRSET(kAirWarning, 0, "", "", 0.0, 0.0, 0.0, ierr, herr);
  } else {
    bool isomer = false;
    if (contains(name, "(")) {
      for (const auto& entry : kIsomerNames) {
        if (platform::same_text(name, entry.given)) {
          name = field(entry.name);
          isomer = true;
        }
      }
    }
    if (!isomer) {
      normalise(name);
      const NameAlias* retired = nullptr;
      for (const auto& entry : kRetiredNames) {
        if (platform::same_text(name, entry.given)) retired = &entry;
      }
      if (retired != nullptr) {
        ERRSET(kRetiredNameError, 0, std::string(retired->given), std::string(retired->name), 0.0, 0.0, 0.0, ierr,
               herr);
        name = std::string(retired->name) + ".FLD";
        hfile = folder + name;
      } else {
        if (!contains(UPCASE(hfile), ".FLD")) hfile = with_fld_extension(hfile);
        set_looked_up(i, hfile.substr(std::min(folder_length, hfile.size())));
        second_candidate = !platform::same_text(name, given);
      }
    }
    if (second_candidate && !contains(name, ".FLD")) name = with_fld_extension(std::string(platform::trim_right(name)));
  }
  if (!second_candidate) return;
  set_looked_up(i, name);
  SETUPSTR.hlookup = platform::trim_right(name);
}

}  // namespace valmeko
