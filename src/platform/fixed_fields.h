#pragma once
// Fixed-column input fields, as the formatted input files write them.
//
// A field is `width` characters from the 1-based column `first_column`; a line
// shorter than that is padded with blanks. Blanks inside a field are ignored
// and a field of nothing but blanks reads as zero. A
// real field without a decimal point takes `implied_decimals` decimals: with
// 8 (Fortran's F16.8), "60" would read as 6e-7 while "60.0" reads as 60.
//
// FixedRecord walks one line field by field, in the order of the line's format:
//
//   FixedRecord rec(line);                       // format (5(D23.16,1X),I5)
//   for (double& v : values) ok &= rec.real(23, 16, v) && rec.skip(1);
//   ok &= rec.integer(5, np);
//
// The input files of the simulation hold labelled lines: a label of fixed width
// (32, 39 or 48 characters, any text) followed by a 16-character real field
// (F16.8), or an integer field of one or two digits (I1, I2). A labelled real
// written without a decimal point is read as the whole number it shows: no
// engineer means 6e-7 kg/h by "60".
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace platform {

inline constexpr std::size_t kRealFieldWidth = 16;  // F16.8
inline constexpr int kLabelledImpliedDecimals = 0;  // "60" in a labelled field is 60

// Fw.d input. False when the field is not a number (`value` unchanged).
bool read_real_field(std::string_view line, std::size_t first_column, std::size_t width, int implied_decimals,
                     double& value);

// Iw input. False when the field is not an integer (`value` unchanged).
bool read_int_field(std::string_view line, std::size_t first_column, std::size_t width, int& value);

// True when the field holds only blanks (or lies beyond the end of the line).
bool field_is_blank(std::string_view line, std::size_t first_column, std::size_t width);

// The number of a labelled line that does not stand inside its field: the
// field is blank while the line holds a number elsewhere (in the label, after
// the field), or a number runs over the field's first or last column, so that
// the field would read it cut short. Empty when the field reads the line's
// number as written; otherwise what is wrong and where the value belongs:
//
//   "75.09" in columns 45-49 runs past the end of the field; the value must stand in columns 33-48
//
// A label may end in a number-like character and may hold numbers of its own
// ("Air relative humidity, 0-1", "...............35.0"); only a number that
// reaches into the field, or one standing beside a blank field, counts.
std::string misplaced_number(std::string_view line, std::size_t first_column, std::size_t width);

class FixedRecord {
 public:
  explicit FixedRecord(std::string_view line) : line_(line) {}

  // Fw.d (also Ew.d, Dw.d) input of the next `width` columns.
  bool real(std::size_t width, int implied_decimals, double& value);
  // Iw input of the next `width` columns.
  bool integer(std::size_t width, int& value);
  // Aw input: the next `width` columns as they stand, padded with blanks past the line end.
  std::string text(std::size_t width);
  // nX: skips `n` columns (always succeeds, so it chains with &&).
  bool skip(std::size_t n) {
    column_ += n;
    return true;
  }
  // 1-based column of the next field.
  std::size_t column() const { return column_; }

 private:
  std::string_view line_;
  std::size_t column_ = 1;
};

// Reads the next line of `in`: a label of `label_width` characters, then a
// 16-character real field ("60" reads as 60). A missing line, a number that
// does not stand inside the field (misplaced_number, kMisplaced) or a field
// that is not a number is a failed ReadResult naming the file and line.
ReadResult read_labelled_real(LineReader& in, std::size_t label_width, double& value);

// Reads the next line of `in`: a label of `label_width` characters, then an
// integer field of `digits` characters (I1, I2); fails as read_labelled_real does.
ReadResult read_labelled_int(LineReader& in, std::size_t label_width, std::size_t digits, int& value);

}  // namespace platform
