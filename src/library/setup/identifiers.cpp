#include "library/setup/identifiers.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "library/setup/fluid_code_table.h"
#include "platform/files.h"
#include "platform/fixed_text.h"
#include "platform/list_input.h"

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

// The text read free-format as one integer, as from an internal file. A null
// value or a slash leaves the integer at 0; a malformed or missing value fails.
std::optional<int> read_free_integer(const std::string& text) {
  platform::LineReader reader = platform::LineReader::from_text("fluid identifier", text);
  int value = 0;
  if (!platform::read_list(reader, value)) return std::nullopt;
  return value;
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
