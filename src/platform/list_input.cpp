/*
 * Turns lines of text into the values of one list-directed read. Each read overload asks
 * next_token for an item; that serves the values a repeat still owes, then has find_item skip
 * separators and fetch lines, and then collects the characters in token_. The overload converts
 * this text, or leaves its variable alone on a null value or a slash. Position, repeat and slash
 * state carry over from call to call, so items must be read in statement order and each statement
 * needs a fresh scanner.
 */
#include "platform/list_input.h"

#include "platform/number_text.h"

namespace platform {
namespace {

bool is_blank_char(char c) { return c == ' ' || c == '\t'; }
bool ends_token(char c) { return is_blank_char(c) || c == ',' || c == '/'; }

// Splits "r*rest" into its repeat count and rest; false when the token is no repeat.
bool split_repeat(const std::string& token, int& count, std::string& rest) {
  const std::size_t star = token.find('*');
  if (star == std::string::npos || star == 0) return false;
  for (std::size_t k = 0; k < star; ++k) {
    if (token[k] < '0' || token[k] > '9') return false;
  }
  // "3*0.0" gives count 3 and rest "0.0". A zero or overflowing count makes the token no repeat,
  // so "0*5" stays whole and a numeric item rejects it.
  if (!parse_integer(std::string_view(token).substr(0, star), count) || count < 1) return false;
  rest = token.substr(star + 1);
  return true;
}

}  // namespace

bool ListScanner::fetch_line() {
  if (!in_.read_line(line_)) return false;
  pos_ = 0;
  have_line_ = true;
  any_line_ = true;
  return true;
}

ListScanner::Next ListScanner::find_item() {
  for (;;) {
    if (!have_line_ && !fetch_line()) return Next::kEndOfFile;
    while (pos_ < line_.size() && is_blank_char(line_[pos_])) ++pos_;
    if (pos_ == line_.size()) {  // the line end separates like a blank
      have_line_ = false;
      continue;
    }
    const char c = line_[pos_];
    if (c == ',') {
      ++pos_;
      // In "1,,2" the first comma only closes the 1; the second finds after_value_ cleared and
      // yields a null. The flag survives a line end, so a comma opening the next line still closes
      // the value before it.
      if (after_value_) {
        after_value_ = false;
        continue;
      }
      return Next::kNull;  // nothing between two separating commas
    }
    if (c == '/') {
      ended_ = true;
      return Next::kEnd;
    }
    return Next::kValue;
  }
}

void ListScanner::read_quoted(char quote) {
  ++pos_;
  while (pos_ < line_.size()) {
    if (line_[pos_] == quote) {
      if (pos_ + 1 < line_.size() && line_[pos_ + 1] == quote) {
        token_ += quote;
        pos_ += 2;
        continue;
      }
      ++pos_;
      break;
    }
    token_ += line_[pos_++];
  }
}

ListScanner::Next ListScanner::read_unquoted() {
  while (pos_ < line_.size() && !ends_token(line_[pos_])) token_ += line_[pos_++];
  int count = 0;
  std::string rest;
  if (split_repeat(token_, count, rest)) {
    // This call delivers the first value, so "3*0.0" leaves two owed.
    repeat_left_ = count - 1;
    repeat_is_null_ = rest.empty();
    token_ = rest;
    return repeat_is_null_ ? Next::kNull : Next::kValue;
  }
  return Next::kValue;
}

ListScanner::Next ListScanner::next_token() {
  // Owed values come before any scanning: they reuse token_, which must stay untouched until the
  // count reaches zero.
  if (repeat_left_ > 0) {
    --repeat_left_;
    return repeat_is_null_ ? Next::kNull : Next::kValue;
  }
  if (ended_) return Next::kEnd;
  if (const Next found = find_item(); found != Next::kValue) return found;
  token_.clear();
  token_quoted_ = false;
  after_value_ = true;
  const char first = line_[pos_];
  if (first == '\'' || first == '"') {
    token_quoted_ = true;
    read_quoted(first);
    return Next::kValue;
  }
  return read_unquoted();
}

ReadResult ListScanner::read(double& value) {
  switch (next_token()) {
    case Next::kValue:
      // A quoted token is refused even when its text is a number.
      if (token_quoted_ || !parse_real(token_, value)) {
        return in_.failure(ReadError::kBadValue, "invalid number \"" + token_ + "\"");
      }
      return ReadResult::ok();
    case Next::kEndOfFile:
      return in_.failure(ReadError::kEndOfFile, "end of file before all values were read");
    default:
      return ReadResult::ok();  // null value or slash: the item keeps its value
  }
}

ReadResult ListScanner::read(int& value) {
  switch (next_token()) {
    case Next::kValue:
      if (token_quoted_ || !parse_integer(token_, value)) {
        return in_.failure(ReadError::kBadValue, "invalid integer \"" + token_ + "\"");
      }
      return ReadResult::ok();
    case Next::kEndOfFile:
      return in_.failure(ReadError::kEndOfFile, "end of file before all values were read");
    default:
      return ReadResult::ok();
  }
}

ReadResult ListScanner::read(std::string& value) {
  switch (next_token()) {
    case Next::kValue:
      value = token_;
      return ReadResult::ok();
    case Next::kEndOfFile:
      return in_.failure(ReadError::kEndOfFile, "end of file before all values were read");
    default:
      return ReadResult::ok();
  }
}

ReadResult ListScanner::finish() {
  // Items that were read have already fetched a line; only a statement without items takes one
  // here.
  if (!any_line_ && !fetch_line()) return in_.failure(ReadError::kEndOfFile, "end of file");
  return ReadResult::ok();
}

}  // namespace platform
