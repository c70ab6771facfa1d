// Expected fields are those a Fortran compiler's formatted WRITE produces for
// the same value and edit descriptor.
#include "platform/fortran_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// One value with the field expected for ten edit descriptors. A member's name gives letter, width
// and decimals, so f9_1 is F9.1, and its text is exactly that many characters long: leading and
// trailing blanks are part of the check.
struct RealCase {
  double x;
  const char* f9_1;
  const char* f8_3;
  const char* f4_3;
  const char* f6_0;
  const char* e10_3;
  const char* e9_3;
  const char* pe13_4;
  const char* d10_3;
  const char* g13_6;
  const char* g10_3;
};

const RealCase kRealCases[] = {
    {12.34, "     12.3", "  12.340", "****", "   12.", " 0.123E+02", "0.123E+02", "   1.2340E+01", " 0.123D+02",
     "  12.3400    ", "  12.3    "},
    {-12.34, "    -12.3", " -12.340", "****", "  -12.", "-0.123E+02", "-.123E+02", "  -1.2340E+01", "-0.123D+02",
     " -12.3400    ", " -12.3    "},
    {0.0, "      0.0", "   0.000", ".000", "    0.", " 0.000E+00", "0.000E+00", "   0.0000E+00", " 0.000D+00",
     "  0.00000    ", "  0.00    "},
    {1.0e9, "*********", "********", "****", "******", " 0.100E+10", "0.100E+10", "   1.0000E+09", " 0.100D+10",
     " 0.100000E+10", " 0.100E+10"},
    {0.5, "      0.5", "   0.500", ".500", "    0.", " 0.500E+00", "0.500E+00", "   5.0000E-01", " 0.500D+00",
     " 0.500000    ", " 0.500    "},
    {-0.5, "     -0.5", "  -0.500", "****", "   -0.", "-0.500E+00", "-.500E+00", "  -5.0000E-01", "-0.500D+00",
     "-0.500000    ", "-0.500    "},
    {0.05, "      0.1", "   0.050", ".050", "    0.", " 0.500E-01", "0.500E-01", "   5.0000E-02", " 0.500D-01",
     " 0.500000E-01", " 0.500E-01"},
    // Rounds up to 0.1 at six digits, so general editing takes the fixed form.
    {0.0999999996, "      0.1", "   0.100", ".100", "    0.", " 0.100E+00", "0.100E+00", "   1.0000E-01",
     " 0.100D+00", " 0.100000    ", " 0.100    "},
    {999999.4, " 999999.4", "********", "****", "******", " 0.100E+07", "0.100E+07", "   1.0000E+06", " 0.100D+07",
     "  999999.    ", " 0.100E+07"},
    // Rounds to 1000000 at six digits: exponent form.
    {999999.6, " 999999.6", "********", "****", "******", " 0.100E+07", "0.100E+07", "   1.0000E+06", " 0.100D+07",
     " 0.100000E+07", " 0.100E+07"},
    {1.0e-7, "      0.0", "   0.000", ".000", "    0.", " 0.100E-06", "0.100E-06", "   1.0000E-07", " 0.100D-06",
     " 0.100000E-06", " 0.100E-06"},
    {123456.789, " 123456.8", "********", "****", "******", " 0.123E+06", "0.123E+06", "   1.2346E+05", " 0.123D+06",
     "  123457.    ", " 0.123E+06"},
    // Exact ties round to even on the binary value.
    {2.5, "      2.5", "   2.500", "****", "    2.", " 0.250E+01", "0.250E+01", "   2.5000E+00", " 0.250D+01",
     "  2.50000    ", "  2.50    "},
    {-0.001, "     -0.0", "  -0.001", "****", "   -0.", "-0.100E-02", "-.100E-02", "  -1.0000E-03", "-0.100D-02",
     "-0.100000E-02", "-0.100E-02"},
    // Three-digit exponents drop the letter.
    {1.0e100, "*********", "********", "****", "******", " 0.100+101", "0.100+101", "   1.0000+100", " 0.100+101",
     " 0.100000+101", " 0.100+101"},
    {1.0e-100, "      0.0", "   0.000", ".000", "    0.", " 0.100E-99", "0.100E-99", "   1.0000-100", " 0.100D-99",
     " 0.100000E-99", " 0.100E-99"},
    {9.9996, "     10.0", "  10.000", "****", "   10.", " 0.100E+02", "0.100E+02", "   9.9996E+00", " 0.100D+02",
     "  9.99960    ", "  10.0    "},
    {3.14159265358979, "      3.1", "   3.142", "****", "    3.", " 0.314E+01", "0.314E+01", "   3.1416E+00",
     " 0.314D+01", "  3.14159    ", "  3.14    "},
    {0.00999, "      0.0", "   0.010", ".010", "    0.", " 0.999E-02", "0.999E-02", "   9.9900E-03", " 0.999D-02",
     " 0.999000E-02", " 0.999E-02"},
};

