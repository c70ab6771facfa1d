// Checks of the numbers read from a case file.
#include "driver/field_checks.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/console.h"
#include "sim_services/driver_blocks.h"

namespace condenser {

namespace {

// " File hx\VESK.OPC, line 4, <label>: <detail>." on the console and in the
// diagnostic file, then the stop.
[[noreturn]] void refuse(const platform::LineReader& in, const std::string& label, const std::string& detail) {
  std::string where = in.where();
  // Only the first letter is replaced, to open the sentence with a capital; an empty place is left
  // alone because it has no letter to overwrite.
  if (!where.empty()) where[0] = 'F';
  for (const std::string& line : {" " + where + ", " + label + ": " + detail + ".", std::string("      This run is terminated")}) {
    platform::write_line(line);
    // A refusal can come before the diagnostic file is open; the console then holds the only copy.
    if (DIAGFILES.DIAGRES.is_open()) DIAGFILES.DIAGRES.write_line(line);
  }
  platform::stop(platform::kExitError);
}

}  // namespace

std::string number_text(double value) {
  char text[32];
  // to_chars writes no terminating null, so the string is built from the returned end. The
  // shortest form of a double needs at most 24 characters, so 32 are enough.
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

std::string derived_text(double value) {
  char text[32];
  // Four significant digits, not four decimals: 113.2917 gives 113.3.
  std::snprintf(text, sizeof text, "%.4g", value);
  return text;
}

void refuse_field(const platform::LineReader& in, const std::string& label, const std::string& detail) {
  refuse(in, label, detail);
}

bool in_range(double value, const FieldRange& range) {
  // Infinity would otherwise pass a range without an upper bound, since infinity <= infinity
  // holds.
  if (!std::isfinite(value)) return false;
  const bool low_ok = range.low_open ? value > range.low : value >= range.low;
  const bool high_ok = range.high_open ? value < range.high : value <= range.high;
  return low_ok && high_ok;
}

std::string range_text(const FieldRange& range) {
  const bool has_low = std::isfinite(range.low), has_high = std::isfinite(range.high);
  const std::string low = range.low_open ? "above " + number_text(range.low) : number_text(range.low) + " or above";
  const std::string high =
      range.high_open ? "below " + number_text(range.high) : number_text(range.high) + " or below";
  if (has_low && has_high) {
    // Two closed bounds share one phrase. With an open bound the halves are joined: above 0 up to
    // 5000 reads "above 0 and 5000 or below".
    if (!range.low_open && !range.high_open) return "within " + number_text(range.low) + " to " + number_text(range.high);
    return low + " and " + high;
  }
  if (has_low) return low;
  if (has_high) return high;
  return "a finite number";
}

void check_field(const platform::LineReader& in, const std::string& label, double value, const FieldRange& range) {
  if (in_range(value, range)) return;
  refuse(in, label, number_text(value) + " is not " + range_text(range));
}

void refuse_unreadable_field(const platform::LineReader& in, const std::string& label,
                             const platform::ReadResult& failure) {
  // The reader's message ends with " in <where>", which the refusal names first.
  std::string detail = failure.message;
  const std::string suffix = " in " + in.where();
  if (detail.size() > suffix.size() && detail.compare(detail.size() - suffix.size(), suffix.size(), suffix) == 0) {
    detail.resize(detail.size() - suffix.size());
  }
  refuse(in, label, detail);
}

}  // namespace condenser
