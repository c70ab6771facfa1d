#include "platform/fortran_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

std::string asterisks(int w) { return std::string(static_cast<std::size_t>(w > 0 ? w : 1), '*'); }

// `body` right-justified in w columns; asterisks when it does not fit (w 0: as it is).
std::string justify(const std::string& body, int w) {
  if (w <= 0) return body;
  const auto width = static_cast<std::size_t>(w);
  if (body.size() > width) return asterisks(w);
  return std::string(width - body.size(), ' ') + body;
}

// `body` with its optional leading zero ("0." or "-0.") dropped when only that keeps it from fitting.
std::string drop_optional_zero(std::string body, int w) {
  if (w <= 0 || body.size() <= static_cast<std::size_t>(w)) return body;
  const std::size_t zero = (!body.empty() && body[0] == '-') ? 1 : 0;
  if (body.size() > zero + 1 && body[zero] == '0' && body[zero + 1] == '.') body.erase(zero, 1);
  return body;
}

std::string non_finite(double x, int w) {
  if (std::isnan(x)) return justify("NaN", w);
  const std::string sign = x < 0 ? "-" : "";
  const bool room_for_word = w <= 0 || static_cast<int>(sign.size()) + 8 <= w;
  return justify(sign + (room_for_word ? "Infinity" : "Inf"), w);
}

std::string print(const char* pattern, int precision, double value) {
  const int n = std::snprintf(nullptr, 0, pattern, precision, value);
  std::string text(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(text.data(), text.size(), pattern, precision, value);
  text.resize(static_cast<std::size_t>(n));
  return text;
}

// |x| rounded to `count` significant digits: the digits and the decimal
// exponent of the first one (x = d1.d2d3... * 10**exponent). Zero gives exponent 0.
struct Digits {
  std::string digits;
  int exponent = 0;
};

Digits significant(double x, int count) {
  const std::string text = print("%.*e", count - 1, std::fabs(x));  // "d.ddde+XX"
  Digits result;
  const std::size_t e = text.find('e');
  for (std::size_t k = 0; k < e; ++k) {
    if (text[k] != '.') result.digits += text[k];
  }
  result.exponent = std::atoi(text.c_str() + e + 1);
  if (x == 0.0) result.exponent = 0;
  return result;
}

// Exponent part of an E/D field: letter, sign and two digits; three digits without the letter.
std::string exponent_part(int exponent, char letter, bool& fits) {
  const int magnitude = std::abs(exponent);
  fits = magnitude <= 999;
  const char sign = exponent < 0 ? '-' : '+';
  char buffer[8];
  if (magnitude <= 99) {
    std::snprintf(buffer, sizeof buffer, "%c%c%02d", letter, sign, magnitude);
  } else {
    std::snprintf(buffer, sizeof buffer, "%c%03d", sign, magnitude % 1000);
  }
  return buffer;
}

// Ew.d (scale 0: 0.ddd) and 1PEw.d (scale 1: d.ddd) with the given exponent letter.
std::string format_exponent_form(double x, int w, int d, int scale, char letter) {
  if (!std::isfinite(x)) return non_finite(x, w);
  if (d < 1) return asterisks(w);
  const Digits rounded = significant(x, d + scale);
  const int exponent = x == 0.0 ? 0 : rounded.exponent + 1 - scale;
  bool fits = true;
  const std::string tail = exponent_part(exponent, letter, fits);
  if (!fits) return asterisks(w);
  std::string body = std::signbit(x) && x != 0.0 ? "-" : "";
  if (scale == 0) {
    body += "0." + rounded.digits + tail;
  } else {
    body += rounded.digits.substr(0, 1) + "." + rounded.digits.substr(1) + tail;
  }
  return justify(drop_optional_zero(body, w), w);
}

}  // namespace

std::string format_f(double x, int w, int d) {
  if (!std::isfinite(x)) return non_finite(x, w);
  if (d < 0) d = 0;
  std::string body = std::signbit(x) && x != 0.0 ? "-" : "";
  body += print("%.*f", d, std::fabs(x));
  if (d == 0) body += '.';
  return justify(drop_optional_zero(body, w), w);
}

std::string format_e(double x, int w, int d) { return format_exponent_form(x, w, d, 0, 'E'); }
std::string format_1pe(double x, int w, int d) { return format_exponent_form(x, w, d, 1, 'E'); }
std::string format_d(double x, int w, int d) { return format_exponent_form(x, w, d, 0, 'D'); }

std::string format_g(double x, int w, int d) {
  if (!std::isfinite(x)) return non_finite(x, w);
  const int trailing = w > 0 ? 4 : 0;
  if (x == 0.0) {
    if (d < 1) return format_e(x, w, d);
    return format_f(x, w > 0 ? w - trailing : 0, d - 1) + blanks(trailing);
  }
  // Decimal exponent of the value rounded to d digits, in the 0.ddd sense.
  const int s = d >= 1 ? significant(x, d).exponent + 1 : -1;
  if (s < 0 || s > d) return format_e(x, w, d);
  return format_f(x, w > 0 ? w - trailing : 0, d - s) + blanks(trailing);
}

std::string format_i(long long n, int w) { return justify(std::to_string(n), w); }

std::string format_a(std::string_view text, int w) {
  if (w <= 0) return std::string(text);
  const auto width = static_cast<std::size_t>(w);
  if (text.size() >= width) return std::string(text.substr(0, width));
  return std::string(width - text.size(), ' ') + std::string(text);
}

std::string blanks(int n) { return std::string(static_cast<std::size_t>(n > 0 ? n : 0), ' '); }

std::string free_item(long long n) { return std::to_string(n); }

std::string free_item(double x) {
  if (!std::isfinite(x)) return non_finite(x, 0);
  if (x == 0.0) return "0.0";
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(x), std::chars_format::scientific);
  (void)ec;  // 64 characters always suffice for a double
  const std::string text(buffer, end);  // shortest round-trip digits "d.ddde+XX"
  const std::size_t e = text.find('e');
  std::string digits;
  for (std::size_t k = 0; k < e; ++k) {
    if (text[k] != '.') digits += text[k];
  }
  const int exponent = std::atoi(text.c_str() + e + 1);
  std::string body;
  if (exponent >= -1 && exponent < 7) {
    // Fixed form: digits placed around the point, at least one decimal.
    const int before = exponent + 1;  // digits before the point (0 for 0.1 <= x < 1)
    if (before <= 0) {
      body = "0." + digits;
    } else {
      while (static_cast<int>(digits.size()) <= before) digits += '0';
      body = digits.substr(0, static_cast<std::size_t>(before)) + "." + digits.substr(static_cast<std::size_t>(before));
    }
  } else {
    const std::string rest = digits.size() > 1 ? digits.substr(1) : "0";
    char tail[16];
    std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    body = digits.substr(0, 1) + "." + rest + tail;
  }
  return (x < 0 ? "-" : "") + body;
}

FreeLine& FreeLine::text(std::string_view item) {
  if (last_was_number_ && !item.empty() && item.front() != ' ') line_ += ' ';
  line_ += item;
  last_was_number_ = false;
  return *this;
}

FreeLine& FreeLine::add_number(const std::string& item) {
  if (line_.back() != ' ') line_ += ' ';
  line_ += item;
  last_was_number_ = true;
  return *this;
}

}  // namespace platform
