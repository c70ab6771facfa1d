#include "platform/fixed_fields.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

std::string labelled(const std::string& field, std::size_t label_width = 32) {
  return std::string(label_width, 'L') + field;
}

TEST(FixedFields, RealFieldWithImpliedDecimals) {
  const struct {
    const char* field;
    bool ok;
    double value;
  } cases[] = {
      {"60", true, 6e-7},                  // no point: 8 implied decimals
      {"60.0", true, 60.0},                {"     35.0       ", true, 35.0},
      {"  1 0 1.3 2 5   ", true, 101.325},  // blanks inside are ignored
      {"-5.", true, -5.0},                 {"1.5E2", true, 150.0},
      {"15E2", true, 15e-6},               // implied decimals apply before the exponent
      {"1.5D-1", true, 0.15},              {"                ", true, 0.0},  // an empty field reads as zero
      {"", true, 0.0},                     {"abc", false, -1.0},
      {"1.5.2", false, -1.0},              {"12,5", false, -1.0},
      {"0.80", true, 0.8},                 {"100000000", true, 1.0},
  };
  for (const auto& c : cases) {
    double value = -1.0;
    EXPECT_EQ(platform::read_real_field(labelled(c.field), 33, 16, 8, value), c.ok) << c.field;
    EXPECT_EQ(value, c.value) << c.field;
  }
  // Only the 16 columns count: text after them is not read.
  double value = 0.0;
  ASSERT_TRUE(platform::read_real_field(labelled("            25.0 kg/h"), 33, 16, 8, value));
  EXPECT_EQ(value, 25.0);
}

// Fields and numbers of any length: short ones are parsed in buffers on the
// stack, long ones (wider than 64 columns, more than 72 characters) on the heap;
// both read what the C library reads from the same text.
TEST(FixedFields, WideFieldsAndLongNumbers) {
  const std::string numbers[] = {"-273.15", "1.5D2", "0." + std::string(70, '0') + "12345678901234567",
                                 "3." + std::string(90, '1') + "E-5"};
  for (const std::string& number : numbers) {
    std::string c_text = number;
    for (char& ch : c_text) ch = ch == 'D' ? 'E' : ch;
    const double expected = std::strtod(c_text.c_str(), nullptr);
    for (std::size_t width : {number.size(), std::size_t{64}, std::size_t{65}, number.size() + 40}) {
      if (width < number.size()) continue;
      const std::string field = std::string(width - number.size(), ' ') + number;
      double value = 0.0;
      ASSERT_TRUE(platform::read_real_field(labelled(field), 33, width, 0, value)) << number << " in " << width;
      EXPECT_EQ(value, expected) << number << " in " << width;
    }
  }
}

TEST(FixedFields, IntegerFields) {
  const struct {
    const char* line_tail;
    std::size_t width;
    bool ok;
    int value;
  } cases[] = {
      {"1", 1, true, 1},   {"2 some comment", 1, true, 2}, {"12", 2, true, 12}, {" 3", 2, true, 3},
      {"", 1, true, 0},    {"x", 1, false, -1},            {"1.", 2, false, -1}, {"-1", 2, true, -1},
  };
  for (const auto& c : cases) {
    int value = -1;
    EXPECT_EQ(platform::read_int_field(labelled(c.line_tail), 33, c.width, value), c.ok) << c.line_tail;
    EXPECT_EQ(value, c.value) << c.line_tail;
  }
  EXPECT_TRUE(platform::field_is_blank(labelled("  "), 33, 2));
  EXPECT_FALSE(platform::field_is_blank(labelled(" 0"), 33, 2));
}

TEST(FixedFields, LabelledLinesOfAFile) {
  auto in = platform::LineReader::from_text("hx\\VESK.OPC",
                                            "Air inlet temperature [C]       35.0\r\n"
                                            "Air pressure [kPa]              101.325\r\n"
                                            "Mass flow rate [kg/h]                         60\r\n"
                                            "Subcooling flag                 1\r\n"
                                            "Relative humidity               0,5\r\n");
  double t = 0, p = 0, m = 0, rh = -1;
  int flag = 0;
  ASSERT_TRUE(platform::read_labelled_real(in, 32, t));
  ASSERT_TRUE(platform::read_labelled_real(in, 32, p));
  // A whole number is read as it stands (with F16.8's implied decimals it was 6e-7).
  ASSERT_TRUE(platform::read_labelled_real(in, 32, m));
  EXPECT_EQ(m, 60.0);
  ASSERT_TRUE(platform::read_labelled_int(in, 32, 1, flag));
  EXPECT_EQ(t, 35.0);
  EXPECT_EQ(p, 101.325);
  EXPECT_EQ(flag, 1);
  platform::ReadResult r = platform::read_labelled_real(in, 32, rh);
  EXPECT_EQ(r.error, platform::ReadError::kBadValue);
  EXPECT_EQ(r.message, "invalid number \"0,5\" in file hx\\VESK.OPC, line 5");
  EXPECT_EQ(rh, -1);
  r = platform::read_labelled_int(in, 32, 2, flag);
  EXPECT_EQ(r.error, platform::ReadError::kEndOfFile);
  EXPECT_EQ(r.message, "end of file in file hx\\VESK.OPC, line 5");
}

