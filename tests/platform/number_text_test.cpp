// Numbers read from text: the same double as a correctly rounding parser
// (strtod) gives, for the short mantissas that take the exact-product path and
// the long ones or wide exponents that do not, in every notation the readers
// accept (Fortran exponent letters, implied decimals).
#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

namespace platform {
namespace {

// The C parser's reading of digits with the point at `point` (from the left)
// and a decimal exponent.
double reference(const std::string& digits, std::size_t point, int exponent, bool negative) {
  std::string text = negative ? "-" : "";
  text += digits.substr(0, point) + "." + digits.substr(point) + "e" + std::to_string(exponent);
  return std::strtod(text.c_str(), nullptr);
}

TEST(NumberText, RealsRoundAsACorrectlyRoundingParser) {
  std::mt19937_64 random(20261215);
  const char letters[] = {'e', 'E', 'd', 'D'};
  for (int n = 0; n < 200000; ++n) {
    const std::size_t count = 1 + random() % 21;  // 1..21 digits: both sides of 2^53 and of 19 digits
    std::string digits;
    for (std::size_t i = 0; i < count; ++i) digits += static_cast<char>('0' + random() % 10);
    const std::size_t point = random() % (count + 1);
    const int exponent = static_cast<int>(random() % 61) - 30;  // both sides of 1e+-22
    const bool negative = random() % 2 == 1;
    std::string text = negative ? "-" : (random() % 2 ? "+" : "");
    text += digits.substr(0, point) + "." + digits.substr(point);
    text += letters[random() % 4];
    text += std::to_string(exponent);
    double value = 0.0;
    ASSERT_TRUE(parse_real(text, value)) << text;
    const double expected = reference(digits, point, exponent, negative);
    ASSERT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(expected)) << text;
  }
}

TEST(NumberText, ImpliedDecimalsAndSignedZero) {
  struct Case {
    const char* text;
    int implied;
    double value;
  };
  const Case cases[] = {
      {"12345", 2, 123.45},  {"-12345", 3, -12.345}, {"12.5", 3, 12.5},
      {"9007199254740993", 0, 9007199254740992.0},  // 2^53 + 1: beyond the exact mantissas, rounds to even
      {"1+5", 0, 1e5},       {"25-3", 1, 2.5e-3},     {"0.1", 0, 0.1},
  };
  for (const Case& c : cases) {
    double value = 0.0;
    ASSERT_TRUE(parse_real(c.text, value, c.implied)) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  double zero = 1.0;
  ASSERT_TRUE(parse_real("-0.0", zero));
  EXPECT_TRUE(std::signbit(zero));
}

// The one-pass reader of a padded field: wherever it answers, the correctly
// rounded value of the field's number; every other shape is left to the full
// reader (value untouched).
TEST(NumberText, PlainFieldsReadAsTheCorrectlyRoundingParser) {
  std::mt19937_64 random(20261216);
  const char letters[] = {'e', 'E', 'd', 'D'};
  int answered = 0;
  for (int n = 0; n < 100000; ++n) {
    const std::size_t count = 1 + random() % 21;
    std::string digits;
    for (std::size_t i = 0; i < count; ++i) digits += static_cast<char>('0' + random() % 10);
    const std::size_t point = random() % (count + 1);
    const int exponent = static_cast<int>(random() % 61) - 30;
    const bool negative = random() % 2 == 1;
    std::string field(random() % 3, ' ');
    field += negative ? "-" : "";
    field += digits.substr(0, point) + "." + digits.substr(point);
    field += letters[random() % 4];
    field += exponent < 0 ? '-' : '+';
    field += std::to_string(std::abs(exponent));
    field += std::string(random() % 3, ' ');
    double value = 7.0;
    if (!parse_plain_field(field, 0, value)) {
      ASSERT_EQ(value, 7.0) << field;
      continue;
    }
    ++answered;
    const double expected = reference(digits, point, exponent, negative);
    ASSERT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(expected)) << field;
  }
  EXPECT_GT(answered, 10000);  // the table's own form takes this path
}

TEST(NumberText, PlainFieldsDeclineWhatTheyDoNotRead) {
  struct Case {
    const char* field;
    int implied;
    bool answered;
    double value;
  };
  const Case cases[] = {
      {" 0.1234567890123456D+01 ", 0, true, 1.234567890123456}, {"  60  ", 8, true, 6e-7},
      {"   ", 0, false, 0.0},         {" 1.5+3 ", 0, false, 0.0},  {" 1 5 ", 0, false, 0.0},
      {"\t1.5", 0, false, 0.0},       {" 1.5D ", 0, false, 0.0},   {" 1.5D+12345 ", 0, false, 0.0},
      {" 12345678901234567890 ", 0, false, 0.0},                 {" - ", 0, false, 0.0},
  };
  for (const Case& c : cases) {
    double value = 0.0;
    EXPECT_EQ(parse_plain_field(c.field, c.implied, value), c.answered) << c.field;
    EXPECT_EQ(value, c.value) << c.field;
  }
}

}  // namespace
}  // namespace platform
