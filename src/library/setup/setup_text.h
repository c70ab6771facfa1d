#pragma once
// Small text helpers of the set-up: model codes are compared over three
// characters (a missing character counts as a blank, so "PR" equals "PR "),
// other texts ignoring trailing blanks.
#include <string>
#include <string_view>

namespace valmeko {

// The first three characters, blank-padded.
std::string three(std::string_view code);
// The same, upper-cased (letters a-z only).
std::string three_upper(std::string_view code);
// Equal over three characters.
bool same_code(std::string_view a, std::string_view b);
// Upper-case copy (letters a-z only).
std::string upper(std::string_view text);
// Without trailing blanks; without leading blanks.
std::string rtrim(std::string_view text);
std::string ltrim(std::string_view text);
// True when the text holds only blanks.
bool blank(std::string_view text);
// The text up to its first NUL.
std::string cut_at_nul(std::string_view text);
// True when `text` begins with `start`.
inline bool begins(std::string_view text, std::string_view start) { return text.starts_with(start); }
// True when `text` contains `part`.
inline bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

}  // namespace valmeko