// The calls follow the member order of RealCase. The trace prints x on a failure, since the
// compared fields alone may not tell which row they came from.
TEST(FortranFormat, RealEditDescriptors) {
  for (const RealCase& c : kRealCases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(platform::format_f(c.x, 9, 1), c.f9_1);
    EXPECT_EQ(platform::format_f(c.x, 8, 3), c.f8_3);
    // Four columns hold just the point and three decimals. 0.05 fits as .050 without its leading
    // zero, while -0.001 needs five columns for its sign and 12.34 needs six, so both become
    // asterisks.
    EXPECT_EQ(platform::format_f(c.x, 4, 3), c.f4_3);
    // With no decimals the point is still written, and ties go to the even digit: 2.5 gives "2."
    // and 0.5 gives "0.", while -0.5 keeps its sign as "-0.".
    EXPECT_EQ(platform::format_f(c.x, 6, 0), c.f6_0);
    EXPECT_EQ(platform::format_e(c.x, 10, 3), c.e10_3);
    // One column narrower than E10.3: 0.123E+02 just fills it, and a negative value gives up the
    // zero before the point to make room for the sign.
    EXPECT_EQ(platform::format_e(c.x, 9, 3), c.e9_3);
    // The scale factor puts one digit before the point and lowers the exponent by one, so 12.34 is
    // 1.2340E+01 here and 0.123E+02 above. It also shifts where the exponent letter is lost:
    // 1.0e-100 has exponent -100 here but -99 in the E form.
    EXPECT_EQ(platform::format_1pe(c.x, 13, 4), c.pe13_4);
    EXPECT_EQ(platform::format_d(c.x, 10, 3), c.d10_3);
    EXPECT_EQ(platform::format_g(c.x, 13, 6), c.g13_6);
    // The form is chosen from the value rounded to the digits asked for. 999999.4 is fixed at six
    // digits but rounds to a million at three and takes an exponent; 9.9996 becomes 10.0, with one
    // decimal left.
    EXPECT_EQ(platform::format_g(c.x, 10, 3), c.g10_3);
  }
}

// Even the smallest double needs just three exponent digits, as the first three checks show. The
// asterisks in the last one come from the width: .100E+11 takes eight columns and seven are given.
TEST(FortranFormat, ExponentBeyondThreeDigitsIsAsterisks) {
  EXPECT_EQ(platform::format_e(1.0e-300, 10, 3), " 0.100-299");
  EXPECT_EQ(platform::format_e(1.0e-310, 10, 3), " 0.100-309");
  EXPECT_EQ(platform::format_e(std::numeric_limits<double>::denorm_min(), 10, 3), " 0.494-323");
  EXPECT_EQ(platform::format_e(1.0e10, 8, 3), ".100E+11");  // the optional zero gives way
  EXPECT_EQ(platform::format_e(1.0e10, 7, 3), "*******");
}

