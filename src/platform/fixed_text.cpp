/*
 * Pads, trims and compares blank-padded texts. The trims hand back views into the caller's
 * characters, and the length, blankness and equality tests rest on trim_right, so trailing blanks
 * do not count. Only the blank character is trimmed; a tab or NUL stays.
 */
#include "platform/fixed_text.h"

#include <algorithm>

namespace platform {

std::string fixed(std::string_view text, std::size_t n) {
  std::string out(text.substr(0, n));
  // Only a shorter text grows here: "AB" with n = 4 gains two blanks, while "ABCDE" was already
  // cut to "ABCD".
  out.resize(n, ' ');
  return out;
}

std::string_view trim_right(std::string_view text) {
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

std::string_view trim_left(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

std::string_view trim(std::string_view text) { return trim_left(trim_right(text)); }

std::string_view before_nul(std::string_view text) { return text.substr(0, text.find('\0')); }

std::size_t len_trim(std::string_view text) { return trim_right(text).size(); }

bool is_blank(std::string_view text) { return len_trim(text) == 0; }

bool same_text(std::string_view a, std::string_view b) { return trim_right(a) == trim_right(b); }

bool same_text_nocase(std::string_view a, std::string_view b) {
  a = trim_right(a);
  b = trim_right(b);
  // The sizes must match first, since std::equal reads as many characters from b as a holds.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upper_char(x) == upper_char(y); });
}

std::string to_upper(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), upper_char);
  return out;
}

std::string to_lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), lower_char);
  return out;
}

}  // namespace platform
