/*
 * Runs read_list over text held in memory, so no file on disk is needed. The reader keeps its
 * place between calls: a read takes further lines until its items are filled or a slash ends it,
 * drops the rest of that line, and leaves the next read to start on the following one. Targets may
 * be scalars, strings or spans. The result converts to bool and carries an error kind and a
 * message built from the reader's name and line number.
 */
#include "platform/list_input.h"

#include <gtest/gtest.h>

#include <array>
#include <span>
#include <string>

namespace {

using platform::LineReader;
using platform::read_list;
using platform::ReadError;

TEST(ListInput, RecordRunsOverLinesAndIgnoresTheRestOfItsLastLine) {
  // Values separated by blanks and commas; the second read continues on the
  // next line and stops in the middle of it, so "! comment" is never looked at.
  auto in = LineReader::from_text("hx\\vesk.DAT",
                                  "9.52, 10.2 25.4\r\n"
                                  "  22.0,600.0 ,  400 ! comment\r\n"
                                  "3\n");
  std::array<double, 7> dims{};
  // The span covers five of the seven slots: three values come from the first line and two from
  // the second, so 400 is left unread.
  ASSERT_TRUE(read_list(in, std::span<double>(dims.data(), 5)));
  const double expected[] = {9.52, 10.2, 25.4, 22.0, 600.0};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(dims[static_cast<std::size_t>(k)], expected[k]);
  EXPECT_EQ(in.line_number(), 2);
  int nsect = 0;
  ASSERT_TRUE(read_list(in, nsect));  // starts at a new line
  EXPECT_EQ(nsect, 3);
}

TEST(ListInput, EachReadStartsOnANewLine) {
  // One value per read: everything after it on its line is a comment.
  auto in = LineReader::from_text("R134A.FLD",
                                  "169.85             !Lower temperature limit [K]\n"
                                  "455.0  !Upper temperature limit [K]\n"
                                  "70000.0 extra words, 1 2 3\n");
  double tmin = 0, tmax = 0, pmax = 0;
  ASSERT_TRUE(read_list(in, tmin));
  ASSERT_TRUE(read_list(in, tmax));
  ASSERT_TRUE(read_list(in, pmax));
  EXPECT_EQ(tmin, 169.85);
  EXPECT_EQ(tmax, 455.0);
  EXPECT_EQ(pmax, 70000.0);
}

TEST(ListInput, NumberForms) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"1.5D3", 1500.0}, {"1.5d-3", 0.0015}, {"-.5", -0.5},      {"+2.", 2.0},     {"3", 3.0},
      {"1.5E+3", 1500.0}, {"1.5+3", 1500.0}, {"2.5-1", 0.25},    {"1e400x", -1.0}, {"0.1", 0.1},
      {"6.02214076e23", 6.02214076e23},      {"1.0E-320", 1.0e-320}, {"-1.0E-400", -0.0},
      {"1.0E+400", -1.0},                    {"0.000000000000000000001E+330", -1.0}, {"0.0000000001E+318", 1e308},
  };
  // Overflow is refused but underflow is accepted as zero. The range is judged on the value, not
  // on the written exponent: 0.0000000001E+318 is 1e308 and passes.
  for (const auto& c : cases) {
    auto in = LineReader::from_text("n", c.text);
    double x = -1.0;
    const bool ok = static_cast<bool>(read_list(in, x));
    // -1.0 is both the starting value and the mark of a row that must fail, so the next check also
    // proves that a refused number leaves x untouched.
    EXPECT_EQ(ok, c.value != -1.0) << c.text;
    // -0.0 and 0.0 compare equal, so the underflow row shows a zero but not its sign.
    EXPECT_EQ(x, c.value) << c.text;
  }
}

TEST(ListInput, NullValuesRepeatCountsAndSlash) {
  // Each line one read of three integers; items not given keep their values.
  auto in = LineReader::from_text("conn",
                                  "1,,3\n"
                                  "2*, 9\n"
                                  "5 / 6\n"
                                  ",8\n"
                                  "4\n"
                                  "3*999\n");
  // In "2*, 9" the repeat count without a value skips two items, and in "5 / 6" the slash ends the
  // read with two items unset. The fourth read skips its first item, takes 8, and goes on to the
  // next line for 4.
  const std::array<int, 3> expected[] = {{1, -1, 3}, {-1, -1, 9}, {5, -1, -1}, {-1, 8, 4}, {999, 999, 999}};
  for (const auto& want : expected) {
    // Refilled before each read, so that a skipped item shows as -1 and not as a value from the
    // line before.
    std::array<int, 3> n = {-1, -1, -1};
    ASSERT_TRUE(read_list(in, std::span<int>(n)));
    EXPECT_EQ(n, want) << "line " << in.line_number();
  }
}

