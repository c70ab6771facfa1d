#include "platform/number_text.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace platform {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_exponent_letter(char c) {
  return c == 'e' || c == 'E' || c == 'd' || c == 'D' || c == 'q' || c == 'Q';
}

}  // namespace

bool parse_real(std::string_view token, double& value, int implied_decimals) {
  std::size_t k = 0;
  bool negative = false;
  if (k < token.size() && (token[k] == '+' || token[k] == '-')) negative = token[k++] == '-';

  // Mantissa digits without the point; `decimals` counts those after it.
  std::string digits;
  bool has_point = false;
  long long decimals = 0;
  for (; k < token.size(); ++k) {
    const char c = token[k];
    if (is_digit(c)) {
      digits += c;
      if (has_point) ++decimals;
    } else if (c == '.' && !has_point) {
      has_point = true;
    } else {
      break;
    }
  }
  if (digits.empty()) return false;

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

  // Digits and a decimal exponent, with no point: strtod rounds it correctly
  // and no locale's decimal separator can interfere.
  const std::string normal = digits + "e" + std::to_string(exponent - decimals);
  errno = 0;
  const double magnitude = std::strtod(normal.c_str(), nullptr);
  if (std::isinf(magnitude)) return false;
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
