#include "platform/fixed_fields.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/fixed_text.h"
#include "platform/number_text.h"

namespace platform {
namespace {

// The field's characters with its blanks removed. A field of a table holds
// some twenty characters, read by the hundred thousand: they go into `small`
// when they fit, so that reading a number allocates nothing.
using SmallField = std::array<char, 64>;
std::string_view field_without_blanks(std::string_view line, std::size_t first_column, std::size_t width,
                                      SmallField& small, std::string& large) {
  const std::size_t begin = first_column > 0 ? first_column - 1 : 0;
  const std::size_t end = std::min(begin + width, line.size());
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  // Usually the blanks only pad the field: then it is the text between them.
  std::size_t first = begin, last = end;
  while (first < last && blank(line[first])) ++first;
  while (last > first && blank(line[last - 1])) --last;
  std::size_t inner = first;
  while (inner < last && !blank(line[inner])) ++inner;
  if (inner == last) return line.substr(first, last - first);
  const bool fits = width <= small.size();
  if (!fits) large.clear();
  std::size_t n = 0;
  for (std::size_t k = begin; k < end; ++k) {
    if (blank(line[k])) continue;
    if (fits)
      small[n++] = line[k];
    else
      large += line[k];
  }
  return fits ? std::string_view(small.data(), n) : std::string_view(large);
}

}  // namespace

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
  if (!read_real_field(line, label_width + 1, kRealFieldWidth, kLabelledImpliedDecimals, value)) {
    const std::string_view field = std::string_view(line).substr(std::min(line.size(), label_width), kRealFieldWidth);
    return in.failure(ReadError::kBadValue, "invalid number \"" + std::string(trim(field)) + "\"");
  }
  return ReadResult::ok();
}

ReadResult read_labelled_int(LineReader& in, std::size_t label_width, std::size_t digits, int& value) {
  std::string line;
  if (!in.read_line(line)) return in.failure(ReadError::kEndOfFile, "end of file");
  if (!read_int_field(line, label_width + 1, digits, value)) {
    const std::string_view field = std::string_view(line).substr(std::min(line.size(), label_width), digits);
    return in.failure(ReadError::kBadValue, "invalid integer \"" + std::string(trim(field)) + "\"");
  }
  return ReadResult::ok();
}

}  // namespace platform
