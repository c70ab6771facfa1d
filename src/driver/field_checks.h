#pragma once
// Checks of the numbers read from a case file. A refusal names the file, the
// line, the field's label and the value, is shown on the console and copied to
// the diagnostic file, and stops the run with an error status:
//
//   " File hx\VESK.OPC, line 4, air relative humidity: 1.5 is not within 0 to 1."
//
// Every field refuses a non-finite value; its range says what else it refuses.
#include <limits>
#include <string>

#include "platform/files.h"

namespace condenser {

// The values a field accepts: from `low` to `high`, each bound itself accepted
// unless it is open.
struct FieldRange {
  double low = -std::numeric_limits<double>::infinity();
  double high = std::numeric_limits<double>::infinity();
  bool low_open = false;
  bool high_open = false;
};

inline constexpr FieldRange kAnyFinite{};
inline constexpr FieldRange kNonNegative{0.0, std::numeric_limits<double>::infinity(), false, false};
inline constexpr FieldRange kFraction{0.0, 1.0, false, false};
constexpr FieldRange above(double low) { return {low, std::numeric_limits<double>::infinity(), true, false}; }
inline constexpr FieldRange kPositive = above(0.0);
constexpr FieldRange within(double low, double high) { return {low, high, false, false}; }
constexpr FieldRange above_up_to(double low, double high) { return {low, high, true, false}; }

// A field of a case file: its label as the refusals name it, and its range.
struct CaseField {
  std::string label;
  FieldRange range;
};

// True when value is finite and inside range.
bool in_range(double value, const FieldRange& range);

// The range in words: "above 0", "0 or above", "within 0 to 1", "a finite number".
std::string range_text(const FieldRange& range);

// Stops the run when value is not finite or outside range; `in` has just read
// the line that holds the field.
void check_field(const platform::LineReader& in, const std::string& label, double value, const FieldRange& range);

// Stops the run on a field whose value is refused for a reason its range
// cannot say: " File hx\vesk.DAT, line 28, <label>: <detail>."
[[noreturn]] void refuse_field(const platform::LineReader& in, const std::string& label, const std::string& detail);

// The shortest text that reads back as value ("1.5", "-0.001", "1e+308").
std::string number_text(double value);

// A quantity derived from a value, to four figures ("113.3", "1.2e+301").
std::string derived_text(double value);

// Stops the run on a field that could not be read: `failure` is the reader's message.
[[noreturn]] void refuse_unreadable_field(const platform::LineReader& in, const std::string& label,
                                          const platform::ReadResult& failure);

}  // namespace condenser