TEST(ListInput, TextItemsQuotedOrNot) {
  auto in = LineReader::from_text("table", "R32, 'R125' \"it''s\" 'a b'\n'x''y', z\n");
  std::array<std::string, 4> names;
  ASSERT_TRUE(read_list(in, std::span<std::string>(names)));
  EXPECT_EQ(names[0], "R32");
  EXPECT_EQ(names[1], "R125");
  EXPECT_EQ(names[2], "it''s");  // only the enclosing quote doubles
  EXPECT_EQ(names[3], "a b");
  std::string a, b;
  ASSERT_TRUE(read_list(in, a, b));
  // Inside single quotes a doubled single quote stands for one.
  EXPECT_EQ(a, "x'y");
  EXPECT_EQ(b, "z");
}

TEST(ListInput, MixedItemsInOneRead) {
  auto in = LineReader::from_text("mix", "2 0.5,\n0.5 R32\n");
  int n = 0;
  double x1 = 0, x2 = 0;
  std::string name;
  // The comma and the line end after 0.5 act as one separator, so x2 is read from the next line
  // and is not taken as a skipped item.
  ASSERT_TRUE(read_list(in, n, x1, x2, name));
  EXPECT_EQ(n, 2);
  EXPECT_EQ(x1, 0.5);
  EXPECT_EQ(x2, 0.5);
  EXPECT_EQ(name, "R32");
}

TEST(ListInput, FailuresNameFileAndLine) {
  const struct {
    const char* text;
    ReadError error;
    const char* message;
  } cases[] = {
      {"1 2\n3.5 4\n", ReadError::kBadValue, "invalid integer \"3.5\" in file hx\\vesk.DAT, line 2"},
      {"1\n\n2\n", ReadError::kEndOfFile, "end of file before all values were read in file hx\\vesk.DAT, line 3"},
      {"1 x2\n", ReadError::kBadValue, "invalid integer \"x2\" in file hx\\vesk.DAT, line 1"},
      {"", ReadError::kEndOfFile, "end of file before all values were read in file hx\\vesk.DAT"},
      {"1 2 'a'", ReadError::kBadValue, "invalid integer \"a\" in file hx\\vesk.DAT, line 1"},
      {"1 2 99999999999", ReadError::kBadValue, "invalid integer \"99999999999\" in file hx\\vesk.DAT, line 1"},
  };
  for (const auto& c : cases) {
    auto in = LineReader::from_text("hx\\vesk.DAT", c.text);
    std::array<int, 4> n{};
    const platform::ReadResult r = read_list(in, std::span<int>(n.data(), 3));
    EXPECT_FALSE(r) << c.text;
    EXPECT_EQ(r.error, c.error) << c.text;
    EXPECT_EQ(r.message, c.message);
  }
  auto in = LineReader::from_text("R32.FLD", "  300.0  x\n");
  double t = 0;
  std::string unit;
  // The same variable is given twice: the first item stores 300.0 and the second fails on "x"
  // without changing it.
  const platform::ReadResult r = read_list(in, t, t);
  EXPECT_EQ(r.message, "invalid number \"x\" in file R32.FLD, line 1");
  EXPECT_EQ(t, 300.0);  // items read before the failure keep their values
}

TEST(ListInput, ReadWithoutItemsSkipsOneLine) {
  auto in = LineReader::from_text("f", "header\n7\n");
  ASSERT_TRUE(read_list(in));
  int n = 0;
  ASSERT_TRUE(read_list(in, n));
  EXPECT_EQ(n, 7);
  // Even a read without items needs a line to skip, so at the end of the text it fails.
  EXPECT_EQ(read_list(in).error, ReadError::kEndOfFile);
}

}  // namespace

namespace {

TEST(ListInput, OneBasedArraysThroughSpans) {
  // Connection table rows of ten tubes each, read into tubes 1..10 and 11..20.
  auto in = platform::LineReader::from_text("hx\\vesk.DAT", "2 3 4 5 6 7 8 9 10 0\n12,13,14,15,16,17,18,19,20,0\n");
  std::array<int, 21> conn{};
  // Slot 0 stays unused so that a tube's number is its index; the second row therefore starts at
  // slot 11.
  ASSERT_TRUE(platform::read_list(in, std::span<int>(conn).subspan(1, 10)));
  ASSERT_TRUE(platform::read_list(in, std::span<int, 10>(conn.data() + 11, 10)));
  EXPECT_EQ(conn[0], 0);
  EXPECT_EQ(conn[1], 2);
  EXPECT_EQ(conn[10], 0);
  EXPECT_EQ(conn[11], 12);
  EXPECT_EQ(conn[20], 0);
}

}  // namespace
