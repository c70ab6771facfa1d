#pragma once
// A result-file line built piece by piece with the Fortran edit descriptors
// of platform::FormatLine, plus tabbing to a column (Tn).
#include <string>
#include <string_view>

#include "platform/fixed_text.h"
#include "platform/fortran_format.h"

namespace condenser {

class Record {
 public:
  Record& a(std::string_view text) { return add(text); }
  // A field of w characters of a blank-padded text (cut or padded on the right).
  Record& a(std::string_view text, int w) { return add(platform::fixed(text, static_cast<std::size_t>(w))); }
  Record& x(int n) { return add(platform::blanks(n)); }
  Record& f(double v, int w, int d) { return add(platform::format_f(v, w, d)); }
  Record& e(double v, int w, int d) { return add(platform::format_e(v, w, d)); }
  Record& pe(double v, int w, int d) { return add(platform::format_1pe(v, w, d)); }
  Record& i(long long n, int w) { return add(platform::format_i(n, w)); }
  // Continues the line at column `col` (1-based): blanks fill a gap, and a
  // line already past it is cut back so the next piece overwrites.
  Record& t(int col) {
    line_.resize(static_cast<std::size_t>(col - 1), ' ');
    return *this;
  }
  const std::string& str() const { return line_; }
  operator std::string_view() const { return line_; }

 private:
  Record& add(std::string_view piece) {
    line_ += piece;
    return *this;
  }
  std::string line_;
};

}  // namespace condenser
