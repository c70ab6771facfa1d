#pragma once
// Fixed-length, blank-padded texts. The system keeps file names and messages in
// 255-character fields, titles in 80, input labels in 32, the table file name in
// 15, fluid names in 10 and model codes in 3. In C++ they are std::string; these
// helpers give them their fixed length where it matters (a field written to a
// file, a name cut to its width) and compare them the way the system does:
// trailing blanks never count, and keywords ignore letter case.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

inline constexpr std::size_t kLen255 = 255;  // file names, messages
inline constexpr std::size_t kLen80 = 80;    // titles
inline constexpr std::size_t kLen32 = 32;    // input labels
inline constexpr std::size_t kLen15 = 15;    // table-file name field
inline constexpr std::size_t kLen10 = 10;    // fluid names of the look-up table
inline constexpr std::size_t kLen3 = 3;      // model codes

// `text` cut to `n` characters or padded with blanks on the right to `n`.
std::string fixed(std::string_view text, std::size_t n);

// The trim functions return views into `text`: keep `text` alive while the view
// is used (copy into a std::string to keep the result beyond that).

// `text` without its trailing blanks.
std::string_view trim_right(std::string_view text);

// `text` without leading blanks (the text is shortened, not padded at the end).
std::string_view trim_left(std::string_view text);

// `text` without leading and trailing blanks.
std::string_view trim(std::string_view text);

// `text` up to, not including, its first NUL; all of it when it holds none.
std::string_view before_nul(std::string_view text);

// Length of `text` without its trailing blanks.
std::size_t len_trim(std::string_view text);

// True when the text holds nothing but blanks (or nothing at all).
bool is_blank(std::string_view text);

// Equality ignoring trailing blanks: "R134A     " equals "R134A".
bool same_text(std::string_view a, std::string_view b);

// Equality ignoring trailing blanks and the case of the letters a-z / A-Z.
bool same_text_nocase(std::string_view a, std::string_view b);

// Upper- or lower-case copies; only the letters a-z / A-Z change.
std::string to_upper(std::string_view text);
std::string to_lower(std::string_view text);

// Single-character case mapping of the letters a-z / A-Z; other characters unchanged.
constexpr char upper_char(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char lower_char(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace platform
