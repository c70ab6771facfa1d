/*
 * Brings model codes to exactly three characters, cutting longer ones and padding shorter ones
 * with blanks; characters after the third never count, so "FEQ1" equals "FEQ".
 */
#include "library/setup/setup_text.h"

#include "platform/fixed_text.h"

namespace valmeko {

std::string three(std::string_view code) {
  std::string c(code.substr(0, 3));
  c.resize(3, ' ');
  return c;
}

std::string three_upper(std::string_view code) { return platform::to_upper(three(code)); }

bool same_code(std::string_view a, std::string_view b) {
  // three(a) == three(b), without forming the texts.
  for (std::size_t i = 0; i < 3; ++i) {
    if ((i < a.size() ? a[i] : ' ') != (i < b.size() ? b[i] : ' ')) return false;
  }
  return true;
}

}  // namespace valmeko
