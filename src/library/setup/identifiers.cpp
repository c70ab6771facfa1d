#include "library/setup/identifiers.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "library/setup/fluid_code_table.h"
#include "platform/fixed_text.h"

namespace valmeko {
namespace {

constexpr std::size_t kCasWorkLength = 12;  // CAS work text of CASHASH
constexpr std::size_t kIdWorkLength = 50;   // identifier work text of FLDIDNUM
constexpr std::size_t kHashLength = 10;     // hash text of FLDIDNUM
constexpr std::size_t kHexField = 8;        // hexadecimal field of a hash number

std::string without_dashes(std::string_view text) {
  std::string bare;
  for (char c : text) {
    if (c != '-') bare += c;
  }
  return bare;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The first eight characters read as one hexadecimal field: blanks are ignored
// (an all-blank field is 0) and the digits give the 32 bits of a signed
// two's-complement integer.
std::optional<int> read_hex_field(std::string_view text) {
  std::uint32_t bits = 0;
  for (char c : text.substr(0, kHexField)) {
    if (c == ' ') continue;
    const int digit = hex_digit(c);
    if (digit < 0) return std::nullopt;
    bits = bits * 16u + static_cast<std::uint32_t>(digit);
  }
  return static_cast<std::int32_t>(bits);
}

// A free-format integer read: the first value of the text, which ends at a
// blank, a comma or a slash. A missing, null or malformed value, or one beyond
// the 32-bit range, fails.
std::optional<int> read_free_integer(std::string_view text) {
  const auto is_separator = [](char c) { return c == ' ' || c == '\t' || c == ',' || c == '/'; };
  std::size_t pos = text.find_first_not_of(" \t");
  if (pos == std::string_view::npos) return std::nullopt;
  bool negative = false;
  if (text[pos] == '+' || text[pos] == '-') negative = text[pos++] == '-';
  std::int64_t value = 0;
  std::size_t digits = 0;
  for (; pos < text.size() && !is_separator(text[pos]); ++pos, ++digits) {
    const char c = text[pos];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return std::nullopt;
  }
  if (digits == 0) return std::nullopt;
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace

void CASHASH(const std::string& hcas, std::string& hash) {
  std::string work = platform::fixed(hcas, kCasWorkLength);
  if (hcas.find('-') != std::string::npos) work = without_dashes(work);
  for (const auto& pair : kCasHashTable) {
    if (platform::same_text(work, pair.cas)) hash = pair.hash;
  }
  if (platform::is_blank(hash)) hash = platform::trim_right(work);
}

void HASHID(const std::string& hcas, std::string& hash, int& id) {
  id = 0;
  if (platform::same_text(hash, hcas) || platform::is_blank(hash)) CASHASH(hcas, hash);
  for (const auto& entry : kHashCodeTable) {
    if (platform::same_text(hash, entry.hash)) id = entry.code;
  }
  if (platform::is_blank(hash)) hash = hcas;
}

int FLDIDNUM(const std::string& hid) {
  if (const auto key = read_hex_field(platform::fixed(hid, kHexField))) return *key;

  const std::string padded = platform::fixed(hid, kIdWorkLength);
  const bool had_dash = padded.find('-') != std::string::npos;
  const std::string work = without_dashes(padded);
  const auto number = read_free_integer(work);
  if (!number) return 0;
  if (!had_dash) return *number;

  // A CAS number with dashes: key it by its hash number, so that it matches the
  // same fluid named by its hash.
  std::string hash;
  CASHASH(work, hash);
  if (platform::is_blank(hash)) hash = work;
  return read_hex_field(platform::fixed(hash, kHashLength)).value_or(0);
}

}  // namespace valmeko