// A value a person put beside its columns was read as 0 (the field blank) or
// cut short ("75.09" ending one column past the field read as 75.0), without
// a word: misplaced_number finds such lines.
TEST(FixedFields, NumbersOutsideTheirField) {
  const std::string must = "; the value must stand in columns 33-48";
  const struct {
    std::string line;
    std::size_t width;
    std::string wrong;  // empty: the field reads the line as written
  } cases[] = {
      // Good lines: the sample layout, numbers and number-like text in the
      // label, a label filled with dots up to the field, a unit after the number.
      {"Air inlet temperature, C                    35.0", 16, ""},
      {"Air relative humidity, 0-1                  0.40", 16, ""},
      {"Mass flow rate [kg/h]                         60", 16, ""},
      {"................................35.0", 16, ""},
      {labelled("            25.0 kg/h"), 16, ""},
      {labelled("            25.0C"), 16, ""},
      {labelled("                "), 16, ""},  // blank, and no number anywhere: zero
      {"Subcooling flag (1 = iterate)   1", 1, ""},
      {"Subcooling flag (1 = iterate)   1  (0 = once)", 1, ""},
      // In the label area, the field left blank.
      {"Air inlet temperature, C 25.0", 16,
       "the field is blank, but the line holds \"25.0\" in columns 26-29" + must},
      // After the field, the field left blank.
      {labelled(std::string(18, ' ') + "60.0"), 16,
       "the field is blank, but the line holds \"60.0\" in columns 51-54" + must},
      // One column past the field's end: the field holds "75.0".
      {labelled(std::string(12, ' ') + "75.09"), 16,
       "\"75.09\" in columns 45-49 runs past the end of the field" + must},
      {labelled(std::string(10, ' ') + "1.5E+02"), 16,
       "\"1.5E+02\" in columns 43-49 runs past the end of the field" + must},
      // Starting in the label: the field holds "5.0" or "25.0".
      {std::string(31, 'L') + "-5.0", 16, "\"-5.0\" in columns 32-35 begins before the field" + must},
      {"Air inlet temperature, C       125.0", 16,
       "\"125.0\" in columns 32-36 begins before the field" + must},
      // One-digit and two-digit integer fields.
      {"Subcooling flag (1 = iterate)    1", 1,
       "the field is blank, but the line holds \"1\" in column 34; the value must stand in column 33"},
      {"Subcooling flag (1 = iterate)   10", 1,
       "\"10\" in columns 33-34 runs past the end of the field; the value must stand in column 33"},
      {labelled("120"), 2, "\"120\" in columns 33-35 runs past the end of the field; the value must stand in columns 33-34"},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::misplaced_number(c.line, 33, c.width), c.wrong) << c.line;

  // The labelled readers refuse such a line and leave the value alone.
  auto in = platform::LineReader::from_text("hx\\VESK.OPC", labelled(std::string(12, ' ') + "75.09") + "\n" +
                                                                 "Subcooling flag                  1\n");
  double t = -1.0;
  int flag = -1;
  platform::ReadResult r = platform::read_labelled_real(in, 32, t);
  EXPECT_EQ(r.error, platform::ReadError::kMisplaced);
  EXPECT_EQ(r.message, "\"75.09\" in columns 45-49 runs past the end of the field" + must + " in file hx\\VESK.OPC, line 1");
  EXPECT_EQ(t, -1.0);
  r = platform::read_labelled_int(in, 32, 1, flag);
  EXPECT_EQ(r.error, platform::ReadError::kMisplaced);
  EXPECT_EQ(flag, -1);
}

}  // namespace

namespace {

TEST(FixedFields, RecordReadFieldByField) {
  // (3(D23.16,1X),I5) as the look-up table writes it, then (I2,1X,A1).
  const std::string line = " 0.1234567890123456D+04 -0.5000000000000000E-02  0.0000000000000000D+00    42";
  platform::FixedRecord rec(line);
  double a = 0, b = 0, c = -1;
  int n = 0;
  ASSERT_TRUE(rec.real(23, 16, a) && rec.skip(1) && rec.real(23, 16, b) && rec.skip(1) && rec.real(23, 16, c) &&
              rec.skip(1) && rec.integer(5, n));
  EXPECT_EQ(a, 1234.567890123456);
  EXPECT_EQ(b, -0.005);
  EXPECT_EQ(c, 0.0);
  EXPECT_EQ(n, 42);
  EXPECT_EQ(rec.column(), 78U);

  platform::FixedRecord units(" 1 S");
  int iunits = 0;
  ASSERT_TRUE(units.integer(2, iunits) && units.skip(1));
  EXPECT_EQ(iunits, 1);
  EXPECT_EQ(units.text(1), "S");
  EXPECT_EQ(units.text(3), "   ");  // past the end of the line: blanks

  platform::FixedRecord bad(" 0.12x4D+01");
  double x = 7;
  EXPECT_FALSE(bad.real(23, 16, x));
  EXPECT_EQ(x, 7);
}

}  // namespace
