#include "platform/fixed_fields.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "platform/fixed_text.h"
#include "platform/number_text.h"

namespace platform {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The field's characters with its blanks removed. A field of a table holds
// some twenty characters, read by the hundred thousand: they go into `small`
// when they fit, so that reading a number allocates nothing.
using SmallField = std::array<char, 64>;
std::string_view field_without_blanks(std::string_view line, std::size_t first_column, std::size_t width,
                                      SmallField& small, std::string& large) {
  const std::size_t begin = first_column > 0 ? first_column - 1 : 0;
  const std::size_t end = std::min(begin + width, line.size());
  // Usually the blanks only pad the field: then it is the text between them.
  std::size_t first = begin, last = end;
  while (first < last && is_blank(line[first])) ++first;
  while (last > first && is_blank(line[last - 1])) --last;
  std::size_t inner = first;
  while (inner < last && !is_blank(line[inner])) ++inner;
  if (inner == last) return line.substr(first, last - first);
  const bool fits = width <= small.size();
  if (!fits) large.clear();
  std::size_t n = 0;
  for (std::size_t k = begin; k < end; ++k) {
    if (is_blank(line[k])) continue;
    if (fits)
      small[n++] = line[k];
    else
      large += line[k];
  }
  return fits ? std::string_view(small.data(), n) : std::string_view(large);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A character that a number can hold: digits, point, signs, exponent letters.
bool is_number_char(char c) {
  return is_digit(c) || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E' || c == 'd' || c == 'D';
}

bool has_digit(std::string_view text) { return std::any_of(text.begin(), text.end(), is_digit); }

// A number as a person writes one: [sign] digits [. digits] or [sign] . digits,
// with an optional exponent letter, sign and digits. Stricter than parse_real,
// which also takes "0-1" (0e-1), so that label text such as "0-1" is no number.
bool looks_like_number(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < text.size() && is_digit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && is_digit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t exponent_start = i;
    while (i < text.size() && is_digit(text[i])) ++i;
    if (i == exponent_start) return false;
  }
  return i == text.size();
}

// "column 33" or "columns 33-48" (1-based, `first` to `last`).
std::string columns_text(std::size_t first, std::size_t last) {
  if (first == last) return "column " + std::to_string(first);
  return "columns " + std::to_string(first) + "-" + std::to_string(last);
}

// A run of non-blank characters of a line: [begin, end), 0-based.
struct Token {
  std::size_t begin, end;
};

Token token_at(std::string_view line, std::size_t at) {
  std::size_t begin = at, end = at;
  while (begin > 0 && !is_blank(line[begin - 1])) --begin;
  while (end < line.size() && !is_blank(line[end])) ++end;
  return {begin, end};
}

std::string token_text(std::string_view line, const Token& t) {
  std::string text = "\"";
  text += line.substr(t.begin, t.end - t.begin);
  text += "\" in ";
  text += columns_text(t.begin + 1, t.end);
  return text;
}

// The number-like characters on both sides of a field boundary at `cut`
// (0-based: the first character after the boundary) when they carry a number
// across it: those on the far side (the label before the field's start,
// the text after its end) hold a digit, or all of them make a number.
std::optional<Token> number_across(std::string_view line, std::size_t cut, bool at_start) {
  Token span{cut, cut};
  while (span.begin > 0 && is_number_char(line[span.begin - 1])) --span.begin;
  while (span.end < line.size() && is_number_char(line[span.end])) ++span.end;
  const std::string_view far = at_start ? line.substr(span.begin, cut - span.begin) : line.substr(cut, span.end - cut);
  const std::string_view near = at_start ? line.substr(cut, span.end - cut) : line.substr(span.begin, cut - span.begin);
  if (far.empty() || near.empty()) return std::nullopt;
  if (has_digit(far) || looks_like_number(line.substr(span.begin, span.end - span.begin))) return span;
  return std::nullopt;
}

}  // namespace