TEST(FortranFormat, IntegerAndText) {
  const struct {
    long long n;
    int w;
    const char* expected;
  } cases[] = {{42, 5, "   42"}, {-42, 3, "-42"}, {1234, 2, "**"}, {0, 1, "0"}, {-5, 1, "*"}, {130, 0, "130"}, {-2147483648LL, 11, "-2147483648"}};
  // The sign counts towards the width, so -5 in one column is an asterisk. Width 0 means as many
  // columns as the number needs: 130 comes out without padding.
  for (const auto& c : cases) EXPECT_EQ(platform::format_i(c.n, c.w), c.expected) << c.n << " I" << c.w;

  // Text shorter than its field is padded on the left, unlike the padding of fixed texts; longer
  // text keeps its leftmost characters.
  EXPECT_EQ(platform::format_a("abc", 5), "  abc");
  EXPECT_EQ(platform::format_a("abc", 2), "ab");
  EXPECT_EQ(platform::format_a("abc", 3), "abc");
  EXPECT_EQ(platform::blanks(3), "   ");
  EXPECT_EQ(platform::blanks(0), "");
}

// The long spelling is used when it fits with its sign and the short one otherwise: -Infinity
// needs nine columns, -Inf four. Below that the field is filled with asterisks, as for numbers.
TEST(FortranFormat, NonFiniteValuesKeepTheirField) {
  EXPECT_EQ(platform::format_f(std::nan(""), 6, 2), "   NaN");
  EXPECT_EQ(platform::format_e(-INFINITY, 10, 3), " -Infinity");
  // The word is right-adjusted over the whole width, without the four trailing blanks that a
  // finite value in fixed form would have.
  EXPECT_EQ(platform::format_g(INFINITY, 13, 6), "     Infinity");
  EXPECT_EQ(platform::format_f(INFINITY, 2, 1), "**");
  EXPECT_EQ(platform::format_f(-INFINITY, 4, 1), "-Inf");
  EXPECT_EQ(platform::format_f(INFINITY, 3, 1), "Inf");
}

TEST(FortranFormat, RecordFromFields) {
  // 1X, I3, 1X, F10.5, A, 1PE13.4
  const std::string line =
      platform::FormatLine().x(1).i(7, 3).x(1).f(101.325, 10, 5).a(" kPa").pe(-0.000123456, 13, 4).str();
  // The integer fills three columns after one blank, 101.32500 takes nine of its ten, the text
  // goes in at its own length, and -1.2346E-04 is padded by two blanks to thirteen.
  EXPECT_EQ(line, "   7  101.32500 kPa  -1.2346E-04");
}

TEST(FortranFormat, FreeFormatLinesBeginWithOneBlank) {
  const struct {
    std::string line;
    const char* expected;
  } cases[] = {
      {platform::free_line("Error in opening the look-up table."), " Error in opening the look-up table."},
      {platform::free_line(), " "},
      {platform::free_line("sum=", 1.0003), " sum= 1.0003"},
      {platform::free_line("ERROR IN CALLING FRACT2, NSPLIT = ", 51), " ERROR IN CALLING FRACT2, NSPLIT = 51"},
      {platform::free_line(2, 17), " 2 17"},
      {platform::free_line(3.0, "K"), " 3.0 K"},
      {platform::free_line(0.25, -1.5e-7, 2.0e20), " 0.25 -1.5E-07 2.0E+20"},
      {platform::free_line(1234567.0, 0.1, 0.0), " 1234567.0 0.1 0.0"},
      {platform::free_line(12345678.0, 0.01), " 1.2345678E+07 1.0E-02"},
      {platform::free_line(5e-324, -1e300), " 5.0E-324 -1.0E+300"},
      {platform::free_line("n=", std::size_t{130}, 'x', false), " n= 130 x F"},
  };
  // Items are parted by one blank. Zero and these magnitudes from 0.1 up to 1234567.0 are written
  // plainly, while 0.01 and 12345678.0 take an exponent of at least two digits. A whole real keeps
  // ".0", which sets it apart from an integer.
  for (const auto& c : cases) EXPECT_EQ(c.line, c.expected);
}

TEST(FortranFormat, FreeFormatRealsReadBackExactly) {
  for (double x : {0.1, 1.0 / 3.0, 273.1499938964844, -6.02214076e23, 5e-324, 1.7976931348623157e308}) {
    const std::string text = platform::free_item(x);
    // Compared without a tolerance: the text must hold enough digits to give back the same double,
    // from the smallest subnormal to the largest finite value.
    EXPECT_EQ(std::strtod(text.c_str(), nullptr), x) << text;
  }
}

}  // namespace
