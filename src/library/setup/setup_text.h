#pragma once
// Small text helpers of the set-up: model codes are compared over three
// characters (a missing character counts as a blank, so "PR" equals "PR ").
// Trimming, case and blank tests are those of platform/fixed_text.h.
#include <string>
#include <string_view>

namespace valmeko {

// The first three characters, blank-padded.
std::string three(std::string_view code);
// The same, upper-cased (letters a-z only).
std::string three_upper(std::string_view code);
// Equal over three characters.
bool same_code(std::string_view a, std::string_view b);
// True when `text` begins with `start`.
inline bool begins(std::string_view text, std::string_view start) { return text.starts_with(start); }
// True when `text` contains `part`.
inline bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

}  // namespace valmeko
