#pragma once
// Checks of a fluid file's fixed constants where they are read. Critical and
// reducing values, molar mass, gas constant and model limits divide or bound
// the models: a zero, a negative value or limits out of order would load and
// then give wrong numbers with no error. Each check gives "" for a sound value
// and otherwise says what is wrong ("reducing temperature 0 is not above 0");
// the reader adds the file and line and reports its error 102.
#include <cstddef>
#include <string>
#include <string_view>

namespace valmeko {

// `value` (named `what`) must exceed `lower` (named `lower_what`, or the number itself when blank).
std::string NotAbove(std::string_view what, double value, double lower = 0.0, std::string_view lower_what = {});

// The four limit records that open a model section, in their order: lower
// and upper temperature (K), upper pressure (kPa), upper density (mol/dm3).
inline constexpr std::size_t kLimitRecords = 4;
// Fault of limit record r (0 to 3) holding `value`; the upper temperature
// limit must exceed the lower one, `tmin`, the others 0.
std::string LimitFault(std::size_t r, double value, double tmin);

}  // namespace valmeko
