/*
 * Turns texts into fixed-length, blank-padded fields and searches, edits or splits them. The
 * functions that return a text finish with a buffer sized by platform::fixed, so the result has a
 * known length whatever the input was. SPLITSTR builds its fields through LADJ and so gives them
 * the same form. Nothing is kept between calls.
 */
#include "library/services/text_utils.h"

#include <algorithm>

#include "library/services/errors.h"
#include "library/services/message_numbers.h"
#include "platform/fixed_text.h"

namespace valmeko {

namespace {

constexpr std::size_t kFieldLength = 255;
constexpr int kMaxReplacements = 255;
constexpr int kMaxOccurrences = 100;

}  // namespace

void RDLINE(platform::LineReader& unit, int mode, std::string& text) {
  const std::size_t length = mode == 3 ? 3 : kFieldLength;
  // Blanking comes before the read, so the early return and an unknown mode both leave a blank
  // text of the right length.
  text.assign(length, ' ');
  std::string line;
  if (!unit.read_line(line)) return;
  // The line is cut before it is trimmed: with 10 leading blanks at most 245 characters of text
  // remain.
  const std::string_view adjusted = platform::trim_left(std::string_view(line).substr(0, kFieldLength));
  if (mode == 3 || mode == 255) text = platform::fixed(adjusted, length);
}

std::string LADJ(std::string_view s) { return platform::fixed(platform::trim_left(s), kFieldLength); }

std::string LADJL(std::string_view s) { return platform::fixed(platform::trim_left(s), kLongTextLength); }

std::string UPCASEL(std::string_view s) {
  return platform::fixed(platform::to_upper(platform::before_nul(s).substr(0, kLongTextLength)), kLongTextLength);
}

std::string LOCASE(std::string_view s, int n) {
  std::string out = platform::fixed(s, kFieldLength);
  // A negative n counts as 0, and the second bound keeps the range inside out, which has 255
  // characters.
  const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(std::max(n, 0)),
                                                  std::min(s.size(), kFieldLength));
  std::transform(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(count), out.begin(), platform::lower_char);
  return out;
}

std::string CUTNUL(std::string_view s) { return platform::fixed(platform::before_nul(s), kFieldLength); }

std::string CUTNULL(std::string_view s) { return platform::fixed(platform::before_nul(s), kLongTextLength); }

std::string REPLSTR(std::string_view s, std::string_view old, std::string_view new_text) {
  std::string buffer = platform::fixed(s, kFieldLength);
  if (old.empty()) return buffer;
  // The round limit ends cases that would otherwise go on for ever, such as "a" replaced by "aa",
  // where each new text matches again. Every round also cuts to 255 characters, so a growing text
  // loses its tail.
  for (int round = 0; round < kMaxReplacements; ++round) {
    const std::size_t at = buffer.find(old);
    if (at == std::string::npos) break;
    std::string rebuilt = buffer.substr(0, at);
    rebuilt += new_text;
    rebuilt += buffer.substr(at + old.size());
    buffer = platform::fixed(rebuilt, kFieldLength);
  }
  return buffer;
}

void COUNTSTR(std::string_view s, std::string_view sub, int n, int& ipos) {
  ipos = 0;
  if (n >= 0) {
    const std::string wanted = platform::fixed(sub, static_cast<std::size_t>(n));
    for (int found = 0; found < kMaxOccurrences; ++found) {
      // The next search starts one character after the last match, so overlaps count: "aa" in
      // "aaa" matches at 1, then at 2, and ipos ends as 2.
      const auto from = static_cast<std::size_t>(ipos);  // position ipos + 1, counted from 1
      if (from > s.size()) break;
      const std::size_t at = s.find(wanted, from);
      if (at == std::string_view::npos) break;
      ipos = static_cast<int>(at) + 1;
    }
    return;
  }
  if (platform::is_blank(s)) return;
  // Widening to long long first keeps the negation from overflowing for the smallest int.
  const std::size_t last = std::min(static_cast<std::size_t>(-static_cast<long long>(n)), s.size());
  for (std::size_t i = last; i >= 1; --i) {
    if (s[i - 1] != ' ' && s[i - 1] != '\0') {
      ipos = static_cast<int>(i);
      return;
    }
  }
}

void SPLITSTR(int nmax, std::string_view s, std::string_view seps, int& n, std::span<std::string> fields, int& ierr,
              std::string& herr) {
  n = 0;
  ierr = 0;
  herr.assign(kMessageLength, ' ');
  // Element 0 of fields is not used, so a span of 4 strings has room for 3 fields.
  const int room = fields.empty() ? 0 : std::min(nmax, static_cast<int>(fields.size()) - 1);
  for (int i = 1; i <= room; ++i) fields[i].assign(kFieldLength, ' ');

  std::string_view buffer = platform::before_nul(s).substr(0, kLongTextLength);
  if (platform::is_blank(buffer)) return;
  const std::string_view separators = seps.substr(0, seps.find(' '));

  while (n < room) {
    std::size_t at = std::string_view::npos;
    // List order decides, not text order: with separators ",;" the text "a;b,c" is cut at the
    // comma first and gives "a;b" and "c".
    for (const char separator : separators) {
      at = buffer.find(separator);
      if (at != std::string_view::npos) break;
    }
    ++n;
    if (at == std::string_view::npos) {
      fields[n] = LADJ(buffer.substr(0, kFieldLength));
      return;
    }
    fields[n] = LADJ(buffer.substr(0, at));
    buffer = buffer.substr(at + 1);
    // A trailing separator adds no field, so "a," gives n = 1, while "a,,b" gives three fields
    // with the second blank.
    if (platform::is_blank(buffer)) return;
  }
  ierr = kFailedWithoutMessage;  // more fields than room for them
  herr = platform::fixed(buffer, kMessageLength);
}

}  // namespace valmeko
