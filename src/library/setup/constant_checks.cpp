/*
 * Checks limits against a lower bound and words the fault: an empty text means the value passed.
 * LimitFault chooses the name and bound for a record and leaves the comparison to NotAbove.
 */
#include "library/setup/constant_checks.h"

#include <array>

#include "platform/fixed_text.h"
#include "platform/fortran_format.h"

namespace valmeko {
namespace {

std::string number(double x) { return std::string(platform::trim_left(platform::free_item(x))); }

constexpr std::array<const char*, kLimitRecords> kLimitNames{"lower temperature limit", "upper temperature limit",
                                                            "upper pressure limit", "upper density limit"};
constexpr std::size_t kUpperTemperature = 1;

}  // namespace

std::string NotAbove(std::string_view what, double value, double lower, std::string_view lower_what) {
  if (value > lower) return std::string();  // false for a NaN too
  return std::string(what) + " " + number(value) + " is not above " +
         (lower_what.empty() ? number(lower) : std::string(lower_what));
}

std::string LimitFault(std::size_t r, double value, double tmin) {
  // An index past the table gives the same empty text as a limit that passed.
  if (r >= kLimitRecords) return std::string();
  // Only this record is compared with tmin; the others use NotAbove's default bound.
  if (r == kUpperTemperature) return NotAbove(kLimitNames[r], value, tmin, "the lower limit " + number(tmin));
  return NotAbove(kLimitNames[r], value);
}

}  // namespace valmeko
