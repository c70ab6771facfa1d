#include "platform/number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace platform {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_exponent_letter(char c) {
  return c == 'e' || c == 'E' || c == 'd' || c == 'D' || c == 'q' || c == 'Q';
}

// Powers of ten that are exact doubles.
constexpr std::array<double, 23> kExactPowersOfTen{1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr std::uint64_t kExactMantissa = std::uint64_t{1} << 53;
constexpr std::size_t kMantissaDigits = 19;  // fit an unsigned 64-bit integer
constexpr std::size_t kPlainExponentDigits = 4;

// The digits of `mantissa` (its point skipped) times ten to `scale`, by
// from_chars: it rounds correctly and no locale's decimal separator can
// interfere. A number of a table has some twenty characters: they go into
// `small` when they fit (with room for the exponent), so that nothing is allocated.
bool scaled_digits(std::string_view mantissa, long long scale, double& magnitude) {
  std::array<char, 96> small;
  std::string large;
  const bool fits = mantissa.size() + 24 <= small.size();
  if (!fits) large.resize(mantissa.size() + 24);
  char* const buffer = fits ? small.data() : large.data();
  std::size_t length = 0;
  for (const char c : mantissa) {
    if (c != '.') buffer[length++] = c;
  }
  buffer[length++] = 'e';
  length = static_cast<std::size_t>(std::to_chars(buffer + length, buffer + length + 23, scale).ptr - buffer);
  const std::string_view digits(buffer, length);
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
  if (ec == std::errc::result_out_of_range) {
    // Beyond the double range: too large is an error, too small is zero.
    const long long leading_zeros = static_cast<long long>(digits.find_first_not_of('0'));
    const long long integer_digits = static_cast<long long>(digits.find('e')) - leading_zeros + scale;
    if (integer_digits > 0) return false;
    magnitude = 0.0;
    return true;
  }
  return ec == std::errc() && !std::isinf(magnitude);
}

// Reads the digits from token[k] on into `mantissa` (its first kMantissaDigits
// digits) and counts them in `length`; k stops at the first other character.
void accumulate_digits(std::string_view token, std::size_t& k, std::uint64_t& mantissa, std::size_t& length) {
  for (; k < token.size() && is_digit(token[k]); ++k, ++length) {
    if (length < kMantissaDigits) mantissa = 10 * mantissa + static_cast<std::uint64_t>(token[k] - '0');
  }
}

}  // namespace

bool parse_real(std::string_view token, double& value, int implied_decimals) {
  std::size_t k = 0;
  bool negative = false;
  if (k < token.size() && (token[k] == '+' || token[k] == '-')) negative = token[k++] == '-';

  // Mantissa digits and point; `decimals` counts the digits after the point.
  const std::size_t mantissa_begin = k;
  std::size_t length = 0;
  std::uint64_t mantissa = 0;
  accumulate_digits(token, k, mantissa, length);
  const bool has_point = k < token.size() && token[k] == '.';
  long long decimals = 0;
  if (has_point) {
    const std::size_t before_point = length;
    accumulate_digits(token, ++k, mantissa, length);
    decimals = static_cast<long long>(length - before_point);
  }
  if (length == 0) return false;
  const std::string_view mantissa_text = token.substr(mantissa_begin, k - mantissa_begin);

  long long exponent = 0;
  if (k < token.size()) {
    if (is_exponent_letter(token[k])) ++k;
    else if (token[k] != '+' && token[k] != '-') return false;
    bool exponent_negative = false;
    if (k < token.size() && (token[k] == '+' || token[k] == '-')) exponent_negative = token[k++] == '-';
    const std::size_t first = k;
    for (; k < token.size() && is_digit(token[k]); ++k) {
      if (exponent < 100000) exponent = exponent * 10 + (token[k] - '0');
    }
    if (k == first || k != token.size()) return false;
    if (exponent_negative) exponent = -exponent;
  }
  if (!has_point) decimals = implied_decimals;

  const long long scale = exponent - decimals;
  double magnitude = 0.0;
  // A mantissa and a power of ten that are both exact doubles: one
  // multiplication or division rounds correctly, to the value from_chars gives.
  if (length <= kMantissaDigits && mantissa <= kExactMantissa && scale >= -22 && scale <= 22) {
    const double m = static_cast<double>(mantissa);
    magnitude = scale >= 0 ? m * kExactPowersOfTen[static_cast<std::size_t>(scale)]
                           : m / kExactPowersOfTen[static_cast<std::size_t>(-scale)];
  } else if (!scaled_digits(mantissa_text, scale, magnitude)) {
    return false;
  }
  value = negative ? -magnitude : magnitude;
  return true;
}

bool parse_plain_field(std::string_view field, int implied_decimals, double& value) {
  const std::size_t n = field.size();
  std::size_t k = 0;
  while (k < n && field[k] == ' ') ++k;
  bool negative = false;
  if (k < n && (field[k] == '+' || field[k] == '-')) negative = field[k++] == '-';
  std::uint64_t mantissa = 0;
  std::size_t length = 0;
  accumulate_digits(field, k, mantissa, length);
  long long decimals = implied_decimals;
  if (k < n && field[k] == '.') {
    const std::size_t before_point = length;
    accumulate_digits(field, ++k, mantissa, length);
    decimals = static_cast<long long>(length - before_point);
  }
  if (length == 0 || length > kMantissaDigits) return false;
  long long exponent = 0;
  if (k < n && is_exponent_letter(field[k])) {
    bool exponent_negative = false;
    if (++k < n && (field[k] == '+' || field[k] == '-')) exponent_negative = field[k++] == '-';
    const std::size_t first = k;
    for (; k < n && is_digit(field[k]) && k - first < kPlainExponentDigits; ++k) exponent = exponent * 10 + (field[k] - '0');
    if (k == first) return false;
    if (exponent_negative) exponent = -exponent;
  }
  while (k < n && field[k] == ' ') ++k;
  const long long scale = exponent - decimals;
  if (k != n || mantissa > kExactMantissa || scale < -22 || scale > 22) return false;
  const double m = static_cast<double>(mantissa);
  const double magnitude = scale >= 0 ? m * kExactPowersOfTen[static_cast<std::size_t>(scale)]
                                      : m / kExactPowersOfTen[static_cast<std::size_t>(-scale)];
  value = negative ? -magnitude : magnitude;
  return true;
}

bool parse_integer(std::string_view token, int& value) {
  std::size_t k = 0;
  if (!token.empty() && token[0] == '+') k = 1;
  if (k >= token.size()) return false;
  const char* first = token.data() + k;
  const char* last = token.data() + token.size();
  if (*first == '-' && k == 1) return false;  // "+-5"
  int parsed = 0;
  const auto [end, ec] = std::from_chars(first, last, parsed);
  if (ec != std::errc() || end != last) return false;
  value = parsed;
  return true;
}

}  // namespace platform
