#include "platform/fixed_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FixedText, PadAndCut) {
  const struct {
    const char* text;
    std::size_t n;
    const char* expected;
  } cases[] = {
      {"R134A", platform::kLen10, "R134A     "},
      {"FEQ", platform::kLen3, "FEQ"},
      {"ECSX", platform::kLen3, "ECS"},
      {"", 3, "   "},
      {"table\\TABLE.VSK", platform::kLen15, "table\\TABLE.VSK"},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::fixed(c.text, c.n), c.expected);
  EXPECT_EQ(platform::fixed("x", platform::kLen255).size(), 255U);
}

TEST(FixedText, TrimAndLength) {
  EXPECT_EQ(platform::trim_right("  ab c   "), "  ab c");
  EXPECT_EQ(platform::trim_left("  ab c   "), "ab c   ");
  EXPECT_EQ(platform::trim("  ab c   "), "ab c");
  EXPECT_EQ(platform::trim_right("     "), "");
  EXPECT_EQ(platform::len_trim("R32       "), 3U);
  EXPECT_EQ(platform::len_trim(""), 0U);
  EXPECT_TRUE(platform::is_blank("   "));
  EXPECT_TRUE(platform::is_blank(""));
  EXPECT_FALSE(platform::is_blank("  .  "));
  // Only blanks are trimmed: a tab or a NUL is text.
  EXPECT_EQ(platform::trim("\tab "), "\tab");
  EXPECT_FALSE(platform::is_blank(std::string(" \0 ", 3)));
}

TEST(FixedText, BeforeNul) {
  using namespace std::string_literals;
  const struct {
    std::string text;
    const char* expected;
  } cases[] = {
      {"r32\0xyz"s, "r32"}, {"R134A"s, "R134A"}, {"\0abc"s, ""}, {""s, ""}, {"ab \0\0"s, "ab "},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::before_nul(c.text), c.expected) << c.text;
}

// The case mapping of the texts the library reads (fluid names, keywords, unit
// strings) changes the letters a-z / A-Z only: not the characters beside them
// in the code table, and not bytes above 127 (an accented letter in a fluid
// file's name stays as it is, whatever the locale).
TEST(FixedText, CaseMapsAsciiLettersOnly) {
  EXPECT_EQ(platform::to_upper("`az{@AZ[\xe9\xff" "1-"), "`AZ{@AZ[\xe9\xff" "1-");
  EXPECT_EQ(platform::to_lower("`az{@AZ[\xc9\xff" "1-"), "`az{@az[\xc9\xff" "1-");
  EXPECT_EQ(platform::to_upper(std::string("r\0x", 3)), std::string("R\0X", 3));
}

TEST(FixedText, Comparisons) {
  const struct {
    const char* a;
    const char* b;
    bool same;
    bool same_nocase;
  } cases[] = {
      {"R134A", "R134A     ", true, true},   {"R134A", "r134a", false, true},  {" R134A", "R134A", false, false},
      {"HMX.BNC", "hmx.bnc  ", false, true}, {"", "    ", true, true},      {"R32", "R32A", false, false},
      {"ash", "ASH", false, true},           {"a_1", "A_1", false, true},   {"[", "{", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::same_text(c.a, c.b), c.same) << c.a << "|" << c.b;
    EXPECT_EQ(platform::same_text_nocase(c.a, c.b), c.same_nocase) << c.a << "|" << c.b;
  }
  EXPECT_EQ(platform::to_upper("hmx.bnc-1"), "HMX.BNC-1");
  EXPECT_EQ(platform::to_lower("R134A.FLD"), "r134a.fld");
}

}  // namespace