std::string misplaced_number(std::string_view line, std::size_t first_column, std::size_t width) {
  const std::size_t begin = first_column > 0 ? first_column - 1 : 0;  // 0-based field [begin, end)
  const std::size_t end = begin + width;
  const std::string must = "; the value must stand in " + columns_text(begin + 1, end);
  if (begin > 0 && begin < line.size()) {
    if (const auto number = number_across(line, begin, true)) {
      return token_text(line, *number) + " begins before the field" + must;
    }
  }
  if (end < line.size()) {
    if (const auto number = number_across(line, end, false)) {
      return token_text(line, *number) + " runs past the end of the field" + must;
    }
  }
  if (!field_is_blank(line, first_column, width)) return "";
  for (std::size_t k = 0; k < line.size();) {
    if (is_blank(line[k])) {
      ++k;
      continue;
    }
    const Token t = token_at(line, k);
    if (looks_like_number(line.substr(t.begin, t.end - t.begin))) {
      return "the field is blank, but the line holds " + token_text(line, t) + must;
    }
    k = t.end;
  }
  return "";
}

bool field_is_blank(std::string_view line, std::size_t first_column, std::size_t width) {
  SmallField small;
  std::string large;
  return field_without_blanks(line, first_column, width, small, large).empty();
}

bool read_real_field(std::string_view line, std::size_t first_column, std::size_t width, int implied_decimals,
                     double& value) {
  const std::size_t begin = first_column > 0 ? first_column - 1 : 0;
  if (begin < line.size() && parse_plain_field(line.substr(begin, width), implied_decimals, value)) return true;
  SmallField small;
  std::string large;
  const std::string_view text = field_without_blanks(line, first_column, width, small, large);
  if (text.empty()) {
    value = 0.0;
    return true;
  }
  return parse_real(text, value, implied_decimals);
}

bool read_int_field(std::string_view line, std::size_t first_column, std::size_t width, int& value) {
  SmallField small;
  std::string large;
  const std::string_view text = field_without_blanks(line, first_column, width, small, large);
  if (text.empty()) {
    value = 0;
    return true;
  }
  return parse_integer(text, value);
}

bool FixedRecord::real(std::size_t width, int implied_decimals, double& value) {
  const bool ok = read_real_field(line_, column_, width, implied_decimals, value);
  column_ += width;
  return ok;
}

bool FixedRecord::integer(std::size_t width, int& value) {
  const bool ok = read_int_field(line_, column_, width, value);
  column_ += width;
  return ok;
}

std::string FixedRecord::text(std::size_t width) {
  std::string field(width, ' ');
  const std::size_t begin = column_ - 1;
  if (begin < line_.size()) field.replace(0, std::min(width, line_.size() - begin), line_.substr(begin, width));
  column_ += width;
  return field;
}

ReadResult read_labelled_real(LineReader& in, std::size_t label_width, double& value) {
  std::string line;
  if (!in.read_line(line)) return in.failure(ReadError::kEndOfFile, "end of file");
  if (std::string wrong = misplaced_number(line, label_width + 1, kRealFieldWidth); !wrong.empty()) {
    return in.failure(ReadError::kMisplaced, wrong);
  }
  if (!read_real_field(line, label_width + 1, kRealFieldWidth, kLabelledImpliedDecimals, value)) {
    const std::string_view field = std::string_view(line).substr(std::min(line.size(), label_width), kRealFieldWidth);
    return in.failure(ReadError::kBadValue, "invalid number \"" + std::string(trim(field)) + "\"");
  }
  return ReadResult::ok();
}

ReadResult read_labelled_int(LineReader& in, std::size_t label_width, std::size_t digits, int& value) {
  std::string line;
  if (!in.read_line(line)) return in.failure(ReadError::kEndOfFile, "end of file");
  if (std::string wrong = misplaced_number(line, label_width + 1, digits); !wrong.empty()) {
    return in.failure(ReadError::kMisplaced, wrong);
  }
  if (!read_int_field(line, label_width + 1, digits, value)) {
    const std::string_view field = std::string_view(line).substr(std::min(line.size(), label_width), digits);
    return in.failure(ReadError::kBadValue, "invalid integer \"" + std::string(trim(field)) + "\"");
  }
  return ReadResult::ok();
}

}  // namespace platform
