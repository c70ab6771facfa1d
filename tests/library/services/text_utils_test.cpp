#include "library/services/text_utils.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "library/error_sentinel.h"
#include "library/services/message_numbers.h"
#include "platform/fixed_text.h"

namespace valmeko {
namespace {

using namespace std::string_literals;

TEST(Rdline, TakesKeywordsOrWholeAdjustedLinesAndBlanksAtTheEnd) {
  auto in = platform::LineReader::from_text("R32.FLD", "   #EOS  equation of state\n  FEQ  Helmholtz\nx\n");
  std::string text;
  RDLINE(in, 3, text);
  EXPECT_EQ(text, "#EO");
  RDLINE(in, 255, text);
  EXPECT_EQ(text.size(), 255u);
  EXPECT_EQ(platform::trim_right(text), "FEQ  Helmholtz");
  RDLINE(in, 7, text);  // an unknown mode reads the line and leaves the text blank
  EXPECT_TRUE(platform::is_blank(text));
  RDLINE(in, 3, text);  // end of file
  EXPECT_EQ(text, "   ");
}

TEST(Rdline, CutsLongLinesAt255Characters) {
  auto in = platform::LineReader::from_text("long.fld", " " + std::string(300, 'x') + "\n");
  std::string text;
  RDLINE(in, 255, text);
  EXPECT_EQ(text, std::string(254, 'x') + " ");
}

TEST(TextUtilities, AdjustmentCaseAndNul) {
  EXPECT_TRUE(platform::is_blank(LADJ("     ")));
  EXPECT_EQ(LADJ("  ab"), platform::fixed("ab", 255));
  EXPECT_EQ(LADJL("  ab").size(), kLongTextLength);
  EXPECT_EQ(platform::trim_right(LADJL("  ab")), "ab");
  EXPECT_EQ(UPCASEL("r32\0xyz"s), platform::fixed("R32", kLongTextLength));
  EXPECT_EQ(platform::trim_right(LOCASE("ABC-DEF", 5)), "abc-dEF");
  EXPECT_EQ(platform::trim_right(LOCASE("ABC", 999)), "abc");
  EXPECT_EQ(platform::trim_right(LOCASE("ABC", -1)), "ABC");
  EXPECT_EQ(CUTNUL("fluids\0junk"s), platform::fixed("fluids", 255));
  EXPECT_EQ(CUTNUL("no nul"), platform::fixed("no nul", 255));
  EXPECT_EQ(CUTNULL("a\0b"s), platform::fixed("a", kLongTextLength));
}

TEST(TextUtilities, ReplstrSearchesAgainFromTheStart) {
  EXPECT_EQ(platform::trim_right(REPLSTR("a.b.c", ".", "\\")), "a\\b\\c");
  // New text that brings in the old one again: stops after 255 rounds.
  EXPECT_EQ(REPLSTR("a", "a", "aa"), std::string(255, 'a'));
  EXPECT_EQ(platform::trim_right(REPLSTR("abc", "x", "y")), "abc");
  // old is matched at its full length, trailing blanks included, anywhere in
  // the blank-filled field: the final "b" is followed by the field's blanks.
  EXPECT_EQ(platform::trim_right(REPLSTR("a b ab", "b ", "")), "a a");
  EXPECT_EQ(platform::trim_right(REPLSTR("a b ab", "b ", "c")), "a cac");
}

TEST(TextUtilities, Countstr) {
  struct Case {
    std::string s;
    std::string sub;
    int n;
    int expected;
  };
  const Case cases[] = {
      {"a\\b\\c", "\\", 1, 4},          // last backslash
      {"abc  ", "", -5, 3},             // last non-blank among the first five
      {"ab\0  "s, "", -5, 2},           // a NUL counts as empty
      {"     ", "", -5, 0},             // blank text
      {"abc", "", -50, 3},              // a count beyond the text is clamped
      {"aaaa", "aa", 2, 3},             // overlapping occurrences count
      {"abc", "x", 1, 0},               // not found
      {"abcabc", "bcz", 2, 5},          // only the first n characters of sub
      {std::string(150, 'a'), "a", 1, 100},  // at most the hundredth occurrence
  };
  for (const auto& c : cases) {
    int ipos = -1;
    COUNTSTR(c.s, c.sub, c.n, ipos);
    EXPECT_EQ(ipos, c.expected) << c.s << " / " << c.sub << " / " << c.n;
  }
}

struct SplitCase {
  int nmax;
  std::string text;
  int n;
  std::array<std::string, 3> fields;
  int ierr;
  std::string herr;
};

TEST(TextUtilities, Splitstr) {
  const SplitCase cases[] = {
      {20, "R32;R125", 2, {"R32", "R125", ""}, 0, ""},
      {20, "R32|R125;R134A", 2, {"R32|R125", "R134A", ""}, 0, ""},  // ";" is looked for first
      {20, "   ", 0, {"", "", ""}, 0, ""},
      {20, "R32;;R125", 3, {"R32", "", "R125"}, 0, ""},
      {20, "  R32 ; R125 ;  ", 2, {"R32", "R125", ""}, 0, ""},
      {20, "R32*R125\0;junk"s, 2, {"R32", "R125", ""}, 0, ""},
      {2, "X;Y;Z", 2, {"X", "Y", ""}, kFailedWithoutMessage, "Z"},
      {2, "X;Y; Z;W", 2, {"X", "Y", ""}, kFailedWithoutMessage, " Z;W"},
  };
  for (const auto& c : cases) {
    std::array<std::string, 21> fields{};
    int n = -1, ierr = kErrorNotSet;
    std::string herr;
    SPLITSTR(c.nmax, c.text, ";*#|", n, fields, ierr, herr);
    EXPECT_EQ(n, c.n) << c.text;
    EXPECT_EQ(ierr, c.ierr) << c.text;
    EXPECT_EQ(platform::trim_right(herr), c.herr) << c.text;
    for (int i = 1; i <= 3; ++i) {
      EXPECT_EQ(platform::trim_right(fields[i]), c.fields[i - 1]) << c.text << " field " << i;
      if (i <= c.nmax) {
        EXPECT_EQ(fields[i].size(), 255u);
      }
    }
  }
}

TEST(TextUtilities, SplitstrNeverWritesBeyondItsFields) {
  std::array<std::string, 3> fields{};  // room for two fields
  int n = 0, ierr = 0;
  std::string herr;
  SPLITSTR(20, "A;B;C", ";", n, fields, ierr, herr);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(ierr, kFailedWithoutMessage);
  EXPECT_EQ(platform::trim_right(herr), "C");
}

}  // namespace
}  // namespace valmeko
