/*
 * Turns a keyword into its number by hash lookup in up to three maps, tried in a fixed order until
 * one matches. Keys of the form prefix, underscore, model kind are not stored in a map; their
 * number is calculated from the prefix and the position of the kind.
 */
#include "library/interface/keywords.h"

#include <span>
#include <string_view>
#include <unordered_map>

#include "library/interface/keyword_table.h"
#include "library/services/errors.h"
#include "library/services/message_numbers.h"
#include "platform/fixed_text.h"

namespace valmeko {
namespace {

using KeywordMap = std::unordered_map<std::string_view, int>;

// A repeated name keeps its first number, since emplace does not overwrite.
KeywordMap map_of(std::span<const Keyword> table) {
  KeywordMap map;
  for (const Keyword& k : table) map.emplace(k.name, k.number);
  return map;
}

// Looked up by hash, built once; equivalent to the per-length decision tree.
int find_in(const KeywordMap& map, std::string_view key) {
  const auto it = map.find(key);
  return it == map.end() ? kUnrecognisedKeyword : it->second;
}

// "DOI_" or "WEB_" and a model kind; characters after the kind are not examined.
int reference_keyword(std::string_view key) {
  const std::string_view prefix = key.substr(0, 3);
  const int first = prefix == "DOI" ? kFirstDoiCode : prefix == "WEB" ? kFirstWebCode : 0;
  // Seven characters are prefix, separator and kind. "DOI_EO" has the six that GETENUM asks for
  // but stops here.
  if (first == 0 || key.size() < 7) return kUnrecognisedKeyword;
  for (std::size_t k = 0; k < kReferenceKinds.size(); ++k) {
    if (key.substr(4, 3) == kReferenceKinds[k]) return first + static_cast<int>(k);
  }
  return kUnrecognisedKeyword;
}

// Characters before the first pair of blanks (the whole text without one).
std::size_t extent_of(std::string_view work) {
  const std::size_t pair = work.find("  ");
  return pair == std::string_view::npos ? work.size() : pair;
}

}  // namespace

void GETENUM(int iselect, const std::string& hkey, int& ienum, int& ierr, std::string& herr) {
  static const KeywordMap unit_systems = map_of(kUnitSystemKeywords);
  static const KeywordMap properties = map_of(kPropertyKeywords);
  static const KeywordMap fluid_info = map_of(kFluidInfoKeywords);
  ierr = 0;
  herr.clear();
  ienum = kUnrecognisedKeyword;
  std::string work = platform::fixed(platform::before_nul(hkey), platform::kLen255);
  if (platform::is_blank(work)) return;
  work = platform::to_upper(work);
  const std::string_view key = platform::trim_right(work);
  if (iselect == kAllGroups || iselect == kUnitSystemGroup) {
    ienum = find_in(unit_systems, key);
    // Returning here gives unit systems precedence: with all groups selected, "E" is the English
    // system, not property 5.
    if (ienum != kUnrecognisedKeyword) return;
  }
  if (iselect == kAllGroups || iselect == kPropertyGroup) ienum = find_in(properties, key);
  if (ienum == kUnrecognisedKeyword && (iselect == kAllGroups || iselect == kFluidInfoGroup)) {
    // The length test comes first so that work[3] exists. Single blanks count towards the extent;
    // a double blank ends it.
    const bool reference_form = extent_of(work) >= 6 && work[3] == '_';
    ienum = reference_form ? reference_keyword(key) : find_in(fluid_info, key);
  }
  if (ienum == kUnrecognisedKeyword) ERRSET(kStringNotRecognised, 0, std::string(key), "", 0.0, 0.0, 0.0, ierr, herr);
}

}  // namespace valmeko
